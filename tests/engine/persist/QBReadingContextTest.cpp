/*
 * Checks that QBRestoringCatalogueScope and QBClearingScope put back the previous
 * restoringCatalogue of QBComponentsMgr and the QBIsClearing flag when an exception unwinds them,
 * nested or not. It also checks that a read error thrown while a CatalogueOwner's restoreGuts
 * holds such a scope leaves no catalogue being restored. Both tests share that process-wide state,
 * so each starts by assuming no scope is left open.
 */
#include "persist/QBReadingContext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "components/QBComponentsMgr.h"
#include "fraction/GTFraction.h"
#include "persist/QBClassRegistration.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

namespace
{

// A catalogue stand-in; only its address is used.
QBFactory* catalogueAt (int& storage)
{
    // Each int gives a distinct address, so the outer and inner scopes can be told apart without
    // any real catalogue.
    return reinterpret_cast<QBFactory*> (&storage);
}

TEST (ReadingContextScopes, PutThePreviousValuesBackWhenAReadThrows)
{
    QBComponentsMgr& components = QBComponentsMgr::instance();
    // Precondition: no earlier test left a catalogue or clearing scope open.
    ASSERT_EQ (components.restoringCatalogue, nullptr);
    ASSERT_FALSE (QBIsClearing());
    int outerStorage = 0;
    int innerStorage = 0;
    try
    {
        QBRestoringCatalogueScope outer (catalogueAt (outerStorage));
        EXPECT_EQ (components.restoringCatalogue, catalogueAt (outerStorage));
        try
        {
            QBRestoringCatalogueScope inner (catalogueAt (innerStorage));
            QBClearingScope clearing;
            EXPECT_EQ (components.restoringCatalogue, catalogueAt (innerStorage));
            EXPECT_TRUE (QBIsClearing());
            throw RWReadError ("damaged catalogue");
        }
        catch (const RWReadError&)
        {
            // Unwinding the inner scopes has put back the outer catalogue and cleared the flag,
            // even though the outer scope is still open.
            EXPECT_EQ (components.restoringCatalogue, catalogueAt (outerStorage));
            EXPECT_FALSE (QBIsClearing());
            throw std::runtime_error ("outer read fails too");
        }
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ (components.restoringCatalogue, nullptr);
    EXPECT_FALSE (QBIsClearing());
}

// An object whose reader marks its contents as a catalogue being restored, as an instrument does.
class CatalogueOwner : public RWCollectable
{
public:
    // Registered with the factory only for the duration of the test below.
    static constexpr RWClassID classID = 60202;
    static int catalogue;
    RWCollectable* newSpecies() const override { return new CatalogueOwner; }
    RWClassID isA() const override { return classID; }
    void saveGuts (RWvostream& stream) const override
    {
        RWCollectable::saveGuts (stream);
        stream << value;
    }
    void restoreGuts (RWvistream& stream) override
    {
        RWCollectable::restoreGuts (stream);
        // The scope opens after the base fields are read and stays open while the value is read,
        // so an exception from rwReadInto unwinds it.
        QBRestoringCatalogueScope restoring (reinterpret_cast<QBFactory*> (&catalogue));
        rwReadInto (stream, value);
    }
    GTFraction value;
};
// A static int gives the catalogue a stable address for any number of reads.
int CatalogueOwner::catalogue = 0;

TEST (ReadingContextScopes, ADamagedCatalogueLeavesNoCatalogueBeingRestored)
{
    QBRegisterEngineClasses();
    rwAddToFactory (&QBCreateInstance<CatalogueOwner>, CatalogueOwner::classID);
    std::ostringstream text;
    {
        CatalogueOwner owner;
        owner.value = GTFraction (1, 2);
        RWpostream stream (text);
        rwWriteObject (stream, &owner);
    }
    std::string damaged = text.str();
    // The last '2' in the written text is taken as the denominator of 1/2.
    const auto denominator = damaged.rfind ("2");
    damaged.replace (denominator, 1, "0"); // a zero denominator fails the read inside the catalogue
    std::istringstream in (damaged);
    RWpistream stream (in);
    EXPECT_THROW (rwReadObject (stream), RWReadError);
    EXPECT_EQ (QBComponentsMgr::instance().restoringCatalogue, nullptr);
    // The test uses EXPECT rather than ASSERT, so this line runs even when the checks fail, and
    // later reads never meet this class ID.
    rwRemoveFromFactory (CatalogueOwner::classID);
}

} // namespace
