// Sound and effect records: stored form, comparison by name, copying.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "support/engine/LegacyStrokeText.h"
#include "persist/QBClassRegistration.h"
#include "persist/QBUnownedObjects.h"
#include "support/StreamText.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWpistream.h"
#include "sounds/QBEffect.h"
#include "sounds/QBSound.h"
#include "strokes/QBHandStrokes.h"

using streamtext::crlf;

namespace
{

std::unique_ptr<RWCollectable> readText (const std::string& text)
{
    std::istringstream in (text, std::ios::binary);
    RWpistream stream (in);
    return std::unique_ptr<RWCollectable> (rwReadObject (stream));
}

template <class T>
std::unique_ptr<T> readAs (const std::string& text)
{
    std::unique_ptr<RWCollectable> obj = readText (text);
    T* typed = dynamic_cast<T*> (obj.get());
    if (typed != nullptr)
        obj.release();
    return std::unique_ptr<T> (typed);
}

// A sound whose list holds one text and whose reference is another text; neither belongs to
// the sound (nothing else in the file owns them: the engine keeps them).
struct LoadedSound
{
    std::unique_ptr<QBSound> sound;
    RWCollectable* member = nullptr;
    const RWCollectable* reference = nullptr;
};

LoadedSound readSound (const std::string& text)
{
    LoadedSound loaded;
    loaded.sound = readAs<QBSound> (text);
    if (loaded.sound)
    {
        if (loaded.sound->getList().entries() > 0)
            loaded.member = loaded.sound->getList()[0];
        loaded.reference = loaded.sound->getReference();
    }
    return loaded;
}

const std::string defaultSoundText =
    ":114\n\\[:32779\n\\[5\n\"Sound\"\\]:32779\n\\[0\n\"\"\\]:32779\n\\[0\n\"\"\\]"
    ":32778\n\\[0\n\\]:32778\n\\[0\n\\]:32778\n\\[0\n\\]:32778\n\\[0\n\\]:32778\n\\[0\n\\]"
    ":32808\n\\[0\n\\]@0\n\\]";

// Name "Tabla", texts "b" and "c", numbers 1 to 5, a list with one text, a text as reference.
// Long enough that the writer wraps the line once.
const std::string fullSoundText =
    ":114\n\\[:32779\n\\[5\n\"Tabla\"\\]:32779\n\\[1\n\"b\"\\]:32779\n\\[1\n\"c\"\\]"
    ":32778\n\\[1\n\\]:32778\n\\[2\n\\]:32778\n\\[3\n\\]:32778\n\\[4\n\\]:32778\n\\[5\n\\]"
    ":32808\n\\[1\n:32779\n\\[4\n\"item\"\\]\\]:32779\n\\[3\n\"ref\"\n\\]\\]"; // column 80 passed: a wrap

class Sounds : public ::testing::Test
{
protected:
    void SetUp() override { QBRegisterEngineClasses(); }
};

TEST_F (Sounds, DefaultSoundStoredFormAndReadBack)
{
    QBSound fresh;
    const std::string text = streamtext::write (&fresh);
    EXPECT_EQ (text, crlf (defaultSoundText));

    std::unique_ptr<QBSound> back = readAs<QBSound> (text);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getName().str(), "Sound");
    EXPECT_EQ (back->getText2().str(), "");
    EXPECT_EQ (back->getText3().str(), "");
    for (const RWCollectableInt& v :
         { back->getValue1(), back->getValue2(), back->getValue3(), back->getValue4(), back->getValue5() })
        EXPECT_EQ (v.value(), 0);
    EXPECT_EQ (back->getList().entries(), 0u);
    EXPECT_EQ (back->getReference(), nullptr);
}

TEST_F (Sounds, EveryFieldReadsBackAndIsWrittenTheSame)
{
    LoadedSound loaded = readSound (fullSoundText);
    ASSERT_NE (loaded.sound, nullptr);
    const QBSound& s = *loaded.sound;
    EXPECT_EQ (s.getName().str(), "Tabla");
    EXPECT_EQ (s.getText2().str(), "b");
    EXPECT_EQ (s.getText3().str(), "c");
    EXPECT_EQ (s.getValue1().value(), 1);
    EXPECT_EQ (s.getValue2().value(), 2);
    EXPECT_EQ (s.getValue5().value(), 5);
    ASSERT_NE (loaded.member, nullptr);
    EXPECT_EQ (static_cast<RWCollectableString*> (loaded.member)->str(), "item");
    ASSERT_NE (loaded.reference, nullptr);
    EXPECT_EQ (static_cast<const RWCollectableString*> (loaded.reference)->str(), "ref");
    EXPECT_EQ (streamtext::write (&s), crlf (fullSoundText));
}

TEST_F (Sounds, SoundsCompareByNameOnly)
{
    LoadedSound full = readSound (fullSoundText);
    LoadedSound plain =
        readSound (":114\n\\[:32779\n\\[5\n\"Tabla\"\\]:32779\n\\[0\n\"\"\\]:32779\n\\[0\n\"\"\\]"
                   ":32778\n\\[9\n\\]:32778\n\\[9\n\\]:32778\n\\[9\n\\]:32778\n\\[9\n\\]:32778\n\\[9\n\\]"
                   ":32808\n\\[0\n\\]@0\n\\]");
    ASSERT_NE (full.sound, nullptr);
    ASSERT_NE (plain.sound, nullptr);
    EXPECT_TRUE (full.sound->isEqual (plain.sound.get()));
    EXPECT_TRUE (plain.sound->isEqual (full.sound.get()));
    EXPECT_EQ (full.sound->hash(), plain.sound->hash());
    EXPECT_EQ (full.sound->compareTo (plain.sound.get()), 0);

    QBSound other; // "Sound"
    EXPECT_FALSE (full.sound->isEqual (&other));
    EXPECT_GT (full.sound->compareTo (&other), 0); // "Tabla" after "Sound"
    EXPECT_LT (other.compareTo (full.sound.get()), 0);
}

TEST_F (Sounds, AnObjectOfAnotherClassIsNeverEqual)
{
    QBSound sound;
    RWCollectableString sameText ("Sound");
    EXPECT_FALSE (sound.isEqual (&sameText));
    EXPECT_NE (sound.compareTo (&sameText), 0);
    EXPECT_FALSE (sound.isEqual (nullptr));
    EXPECT_NE (sound.compareTo (nullptr), 0);
}

TEST_F (Sounds, CopyKeepsThePlainNumberAndSharesListAndReference)
{
    LoadedSound loaded = readSound (fullSoundText);
    ASSERT_NE (loaded.sound, nullptr);
    EXPECT_EQ (loaded.sound->getPlainValue(), 0); // not in the stream
    loaded.sound->setPlainValue (7);

    std::unique_ptr<QBSound> copy (static_cast<QBSound*> (loaded.sound->copy()));
    EXPECT_EQ (copy->getPlainValue(), 7);
    EXPECT_EQ (copy->getName().str(), "Tabla");
    EXPECT_EQ (copy->getValue4().value(), 4);
    EXPECT_EQ (copy->getReference(), loaded.sound->getReference());
    EXPECT_NE (&copy->getList(), &loaded.sound->getList());
    ASSERT_EQ (copy->getList().entries(), 1u);
    EXPECT_EQ (copy->getList()[0], loaded.member);

    std::unique_ptr<QBSound> reread = readAs<QBSound> (streamtext::write (copy.get()));
    ASSERT_NE (reread, nullptr);
    EXPECT_EQ (reread->getPlainValue(), 0);
}

TEST_F (Sounds, EffectKeepsBothTexts)
{
    QBEffect fresh;
    EXPECT_EQ (streamtext::write (&fresh), crlf (":322\n\\[:32779\n\\[0\n\"\"\\]:32779\n\\[0\n\"\"\\]\\]"));

    const std::string text = ":322\n\\[:32779\n\\[4\n\"Echo\"\\]:32779\n\\[4\n\"Hall\"\\]\\]";
    std::unique_ptr<QBEffect> effect = readAs<QBEffect> (text);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->getText1().str(), "Echo");
    EXPECT_EQ (effect->getText2().str(), "Hall");
    std::unique_ptr<QBEffect> copy (static_cast<QBEffect*> (effect->copy()));
    EXPECT_EQ (streamtext::write (copy.get()), crlf (text));
}

// The list and the reference of a sound read with a legacy stroke: the strokes manager owns the sound, and
// whatever else in the file owns nothing of the list or the reference, the engine keeps (deleting a sound
// deletes neither). An object some owner in the file takes is left to that owner: the read succeeds and
// nothing is owned twice.
struct SoundPartsCase
{
    const char* name;
    std::string soundParts; // the list and the reference, after the five numbers
    std::size_t kept;
};

std::ostream& operator<< (std::ostream& out, const SoundPartsCase& c)
{
    return out << c.name;
}

// A pair of the kit (a dictionary's entry).
std::string pair (const std::string& key, const std::string& value)
{
    return streamtest::frame (32776, key + value);
}

class SoundParts : public Sounds, public ::testing::WithParamInterface<SoundPartsCase>
{
};

TEST_P (SoundParts, AreKeptUnlessTheFileOwnsThem)
{
    using namespace streamtest;
    const SoundPartsCase& c = GetParam();
    // Entries: 1 the outer list, 2 the stroke, 3 its sound, 4-11 the sound's texts and numbers.
    const std::string soundFrame =
        frame (114, str (std::string ("Parts ") + c.name) + str ("") + str ("") + integer (0) + integer (0)
                        + integer (0) + integer (0) + integer (0) + c.soundParts);
    const std::size_t before = QBUnownedObjects::count();
    QBLeftStroke* stroke = legacytext::readLegacy<QBLeftStroke> (legacytext::left (soundFrame, 1, 0));
    ASSERT_NE (stroke, nullptr);
    ASSERT_NE (stroke->getSound(), nullptr);
    EXPECT_EQ (QBUnownedObjects::count() - before, c.kept);
}

INSTANTIATE_TEST_SUITE_P (
    Files, SoundParts,
    ::testing::Values (
        SoundPartsCase { "TextsNothingElseOwns",
                         streamtest::list ({ streamtest::str ("item") }) + streamtest::str ("ref"), 2 },
        SoundPartsCase { "OneTextInBoth", streamtest::list ({ streamtest::str ("item") }) + streamtest::ref (13), 1 },
        // The stroke and the sound belong to the strokes manager, the outer list to the reader.
        SoundPartsCase { "TheStrokeTheSoundAndTheOuterList",
                         streamtest::list ({ streamtest::ref (2), streamtest::ref (3) }) + streamtest::ref (1), 0 },
        SoundPartsCase { "AnotherLegacyStroke",
                         streamtest::list ({}) + legacytext::right (legacytext::sound ("Parts other stroke"), 2, 0),
                         0 },
        SoundPartsCase { "Nothing", streamtest::list ({ streamtest::nil() }) + streamtest::nil(), 0 },
        // A pair or a collection of the kit owns nothing it points at: what the file gives nobody else is kept
        // with it. Before, the silent stroke and the text of the pair leaked.
        SoundPartsCase { "APairOfASilentStrokeAndAText",
                         streamtest::list ({}) + pair (streamtest::frame (155, ""), streamtest::str ("v")), 3 },
        SoundPartsCase {
            "APairKeyedByAStrokeTheManagerOwns",
            streamtest::list ({})
                + pair (legacytext::right (legacytext::sound ("Parts pair key"), 2, 0), streamtest::str ("v")),
            2 },
        SoundPartsCase { "APairInAListInTheList",
                         streamtest::list ({ streamtest::list (
                             { streamtest::str ("a"), pair (streamtest::str ("k"), streamtest::str ("v")) }) })
                             + streamtest::nil(),
                         5 },
        // Entry 13 is the reference, a list holding itself.
        SoundPartsCase { "AListHoldingItself", streamtest::list ({}) + streamtest::list ({ streamtest::ref (13) }), 1 },
        // A member equal to one before it is dropped by the set, the second pair of a key by the dictionary
        // (which deletes that pair): what they pointed at is kept. Before, those leaked.
        SoundPartsCase { "ASetThatDropsAnEqualText",
                         streamtest::list ({}) + streamtest::set ({ streamtest::str ("a"), streamtest::str ("a") }),
                         3 },
        SoundPartsCase { "ADictionaryThatDropsAPairOfAnEqualKey",
                         streamtest::list ({})
                             + streamtest::frame (32802, streamtest::num (2)
                                                             + pair (streamtest::str ("k"), streamtest::str ("1"))
                                                             + pair (streamtest::str ("k"), streamtest::str ("2"))),
                         5 }),
    [] (const ::testing::TestParamInfo<SoundPartsCase>& c) { return std::string (c.param.name); });

} // namespace
