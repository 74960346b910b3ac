// Runs a fuzz harness once over each file named on the command line, or over every file of each folder
// named there: the seeds and the inputs the harness once found, replayed by the tests of the normal builds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "log/ZYLog.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

int main (int argc, char** argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i)
    {
        const fs::path arg (argv[i]);
        if (fs::is_directory (arg))
        {
            for (const auto& entry : fs::directory_iterator (arg))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    files.push_back (entry.path());
        }
        else if (fs::is_regular_file (arg))
        {
            files.push_back (arg);
        }
        else
        {
            zyLog ("fuzz replay", "no such file or folder: " + arg.string());
            return 2;
        }
    }
    std::sort (files.begin(), files.end());
    for (const auto& file : files)
    {
        std::ifstream in (file, std::ios::binary);
        const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput (reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size());
    }
    zyLog ("fuzz replay", std::to_string (files.size()) + " inputs replayed");
    return 0;
}
