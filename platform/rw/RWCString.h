#pragma once
// An 8-bit string (may hold NUL bytes). Positions are byte offsets; a search that finds
// nothing returns -1.

#include <cstddef>
#include <cstdint>
#include <string>

class RWvistream;
class RWvostream;

class RWCString
{
public:
    enum caseCompare
    {
        exact,
        ignoreCase
    };
    enum stripType
    {
        leading = 0x1,
        trailing = 0x2,
        both = 0x3
    };

    RWCString() = default;
    RWCString (const char* s); // NOLINT: implicit, as C strings are used everywhere
    RWCString (const char* s, std::size_t n);
    RWCString (const std::string& s) : text_ (s) {}        // NOLINT
    RWCString (std::string&& s) : text_ (std::move (s)) {} // NOLINT
    RWCString (char c, std::size_t n) : text_ (n, c) {}

    std::size_t length() const { return text_.size(); }
    bool isNull() const { return text_.empty(); }
    const char* data() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    // Bounds-checked: a position at or past the end raises RWBoundsError.
    char operator[] (std::size_t i) const;
    char& operator[] (std::size_t i);

    // Byte-wise (unsigned) comparison: -1, 0 or 1; a prefix is smaller.
    int compareTo (const RWCString& other, caseCompare cmp = exact) const;
    int compareTo (const char* other, caseCompare cmp = exact) const;

    // Position of pattern at or after start, or -1.
    std::ptrdiff_t index (const RWCString& pattern, std::size_t start = 0, caseCompare cmp = exact) const;
    std::ptrdiff_t index (const char* pattern, std::size_t start = 0, caseCompare cmp = exact) const;
    bool contains (const RWCString& pattern, caseCompare cmp = exact) const;
    bool contains (const char* pattern, caseCompare cmp = exact) const;
    // Position of the first occurrence of c, or of any character of charSet; -1 when none.
    std::ptrdiff_t first (char c) const;
    std::ptrdiff_t first (const char* charSet) const;
    // Position of the last occurrence of c, or -1.
    std::ptrdiff_t last (char c) const;

    // The len characters from start; raises RWBoundsError past the end.
    RWCString subString (std::size_t start, std::size_t len) const;
    RWCString operator() (std::size_t start, std::size_t len) const { return subString (start, len); }
    // Without the leading and/or trailing run of c.
    RWCString strip (stripType where = trailing, char c = ' ') const;
    // Upper case, byte by byte (ASCII letters only).
    void toUpper();
    // Cuts to n characters, or pads with blanks up to n.
    void resize (std::size_t n);

    RWCString& append (const RWCString& s);
    RWCString& append (const char* s);
    RWCString& append (const char* s, std::size_t n);
    RWCString& append (char c, std::size_t n = 1);
    RWCString& operator+= (const RWCString& s) { return append (s); }
    RWCString& operator+= (const char* s) { return append (s); }
    RWCString& operator+= (char c) { return append (c, 1); }
    // Replaces n characters at pos; raises RWBoundsError when pos is past the end.
    RWCString& replace (std::size_t pos, std::size_t n, const RWCString& with);
    RWCString& replace (std::size_t pos, std::size_t n, const char* with);

    // The hash of the text (RWCStringHash over its bytes).
    unsigned hash() const;

    // Value form: the length as an unsigned line, then the quoted text.
    void saveOn (RWvostream& stream) const;
    // Reads the value form; the decoded text must have exactly the stored length.
    void restoreFrom (RWvistream& stream);

private:
    std::string text_;
};

// The hash of RWCString::hash taken over a text given in pieces: the pieces of one text, however it is
// split, give the hash of the whole, with no joined copy made.
class RWCStringHash
{
public:
    void add (const char* text, std::size_t n)
    {
        // FNV-1a over the bytes.
        for (std::size_t i = 0; i < n; ++i)
        {
            h_ ^= static_cast<unsigned char> (text[i]);
            h_ *= 16777619u;
        }
    }
    void add (const RWCString& text) { add (text.str().data(), text.length()); }
    unsigned value() const { return h_; }

private:
    std::uint32_t h_ = 2166136261u;
};

bool operator== (const RWCString& a, const RWCString& b);
bool operator== (const RWCString& a, const char* b);
bool operator!= (const RWCString& a, const RWCString& b);
bool operator!= (const RWCString& a, const char* b);
bool operator<(const RWCString& a, const RWCString& b);
bool operator> (const RWCString& a, const RWCString& b);
bool operator<= (const RWCString& a, const RWCString& b);
bool operator>= (const RWCString& a, const RWCString& b);

RWCString operator+ (const RWCString& a, const RWCString& b);
RWCString operator+ (const RWCString& a, const char* b);
RWCString operator+ (const char* a, const RWCString& b);

RWvostream& operator<< (RWvostream& stream, const RWCString& s);
RWvistream& operator>> (RWvistream& stream, RWCString& s);
