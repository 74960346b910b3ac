/*
 * Formats values as portable text into buffer_, where next_ marks the fill point, and sends the
 * bytes to the ostream through writeOut. Numbers each take a line of their own ending in CR LF;
 * characters and strings are written as escaped pieces whose widths advance column_ and break the
 * line past column 80. Each value ends with a call to written, which sends the buffer unless
 * beginObject has opened a frame; the endObject that closes the outermost frame sends it.
 */
#include "rw/RWpostream.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int wrapColumn = 80;
// Bytes held back at most while a frame is open.
constexpr std::size_t blockSize = 64 * 1024;

// The longest piece counted for the line wrap.
constexpr std::size_t pieceSize = 4;

// How one character of a string or a char value is written: itself (width 1, the printable characters
// other than the escaped ones), a two-character escape, or \xhh.
struct Escape
{
    // Padded with zero bytes to four, so putPiece can always copy four bytes.
    char text[pieceSize];
    int width;
};

// Called only by makeEscapeTable, which is evaluated at compile time.
constexpr Escape escapeOf (unsigned char c)
{
    const char* two = nullptr;
    switch (c)
    {
        case 8:
            two = "\\b";
            break;
        case 9:
            two = "\\t";
            break;
        case 10:
            two = "\\n";
            break;
        case 12:
            two = "\\f";
            break;
        case 13:
            two = "\\r";
            break;
        case '"':
            two = "\\\"";
            break;
        case '\\':
            two = "\\\\";
            break;
        case '{':
            two = "\\[";
            break;
        case '}':
            two = "\\]";
            break;
        default:
            break;
    }
    if (two != nullptr)
        return Escape { { two[0], two[1], 0, 0 }, 2 };
    // Only bytes 33 to 126 go out as themselves; a space is 32 and becomes \x20, so no blank ever
    // appears inside a written value.
    if (c >= 33 && c <= 126)
        return Escape { { static_cast<char> (c), 0, 0, 0 }, 1 };
    constexpr char hexDigits[] = "0123456789abcdef";
    // Lowercase hex: byte 200 is 12*16+8 and becomes \xc8.
    return Escape { { '\\', 'x', hexDigits[c >> 4], hexDigits[c & 15] }, 4 };
}

struct EscapeTable
{
    Escape of[256];
};

constexpr EscapeTable makeEscapeTable()
{
    EscapeTable t {};
    for (int c = 0; c < 256; ++c)
        t.of[c] = escapeOf (static_cast<unsigned char> (c));
    return t;
}

// Holds one entry per byte value, indexed by the byte read as unsigned.
constexpr EscapeTable escapes = makeEscapeTable();

// A quote followed by three zero bytes, so putPiece can read four bytes from it.
constexpr char quote[pieceSize] = { '"' };

bool isPlain (char c)
{
    // A width of 1 means the byte is written as itself.
    return escapes.of[static_cast<unsigned char> (c)].width == 1;
}

char* putLineEnd (char* to)
{
    to[0] = '\r';
    to[1] = '\n';
    return to + 2;
}
} // namespace

// The buffer is left uninitialized; only bytes before next_ are ever sent.
RWpostream::RWpostream (std::ostream& out)
    : out_ (out),
      buffer_ (std::make_unique_for_overwrite<char[]> (blockSize)),
      next_ (buffer_.get()),
      end_ (buffer_.get() + blockSize)
{
}

RWpostream::~RWpostream()
{
    try
    {
        writeOut();
    }
    catch (...)
    {
        // The stream's state tells the failure.
    }
}

void RWpostream::writeOut()
{
    const auto n = static_cast<std::streamsize> (next_ - buffer_.get());
    if (n == 0)
        return;
    // Emptied first: a stream that throws does not get the same bytes again from the destructor.
    next_ = buffer_.get();
    out_.write (buffer_.get(), n);
}

inline char* RWpostream::reserve (std::size_t n)
{
    // n must not exceed blockSize: writeOut frees the whole buffer, but a larger n would still not
    // fit.
    if (static_cast<std::size_t> (end_ - next_) < n) [[unlikely]]
        writeOut();
    return next_;
}

void RWpostream::written()
{
    // Outside any frame, each value reaches the stream as soon as it is written.
    if (openObjects_ == 0)
        writeOut();
}

void RWpostream::endObject()
{
    // An endObject without a matching beginObject is ignored, so openObjects_ never goes negative.
    if (openObjects_ > 0 && --openObjects_ == 0)
        writeOut();
}

void RWpostream::putPiece (const char* text, int width)
{
    // All four bytes of the piece are copied (one store); the next piece overwrites those past its width.
    char* to = reserve (pieceSize + 2);
    column_ += width;
    // With column_ at 79, a two-wide escape gives 81, so CR LF goes first and the column becomes
    // 2.
    if (column_ > wrapColumn)
    {
        to = putLineEnd (to);
        column_ = width;
    }
    std::memcpy (to, text, pieceSize);
    next_ = to + width;
}

void RWpostream::putEscaped (unsigned char c)
{
    const Escape& e = escapes.of[c];
    putPiece (e.text, e.width);
}

void RWpostream::putLine (const char* text, std::size_t n)
{
    char* to = reserve (n + 2);
    std::memcpy (to, text, n);
    next_ = putLineEnd (to + n);
}

template <class T>
void RWpostream::putInteger (T v)
{
    constexpr std::size_t longest = 24;
    // 24 bytes exceed the 20 characters of LLONG_MIN; two more are for CR LF.
    char* to = reserve (longest + 2);
    // to_chars writes no terminator and returns the end of the digits.
    to = std::to_chars (to, to + longest, v).ptr;
    next_ = putLineEnd (to);
    written();
}

RWvostream& RWpostream::operator<< (char c)
{
    putEscaped (static_cast<unsigned char> (c));
    written();
    return *this;
}

RWvostream& RWpostream::operator<< (unsigned char c)
{
    putEscaped (c);
    written();
    return *this;
}

RWvostream& RWpostream::operator<< (short v)
{
    putInteger (v);
    return *this;
}

RWvostream& RWpostream::operator<< (unsigned short v)
{
    putInteger (v);
    return *this;
}

RWvostream& RWpostream::operator<< (int v)
{
    putInteger (v);
    return *this;
}

RWvostream& RWpostream::operator<< (unsigned int v)
{
    putInteger (v);
    return *this;
}

RWvostream& RWpostream::operator<< (long long v)
{
    putInteger (v);
    return *this;
}

RWvostream& RWpostream::operator<< (unsigned long long v)
{
    putInteger (v);
    return *this;
}

RWvostream& RWpostream::operator<< (float v)
{
    // Floats share the double format, so a float prints with 17 significant digits.
    return *this << static_cast<double> (v);
}

RWvostream& RWpostream::operator<< (double v)
{
    // At most 24 characters ("-1.7976931348623157e+308"), room left for the zeros.
    char text[40];
    // %.16e gives 17 significant digits; the 32-byte limit and the clamp to 31 keep n inside text
    // even when snprintf reports a longer length.
    const int length = std::snprintf (text, 32, "%.16e", v);
    std::size_t n = std::min (length > 0 ? static_cast<std::size_t> (length) : 0, std::size_t { 31 });
    // The C library here writes at least two exponent digits; the files have three.
    if (const char* e = static_cast<const char*> (std::memchr (text, 'e', n)); e != nullptr && e + 1 < text + n)
    {
        // Traced for 1e5: "1.0000000000000000e+05" has n 22, the sign at index 19 and 2 exponent
        // digits, so one zero goes in, giving e+005 with n 23. Texts such as inf and nan have no
        // 'e' and pass unchanged.
        const auto sign = static_cast<std::size_t> (e - text) + 1;
        const std::size_t digits = n - (sign + 1);
        if (digits < 3)
        {
            const std::size_t zeros = 3 - digits;
            std::memmove (text + sign + 1 + zeros, text + sign + 1, digits);
            std::memset (text + sign + 1, '0', zeros);
            n += zeros;
        }
    }
    putLine (text, n);
    written();
    return *this;
}

RWvostream& RWpostream::operator<< (const char* s)
{
    // A null pointer writes an empty quoted string.
    return putString (s, s == nullptr ? 0 : std::strlen (s));
}

RWvostream& RWpostream::put (char c)
{
    // Widened to int, so a negative char writes a negative number; the reader's get accepts -128
    // to 255.
    putInteger (static_cast<int> (c));
    return *this;
}

RWvostream& RWpostream::put (unsigned char c)
{
    putInteger (static_cast<unsigned> (c));
    return *this;
}

RWvostream& RWpostream::putString (const char* s, std::size_t n)
{
    putPiece (quote, 1);
    std::size_t i = 0;
    while (i < n)
    {
        // The fast path runs only while the line has room and the byte is plain; everything else
        // goes through putPiece, which wraps.
        if (column_ < wrapColumn && isPlain (s[i]))
        {
            // Plain characters take one column each: the run that fits the line goes in as it stands.
            const std::size_t fits = std::min (n - i, static_cast<std::size_t> (wrapColumn - column_));
            char* to = reserve (fits);
            std::size_t k = 0;
            // The run also stops at the first byte that needs an escape, which the next pass
            // writes through putEscaped.
            while (k < fits && isPlain (s[i + k]))
            {
                to[k] = s[i + k];
                ++k;
            }
            next_ = to + k;
            column_ += static_cast<int> (k);
            i += k;
        }
        else
        {
            putEscaped (static_cast<unsigned char> (s[i]));
            ++i;
        }
    }
    // The closing quote is a piece too, so it may land on a new line.
    putPiece (quote, 1);
    written();
    return *this;
}

RWvostream& RWpostream::flush()
{
    // Sends the buffer even while a frame is open.
    writeOut();
    out_.flush();
    return *this;
}

bool RWpostream::good() const
{
    // Bytes still held in the buffer do not count, so a write error shows only after they have
    // gone out.
    return ! out_.fail();
}
