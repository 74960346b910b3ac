#pragma once

#include "sampler/ZYSampleZone.h"

#include <juce_core/juce_core.h>

// One program of the list: a sampled instrument (its zones, read from
// "Programs.def" at its first selection) and the engine instrument and
// component files its name maps to.
class ZYProgram
{
public:
    ZYProgram (const juce::String& nameIn, int imageNumberIn) : name (nameIn), imageNumber (imageNumberIn) {}

    juce::String getInstrumentName() const { return instrumentName; }
    juce::String getBankName() const { return bankName; }

    juce::String name;           // the program key, as in "Instruments.def"
    juce::String instrumentName; // engine instrument ("" when the name is not in the table)
    juce::String bankName;       // stem of its component file(s)
    int imageNumber;             // its picture in the window's sprite sheet (not range-checked here)
    bool raagBanks = false;      // one component file per raag
    juce::OwnedArray<ZYSampleZone> zones;

    JUCE_DECLARE_NON_COPYABLE (ZYProgram)
};
