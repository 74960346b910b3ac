// Fuzz harness: composition files (".krc"), the form in which the compositions manager saves a composition.
// The input is the file's bytes: one composition frame read with one read table for the whole file, as
// every top-level engine file is read (the composition's reader sets the file version the readers of its
// tracks compare); then the composition is deleted, with what it owns, and everything the read left to the
// engine is unloaded as at the unload of the plug-in, so that each input starts from a freshly loaded
// engine.
//
// A read may fail with an exception derived from std::exception (a damaged file; the read then frees what
// it made); anything else the readers do wrong is a finding.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzLibraryState.h"
#include "compositions/QBComposition.h"
#include "persist/QBClassRegistration.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fuzzlib::dataRoot();
    QBRegisterEngineClasses();
    std::istringstream in (std::string (reinterpret_cast<const char*> (data), size), std::ios::binary);
    try
    {
        RWpistream stream (in);
        std::unique_ptr<QBComposition> composition (rwReadAs<QBComposition> (stream));
    }
    catch (const std::exception&)
    {
        // A damaged file: the read failed cleanly.
    }
    fuzzlib::unloadLibrary();
    return 0;
}
