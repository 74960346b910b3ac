#pragma once
// Test support for strokes: instruments with parts, sounds and a catalogue made in memory; instrument
// tracks that write into a MIDI pattern sequence, with the events as text; and reading stroke objects back
// beside the instrument whose sounds they play (references into the same read), with a file version of
// their own.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/QBFactory.h"
#include "support/engine/EngineStreamSupport.h"
#include "support/engine/CatalogueBeingRead.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "midi/ZYMidiSequence.h"
#include "support/MidiEventTexts.h"
#include "notes/QBSwar.h"
#include "notes/QBSwarManager.h"
#include "playback/QBMIDIPatch.h"
#include "rw/RWOrdered.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "tracks/QBInstrumentTrack.h"

namespace strokekit
{

// A test name from a label: letters and digits kept, '-' spelt "minus", every other run of characters one
// underscore.
inline std::string testName (const std::string& label)
{
    std::string name;
    for (char c : label)
    {
        if (std::isalnum (static_cast<unsigned char> (c)))
            name += c;
        else if (c == '-')
            name += "minus";
        else if (! name.empty() && name.back() != '_')
            name += '_';
    }
    while (! name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

inline QBSwar* swar (int index)
{
    return QBSwarManager::instance().swarAt (static_cast<std::uint32_t> (index));
}

// A melodic instrument (it keeps the last note per sound): part "Flute" (base key 72) with the sounds
// "Tone" and "Breath", and part "Drone" (base key 60) with "Hum"; a catalogue attached.
inline std::unique_ptr<QBInstrument> windInstrument (bool droneOnAltChannel = false)
{
    auto instrument = std::make_unique<QBWindInstrument>();
    instrument->setName ("Test Flute");
    auto* flute = new QBInstrumentPart ("Flute");
    flute->setBaseKey (72);
    instrument->addPart (flute);
    flute->addSound ("Tone", swar (48), swar (84), 0);
    flute->addSound ("Breath", swar (48), swar (84), 0);
    auto* drone = new QBInstrumentPart ("Drone");
    drone->setBaseKey (60);
    drone->setAltChannel (droneOnAltChannel ? 1 : 0);
    instrument->addPart (drone);
    drone->addSound ("Hum", swar (48), swar (84), 0);
    instrument->attachFactory (new QBFactory);
    return instrument;
}

// A fixed-key instrument: part "Left Hand" with "Ge" (key 36) and "Ke" (key 38); a catalogue attached.
inline std::unique_ptr<QBInstrument> drumInstrument()
{
    auto instrument = std::make_unique<QBRhythmicInstrument>();
    instrument->setName ("Test Drum");
    auto* left = new QBInstrumentPart ("Left Hand");
    instrument->addPart (left);
    left->addSound ("Ge", nullptr, nullptr, 36);
    left->addSound ("Ke", nullptr, nullptr, 38);
    instrument->attachFactory (new QBFactory);
    return instrument;
}

// A track of that sound set writing into its own sequence.
struct TrackInto
{
    explicit TrackInto (QBInstrument* instrument, const char* soundSet = "Harmonium")
    {
        track.setInstrument (instrument, false);
        track.resolvePatchByName (soundSet);
        track.setOutput (&sequence);
    }
    ZYMidiSequence sequence;
    QBInstrumentTrack track;
};

using testsupport::eventTexts;

// Stored as a string; reading it makes its text the version of the file being read, so that the objects
// after it in the same read see that version.
class VersionSwitch : public RWCollectable
{
public:
    static constexpr RWClassID classID = 9001;

    VersionSwitch() = default;
    explicit VersionSwitch (const char* tag) : tag_ (tag) {}
    RWCollectable* newSpecies() const override { return new VersionSwitch; }
    RWClassID isA() const override { return classID; }
    void saveGuts (RWvostream& stream) const override { stream << static_cast<const RWCollectable&> (tag_); }
    void restoreGuts (RWvistream& stream) override
    {
        rwReadIntoSameClass (stream, tag_);
        QBCompositionsMgr::instance().setFileVersion (tag_);
    }

    static void registerOnce()
    {
        static const bool registered = [] {
            static const QBClassRow row { classID, &QBCreateInstance<VersionSwitch>, "VersionSwitch" };
            QBRegisterEngineClasses();
            QBRegisterClassRows (&row, 1, nullptr);
            return true;
        }();
        (void) registered;
    }

private:
    RWCollectableString tag_;
};

// An instrument and an object read back from one stream, the object's own objects referring to the
// instrument's sounds.
template <class T>
struct ReadBack
{
    std::unique_ptr<QBInstrument> instrument;
    std::unique_ptr<T> object;
};

// The text of one write of [instrument, version switch, object] (the instrument written under "HV312").
inline std::string writeBeside (QBInstrument* instrument, const RWCollectable* object, const char* objectVersion)
{
    VersionSwitch::registerOnce();
    VersionSwitch versionSwitch (objectVersion);
    RWOrdered list;
    list.insert (instrument);
    list.insert (&versionSwitch);
    list.insert (const_cast<RWCollectable*> (object));
    const std::string text = streamtest::write (&list);
    list.clear();
    return text;
}

// Reads a text of writeBeside while a catalogue tagged catalogueTag is being read.
template <class T>
ReadBack<T> readBeside (const std::string& text, const char* catalogueTag)
{
    VersionSwitch::registerOnce();
    streamtest::FileVersion version ("HV312");
    CatalogueBeingRead catalogue (catalogueTag);
    ReadBack<T> result;
    std::unique_ptr<RWOrdered> list = streamtest::read<RWOrdered> (text);
    if (list == nullptr || list->entries() != 3)
    {
        ADD_FAILURE() << "not the list written";
        return result;
    }
    result.instrument.reset (dynamic_cast<QBInstrument*> (list->at (0)));
    delete list->at (1);
    result.object.reset (dynamic_cast<T*> (list->at (2)));
    list->clear();
    EXPECT_NE (result.instrument, nullptr);
    EXPECT_NE (result.object, nullptr);
    return result;
}

template <class T>
ReadBack<T> roundTrip (QBInstrument* instrument, const T& object, const char* objectVersion = "HV312",
                       const char* catalogueTag = "HV312")
{
    return readBeside<T> (writeBeside (instrument, &object, objectVersion), catalogueTag);
}

} // namespace strokekit
