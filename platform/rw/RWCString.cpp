/*
 * RWCString is built on std::string. Indexing, substrings and replace positions are bounds-checked
 * and raise RWBoundsError. Comparison and search work byte by byte, with optional ASCII case
 * folding. The value form writes the length before the text, and reading rejects a text whose size
 * differs from that length. The constructor, comparisons, searches and append read a null C string
 * as empty.
 */
#include "rw/RWCString.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "rw/RWBoundsError.h"
#include "rw/RWReadError.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

namespace
{

unsigned char lowerByte (unsigned char c)
{
    // Only ASCII A–Z fold; bytes 128–255 stay as they are, so ignoreCase does not depend on the
    // locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char> (c - 'A' + 'a') : c;
}

// Bytes compare as unsigned, so 0x80 sorts above 'z'. When the common prefix is equal, the shorter
// text is smaller: "ab" against "abc" gives -1 at the length step.
int compareBytes (const char* a, std::size_t na, const char* b, std::size_t nb, RWCString::caseCompare cmp)
{
    std::size_t n = na < nb ? na : nb;
    for (std::size_t i = 0; i < n; ++i)
    {
        unsigned char x = static_cast<unsigned char> (a[i]);
        unsigned char y = static_cast<unsigned char> (b[i]);
        if (cmp == RWCString::ignoreCase)
        {
            x = lowerByte (x);
            y = lowerByte (y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (na == nb)
        return 0;
    return na < nb ? -1 : 1;
}

std::ptrdiff_t findText (const std::string& text, const char* pat, std::size_t np, std::size_t start,
                         RWCString::caseCompare cmp)
{
    // The test is written as np > size - start so that it cannot overflow. An empty pattern at
    // start == size is found at start: in "abc" from 3 it returns 3.
    if (start > text.size() || np > text.size() - start)
        return -1;
    if (cmp == RWCString::exact)
    {
        auto pos = text.find (pat, start, np);
        return pos == std::string::npos ? -1 : static_cast<std::ptrdiff_t> (pos);
    }
    // Ignore-case search slides an np-byte window forward from start and folds each window; the
    // first match wins.
    for (std::size_t i = start; i + np <= text.size(); ++i)
        if (compareBytes (text.data() + i, np, pat, np, cmp) == 0)
            return static_cast<std::ptrdiff_t> (i);
    return -1;
}

[[noreturn]] void outOfBounds (std::size_t i, std::size_t len)
{
    throw RWBoundsError ("string position " + std::to_string (i) + " out of bounds (length " + std::to_string (len)
                         + ")");
}

} // namespace

// A null pointer becomes the empty string rather than reaching the std::string constructor.
RWCString::RWCString (const char* s) : text_ (s == nullptr ? "" : s) {}

RWCString::RWCString (const char* s, std::size_t n) : text_ (s, n) {}

char RWCString::operator[] (std::size_t i) const
{
    // Position length itself also throws, so the terminating NUL can never be read or written
    // through this operator.
    if (i >= text_.size())
        outOfBounds (i, text_.size());
    return text_[i];
}

char& RWCString::operator[] (std::size_t i)
{
    if (i >= text_.size())
        outOfBounds (i, text_.size());
    return text_[i];
}

int RWCString::compareTo (const RWCString& other, caseCompare cmp) const
{
    return compareBytes (text_.data(), text_.size(), other.text_.data(), other.text_.size(), cmp);
}

int RWCString::compareTo (const char* other, caseCompare cmp) const
{
    // A null other compares as "", so any non-empty string is greater than it.
    const char* o = other == nullptr ? "" : other;
    return compareBytes (text_.data(), text_.size(), o, std::strlen (o), cmp);
}

std::ptrdiff_t RWCString::index (const RWCString& pattern, std::size_t start, caseCompare cmp) const
{
    return findText (text_, pattern.text_.data(), pattern.text_.size(), start, cmp);
}

std::ptrdiff_t RWCString::index (const char* pattern, std::size_t start, caseCompare cmp) const
{
    const char* p = pattern == nullptr ? "" : pattern;
    return findText (text_, p, std::strlen (p), start, cmp);
}

bool RWCString::contains (const RWCString& pattern, caseCompare cmp) const
{
    return index (pattern, 0, cmp) >= 0;
}

bool RWCString::contains (const char* pattern, caseCompare cmp) const
{
    return index (pattern, 0, cmp) >= 0;
}

std::ptrdiff_t RWCString::first (char c) const
{
    auto pos = text_.find (c);
    return pos == std::string::npos ? -1 : static_cast<std::ptrdiff_t> (pos);
}

std::ptrdiff_t RWCString::first (const char* charSet) const
{
    // Both a null set and an empty set find nothing and return -1.
    if (charSet == nullptr)
        return -1;
    auto pos = text_.find_first_of (charSet);
    return pos == std::string::npos ? -1 : static_cast<std::ptrdiff_t> (pos);
}

std::ptrdiff_t RWCString::last (char c) const
{
    auto pos = text_.rfind (c);
    return pos == std::string::npos ? -1 : static_cast<std::ptrdiff_t> (pos);
}

RWCString RWCString::subString (std::size_t start, std::size_t len) const
{
    // A len that runs past the end throws rather than being cut short as std::string::substr
    // would: "abc".subString(1, 3) throws.
    if (start > text_.size() || len > text_.size() - start)
        throw RWBoundsError ("substring (" + std::to_string (start) + ", " + std::to_string (len)
                             + ") out of bounds (length " + std::to_string (text_.size()) + ")");
    return RWCString (text_.substr (start, len));
}

RWCString RWCString::strip (stripType where, char c) const
{
    std::size_t begin = 0;
    std::size_t end = text_.size();
    // where is a bit mask, and both (3) sets both bits. The trailing loop stops at begin, so a
    // text made only of c strips to empty: "  a " with both gives "a".
    if (where & leading)
        while (begin < end && text_[begin] == c)
            ++begin;
    if (where & trailing)
        while (end > begin && text_[end - 1] == c)
            --end;
    return RWCString (text_.substr (begin, end - begin));
}

void RWCString::toUpper()
{
    for (char& ch : text_)
    {
        auto c = static_cast<unsigned char> (ch);
        if (c >= 'a' && c <= 'z')
            ch = static_cast<char> (c - 'a' + 'A');
    }
}

void RWCString::resize (std::size_t n)
{
    text_.resize (n, ' ');
}

RWCString& RWCString::append (const RWCString& s)
{
    text_.append (s.text_);
    return *this;
}

RWCString& RWCString::append (const char* s)
{
    if (s != nullptr)
        text_.append (s);
    return *this;
}

RWCString& RWCString::append (const char* s, std::size_t n)
{
    text_.append (s, n);
    return *this;
}

RWCString& RWCString::append (char c, std::size_t n)
{
    text_.append (n, c);
    return *this;
}

RWCString& RWCString::replace (std::size_t pos, std::size_t n, const RWCString& with)
{
    // pos equal to length is allowed and appends. An n past the end is cut to the rest by
    // std::string::replace.
    if (pos > text_.size())
        outOfBounds (pos, text_.size());
    text_.replace (pos, n, with.text_);
    return *this;
}

RWCString& RWCString::replace (std::size_t pos, std::size_t n, const char* with)
{
    return replace (pos, n, RWCString (with));
}

unsigned RWCString::hash() const
{
    // This is the same as feeding the whole text to RWCStringHash in one piece, so hashes built
    // from pieces match it.
    RWCStringHash h;
    h.add (*this);
    return h.value();
}

void RWCString::saveOn (RWvostream& stream) const
{
    stream << static_cast<unsigned> (text_.size());
    stream.putString (text_.data(), text_.size());
}

void RWCString::restoreFrom (RWvistream& stream)
{
    unsigned length = 0;
    stream >> length;
    std::string text;
    stream.getString (text);
    // On a mismatch the stream is marked failed before the throw. text_ keeps its old value,
    // because the swap is reached only on success.
    if (text.size() != length)
    {
        stream.markFailed();
        throw RWReadError ("a string of " + std::to_string (text.size()) + " characters under a length line of "
                           + std::to_string (length));
    }
    text_.swap (text);
}

bool operator== (const RWCString& a, const RWCString& b)
{
    // Equality on two RWCStrings compares every byte, embedded NULs included. The char* form goes
    // through compareTo, which reads the C string only up to its first NUL.
    return a.str() == b.str();
}
bool operator== (const RWCString& a, const char* b)
{
    return a.compareTo (b) == 0;
}
bool operator!= (const RWCString& a, const RWCString& b)
{
    return ! (a == b);
}
bool operator!= (const RWCString& a, const char* b)
{
    return ! (a == b);
}
bool operator<(const RWCString& a, const RWCString& b)
{
    return a.compareTo (b) < 0;
}
bool operator> (const RWCString& a, const RWCString& b)
{
    return a.compareTo (b) > 0;
}
bool operator<= (const RWCString& a, const RWCString& b)
{
    return a.compareTo (b) <= 0;
}
bool operator>= (const RWCString& a, const RWCString& b)
{
    return a.compareTo (b) >= 0;
}

RWCString operator+ (const RWCString& a, const RWCString& b)
{
    // Each operator+ copies its left operand and appends the right one to the copy.
    RWCString r (a);
    return r.append (b);
}

RWCString operator+ (const RWCString& a, const char* b)
{
    RWCString r (a);
    return r.append (b);
}

RWCString operator+ (const char* a, const RWCString& b)
{
    RWCString r (a);
    return r.append (b);
}

RWvostream& operator<< (RWvostream& stream, const RWCString& s)
{
    s.saveOn (stream);
    return stream;
}

RWvistream& operator>> (RWvistream& stream, RWCString& s)
{
    s.restoreFrom (stream);
    return stream;
}
