/*
 * These tests read legacy hand and tuned stroke records from text built with the legacytext
 * helpers and check how the process-wide QBStrokesManager registers them. Sounds are recorded per
 * hand and per name, and equal strokes resolve to the first one registered. Tuned strokes are also
 * counted as duplicates and can be looked up by name, emphasis, pitch offset and note. The manager
 * keeps its state across tests, so each test reads sounds under names of its own, and counts are
 * compared against a value taken at the start.
 */
#include <gtest/gtest.h>

#include "support/engine/LegacyStrokeText.h"
#include "notes/QBSwarManager.h"
#include "sounds/QBSound.h"
#include "strokes/QBHandStrokes.h"
#include "strokes/QBStrokesManager.h"
#include "strokes/QBTunedStroke.h"
#include "strokes/QBUnaudibleStroke.h"

namespace
{

using namespace legacytext;

TEST (LegacyHandStroke, RestoreRegistersTheSoundAndClearsThePitchOffset)
{
    QBStrokesManager& manager = QBStrokesManager::instance();
    QBLeftStroke* ge = readLegacy<QBLeftStroke> (left (sound ("Hand1 Ge", 36), 2, 5));
    ASSERT_NE (ge, nullptr);
    // The record carried pitch offset 5, but a restored hand stroke reads back 0, while emphasis 2
    // is kept.
    EXPECT_EQ (ge->getPitchOffset().value(), 0);
    EXPECT_EQ (ge->getEmphasis().value(), 2);
    EXPECT_EQ (ge->getName(), RWCString ("Hand1 Ge"));
    ASSERT_NE (ge->getSound(), nullptr);
    // The sound is registered for the left hand only, under its name.
    EXPECT_EQ (manager.findLeftSound ("Hand1 Ge"), ge->getSound());
    EXPECT_EQ (manager.findRightSound ("Hand1 Ge"), nullptr);
    // find returns the registered equal stroke, so getting ge back shows ge itself is the
    // registered one.
    EXPECT_EQ (manager.getStrokes().find (ge), ge);

    // A second sound of the same name does not replace the first; the equal stroke is not registered.
    QBLeftStroke* again = readLegacy<QBLeftStroke> (left (sound ("Hand1 Ge", 99), 2, 7));
    ASSERT_NE (again, nullptr);
    EXPECT_NE (again->getSound(), ge->getSound());
    EXPECT_EQ (manager.findLeftSound ("Hand1 Ge"), ge->getSound());
    // The later stroke has its own sound object, yet find resolves it to ge: with the offset
    // cleared it compares equal, and only ge was registered.
    EXPECT_EQ (manager.getStrokes().find (again), ge);

    // A right-hand stroke of the same name is another stroke.
    QBRightStroke* right = readLegacy<QBRightStroke> (legacytext::right (sound ("Hand1 Ge", 40), 2, 0));
    ASSERT_NE (right, nullptr);
    // Equality also depends on the hand, so the same name and emphasis on the right hand give a
    // separate registered stroke and sound.
    EXPECT_FALSE (right->isEqual (ge));
    EXPECT_FALSE (ge->isEqual (right));
    EXPECT_EQ (manager.getStrokes().find (right), right);
    EXPECT_EQ (manager.findRightSound ("Hand1 Ge"), right->getSound());
}

TEST (LegacyHandStroke, SettersOfTheHandStrokesChangeNothing)
{
    QBLeftStroke* na = readLegacy<QBLeftStroke> (left (sound ("Hand2 Na"), 3, 0));
    ASSERT_NE (na, nullptr);
    na->setEmphasis (RWCollectableInt (9));
    na->setPitchOffset (RWCollectableInt (9));
    // Both setters leave the values that were read, 3 and 0.
    EXPECT_EQ (na->getEmphasis().value(), 3);
    EXPECT_EQ (na->getPitchOffset().value(), 0);
}

TEST (LegacyTunedStroke, EqualStrokesAreSharedThroughTheManager)
{
    QBStrokesManager& manager = QBStrokesManager::instance();
    // The duplicate list is shared with every other test, so only the growth from this count is
    // checked.
    const std::size_t duplicates = manager.getDuplicates().entries();
    QBTunedStroke* first = readLegacy<QBTunedStroke> (tuned (sound ("Tuned1 Main - Sa"), 1, 2, note (60)));
    QBTunedStroke* second = readLegacy<QBTunedStroke> (tuned (sound ("Tuned1 Main - Sa"), 1, 2, note (60)));
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first->getSwar(), QBSwarManager::instance().swarAt (60));
    EXPECT_EQ (first->getPitchOffset().value(), 2); // tuned strokes keep their pitch offset
    EXPECT_TRUE (first->isEqual (second));
    EXPECT_EQ (manager.getStrokes().find (first), first);
    // The second, equal read adds exactly one duplicate and is not registered in its own right.
    EXPECT_EQ (manager.getDuplicates().entries(), duplicates + 1);
    EXPECT_TRUE (manager.getDuplicates().contains (second));
    EXPECT_EQ (manager.findTunedStroke ("Tuned1 Main - Sa", RWCollectableInt (1), RWCollectableInt (2),
                                        QBSwarManager::instance().swarAt (60)),
               first);
    // The lookup includes the note, so the same stroke on swar 61 is not found.
    EXPECT_EQ (manager.findTunedStroke ("Tuned1 Main - Sa", RWCollectableInt (1), RWCollectableInt (2),
                                        QBSwarManager::instance().swarAt (61)),
               nullptr);
    EXPECT_EQ (manager.findTunedSound ("Tuned1 Main - Sa"), first->getSound());
}

TEST (LegacyTunedStroke, GetTunedStroke)
{
    QBStrokesManager& manager = QBStrokesManager::instance();
    QBSwar* pa = QBSwarManager::instance().swarAt (67);
    // "Silence" maps to the manager's silent stroke whatever emphasis and offset are asked for.
    EXPECT_EQ (manager.getTunedStroke ("Silence", RWCollectableInt (5), RWCollectableInt (5), pa),
               manager.getSilentStroke());
    // A name no read has registered yields nullptr.
    EXPECT_EQ (manager.getTunedStroke ("Tuned2 never read", RWCollectableInt (0), RWCollectableInt (0), pa), nullptr);

    QBTunedStroke* read = readLegacy<QBTunedStroke> (tuned (sound ("Tuned2 Main - Pa"), 0, 0, note (67)));
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (manager.getTunedStroke ("Tuned2 Main - Pa", RWCollectableInt (0), RWCollectableInt (0), pa), read);
    // Emphasis 4 matches no registered stroke, so a new one is made on the registered sound; the
    // repeat call returns that same stroke, which shows it was registered.
    QBStroke* louder = manager.getTunedStroke ("Tuned2 Main - Pa", RWCollectableInt (4), RWCollectableInt (0), pa);
    ASSERT_NE (louder, nullptr);
    EXPECT_NE (louder, read);
    EXPECT_EQ (louder->getSound(), read->getSound());
    EXPECT_EQ (louder->getEmphasis().value(), 4);
    EXPECT_EQ (manager.getTunedStroke ("Tuned2 Main - Pa", RWCollectableInt (4), RWCollectableInt (0), pa), louder);
}

TEST (LegacyTunedStroke, ATunedAndAHandStrokeOfOneNameDiffer)
{
    QBTunedStroke* tuned = readLegacy<QBTunedStroke> (legacytext::tuned (sound ("Mixed1 Ge"), 0, 0, note (60)));
    QBLeftStroke* hand = readLegacy<QBLeftStroke> (left (sound ("Mixed1 Ge"), 0, 0));
    ASSERT_NE (tuned, nullptr);
    ASSERT_NE (hand, nullptr);
    EXPECT_FALSE (tuned->isEqual (hand));
    EXPECT_FALSE (hand->isEqual (tuned));
}

TEST (LegacyStroke, WithoutASoundItIsKeptButNotRegistered)
{
    QBStrokesManager& manager = QBStrokesManager::instance();
    // With no sound the stroke is still built, with an empty name, but the manager does not
    // register it.
    QBLeftStroke* bare = readLegacy<QBLeftStroke> (left (nil(), 1, 1));
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (bare->getName(), RWCString (""));
    EXPECT_EQ (manager.getStrokes().find (bare), nullptr);
    QBTunedStroke* bareTuned = readLegacy<QBTunedStroke> (tuned (nil(), 0, 0, note (60)));
    ASSERT_NE (bareTuned, nullptr);
    EXPECT_EQ (bareTuned->getName(), RWCString (""));
}

TEST (UnaudibleStroke, IsSilence)
{
    QBUnaudibleStroke silence;
    EXPECT_EQ (silence.getName(), RWCString ("Silence"));
    EXPECT_FALSE (silence.isAudible());
    EXPECT_EQ (silence.getEmphasis().value(), 0);
    EXPECT_EQ (silence.getPitchOffset().value(), 0);
    EXPECT_EQ (silence.getSound(), nullptr);
    EXPECT_EQ (silence.toAnyStroke (nullptr), nullptr);
    QBUnaudibleStroke other;
    // Two distinct silent strokes never compare equal.
    EXPECT_FALSE (silence.isEqual (&other));
}

TEST (LegacyStroke, DamagedStrokesFailToLoad)
{
    using namespace streamtest;
    // An effect where the sound belongs.
    EXPECT_NE (readError (frame (104, frame (322, str ("a") + str ("b")) + integer (0) + integer (0))), "");
    // A string where the note belongs.
    EXPECT_NE (readError (frame (161, sound ("Damaged1") + integer (0) + integer (0) + str ("Sa"))), "");
    // A note outside the table.
    EXPECT_NE (readError (frame (161, sound ("Damaged2") + integer (0) + integer (0) + note (140))), "");
}

} // namespace
