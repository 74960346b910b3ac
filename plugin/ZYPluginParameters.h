#pragma once

#include "sampler/HXParameterTable.h"

#include <juce_core/juce_core.h>

#include <optional>

// The twelve parameters of the plug-in as the host and the window see them:
// names, defaults and the values they display, read from the sampler's
// parameter table (HXParameter::table).
namespace ZYPluginParameters
{
constexpr int count = HXParameter::count;

// The indices are the sampler's own.
using Index = HXParameter::Index;
using enum HXParameter::Index;

// A parameter value is a normalised value: every value that reaches the
// plug-in (from the host, the window or a saved state) is held to 0..1 before
// it is stored or passed on. A value that is not a number gives none and
// changes nothing.
std::optional<float> heldValue (float value);

// "Undefined" outside 0..11.
juce::String name (int index);
// 0 outside 0..11.
float defaultValue (int index);
// The value shown for a stored value: decibels for the volume, semitones,
// cents, seconds and so on; 0 outside 0..11.
float displayValue (int index, float value);
// One decimal, rounded half up on the magnitude, "-" for a negative value,
// a trailing ".0" dropped ("4.1", "8", "-10", "-0").
juce::String displayText (float display);
} // namespace ZYPluginParameters
