// The library of the demo tabla in the controller: its list texts turned into
// the librarian's entries, items selected by identity, the preview start and
// the MIDI export read back.

#include "PluginFixtures.h"
#include "ZYController.h"
#include "ZYPositionInfo.h"
#include "catalogue/QBCatalogueIdentity.h"
#include "catalogue/QBListText.h"
#include "compositions/QBCompositionsMgr.h"
#include "support/DemoLibrary.h"
#include "support/FileModes.h"
#include "support/ScopedEnv.h"
#include "views/QBViewLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int tablaProgram = 1;

class Notices : public ZYControllerCallbacks
{
public:
    void bendRangeNotice (float value) override { bendRanges.add (value); }
    void editorRefreshNeeded() override { ++refreshes; }

    juce::Array<float> bendRanges;
    int refreshes = 0;
};

// An entry without its " [identity]".
juce::String shown (const juce::String& entry)
{
    return entry.upToLastOccurrenceOf (" [", false, false);
}

juce::StringArray shownAll (const juce::StringArray& entries)
{
    juce::StringArray s;

    for (const auto& e : entries)
        s.add (shown (e));

    return s;
}

class LibraryPreview : public ::testing::Test
{
protected:
    LibraryPreview()
    {
        root.writeStandardLibrary();
        EXPECT_TRUE (makeDemoBanks (ZY_MAKEBANKS_PATH, root.bases()));

        controller = std::make_unique<ZYController> (&notices);
        controller->prepareToPlay (48000.0, 480);
        controller->getPreview().getPlayHead()->setClock ([this] { return clock; });
        controller->setCurrentProgram (tablaProgram);
        controller->getLibrarian().loadFolderList ("Tabla");
    }

    void setHost (double bpm, double ppq = 0.0)
    {
        auto info = zyZeroPosition();
        info.bpm = bpm;
        info.ppqPosition = ppq;
        controller->getPreview().setHostPosition (info);
    }

    // The identity of an item of a folder row, by the item's name.
    juce::String itemEntry (int folderRow, const juce::String& name)
    {
        controller->selectFolder (folderRow);

        for (const auto& entry : controller->getLibrarian().getItemList())
            if (shown (entry).endsWith (" : " + name))
                return entry;

        ADD_FAILURE() << "no item " << name;
        return {};
    }

    void runBlocks (int count) { runClockedBlocks (*controller, clock, count); }

    TestDataRoot root;
    Notices notices;
    std::unique_ptr<ZYController> controller;
    juce::uint32 clock = 0;
};

struct ReadBack
{
    bool read = false;
    juce::MemoryBlock bytes;
    juce::MidiFile file;
};

ReadBack readMidi (const juce::File& f)
{
    ReadBack r;

    if (! f.loadFileAsData (r.bytes))
        return r;

    juce::MemoryInputStream in (r.bytes, false);
    r.read = r.file.readFrom (in);
    return r;
}
} // namespace

TEST_F (LibraryPreview, DemoListTextsBecomeTheLibrariansEntries)
{
    const auto folders = controller->getLibrarian().getFolderList();
    EXPECT_EQ (shownAll (folders), juce::StringArray ("001 Cycles", "002 Patterns"));

    for (const auto& entry : folders)
        EXPECT_TRUE (
            entry.fromLastOccurrenceOf (" [", false, false).trimCharactersAtEnd ("]").containsOnly ("0123456789abcdef"))
            << entry;

    controller->selectFolder (0);
    EXPECT_EQ (shownAll (controller->getLibrarian().getItemList()),
               juce::StringArray ("001 Cycles : Teentaal", "001 Cycles : Rupak"));

    controller->selectFolder (1);
    const auto patterns = shownAll (controller->getLibrarian().getItemList());
    EXPECT_TRUE (patterns.contains ("002 Patterns : Tihai 5/7"));
    EXPECT_TRUE (patterns.contains ("002 Patterns : Kaida"));

    controller->selectFolder (2);
    EXPECT_TRUE (controller->getLibrarian().getItemList().isEmpty());

    // An instrument without a library.
    controller->getLibrarian().loadFolderList ("Sitar");
    EXPECT_TRUE (controller->getLibrarian().getFolderList().isEmpty());
    EXPECT_TRUE (controller->getLibrarian().getItemList().isEmpty());
}

TEST_F (LibraryPreview, ItemsAreSelectedOnlyByTheIdentityOfALoadedItem)
{
    const auto teentaal = itemEntry (0, "Teentaal");
    const auto id = teentaal.fromLastOccurrenceOf ("[", false, false).dropLastCharacters (1);
    const auto folderId =
        controller->getLibrarian().getFolderList()[0].fromLastOccurrenceOf ("[", false, false).dropLastCharacters (1);

    struct Case
    {
        juce::String identity;
        juce::String selectedAfter;
    };

    const Case cases[] = {
        { id, id },         // the bare identity
        { "deadbeef", id }, // names nothing: unchanged
        { teentaal, id },   // a whole entry, read at its last "["
        { folderId, id },   // a folder, not an item: unchanged
        { "zz[", id },      // not an identity: unchanged
        { "3:" + id, id },  // with the type code
        { "", "" },         // clears the selection
    };

    for (const auto& c : cases)
    {
        controller->selectItem (c.identity, 980);
        EXPECT_EQ (controller->getLibrarian().getSelectedItemId(), c.selectedAfter) << c.identity;
    }
}

TEST_F (LibraryPreview, SelectionTakesTheSpeedExponentFromTheHostTempo)
{
    const auto teentaal = itemEntry (0, "Teentaal"); // 120 beats per minute
    const std::pair<double, int> cases[] = { { 120.0, 0 }, { 60.0, 1 }, { 200.0, -1 }, { 1000.0, -4 }, { 0.0, 0 } };

    for (const auto& [bpm, exponent] : cases)
    {
        setHost (bpm);
        controller->selectItem (teentaal, 980);
        EXPECT_EQ (controller->getPreview().getSpeedExponent(), exponent) << bpm;
    }
}

TEST_F (LibraryPreview, PreviewStartsWithTheBendRangeNoticeAndNoCurrentCell)
{
    controller->selectItem (itemEntry (0, "Teentaal"), 980);
    setHost (60.0, 2.0);

    ASSERT_TRUE (controller->getPreview().renderSelectedItem());
    EXPECT_EQ (controller->getPlayState(), zyPlayPreview);
    EXPECT_EQ (controller->getPreview().getSpeedExponent(), 1);
    EXPECT_EQ (notices.bendRanges, juce::Array<float> (0.8f));
    EXPECT_EQ (controller->getPreview().getCurrentCell(), -1);
    EXPECT_GT (controller->getPreview().getSequence().getLoopLength(), 0);

    runBlocks (100);
    EXPECT_GE (controller->getPreview().getCurrentCell(), 0);

    // A new preview starts from no cell again.
    ASSERT_TRUE (controller->getPreview().renderSelectedItem());
    EXPECT_EQ (controller->getPreview().getCurrentCell(), -1);
}

TEST_F (LibraryPreview, NothingToPreviewChangesNothing)
{
    controller->setPlayState (zyPlayHostMidi);
    EXPECT_FALSE (controller->getPreview().renderSelectedItem()); // no selection
    EXPECT_EQ (controller->getPlayState(), zyPlayHostMidi);
    EXPECT_TRUE (controller->getPreview().exportMidiFile().isEmpty());
    EXPECT_FALSE (root.root().getChildFile ("HalvexMIDI.mid").exists());
    EXPECT_TRUE (notices.bendRanges.isEmpty());
}

TEST_F (LibraryPreview, ExportWritesTheLoopCountsCyclesAtTheSpeed)
{
    setHost (60.0); // Teentaal at 120: exponent 1, each beat 240 ticks
    controller->selectItem (itemEntry (0, "Teentaal"), 980);
    controller->setLoopCount (4);

    const auto path = controller->getPreview().exportMidiFile();
    ASSERT_EQ (path, root.root().getChildFile ("HalvexMIDI.mid").getFullPathName());

    const auto back = readMidi (juce::File (path));
    ASSERT_TRUE (back.read);
    const auto* header = static_cast<const juce::uint8*> (back.bytes.getData());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) header, 4), "MThd");
    EXPECT_EQ (header[9], 1); // format 1
    EXPECT_EQ (back.file.getTimeFormat(), 480);
    ASSERT_EQ (back.file.getNumTracks(), 1);

    const auto& track = *back.file.getTrack (0);
    int firstCells = 0, markers = 0;
    double lastTick = -1;

    for (const auto* holder : track)
    {
        const auto& m = holder->message;

        if (m.isTextMetaEvent() && m.getMetaEventType() == 1)
        {
            const auto text = juce::String::fromUTF8 ((const char*) m.getMetaEventData(), m.getMetaEventLength());
            EXPECT_EQ (m.getMetaEventLength(), 11);
            EXPECT_TRUE (text.startsWith ("Cell# ")) << text;
            ++markers;

            if (text.startsWith ("Cell# 0000"))
                ++firstCells;
        }

        if (! m.isEndOfTrackMetaEvent())
            lastTick = juce::jmax (lastTick, m.getTimeStamp());
    }

    EXPECT_EQ (firstCells, 4);
    EXPECT_EQ (markers, 4 * 16);

    // Last before the end of the track: all notes off at the loop length.
    const auto& last = track.getEventPointer (track.getNumEvents() - 2)->message;
    EXPECT_TRUE (last.isControllerOfType (123));
    EXPECT_EQ (last.getTimeStamp(), 4 * 16 * 240.0);
    EXPECT_EQ (lastTick, 4 * 16 * 240.0);
}

TEST_F (LibraryPreview, ExportDuringAPreviewLeavesThePreviewAlone)
{
    setHost (120.0);
    controller->selectItem (itemEntry (0, "Rupak"), 980);
    ASSERT_TRUE (controller->getPreview().renderSelectedItem());
    controller->getPreview().doubleSpeed();
    const int events = controller->getPreview().getSequence().getNumEvents();
    const int loop = controller->getPreview().getSequence().getLoopLength();

    controller->setLoopCount (3);
    EXPECT_FALSE (controller->getPreview().exportMidiFile().isEmpty());

    EXPECT_EQ (controller->getPlayState(), zyPlayPreview);
    EXPECT_EQ (controller->getPreview().getSpeedExponent(), 1);
    EXPECT_EQ (controller->getPreview().getSequence().getNumEvents(), events);
    EXPECT_EQ (controller->getPreview().getSequence().getLoopLength(), loop);
}

TEST_F (LibraryPreview, ASecondExportReplacesTheFile)
{
    controller->selectItem (itemEntry (0, "Rupak"), 980);
    controller->setLoopCount (1);
    const auto first = controller->getPreview().exportMidiFile();
    const auto oneCycle = juce::File (first).getSize();

    // The replacement keeps the permissions the user gave the file.
    ASSERT_EQ (::chmod (first.toRawUTF8(), 0600), 0);
    controller->setLoopCount (3);
    EXPECT_EQ (controller->getPreview().exportMidiFile(), first);
    EXPECT_GT (juce::File (first).getSize(), oneCycle);
    EXPECT_EQ (fileMode (first.toStdString()), 0600u);

    // No temporary file is left beside it.
    EXPECT_EQ (root.root().findChildFiles (juce::File::findFiles, false, "HalvexMIDI*").size(), 1);
}

// Without a writable data root the export goes to a folder of the user's own
// in the temporary folder (0700, a name nobody can take first), under its
// own name so that a drag still carries it. What others planted at that name
// in the shared temporary folder (a folder, or a link to a file of the user)
// neither stops the export nor is written through.
TEST_F (LibraryPreview, AnUnwritableRootSendsTheExportToAFolderOfTheUsersOwn)
{
    // A folder (not empty) where the file should go: it cannot be written over.
    ASSERT_TRUE (root.root().getChildFile ("HalvexMIDI.mid/keep").create());
    const auto temp = root.scratch().getChildFile ("tmp");
    ASSERT_TRUE (temp.createDirectory());
    const ScopedEnv tmpdir ("TMPDIR", temp.getFullPathName().toRawUTF8());
    controller->selectItem (itemEntry (0, "Rupak"), 980);

    const auto victim = root.scratch().getChildFile ("private.txt");
    ASSERT_TRUE (victim.replaceWithText ("private"));
    const auto planted = temp.getChildFile ("HalvexMIDI.mid");

    for (const bool link : { false, true })
    {
        planted.deleteRecursively();
        ASSERT_TRUE (link ? victim.createSymbolicLink (planted, false) : planted.getChildFile ("theirs").create());

        const juce::File file (controller->getPreview().exportMidiFile());
        EXPECT_EQ (file.getFileName(), "HalvexMIDI.mid") << link;
        const auto folder = file.getParentDirectory();
        EXPECT_EQ (folder.getParentDirectory().getFullPathName(), temp.getFullPathName()) << link;
        EXPECT_EQ (fileMode (folder.getFullPathName().toStdString()), 0700u) << link;
        EXPECT_TRUE (readMidi (file).read) << link;

        EXPECT_EQ (victim.loadFileAsString(), "private") << link;
        EXPECT_EQ (planted.isSymbolicLink(), link);
        EXPECT_EQ (planted.getChildFile ("theirs").existsAsFile(), ! link);
    }

    // Later exports replace the file in the same folder.
    const auto path = controller->getPreview().exportMidiFile();
    EXPECT_EQ (controller->getPreview().exportMidiFile(), path);
    EXPECT_EQ (juce::File (path).getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // And where neither can be written (the temporary folder is no folder), no path at all.
    const ScopedEnv notAFolder ("TMPDIR", victim.getFullPathName().toRawUTF8());
    EXPECT_TRUE (controller->getPreview().exportMidiFile().isEmpty());
}

TEST (LoopCount, HeldToOneTo999)
{
    TestDataRoot root;
    root.writeStandardLibrary();
    ZYController controller (nullptr);
    const std::pair<int, int> cases[] = { { 4, 4 }, { 0, 1 }, { -3, 1 }, { 999, 999 }, { 1000, 999 } };

    for (const auto& [given, held] : cases)
    {
        controller.setLoopCount (given);
        EXPECT_EQ (controller.getLoopCount(), held) << given;
    }
}

TEST_F (LibraryPreview, SelectionHandsOutTheFirstLayoutOfACycleOnly)
{
    const auto teentaal = itemEntry (0, "Teentaal");
    const auto* layout = controller->selectItem (teentaal, 980);
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (layout->entries(), 16u); // one element a beat

    // Too narrow a pane has no view.
    EXPECT_EQ (controller->selectItem (teentaal, 20), nullptr);

    // A stroke (not a cycle or pattern) of the Bols folder: selected, without a view.
    juce::String bolsId;

    for (const auto& top : QBListText::parse (QBCompositionsMgr::instance().getFolderListText ("Tabla")))
        for (const auto& sub : QBListText::parse (QBCompositionsMgr::instance().getSubFolderListText (
                 "Tabla", QBCatalogueIdentity::resolveFolder (top.identity))))
            if (sub.name == RWCString ("Bols"))
                bolsId = sub.identity.data();

    ASSERT_TRUE (bolsId.isNotEmpty());
    const auto strokes = QBListText::parse (QBCompositionsMgr::instance().getItemListText (
        "Tabla", QBCatalogueIdentity::resolveFolder (bolsId.toRawUTF8())));
    ASSERT_FALSE (strokes.empty());
    const juce::String stroke (strokes.front().identity.data());

    EXPECT_EQ (controller->selectItem (stroke, 980), nullptr);
    EXPECT_EQ (controller->getLibrarian().getSelectedItemId(), stroke);
}
