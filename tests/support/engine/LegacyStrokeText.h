#pragma once
// Test support: hand-typed texts of legacy strokes and their old sound records, and reading them. Read
// legacy strokes belong to the process-wide strokes manager, so tests give their sounds names of their own.

#include <memory>
#include <sstream>
#include <string>

#include "support/engine/EngineStreamSupport.h"
#include "rw/RWOrdered.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"

namespace legacytext
{

using namespace streamtest;

// An old sound record: name, two texts, five numbers (the second is the key a converted sound gets), an
// empty list and no reference.
inline std::string sound (const std::string& name, int value2 = 0)
{
    return frame (114, str (name) + str ("") + str ("") + integer (0) + integer (value2) + integer (0) + integer (0)
                           + integer (0) + list ({}) + nil());
}

// A note in the current layout.
inline std::string note (int index)
{
    return frame (160, num (index) + num (index % 12 + 1) + num (index / 12 - 5) + num (0) + num (0));
}

inline std::string left (const std::string& soundFrame, int emphasis, int pitchOffset)
{
    return frame (104, soundFrame + integer (emphasis) + integer (pitchOffset));
}

inline std::string right (const std::string& soundFrame, int emphasis, int pitchOffset)
{
    return frame (109, soundFrame + integer (emphasis) + integer (pitchOffset));
}

inline std::string tuned (const std::string& soundFrame, int emphasis, int pitchOffset, const std::string& noteFrame)
{
    return frame (161, soundFrame + integer (emphasis) + integer (pitchOffset) + noteFrame);
}

// Reads a legacy stroke inside a list, as files hold them; the strokes manager owns it.
template <class T>
T* readLegacy (const std::string& text)
{
    QBRegisterEngineClasses();
    std::istringstream in (":32808\n\\[1\n" + text + "\\]", std::ios::binary);
    RWpistream stream (in);
    std::unique_ptr<RWOrdered> list (rwReadAs<RWOrdered> (stream));
    T* typed = list != nullptr && list->entries() == 1 ? dynamic_cast<T*> (list->at (0)) : nullptr;
    EXPECT_NE (typed, nullptr);
    if (list != nullptr)
        list->clear(); // the stroke is the manager's
    return typed;
}

} // namespace legacytext
