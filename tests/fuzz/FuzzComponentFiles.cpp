// Fuzz harness: component files (".hvb") loaded as the plug-in loads the banks of a program, and what the
// librarian and the preview then do with them.
//
// Input: the bytes of one component file, as it lies on disk. A line that is exactly "#next-component-file"
// (its line end "\n" or "\r\n") ends the first file; the bytes after it are a second file in the same
// "Bases" folder, loaded after the first (a second bank of the same instrument joins its catalogue to it).
//
// Both files are loaded through the components manager from the "Bases" folder of this process's data
// root. Then, for every instrument that a built-in alias answers: its folders and items are listed through
// the compositions manager's list texts, as the librarian walks them (no deeper than the librarian goes);
// every item is selected and its view built for the sequence pane's width, and the pane's cells read; every
// sequence gets its preview composition, and two cycles of it are rendered into a MIDI pattern sequence
// and looked up around the loop end as the audio path plays them, once for each kind of sound set that the
// aliases of the instrument give the preview. Last everything is unloaded as at the unload of the plug-in, so that
// each input starts from a freshly loaded engine.
//
// An engine call may fail with an exception derived from std::exception (the plug-in catches those in
// one place and goes on); anything else the engine does wrong is a finding.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "FuzzLibraryState.h"
#include "ZYLibrarian.h"
#include "catalogue/QBCatalogueIdentity.h"
#include "catalogue/QBFolder.h"
#include "catalogue/QBListText.h"
#include "components/QBComponentsMgr.h"
#include "compositions/QBCompositionsMgr.h"
#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentAlias.h"
#include "midi/ZYMidiSequence.h"
#include "playback/QBMIDIPatch.h"
#include "rhythm/QBRhythmicItem.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rw/RWCollectableAssociation.h"
#include "tracks/QBInstrumentTrack.h"
#include "views/QBViewElement.h"
#include "views/QBViewElementFormat.h"
#include "views/QBViewLayout.h"
#include "views/QBViewLayouts.h"

namespace
{

constexpr std::string_view nextFileLine = "#next-component-file";
// The width of the sequence pane's cells, for which it asks for an item's view.
constexpr int paneWidth = 800;
// The preview renders two cycles; the audio path reads blocks of this many ticks.
constexpr int previewCycles = 2;
constexpr int blockTicks = 480;

// The input cut at its first line that is exactly the separator line: the first file, and the second when
// there is one.
std::vector<std::string_view> splitFiles (std::string_view input)
{
    std::size_t lineStart = 0;
    while (lineStart <= input.size())
    {
        std::size_t lineEnd = input.find ('\n', lineStart);
        const bool last = lineEnd == std::string_view::npos;
        if (last)
            lineEnd = input.size();
        std::string_view line = input.substr (lineStart, lineEnd - lineStart);
        if (! line.empty() && line.back() == '\r')
            line.remove_suffix (1);
        if (line == nextFileLine)
            return { input.substr (0, lineStart), last ? std::string_view() : input.substr (lineEnd + 1) };
        if (last)
            break;
        lineStart = lineEnd + 1;
    }
    return { input };
}

void writeFile (const std::string& path, std::string_view bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data(), static_cast<std::streamsize> (bytes.size()));
}

template <typename Call>
void callEngine (Call&& call)
{
    try
    {
        call();
    }
    catch (const std::exception&)
    {
        // A failed engine call: the plug-in reports it and goes on.
    }
}

// The folders and items of an instrument's library, as the librarian walks the list texts.
class LibraryWalk
{
public:
    explicit LibraryWalk (const RWCString& aliasName) : alias_ (aliasName) {}

    void walk()
    {
        QBCompositionsMgr& manager = QBCompositionsMgr::instance();
        for (const QBListEntry& root : QBListText::parse (manager.getFolderListText (alias_)))
            walkFolder (root, 0);
    }

    // Each item once, in the order first listed.
    const std::vector<QBRhythmicItem*>& items() const { return items_; }

private:
    void walkFolder (const QBListEntry& entry, int depth)
    {
        if (depth >= ZYLibrarian::maxFolderDepth)
            return;
        const QBFolder* folder = QBCatalogueIdentity::resolveFolder (entry.identity);
        if (folder == nullptr)
            return;
        (void) folder->getName();
        QBCompositionsMgr& manager = QBCompositionsMgr::instance();
        for (const QBListEntry& itemEntry : QBListText::parse (manager.getItemListText (alias_, folder)))
            if (QBRhythmicItem* item = QBCatalogueIdentity::resolveItem (itemEntry.identity))
                if (seen_.insert (item).second)
                    items_.push_back (item);
        for (const QBListEntry& sub : QBListText::parse (manager.getSubFolderListText (alias_, folder)))
            walkFolder (sub, depth + 1);
    }

    RWCString alias_;
    std::set<const QBRhythmicItem*> seen_;
    std::vector<QBRhythmicItem*> items_;
};

// Selects the item and reads its view, as the sequence pane shows it.
void selectItem (QBRhythmicItem* item)
{
    QBCompositionsMgr& manager = QBCompositionsMgr::instance();
    manager.setCurrentItem (item);
    manager.buildViewLayouts (1, paneWidth);
    const QBViewLayouts* layouts = manager.getViewLayouts (1);
    const QBViewLayout* layout = layouts == nullptr ? nullptr : layouts->at (0);
    if (layout == nullptr)
        return;
    for (std::size_t i = 0; i < layout->entries(); ++i)
        if (const QBViewElement* element = layout->getElement (i))
        {
            (void) element->getName();
            (void) element->getLabel();
            if (const QBViewElementFormat* format = element->getFormat (0))
                (void) format->getRects().size();
        }
}

// What a render takes from the sound set of the preview track: whether it speaks syllables, glides, keys
// notes from their swar, the octave of the part "Main", and the transposition. Sound sets that differ only
// in what no render reads (bank, program, sound-bank file) render the same events.
using SoundSet = std::tuple<bool, bool, bool, std::int32_t, std::int32_t>;

SoundSet soundSetOf (QBInstrumentTrack& track)
{
    const QBMIDIPatch* patch = track.getPatch();
    if (patch == nullptr)
        return { false, false, track.isKeyFromSwar(), 0, track.getTransposition() };
    const RWCString name = patch->getName();
    return { name == RWCString ("Bols") || name == RWCString ("Konnakol"), patch->noPitchBend, track.isKeyFromSwar(),
             patch->mainOctave, track.getTransposition() };
}

// Previews the sequence under the alias, unless a preview under another alias rendered with the same
// sound set.
void preview (QBRhythmicItem* item, const RWCString& aliasName, std::set<SoundSet>& played)
{
    QBCompositionsMgr& manager = QBCompositionsMgr::instance();
    manager.selectInstrument (aliasName);
    manager.setCurrentItem (item);
    QBInstrumentTrack* track = manager.newPreviewComposition (item);
    if (track == nullptr || ! played.insert (soundSetOf (*track)).second)
        return;

    ZYMidiSequence sequence;
    struct OutputScope
    {
        QBInstrumentTrack& t;
        ~OutputScope() { t.setOutput (nullptr); }
    } scope { *track };
    track->setOutput (&sequence);
    track->render (1, 1, previewCycles);
    sequence.rebuildTimeIndex();

    const auto loop = static_cast<std::uint64_t> (sequence.getLoopLength() > 0 ? sequence.getLoopLength() : 0);
    juce::MidiBuffer block;
    sequence.getEventsInRange (0, blockTicks, blockTicks, block);
    if (loop > blockTicks)
        sequence.getEventsInRange (loop - blockTicks / 2, loop + blockTicks / 2, blockTicks, block);
}

// The built-in aliases that answer the instrument.
std::vector<RWCString> aliasesOf (const QBInstrument* instrument)
{
    const QBComponentsMgr& components = QBComponentsMgr::instance();
    std::vector<RWCString> names;
    for (const RWCollectableAssociation* pair : components.getAliases())
    {
        const RWCString name = static_cast<const QBInstrumentAlias*> (pair->value())->getName();
        if (components.instrumentForAlias (name) == instrument)
            names.push_back (name);
    }
    return names;
}

void useLibrary()
{
    std::vector<const QBInstrument*> instruments;
    for (const RWCollectableAssociation* pair : QBComponentsMgr::instance().getInstruments())
        instruments.push_back (static_cast<const QBInstrument*> (pair->value()));

    for (const QBInstrument* instrument : instruments)
    {
        const std::vector<RWCString> aliases = aliasesOf (instrument);
        if (aliases.empty())
            continue; // no program reaches it
        LibraryWalk library (aliases.front());
        callEngine ([&] { library.walk(); });
        for (QBRhythmicItem* item : library.items())
        {
            callEngine ([&] { selectItem (item); });
            if (! item->isSequence())
                continue;
            std::set<SoundSet> played;
            for (const RWCString& alias : aliases)
                callEngine ([&] { preview (item, alias, played); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzzlib::dataRoot();
    const std::vector<std::string_view> files =
        splitFiles (std::string_view (reinterpret_cast<const char*> (data), size));

    const char* const names[] = { "First.hvb", "Second.hvb" };
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        paths.push_back (fuzzlib::basesPath (names[i]));
        writeFile ((fuzzlib::dataRoot() / "Bases" / names[i]).string(), files[i]);
    }
    for (const std::string& path : paths)
        callEngine ([&] { QBComponentsMgr::instance().loadComponentsFile (RWCString (path.c_str())); });

    useLibrary();

    fuzzlib::unloadLibrary();
    std::error_code ignored;
    for (const char* name : names)
        std::filesystem::remove (fuzzlib::dataRoot() / "Bases" / name, ignored);
    return 0;
}
