#pragma once
// Test support: component files written by the engine's writer into a temporary data root, and the
// engine-form paths the controller hands to the components manager.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "catalogue/QBFactory.h"
#include "catalogue/QBRootFolder.h"
#include "components/QBComponentsFile.h"
#include "components/QBComponentsMgr.h"
#include "support/engine/CatalogueTestSupport.h"
#include "instruments/QBInstrumentKinds.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "persist/QBClassRegistration.h"
#include "rw/RWpostream.h"

namespace comptest
{

// An instrument of kind T with one part "Main" (base key `baseKey`) holding one sound, and, unless
// `items` is null, a single-root catalogue whose root folder holds the named test items.
template <class T = QBRhythmicInstrument>
std::unique_ptr<QBInstrument> makeInstrument (const char* name, std::int16_t baseKey,
                                              std::initializer_list<const char*> items)
{
    cattest::registerTestItems();
    auto instrument = std::make_unique<T>();
    instrument->setName (name);
    auto* part = new QBInstrumentPart ("Main");
    part->setBaseKey (baseKey);
    instrument->addPart (part);
    part->addSound ("Main", nullptr, nullptr, 48);
    auto* catalogue = new QBFactory;
    catalogue->getContainer().setSingleRoot (true);
    QBRootFolder* root = catalogue->getContainer().addRootFolder (new QBRootFolder ("Root"));
    instrument->attachFactory (catalogue);
    for (const char* item : items)
        cattest::place (*catalogue, root, new cattest::TestStroke (item));
    return instrument;
}

// The component file of `instrument` as the engine writes it.
inline std::string componentsText (QBInstrument* instrument)
{
    QBRegisterEngineClasses();
    QBComponentsFile file;
    file.setRoot (instrument);
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    stream << static_cast<const RWCollectable*> (&file);
    return out.str();
}

// A data root in a fresh temporary folder with its "Bases" folder; removed at the end of the test.
class DataRoot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zy-components-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        root_ = pattern;
        std::filesystem::create_directories (root_ / "Bases");
    }
    void TearDown() override { std::filesystem::remove_all (root_); }

    // The engine form of a file in "Bases", as the controller hands it over.
    RWCString enginePath (const std::string& fileName) const
    {
        return RWCString ((root_.string() + "\\Bases\\" + fileName).c_str());
    }
    std::filesystem::path nativePath (const std::string& fileName) const { return root_ / "Bases" / fileName; }

    void writeFile (const std::string& fileName, const std::string& text) const
    {
        std::ofstream out (nativePath (fileName), std::ios::binary | std::ios::trunc);
        out << text;
    }
    void writeInstrument (const std::string& fileName, QBInstrument* instrument) const
    {
        writeFile (fileName, componentsText (instrument));
    }

    QBComponentsMgr& manager() const { return QBComponentsMgr::instance(); }

    std::filesystem::path root_;
};

} // namespace comptest
