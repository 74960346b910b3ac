#include "ZYPluginParameters.h"

#include <cmath>

namespace ZYPluginParameters
{
namespace
{
struct Definition
{
    const char* name;
    float defaultValue;
};

const Definition definitions[count] = {
    { "Volume", 0.8f },
    { "Pan", 0.5f },
    { "Pitch Bend Range", 0.8f },
    { "Attack", 0.001f },
    { "Decay", 0.001f },
    { "Sustain", 1.0f },
    { "Fade", 0.0f },
    { "Release", 0.01f },
    { "Pitch Main Semi", 0.5f },
    { "Pitch Main Cent", 0.5f },
    { "Pitch Alt Semi", 0.5f },
    { "Pitch Alt Cent", 0.5f },
};

bool isValid (int index)
{
    return index >= 0 && index < count;
}
} // namespace

std::optional<float> heldValue (float value)
{
    if (std::isnan (value))
        return std::nullopt;

    return juce::jlimit (0.0f, 1.0f, value);
}

juce::String name (int index)
{
    return isValid (index) ? definitions[index].name : "Undefined";
}

float defaultValue (int index)
{
    return isValid (index) ? definitions[index].defaultValue : 0.0f;
}

float displayValue (int index, float v)
{
    switch (index)
    {
        case volume:
            return v <= 0.0f ? -94.0f : juce::jmax (-100.0f, 20.0f * std::log10 (v)) + 6.0f;
        case pan:
            return 2.0f * v - 1.0f;
        case pitchBendRange:
        case attack:
        case decay:
        case release:
            return 10.0f * v;
        case sustain:
            return v;
        case fade:
            return 20.0f * v - 10.0f;
        case pitchMainSemi:
        case pitchAltSemi:
            return 22.0f * v - 11.0f;
        case pitchMainCent:
        case pitchAltCent:
            return 200.0f * v - 100.0f;
        default:
            return 0.0f;
    }
}

juce::String displayText (float d)
{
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
