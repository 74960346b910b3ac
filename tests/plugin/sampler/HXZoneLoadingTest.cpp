// Loading zones from WAV files: the ten-second cap, channel layouts, guard
// frames, note and velocity sets, loop checks and files that are turned away.
#include "plugin/sampler/SamplerFixtures.h"
#include "support/FifoGuard.h"

using namespace zytest;

namespace
{
// The cap is 10 s at 44.1 kHz, so 441000 frames are kept. The buffer holds 4 frames more, copied
// from source frames 441000 to 441003, which hold 0, 0.001, 0.002 and 0.003.
TEST_F (SamplerTest, ALongFileIsCutAtTenSecondsPlusGuardFrames)
{
    // 12 s at 44.1 kHz; frame i holds (i % 1000) / 1000 so the guard frames
    // can be told apart from silence.
    std::vector<float> data (44100 * 12);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (float) (i % 1000) / 1000.0f;
    addZone ("long", { data }, 0, 127, 60);

    const auto sound = synth->getSound (0);
    EXPECT_EQ (sound->getLength(), 441000);
    EXPECT_EQ (sound->getAudioData().getNumSamples(), 441004);
    EXPECT_EQ (sound->getAudioData().getNumChannels(), 1);
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ (sound->getAudioData().getSample (0, 441000 + g), data[(size_t) (441000 + g)]) << g;
}

// 11 s at 96 kHz is cut to 10 s of source frames, 960000, not to the 441000 frames of ten seconds
// at the 44.1 kHz playback rate.
TEST_F (SamplerTest, TheCapCountsSourceSecondsAtTheFilesRate)
{
    addZone ("fast", { dc (96000 * 11, 0.5f) }, 0, 127, 60, -1, -1, true, 0, 127, 96000.0);
    EXPECT_EQ (synth->getSound (0)->getLength(), 960000);
    EXPECT_EQ (synth->getSound (0)->getSourceSampleRate(), 96000.0);
}

TEST_F (SamplerTest, AShortFileIsUsedWholeWithSilentGuardFrames)
{
    addZone ("short", { dc (1000, 0.5f), dc (1000, -0.5f) }, 0, 127, 60);
    const auto sound = synth->getSound (0);
    EXPECT_EQ (sound->getLength(), 1000);
    EXPECT_EQ (sound->getAudioData().getNumChannels(), 2);
    EXPECT_EQ (sound->getAudioData().getSample (1, 999), -0.5f);
    // With no source frames past 1000, the 4 guard frames after the end hold zero.
    EXPECT_EQ (sound->getAudioData().getMagnitude (1000, 4), 0.0f);
}

TEST_F (SamplerTest, AFileOfMoreThanTwoChannelsKeepsTheFirstTwo)
{
    // The third channel, with value 1.0, is dropped; channels 0 and 1 keep their values.
    addZone ("three", { dc (100, 0.5f), dc (100, 0.25f), dc (100, 1.0f) }, 0, 127, 60);
    const auto& data = synth->getSound (0)->getAudioData();
    EXPECT_EQ (data.getNumChannels(), 2);
    EXPECT_EQ (data.getSample (0, 10), 0.5f);
    EXPECT_EQ (data.getSample (1, 10), 0.25f);
}

TEST_F (SamplerTest, NoteAndVelocitySetsCoverTheirRanges)
{
    const auto path = wav ("dc", 44100.0, { dc (100, 0.5f) });
    // Arguments are path, low note, high note, root, loop start, loop end, main flag, low
    // velocity, high velocity; both note and velocity bounds are inclusive.
    ASSERT_TRUE (synth->loadZone (path, 48, 59, 53, -1, -1, false, 20, 40));
    // Low note 60 is above high note 59; the load still succeeds, but the zone covers no note.
    ASSERT_TRUE (synth->loadZone (path, 60, 59, 60, -1, -1, true, 0, 127));

    const auto zone = synth->getSound (0);
    // The zone's name is the full path it was loaded from.
    EXPECT_EQ (zone->getName(), path);
    EXPECT_FALSE (zone->appliesToNote (47));
    EXPECT_TRUE (zone->appliesToNote (48));
    EXPECT_TRUE (zone->appliesToNote (59));
    EXPECT_FALSE (zone->appliesToNote (60));
    EXPECT_FALSE (zone->appliesToVelocity (19));
    EXPECT_TRUE (zone->appliesToVelocity (20));
    EXPECT_TRUE (zone->appliesToVelocity (40));
    EXPECT_FALSE (zone->appliesToVelocity (41));
    EXPECT_EQ (zone->getRootNote(), 53);
    EXPECT_FALSE (zone->isMain());

    EXPECT_EQ (synth->getSound (1)->getNotes().countNumberOfSetBits(), 0); // high below low
}

//==============================================================================
struct LoopCase
{
    const char* name;
    int start, end;
    bool kept;
};

void PrintTo (const LoopCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoopChecks : public SamplerTest, public ::testing::WithParamInterface<LoopCase>
{
};

// ramp (6000, 6000) gives a 6000-frame sample. A loop is kept only if its start is at least 0, its
// end is above the start and the end is at most the sample length; otherwise both bounds read back
// as -1.
TEST_P (LoopChecks, LoopsThatDoNotFitAreDropped)
{
    const auto& c = GetParam();
    addZone ("ramp", { ramp (6000, 6000) }, 0, 127, 60, c.start, c.end);
    const auto sound = synth->getSound (0);

    EXPECT_EQ (sound->hasLoop(), c.kept);
    EXPECT_EQ (sound->getLoopStart(), c.kept ? c.start : -1);
    EXPECT_EQ (sound->getLoopEnd(), c.kept ? c.end : -1);

    // A dropped loop plays once; a kept one is still sounding.
    renderBlocks (*synth, 13000, { { 0, on (60) } });
    // 13000 samples are more than the 6000 frames played once at the root note, so only a looping
    // voice is still playing at the end.
    EXPECT_EQ (activeVoices(), c.kept ? 1 : 0);
}

// The cases toTheLastFrame (end 6000 kept) and endPastTheSample (end 6001 dropped) pin the end
// bound to the sample length itself.
INSTANTIATE_TEST_SUITE_P (
    Table, LoopChecks,
    ::testing::Values (LoopCase { "valid", 1000, 5000, true }, LoopCase { "fromTheFirstFrame", 0, 5000, true },
                       LoopCase { "toTheLastFrame", 1000, 6000, true }, LoopCase { "notGiven", -1, -1, false },
                       LoopCase { "negativeStart", -1, 5000, false }, LoopCase { "endAtStart", 3000, 3000, false },
                       LoopCase { "endBeforeStart", 4000, 3000, false },
                       LoopCase { "endPastTheSample", 1000, 6001, false }, LoopCase { "endZero", 0, 0, false }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (SamplerTest, ADroppedLoopIsReported)
{
    ::testing::internal::CaptureStdout();
    // A negative start with a valid end still drops the loop, and the load prints a line
    // containing "loop".
    addZone ("ramp", { ramp (6000, 6000) }, 0, 127, 60, -1, 5000);
    const auto output = ::testing::internal::GetCapturedStdout();
    EXPECT_NE (output.find ("loop"), std::string::npos) << output;
}

TEST_F (SamplerTest, TheLoopCheckUsesTheCutLength)
{
    // The end 441001 lies inside the 11 s source but past the 441000-frame cut, so the loop is
    // dropped.
    addZone ("long", { dc (44100 * 11, 0.5f) }, 0, 127, 60, 1000, 441000 + 1);
    EXPECT_FALSE (synth->getSound (0)->hasLoop());
}

//==============================================================================
struct RejectCase
{
    const char* name;
    std::function<void (const juce::File&)> write;
};

void PrintTo (const RejectCase& c, std::ostream* os)
{
    *os << c.name;
}

class RejectedZones : public SamplerTest, public ::testing::WithParamInterface<RejectCase>
{
};

TEST_P (RejectedZones, AreNotLoadedAndAreReported)
{
    const auto file = folder.getChildFile ("bad.wav");
    GetParam().write (file);
    ASSERT_TRUE (file.existsAsFile());

    ::testing::internal::CaptureStdout();
    // Loading fails, no sound is added, and the printed line must name the file.
    const bool loaded = synth->loadZone (file.getFullPathName(), 0, 127, 60, -1, -1, true, 0, 127);
    const auto output = ::testing::internal::GetCapturedStdout();

    EXPECT_FALSE (loaded);
    EXPECT_EQ (synth->getNumSounds(), 0);
    EXPECT_NE (output.find ("bad.wav"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P (
    Table, RejectedZones,
    ::testing::Values (RejectCase { "rateZero", [] (const juce::File& f) { writeRawPcmWav (f, 0, 1, 100); } },
                       RejectCase { "rateBelow1k", [] (const juce::File& f) { writeRawPcmWav (f, 999, 1, 100); } },
                       RejectCase { "rateAbove768k", [] (const juce::File& f) { writeRawPcmWav (f, 768001, 1, 100); } },
                       RejectCase { "hugeRate", [] (const juce::File& f) { writeRawPcmWav (f, 0x7fffffff, 2, 100); } },
                       RejectCase { "noChannels", [] (const juce::File& f) { writeRawPcmWav (f, 44100, 0, 100); } },
                       RejectCase { "noFrames", [] (const juce::File& f) { writeRawPcmWav (f, 44100, 1, 0); } },
                       RejectCase { "notAWav",
                                    [] (const juce::File& f) { f.replaceWithText ("RIFF nonsense, not audio"); } },
                       RejectCase { "empty", [] (const juce::File& f) { f.create(); } }),
    [] (const auto& row) { return std::string (row.param.name); });

// Both rate bounds are inclusive.
TEST_F (SamplerTest, RatesAtTheLimitsAreAccepted)
{
    const auto low = folder.getChildFile ("low.wav");
    const auto high = folder.getChildFile ("high.wav");
    writeRawPcmWav (low, 1000, 1, 100);
    writeRawPcmWav (high, 768000, 2, 100);
    EXPECT_TRUE (synth->loadZone (low.getFullPathName(), 0, 127, 60, -1, -1, true, 0, 127));
    EXPECT_TRUE (synth->loadZone (high.getFullPathName(), 0, 127, 60, -1, -1, true, 0, 127));
    EXPECT_EQ (synth->getNumSounds(), 2);
}

// A mistyped sample name must not give a silent zone without a hint.
TEST_F (SamplerTest, AMissingFileAddsNothingAndSaysSoInOneLine)
{
    const auto path = folder.getChildFile ("absent.wav").getFullPathName();
    ::testing::internal::CaptureStdout();
    const bool loaded = synth->loadZone (path, 0, 127, 60, -1, -1, true, 0, 127);
    // The whole output must be this one line, with the path in quotes and the reason after it.
    EXPECT_EQ (::testing::internal::GetCapturedStdout(),
               "sampler: zone \"" + path.toStdString() + "\" not loaded: no such file\n");
    EXPECT_FALSE (loaded);
    EXPECT_EQ (synth->getNumSounds(), 0);
}

// A FIFO named like a sample: its open would wait for ever for a writer. It
// is refused on the opened file, with the loader's line.
TEST_F (SamplerTest, AFifoNamedLikeASampleIsRefusedWithoutWaiting)
{
    const auto path = folder.getChildFile ("fifo.wav").getFullPathName();
    FifoGuard fifo (path.toStdString());
    ASSERT_TRUE (fifo.made());

    ::testing::internal::CaptureStdout();
    const bool loaded = synth->loadZone (path, 0, 127, 60, -1, -1, true, 0, 127);
    const auto output = ::testing::internal::GetCapturedStdout();

    // The loader must return without blocking on the FIFO, which is checked on the file as opened.
    EXPECT_FALSE (fifo.readerWasStuck());
    EXPECT_FALSE (loaded);
    EXPECT_EQ (synth->getNumSounds(), 0);
    EXPECT_EQ (output, "sampler: zone \"" + path.toStdString() + "\" not loaded: not a regular file\n");
}

// Users link sample libraries into their data folder: a link to a WAV file
// loads it; a link to a FIFO is refused like the FIFO.
TEST_F (SamplerTest, ALinkToASampleLoadsAndALinkToAFifoDoesNot)
{
    const auto real = wav ("real", 44100.0, { dc (100, 0.5f) });
    const auto linked = folder.getChildFile ("linked.wav");
    // The false argument means an existing link of that name is not overwritten.
    ASSERT_TRUE (juce::File (real).createSymbolicLink (linked, false));
    EXPECT_TRUE (synth->loadZone (linked.getFullPathName(), 0, 127, 60, -1, -1, true, 0, 127));
    EXPECT_EQ (synth->getNumSounds(), 1);

    FifoGuard fifo (folder.getChildFile ("fifo").getFullPathName().toStdString());
    ASSERT_TRUE (fifo.made());
    const auto toFifo = folder.getChildFile ("toFifo.wav");
    ASSERT_TRUE (folder.getChildFile ("fifo").createSymbolicLink (toFifo, false));
    // The check follows the link, so the FIFO behind it is refused, and the count stays at the one
    // earlier sound.
    EXPECT_FALSE (synth->loadZone (toFifo.getFullPathName(), 0, 127, 60, -1, -1, true, 0, 127));
    EXPECT_FALSE (fifo.readerWasStuck());
    EXPECT_EQ (synth->getNumSounds(), 1);
}

//==============================================================================
TEST_F (SamplerTest, ProgramZonesLoadInOrderFromTheDataFolderAndSkipMissingFiles)
{
    wav ("tabla_lo", 44100.0, { dc (100, 0.5f) });
    wav ("tabla_hi", 48000.0, { dc (100, 0.25f), dc (100, 0.25f) });

    juce::OwnedArray<ZYSampleZone> zones;
    // Zone names carry no extension; ".wav" is added and the file is looked up in the given
    // folder.
    zones.add (new ZYSampleZone ("tabla_lo", 36, 59, 48, -1, -1, true, 0, 127));
    zones.add (new ZYSampleZone ("nothing_here", 0, 127, 60, -1, -1, true, 0, 127));
    zones.add (new ZYSampleZone ("tabla_hi", 60, 84, 72, 10, 90, false, 64, 127));

    synth->loadProgramZones (folder, zones);

    // The zone naming a missing file is skipped, and the other two keep their order as sounds 0
    // and 1.
    ASSERT_EQ (synth->getNumSounds(), 2);
    const auto first = synth->getSound (0);
    const auto second = synth->getSound (1);
    EXPECT_EQ (first->getName(), folder.getChildFile ("tabla_lo.wav").getFullPathName());
    EXPECT_EQ (second->getName(), folder.getChildFile ("tabla_hi.wav").getFullPathName());
    EXPECT_TRUE (first->appliesToNote (36));
    EXPECT_EQ (second->getRootNote(), 72);
    EXPECT_FALSE (second->isMain());
    EXPECT_EQ (second->getLoopStart(), 10);
    EXPECT_EQ (second->getLoopEnd(), 90);
    EXPECT_FALSE (second->appliesToVelocity (63));
    EXPECT_EQ (second->getSourceSampleRate(), 48000.0);
    EXPECT_EQ (second->getAudioData().getNumChannels(), 2);
}

// Which files the zones of a program open: through the resolver when one is
// given, and never a file outside the data folder.
struct ResolveCase
{
    const char* name;
    juce::String sampleName;
    // Called with the data folder and the sample name, it returns the file to open; left empty,
    // the name is used as given.
    HXFileResolver resolver;
    bool loads;
    bool outside = false; // refused and reported as outside the data folder
};

void PrintTo (const ResolveCase& c, std::ostream* os)
{
    *os << c.name;
}

// A program of many zone lines naming one file reads the file once: every zone plays the same audio,
// each with its own notes, velocities, root, pitch pair and loop.
TEST_F (SamplerTest, ZonesOfOneFileShareOneDecodedSample)
{
    // Two channels of 1000 frames, at 0.5 and -0.5.
    const auto path = wav ("shared", 44100.0, { dc (1000, 0.5f), dc (1000, -0.5f) });
    ASSERT_TRUE (synth->loadZone (path, 36, 47, 40, -1, -1, true, 0, 127));
    ASSERT_TRUE (synth->loadZone (path, 48, 59, 50, 100, 900, false, 10, 90));
    ::testing::internal::CaptureStdout();
    // Loop end 5000 is past the 1000 shared frames, so this zone loads but its loop is dropped
    // with a "does not fit" line.
    ASSERT_TRUE (synth->loadZone (path, 60, 71, 64, 100, 5000, true, 0, 127));
    EXPECT_NE (::testing::internal::GetCapturedStdout().find ("does not fit"), std::string::npos);

    ASSERT_EQ (synth->getNumSounds(), 3);
    const auto first = synth->getSound (0), second = synth->getSound (1), third = synth->getSound (2);
    // Equal addresses show all three zones point at one audio buffer rather than three copies.
    EXPECT_EQ (&second->getAudioData(), &first->getAudioData());
    EXPECT_EQ (&third->getAudioData(), &first->getAudioData());
    EXPECT_EQ (second->getName(), path);
    EXPECT_EQ (second->getLength(), 1000);
    EXPECT_EQ (second->getSourceSampleRate(), 44100.0);
    EXPECT_TRUE (second->appliesToNote (48));
    EXPECT_FALSE (second->appliesToNote (47));
    EXPECT_FALSE (second->appliesToVelocity (91));
    EXPECT_EQ (second->getRootNote(), 50);
    EXPECT_FALSE (second->isMain());
    EXPECT_EQ (second->getLoopStart(), 100);
    EXPECT_EQ (second->getLoopEnd(), 900);
    EXPECT_EQ (first->getLoopEnd(), -1);
    EXPECT_EQ (third->getLoopEnd(), -1) << "each zone's loop is checked against the shared length";

    // After the sounds are cleared (a program change) the file is read again.
    wav ("shared", 44100.0, { dc (10, 0.25f) });
    // The file was rewritten with 10 frames before the clear; length 10 after reloading shows that
    // cleared sounds free the shared copy.
    synth->clearSounds();
    ASSERT_TRUE (synth->loadZone (path, 36, 47, 40, -1, -1, true, 0, 127));
    EXPECT_EQ (synth->getSound (0)->getLength(), 10);
}

class ZoneFiles : public SamplerTest, public ::testing::WithParamInterface<ResolveCase>
{
};

TEST_P (ZoneFiles, OpenOnlyFilesInsideTheDataFolder)
{
    const auto& c = GetParam();
    // Sample names are resolved against this subfolder, and outside.wav sits one level above it.
    const auto data = folder.getChildFile ("data");
    data.createDirectory();
    writeFloatWav (data.getChildFile ("Bansuri.wav"), 44100.0, { dc (100, 0.5f) });
    writeFloatWav (folder.getChildFile ("outside.wav"), 44100.0, { dc (100, 0.5f) });
    juce::OwnedArray<ZYSampleZone> zones;
    zones.add (new ZYSampleZone (c.sampleName, 0, 127, 60, -1, -1, true, 0, 127));

    ::testing::internal::CaptureStdout();
    synth->loadProgramZones (data, zones, c.resolver);
    const auto output = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ (synth->getNumSounds(), c.loads ? 1 : 0) << output;
    // Only cases that escape the folder print the outside message; a plain missing name fails
    // without it.
    EXPECT_EQ (output.find ("outside the data folder") != std::string::npos, c.outside) << output;
}

INSTANTIATE_TEST_SUITE_P (Table, ZoneFiles,
                          ::testing::Values (ResolveCase { "exactName", "Bansuri", {}, true },
                                             ResolveCase { "otherCaseWithoutAResolver", "BANSURI", {}, false },
                                             ResolveCase { "otherCaseThroughTheResolver", "BANSURI",
                                                           [] (const juce::File& f, const juce::String&) {
                                                               // The resolver receives the data folder as f, so
                                                               // this returns the real file whatever the case of
                                                               // the name.
                                                               return f.getChildFile ("Bansuri.wav");
                                                           },
                                                           true },
                                             ResolveCase { "parentFolder", "../outside", {}, false, true },
                                             ResolveCase { "absolutePath", "/tmp/outside", {}, false, true },
                                             ResolveCase { "resolverLeadingOutside", "Bansuri",
                                                           [] (const juce::File& f, const juce::String&) {
                                                               // Pointing at the data folder's sibling is refused
                                                               // like a path with "..", so the resolver's result is
                                                               // checked too.
                                                               return f.getSiblingFile ("outside.wav");
                                                           },
                                                           false, true }),
                          [] (const auto& row) { return std::string (row.param.name); });

TEST_F (SamplerTest, ASoundOutlivesClearWhileAVoicePlaysIt)
{
    addZone ("dc", { dc (44100, 0.5f) }, 0, 127, 60);
    // Ten samples are enough to start a voice on note 60 before the sounds are cleared.
    renderBlocks (*synth, 10, { { 0, on (60) } });
    synth->clearSounds();
    EXPECT_EQ (synth->getNumSounds(), 0);
    const auto out = renderBlocks (*synth, 10, {});
    // The voice still renders the 0.5 DC after the clear, at unity gain with volume 0.8.
    EXPECT_NEAR (out.getSample (0, 5), 0.5f, 1e-6f);
}
} // namespace
