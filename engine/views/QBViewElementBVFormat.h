#pragma once
// The bol view of an element: one cell per line of the sequence that the element covers.
//
// Lines are WrapAt beats long; a display length (the sequence's length) takes N lines, the last one shorter
// when the length is not a multiple of WrapAt, and a current length of several display lengths continues on
// further rows. Each row is 40 pixels tall and the cell takes its lower 20; x is the beat offset within the
// line at 60 pixels per beat times the view scale, after a 10-pixel margin.

#include <cstddef>

#include "fraction/GTFraction.h"
#include "views/QBViewElementFormat.h"

class QBRhythmicSequence;

class QBViewElementBVFormat : public QBViewElementFormat
{
public:
    // An element crossing more lines than this is drawn on its first ones only.
    static constexpr int maxPieces = 1024;

    // The cells of element `index` of `sequence`, which starts at `position` (a share of the whole). None
    // when the element's share, the sequence's length, WrapAt or current length is not above 0. A piece
    // that reaches past the end of its line is cut there: at WrapAt, or at the end of the shorter last
    // line of a display length. GTFractionError when a value does not fit 32 bits.
    QBViewElementBVFormat (const QBRhythmicSequence& sequence, std::size_t index, const GTFraction& position);
};
