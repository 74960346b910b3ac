/*
 * Tests how an instrument sound turns a note into a MIDI key for each kind of instrument. It also
 * covers how sounds remember the last note played, how a sound's display text is built, and how a
 * part refuses a second sound of the same name. OneSound builds one instrument holding one part
 * with one sound and keeps the range notes alive for the fixture's lifetime. Each key case
 * supplies the note, the transposition and an optional patch. Degree-keyed instruments are
 * obtained by writing a strings instrument with a marking name and reading it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/engine/EngineStreamSupport.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "notes/QBSwar.h"
#include "playback/QBMIDIPatch.h"

namespace
{

// Chooses the class makeInstrument builds; degreeKeyed is not a class of its own but a strings
// instrument restored from a stream.
enum class Kind
{
    rhythmic,
    audio,
    gm,
    strings,
    wind,
    drone,
    degreeKeyed
};

// A note object of the given table index (a separate object per call, as a file's notes may be).
std::unique_ptr<QBSwar> makeNote (int index)
{
    // The second and third arguments are index % 12 + 1 and index / 12 - 5. For example, 60 gives
    // 1 and 0, 64 gives 5 and 0, and 48 gives 1 and -1; the labels call the second value the
    // degree.
    return std::make_unique<QBSwar> (static_cast<std::uint32_t> (index), static_cast<std::int16_t> (index % 12 + 1),
                                     static_cast<std::int16_t> (index / 12 - 5), false, false);
}

std::unique_ptr<QBInstrument> makeInstrument (Kind kind)
{
    switch (kind)
    {
        case Kind::rhythmic:
            return std::make_unique<QBRhythmicInstrument>();
        case Kind::audio:
            return std::make_unique<QBAudioInstrument>();
        case Kind::gm:
            return std::make_unique<QBGMInstrument>();
        case Kind::strings:
            return std::make_unique<QBStringsInstrument>();
        case Kind::wind:
            return std::make_unique<QBWindInstrument>();
        case Kind::drone:
            return std::make_unique<QBDroneInstrument>();
        case Kind::degreeKeyed:
        {
            // Only a restored instrument learns from its name that it is degree-keyed.
            QBStringsInstrument written;
            written.setName ("Ektara");
            streamtest::FileVersion version ("HV312");
            // Written and read back under the HV312 tag; the copy that was read is returned, and
            // the written instrument goes out of scope.
            std::unique_ptr<QBInstrument> read = streamtest::read<QBInstrument> (streamtest::write (&written));
            EXPECT_TRUE (read && read->isDegreeKeyed());
            return read;
        }
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

// An instrument of one kind with one part holding one sound.
struct OneSound
{
    // A negative low or high leaves that end of the range nil. Any note created is held in notes,
    // so the pointers handed to addSound stay valid while the fixture lives.
    OneSound (Kind kind, const char* partName, int baseKey, int soundKey, int low, int high)
        : instrument (makeInstrument (kind))
    {
        auto* p = new QBInstrumentPart (partName);
        p->setBaseKey (static_cast<std::int16_t> (baseKey));
        instrument->addPart (p);
        if (low >= 0)
            notes.push_back (makeNote (low));
        // Read before the high note is pushed, so back() is still the low note here; if low is -1,
        // no note was pushed yet and nullptr is used.
        QBSwar* lowNote = low >= 0 ? notes.back().get() : nullptr;
        if (high >= 0)
            notes.push_back (makeNote (high));
        // When low is -1 but high is set, back() is the only note, the high one.
        QBSwar* highNote = high >= 0 ? notes.back().get() : nullptr;
        sound = p->addSound ("Sound", lowNote, highNote, static_cast<std::int16_t> (soundKey));
        part = p;
    }

    std::unique_ptr<QBInstrument> instrument;
    std::vector<std::unique_ptr<QBSwar>> notes;
    QBInstrumentPart* part = nullptr;
    QBInstrumentSound* sound = nullptr;
};

struct KeyCase
{
    const char* label;
    Kind kind;
    const char* part;
    // For strings and wind sounds, the cases expect key = base + note index - 72 + transposition.
    // For example, base 72 with note 60 gives 60, and base 127 with note 72 gives 127.
    int baseKey;
    // The fixed key of rhythmic, audio and GM sounds. For drone sounds it replaces the part's
    // base: key 48 with note 67 gives 48 + 67 - 72 = 43, ignoring the part's base of 99.
    int soundKey;
    int low; // note indexes of the sound's range, -1 for none
    int high;
    int note; // -1 for none
    // Added in semitones, except that degree-keyed sounds fold it: degree 1 at 7 gives 50 + 7 =
    // 57, but at 8 gives 46, twelve below 58.
    int transposition;
    // Only a strings part named exactly "Main" is affected in these cases: main octave 1 lifts 60
    // to 72, while part "main" or no patch leaves 60.
    int mainOctave; // -1 for no patch
    // 0 when the key falls outside 0..127, noKey when a pitched or ranged sound gets no note.
    int expected;
};

void PrintTo (const KeyCase& c, std::ostream* os)
{
    *os << c.label;
}

class MidiKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P (MidiKeyTest, KeyForTheKindOfInstrument)
{
    const KeyCase& c = GetParam();
    OneSound fixture (c.kind, c.part, c.baseKey, c.soundKey, c.low, c.high);
    std::unique_ptr<QBSwar> note = c.note >= 0 ? makeNote (c.note) : nullptr;
    // Only mainOctave is set. The patch is handed to midiKey only when the case gives a main
    // octave, otherwise nullptr.
    QBMIDIPatch patch;
    patch.mainOctave = c.mainOctave;
    EXPECT_EQ (fixture.sound->midiKey (note.get(), c.transposition, c.mainOctave >= 0 ? &patch : nullptr), c.expected)
        << c.label;
}

// Marks "no range end", "no note" or "no patch" in the cases below.
constexpr int none = -1;
constexpr int noKey = QBInstrumentSound::noKey;

// Fixed-key kinds return the sound's key whatever the note, transposition or patch, even with no
// note. A degree-keyed sound with an empty range (low equal to high, or none) plays its key 50
// unchanged. Otherwise the degree offsets the key: degree 5 (note 64) gives 50 + 4 = 54. Key 125
// at degree 12 with transposition 7 exceeds 127 and gives 0. Key 1 with transposition -3 gives 0.
INSTANTIATE_TEST_SUITE_P (
    Kinds, MidiKeyTest,
    ::testing::Values (
        KeyCase { "rhythmic: own key whatever the note", Kind::rhythmic, "Right Hand", 0, 38, none, none, 60, 5, 2,
                  38 },
        KeyCase { "audio: own key without a note", Kind::audio, "Main", 0, 40, none, none, none, 0, none, 40 },
        KeyCase { "GM: own key", Kind::gm, "Main", 0, 41, none, none, 72, 3, 1, 41 },
        KeyCase { "strings: Sa at base 72", Kind::strings, "Strings", 72, 0, 48, 84, 60, 0, none, 60 },
        KeyCase { "strings: part Main with main octave 1", Kind::strings, "Main", 72, 0, 48, 84, 60, 0, 1, 72 },
        KeyCase { "strings: part main is not Main", Kind::strings, "main", 72, 0, 48, 84, 60, 0, 1, 60 },
        KeyCase { "strings: part Main without a patch", Kind::strings, "Main", 72, 0, 48, 84, 60, 0, none, 60 },
        KeyCase { "strings: transposed", Kind::strings, "Strings", 72, 0, 48, 84, 62, 3, none, 65 },
        KeyCase { "wind: counted from the part's base", Kind::wind, "Main", 60, 0, 48, 84, 72, 0, none, 60 },
        KeyCase { "drone: counted from the sound's key", Kind::drone, "Main Strings", 99, 48, none, none, 67, 0, none,
                  43 },
        KeyCase { "degree-keyed: degree 1, t 8", Kind::degreeKeyed, "Main", 0, 50, 48, 84, 60, 8, none, 46 },
        KeyCase { "degree-keyed: degree 1, t 7", Kind::degreeKeyed, "Main", 0, 50, 48, 84, 60, 7, none, 57 },
        KeyCase { "degree-keyed: degree 5", Kind::degreeKeyed, "Main", 0, 50, 48, 84, 64, 0, none, 54 },
        KeyCase { "degree-keyed: equal low and high", Kind::degreeKeyed, "Main", 0, 50, 60, 60, 67, 7, none, 50 },
        KeyCase { "degree-keyed: no range", Kind::degreeKeyed, "Main", 0, 50, none, none, 67, 7, none, 50 },
        KeyCase { "degree-keyed: above 127", Kind::degreeKeyed, "Main", 0, 125, 48, 84, 71, 7, none, 0 },
        KeyCase { "degree-keyed: below 0", Kind::degreeKeyed, "Main", 0, 1, 48, 84, 60, -3, none, 0 },
        KeyCase { "note lands at -1", Kind::strings, "Strings", 0, 0, 48, 84, 71, 0, none, 0 },
        KeyCase { "note lands at 128", Kind::strings, "Strings", 127, 0, 48, 84, 73, 0, none, 0 },
        KeyCase { "note lands at 127", Kind::strings, "Strings", 127, 0, 48, 84, 72, 0, none, 127 },
        KeyCase { "strings without a note", Kind::strings, "Main", 72, 0, 48, 84, none, 0, none, noKey },
        KeyCase { "drone without a note", Kind::drone, "Main Strings", 0, 48, none, none, none, 0, none, noKey },
        KeyCase { "degree-keyed range without a note", Kind::degreeKeyed, "Main", 0, 50, 48, 84, none, 0, none,
                  noKey }));

// Sounds of a fixed-key instrument share one last-note slot kept by the part. exchangeLastNote
// stores the new note there and returns the old one, starting at -1. The sound's own getLastNote
// stays -1 after that.
TEST (InstrumentSoundLastNote, FixedKeysShareThePartsMemory)
{
    QBRhythmicInstrument tabla;
    auto* part = new QBInstrumentPart ("Right Hand");
    tabla.addPart (part);
    QBInstrumentSound* na = part->addSound ("Na", nullptr, nullptr, 38);
    QBInstrumentSound* tin = part->addSound ("Tin", nullptr, nullptr, 40);
    EXPECT_EQ (na->exchangeLastNote (38), -1);
    EXPECT_EQ (tin->exchangeLastNote (40), 38);
    EXPECT_EQ (part->getLastNote(), 40);
    EXPECT_EQ (na->getLastNote(), -1);
}

// A degree-keyed strings instrument shares the part's slot, like a fixed-key one: b sees the 50
// that a stored.
TEST (InstrumentSoundLastNote, DegreeKeyedSharesThePartsMemory)
{
    std::unique_ptr<QBInstrument> ektara = makeInstrument (Kind::degreeKeyed);
    auto* part = new QBInstrumentPart ("Main");
    ektara->addPart (part);
    QBInstrumentSound* a = part->addSound ("A", nullptr, nullptr, 50);
    QBInstrumentSound* b = part->addSound ("B", nullptr, nullptr, 52);
    a->exchangeLastNote (50);
    EXPECT_EQ (b->exchangeLastNote (52), 50);
}

// Pitched sounds each keep their own last note. resetLastNotes sets every sound's and the part's
// last note back to -1 but leaves the last channel alone.
TEST (InstrumentSoundLastNote, PitchedSoundsKeepTheirOwn)
{
    QBStringsInstrument sitar;
    auto* part = new QBInstrumentPart ("Main");
    sitar.addPart (part);
    QBInstrumentSound* main = part->addSound ("Main", nullptr, nullptr, 0);
    QBInstrumentSound* chikari = part->addSound ("Chikari", nullptr, nullptr, 0);
    EXPECT_EQ (main->exchangeLastNote (60), -1);
    EXPECT_EQ (chikari->exchangeLastNote (62), -1);
    EXPECT_EQ (main->exchangeLastNote (61), 60);

    // Set before the reset so that the channel check at the end has something to keep.
    main->exchangeLastChannel (2);
    sitar.resetLastNotes();
    EXPECT_EQ (main->getLastNote(), -1);
    EXPECT_EQ (chikari->getLastNote(), -1);
    EXPECT_EQ (part->getLastNote(), -1);
    EXPECT_EQ (main->getLastChannel(), 2); // channels are not reset
}

// Fixed-key sounds show "part : sound"; the note given is not part of the text.
TEST (InstrumentSoundText, FixedKeysShowPartAndSound)
{
    QBRhythmicInstrument tabla;
    auto* part = new QBInstrumentPart ("Left Hand");
    tabla.addPart (part);
    QBInstrumentSound* ge = part->addSound ("Ge", nullptr, nullptr, 36);
    std::unique_ptr<QBSwar> sa = makeNote (60);
    EXPECT_EQ (ge->getDisplayText (sa.get()), RWCString ("Left Hand : Ge"));
}

// Pitched sounds show the part name and the note's name in the instrument's note-name style.
TEST (InstrumentSoundText, PitchedSoundShowsTheNote)
{
    QBStringsInstrument sitar;
    auto* part = new QBInstrumentPart ("Main");
    sitar.addPart (part);
    QBInstrumentSound* main = part->addSound ("Main", nullptr, nullptr, 0);
    std::unique_ptr<QBSwar> komalRe = std::make_unique<QBSwar> (61, 2, 0, true, false);
    EXPECT_EQ (main->getDisplayText (komalRe.get()), RWCString ("Main : Re (komal)"));
    // Style 2 names the same komal Re as "Ra".
    sitar.setNoteNameStyle (2);
    EXPECT_EQ (main->getDisplayText (komalRe.get()), RWCString ("Main : Ra"));
    // A stroke without a note plays nothing and shows "-".
    EXPECT_EQ (main->getDisplayText (nullptr), RWCString ("Main : -"));
}

// The part here is not attached to any instrument. addSound still sets the sound's part and
// returns nullptr for a taken name without adding a second entry. findSound is case-sensitive.
TEST (InstrumentPartSounds, AddSoundRefusesATakenName)
{
    QBInstrumentPart part ("Main");
    QBInstrumentSound* first = part.addSound ("Main", nullptr, nullptr, 3);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getPart(), &part);
    EXPECT_EQ (part.addSound ("Main", nullptr, nullptr, 9), nullptr);
    EXPECT_EQ (part.getSounds().entries(), 1u);
    EXPECT_EQ (part.findSound ("Main"), first);
    EXPECT_EQ (part.findSound ("main"), nullptr);
}

} // namespace
