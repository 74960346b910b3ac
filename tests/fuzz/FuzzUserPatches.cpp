// Fuzz harness: the sound registry's user file "Instruments.dat". Each input becomes the file in a data
// root of its own; a registry reads it and, when it goes, writes it back if it read it completely.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "playback/QBPlaybackMgr.h"

namespace fs = std::filesystem;

namespace
{

const fs::path& dataRoot()
{
    static const fs::path root = [] {
        fs::path p = fs::temp_directory_path() / ("zy-fuzz-patches-" + std::to_string (::getpid()));
        fs::create_directories (p);
        return p;
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const fs::path file = dataRoot() / "Instruments.dat";
    {
        std::ofstream out (file, std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (data), static_cast<std::streamsize> (size));
    }
    {
        QBPlaybackMgr registry (RWCString (dataRoot().string() + "/"));
    }
    std::error_code ignored;
    fs::remove (file, ignored);
    return 0;
}
