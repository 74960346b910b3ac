/*
 * Paints an output meter from two pictures: setLevel stores the level and repaints, getLitRows
 * turns it into whole rows counted from the bottom, and paint copies that many lit rows over the
 * full unlit picture.
 */
#include "ZYMeter.h"

#include "ZYArt.h"

ZYMeter::ZYMeter() : lit (ZYArt::get ("meterLit.png")), unlit (ZYArt::get ("meterUnlit.png"))
{
    setSize (9, 51);
}

void ZYMeter::setLevel (float newLevel)
{
    level = newLevel;
    repaint();
}

int ZYMeter::getLitRows() const noexcept
{
    const auto h = getHeight();
    const auto rows = level * (float) h;

    // Negative or not-a-number levels light nothing.
    if (! (rows > 0.0f))
        return 0;

    // Level 0.5 at height 51 gives 25.5, cut to 25 rows; level 1.2 gives 61.2, held at 51.
    return rows >= (float) h ? h : (int) rows;
}

void ZYMeter::paint (juce::Graphics& g)
{
    const auto h = getHeight();
    g.setColour (juce::Colours::black);
    g.drawImage (unlit, 0, 0, 9, 51, 0, 0, unlit.getWidth(), unlit.getHeight());

    if (const auto rows = getLitRows(); rows > 0)
        g.drawImage (lit, 0, h - rows, 9, rows, 0, h - rows, lit.getWidth(), rows);
}
