#pragma once

// Play states.
enum ZYPlayState : int
{
    zyPlayHostMidi = 0, // the host's MIDI plays the sampler
    zyPlaySilent = 1,   // nothing is rendered
    zyPlayPreview = 2   // the sequence plays the sampler
};
