/*
 * Parses the portable text form from blocks copied out of the istream's buffer into buffer_, with
 * pos_ and end_ bounding the bytes not yet parsed. Every byte comes through peekRaw or next, which
 * call refill when the block runs out; once the source gives nothing, refill gives up for good.
 * Integers are read as a sign and digits by readMagnitude, then range-checked by readSigned or
 * readUnsigned; reals go through std::from_chars. Every failure passes through raise, which sets
 * failed_ so that requireGood refuses each later read.
 */
#include "rw/RWpistream.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <string>

#include "rw/RWReadError.h"

namespace
{

// The same six bytes that isspace accepts in the C locale.
bool isBlankOrLineEnd (int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isLineEnd (int c)
{
    return c == '\r' || c == '\n';
}

// Either case is accepted, so \xC8 and \xc8 give the same byte; anything else gives -1.
int hexValue (int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bytes taken from the stream at a time.
constexpr std::size_t blockSize = 64 * 1024;

} // namespace

// pos_ and end_ start out null and equal, so the first peek or read calls refill.
RWpistream::RWpistream (std::istream& in) : in_ (in), buffer_ (new char[blockSize]) {}

RWpistream::~RWpistream()
{
    // The stream stands after the last byte parsed, as if each had been taken on its own.
    const std::streamoff unused = end_ - pos_;
    // Nothing is given back when every byte taken has been parsed, or when nothing was ever taken
    // (both null).
    if (unused == 0)
        return;
    // Errors are swallowed because a destructor must not throw; a buffer that cannot seek reports
    // it only through the ignored return value.
    try
    {
        if (std::streambuf* source = in_.rdbuf())
            source->pubseekoff (-unused, std::ios::cur, std::ios::in);
    }
    catch (...)
    {
    }
}

void RWpistream::raise (const std::string& why)
{
    // failed_ is set before throwing, so good() turns false and requireGood rejects every read
    // that follows, even when the caller catches RWReadError.
    failed_ = true;
    throw RWReadError (why);
}

void RWpistream::requireGood (const char* what)
{
    if (failed_)
        raise (std::string ("reading ") + what + " from a stream that has already failed");
}

bool RWpistream::refill()
{
    // Once a refill has come back empty, the stream is not asked again, so bytes that reach the
    // source later are not read.
    if (drained_)
        return false;
    std::streamsize got = 0;
    std::streambuf* source = in_.rdbuf();
    // As a peek or get would: only from a good stream, with its tied stream flushed.
    if (source != nullptr && in_.good())
    {
        if (std::ostream* tied = in_.tie())
            tied->flush();
        try
        {
            // sgetn may return fewer bytes than asked for; only the got bytes are parsed.
            got = source->sgetn (buffer_.get(), static_cast<std::streamsize> (blockSize));
        }
        catch (...)
        {
            got = 0;
            in_.setstate (std::ios::badbit);
        }
    }
    // got stays 0 when the stream was not good, so that case also ends the data.
    if (got <= 0)
    {
        drained_ = true;
        return false;
    }
    pos_ = buffer_.get();
    end_ = pos_ + got;
    return true;
}

void RWpistream::reachedEnd (bool consuming)
{
    // A peek at the end of data sets eofbit, a get failbit as well; either on a stream that is
    // no longer good sets failbit.
    if (! in_.good())
        in_.setstate (std::ios::failbit);
    else
        in_.setstate (consuming ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
}

inline int RWpistream::peekRaw()
{
    // Bytes are returned as unsigned char, 0 to 255, so a byte 0xFF is never mistaken for EOF,
    // which is negative.
    if (pos_ == end_ && ! refill())
    {
        reachedEnd (false);
        return std::char_traits<char>::eof();
    }
    return static_cast<unsigned char> (*pos_);
}

inline int RWpistream::next (const char* what)
{
    if (pos_ == end_ && ! refill())
    {
        reachedEnd (true);
        // next never returns at the end of data: raise throws after the stream's state bits are
        // set.
        raise (std::string ("unexpected end of data while reading ") + what);
    }
    return static_cast<unsigned char> (*pos_++);
}

void RWpistream::skipBlanksAndLineEnds()
{
    // The byte is peeked before it is consumed, so the first byte after the blanks stays for the
    // caller; EOF is no blank, so the loop ends there too.
    while (isBlankOrLineEnd (peekRaw()))
        ++pos_;
}

void RWpistream::skipLineEnds()
{
    while (isLineEnd (peekRaw()))
        ++pos_;
}

unsigned char RWpistream::decodeChar (const char* what)
{
    // The writer may break the line before a character (putPiece wraps past column 80), so line
    // ends before it are skipped.
    skipLineEnds();
    int c = next (what);
    if (c != '\\')
        return static_cast<unsigned char> (c);
    return decodeEscape (what);
}

unsigned char RWpistream::decodeEscape (const char* what)
{
    // Each case undoes one escape made by the writer's escapeOf: \[ and \] stand for the braces,
    // and \b \f \n \r \t stand for bytes 8, 12, 10, 13 and 9.
    int e = next (what);
    switch (e)
    {
        case '[':
            return '{';
        case ']':
            return '}';
        case 'b':
            return 8;
        case 'f':
            return 12;
        case 'n':
            return 10;
        case 'r':
            return 13;
        case 't':
            return 9;
        case 'x':
        {
            // Both digits are taken before either is checked, so \x4g consumes the g and then
            // fails.
            int hi = hexValue (next (what));
            int lo = hexValue (next (what));
            if (hi < 0 || lo < 0)
                raise ("invalid \\x escape");
            return static_cast<unsigned char> (hi * 16 + lo);
        }
        default:
            return static_cast<unsigned char> (e); // '"', '\\' and any other character
    }
}

unsigned long long RWpistream::readMagnitude (bool& negative, bool& overflow, const char* what)
{
    requireGood (what);
    skipBlanksAndLineEnds();
    negative = false;
    overflow = false;
    int c = peekRaw();
    // The sign is consumed even when no digit follows, so a lone "-" raises the no-number error.
    if (c == '-' || c == '+')
    {
        negative = c == '-';
        ++pos_;
    }
    unsigned long long magnitude = 0;
    int digits = 0;
    // Digits after an overflow are still consumed, so the whole numeral is used up before the
    // range error is raised.
    while ((c = peekRaw()) >= '0' && c <= '9')
    {
        ++pos_;
        ++digits;
        unsigned d = static_cast<unsigned> (c - '0');
        // Tests whether magnitude*10+d would pass ULLONG_MAX without overflowing: after
        // 1844674407370955161, digit 5 gives exactly ULLONG_MAX and fits, while digit 6 sets
        // overflow.
        if (magnitude > (ULLONG_MAX - d) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + d;
    }
    // With no digit, EOF and a stray byte give different messages; the stray byte is left unread.
    if (digits == 0)
    {
        if (c == std::char_traits<char>::eof())
            raise (std::string ("unexpected end of data while reading ") + what);
        raise (std::string ("no number where ") + what + " was expected");
    }
    return magnitude;
}

long long RWpistream::readSigned (long long lo, long long hi, const char* what)
{
    bool negative, overflow;
    unsigned long long magnitude = readMagnitude (negative, overflow, what);
    // lo is negative or zero; its magnitude fits an unsigned long long.
    unsigned long long limit =
        negative ? 0ULL - static_cast<unsigned long long> (lo) : static_cast<unsigned long long> (hi);
    // For int, "-2147483648" has magnitude 2147483648, equal to the negative limit, and passes;
    // "2147483648" exceeds hi and raises.
    if (overflow || magnitude > limit)
        raise (std::string (what) + " out of range");
    // Negating in unsigned arithmetic lets 0ULL - 9223372036854775808 convert to LLONG_MIN, which
    // negating a positive long long could not produce.
    return negative ? static_cast<long long> (0ULL - magnitude) : static_cast<long long> (magnitude);
}

unsigned long long RWpistream::readUnsigned (unsigned long long hi, const char* what)
{
    bool negative, overflow;
    unsigned long long magnitude = readMagnitude (negative, overflow, what);
    // The magnitude is checked before the sign is applied, and every caller passes the type's
    // maximum as hi, so a minus wraps within the type: "-1" gives 65535 for an unsigned short,
    // while "-65536" is out of range.
    if (overflow || magnitude > hi)
        raise (std::string (what) + " out of range");
    // As the standard extraction does, a minus sign negates within the type.
    if (negative && magnitude != 0)
        return hi - magnitude + 1;
    return magnitude;
}

double RWpistream::readReal (bool isFloat, const char* what)
{
    requireGood (what);
    skipBlanksAndLineEnds();
    std::string token;
    int c;
    // Every letter, digit, sign and dot is taken, so "inf", "nan" and exponents form one token and
    // from_chars decides what is valid.
    while ((c = peekRaw()) != std::char_traits<char>::eof()
           && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-'
               || c == '.'))
    {
        ++pos_;
        token.push_back (static_cast<char> (c));
        // The 65th byte of a run raises malformed, so the token never grows past 65 bytes.
        if (token.size() > 64)
            raise (std::string ("malformed ") + what);
    }
    if (token.empty())
    {
        if (c == std::char_traits<char>::eof())
            raise (std::string ("unexpected end of data while reading ") + what);
        raise (std::string ("no number where ") + what + " was expected");
    }
    const char* first = token.data();
    const char* last = first + token.size();
    // Floats are parsed as float, so a value beyond float's range, such as 1e39, raises out of
    // range instead of becoming infinity on narrowing.
    if (isFloat)
    {
        float f = 0;
        auto r = std::from_chars (first, last, f);
        if (r.ec == std::errc::result_out_of_range)
            raise (std::string (what) + " out of range");
        // The token must parse to its last byte: "1.5x" is malformed rather than 1.5 with a byte
        // left over.
        if (r.ec != std::errc() || r.ptr != last)
            raise (std::string ("malformed ") + what);
        return f;
    }
    double d = 0;
    auto r = std::from_chars (first, last, d);
    if (r.ec == std::errc::result_out_of_range)
        raise (std::string (what) + " out of range");
    if (r.ec != std::errc() || r.ptr != last)
        raise (std::string ("malformed ") + what);
    return d;
}

RWvistream& RWpistream::operator>> (char& c)
{
    requireGood ("a character");
    skipBlanksAndLineEnds();
    // Blanks can be skipped because the writer never writes a blank as itself: a space goes out as
    // \x20.
    c = static_cast<char> (decodeChar ("a character"));
    return *this;
}

RWvistream& RWpistream::operator>> (unsigned char& c)
{
    requireGood ("a character");
    skipBlanksAndLineEnds();
    c = decodeChar ("a character");
    return *this;
}

RWvistream& RWpistream::operator>> (short& v)
{
    // The limits come from the target type, so the narrowing cast never changes the value.
    v = static_cast<short> (readSigned (SHRT_MIN, SHRT_MAX, "a short"));
    return *this;
}

RWvistream& RWpistream::operator>> (unsigned short& v)
{
    v = static_cast<unsigned short> (readUnsigned (USHRT_MAX, "an unsigned short"));
    return *this;
}

RWvistream& RWpistream::operator>> (int& v)
{
    v = static_cast<int> (readSigned (INT_MIN, INT_MAX, "an int"));
    return *this;
}

RWvistream& RWpistream::operator>> (unsigned int& v)
{
    v = static_cast<unsigned int> (readUnsigned (UINT_MAX, "an unsigned int"));
    return *this;
}

RWvistream& RWpistream::operator>> (long long& v)
{
    v = readSigned (LLONG_MIN, LLONG_MAX, "a 64-bit int");
    return *this;
}

RWvistream& RWpistream::operator>> (unsigned long long& v)
{
    v = readUnsigned (ULLONG_MAX, "a 64-bit unsigned int");
    return *this;
}

RWvistream& RWpistream::operator>> (float& v)
{
    // readReal has already parsed the text as a float, so this cast is exact.
    v = static_cast<float> (readReal (true, "a float"));
    return *this;
}

RWvistream& RWpistream::operator>> (double& v)
{
    v = readReal (false, "a double");
    return *this;
}

RWvistream& RWpistream::get (char& c)
{
    // The range -128 to 255 covers what put writes for a signed or an unsigned char; 200 and -56
    // give the same 8-bit char.
    c = static_cast<char> (readSigned (SCHAR_MIN, UCHAR_MAX, "a char number"));
    return *this;
}

RWvistream& RWpistream::get (unsigned char& c)
{
    c = static_cast<unsigned char> (readSigned (SCHAR_MIN, UCHAR_MAX, "a char number"));
    return *this;
}

RWvistream& RWpistream::getString (std::string& text)
{
    requireGood ("a string");
    skipBlanksAndLineEnds();
    // The opening quote may follow blanks and line ends; any other byte there fails the read.
    int c = next ("a string");
    if (c != '"')
        raise ("a string does not start with '\"'");
    std::string result;
    for (;;)
    {
        // The run of plain characters up to a quote, a backslash, a line end or the end of the bytes
        // taken so far goes in one piece.
        const char* run = pos_;
        // The scan looks only at bytes already in the block, so a string longer than the block is
        // gathered across refills.
        while (run != end_ && *run != '"' && *run != '\\' && *run != '\r' && *run != '\n')
            ++run;
        result.append (pos_, run);
        pos_ = run;
        // An emptied block is refilled and the scan resumes; at the end of data next raises, so
        // the loop is left only through the closing quote or an exception.
        if (pos_ == end_)
        {
            if (! refill())
            {
                // A string cut short by the end of data.
                skipLineEnds();
                next ("a string");
            }
            continue;
        }
        // The byte here is one the scan stopped on: a quote, a backslash, or a CR or LF. CR and LF
        // fall through and are dropped because the writer breaks long strings with CR LF, and it
        // writes real line ends as escapes.
        c = static_cast<unsigned char> (*pos_++);
        if (c == '"')
            break;
        if (c == '\\')
            result.push_back (static_cast<char> (decodeEscape ("a string")));
        // Line ends inside a string are not part of it.
    }
    // text changes only once the whole string has been read, so a failure leaves it as it was.
    text.swap (result);
    return *this;
}

bool RWpistream::good() const
{
    // Reflects only this reader's own failures, not the istream's state bits.
    return ! failed_;
}
