#pragma once

// The sampler's sound parameters as one render call uses them: a copy taken
// once, so that a change from another thread never lands in the middle of a
// call. Values are 0..1 as the host stores them.
struct HXSoundParameters
{
    float volume = 0.85f;
    float pan = 0.5f;
    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.1f;
    float pitchMainSemi = 0.5f;
    float pitchMainCent = 0.5f;
    float pitchAltSemi = 0.5f;
    float pitchAltCent = 0.5f;
};
