#pragma once

#include "sampler/HXParameterTable.h"

// The sampler's sound parameters as one render call uses them: a copy taken
// once, so that a change from another thread never lands in the middle of a
// call. Values are 0..1 as the host stores them, by HXParameter::Index; they
// start as the sampler starts (HXParameter::Definition::samplerStart).
struct HXSoundParameters
{
    constexpr HXSoundParameters() noexcept
    {
        for (int i = 0; i < HXParameter::count; ++i)
            values[i] = HXParameter::table[i].samplerStart;
    }

    constexpr float operator[] (HXParameter::Index index) const noexcept { return values[index]; }

    float values[HXParameter::count] {};
};
