#pragma once
// Test support: a small library of a drum, built in memory as a bank maker builds one, in the shapes the
// loader must survive: objects the item set does not hold (a sub-pattern played as a window, a folder
// above a sub-folder), compositions kept in the catalogue's spare list, and, through the stream edits of
// support/engine/StreamTextEdit.h, objects that a file names for a second owner.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/QBContainer.h"
#include "catalogue/QBFactory.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "compositions/QBComposition.h"
#include "support/engine/ComponentsTestSupport.h"
#include "support/engine/StreamTextEdit.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "ornaments/QBSpecificSequence.h"
#include "persist/QBReadingContext.h"
#include "rhythm/QBBar.h"
#include "rhythm/QBMelodicStroke.h"
#include "rhythm/QBRhythmicCycle.h"
#include "rhythm/QBRhythmicPattern.h"
#include "rhythm/QBSequencedItem.h"
#include "strokes/QBAnyStroke.h"
#include "tracks/QBInstrumentTrack.h"

namespace craftedlib
{

// What the library holds besides its plain items.
struct Shape
{
    // The keys of the sounds "Ge", "Na" and "Tin" (a second file of the instrument may bring other keys).
    std::int16_t geKey = 40;
    std::int16_t naKey = 38;
    std::int16_t tinKey = 39;
    // Pattern "Layout" plays sub-pattern "Kaida" as a window; Kaida and its strokes "KI" and "TE" are in no
    // folder of the catalogue and not in its item set.
    bool windowOutsideTheSet = false;
    // The spare list holds a composition whose tracks play one instrument.
    int tracksSharingAnInstrument = 0;
    // The spare list holds a composition whose track lists an instrument among its extra objects and plays
    // it.
    bool trackPlaysAnInstrumentOfItsExtraList = false;
    // Folder "Bols" sits under a folder "Elsewhere" that the catalogue does not hold.
    bool parentOutsideTheCatalogue = false;
};

// The instrument of a component file, and what its catalogue refers to without holding it (deleted after
// the instrument, as the engine's keeper of unowned objects deletes them after the catalogues).
struct Library
{
    Library() = default;
    Library (Library&&) = default;
    ~Library()
    {
        instrument.reset();
        QBClearingScope clearing;
        unowned.clear();
    }

    std::string text() const { return comptest::componentsText (instrument.get()); }

    std::unique_ptr<QBInstrument> instrument;
    std::vector<std::unique_ptr<RWCollectable>> unowned;
};

inline GTFraction frac (std::int32_t n, std::uint32_t d = 1)
{
    return GTFraction (n, d);
}

// A stroke item playing the sounds together.
inline QBMelodicStroke* bol (QBInstrument& instrument, const char* name, std::initializer_list<const char*> sounds)
{
    auto* stroke = new QBMelodicStroke;
    stroke->setName (name);
    stroke->setNameText (name);
    for (const char* sound : sounds)
        stroke->getStrokes().addUnlessEqual (new QBAnyStroke (instrument.findSound (sound), nullptr, "", 0, 0));
    return stroke;
}

template <class T>
T* sequenceOf (const char* name, std::initializer_list<QBRhythmicItem*> items)
{
    auto* s = new T;
    s->setName (name);
    const GTFraction share (1, static_cast<std::uint32_t> (items.size()));
    for (QBRhythmicItem* item : items)
        s->appendElement (new QBSequencedItem (item, 0, share, s));
    s->setLength (frac (static_cast<std::int32_t> (items.size())));
    return s;
}

// The drum `name` (fixed keys): part "Left Hand" with "Ge", part "Right Hand" with "Na" and "Tin"; one root
// with the folders "Bols" (DHA, TIN) and "Patterns": "Theka" (DHA TIN DHA TIN, its first two elements with
// strokes of their own) and the cycle "Teentaal" (DHA TIN TIN DHA, tali on 1 and 4, khali on 3).
inline Library library (const char* name, const Shape& shape = {})
{
    cattest::registerTestItems();
    Library lib;
    lib.instrument = std::make_unique<QBRhythmicInstrument>();
    QBInstrument& drum = *lib.instrument;
    drum.setName (name);
    auto* left = new QBInstrumentPart ("Left Hand");
    drum.addPart (left);
    left->addSound ("Ge", nullptr, nullptr, shape.geKey);
    auto* right = new QBInstrumentPart ("Right Hand");
    drum.addPart (right);
    right->addSound ("Na", nullptr, nullptr, shape.naKey);
    right->addSound ("Tin", nullptr, nullptr, shape.tinKey);

    auto* catalogue = new QBFactory;
    QBContainer& container = catalogue->getContainer();
    container.setSingleRoot (true);
    QBRootFolder* root = container.addRootFolder (new QBRootFolder ("Root"));
    root->setCatalogue (catalogue);
    auto folder = [&] (const char* folderName, QBFolder* parent) {
        auto* sub = new QBSubFolder (folderName, parent);
        sub->setCatalogue (catalogue);
        parent->getSubFolders().insert (sub);
        container.getSubFolders().insert (sub);
        return sub;
    };
    auto place = [&] (QBFolder* f, QBRhythmicItem* item) {
        item->setFolder (f);
        f->getItems().insert (item);
        container.getItems().insert (item);
    };

    QBFolder* above = root;
    if (shape.parentOutsideTheCatalogue)
    {
        auto* elsewhere = new QBSubFolder ("Elsewhere", root);
        elsewhere->setCatalogue (catalogue);
        lib.unowned.emplace_back (elsewhere);
        above = elsewhere;
    }
    QBFolder* bols = folder ("Bols", above);
    QBMelodicStroke* dha = bol (drum, "DHA", { "Ge", "Na" });
    QBMelodicStroke* tin = bol (drum, "TIN", { "Tin" });
    place (bols, dha);
    place (bols, tin);

    QBFolder* patterns = folder ("Patterns", root);
    auto* theka = sequenceOf<QBRhythmicPattern> ("Theka", { dha, tin, dha, tin });
    theka->getElement (0)->ensureOverride();
    theka->getElement (1)->ensureOverride();
    place (patterns, theka);
    auto* teentaal = sequenceOf<QBRhythmicCycle> ("Teentaal", { dha, tin, tin, dha });
    teentaal->addBar (new QBTali (frac (1)));
    teentaal->addBar (new QBKhali (frac (3)));
    teentaal->addBar (new QBTali (frac (4)));
    teentaal->setStartBeat (frac (1));
    place (patterns, teentaal);

    if (shape.windowOutsideTheSet)
    {
        QBMelodicStroke* ki = bol (drum, "KI", { "Ge" });
        QBMelodicStroke* te = bol (drum, "TE", { "Tin" });
        auto* kaida = sequenceOf<QBRhythmicPattern> ("Kaida", { ki, te, ki, te });
        kaida->setPlayWindow (frac (100)); // shares 0 to 1: the whole of it
        lib.unowned.emplace_back (ki);
        lib.unowned.emplace_back (te);
        lib.unowned.emplace_back (kaida);
        place (patterns, sequenceOf<QBRhythmicPattern> ("Layout", { kaida, dha }));
    }

    // The spare list is only ever filled by a read: the builder fills it as one would.
    auto& spare = const_cast<RWOrdered&> (container.getSpareList());
    if (shape.tracksSharingAnInstrument > 0)
    {
        auto played = std::make_unique<QBRhythmicInstrument>();
        played->setName ("Played");
        auto* composition = new QBComposition;
        for (int i = 0; i < shape.tracksSharingAnInstrument; ++i)
        {
            auto* track = new QBInstrumentTrack ("Tabla", composition, theka);
            track->setInstrument (played.get(), false);
            composition->addTrack (track);
        }
        spare.insert (composition);
        lib.unowned.push_back (std::move (played));
    }
    if (shape.trackPlaysAnInstrumentOfItsExtraList)
    {
        auto* composition = new QBComposition;
        auto* track = new QBInstrumentTrack ("Tabla", composition, theka);
        auto* listed = new QBRhythmicInstrument;
        listed->setName ("Listed");
        track->addExtraObject (listed); // the track's to delete
        track->setInstrument (listed, false);
        composition->addTrack (track);
        spare.insert (composition);
    }

    drum.attachFactory (catalogue);
    return lib;
}

// The text of a library file edited so that the frame `replaced` names the object of `named` instead.
inline std::string secondOwner (const std::string& text, const streamedit::Frame& replaced,
                                const streamedit::Frame& named)
{
    return streamedit::replaceByReference (text, replaced, named.entry);
}

// The frames of overrides (class 157) and of stroke sets (class 159) in a text.
inline std::vector<streamedit::Frame> overrides (const std::string& text)
{
    return streamedit::framesOf (text, QBSpecificSequence::classID);
}

inline streamedit::Frame strokeSetIn (const std::string& text, const streamedit::Frame& holder)
{
    const std::vector<streamedit::Frame> sets = streamedit::framesOf (text, 159, &holder);
    EXPECT_FALSE (sets.empty()) << "no stroke set in the frame of class " << holder.id;
    return sets.empty() ? streamedit::Frame() : sets.front();
}

// Damaged files of the library of the drum "Dollu".

// Element 1 of Theka names element 0's override instead of its own.
inline std::string elementNamesAnotherElementsOverride()
{
    const std::string text = library ("Dollu").text();
    const std::vector<streamedit::Frame> found = overrides (text);
    return secondOwner (text, found.at (1), found.at (0));
}

// The override of element 1 names the stroke set of element 0's override.
inline std::string overrideNamesAnotherOverridesStrokeSet()
{
    const std::string text = library ("Dollu").text();
    const std::vector<streamedit::Frame> found = overrides (text);
    return secondOwner (text, strokeSetIn (text, found.at (1)), strokeSetIn (text, found.at (0)));
}

// The override of element 1 names the stroke set that the stroke item DHA holds in place.
inline std::string overrideNamesAStrokeItemsOwnSet()
{
    const std::string text = library ("Dollu").text();
    const std::vector<streamedit::Frame> strokes = streamedit::framesOf (text, QBMelodicStroke::classID);
    return secondOwner (text, strokeSetIn (text, overrides (text).at (1)), strokeSetIn (text, strokes.at (0)));
}

// A track of a composition in the spare list plays the instrument its own extra objects hold.
inline std::string trackPlaysAnInstrumentItsExtraListOwns()
{
    Shape shape;
    shape.trackPlaysAnInstrumentOfItsExtraList = true;
    return library ("Dollu", shape).text();
}

// The second marker of Teentaal is a fraction.
inline std::string cycleWithAFractionAmongItsMarkers()
{
    const std::string text = library ("Dollu").text();
    const GTFraction fraction (3, 1);
    return streamedit::replaceFrame (text, streamedit::framesOf (text, QBKhali::classID).at (0),
                                     streamtest::write (&fraction));
}

// The top object is a list of the kit holding a whole component file.
inline std::string plainListOnTop()
{
    const Library lib = library ("Dollu");
    QBComponentsFile file;
    file.setRoot (lib.instrument.get());
    RWOrdered top;
    top.insert (&file);
    const std::string text = streamtest::write (&top);
    top.clear();
    return text;
}

} // namespace craftedlib
