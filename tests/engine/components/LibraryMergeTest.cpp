// A second component file of an instrument already registered gives its catalogue to that instrument, and
// the newcomer's parts and sounds go. Every stroke the second catalogue can play, the items outside its
// item set included (kept with the file's unowned objects), then plays the registered instrument's sounds.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/engine/CraftedLibrary.h"
#include "midi/ZYMidiSequence.h"
#include "persist/QBUnownedObjects.h"
#include "playback/QBPlaybackMgr.h"
#include "strokes/QBMultiStroke.h"

namespace
{

using namespace comptest;
using namespace craftedlib;

// The stroke sets an item plays: its own, and those of its elements and of every item they play, the
// items outside the catalogue's item set included.
void collectStrokeSets (QBRhythmicItem* item, std::set<QBRhythmicItem*>& seen, std::vector<QBMultiStroke*>& sets)
{
    if (item == nullptr || ! seen.insert (item).second)
        return;
    if (QBMultiStroke* own = item->getElementStrokes (0); own != nullptr && ! item->isSequence())
        sets.push_back (own);
    auto* sequence = dynamic_cast<QBRhythmicSequence*> (item);
    if (sequence == nullptr)
        return;
    for (std::size_t i = 0; i < sequence->elementCount(); ++i)
    {
        const QBSequencedItem* element = sequence->getElement (i);
        if (element->getOverride() != nullptr && element->getOverride()->getStrokes() != nullptr)
            sets.push_back (element->getOverride()->getStrokes());
        collectStrokeSets (element->getItem(), seen, sets);
    }
}

class LibraryMerge : public DataRoot
{
protected:
    // Loads the first file of Eddaka, then a second one whose pattern Layout plays Kaida, an item outside
    // its item set, as a window; the second file's sounds have other keys.
    QBInstrument* loadBoth()
    {
        writeFile ("Eddaka.hvb", library ("Eddaka").text());
        Shape second;
        second.geKey = 50;
        second.naKey = 48;
        second.tinKey = 49;
        second.windowOutsideTheSet = true;
        writeFile ("Eddaka Kaida.hvb", library ("Eddaka", second).text());
        QBInstrument* first = manager().loadComponentsFile (enginePath ("Eddaka.hvb"));
        if (first == nullptr || manager().loadComponentsFile (enginePath ("Eddaka Kaida.hvb")) != first)
            return nullptr;
        return first;
    }

    static QBRhythmicSequence* layout (QBInstrument* instrument)
    {
        for (RWCollectable* member : instrument->getCurrentCatalogue()->getContainer().getItems())
            if (static_cast<QBRhythmicItem*> (member)->getName() == RWCString ("Layout"))
                return dynamic_cast<QBRhythmicSequence*> (member);
        return nullptr;
    }
};

TEST_F (LibraryMerge, EveryStrokeOfTheSecondCatalogueFindsTheRegisteredSounds)
{
    QBInstrument* eddaka = loadBoth();
    ASSERT_NE (eddaka, nullptr);
    QBRhythmicSequence* merged = layout (eddaka);
    ASSERT_NE (merged, nullptr);
    ASSERT_NE (merged->getElement (0)->getItem(), nullptr);
    EXPECT_TRUE (QBUnownedObjects::holds (merged->getElement (0)->getItem())) << "Kaida is outside the item set";

    std::set<QBRhythmicItem*> seen;
    std::vector<QBMultiStroke*> sets;
    for (RWCollectable* member : eddaka->getCurrentCatalogue()->getContainer().getItems())
        collectStrokeSets (static_cast<QBRhythmicItem*> (member), seen, sets);
    std::size_t strokes = 0;
    for (QBMultiStroke* set : sets)
    {
        for (const QBAnyStroke* stroke : set->anyStrokes())
        {
            ++strokes;
            ASSERT_NE (stroke->getSound(), nullptr);
            EXPECT_EQ (stroke->getSound()->getInstrument(), eddaka) << stroke->getSound()->getName().str();
            EXPECT_EQ (eddaka->findSound (stroke->getSound()->getName()), stroke->getSound());
        }
    }
    // DHA (2), TIN, the two overrides of Theka (2 and 1), KI and TE.
    EXPECT_EQ (strokes, 8u);
}

// The pattern previewed under the instrument's alias plays the window of Kaida with the keys of the
// instrument registered first (Ge 40, Tin 39), not the second file's (Ge 50, Tin 49).
TEST_F (LibraryMerge, TheWindowOfAnItemOutsideTheSetPlaysTheRegisteredSounds)
{
    QBInstrument* eddaka = loadBoth();
    ASSERT_NE (eddaka, nullptr);
    QBRhythmicSequence* merged = layout (eddaka);
    ASSERT_NE (merged, nullptr);
    QBPlaybackMgr::lastKey = -1;
    ZYMidiSequence out;
    QBInstrumentTrack track ("Eddaka", nullptr, merged);
    ASSERT_EQ (track.getInstrument(), eddaka);
    track.setOutput (&out);
    track.render (1, 1, 1);
    std::set<int> keys;
    const juce::MidiMessageSequence& events = out.getEvents();
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const juce::MidiMessage& m = events.getEventPointer (i)->message;
        if (m.isNoteOn())
            keys.insert (m.getNoteNumber());
    }
    EXPECT_EQ (keys, (std::set<int> { 38, 39, 40 }));
}

} // namespace
