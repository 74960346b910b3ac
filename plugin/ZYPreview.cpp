#include "ZYPreview.h"

#include "ZYEngineBoundary.h"
#include "ZYEngineLock.h"
#include "ZYEngineText.h"
#include "ZYPlayState.h"
#include "ZYPositionInfo.h"
#include "ZYPreviewOwner.h"
#include "ZYProgram.h"
#include "catalogue/QBCatalogueIdentity.h"
#include "compositions/QBCompositionsMgr.h"
#include "files/ZYFileReplace.h"
#include "log/ZYLog.h"
#include "midi/ZYMidiFileWriter.h"
#include "paths/NativePath.h"
#include "rhythm/QBRhythmicSequence.h"
#include "sampler/HXSynthesiser.h"
#include "tracks/QBInstrumentTrack.h"

#include <cmath>
#include <stdexcept>

namespace
{
// Room for the events of one block: a block's events are copied into it, and
// a buffer that had to grow would allocate on the audio thread.
constexpr size_t blockEventBytes = 64 * 1024;

constexpr int previewCycles = 2;
} // namespace

ZYPreview::ZYPreview (ZYPreviewOwner& ownerIn)
    : owner (ownerIn),
      playHead (std::make_unique<ZYPlayHead>()),
      playing (std::make_unique<ZYMidiSequence>()),
      staging (std::make_unique<ZYMidiSequence>())
{
    playHead->restartAt (120.0);
    previewPosition.store (zyZeroPosition());
    hostPosition.store (zyZeroPosition());
    blockEvents.ensureSize (blockEventBytes);
}

ZYPreview::~ZYPreview() = default;

int ZYPreview::bestSpeedExponent (int hostTempo, int itemTempo)
{
    for (int n = 4; n >= -4; --n)
        if (std::ldexp (1.0f, n) * (float) hostTempo <= (float) itemTempo)
            return n;

    return -5;
}

void ZYPreview::prepare (double newSampleRate, int blockSize)
{
    juce::ignoreUnused (blockSize);
    sampleRate = newSampleRate;
    blockEvents.ensureSize (blockEventBytes);
}

void ZYPreview::doubleSpeed()
{
    if (owner.getPlayState() == zyPlayPreview)
        speedExponent = juce::jmin (maxSpeedExponent, speedExponent.load() + 1);
}

void ZYPreview::halveSpeed()
{
    if (owner.getPlayState() == zyPlayPreview)
        speedExponent = juce::jmax (minSpeedExponent, speedExponent.load() - 1);
}

void ZYPreview::setSpeedExponent (int exponent) noexcept
{
    speedExponent = juce::jlimit (minSpeedExponent, maxSpeedExponent, exponent);
}

int ZYPreview::getPreviewTempo() const
{
    return (int) playHead->getTempo();
}

// ---- rendering --------------------------------------------------------------

bool ZYPreview::renderInto (ZYMidiSequence& target, bool forExport, int& itemTempo)
{
    const juce::ScopedLock sl (zyEngineLock());

    const auto identity = owner.getSelectedItemId();
    const auto* program = owner.getCurrentProgram();

    if (identity.isEmpty() || program == nullptr)
        return false;

    const auto instrumentName = program->getInstrumentName();
    const int transposition = program->name.equalsIgnoreCase ("TANPURA MID") ? 7 : 0;
    const int exponent = speedExponent.load();
    const int cycles = forExport ? owner.getLoopCount() : previewCycles;
    bool rendered = false;

    zyCallEngine (forExport ? "export" : "preview", [&] {
        auto& manager = QBCompositionsMgr::instance();
        manager.selectInstrument (zyToEngineText (instrumentName));

        auto* item = QBCatalogueIdentity::resolveItem (zyToEngineText (identity));

        if (item == nullptr)
            return;

        manager.setCurrentItem (item);
        auto* track = dynamic_cast<QBInstrumentTrack*> (manager.newPreviewComposition (item));

        if (track == nullptr)
            return;

        // 2^k as a fraction: k is held to -8 .. 8, so both parts are small.
        const std::int32_t numerator = forExport && exponent > 0 ? (1 << exponent) : 1;
        const std::uint32_t denominator = forExport && exponent < 0 ? (1u << -exponent) : 1u;

        target.clear();
        target.setTransposition (transposition);

        struct OutputScope
        {
            QBInstrumentTrack& t;
            ~OutputScope() { t.setOutput (nullptr); }
        } scope { *track };

        track->setOutput (&target);
        track->render (numerator, denominator, cycles);
        target.rebuildTimeIndex();

        const auto* sequence = dynamic_cast<const QBRhythmicSequence*> (item);
        itemTempo = sequence != nullptr ? (int) sequence->getTempo().intValue() : 120;
        rendered = true;
    });

    return rendered;
}

bool ZYPreview::renderSelectedItem()
{
    const juce::ScopedLock sl (zyEngineLock());
    int itemTempo = 0;

    if (! renderInto (*staging, false, itemTempo))
        return false;

    start (itemTempo, true);
    return true;
}

bool ZYPreview::renderForExport (ZYMidiSequence& target)
{
    int itemTempo = 0;
    return renderInto (target, true, itemTempo);
}

void ZYPreview::start (int itemTempo, bool takeNewRendering)
{
    const juce::ScopedLock sl (zyEngineLock());
    owner.previewStarting();

    const auto host = getHostPosition();
    const juce::ScopedLock audio (owner.getSynth().getLock());

    // The new rendering becomes the playing one while the audio thread is out of it.
    if (takeNewRendering)
        std::swap (playing, staging);

    if (host.bpm > 0.0)
    {
        // A position before the host's zero (pre-roll) counts as zero.
        const double ppq = juce::jmax (0.0, host.ppqPosition);
        setSpeedExponent (bestSpeedExponent ((int) host.bpm, itemTempo));
        lastTick = sequencePosition = (juce::int64) std::llround (ppq * ticksPerQuarterNote);
        playHead->restart (host.bpm, ppq);
    }
    else
    {
        speedExponent = 0;
        lastTick = sequencePosition = 0;
        playHead->restartAt ((double) itemTempo);
    }

    tickBase = lastTick;
    sequenceBase = sequencePosition;
    baseExponent = speedExponent.load();
    playing->resetCurrentCell();

    owner.setPlayState (zyPlayPreview);
}

// ---- the export ---------------------------------------------------------------

bool ZYPreview::writeMidiFile (const ZYMidiSequence& source, const juce::File& target) const
{
    if (! target.getParentDirectory().createDirectory())
        return false;

    // Written beside the target and renamed over it, so that a failed write
    // leaves the file of the last export as it was.
    try
    {
        zyReplaceFile (target.getFullPathName().toStdString(),
                       [&source] (std::ostream& out) { zyWriteMidiFile (source, ticksPerQuarterNote, out); });
    }
    catch (const std::runtime_error& error)
    {
        zyLog ("plugin", error.what());
        return false;
    }

    return true;
}

juce::String ZYPreview::exportMidiFile()
{
    if (owner.getSelectedItemId().isEmpty())
        return {};

    ZYMidiSequence rendering;

    if (! renderForExport (rendering))
        return {};

    // Without a data root the file has no place of its own.
    const auto inRoot = owner.getExportFile (exportFileName);

    if (inRoot != juce::File() && writeMidiFile (rendering, inRoot))
        return inRoot.getFullPathName();

    // A folder of the user's own in the temporary folder, not the temporary
    // folder itself: there anyone could take the name first, and everyone
    // could read the file. The file keeps its name for the drag.
    const juce::String ownFolder (privateTemporaryFolder());

    if (ownFolder.isEmpty())
    {
        zyLog ("plugin", "cannot write " + inRoot.getFullPathName().toStdString()
                             + ", nor make a folder of this user's own in the temporary folder");
        return {};
    }

    const auto inTemp = juce::File (ownFolder).getChildFile (exportFileName);
    zyLog ("plugin", "cannot write " + inRoot.getFullPathName().toStdString() + "; the export goes to "
                         + inTemp.getFullPathName().toStdString());

    if (writeMidiFile (rendering, inTemp))
        return inTemp.getFullPathName();

    zyLog ("plugin", "cannot write " + inTemp.getFullPathName().toStdString());
    return {};
}

// ---- the audio path -------------------------------------------------------------

void ZYPreview::renderBlock (HXSynthesiser& synth, juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    const double rate = sampleRate.load();

    // Without a sample rate the block's length in time is unknown.
    if (rate <= 0.0)
        return;

    auto position = zyZeroPosition();
    playHead->getCurrentPosition (position);
    const float tempo = (float) position.bpm;
    position.ppqPosition += (double) ((float) numSamples / (float) rate * tempo / 60.0f);
    previewPosition.store (position);

    const auto endTick = (juce::int64) std::llround (juce::jmax (0.0, position.ppqPosition) * ticksPerQuarterNote);

    // A change of speed starts a new base, so that the position before it stays.
    const int exponent = speedExponent.load();

    if (exponent != baseExponent)
    {
        tickBase = lastTick;
        sequenceBase = sequencePosition;
        baseExponent = exponent;
    }

    auto delta = endTick - lastTick;

    // After a stall (the host stopped calling for a while) the clock is
    // resynchronised instead of walking everything it missed.
    const double blockSeconds = (double) numSamples / rate;
    const auto maxDelta =
        (juce::int64) std::ceil ((2.0 + blockSeconds) * juce::jmax (0.0f, tempo) / 60.0 * ticksPerQuarterNote);

    if (delta > maxDelta)
    {
        lastTick = endTick;
        tickBase = lastTick;
        sequenceBase = sequencePosition;
        delta = 0;
    }

    blockEvents.clear();

    if (delta > 0)
    {
        lastTick += delta;
        const auto end =
            sequenceBase + (juce::int64) std::floor (std::ldexp ((double) (lastTick - tickBase), exponent));
        playing->getEventsInRange ((std::uint64_t) sequencePosition, (std::uint64_t) end, numSamples, blockEvents);
        sequencePosition = end;
    }

    synth.renderNextBlock (buffer, blockEvents, numSamples);
}
