#pragma once
// A tabla with long library items, for the benchmarks of rendering, loading and exporting items that
// grow: the instrument of the demo's tabla (fixed keys), one root folder with
//   "Bols"  the strokes DHA, DHIN, TIN, TA, NA, GE, KE, TIT and the rest "-";
//   "Long"  per size n asked for:
//           "Theka n"         n elements of 1/n, one beat each (n beats), playing the bols in turn;
//           "Theka n points"  the same with an expression point every 4 beats (values 120 and 40 in
//                             turn, so that each ramp between two points steps through 80 values);
//           "Echo n"          n elements of 1/n, element i playing element i of "Theka n";
//           "Copy n"          the elements of "Theka n" once more: an item as long as "Echo n" whose
//                             elements play strokes.
// The instrument is written as a component file (its text, or a file read through the components
// manager, which registers it for the preview composition).

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/QBContainer.h"
#include "catalogue/QBFactory.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "components/QBComponentsFile.h"
#include "components/QBComponentsMgr.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "loops/QBSequencedPoint.h"
#include "persist/QBClassRegistration.h"
#include "rhythm/QBMelodicStroke.h"
#include "rhythm/QBRhythmicPattern.h"
#include "rhythm/QBSequencedItem.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"
#include "strokes/QBAnyStroke.h"

namespace benchlib
{

inline std::string longName (const char* kind, int n, const char* suffix = "")
{
    return std::string (kind) + " " + std::to_string (n) + suffix;
}

// The catalogue under construction.
class LongTabla
{
public:
    LongTabla() : instrument_ (std::make_unique<QBRhythmicInstrument>()), catalogue_ (new QBFactory)
    {
        QBRegisterEngineClasses();
        instrument_->setName ("Tabla");
        instrument_->setNoteNameStyle (1);
        auto* left = new QBInstrumentPart ("Left Hand");
        instrument_->addPart (left);
        left->addSound ("Ge", nullptr, nullptr, 40);
        left->addSound ("Ke", nullptr, nullptr, 41);
        auto* right = new QBInstrumentPart ("Right Hand");
        instrument_->addPart (right);
        right->addSound ("Na", nullptr, nullptr, 38);
        right->addSound ("Tin", nullptr, nullptr, 39);
        right->addSound ("Ta", nullptr, nullptr, 42);
        right->addSound ("Tit", nullptr, nullptr, 37);

        catalogue_->getContainer().setSingleRoot (true);
        root_ = catalogue_->getContainer().addRootFolder (new QBRootFolder ("Root"));
        root_->setCatalogue (catalogue_);
        QBFolder* bols = folder ("Bols");
        bols_ = { bol (bols, "DHA", { "Ge", "Na" }), bol (bols, "DHIN", { "Ge", "Tin" }), bol (bols, "TIN", { "Tin" }),
                  bol (bols, "TA", { "Ta" }),        bol (bols, "NA", { "Na" }),          bol (bols, "GE", { "Ge" }),
                  bol (bols, "KE", { "Ke" }),        bol (bols, "TIT", { "Tit" }) };
        auto* rest = new QBMelodicStroke;
        rest->setName ("-");
        rest->setNameText ("-");
        place (bols, rest);
        catalogue_->getContainer().setRestItem (rest);
        root_->setRestItem (rest);
        long_ = folder ("Long");
    }

    // "Theka n", and "Theka n points" with `points`.
    QBRhythmicPattern* addTheka (int n, bool points)
    {
        auto* theka = pattern (longName ("Theka", n, points ? " points" : ""), n);
        for (int i = 0; i < n; ++i)
            theka->appendElement (new QBSequencedItem (bols_[static_cast<std::size_t> (i) % bols_.size()], 0,
                                                       GTFraction (1, static_cast<std::uint32_t> (n)), theka));
        if (points)
            for (int beat = 0; beat < n; beat += 4)
                theka->appendExpressionPoint (new QBSequencedPoint (beat + 1, 0, (beat / 4) % 2 == 0 ? 120 : 40));
        return place (long_, theka);
    }

    // "Echo n" or "Copy n" of an existing "Theka n".
    QBRhythmicPattern* addEcho (QBRhythmicPattern* theka, int n) { return place (long_, echo (theka, n)); }
    QBRhythmicPattern* addCopy (QBRhythmicPattern* theka, int n) { return place (long_, copy (theka, n)); }

    // Element i of the echo plays element i of the theka.
    static QBRhythmicPattern* echo (QBRhythmicPattern* theka, int n)
    {
        auto* echo = pattern (longName ("Echo", n), n);
        for (int i = 0; i < n; ++i)
            echo->appendElement (new QBSequencedItem (theka, static_cast<unsigned> (i),
                                                      GTFraction (1, static_cast<std::uint32_t> (n)), echo));
        return echo;
    }

    // The theka's elements once more, playing the same strokes.
    static QBRhythmicPattern* copy (QBRhythmicPattern* theka, int n)
    {
        auto* copy = pattern (longName ("Copy", n), n);
        for (int i = 0; i < n; ++i)
        {
            const QBSequencedItem* element = theka->getElement (static_cast<std::size_t> (i));
            copy->appendElement (new QBSequencedItem (element->getItem(), 0, element->getFraction(), copy));
        }
        return copy;
    }

    // The component file's text, the catalogue attached to the instrument first.
    std::string componentsText()
    {
        attach();
        QBComponentsFile file;
        file.setRoot (instrument_.get());
        std::ostringstream out (std::ios::binary);
        RWpostream stream (out);
        stream << static_cast<const RWCollectable*> (&file);
        file.setRoot (nullptr);
        return out.str();
    }

    // The component file written into the temporary folder and read through the components manager,
    // which registers its instrument "Tabla" for the rest of the process; the registered instrument.
    QBInstrument* load (const char* fileName)
    {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / fileName;
        {
            std::ofstream out (path, std::ios::binary | std::ios::trunc);
            out << componentsText();
        }
        QBInstrument* registered = QBComponentsMgr::instance().loadComponentsFile (path.string().c_str());
        std::filesystem::remove (path);
        return registered;
    }

private:
    static QBRhythmicPattern* pattern (const std::string& name, int n)
    {
        auto* s = new QBRhythmicPattern;
        s->setName (name.c_str());
        s->setTempo (GTFraction (120, 1));
        s->setLength (GTFraction (n, 1));
        return s;
    }

    QBFolder* folder (const char* name)
    {
        auto* sub = new QBSubFolder (name, root_);
        sub->setCatalogue (catalogue_);
        root_->getSubFolders().insert (sub);
        catalogue_->getContainer().getSubFolders().insert (sub);
        return sub;
    }

    template <class T>
    T* place (QBFolder* folder, T* item)
    {
        item->setFolder (folder);
        folder->getItems().insert (item);
        catalogue_->getContainer().getItems().insert (item);
        return item;
    }

    QBMelodicStroke* bol (QBFolder* folder, const char* name, std::initializer_list<const char*> sounds)
    {
        auto* stroke = new QBMelodicStroke;
        stroke->setName (name);
        stroke->setNameText (name);
        for (const char* sound : sounds)
            stroke->getStrokes().addUnlessEqual (new QBAnyStroke (instrument_->findSound (sound), nullptr, "", 0, 0));
        return place (folder, stroke);
    }

    void attach()
    {
        if (catalogue_ != nullptr && catalogue_->getInstrument() == nullptr)
            instrument_->attachFactory (catalogue_);
    }

    std::unique_ptr<QBInstrument> instrument_;
    QBFactory* catalogue_;
    QBRootFolder* root_ = nullptr;
    QBFolder* long_ = nullptr;
    std::vector<QBMelodicStroke*> bols_;
};

// The item of that name in the catalogue, else null.
template <class T = QBRhythmicItem>
T* findLongItem (const QBFactory* catalogue, const std::string& name)
{
    if (catalogue == nullptr)
        return nullptr;
    for (RWCollectable* member : catalogue->getContainer().getItems())
    {
        auto* item = dynamic_cast<T*> (member);
        if (item != nullptr && item->getName() == RWCString (name.c_str()))
            return item;
    }
    return nullptr;
}

// Reads a component file's text as the components manager does; the instrument read.
inline std::unique_ptr<QBInstrument> readComponents (const std::string& text)
{
    std::istringstream in (text, std::ios::binary);
    RWpistream stream (in);
    std::unique_ptr<RWCollectable> object (rwReadObject (stream));
    auto* file = dynamic_cast<QBComponentsFile*> (object.get());
    return std::unique_ptr<QBInstrument> (file == nullptr ? nullptr : file->takeRoot());
}

} // namespace benchlib
