#pragma once
// Test support: editing the text of one top-level write of the object stream, for files of a shape the
// writer never gives (an object that a second owner names by reference, a frame of one write in place of
// a frame of another). The frames of the text are found by their class IDs and numbered as the reader numbers them;
// every edit renumbers the references after it, so that the rest of the text still names the objects it
// named.

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace streamedit
{

// One object frame of a text: [begin, end) from its ':' to its closing "\]", its entry in the read table
// (from 1) and its class ID.
struct Frame
{
    std::size_t begin = 0;
    std::size_t end = 0;
    long long entry = 0;
    long long id = 0;

    bool contains (const Frame& other) const { return begin <= other.begin && other.end <= end; }
};

namespace detail
{

// The pieces of a text outside its quoted strings that the edits care about.
struct Piece
{
    enum Kind
    {
        frameStart, // ':' <id> ... "\[" : `number` is the class ID, [at, after) the whole opening
        frameEnd,   // "\]"
        reference   // '@' <n> and its line end: `number` is n
    };
    Kind kind;
    std::size_t at;
    std::size_t after;
    long long number;
};

inline std::size_t skipLineEnds (const std::string& text, std::size_t i)
{
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
        ++i;
    return i;
}

// Reads the digits at i (a leading minus allowed) into n; the position after them, or npos without any.
inline std::size_t readNumber (const std::string& text, std::size_t i, long long& n)
{
    const std::size_t start = i;
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit (static_cast<unsigned char> (text[i])))
        ++i;
    if (i == digits)
        return std::string::npos;
    n = std::stoll (text.substr (start, i - start));
    return i;
}

inline std::vector<Piece> pieces (const std::string& text)
{
    std::vector<Piece> found;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quoted)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
        {
            quoted = true;
        }
        else if (c == ':' || c == '@')
        {
            long long n = 0;
            std::size_t next = readNumber (text, i + 1, n);
            if (next == std::string::npos)
                continue;
            if (c == '@')
            {
                next = skipLineEnds (text, next);
                found.push_back ({ Piece::reference, i, next, n });
                i = next - 1;
                continue;
            }
            next = skipLineEnds (text, next);
            if (text.compare (next, 2, "\\[") != 0)
                continue;
            found.push_back ({ Piece::frameStart, i, next + 2, n });
            i = next + 1;
        }
        else if (c == '\\' && i + 1 < text.size())
        {
            if (text[i + 1] == ']')
                found.push_back ({ Piece::frameEnd, i, i + 2, 0 });
            ++i;
        }
    }
    return found;
}

inline std::string referenceText (long long entry)
{
    return "@" + std::to_string (entry) + "\r\n";
}

// `text` from `from` to `to`, each reference @k with k > `after` renumbered to k + `shift`; a reference to
// an entry in [`lostFirst`, `lostFirst` + `lostCount`) fails the test (the edit removed that object).
inline std::string renumbered (const std::string& text, std::size_t from, std::size_t to, long long after,
                               long long shift, long long lostFirst = 0, long long lostCount = 0)
{
    std::string out;
    std::size_t copied = from;
    for (const Piece& p : pieces (text))
    {
        if (p.kind != Piece::reference || p.at < from || p.at >= to)
            continue;
        EXPECT_FALSE (p.number >= lostFirst && p.number < lostFirst + lostCount)
            << "a reference to an object the edit removed: @" << p.number;
        out += text.substr (copied, p.at - copied);
        out += referenceText (p.number > after ? p.number + shift : p.number);
        copied = p.after;
    }
    out += text.substr (copied, to - copied);
    return out;
}

} // namespace detail

// Every object frame of the text, in the order the reader numbers them.
inline std::vector<Frame> frames (const std::string& text)
{
    std::vector<Frame> all;
    std::vector<std::size_t> open;
    for (const detail::Piece& p : detail::pieces (text))
    {
        if (p.kind == detail::Piece::frameStart)
        {
            open.push_back (all.size());
            all.push_back ({ p.at, 0, static_cast<long long> (all.size()) + 1, p.number });
        }
        else if (p.kind == detail::Piece::frameEnd && ! open.empty())
        {
            all[open.back()].end = p.after;
            open.pop_back();
        }
    }
    EXPECT_TRUE (open.empty()) << "a frame without its end";
    return all;
}

// The frames of class `id`, in order; those inside `within` only, when it is given.
inline std::vector<Frame> framesOf (const std::string& text, long long id, const Frame* within = nullptr)
{
    std::vector<Frame> chosen;
    for (const Frame& frame : frames (text))
        if (frame.id == id && (within == nullptr || within->contains (frame)))
            chosen.push_back (frame);
    return chosen;
}

namespace detail
{

// The text with `frame` replaced by `replacement`, which holds `added` frames: the references after it
// renumbered.
inline std::string replaced (const std::string& text, const Frame& frame, const std::string& replacement,
                             long long added)
{
    long long removed = 0;
    for (const Frame& f : frames (text))
        if (frame.contains (f))
            ++removed;
    return text.substr (0, frame.begin) + replacement
           + renumbered (text, frame.end, text.size(), frame.entry + removed - 1, added - removed, frame.entry,
                         removed);
}

} // namespace detail

// The text with `frame` replaced by a reference to the object of entry `entry`, which comes before it: the
// object is named a second time where the frame stood.
inline std::string replaceByReference (const std::string& text, const Frame& frame, long long entry)
{
    EXPECT_LT (entry, frame.entry) << "a reference must name an object read before it";
    return detail::replaced (text, frame, detail::referenceText (entry), 0);
}

// The text with `frame` replaced by `fragment`, the text of one top-level write of its own (one frame): the
// fragment's objects take the entries from the frame's on.
inline std::string replaceFrame (const std::string& text, const Frame& frame, const std::string& fragment)
{
    return detail::replaced (text, frame, detail::renumbered (fragment, 0, fragment.size(), 0, frame.entry - 1),
                             static_cast<long long> (frames (fragment).size()));
}

} // namespace streamedit
