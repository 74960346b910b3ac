#include "views/QBViewElementBVFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "rhythm/QBRhythmicSequence.h"
#include "rhythm/QBSequencedItem.h"
#include "settings/QBPreferences.h"

namespace
{

const GTFraction zero;

bool positive (const GTFraction& value)
{
    return value.getNumerator() > 0;
}

// How many whole `step`s `value` holds (step > 0); 0 when value is below 0.
std::int32_t wholeSteps (const GTFraction& value, const GTFraction& step)
{
    if (! (value >= zero))
        return 0;
    return (value / step).intValue();
}

// The margin plus the pixels of `beats` at the view scale.
std::int32_t xOf (const GTFraction& beats, const GTFraction& pixelsPerBeat)
{
    const std::int64_t pixels = std::llabs (static_cast<std::int64_t> ((beats * pixelsPerBeat).intValue()));
    const std::int64_t x = QBPreferences::getPitchRowHeight() + pixels;
    return static_cast<std::int32_t> (std::min<std::int64_t> (x, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t clampedY (std::int64_t y)
{
    return static_cast<std::int32_t> (std::min<std::int64_t> (y, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

QBViewElementBVFormat::QBViewElementBVFormat (const QBRhythmicSequence& sequence, std::size_t index,
                                              const GTFraction& position)
{
    const GTFraction length = sequence.getLength();
    const GTFraction wrapAt = sequence.getWrapAt();
    const GTFraction current = sequence.getCurrentLength();
    GTFraction share = sequence.getElement (index)->getFraction();
    if (! positive (length) || ! positive (wrapAt) || ! positive (current) || ! positive (share))
        return;

    const GTFraction perLength = length / current; // the share of the whole one display length covers
    const GTFraction perLine = wrapAt / current;   // the share one line covers
    const GTFraction linesPerLength = length / wrapAt;
    const std::int32_t lines = linesPerLength.intValue() + (linesPerLength.getDenominator() != 1 ? 1 : 0);
    const GTFraction lastLine = perLength - perLine * GTFraction (lines - 1, 1);
    // Pixels per share of the whole.
    const GTFraction pixelsPerShare =
        current * GTFraction (QBPreferences::getPixelsPerBeat(), 1) * sequence.getViewScale();
    const std::int64_t rowPitch = 2 * QBPreferences::getRowHeight();

    GTFraction start = position;
    for (int piece = 0; positive (share) && piece < maxPieces; ++piece)
    {
        // Which display length, and which line of it, the piece starts in; `offset` is where in the line.
        const std::int32_t lengths = wholeSteps (start, perLength);
        GTFraction offset = start - perLength * GTFraction (lengths, 1);
        const std::int32_t line = wholeSteps (offset, perLine);
        offset -= perLine * GTFraction (line, 1);
        const GTFraction lineEnd = line == lines - 1 ? lastLine : perLine;

        GTFraction placed = share;
        if (! (lineEnd >= offset + share))
            placed = lineEnd - offset;

        // Each row is two row heights tall; the cell takes its lower half.
        const std::int64_t row = static_cast<std::int64_t> (lengths) * lines + line;
        addRect (QBViewRect (xOf (offset, pixelsPerShare), clampedY (rowPitch * row + QBPreferences::getRowHeight()),
                             xOf (offset + placed, pixelsPerShare), clampedY (rowPitch * (row + 1))));
        start += placed;
        share -= placed;
    }
}
