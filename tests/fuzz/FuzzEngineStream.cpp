// Fuzz harness: engine files as a loader reads them. The first byte picks the file version tag the readers
// see, the second whether a catalogue is being restored (the context of a component file's library); the
// rest is the object stream, read as top-level objects one after another until the stream ends or a read
// fails. Like a loader, the harness takes at the top level engine objects, texts and numbers only: a bare
// kit collection or pair there would leave its members without an owner, so such a frame fails the read
// (which then frees all it made). Every object read belongs to the harness and is deleted. A read may fail
// with an exception derived from std::exception (a damaged file); anything else the readers do wrong is a
// finding.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "catalogue/QBFactory.h"
#include "compositions/QBCompositionsMgr.h"
#include "persist/QBClassRegistration.h"
#include "persist/QBReadingContext.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"

namespace
{

// Every tag a stored file carries, and one from before the first of them.
const char* const versionTags[] = { "HV299", "HV300", "HV301", "HV302", "HV303", "HV304", "HV305", "HV306",
                                    "HV307", "HV308", "HV309", "HV310", "HV311", "HV312", "HV313" };
constexpr std::size_t tagCount = sizeof versionTags / sizeof versionTags[0];
constexpr int maxObjects = 16;

// Engine classes have IDs below the kit's.
bool isTopLevelObject (const RWCollectable* obj)
{
    return obj->isA() < 0x8000 || dynamic_cast<const RWCollectableString*> (obj) != nullptr
           || dynamic_cast<const RWCollectableInt*> (obj) != nullptr;
}

void readObjects (const std::string& text)
{
    std::istringstream in (text, std::ios::binary);
    RWpistream stream (in);
    for (int i = 0; i < maxObjects && stream.good(); ++i)
        std::unique_ptr<RWCollectable> object (rwReadObjectOfClass (stream, &isTopLevelObject, typeid (RWCollectable)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    QBRegisterEngineClasses();
    const char* tag = versionTags[data[0] % tagCount];
    const bool inCatalogue = (data[1] & 1) != 0;
    const std::string text (reinterpret_cast<const char*> (data + 2), size - 2);

    QBCompositionsMgr& manager = QBCompositionsMgr::instance();
    manager.setFileVersion (tag);
    try
    {
        if (inCatalogue)
        {
            QBFactory catalogue;
            catalogue.setVersion (tag);
            QBRestoringCatalogueScope scope (&catalogue);
            readObjects (text);
        }
        else
        {
            readObjects (text);
        }
    }
    catch (const std::exception&)
    {
        // A damaged file: the read failed cleanly.
    }
    return 0;
}
