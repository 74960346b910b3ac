#include "rw/RWpostream.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int wrapColumn = 80;
const char lineEnd[] = "\r\n";
// Bytes held back at most while a frame is open.
constexpr std::size_t blockSize = 64 * 1024;

// The two-character escape of c, or null.
const char* escapeOf (unsigned char c)
{
    switch (c)
    {
        case 8:
            return "\\b";
        case 9:
            return "\\t";
        case 10:
            return "\\n";
        case 12:
            return "\\f";
        case 13:
            return "\\r";
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '{':
            return "\\[";
        case '}':
            return "\\]";
        default:
            return nullptr;
    }
}
} // namespace

RWpostream::RWpostream (std::ostream& out) : out_ (out)
{
    pending_.reserve (blockSize);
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
    if (pending_.empty())
        return;
    out_.write (pending_.data(), static_cast<std::streamsize> (pending_.size()));
    pending_.clear();
}

void RWpostream::written()
{
    if (openObjects_ == 0 || pending_.size() >= blockSize)
        writeOut();
}

void RWpostream::endObject()
{
    if (openObjects_ > 0 && --openObjects_ == 0)
        writeOut();
}

void RWpostream::putPiece (const char* text, int width)
{
    column_ += width;
    if (column_ > wrapColumn)
    {
        pending_.append (lineEnd, 2);
        column_ = width;
    }
    pending_.append (text, static_cast<std::size_t> (width));
}

void RWpostream::putEscaped (unsigned char c)
{
    if (const char* two = escapeOf (c))
    {
        putPiece (two, 2);
    }
    else if (c >= 33 && c <= 126)
    {
        char one = static_cast<char> (c);
        putPiece (&one, 1);
    }
    else
    {
        char hex[8];
        std::snprintf (hex, sizeof hex, "\\x%02x", static_cast<unsigned> (c));
        putPiece (hex, 4);
    }
}

void RWpostream::putLine (const char* text, std::size_t n)
{
    pending_.append (text, n);
    pending_.append (lineEnd, 2);
}

template <class T>
void RWpostream::putInteger (T v)
{
    char text[24];
    const auto r = std::to_chars (text, text + sizeof text, v);
    putLine (text, static_cast<std::size_t> (r.ptr - text));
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
    return *this << static_cast<double> (v);
}

RWvostream& RWpostream::operator<< (double v)
{
    char text[64];
    std::snprintf (text, sizeof text, "%.16e", v);
    // The C library here writes at least two exponent digits; the files have three.
    std::string s (text);
    auto e = s.find ('e');
    if (e != std::string::npos && e + 1 < s.size())
    {
        std::size_t digits = s.size() - (e + 2);
        if (digits < 3)
            s.insert (e + 2, 3 - digits, '0');
    }
    putLine (s.data(), s.size());
    written();
    return *this;
}

RWvostream& RWpostream::operator<< (const char* s)
{
    return putString (s, s == nullptr ? 0 : std::strlen (s));
}

RWvostream& RWpostream::put (char c)
{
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
    putPiece ("\"", 1);
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto c = static_cast<unsigned char> (s[i]);
        // Plain characters take one column each: append them directly while the line has room.
        if (c >= 33 && c <= 126 && column_ < wrapColumn && escapeOf (c) == nullptr)
        {
            ++column_;
            pending_.push_back (static_cast<char> (c));
        }
        else
        {
            putEscaped (c);
        }
    }
    putPiece ("\"", 1);
    written();
    return *this;
}

RWvostream& RWpostream::flush()
{
    writeOut();
    out_.flush();
    return *this;
}

bool RWpostream::good() const
{
    return ! out_.fail();
}
