#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine/RhythmTestSupport.h"
#include "views/QBViewElement.h"
#include "views/QBViewElementBVFormat.h"
#include "views/QBViewLayout.h"
#include "views/QBViewLayouts.h"

namespace
{

using rhythmtest::f;

// A rectangle as "xStart-xEnd@row" for the cells this view draws (y 40 x row + 20 .. 40 x row + 40);
// anything else is written out whole.
std::string cell (const QBViewRect& r)
{
    const int row = (r.getYTop() - 20) / 40;
    if (r.getYTop() == 40 * row + 20 && r.getYBottom() == 40 * row + 40)
        return std::to_string (r.getXStart()) + "-" + std::to_string (r.getXEnd()) + "@" + std::to_string (row);
    return std::to_string (r.getXStart()) + "," + std::to_string (r.getYTop()) + "," + std::to_string (r.getXEnd())
           + "," + std::to_string (r.getYBottom());
}

using Cells = std::vector<std::vector<std::string>>;

// The shape of a sequence and its elements' shares.
struct Shape
{
    GTFraction length;
    GTFraction wrapAt;
    GTFraction current;
    GTFraction scale;
    std::vector<GTFraction> shares;
};

// The cells of every element, each element starting where the shares before it end.
Cells cellsOf (const Shape& shape)
{
    rhythmtest::Pool pool;
    QBRhythmicItem* stroke = pool.note ({ 60 }, "Dha");
    auto* sequence = pool.sequence ({}, stroke);
    for (const GTFraction& share : shape.shares)
        sequence->appendElement (new QBSequencedItem (stroke, 0, share, sequence));
    sequence->setLength (shape.length);
    sequence->setWrapAt (shape.wrapAt);
    sequence->setCurrentLength (shape.current);
    sequence->setViewScale (shape.scale);

    Cells out;
    GTFraction position;
    for (std::size_t i = 0; i < shape.shares.size(); ++i)
    {
        QBViewElementBVFormat format (*sequence, i, position);
        out.emplace_back();
        for (const QBViewRect& r : format.getRects())
            out.back().push_back (cell (r));
        position += shape.shares[i];
    }
    return out;
}

struct GeometryRow
{
    std::string name;
    Shape shape;
    Cells cells;
};

void PrintTo (const GeometryRow& row, std::ostream* os)
{
    *os << row.name;
}

class BolViewGeometry : public ::testing::TestWithParam<GeometryRow>
{
};

TEST_P (BolViewGeometry, CellsOfEachElement)
{
    EXPECT_EQ (cellsOf (GetParam().shape), GetParam().cells);
}

const GTFraction quarter (1, 4);

// Worked by hand: x = 10 + |C x offset x 60 x k|, rows 40 pixels apart with the cell in their lower half.
INSTANTIATE_TEST_SUITE_P (
    Rows, BolViewGeometry,
    ::testing::Values (
        GeometryRow { "OneLine",
                      { f (16), f (16), f (16), f (1), { quarter, quarter, quarter, quarter } },
                      { { "10-250@0" }, { "250-490@0" }, { "490-730@0" }, { "730-970@0" } } },
        GeometryRow { "WrapAtHalfTheLength",
                      { f (16), f (8), f (16), f (1), { quarter, quarter, quarter, quarter } },
                      { { "10-250@0" }, { "250-490@0" }, { "10-250@1" }, { "250-490@1" } } },
        GeometryRow { "AnElementCrossingALineEnd",
                      { f (16), f (8), f (16), f (1), { quarter, f (3, 8), f (3, 8) } },
                      { { "10-250@0" }, { "250-490@0", "10-130@1" }, { "130-490@1" } } },
        GeometryRow { "TwoDisplayLengthsTakeTwoRows",
                      { f (16), f (16), f (32), f (1), { quarter, quarter, quarter, quarter } },
                      { { "10-490@0" }, { "490-970@0" }, { "10-490@1" }, { "490-970@1" } } },
        // Length 12 at WrapAt 8: two lines per display length (8 and 4 beats), so the second display
        // length starts on row 2.
        GeometryRow {
            "AShortLastLineCountsAsALine",
            { f (12), f (8), f (24), f (1), { f (1, 6), f (1, 6), f (1, 6), f (1, 6), f (1, 6), f (1, 6) } },
            { { "10-250@0" }, { "250-490@0" }, { "10-250@1" }, { "10-250@2" }, { "250-490@2" }, { "10-250@3" } } },
        GeometryRow { "HalfScaleHalvesTheDistances",
                      { f (16), f (16), f (16), f (1, 2), { quarter, quarter, quarter, quarter } },
                      { { "10-130@0" }, { "130-250@0" }, { "250-370@0" }, { "370-490@0" } } },
        GeometryRow { "NoCellsForAnElementWithoutAShare",
                      { f (16), f (16), f (16), f (1), { quarter, f (0), f (-1, 4), f (1, 2), quarter } },
                      // the negative share moves the next element back, as its start is the sum before it
                      { { "10-250@0" }, {}, {}, { "10-490@0" }, { "490-730@0" } } }),
    rhythmtest::RowName());

// A piece never reaches past the end of its line: on the shorter last line of a display length it is cut
// at that line's end and goes on at the start of the next row, as on a full line.
INSTANTIATE_TEST_SUITE_P (
    ShortLastLine, BolViewGeometry,
    ::testing::Values (
        // Length 12, WrapAt 8, current length 24: lines of 8 and 4 beats, two display lengths.
        GeometryRow { "CutAtTheShortLinesEnd",
                      { f (12), f (8), f (24), f (1), { f (5, 12), f (1, 6), f (5, 12) } },
                      { { "10-490@0", "10-130@1" }, { "130-250@1", "10-130@2" }, { "130-490@2", "10-250@3" } } },
        GeometryRow { "FillingTheShortLineExactly",
                      { f (12), f (8), f (12), f (1), { f (2, 3), f (1, 3) } },
                      { { "10-490@0" }, { "10-250@1" } } },
        GeometryRow { "AcrossAWholeDisplayLength",
                      { f (12), f (8), f (24), f (1), { f (1, 24), f (1, 2), f (11, 24) } },
                      { { "10-70@0" }, { "70-490@0", "10-250@1", "10-70@2" }, { "70-490@2", "10-250@3" } } }),
    rhythmtest::RowName());

// Lengths of 0 or below (damaged files) give no cells rather than endless pieces or a division by zero.
INSTANTIATE_TEST_SUITE_P (
    BadLengths, BolViewGeometry,
    ::testing::Values (
        GeometryRow { "LengthZero", { f (0), f (16), f (16), f (1), { quarter, quarter } }, { {}, {} } },
        GeometryRow { "WrapAtZero", { f (16), f (0), f (16), f (1), { quarter, quarter } }, { {}, {} } },
        GeometryRow { "CurrentLengthZero", { f (16), f (16), f (0), f (1), { quarter, quarter } }, { {}, {} } },
        GeometryRow { "NegativeLength", { f (-16), f (16), f (16), f (1), { quarter, quarter } }, { {}, {} } },
        GeometryRow { "NegativeWrapAt", { f (16), f (-8), f (16), f (1), { quarter, quarter } }, { {}, {} } },
        GeometryRow { "NegativeCurrentLength", { f (16), f (16), f (-16), f (1), { quarter, quarter } }, { {}, {} } }),
    rhythmtest::RowName());

TEST (BolViewGeometry, AnElementOverVeryManyLinesStopsAtTheCap)
{
    const Cells cells = cellsOf ({ f (16), f (1, 1000), f (16), f (1), { f (1) } });
    ASSERT_EQ (cells.size(), 1u);
    ASSERT_EQ (cells[0].size(), static_cast<std::size_t> (QBViewElementBVFormat::maxPieces));
    EXPECT_EQ (cells[0][0], "10-10@0");
    EXPECT_EQ (cells[0][1], "10-10@1");
}

TEST (ViewRect, TakesItsValuesInConstructorOrder)
{
    const QBViewRect r (1, 2, 3, 4);
    EXPECT_EQ (r.getXStart(), 1);
    EXPECT_EQ (r.getYTop(), 2);
    EXPECT_EQ (r.getXEnd(), 3);
    EXPECT_EQ (r.getYBottom(), 4);
    const QBViewRect none;
    EXPECT_EQ (cell (none), "0,0,0,0");
}

TEST (ViewLayouts, OwnTheirElementsWhichCopyTheItemsTexts)
{
    rhythmtest::Pool pool;
    QBRhythmicItem* stroke = pool.note ({ 60 }, "Dha");
    auto* sequence = pool.sequence ({ quarter, quarter }, stroke);
    sequence->setLength (f (16));

    auto layouts = std::make_unique<QBViewLayouts>();
    auto* layout = new QBViewLayout;
    layouts->appendLayout (layout);
    auto* element = new QBViewElement (*sequence, 1, quarter);
    element->setLabel ("second");
    layout->appendElement (element);

    EXPECT_EQ (layouts->at (0), layout);
    EXPECT_EQ (layouts->at (1), nullptr);
    ASSERT_EQ (layout->entries(), 1u);
    EXPECT_EQ (layout->getElement (0), element);
    EXPECT_EQ (layout->getElement (1), nullptr);
    EXPECT_EQ (element->getName(), sequence->getElementName (1));
    EXPECT_EQ (element->getName(), RWCString ("Sa")); // a note stroke is named by its note
    EXPECT_EQ (element->getLabel(), RWCString ("second"));
    ASSERT_EQ (element->getFormats().entries(), 1u);
    ASSERT_NE (element->getFormat (0), nullptr);
    EXPECT_EQ (element->getFormat (1), nullptr);
    ASSERT_EQ (element->getFormat (0)->entries(), 1u);
    EXPECT_EQ (cell (element->getFormat (0)->getRects()[0]), "250-490@0");
    // Deleting the layouts deletes the rest (the sanitizer build reports anything left).
}

} // namespace
