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

#include "ZYDemoBanks.h"
#include "ZYDemoLibrary.h"
#include "components/QBComponentsFile.h"
#include "components/QBComponentsMgr.h"
#include "loops/QBSequencedPoint.h"
#include "persist/QBClassRegistration.h"
#include "rhythm/QBRhythmicPattern.h"
#include "rhythm/QBSequencedItem.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"

namespace benchlib
{

inline std::string longName (const char* kind, int n, const char* suffix = "")
{
    return std::string (kind) + " " + std::to_string (n) + suffix;
}

// The catalogue under construction, the demo's tabla its instrument.
class LongTabla
{
public:
    LongTabla() : instrument_ (ZYDemoBanks::tablaInstrument()), library_ ("Root", true)
    {
        QBRegisterEngineClasses();
        using ZYDemoBanks::bol;
        QBInstrument& t = *instrument_;
        QBFolder* bols = library_.folder ("Bols");
        bols_ = { bol (library_, bols, t, "DHA", { "Ge", "Na" }), bol (library_, bols, t, "DHIN", { "Ge", "Tin" }),
                  bol (library_, bols, t, "TIN", { "Tin" }),      bol (library_, bols, t, "TA", { "Ta" }),
                  bol (library_, bols, t, "NA", { "Na" }),        bol (library_, bols, t, "GE", { "Ge" }),
                  bol (library_, bols, t, "KE", { "Ke" }),        bol (library_, bols, t, "TIT", { "Tit" }) };
        auto* rest = new QBMelodicStroke;
        rest->setName ("-");
        rest->setNameText ("-");
        library_.place (bols, rest);
        library_.setRest (rest);
        long_ = library_.folder ("Long");
    }
    LongTabla (const LongTabla&) = delete;
    LongTabla& operator= (const LongTabla&) = delete;
    // The instrument takes the catalogue with it.
    ~LongTabla() { attach(); }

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
        return library_.place (long_, theka);
    }

    // "Echo n" or "Copy n" of an existing "Theka n".
    QBRhythmicPattern* addEcho (QBRhythmicPattern* theka, int n) { return library_.place (long_, echo (theka, n)); }
    QBRhythmicPattern* addCopy (QBRhythmicPattern* theka, int n) { return library_.place (long_, copy (theka, n)); }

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
        return ZYDemoBanks::componentsText (instrument_.get());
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

    void attach()
    {
        if (! attached_)
            library_.attachTo (*instrument_);
        attached_ = true;
    }

    std::unique_ptr<QBInstrument> instrument_;
    ZYDemoBanks::Library library_;
    bool attached_ = false;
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
