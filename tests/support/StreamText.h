#pragma once
// Helpers for tests of the object stream's text form.

#include <sstream>
#include <string>

#include "rw/RWCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

namespace streamtext
{

// LF -> CR LF (the vectors are written down with LF; the files have CR LF).
inline std::string crlf (const std::string& lf)
{
    std::string out;
    for (char c : lf)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Inserts an extra line end before every counted piece (quote, character, escape, ':',
// '@') and before every number, as a writer with a narrower wrap column would.
// Expects CR LF text; inserts CR LF, or a bare LF when bareLf is set.
inline std::string wrapEverywhere (const std::string& text, bool bareLf = false)
{
    const std::string eol = bareLf ? "\n" : "\r\n";
    std::string out;
    bool inString = false;
    std::size_t i = 0;
    while (i < text.size())
    {
        char c = text[i];
        if (c == '\r' || c == '\n')
        {
            out += c;
            ++i;
            continue;
        }
        std::size_t len = 1;
        if (c == '\\')
            len = (i + 1 < text.size() && text[i + 1] == 'x') ? 4 : 2;
        else if (! inString && (c == '-' || (c >= '0' && c <= '9')))
        {
            while (i + len < text.size() && text[i + len] >= '0' && text[i + len] <= '9')
                ++len;
        }
        else if (c == '"')
        {
            inString = ! inString;
        }
        out += eol;
        out.append (text, i, len);
        i += len;
    }
    return out;
}

// The text of writing obj as one top-level operation on a fresh stream.
inline std::string write (const RWCollectable* obj)
{
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    stream << obj;
    return out.str();
}

} // namespace streamtext
