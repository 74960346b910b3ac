// The engine's view layout of an item as the sequence pane gets it: each
// element's name, label and the cells of its bol view, copied.

#include "ZYControllerLibrary.h"
#include "support/engine/RhythmTestSupport.h"
#include "views/QBViewElement.h"
#include "views/QBViewLayout.h"

#include <gtest/gtest.h>

namespace
{
using rhythmtest::f;

TEST (ControllerLibrary, CopiesNamesLabelsAndTheBolViewsCells)
{
    rhythmtest::Pool pool;
    QBRhythmicItem* stroke = pool.note ({ 60 }, "Dha");
    auto* sequence = pool.sequence ({}, stroke);

    // 16 beats on rows of 8: a quarter, then three eighths across the row's end, then the rest.
    const GTFraction shares[] = { f (1, 4), f (3, 8), f (3, 8) };

    for (const auto& share : shares)
        sequence->appendElement (new QBSequencedItem (stroke, 0, share, sequence));

    sequence->setLength (f (16));
    sequence->setWrapAt (f (8));
    sequence->setCurrentLength (f (16));
    sequence->setViewScale (f (1));

    QBViewLayout layout;
    GTFraction position;

    for (std::size_t i = 0; i < std::size (shares); ++i)
    {
        auto* element = new QBViewElement (*sequence, i, position);
        element->setLabel (("label " + std::to_string (i)).c_str());
        layout.appendElement (element);
        position += shares[i];
    }

    const auto copy = ZYControllerLibrary::copyLayout (layout);

    ASSERT_EQ (copy.size(), 3u);
    // The element's name as the sequence gives it (a note's swar name).
    EXPECT_EQ (copy[0].name, juce::String (sequence->getElementName (0).data()));
    EXPECT_EQ (copy[0].name, "Sa");
    EXPECT_EQ (copy[1].label, "label 1");
    // 60 pixels a beat from a 10-pixel margin; rows 40 pixels apart, cells in their lower half.
    EXPECT_EQ (copy[0].cells, (std::vector<juce::Rectangle<int>> { { 10, 20, 240, 20 } }));
    EXPECT_EQ (copy[1].cells, (std::vector<juce::Rectangle<int>> { { 250, 20, 240, 20 }, { 10, 60, 120, 20 } }));
    EXPECT_EQ (copy[2].cells, (std::vector<juce::Rectangle<int>> { { 130, 60, 360, 20 } }));
}

TEST (ControllerLibrary, AnEmptyLayoutGivesNoElements)
{
    const QBViewLayout layout;
    EXPECT_TRUE (ZYControllerLibrary::copyLayout (layout).empty());
}
} // namespace
