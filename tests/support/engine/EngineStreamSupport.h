#pragma once
// Test support: writing objects with the engine's writer, reading them back, hand-typed object-stream
// texts (LF line ends; readers accept them), and the file version of the read.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "compositions/QBCompositionsMgr.h"
#include "persist/QBClassRegistration.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadError.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

namespace streamtest
{

// The file version the readers see, for the lifetime of the object.
class FileVersion
{
public:
    explicit FileVersion (const char* tag) : previous_ (QBCompositionsMgr::instance().getFileVersion())
    {
        QBCompositionsMgr::instance().setFileVersion (tag);
    }
    ~FileVersion() { QBCompositionsMgr::instance().setFileVersion (previous_); }
    FileVersion (const FileVersion&) = delete;
    FileVersion& operator= (const FileVersion&) = delete;

private:
    RWCString previous_;
};

// One top-level write of obj.
inline std::string write (const RWCollectable* obj)
{
    QBRegisterEngineClasses();
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    stream << obj;
    return out.str();
}

// One top-level read; the object must be a T.
template <class T>
std::unique_ptr<T> read (const std::string& text)
{
    QBRegisterEngineClasses();
    std::istringstream in (text, std::ios::binary);
    RWpistream stream (in);
    std::unique_ptr<RWCollectable> obj (rwReadObject (stream));
    T* typed = dynamic_cast<T*> (obj.get());
    EXPECT_NE (typed, nullptr) << "the text holds another class";
    if (typed != nullptr)
        obj.release();
    return std::unique_ptr<T> (typed);
}

// The error a top-level read of text raises, or "" when it reads (the object is then deleted).
inline std::string readError (const std::string& text)
{
    QBRegisterEngineClasses();
    std::istringstream in (text, std::ios::binary);
    RWpistream stream (in);
    try
    {
        delete rwReadObject (stream);
    }
    catch (const RWReadError& error)
    {
        return error.what();
    }
    return "";
}

// Hand-typed texts.
inline std::string num (long long v)
{
    return std::to_string (v) + "\n";
}

// A string object (blanks, braces, quotes and backslashes escaped).
inline std::string str (const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        switch (c)
        {
            case ' ':
                escaped += "\\x20";
                break;
            case '{':
                escaped += "\\[";
                break;
            case '}':
                escaped += "\\]";
                break;
            case '"':
                escaped += "\\\"";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            default:
                escaped += c;
        }
    }
    return ":32779\n\\[" + num (static_cast<long long> (text.size())) + "\"" + escaped + "\"\\]";
}

inline std::string integer (int v)
{
    return ":32778\n\\[" + num (v) + "\\]";
}

inline std::string frame (int id, const std::string& guts)
{
    return ":" + num (id) + "\\[" + guts + "\\]";
}

inline std::string ref (int entry)
{
    return "@" + num (entry);
}

inline std::string nil()
{
    return ref (0);
}

inline std::string collection (int id, std::initializer_list<std::string> members)
{
    std::string text = num (static_cast<long long> (members.size()));
    for (const std::string& m : members)
        text += m;
    return frame (id, text);
}

inline std::string list (std::initializer_list<std::string> members)
{
    return collection (32808, members);
}

inline std::string set (std::initializer_list<std::string> members)
{
    return collection (32811, members);
}

} // namespace streamtest
