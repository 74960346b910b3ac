#pragma once

#include <juce_core/juce_core.h>

// The first look at a WAV file, before JUCE's WAV reader sees it: that reader
// trusts the chunk lengths it finds (it allocates what a chunk claims, however
// large, and walks what it claims) and the channel count, so a damaged or
// crafted file of a few hundred bytes could make it take gigabytes, minutes,
// or reach undefined behaviour.
//
// The check walks the RIFF chunk table as JUCE's reader walks it (RIFF and
// RF64) and accepts the file only when every chunk that reader visits lies
// within the file, a LIST chunk with its pad byte, and every format chunk
// gives a channel count the sampler accepts (1 to maxChannels). It reads only
// the chunk headers; the samples of every file it accepts are JUCE's, as they
// were.
namespace HXWavCheck
{
constexpr int maxChannels = 64;

// Empty when the file may be handed to JUCE's WAV reader, else why not. The
// stream is read from its current position (the file's first byte) and left
// there.
juce::String problemWith (juce::InputStream& stream);
} // namespace HXWavCheck
