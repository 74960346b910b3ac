/*
 * Draws only the thumb picture. Its place comes from the value's fraction of the range, taken
 * along a travel fixed when the picture is set.
 */
#include "ZYImageSlider.h"

void ZYImageSlider::setThumbImage (const juce::Image& thumb, bool horizontal)
{
    isHorizontal = horizontal;
    travel = horizontal ? getWidth() - 26 : getHeight() - 60;
    thumbImage = thumb;
    thumbWidth = thumb.getWidth();
    thumbHeight = thumb.getHeight();
}

juce::Point<int> ZYImageSlider::getThumbPosition() const
{
    const auto range = getMaximum() - getMinimum();
    // A range of zero puts p at 0. Vertical example: height 160 gives travel 100, and a value at
    // 25% of the range puts y at 100 - 25 + 5 = 80; the maximum reaches y 5.
    const auto p = range > 0.0 ? (getValue() - getMinimum()) / range : 0.0;

    if (isHorizontal)
        return { (int) (p * travel), 12 };

    return { getWidth() / 2 - thumbWidth / 2, (int) (travel - p * travel + 5.0) };
}

void ZYImageSlider::paint (juce::Graphics& g)
{
    if (! thumbImage.isValid())
        return;

    const auto at = getThumbPosition();
    g.setOpacity (1.0f);
    g.drawImage (thumbImage, at.x, at.y, thumbWidth, thumbHeight, 0, 0, thumbWidth, thumbHeight);
}
