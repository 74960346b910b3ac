// Reading and building a catalogue of N folders under one root, 50 items in each, where the items either
// have names found nowhere else in the catalogue or have the same 50 names in every folder. The names
// have the same length either way, so the texts have the same size. Measured at 25 and 800 folders:
//   reading an instrument record holding the catalogue, and building the catalogue in code, per item:
//   the shared names against the unique ones, in the same run;
//   reading the unique-names catalogue (800 folders) against an istream peek/get loop over its text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "RatioReporter.h"
#include "catalogue/QBFactory.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "compositions/QBCompositionsMgr.h"
#include "instruments/QBInstrumentKinds.h"
#include "persist/QBClassRegistration.h"
#include "rhythm/QBRhythmicItem.h"
#include "rw/RWFactory.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

namespace
{

constexpr int itemsPerFolder = 50;

// A plain library item.
class BenchItem : public QBRhythmicItem
{
public:
    static constexpr RWClassID classID = 9301;

    BenchItem() = default;
    explicit BenchItem (const RWCString& name) { setName (name); }

    RWCollectable* newSpecies() const override { return new BenchItem; }
    RWCollectable* copy() const override { return new BenchItem (*this); }
    RWClassID isA() const override { return classID; }
    QBRhythmicItem* clone() const override { return new BenchItem (*this); }
    void resolveAfterLoad() override {}
};

void setUp()
{
    static const bool done = [] {
        QBRegisterEngineClasses();
        rwAddToFactory (&QBCreateInstance<BenchItem>, BenchItem::classID);
        QBCompositionsMgr::instance().setFileVersion ("HV312");
        return true;
    }();
    (void) done;
}

RWCString folderName (int f)
{
    char text[32];
    std::snprintf (text, sizeof text, "Kaida %04d", f);
    return text;
}

// Folder f's item i: unique, or the same in every folder (with the digits of folder 0 in place of f's).
RWCString itemName (bool shared, int f, int i)
{
    char text[32];
    std::snprintf (text, sizeof text, "Tihai %04d-%02d", shared ? 0 : f, i);
    return text;
}

// A single-root catalogue of `folders` sub-folders under the root.
std::unique_ptr<QBFactory> buildCatalogue (bool shared, int folders)
{
    auto catalogue = std::make_unique<QBFactory>();
    catalogue->getContainer().setSingleRoot (true);
    QBRootFolder* root = catalogue->getContainer().addRootFolder (new QBRootFolder ("Root"));
    for (int f = 0; f < folders; ++f)
    {
        QBSubFolder* folder = catalogue->createSubFolder (folderName (f), root);
        for (int i = 0; i < itemsPerFolder; ++i)
        {
            auto* item = new BenchItem (itemName (shared, f, i));
            item->setFolder (folder);
            folder->getItems().insert (item);
            catalogue->getContainer().getItems().insert (item);
        }
    }
    return catalogue;
}

// The text of an instrument record holding the catalogue, written once per kind.
const std::string& catalogueText (bool shared, int folders)
{
    static std::map<std::pair<bool, int>, std::string> texts;
    auto found = texts.find ({ shared, folders });
    if (found != texts.end())
        return found->second;
    QBStringsInstrument sitar;
    sitar.setName ("Sitar");
    sitar.attachFactory (buildCatalogue (shared, folders).release());
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    stream << &sitar;
    stream.flush();
    return texts[{ shared, folders }] = out.str();
}

void BM_ReadCatalogue (benchmark::State& state, bool shared)
{
    setUp();
    const int folders = static_cast<int> (state.range (0));
    const std::string& text = catalogueText (shared, folders);
    for (auto _ : state)
    {
        std::istringstream in (text, std::ios::binary);
        RWpistream stream (in);
        std::unique_ptr<QBInstrument> read (rwReadAs<QBInstrument> (stream));
        const QBFactory* catalogue = read ? read->getCurrentCatalogue() : nullptr;
        if (catalogue == nullptr
            || catalogue->getContainer().getItems().entries() != static_cast<std::size_t> (folders * itemsPerFolder))
        {
            state.SkipWithError ("the catalogue did not read back");
            return;
        }
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed (static_cast<long long> (state.iterations()) * static_cast<long long> (text.size()));
    state.SetItemsProcessed (static_cast<long long> (state.iterations()) * folders * itemsPerFolder);
}

void BM_BuildCatalogue (benchmark::State& state, bool shared)
{
    setUp();
    const int folders = static_cast<int> (state.range (0));
    for (auto _ : state)
    {
        std::unique_ptr<QBFactory> catalogue = buildCatalogue (shared, folders);
        benchmark::DoNotOptimize (catalogue.get());
        state.PauseTiming();
        catalogue.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed (static_cast<long long> (state.iterations()) * folders * itemsPerFolder);
}

// The reference: every byte of the unique-names text through istream::peek and istream::get.
void BM_ReadCatalogueReference (benchmark::State& state)
{
    setUp();
    const std::string& text = catalogueText (false, static_cast<int> (state.range (0)));
    for (auto _ : state)
    {
        std::istringstream in (text, std::ios::binary);
        unsigned sum = 0;
        for (int c = in.peek(); c != std::char_traits<char>::eof(); c = in.peek())
            sum += static_cast<unsigned> (in.get());
        benchmark::DoNotOptimize (sum);
    }
    state.SetBytesProcessed (static_cast<long long> (state.iterations()) * static_cast<long long> (text.size()));
}

BENCHMARK_CAPTURE (BM_ReadCatalogue, unique, false)->Arg (25)->Arg (800)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_ReadCatalogue, shared, true)->Arg (25)->Arg (800)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadCatalogueReference)->Arg (800)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_BuildCatalogue, unique, false)->Arg (25)->Arg (800)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_BuildCatalogue, shared, true)->Arg (25)->Arg (800)->Unit (benchmark::kMillisecond);

} // namespace

int main (int argc, char** argv)
{
    // Items per second of the shared names over those of the unique names: 1 when a shared name costs
    // nothing extra, 0.667 when an item costs 1.5 times as much.
    return zybench::runWithRatios (argc, argv,
                                   {
                                       { "read, 25 folders: shared / unique names", "BM_ReadCatalogue/shared/25",
                                         "BM_ReadCatalogue/unique/25", "items_per_second" },
                                       { "read, 800 folders: shared / unique names", "BM_ReadCatalogue/shared/800",
                                         "BM_ReadCatalogue/unique/800", "items_per_second" },
                                       { "build, 25 folders: shared / unique names", "BM_BuildCatalogue/shared/25",
                                         "BM_BuildCatalogue/unique/25", "items_per_second" },
                                       { "build, 800 folders: shared / unique names", "BM_BuildCatalogue/shared/800",
                                         "BM_BuildCatalogue/unique/800", "items_per_second" },
                                       { "read, 800 folders, unique / istream peek+get", "BM_ReadCatalogue/unique/800",
                                         "BM_ReadCatalogueReference/800", "bytes_per_second" },
                                   });
}
