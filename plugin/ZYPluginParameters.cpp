/*
 * Maps parameter indices to names, defaults and display values from the sampler's table, with
 * fixed fallbacks outside it, and formats display values to one decimal.
 */
#include "ZYPluginParameters.h"

#include <cmath>

namespace ZYPluginParameters
{
std::optional<float> heldValue (float value)
{
    if (std::isnan (value))
        return std::nullopt;

    return juce::jlimit (0.0f, 1.0f, value);
}

juce::String name (int index)
{
    return HXParameter::isValid (index) ? HXParameter::table[index].name : "Undefined";
}

float defaultValue (int index)
{
    return HXParameter::isValid (index) ? HXParameter::table[index].defaultValue : 0.0f;
}

float displayValue (int index, float v)
{
    if (! HXParameter::isValid (index))
        return 0.0f;

    const auto& display = HXParameter::table[index].display;

    if (display.decibels)
        return v <= 0.0f ? -94.0f : juce::jmax (-100.0f, 20.0f * std::log10 (v)) + 6.0f;

    return display.scale * v + display.offset;
}

juce::String displayText (float d)
{
    // Adding 0.5 before truncating rounds half up: -10.04 gives 100.9, then 100 tenths, then
    // "-10".
    double scaled = std::abs ((double) d) * 10.0 + 0.5;

    if (std::isnan (scaled))
        scaled = 0.0;

    const auto tenths = (juce::int64) juce::jmin (scaled, 9.0e15); // an infinite magnitude stays a number
    juce::String text = (d < 0.0f ? "-" : "") + juce::String (tenths / 10) + "." + juce::String (tenths % 10);

    if (text.endsWith (".0"))
        text = text.dropLastCharacters (2);

    return text;
}
} // namespace ZYPluginParameters
