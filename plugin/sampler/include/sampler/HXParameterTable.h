#pragma once

#include "sampler/HXParameterIndex.h"

// The twelve parameters, each described once: the name the host shows, the
// plug-in's default, the value the sampler starts with before any value
// arrives, what the sampler does with a value, how a value is shown, and
// where the window's value box goes while the parameter's control is
// pressed. The plug-in's parameter list, the sampler and the window read
// them from here.
namespace HXParameter
{
// What the sampler does with a value.
enum class Use
{
    sound,     // kept as a sound parameter
    bendRange, // floor(value x 10) semitones on every channel (below 1 means 8)
    none       // no effect on the sound
};

// How a stored value (0..1) is shown: the volume in decibels, the others as
// scale x value + offset (semitones, cents, seconds and so on).
struct Display
{
    bool decibels;
    float scale;
    float offset;
};

// The window's value box, in pixels of the window; all 0 where it stays put.
struct Box
{
    int x, y, width, height;
};

struct Definition
{
    Index index;
    const char* name;   // as the host shows it
    float defaultValue; // the plug-in's (a new instance, a reset)
    float samplerStart; // a sound parameter's value in a sampler no value has reached yet
    Use use;
    Display display;
    Box valueBox;
};

inline constexpr Display decibels { true, 1.0f, 0.0f };

inline constexpr Definition table[count] = {
    { volume, "Volume", 0.8f, 0.85f, Use::sound, decibels, { 272, 232, 41, 16 } },
    { pan, "Pan", 0.5f, 0.5f, Use::sound, { false, 2.0f, -1.0f }, { 272, 323, 41, 16 } },
    { pitchBendRange, "Pitch Bend Range", 0.8f, 0.0f, Use::bendRange, { false, 10.0f, 0.0f }, {} },
    { attack, "Attack", 0.001f, 0.0f, Use::sound, { false, 10.0f, 0.0f }, { 24, 184, 28, 16 } },
    { decay, "Decay", 0.001f, 0.0f, Use::sound, { false, 10.0f, 0.0f }, { 77, 184, 28, 16 } },
    { sustain, "Sustain", 1.0f, 1.0f, Use::sound, { false, 1.0f, 0.0f }, { 131, 184, 28, 16 } },
    { fade, "Fade", 0.0f, 0.0f, Use::none, { false, 20.0f, -10.0f }, {} },
    { release, "Release", 0.01f, 0.1f, Use::sound, { false, 10.0f, 0.0f }, { 179, 184, 28, 16 } },
    { pitchMainSemi, "Pitch Main Semi", 0.5f, 0.5f, Use::sound, { false, 22.0f, -11.0f }, { 29, 426, 41, 16 } },
    { pitchMainCent, "Pitch Main Cent", 0.5f, 0.5f, Use::sound, { false, 200.0f, -100.0f }, { 109, 426, 41, 16 } },
    { pitchAltSemi, "Pitch Alt Semi", 0.5f, 0.5f, Use::sound, { false, 22.0f, -11.0f }, { 190, 426, 41, 16 } },
    { pitchAltCent, "Pitch Alt Cent", 0.5f, 0.5f, Use::sound, { false, 200.0f, -100.0f }, { 272, 426, 41, 16 } },
};

constexpr bool isValid (int index) noexcept
{
    return index >= 0 && index < count;
}

// The rows stand at their own indices.
constexpr bool tableInOrder()
{
    for (int i = 0; i < count; ++i)
        if (table[i].index != i)
            return false;

    return true;
}

static_assert (tableInOrder());
} // namespace HXParameter
