// zymakebanks: writes the demo library's component files.
//
//   zymakebanks BASES_FOLDER
//   zymakebanks --compositions FOLDER
//
// Tabla.hvb, All.hvb and Yaman.hvb are built in memory and written with the engine's own writer into the
// folder (the "Bases" folder of a data root). With --compositions, composition files that preview items of
// those banks are written instead (the seeds of the composition files' fuzz harness).

#include <exception>
#include <string>

#include "ZYDemoBanks.h"
#include "log/ZYLog.h"

int main (int argc, char** argv)
{
    const bool compositions = argc == 3 && std::string (argv[1]) == "--compositions";
    if (argc != 2 && ! compositions)
    {
        zyLog ("zymakebanks", "usage: zymakebanks BASES_FOLDER | zymakebanks --compositions FOLDER");
        return 2;
    }
    try
    {
        const auto written = compositions ? ZYDemoBanks::writeCompositions (argv[2]) : ZYDemoBanks::writeAll (argv[1]);
        for (const std::string& name : written)
            zyLog ("zymakebanks", "wrote " + name);
        return 0;
    }
    catch (const std::exception& e)
    {
        zyLog ("zymakebanks", e.what());
        return 1;
    }
}
