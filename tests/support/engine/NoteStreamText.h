#pragma once
// Test support: hand-written object-stream texts of notes and the objects around them
// (LF line ends; readers accept them).

#include <string>

namespace notetext
{

inline std::string num (long long v)
{
    return std::to_string (v) + "\n";
}

// A string object.
inline std::string str (const std::string& text)
{
    return ":32779\n\\[" + num (static_cast<long long> (text.size())) + "\"" + text + "\"\\]";
}

// A list object of the given member frames.
inline std::string list (std::initializer_list<std::string> members)
{
    std::string text = ":32808\n\\[" + num (static_cast<long long> (members.size()));
    for (const std::string& m : members)
        text += m;
    return text + "\\]";
}

// A note in the current layout.
inline std::string note (unsigned index, int degree = 1, int octave = 0, int komal = 0, int tivra = 0)
{
    return ":160\n\\[" + num (index) + num (degree) + num (octave) + num (komal) + num (tivra) + "\\]";
}

// A note in the layout of catalogues older than "HV300": six text objects around the fields.
inline std::string oldNote (unsigned index, int degree = 1, int octave = 0, int komal = 0, int tivra = 0)
{
    return ":160\n\\[" + str ("Sa") + str ("s") + num (komal) + num (index) + str ("saa") + num (degree) + num (octave)
           + str ("x") + num (tivra) + str ("y") + str ("z") + "\\]";
}

} // namespace notetext
