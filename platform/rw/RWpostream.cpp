#include "rw/RWpostream.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int wrapColumn = 80;
const char lineEnd[] = "\r\n";
}  // namespace

RWpostream::RWpostream(std::ostream& out) : out_(out) {}

void RWpostream::putPiece(const char* text, int width)
{
    column_ += width;
    if (column_ > wrapColumn) {
        out_ << lineEnd;
        column_ = width;
    }
    out_.write(text, width);
}

void RWpostream::putEscaped(unsigned char c)
{
    const char* two = nullptr;
    switch (c) {
    case 8: two = "\\b"; break;
    case 9: two = "\\t"; break;
    case 10: two = "\\n"; break;
    case 12: two = "\\f"; break;
    case 13: two = "\\r"; break;
    case '"': two = "\\\""; break;
    case '\\': two = "\\\\"; break;
    case '{': two = "\\["; break;
    case '}': two = "\\]"; break;
    default: break;
    }
    if (two != nullptr) {
        putPiece(two, 2);
    } else if (c >= 33 && c <= 126) {
        char one = static_cast<char>(c);
        putPiece(&one, 1);
    } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
        putPiece(hex, 4);
    }
}

void RWpostream::putLine(const char* text)
{
    out_ << text << lineEnd;
}

RWvostream& RWpostream::operator<<(char c)
{
    putEscaped(static_cast<unsigned char>(c));
    return *this;
}

RWvostream& RWpostream::operator<<(unsigned char c)
{
    putEscaped(c);
    return *this;
}

RWvostream& RWpostream::operator<<(short v)
{
    putLine(std::to_string(v).c_str());
    return *this;
}

RWvostream& RWpostream::operator<<(unsigned short v)
{
    putLine(std::to_string(v).c_str());
    return *this;
}

RWvostream& RWpostream::operator<<(int v)
{
    putLine(std::to_string(v).c_str());
    return *this;
}

RWvostream& RWpostream::operator<<(unsigned int v)
{
    putLine(std::to_string(v).c_str());
    return *this;
}

RWvostream& RWpostream::operator<<(long long v)
{
    putLine(std::to_string(v).c_str());
    return *this;
}

RWvostream& RWpostream::operator<<(unsigned long long v)
{
    putLine(std::to_string(v).c_str());
    return *this;
}

RWvostream& RWpostream::operator<<(float v)
{
    return *this << static_cast<double>(v);
}

RWvostream& RWpostream::operator<<(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.16e", v);
    // The C library here writes at least two exponent digits; the files have three.
    std::string s(text);
    auto e = s.find('e');
    if (e != std::string::npos && e + 1 < s.size()) {
        std::size_t digits = s.size() - (e + 2);
        if (digits < 3)
            s.insert(e + 2, 3 - digits, '0');
    }
    putLine(s.c_str());
    return *this;
}

RWvostream& RWpostream::operator<<(const char* s)
{
    return putString(s, s == nullptr ? 0 : std::strlen(s));
}

RWvostream& RWpostream::put(char c)
{
    putLine(std::to_string(static_cast<int>(c)).c_str());
    return *this;
}

RWvostream& RWpostream::put(unsigned char c)
{
    putLine(std::to_string(static_cast<unsigned>(c)).c_str());
    return *this;
}

RWvostream& RWpostream::putString(const char* s, std::size_t n)
{
    putPiece("\"", 1);
    for (std::size_t i = 0; i < n; ++i)
        putEscaped(static_cast<unsigned char>(s[i]));
    putPiece("\"", 1);
    return *this;
}

RWvostream& RWpostream::flush()
{
    out_.flush();
    return *this;
}

bool RWpostream::good() const
{
    return !out_.fail();
}
