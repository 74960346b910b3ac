// Fuzz harness: the definition files of a library. Each input is read as "Instruments.def" (the program
// list) and as "Programs.def" (the zones of the first programs it names, and of one fixed name), as the
// controller reads them: the whole file as text, split into lines.

#include <cstddef>
#include <cstdint>

#include <juce_core/juce_core.h>

#include "ZYProgramList.h"
#include "ZYProgramZones.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::createStringFromData (data, static_cast<int> (size));
    juce::StringArray lines;
    lines.addLines (text);

    const auto programs = ZYProgramList::parse (lines);

    juce::StringArray names { "TABLA" };
    for (std::size_t i = 0; i < programs.size() && i < 3; ++i)
        names.add (programs[i].name);

    for (const auto& name : names)
    {
        juce::OwnedArray<ZYSampleZone> zones;
        ZYProgramZones::appendZones (lines, name, zones);
    }
    return 0;
}
