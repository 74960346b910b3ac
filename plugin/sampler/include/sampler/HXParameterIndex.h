#pragma once

// The sound parameters by number, as the host, the window and the sampler
// know them. Values are 0..1 as the host stores them.
namespace HXParameter
{
constexpr int count = 12;

enum Index : int
{
    volume = 0,
    pan,
    pitchBendRange,
    attack,
    decay,
    sustain,
    fade, // shown and stored, no effect on the sound
    release,
    pitchMainSemi,
    pitchMainCent,
    pitchAltSemi,
    pitchAltCent
};
} // namespace HXParameter
