// The engine loaded and unloaded as a host loads and unloads the plug-in, with a library loaded in between:
// at unload the catalogues go with the components manager, and the identities of their folders and items
// go with them. Nothing the engine made stays behind (the sanitizer build checks for leaks right after the
// unload; other builds only load and unload).

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "support/engine/CraftedLibrary.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{

using namespace comptest;

class EngineUnload : public DataRoot, public ::testing::WithParamInterface<bool>
{
};

TEST_P (EngineUnload, LeavesNothingBehind)
{
    const bool listFolders = GetParam();
    writeFile ("Daphli.hvb", craftedlib::library ("Daphli").text());

    void* engine = dlopen (ZY_ENGINE_UNLOAD_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (engine, nullptr) << dlerror();
    auto* load = reinterpret_cast<int (*) (const char*, int)> (dlsym (engine, "zyProbeLoadComponentsFile"));
    ASSERT_NE (load, nullptr);
    EXPECT_EQ (load (enginePath ("Daphli.hvb").data(), listFolders ? 1 : 0), 1);
    ASSERT_EQ (dlclose (engine), 0);
    EXPECT_EQ (dlopen (ZY_ENGINE_UNLOAD_PROBE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ (__lsan_do_recoverable_leak_check(), 0) << "the unload left objects behind (see the report above)";
#endif
}

INSTANTIATE_TEST_SUITE_P (Librarian, EngineUnload, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& row) {
                              return std::string (row.param ? "FoldersListed" : "NothingListed");
                          });

} // namespace
