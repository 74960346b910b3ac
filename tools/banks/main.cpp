// zymakebanks: writes the demo library's component files.
//
//   zymakebanks BASES_FOLDER
//
// Tabla.hvb, All.hvb and Yaman.hvb are built in memory and written with the engine's own writer into the
// folder (the "Bases" folder of a data root).

#include <exception>
#include <string>

#include "ZYDemoBanks.h"
#include "log/ZYLog.h"

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        zyLog ("zymakebanks", "usage: zymakebanks BASES_FOLDER");
        return 2;
    }
    try
    {
        for (const std::string& name : ZYDemoBanks::writeAll (argv[1]))
            zyLog ("zymakebanks", "wrote " + name);
        return 0;
    }
    catch (const std::exception& e)
    {
        zyLog ("zymakebanks", e.what());
        return 1;
    }
}
