/*
 * Writes and reads objects as frames: ':' class ID '{' the object's own data '}' for an object
 * seen first, or '@' and its index for one already written in the same outermost operation. A
 * write adds each new object to the store table before its saveGuts runs, so a cycle back to it
 * becomes a reference. A read creates the object through the class registry (or uses the given
 * target) and appends it to the read table before restoreGuts, with nesting depth capped. The
 * outermost read ends its table scope with succeed or fail and marks the stream failed on any
 * error.
 */
#include "rw/RWObjectIO.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "rw/RWFactory.h"
#include "rw/RWReadTable.h"
#include "rw/RWStoreTable.h"

namespace
{

// Frames nest through restoreGuts; a crafted file must not run the stack out.
constexpr int maxNesting = 512;

struct DepthGuard
{
    // Counts the frames open on this table; the 513th nested frame throws, and the count is
    // restored before the throw because the destructor does not run for an unfinished constructor.
    explicit DepthGuard (RWReadTable& t) : table (t)
    {
        if (++table.depth > maxNesting)
        {
            --table.depth;
            throw RWReadError ("objects nested more than " + std::to_string (maxNesting) + " deep");
        }
    }
    ~DepthGuard() { --table.depth; }
    DepthGuard (const DepthGuard&) = delete;
    DepthGuard& operator= (const DepthGuard&) = delete;
    RWReadTable& table;
};

RWCollectable* readFrame (RWvistream& stream, RWCollectable* target, bool sameClass, RWReadTable& table)
{
    DepthGuard depth (table);
    char c = 0;
    stream >> c;
    if (c == '@')
    {
        int n = 0;
        stream >> n;
        RWCollectable* obj = table.at (n);
        // A reference read in place must name the target itself; '@3' while reading into an object
        // that is not entry 3 fails.
        if (target != nullptr && obj != target)
            throw RWReadError ("bad reference @" + std::to_string (n)
                               + ": it does not name the object being read in place");
        return obj;
    }
    if (c == ':')
    {
        unsigned short id = 0;
        stream >> id;
        char open = 0;
        stream >> open;
        if (open != '{')
            throw RWReadError ("class ID " + std::to_string (id) + " is not followed by '{'");
        // The class ID is checked only for same-class reads into a target; other in-place reads
        // accept any class ID.
        if (target != nullptr && sameClass && id != target->isA())
            throw RWReadError ("class ID " + std::to_string (id) + " where " + std::to_string (target->isA())
                               + " was expected");
        RWCollectable* obj = target;
        if (obj == nullptr)
        {
            obj = rwCreateFromFactory (id);
            if (obj == nullptr)
                throw RWReadError ("no create function for class ID " + std::to_string (id));
            // If append throws, the new object has no owner yet, so it is deleted here.
            try
            {
                table.append (obj, true);
            }
            catch (...)
            {
                delete obj;
                throw;
            }
        }
        else
        {
            table.append (obj, false);
        }
        // The object is in the table before its data is read, so a member that refers back to it
        // resolves.
        obj->restoreGuts (stream);
        char close = 0;
        stream >> close; // the closing brace; not examined
        return obj;
    }
    char shown[8];
    auto byte = static_cast<unsigned char> (c);
    // Printable ASCII shows as itself and any other byte as an escape, so byte 10 shows as \x0a.
    if (byte >= 33 && byte <= 126)
        std::snprintf (shown, sizeof shown, "%c", c);
    else
        std::snprintf (shown, sizeof shown, "\\x%02x", byte);
    throw RWReadError (std::string ("'") + shown + "' where an object was expected");
}

// A class check on the object a pointer read returns (null passes).
struct ClassCheck
{
    bool (*wanted) (const RWCollectable*);
    const std::type_info* expected;
};

RWCollectable* readChecked (RWvistream& stream, RWCollectable* target, RWReadTable& table, bool sameClass,
                            const ClassCheck* check)
{
    RWCollectable* obj = readFrame (stream, target, sameClass, table);
    if (check != nullptr && obj != nullptr && ! check->wanted (obj))
        rwFailWrongClass (obj, *check->expected);
    return obj;
}

RWCollectable* read (RWvistream& stream, RWCollectable* target, bool sameClass = false,
                     const ClassCheck* check = nullptr)
{
    // A stream that has already failed yields null without reading or throwing.
    if (stream.fail())
        return nullptr;
    RWReadTable::Scope scope;
    // A nested read shares the outer read's table and leaves success or failure to it, only
    // marking the stream failed as the error passes up.
    if (! scope.outermost())
    {
        try
        {
            return readChecked (stream, target, *scope.table(), sameClass, check);
        }
        catch (...)
        {
            // A reader that catches this cannot read on from a misaligned position.
            stream.markFailed();
            throw;
        }
    }
    try
    {
        // An object of the wrong class fails the read here, so that the objects it holds are freed with it.
        RWCollectable* obj = readChecked (stream, target, *scope.table(), sameClass, check);
        // A stream that failed without throwing still fails the whole read.
        if (stream.fail())
            throw RWReadError ("the stream failed while reading an object");
        scope.succeed();
        return obj;
    }
    catch (const RWReadError&)
    {
        stream.markFailed();
        scope.fail();
        throw;
    }
    catch (const std::exception& e)
    {
        // Other standard exceptions, such as bad_alloc, are rethrown as read errors carrying their
        // message.
        stream.markFailed();
        scope.fail();
        throw RWReadError (std::string ("object read failed: ") + e.what());
    }
    catch (...)
    {
        stream.markFailed();
        scope.fail();
        throw;
    }
}

} // namespace

namespace
{

// Brackets one object frame on the stream. A write that ends by an exception closes the frame in the
// destructor, where a failure of the stream itself is left to the stream's state.
class FrameGuard
{
public:
    explicit FrameGuard (RWvostream& stream) : stream_ (stream) { stream_.beginObject(); }
    ~FrameGuard()
    {
        if (! open_)
            return;
        try
        {
            stream_.endObject();
        }
        catch (...)
        {
        }
    }
    FrameGuard (const FrameGuard&) = delete;
    FrameGuard& operator= (const FrameGuard&) = delete;
    void close()
    {
        // open_ is cleared first, so an endObject that throws here is not repeated by the
        // destructor.
        open_ = false;
        stream_.endObject();
    }

private:
    RWvostream& stream_;
    bool open_ = true;
};

} // namespace

void rwWriteObject (RWvostream& stream, const RWCollectable* obj)
{
    FrameGuard frame (stream);
    RWStoreTable::Scope scope;
    RWStoreTable& table = *RWStoreTable::current();
    // A null pointer is written as the nil object's frame.
    if (obj == nullptr)
        obj = rwNil();
    std::int32_t n = table.find (obj);
    if (n >= 0)
    {
        stream << '@';
        stream << static_cast<int> (n);
        frame.close();
        return;
    }
    // Added before saveGuts, so a member that points back at obj is written as a reference instead
    // of recursing without end.
    table.add (obj);
    stream << ':';
    stream << static_cast<unsigned short> (obj->isA());
    stream << '{';
    obj->saveGuts (stream);
    stream << '}';
    frame.close();
}

RWvostream& operator<< (RWvostream& stream, const RWCollectable* obj)
{
    rwWriteObject (stream, obj);
    return stream;
}

RWvostream& operator<< (RWvostream& stream, const RWCollectable& obj)
{
    rwWriteObject (stream, &obj);
    return stream;
}

RWCollectable* rwReadObject (RWvistream& stream)
{
    return read (stream, nullptr);
}

RWvistream& operator>> (RWvistream& stream, RWCollectable*& obj)
{
    obj = rwReadObject (stream);
    return stream;
}

void rwReadInto (RWvistream& stream, RWCollectable& target)
{
    // No class check is made here; rwReadIntoSameClass adds the check of the frame's class ID.
    read (stream, &target);
}

void rwReadIntoSameClass (RWvistream& stream, RWCollectable& target)
{
    read (stream, &target, true);
}

RWvistream& operator>> (RWvistream& stream, RWCollectable& target)
{
    rwReadInto (stream, target);
    return stream;
}

RWCollectable* rwReadObjectOfClass (RWvistream& stream, bool (*wanted) (const RWCollectable*),
                                    const std::type_info& expected)
{
    const ClassCheck check { wanted, &expected };
    return read (stream, nullptr, false, &check);
}

void rwFailWrongClass (const RWCollectable* got, const std::type_info& expected)
{
    int status = 0;
    // The demangled name is freed with free; when demangling fails, the raw type name is used
    // instead.
    std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (expected.name(), nullptr, nullptr, &status),
                                                  std::free);
    std::string wanted = (status == 0 && name) ? name.get() : expected.name();
    throw RWReadError ("an object of class ID " + std::to_string (got->isA()) + " where " + wanted + " was expected");
}
