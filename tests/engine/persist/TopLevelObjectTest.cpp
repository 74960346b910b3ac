// The object a top-level read creates belongs to the caller of the read. A reader inside the file that
// claims it as well (a legacy stroke handing itself to the strokes manager, as it does when it is read
// inside another object) fails the read, so the caller never deletes what the manager keeps.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "support/engine/LegacyStrokeText.h"
#include "persist/QBClassRegistration.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadError.h"
#include "rw/RWpistream.h"
#include "strokes/QBHandStrokes.h"
#include "strokes/QBStrokesManager.h"

namespace
{

TEST (TopLevelObject, ALegacyStrokeAsTheFirstObjectOfAFileFailsTheRead)
{
    QBRegisterEngineClasses();
    QBStrokesManager& manager = QBStrokesManager::instance();
    const std::size_t strokes = manager.getStrokes().entries();
    const std::size_t duplicates = manager.getDuplicates().entries();

    // As a loader reads the first object of a file that should hold a version tag.
    std::istringstream in (legacytext::left (legacytext::sound ("Root1 Ge", 36), 2, 5), std::ios::binary);
    RWpistream stream (in);
    try
    {
        std::unique_ptr<RWCollectable> first (rwReadObject (stream));
        FAIL() << "the read succeeded with an object of class ID " << first->isA();
    }
    catch (const RWReadError& error)
    {
        EXPECT_NE (std::string (error.what()).find ("claimed by two owners"), std::string::npos) << error.what();
    }
    EXPECT_EQ (manager.getStrokes().entries(), strokes) << "the manager holds no stroke the read deleted";
    EXPECT_EQ (manager.getDuplicates().entries(), duplicates);
}

TEST (TopLevelObject, TheSameStrokeInsideAListBelongsToTheManager)
{
    QBRegisterEngineClasses();
    QBStrokesManager& manager = QBStrokesManager::instance();
    std::istringstream in (":32808\n\\[1\n" + legacytext::left (legacytext::sound ("Root2 Ge", 36), 2, 5) + "\\]",
                           std::ios::binary);
    RWpistream stream (in);
    std::unique_ptr<RWOrdered> list (rwReadAs<RWOrdered> (stream));
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->entries(), 1u);
    auto* stroke = dynamic_cast<QBLeftStroke*> (list->at (0));
    ASSERT_NE (stroke, nullptr);
    EXPECT_EQ (manager.getStrokes().find (stroke), stroke);
    list->clear(); // the stroke is the manager's
}

} // namespace
