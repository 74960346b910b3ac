/*
 * Hands out tokens in turn. Each call skips delimiters from the saved position, then takes bytes
 * up to the next delimiter and leaves pos_ on it. The delimiter set may differ from call to call.
 */
#include "rw/RWCTokenizer.h"

#include <cstring>

RWCString RWCTokenizer::operator() (const char* delimiters)
{
    const char* d = delimiters == nullptr ? "" : delimiters;
    std::size_t nd = std::strlen (d);
    auto isDelimiter = [d, nd] (char c) { return std::memchr (d, c, nd) != nullptr; };
    const std::string& text = text_.str();
    while (pos_ < text.size() && isDelimiter (text[pos_]))
        ++pos_;
    std::size_t start = pos_;
    while (pos_ < text.size() && ! isDelimiter (text[pos_]))
        ++pos_;
    return RWCString (text.substr (start, pos_ - start));
}
