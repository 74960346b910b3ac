#pragma once

#include <juce_core/juce_core.h>

// One sample zone of a program: a WAV file in the data folder, the notes and
// velocities it answers, the note at which it sounds at its recorded pitch,
// optional loop points and which pitch-offset pair ("main" or "alt") applies.
struct ZYSampleZone
{
    ZYSampleZone (const juce::String& sampleNameIn, int lowNoteIn, int highNoteIn, int rootNoteIn, int loopStartIn,
                  int loopEndIn, bool mainIn, int lowVelocityIn, int highVelocityIn)
        : sampleName (sampleNameIn),
          lowNote (lowNoteIn),
          highNote (highNoteIn),
          rootNote (rootNoteIn),
          loopStart (loopStartIn),
          loopEnd (loopEndIn),
          main (mainIn),
          lowVelocity (lowVelocityIn),
          highVelocity (highVelocityIn)
    {
    }

    juce::String sampleName; // file stem of the WAV file in the data folder
    int lowNote;             // lowest note the zone answers
    int highNote;            // highest note the zone answers
    int rootNote;            // note at which the sample sounds at its recorded pitch
    int loopStart;           // -1 when not given
    int loopEnd;             // -1 when not given
    bool main;               // true: the "main" pitch pair applies; false: the "alt" pair
    int lowVelocity;         // 0 when not given
    int highVelocity;        // 127 when not given
};
