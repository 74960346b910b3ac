#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/engine/EngineStreamSupport.h"
#include "support/engine/StrokeKit.h"
#include "instruments/QBInstrument.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWOrdered.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

using namespace streamtest;

const char* const defaultSettingLines =
    "1.0000000474974513e-003\r\n1.0000000474974513e-003\r\n1.0000000000000000e+000\r\n"
    "0.0000000000000000e+000\r\n9.9999997764825821e-003\r\n5.0000000000000000e-001\r\n"
    "5.0000000000000000e-001\r\n5.0000000000000000e-001\r\n5.0000000000000000e-001\r\n"
    "8.9999997615814209e-001\r\n5.0000000000000000e-001\r\n8.0000000000000000e+000\r\n";

TEST (InstrumentTrackStream, DefaultTrackEndsWithItsFieldsAndSettings)
{
    const QBInstrumentTrack track;
    const std::string text = write (&track);
    ASSERT_EQ (text.substr (0, 6), ":315\r\n");
    // Instrument, folder and sequence references, the key triple and channel, the label, the settings,
    // value D.
    const std::string tail = std::string ("@0\r\n@0\r\n@0\r\n0\r\n0\r\n0\r\n0\r\n:32779\r\n\\[0\r\n\"\"\\]")
                             + defaultSettingLines + "0\r\n\\]";
    ASSERT_GE (text.size(), tail.size());
    EXPECT_EQ (text.substr (text.size() - tail.size()), tail);
}

TEST (InstrumentTrackStream, RoundTripKeepsTheStoredFields)
{
    QBInstrumentTrack track;
    track.setName ("Lead");
    track.setPatchKeys (108, 0, 70);
    track.setChannel (4);
    track.setLabel ("solo");
    track.setSoundSettings ({ 0.5f, 0.25f, 1.0f, 0.125f, 0.01f, 0.5f, 0.5f, 0.75f, 0.5f, 0.9f, 0.5f, 6.0f });
    track.setValueD (-7);
    FileVersion version ("HV313");
    const std::unique_ptr<QBInstrumentTrack> back = read<QBInstrumentTrack> (write (&track));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getName(), RWCString ("Lead"));
    EXPECT_EQ (back->getBank(), 108);
    EXPECT_EQ (back->getProgram(), 70);
    EXPECT_EQ (back->getChannel(), 4);
    EXPECT_EQ (back->getLabel(), RWCString ("solo"));
    EXPECT_EQ (back->getSoundSettings(), track.getSoundSettings());
    EXPECT_EQ (back->getValueD(), -7);
    EXPECT_EQ (back->getSequence(), nullptr);
    EXPECT_TRUE (back->ownsInstrument());
    EXPECT_EQ (write (back.get()), write (&track));
}

// Hand-typed tracks of the tags around "HV312" (read without an owner, so the file's version applies): the
// older one holds no settings and no value D; a channel from the file is kept to 0..15, and key-from-swar
// comes from the patch of the stored keys (Bols: 108, 0, 110).
TEST (InstrumentTrackStream, VersionGateAndRepairs)
{
    const struct
    {
        const char* tag;
        bool settings;
    } rows[] = { { "HV311", false }, { "HV312", true }, { "HV313", true } };
    for (const auto& [tag, settings] : rows)
    {
        std::string guts = str ("Bols") + num (1) + frame (40, num (1) + num (1)) + num (0) + num (0) + num (0) + nil()
                           + num (100) + num (0) + num (1);
        for (int i = 0; i < 11; ++i)
            guts += num (i);
        if (settings)
            guts += list ({});
        guts += nil() + nil() + nil() + num (108) + num (0) + num (110) + num (83) + str ("x");
        if (settings)
        {
            for (int i = 0; i < 12; ++i)
                guts += "2.5e-001\n";
            guts += num (9);
        }
        FileVersion version (tag);
        std::unique_ptr<RWOrdered> held = read<RWOrdered> (list ({ frame (315, guts), integer (77) }));
        ASSERT_TRUE (held && held->entries() == 2) << tag;
        std::unique_ptr<QBInstrumentTrack> track (dynamic_cast<QBInstrumentTrack*> (held->at (0)));
        std::unique_ptr<RWCollectable> marker (held->at (1));
        held->clear();
        ASSERT_NE (track, nullptr) << tag;
        EXPECT_EQ (static_cast<RWCollectableInt*> (marker.get())->value(), 77) << tag;
        EXPECT_EQ (track->getChannel(), 3) << tag;
        EXPECT_TRUE (track->isKeyFromSwar()) << tag;
        EXPECT_EQ (track->getSoundSettings()[0], settings ? 0.25f : 0.001f) << tag;
        EXPECT_EQ (track->getSoundSettings()[11], settings ? 0.25f : 8.0f) << tag;
        EXPECT_EQ (track->getValueD(), settings ? 9 : 0) << tag;
    }
}

// Two tracks of one file that play the same instrument: the first owns it, the second plays it; the
// instrument points back at the last. Deleting both frees it once.
TEST (InstrumentTrackStream, AnInstrumentIsOwnedOnce)
{
    std::unique_ptr<QBInstrument> drum = strokekit::drumInstrument();
    RWOrdered tracks;
    QBInstrumentTrack first;
    QBInstrumentTrack second;
    first.setInstrument (drum.get(), false);
    second.setInstrument (drum.get(), false);
    tracks.insert (&first);
    tracks.insert (&second);
    FileVersion version ("HV313");
    const std::string text = write (&tracks);
    tracks.clear();

    std::unique_ptr<RWOrdered> held = read<RWOrdered> (text);
    ASSERT_TRUE (held && held->entries() == 2);
    std::unique_ptr<QBInstrumentTrack> a (dynamic_cast<QBInstrumentTrack*> (held->at (0)));
    std::unique_ptr<QBInstrumentTrack> b (dynamic_cast<QBInstrumentTrack*> (held->at (1)));
    held->clear();
    ASSERT_TRUE (a && b);
    ASSERT_NE (a->getInstrument(), nullptr);
    EXPECT_EQ (a->getInstrument(), b->getInstrument());
    EXPECT_TRUE (a->ownsInstrument());
    EXPECT_FALSE (b->ownsInstrument());
    EXPECT_EQ (a->getInstrument()->getInstrumentTrack(), b.get());
    EXPECT_EQ (a->getInstrument()->getName(), RWCString ("Test Drum"));
    b.reset();
    EXPECT_EQ (a->getInstrument()->getInstrumentTrack(), nullptr);
}

// Tracks of one file that play one instrument, deleted one by one in every order: the first track read
// owns it and deletes it with itself; no track touches it after that, and the instrument never points
// back at a track that is gone.
class SharedInstrument : public ::testing::TestWithParam<std::vector<int>>
{
};

TEST_P (SharedInstrument, AnyDeletionOrderTouchesNoFreedObject)
{
    const std::vector<int>& order = GetParam();
    std::unique_ptr<QBInstrument> drum = strokekit::drumInstrument();
    std::vector<QBInstrumentTrack> written (order.size());
    RWOrdered list;
    for (QBInstrumentTrack& track : written)
    {
        track.setInstrument (drum.get(), false);
        list.insert (&track);
    }
    FileVersion version ("HV313");
    const std::string text = write (&list);
    list.clear();

    std::unique_ptr<RWOrdered> held = read<RWOrdered> (text);
    ASSERT_TRUE (held && held->entries() == order.size());
    std::vector<std::unique_ptr<QBInstrumentTrack>> tracks;
    for (RWCollectable* member : *held)
        tracks.emplace_back (dynamic_cast<QBInstrumentTrack*> (member));
    held->clear();
    QBInstrument* instrument = tracks.front()->getInstrument();
    ASSERT_NE (instrument, nullptr);
    EXPECT_TRUE (tracks.front()->ownsInstrument());
    EXPECT_EQ (instrument->getInstrumentTrack(), tracks.back().get());

    for (int index : order)
    {
        const bool owner = index == 0;
        tracks[static_cast<std::size_t> (index)].reset();
        if (owner)
            break; // the instrument went with its owner; the other tracks are deleted with the vector
        const QBInstrumentTrack* named = instrument->getInstrumentTrack();
        EXPECT_TRUE (
            named == nullptr
            || std::any_of (tracks.begin(), tracks.end(), [named] (const auto& t) { return t.get() == named; }))
            << "the instrument points back at a deleted track";
    }
}

INSTANTIATE_TEST_SUITE_P (Orders, SharedInstrument,
                          ::testing::Values (std::vector<int> { 0, 1 }, std::vector<int> { 1, 0 },
                                             std::vector<int> { 0, 1, 2 }, std::vector<int> { 0, 2, 1 },
                                             std::vector<int> { 1, 0, 2 }, std::vector<int> { 1, 2, 0 },
                                             std::vector<int> { 2, 0, 1 }, std::vector<int> { 2, 1, 0 }),
                          [] (const ::testing::TestParamInfo<std::vector<int>>& row) {
                              std::string name = "Deleted";
                              for (int index : row.param)
                                  name += "_" + std::to_string (index);
                              return name;
                          });

TEST (InstrumentTrackStream, SoundBankTextOfThePatch)
{
    QBInstrumentTrack bols;
    bols.resolvePatchByName ("Bols");
    EXPECT_EQ (bols.getSoundBankText ("#1"), RWCString ("Bols.dls#1"));
    // Unknown keys resolve through the name, then to the registry's second entry.
    QBInstrumentTrack unknown;
    unknown.setName ("No Such Set");
    unknown.setPatchKeys (1, 2, 3);
    EXPECT_EQ (unknown.getSoundBankText (""), RWCString ("Tanpura-mid.dls"));
    EXPECT_EQ (unknown.getBank(), 108);
}

} // namespace
