/*
 * Tests the plug-in processor as a host sees it: its fixed identity, its twelve normalised
 * parameters with their names, defaults and display texts, how values are held to 0..1, and the
 * saved state. The fixture writes the standard test library before building the plug-in. blockOf
 * builds state blocks in the layout getStateInformation emits, so hand-made or damaged XML can be
 * fed through setStateInformation. Notified records each parameter notice a listener receives,
 * which lets tests count what the host would hear.
 */
#include "PluginFixtures.h"
#include "ZYPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
namespace P = ZYPluginParameters;

class Processor : public ::testing::Test
{
protected:
    Processor()
    {
        root.writeStandardLibrary();
        plugin = std::make_unique<ZYPlugin>();
    }

    // A "VC2!" block around an XML text, laid out as the plug-in writes it.
    static juce::MemoryBlock blockOf (const juce::String& xml)
    {
        juce::MemoryBlock b;
        b.append ("VC2!", 4);
        // The length counts UTF-8 bytes, not characters, and is appended in the machine's byte
        // order; StateBlockLayout reads the plug-in's own block as little-endian.
        const auto length = (juce::uint32) xml.getNumBytesAsUTF8();
        b.append (&length, 4);
        b.append (xml.toRawUTF8(), length);
        // A single zero byte ends the block, giving the 4 + 4 + text + 1 layout whose size
        // StateBlockLayout checks.
        b.append ("", 1);
        return b;
    }

    void restore (const juce::MemoryBlock& b) { plugin->setStateInformation (b.getData(), (int) b.getSize()); }

    // Reads all twelve parameters in index order, so two calls compare as whole snapshots.
    std::vector<float> values()
    {
        std::vector<float> v;
        for (int i = 0; i < 12; ++i)
            v.push_back (plugin->getParameter (i));
        return v;
    }

    TestDataRoot root;
    std::unique_ptr<ZYPlugin> plugin;
};

// Records every parameter notice as an index and value pair; audioProcessorChanged stays empty
// because only parameter notices are counted.
struct Notified : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> changes;
};

// The exact XML the plug-in saves at program 1 with every default, attribute order included, the
// floats written with enough digits to read back exactly; tests compare against it or edit a copy.
const char* const defaultState =
    "<ZEPHYROSETTINGS PROGRAM=\"1\" Volume=\"0.800000012\" Pan=\"0.5\" Pitch_Bend_Range=\"0.800000012\" "
    "Attack=\"0.00100000005\" Decay=\"0.00100000005\" Sustain=\"1\" Fade=\"0\" Release=\"0.00999999978\" "
    "Pitch_Main_Semi=\"0.5\" Pitch_Main_Cent=\"0.5\" Pitch_Alt_Semi=\"0.5\" Pitch_Alt_Cent=\"0.5\"/>";
} // namespace

TEST_F (Processor, Identity)
{
    EXPECT_EQ (plugin->getName(), "Zephyro");
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (plugin->getInputChannelName (0), "1");
    EXPECT_EQ (plugin->getOutputChannelName (1), "2");
    EXPECT_TRUE (plugin->isInputChannelStereoPair (0));
    EXPECT_TRUE (plugin->isOutputChannelStereoPair (1));
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_FALSE (plugin->silenceInProducesSilenceOut());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin->hasEditor());
    // Twelve parameters, the index range every loop in this file walks.
    EXPECT_EQ (plugin->getNumParameters(), 12);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // A mono layout is refused while the plug-in's current layout is accepted.
    EXPECT_FALSE (plugin->isBusesLayoutSupported (mono));
    EXPECT_TRUE (plugin->isBusesLayoutSupported (plugin->getBusesLayout()));
}

TEST_F (Processor, ParameterNamesAndDefaults)
{
    const char* names[] = { "Volume",         "Pan",           "Pitch Bend Range", "Attack",          "Decay",
                            "Sustain",        "Fade",          "Release",          "Pitch Main Semi", "Pitch Main Cent",
                            "Pitch Alt Semi", "Pitch Alt Cent" };
    const float defaults[] = { 0.8f, 0.5f, 0.8f, 0.001f, 0.001f, 1.0f, 0.0f, 0.01f, 0.5f, 0.5f, 0.5f, 0.5f };
    const char* texts[] = { "4.1", "0", "8", "0", "0", "1", "-10", "0.1", "0", "0", "0", "0" };

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (plugin->getParameterName (i), juce::String (names[i])) << i;
        EXPECT_EQ (plugin->getParameter (i), defaults[i]) << i;
        EXPECT_EQ (plugin->getParameterText (i), juce::String (texts[i])) << i;
    }

    // Indexes outside 0..count-1 read as "Undefined", zero and "0" rather than failing.
    EXPECT_EQ (plugin->getParameterName (P::count), "Undefined");
    EXPECT_EQ (plugin->getParameterName (-1), "Undefined");
    EXPECT_EQ (plugin->getParameter (P::count), 0.0f);
    EXPECT_EQ (plugin->getParameterText (P::count), "0");
}

struct TextCase
{
    int index;
    float value;
    const char* text;
};

void PrintTo (const TextCase& c, std::ostream* os)
{
    *os << "parameter " << c.index << " at " << c.value;
}

class ParameterTexts : public Processor, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P (ParameterTexts, OneDecimalWithoutATrailingZero)
{
    const auto c = GetParam();
    plugin->setParameter (c.index, c.value);
    EXPECT_EQ (plugin->getParameterText (c.index), juce::String (c.text)) << c.index << " " << c.value;
}

// Each case sets one parameter and checks its text. Pan 0.0 reads "-1" and 0.76 reads "0.5", while
// 0.48 reads "-0", so a value that rounds to nothing keeps its minus sign. Volume at or below
// zero, and at 1e-6, all read "-94".
INSTANTIATE_TEST_SUITE_P (
    Table, ParameterTexts,
    ::testing::Values (TextCase { P::volume, -0.2f, "-94" }, TextCase { P::volume, 0.0f, "-94" },
                       TextCase { P::volume, 1.0f, "6" }, TextCase { P::volume, 1.0e-6f, "-94" },
                       TextCase { P::volume, 0.5f, "-0" }, TextCase { P::pan, 0.48f, "-0" },
                       TextCase { P::pan, 0.0f, "-1" }, TextCase { P::pan, 0.76f, "0.5" },
                       TextCase { P::pitchBendRange, 0.85f, "8" }, TextCase { P::attack, 0.123f, "1.2" },
                       TextCase { P::sustain, 0.25f, "0.3" }, TextCase { P::fade, 0.51f, "0.2" },
                       TextCase { P::pitchMainSemi, 1.0f, "11" }, TextCase { P::pitchMainCent, 0.0f, "-100" },
                       TextCase { P::pitchAltSemi, 0.0f, "-11" }, TextCase { P::pitchAltCent, 0.2f, "-60" }));

TEST_F (Processor, BendRangeIsStoredInTenthsButTheSamplerGetsTheValue)
{
    auto& synth = plugin->getController().getSynth();
    plugin->setParameter (P::pitchMainSemi, 1.0f); // the main pair shifts by one whole bend range

    // 0.85 is stored as 0.8 and the sampler receives eight semitones; with the main pair at its
    // top the shift is that whole range, a ratio of 2^(8/12).
    plugin->setParameter (P::pitchBendRange, 0.85f);
    EXPECT_FLOAT_EQ (plugin->getParameter (P::pitchBendRange), 0.8f);
    EXPECT_NEAR (synth.getPitchRatio (1, true), std::pow (2.0, 8.0 / 12.0), 1.0e-6);

    // Above 1 the value is held to 1.0, which the sampler takes as ten semitones.
    plugin->setParameter (P::pitchBendRange, 1.7f);
    EXPECT_EQ (plugin->getParameter (P::pitchBendRange), 1.0f);
    EXPECT_NEAR (synth.getPitchRatio (1, true), std::pow (2.0, 10.0 / 12.0), 1.0e-6);
}

struct HeldCase
{
    float value;
    float stored;
};

void PrintTo (const HeldCase& c, std::ostream* os)
{
    *os << c.value;
}

class HeldValues : public Processor, public ::testing::WithParamInterface<HeldCase>
{
};

// A parameter value is a normalised value: whatever the host sends is held to 0..1, and the sampler
// receives the held value.
TEST_P (HeldValues, AreStoredAndPassedOnWithinZeroToOne)
{
    const auto c = GetParam();
    plugin->setParameter (P::volume, c.value);
    plugin->setParameter (P::sustain, c.value);
    EXPECT_EQ (plugin->getParameter (P::volume), c.stored);
    EXPECT_EQ (plugin->getParameter (P::sustain), c.stored);
    EXPECT_EQ (plugin->getParameterText (P::volume), c.stored == 0.0f ? "-94" : "6");
}

// Overflows near the float limit and infinities land on the nearest end, and a tiny negative lands
// on zero.
INSTANTIATE_TEST_SUITE_P (Table, HeldValues,
                          ::testing::Values (HeldCase { 1.5f, 1.0f }, HeldCase { -0.2f, 0.0f },
                                             HeldCase { -3.0e38f, 0.0f }, HeldCase { 3.0e38f, 1.0f },
                                             HeldCase { std::numeric_limits<float>::infinity(), 1.0f },
                                             HeldCase { -std::numeric_limits<float>::infinity(), 0.0f },
                                             HeldCase { -1.0e-30f, 0.0f }));

TEST_F (Processor, NotANumberAndUnknownIndexesChangeNothing)
{
    const auto before = values();
    // Neither the count index, a negative index nor a NaN value may move any of the twelve values.
    plugin->setParameter (P::count, 0.5f);
    plugin->setParameter (-1, 0.5f);
    plugin->setParameter (P::attack, std::nanf (""));
    EXPECT_EQ (values(), before);
}

// A saved state of extreme values (as a damaged or hostile project file holds them) is held to 0..1
// before anything hears of it, and a note then renders finite audio.
TEST_F (Processor, AStateOfExtremeValuesRendersFiniteAudio)
{
    // 1e+300 lies beyond the float range, so these cases also cover values no float can hold.
    for (const char* extreme : { "-3e+38", "3e+38", "-1e+300", "1e+300" })
    {
        plugin = std::make_unique<ZYPlugin>();
        juce::String xml ("<ZEPHYROSETTINGS PROGRAM=\"5\"");

        // Each attribute name is the parameter name with spaces replaced by underscores, the form
        // defaultState shows.
        for (int i = 0; i < 12; ++i)
            xml << " " << plugin->getParameterName (i).replaceCharacter (' ', '_') << "=\"" << extreme << "\"";

        Notified listener;
        plugin->addListener (&listener);
        restore (blockOf (xml + "/>"));
        plugin->removeListener (&listener);

        // Exactly one notice per parameter, each already within 0..1, shows the values are held
        // before the host is told.
        ASSERT_EQ (listener.changes.size(), 12u) << extreme;
        for (const auto& [index, value] : listener.changes)
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << extreme << ": parameter " << index << " told as " << value;
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE (plugin->getParameter (i) >= 0.0f && plugin->getParameter (i) <= 1.0f) << extreme << " " << i;

        plugin->prepareToPlay (44100.0, 512);
        int nonFinite = 0;
        // Eight blocks of 512 samples, with a note at the start of the first, let the voice render
        // with the held settings; any NaN or infinity counted fails the case.
        for (int b = 0; b < 8; ++b)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            buffer.clear();
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            plugin->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    nonFinite += std::isfinite (buffer.getSample (c, i)) ? 0 : 1;
        }
        EXPECT_EQ (nonFinite, 0) << extreme;
    }
}

TEST_F (Processor, ResetParameterRestoresTheDefaultAndTellsTheHost)
{
    Notified listener;
    plugin->setParameter (P::release, 0.9f);
    plugin->addListener (&listener);
    // Resetting the release sends one notice for index 7 and restores its 0.01 default; resetting
    // the out-of-range count index sends none, so the listener sees exactly one change.
    plugin->resetParameter (P::release);
    plugin->resetParameter (P::count);
    plugin->removeListener (&listener);

    EXPECT_EQ (plugin->getParameter (P::release), 0.01f);
    ASSERT_EQ (listener.changes.size(), 1u);
    EXPECT_EQ (listener.changes[0].first, 7);
}

TEST_F (Processor, ProgramsComeFromTheController)
{
    // Seven programs; names outside 0..6 come back empty.
    EXPECT_EQ (plugin->getNumPrograms(), 7);
    EXPECT_EQ (plugin->getProgramName (0), "<SELECT PGM>");
    EXPECT_EQ (plugin->getProgramName (6), "ZUVIDOD");
    EXPECT_EQ (plugin->getProgramName (7), "");
    EXPECT_EQ (plugin->getProgramName (-1), "");

    plugin->setCurrentProgram (2);
    EXPECT_EQ (plugin->getCurrentProgram(), 2);
    // Renaming is ignored: program 2 keeps the name the controller gives it.
    plugin->changeProgramName (2, "other");
    EXPECT_EQ (plugin->getProgramName (2), "SITAR");
}

TEST_F (Processor, StateBlockLayout)
{
    plugin->setCurrentProgram (1);
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    const juce::String xml (defaultState);
    // Nine bytes beyond the XML: four of magic, four of length and the closing zero.
    ASSERT_EQ (state.getSize(), (size_t) xml.getNumBytesAsUTF8() + 9);
    EXPECT_EQ (0, std::memcmp (state.getData(), "VC2!", 4));
    const auto* bytes = static_cast<const juce::uint8*> (state.getData());
    // The length is assembled least significant byte first; the top byte is cast to unsigned so
    // shifting it by 24 cannot overflow a signed int.
    const juce::uint32 length = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (length, state.getSize() - 9);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes + 8, (int) length), xml);
    EXPECT_EQ (bytes[state.getSize() - 1], 0);
}

TEST_F (Processor, StateRoundTripBringsBackTheProgramAndEveryValue)
{
    plugin->setCurrentProgram (3);
    // 0.123456789 is no round number, so equality after the round trip shows the saved text keeps
    // every bit of the float.
    const float set[] = { 0.25f, 0.1f, 0.37f, 0.3f, 0.4f, 0.6f, 0.7f, 0.123456789f, 0.9f, 0.05f, 1.0f, 0.0f };

    for (int i = 0; i < 12; ++i)
        plugin->setParameter (i, set[i]);

    const auto saved = values();
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    // A fresh plug-in restores the block; afterwards its play state is host MIDI.
    plugin = std::make_unique<ZYPlugin>();
    restore (state);

    EXPECT_EQ (plugin->getCurrentProgram(), 3);
    EXPECT_EQ (plugin->getController().getPlayState(), zyPlayHostMidi);
    EXPECT_EQ (values(), saved);
}

TEST_F (Processor, StateNamesMatchIgnoringCase)
{
    // Element and attribute names in mixed case are still matched.
    restore (
        blockOf ("<zephyrosettings program=\"2\" VOLUME=\"0.25\" pan=\"0.75\" PITCH_BEND_RANGE=\"0.5\" attack=\"0.2\" "
                 "decay=\"0.3\" sustain=\"0.4\" fade=\"0.5\" release=\"0.6\" pitch_main_semi=\"0.7\" "
                 "PITCH_MAIN_CENT=\"0.8\" Pitch_Alt_Semi=\"0.9\" pitch_alt_cent=\"0.1\"/>"));

    EXPECT_EQ (plugin->getCurrentProgram(), 2);
    const std::vector<float> expected { 0.25f, 0.75f, 0.5f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.1f };
    EXPECT_EQ (values(), expected);
}

TEST_F (Processor, MissingAttributeSetsZero)
{
    // Only Volume is given, so the program and the eleven other parameters fall to zero rather
    // than keeping their defaults.
    restore (blockOf ("<ZEPHYROSETTINGS Volume=\"0.5\"/>"));

    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    EXPECT_EQ (plugin->getParameter (P::volume), 0.5f);

    for (int i = 1; i < 12; ++i)
        EXPECT_EQ (plugin->getParameter (i), 0.0f) << i;
}

TEST_F (Processor, StateWithAProgramOutsideTheListKeepsTheProgram)
{
    plugin->setCurrentProgram (1);
    juce::String xml (defaultState);
    // Program 99 is outside the list, so program 1 stays, yet the edited pan is still applied.
    restore (blockOf (xml.replace ("PROGRAM=\"1\"", "PROGRAM=\"99\"").replace ("Pan=\"0.5\"", "Pan=\"0.25\"")));

    EXPECT_EQ (plugin->getCurrentProgram(), 1);
    EXPECT_EQ (plugin->getParameter (P::pan), 0.25f);
}

TEST_F (Processor, ForeignOrDamagedStatesChangeNothing)
{
    plugin->setCurrentProgram (2);
    plugin->setParameter (P::volume, 0.3f);
    const auto before = values();

    juce::MemoryBlock good;
    plugin->getStateInformation (good);
    juce::String other (defaultState);

    // Seven rejected blocks: another root tag, a different tag name, half of a good block, six
    // bytes too short for a header, bare XML without the magic, a wrong first magic byte, and text
    // that is not XML.
    std::vector<juce::MemoryBlock> blocks;
    blocks.push_back (blockOf (other.replace ("ZEPHYROSETTINGS", "OTHERSETTINGS")));
    blocks.push_back (blockOf ("<ZEPHYRO PROGRAM=\"1\"/>"));
    blocks.push_back (juce::MemoryBlock (good.getData(), good.getSize() / 2));
    blocks.push_back (juce::MemoryBlock (good.getData(), 6));
    blocks.push_back (juce::MemoryBlock ("<ZEPHYROSETTINGS PROGRAM=\"1\"/>", 31));
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'W';
    blocks.push_back (wrongMagic);
    blocks.push_back (blockOf ("not xml at all"));

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        restore (blocks[i]);
        EXPECT_EQ (plugin->getCurrentProgram(), 2) << i;
        EXPECT_EQ (values(), before) << i;
    }

    // A null pointer with zero size is also ignored.
    plugin->setStateInformation (nullptr, 0);
    EXPECT_EQ (values(), before);
}

TEST_F (Processor, HostPositionHasNoTempoWithoutAHostTempo)
{
    struct FakeHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return position; }
        juce::Optional<PositionInfo> position;
    } head;

    juce::AudioBuffer<float> buffer (2, 32);
    juce::MidiBuffer midi;

    // Each of the first three stages lacks the tempo, so bpm stays 0 throughout, while a ppq
    // position given without a tempo is still taken.
    plugin->processBlock (buffer, midi); // no play head
    EXPECT_EQ (plugin->getController().getPreview().getHostPosition().bpm, 0.0);

    plugin->setPlayHead (&head);
    plugin->processBlock (buffer, midi); // a play head without a position
    EXPECT_EQ (plugin->getController().getPreview().getHostPosition().bpm, 0.0);

    head.position = juce::AudioPlayHead::PositionInfo();
    head.position->setPpqPosition (12.5);
    plugin->processBlock (buffer, midi); // a position without a tempo
    EXPECT_EQ (plugin->getController().getPreview().getHostPosition().bpm, 0.0);
    EXPECT_EQ (plugin->getController().getPreview().getHostPosition().ppqPosition, 12.5);

    // Only once the position carries a tempo does the preview's host position take it, along with
    // the playing flag.
    head.position->setBpm (96.0);
    head.position->setIsPlaying (true);
    plugin->processBlock (buffer, midi);
    EXPECT_EQ (plugin->getController().getPreview().getHostPosition().bpm, 96.0);
    EXPECT_TRUE (plugin->getController().getPreview().getHostPosition().isPlaying);
    // Cleared so the plug-in holds no pointer to the local head once the test body ends.
    plugin->setPlayHead (nullptr);
}

TEST_F (Processor, ProcessBlockNeverWritesTheBufferItself)
{
    juce::AudioBuffer<float> buffer (2, 64);

    // Both channels hold known non-zero samples; after a note is processed they must be unchanged,
    // showing processBlock leaves the host's buffer as it was here.
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, 0.25f), buffer.setSample (1, i, -0.5f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    plugin->processBlock (buffer, midi);

    EXPECT_EQ (buffer.getSample (0, 63), 0.25f);
    EXPECT_EQ (buffer.getSample (1, 10), -0.5f);
}

TEST_F (Processor, PreviewStartTellsTheHostTheBendRange)
{
    Notified listener;
    // 0.3 is set first so that the change to 0.8 when the preview starts is visible; the last
    // notice must be index 2 with 0.8.
    plugin->setParameter (P::pitchBendRange, 0.3f);
    plugin->addListener (&listener);
    plugin->getController().getPreview().start (120);
    plugin->removeListener (&listener);

    EXPECT_EQ (plugin->getParameter (P::pitchBendRange), 0.8f);
    ASSERT_FALSE (listener.changes.empty());
    EXPECT_EQ (listener.changes.back().first, 2);
    EXPECT_FLOAT_EQ (listener.changes.back().second, 0.8f);
    EXPECT_EQ (plugin->getController().getPlayState(), zyPlayPreview);
}

TEST_F (Processor, ConstructionPushesEveryDefaultIntoTheSampler)
{
    // The sampler's own starting volume is 0.85; the processor's default 0.8 is unity gain.
    auto& synth = plugin->getController().getSynth();
    EXPECT_FLOAT_EQ (synth.getLeftGain (1), 1.0f);
    EXPECT_FLOAT_EQ (synth.getRightGain (1), 1.0f);
}
