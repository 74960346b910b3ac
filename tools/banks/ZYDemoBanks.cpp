/*
 * Builds the demo instruments and their catalogues in memory and turns them into file text with
 * the engine's own writer. Each builder makes an instrument and a Library, places folders, strokes
 * and sequences in it, and hands the catalogue over with attachTo. Strokes are made before the
 * sequences that refer to them. componentsText streams an instrument inside a QBComponentsFile,
 * and compositionText streams a composition. writeAll and writeCompositions first gather every
 * name and text pair, then writeFiles writes them one by one and throws at the first failure;
 * files already renamed into place stay written.
 */
#include "ZYDemoBanks.h"
#include "ZYDemoLibrary.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "catalogue/QBContainer.h"
#include "catalogue/QBFactory.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "components/QBComponentsFile.h"
#include "compositions/QBComposition.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "loops/QBLoopRange.h"
#include "loops/QBSequencedPoint.h"
#include "notes/QBSwar.h"
#include "notes/QBSwarManager.h"
#include "ornaments/QBSpecificSequence.h"
#include "persist/QBClassRegistration.h"
#include "rhythm/QBBar.h"
#include "rhythm/QBMelodicStroke.h"
#include "rhythm/QBRhythmicCycle.h"
#include "rhythm/QBRhythmicPattern.h"
#include "rhythm/QBSequencedItem.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpostream.h"
#include "strokes/QBAnyStroke.h"
#include "tracks/QBTrack.h"

namespace ZYDemoBanks
{
namespace
{

// Shorthand for a GTFraction n/d with a denominator of 1 by default, so frac (16) is the whole
// number 16 and frac (1, 8) is one eighth.
GTFraction frac (std::int32_t n, std::uint32_t d = 1)
{
    return GTFraction (n, d);
}

QBSwar* swar (unsigned index)
{
    // Builds the swar manager's tables before every lookup, so a builder can fetch a swar without
    // any setup call first.
    QBSwarManager::instance().buildTables();
    return QBSwarManager::instance().swarAt (index);
}

// A note of the wind's "Main" sound, named `name`; its texts and marks come from the swar.
QBMelodicStroke* note (Library& library, QBFolder* folder, QBInstrument& instrument, unsigned swarIndex,
                       const char* name)
{
    auto* stroke = new QBMelodicStroke;
    stroke->setName (name);
    // A single stroke: the instrument's "Main" sound at the given swar, with empty text and both
    // trailing arguments 0.
    stroke->getStrokes().addUnlessEqual (new QBAnyStroke (instrument.findSound ("Main"), swar (swarIndex), "", 0, 0));
    // place sets the stroke's folder and adds it to the catalogue; if the folder already holds
    // that name, it deletes the stroke and throws std::logic_error.
    return library.place (folder, stroke);
}

template <class T>
T* sequence (Library& library, QBFolder* folder, const char* name, const GTFraction& length,
             std::initializer_list<QBRhythmicItem*> items, const GTFraction& tempo = frac (120))
{
    auto* s = new T;
    s->setName (name);
    s->setTempo (tempo);
    // Every item gets an equal share of the sequence, and the shares add up to 1. For example,
    // Teentaal's 16 bols each get 1/16 of length 16, which is one beat each, and Rupak's 7 bols
    // each get 1/7 of length 7.
    const GTFraction share = GTFraction (1, static_cast<std::uint32_t> (items.size()));
    for (QBRhythmicItem* item : items)
        s->appendElement (new QBSequencedItem (item, 0, share, s));
    // The length is set only after every element is appended, and the sequence is placed last,
    // once it is complete.
    s->setLength (length);
    return library.place (folder, s);
}

} // namespace

std::unique_ptr<QBInstrument> tablaInstrument()
{
    // A rhythmic instrument with three parts. Each sound is given only a fixed key from 36 to 42
    // and no swar range.
    auto instrument = std::make_unique<QBRhythmicInstrument>();
    instrument->setName ("Tabla");
    instrument->setNoteNameStyle (1);
    // The keys of the demo's tabla samples.
    auto* left = new QBInstrumentPart ("Left Hand");
    instrument->addPart (left);
    left->addSound ("Ge", nullptr, nullptr, 40);
    left->addSound ("Ke", nullptr, nullptr, 41);
    auto* right = new QBInstrumentPart ("Right Hand");
    instrument->addPart (right);
    right->addSound ("Na", nullptr, nullptr, 38);
    right->addSound ("Tin", nullptr, nullptr, 39);
    right->addSound ("Ta", nullptr, nullptr, 42);
    right->addSound ("Tit", nullptr, nullptr, 37);
    auto* main = new QBInstrumentPart ("Main");
    instrument->addPart (main);
    main->addSound ("Main", nullptr, nullptr, 36);
    return instrument;
}

std::unique_ptr<QBInstrument> tabla()
{
    std::unique_ptr<QBInstrument> instrument = tablaInstrument();
    QBInstrument& t = *instrument;
    // A single-root library, so setRest below makes the rest item both the catalogue's and the
    // root folder's.
    Library library ("Root", true);
    QBFolder* bols = library.folder ("Bols");
    // A bol plays its listed sounds together, so DHA sounds Ge and Na at once.
    QBMelodicStroke* dha = bol (library, bols, t, "DHA", { "Ge", "Na" });
    QBMelodicStroke* dhin = bol (library, bols, t, "DHIN", { "Ge", "Tin" });
    QBMelodicStroke* tin = bol (library, bols, t, "TIN", { "Tin" });
    QBMelodicStroke* ta = bol (library, bols, t, "TA", { "Ta" });
    QBMelodicStroke* na = bol (library, bols, t, "NA", { "Na" });
    QBMelodicStroke* ge = bol (library, bols, t, "GE", { "Ge" });
    QBMelodicStroke* ke = bol (library, bols, t, "KE", { "Ke" });
    QBMelodicStroke* tit = bol (library, bols, t, "TIT", { "Tit" });
    // The same sounds at emphasis 7. No sequence uses it, so it exists only in the "Bols" folder.
    bol (library, bols, t, "DHA!", { "Ge", "Na" }, 7);
    // The rest stroke has no sounds. It is placed like any item and then registered as the rest.
    auto* rest = new QBMelodicStroke;
    rest->setName ("-");
    rest->setNameText ("-");
    library.place (bols, rest);
    library.setRest (rest);

    QBFolder* cycles = library.folder ("Cycles");
    auto* teentaal = sequence<QBRhythmicCycle> (
        library, cycles, "Teentaal", frac (16),
        { dha, dhin, dhin, dha, dha, dhin, dhin, dha, dha, tin, tin, ta, ta, dhin, dhin, dha });
    // Bars start at beats 1, 5, 9 and 13, which splits the 16 beats into four bars of 4, with the
    // khali on the third.
    teentaal->addBar (new QBTali (frac (1)));
    teentaal->addBar (new QBTali (frac (5)));
    teentaal->addBar (new QBKhali (frac (9)));
    teentaal->addBar (new QBTali (frac (13)));
    teentaal->setStartBeat (frac (1));
    teentaal->setDescription ("#T:2-4 Teentaal theka");
    // The text is interned as kind 3 of the catalogue's symbols, and Rupak gets the same tag
    // below.
    library.tag (teentaal, "Practice Cycle");
    auto* rupak = sequence<QBRhythmicCycle> (library, cycles, "Rupak", frac (7), { tin, tin, na, dhin, na, dhin, na });
    rupak->addBar (new QBKhali (frac (1)));
    rupak->addBar (new QBTali (frac (4)));
    rupak->addBar (new QBTali (frac (6)));
    rupak->setStartBeat (frac (1));
    library.tag (rupak, "Practice Cycle");

    QBFolder* patterns = library.folder ("Patterns");
    sequence<QBRhythmicPattern> (library, patterns, "Tihai 5/7", frac (5), { dha, tit, ge, dha, tit, ge, dha });
    auto* kaida =
        sequence<QBRhythmicPattern> (library, patterns, "Kaida", frac (4), { dha, dha, tit, ge, na, dha, tit, ge });
    kaida->setPlayWindow (frac (100));
    auto* kaidaB =
        sequence<QBRhythmicPattern> (library, patterns, "Kaida B", frac (4), { ta, ta, tit, ke, na, ta, tit, ke });
    kaidaB->setPlayWindow (frac (50100));
    // Built by hand because its shares are unequal. Four Kaida elements of 1/8 each (second
    // argument 0 to 3), then Kaida B and DHA at 1/4 each, add up to 1 over length 4.
    auto* layout = new QBRhythmicPattern;
    layout->setName ("Kaida layout");
    for (unsigned i = 0; i < 4; ++i)
        layout->appendElement (new QBSequencedItem (kaida, i, frac (1, 8), layout));
    layout->appendElement (new QBSequencedItem (kaidaB, 0, frac (1, 4), layout));
    layout->appendElement (new QBSequencedItem (dha, 0, frac (1, 4), layout));
    layout->setLength (frac (4));
    library.place (patterns, layout);
    // Four elements that all refer to the Teentaal cycle, each with second argument 2 and a share
    // of 1/4.
    auto* thekaRef = new QBRhythmicPattern;
    thekaRef->setName ("Theka ref");
    for (unsigned i = 0; i < 4; ++i)
        thekaRef->appendElement (new QBSequencedItem (teentaal, 2, frac (1, 4), thekaRef));
    thekaRef->setLength (frac (4));
    library.place (patterns, thekaRef);
    auto* swell = sequence<QBRhythmicPattern> (library, patterns, "Swell", frac (4), { dha, ge, na, ke });
    swell->appendExpressionPoint (new QBSequencedPoint (1, 0, 127));
    swell->appendExpressionPoint (new QBSequencedPoint (4, 100, 40));

    // attachTo clears the Library's catalogue pointer, so all placing, tagging and rest setting
    // must happen before it.
    library.attachTo (t);
    return instrument;
}

namespace
{

// The wind "General" with its part "Main" of base key `baseKey` holding the sound "Main".
std::unique_ptr<QBInstrument> general (std::int16_t baseKey, bool drone)
{
    auto instrument = std::make_unique<QBWindInstrument>();
    instrument->setName ("General");
    auto* main = new QBInstrumentPart ("Main");
    main->setBaseKey (baseKey);
    instrument->addPart (main);
    main->addSound ("Main", swar (48), swar (84), 0);
    // The drone adds a second part with base key 48 on alternate channel 1. Its "Jawari" sound
    // covers swars 48 to 72, while "Main" covers 48 to 84.
    if (drone)
    {
        auto* part = new QBInstrumentPart ("Drone");
        part->setBaseKey (48);
        part->setAltChannel (1);
        instrument->addPart (part);
        part->addSound ("Jawari", swar (48), swar (72), 0);
    }
    return instrument;
}

} // namespace

std::unique_ptr<QBInstrument> bansuriAll()
{
    // Base key 72 with the drone part. "Bansuri" is not single-root, so the rest becomes only the
    // root folder's.
    std::unique_ptr<QBInstrument> instrument = general (72, true);
    QBInstrument& g = *instrument;
    Library library ("Bansuri", false);
    QBFolder* notes = library.folder ("Notes");
    QBMelodicStroke* sa = note (library, notes, g, 60, "Sa");
    QBMelodicStroke* re = note (library, notes, g, 62, "Re");
    QBMelodicStroke* ga = note (library, notes, g, 64, "Ga");
    QBMelodicStroke* ma = note (library, notes, g, 66, "Ma tivra");
    QBMelodicStroke* pa = note (library, notes, g, 67, "Pa");
    QBMelodicStroke* dha = note (library, notes, g, 69, "Dha");
    QBMelodicStroke* ni = note (library, notes, g, 71, "Ni");
    QBMelodicStroke* upperSa = note (library, notes, g, 72, "Sa upper");
    // Re komal and Sa lower are placed in "Notes" but are used by no phrase.
    note (library, notes, g, 61, "Re komal");
    note (library, notes, g, 48, "Sa lower");
    // Unlike the tabla's rest, this one gets a name but no name text.
    auto* rest = new QBMelodicStroke;
    rest->setName ("-");
    library.place (notes, rest);
    library.setRest (rest);

    QBFolder* phrases = library.folder ("Phrases");
    auto* aaroh = sequence<QBRhythmicPattern> (library, phrases, "Aaroh", frac (8),
                                               { sa, re, ga, ma, pa, dha, ni, upperSa }, frac (90));
    aaroh->setWrapAt (frac (4));
    // Pa glides up two eighths of the swing into Dha, which is not struck again.
    aaroh->getElement (4)->ensureOverride();
    aaroh->getElement (4)->getOverride()->setMeend (2);

    library.attachTo (g);
    return instrument;
}

std::unique_ptr<QBInstrument> bansuriYaman()
{
    // Base key 60 and no drone. The Yaman library places its notes straight into "Phrases" and
    // sets no rest.
    std::unique_ptr<QBInstrument> instrument = general (60, false);
    QBInstrument& g = *instrument;
    Library library ("Yaman", false);
    QBFolder* phrases = library.folder ("Phrases");
    QBMelodicStroke* lowNi = note (library, phrases, g, 59, "Ni lower");
    QBMelodicStroke* re = note (library, phrases, g, 62, "Re");
    QBMelodicStroke* ga = note (library, phrases, g, 64, "Ga");
    QBMelodicStroke* sa = note (library, phrases, g, 60, "Sa");
    auto* pakad =
        sequence<QBRhythmicPattern> (library, phrases, "Pakad", frac (5), { lowNi, re, ga, re, sa }, frac (80));
    // Ga glides down two eighths of the swing into Re.
    pakad->getElement (2)->ensureOverride();
    pakad->getElement (2)->getOverride()->setMeend (-2);
    pakad->appendExpressionPoint (new QBSequencedPoint (1, 0, 100));
    pakad->appendExpressionPoint (new QBSequencedPoint (3, 0, 120));
    pakad->appendExpressionPoint (new QBSequencedPoint (5, 50, 90));

    library.attachTo (g);
    return instrument;
}

std::string componentsText (QBInstrument* instrument)
{
    // The engine's classes are registered on every call, so this works as the first serialisation
    // of a run.
    QBRegisterEngineClasses();
    QBComponentsFile file;
    file.setRoot (instrument);
    // A binary stream, so the writer's bytes reach the string unchanged on every platform.
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    stream << static_cast<const RWCollectable*> (&file);
    // The root is cleared before the file goes out of scope, and the caller keeps the instrument.
    file.setRoot (nullptr);
    return out.str();
}

namespace
{

// Writes each named text into the folder (made when missing) through a temporary file renamed into place;
// the names of the files written.
std::vector<std::string> writeFiles (const std::filesystem::path& folder,
                                     const std::vector<std::pair<std::string, std::string>>& files)
{
    std::error_code error;
    // The error_code overload is used so a failure becomes a std::runtime_error that names the
    // folder.
    std::filesystem::create_directories (folder, error);
    if (error)
        throw std::runtime_error ("cannot make the folder " + folder.string());
    std::vector<std::string> written;
    for (const auto& [name, text] : files)
    {
        const std::filesystem::path target = folder / name;
        // The temporary file sits in the same folder as the target, so the target changes only
        // through the rename, after the text is fully written.
        const std::filesystem::path temporary = folder / (name + ".tmp");
        {
            std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
            out << text;
            // Closing before the check makes a failed final flush count as a write failure.
            out.close();
            if (! out)
                throw std::runtime_error ("cannot write " + temporary.string());
        }
        std::filesystem::rename (temporary, target, error);
        if (error)
            throw std::runtime_error ("cannot write " + target.string());
        written.push_back (name);
    }
    return written;
}

// The sequence of that name in the instrument's current catalogue.
QBRhythmicSequence* demoSequence (QBInstrument& instrument, const char* name)
{
    // A linear scan of the current catalogue's items that returns the first sequence with that
    // name and throws std::logic_error if there is none.
    for (RWCollectable* member : instrument.getCurrentCatalogue()->getContainer().getItems())
        if (auto* sequence = dynamic_cast<QBRhythmicSequence*> (member))
            if (sequence->getName() == RWCString (name))
                return sequence;
    throw std::logic_error (std::string ("no demo sequence named ") + name);
}

std::string compositionText (const QBComposition& composition)
{
    QBRegisterEngineClasses();
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    rwWriteObject (stream, &composition);
    return out.str();
}

// The "Current Item" composition that previews the demo sequence under the alias.
std::string previewText (std::unique_ptr<QBInstrument> (*build)(), const char* itemName, const char* aliasName)
{
    // Each preview builds a fresh instrument. The text is produced before the function returns,
    // because the instrument, and with it the item, is destroyed at that point.
    std::unique_ptr<QBInstrument> instrument = build();
    QBRhythmicSequence* item = demoSequence (*instrument, itemName);
    // The composition is named by the alias and takes the item's own tempo and current length.
    QBComposition composition (aliasName, item, item->getTempo(), item->getCurrentLength());
    composition.setPreview (true);
    return compositionText (composition);
}

} // namespace

std::vector<std::string> writeAll (const std::filesystem::path& basesFolder)
{
    const struct
    {
        const char* name;
        std::unique_ptr<QBInstrument> (*build)();
    } banks[] = { { "Tabla.hvb", &tabla }, { "All.hvb", &bansuriAll }, { "Yaman.hvb", &bansuriYaman } };
    std::vector<std::pair<std::string, std::string>> files;
    // Each instrument is built, serialised and destroyed before the next one. All texts exist
    // before any file is written, so a failure while building writes nothing.
    for (const auto& bank : banks)
    {
        std::unique_ptr<QBInstrument> instrument = bank.build();
        files.emplace_back (bank.name, componentsText (instrument.get()));
    }
    return writeFiles (basesFolder, files);
}

std::vector<std::pair<std::string, std::string>> compositionTexts()
{
    std::vector<std::pair<std::string, std::string>> files;
    // The tabla is built separately for each of its two previews.
    files.emplace_back ("Teentaal.krc", previewText (&tabla, "Teentaal", "Tabla"));
    files.emplace_back ("Kaida layout.krc", previewText (&tabla, "Kaida layout", "Bols"));
    files.emplace_back ("Aaroh.krc", previewText (&bansuriAll, "Aaroh", "Bansuri"));
    files.emplace_back ("Pakad.krc", previewText (&bansuriYaman, "Pakad", "Bansuri"));

    // A composition with no item: only a name, tempo 95, length 16, a text and two tracks that
    // belong to it.
    QBComposition take;
    take.setName ("Take");
    take.setTempo (frac (95));
    take.setLength (frac (16));
    take.setTextH ("two plain tracks");
    take.addTrack (new QBTrack (&take, "Drone"));
    take.addTrack (new QBTrack (&take, "Clicks"));
    take.addLoopRange (new QBLoopRange (480, 1920, 1, &take));
    files.emplace_back ("Take.krc", compositionText (take));
    return files;
}

std::vector<std::string> writeCompositions (const std::filesystem::path& folder)
{
    return writeFiles (folder, compositionTexts());
}

} // namespace ZYDemoBanks
