// Loading sample zones from WAV files into the synthesiser.
#include "sampler/HXSynthesiser.h"
#include "sampler/HXWavCheck.h"

#include "HXRegularFileStream.h"

#include "log/ZYLog.h"

#include <memory>

namespace
{
constexpr double maxZoneSeconds = 10.0;

void reportRejectedZone (const juce::String& path, const juce::String& reason)
{
    zyLog ("sampler", ("zone \"" + path + "\" not loaded: " + reason).toStdString());
}

// Bits low..high set; only MIDI values 0..127 can ever be asked for.
juce::BigInteger bitRange (int low, int high)
{
    juce::BigInteger bits;
    low = std::max (low, 0);
    high = std::min (high, 127);

    if (high >= low)
        bits.setRange (low, high - low + 1, true);

    return bits;
}
} // namespace

bool HXSynthesiser::loadZone (const juce::String& path, int lowNote, int highNote, int rootNote, int loopStart,
                              int loopEnd, bool main, int lowVelocity, int highVelocity)
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    // Only a regular file: a FIFO in its place would make the open wait for
    // ever. A mistyped sample name would otherwise give a silent zone without
    // a hint.
    auto opened = std::make_unique<ZYRegularFile> (file.getFullPathName().toStdString());

    if (! opened->isOpen())
    {
        reportRejectedZone (path, opened->status() == ZYRegularFile::Status::failed ? "cannot open the file"
                                                                                    : juce::String (opened->failure()));
        return false;
    }

    // Zones that name the same file share one decoded sample: the audio is read once.
    HXSamplerSound::Ptr sameFile;
    {
        const juce::ScopedLock sl (lock);
        if (const auto found = soundsByPath.find (path); found != soundsByPath.end())
            sameFile = found->second;
    }

    if (sameFile != nullptr)
    {
        addSound (HXSamplerSound::Ptr (new HXSamplerSound (*sameFile, bitRange (lowNote, highNote),
                                                           bitRange (lowVelocity, highVelocity), rootNote, main,
                                                           loopStart, loopEnd)));
        return true;
    }

    auto stream = std::make_unique<HXRegularFileStream> (std::move (opened));

    // JUCE's reader trusts what the file claims: it sees only files whose chunks fit.
    if (const auto problem = HXWavCheck::problemWith (*stream); problem.isNotEmpty())
    {
        reportRejectedZone (path, problem);
        return false;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

    if (reader == nullptr)
    {
        reportRejectedZone (path, "not a readable WAV file");
        return false;
    }

    juce::String reason;

    if (! HXSamplerSound::isPlayable (*reader, &reason))
    {
        reportRejectedZone (path, reason);
        return false;
    }

    HXSamplerSound::Ptr sound (new HXSamplerSound (path, *reader, bitRange (lowNote, highNote),
                                                   bitRange (lowVelocity, highVelocity), rootNote, main, loopStart,
                                                   loopEnd, maxZoneSeconds));
    reader.reset(); // closes the file
    addSound (sound);
    return true;
}

void HXSynthesiser::loadProgramZones (const juce::File& dataFolder, const juce::OwnedArray<ZYSampleZone>& zones,
                                      const HXFileResolver& resolve)
{
    for (const auto* zone : zones)
    {
        if (zone == nullptr)
            continue;

        const auto relativePath = zone->sampleName + ".wav";
        const auto file = resolve ? resolve (dataFolder, relativePath) : dataFolder.getChildFile (relativePath);

        // The definition files name samples inside the data folder; a name
        // that leads elsewhere (a parent folder, an absolute path, a look-up
        // that matched something outside) is not opened.
        if (! file.isAChildOf (dataFolder))
        {
            if (zone->sampleName.isNotEmpty())
                zyLog (
                    "sampler",
                    ("zone \"" + zone->sampleName + "\" skipped: its sample is outside the data folder").toStdString());
            continue;
        }

        loadZone (file.getFullPathName(), zone->lowNote, zone->highNote, zone->rootNote, zone->loopStart, zone->loopEnd,
                  zone->main, zone->lowVelocity, zone->highVelocity);
    }
}
