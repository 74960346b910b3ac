#pragma once
// What the harnesses of library files share: a data root of this process, and the unload of everything a
// library left in the engine's process-wide managers, so that each input starts from a freshly loaded
// engine and a fault comes back from that input alone.

#include <filesystem>
#include <string>

namespace fuzzlib
{

// The data root of this process: a new temporary folder holding an empty "Bases" folder, named to the
// engine as the plug-in finds it (the registry value, HALVEX_DEMODATA on Linux), and removed at exit after
// the managers have written their files into it. Call it before anything else touches the engine.
const std::filesystem::path& dataRoot();

// The engine form of the path of a file in the "Bases" folder, as the controller hands it to the
// components manager.
std::string basesPath (const std::string& fileName);

// Unloads everything the engine holds from the files read since the last call, in the order in which the
// unload of the plug-in library destroys the managers: the objects no file owned, the preview composition
// and view layouts, the instruments with their catalogues and the files read, the legacy strokes and
// sounds, the notes taken from files; and the registry's last key.
void unloadLibrary();

} // namespace fuzzlib
