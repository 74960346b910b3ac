#pragma once
// The component files of the demo library, built in memory and written with the engine's own writer:
//
//   Tabla.hvb  instrument "Tabla" (fixed keys) for the programs TABLA and BOLS: the folders "Bols",
//              "Cycles" and "Patterns" of one root folder.
//   All.hvb    instrument "General" (a wind) for the program BANSURI: root "Bansuri" with the folders
//              "Notes" and "Phrases".
//   Yaman.hvb  instrument "General" again, root "Yaman" with the folder "Phrases"; loaded after All.hvb,
//              its catalogue joins the instrument registered from All.hvb.
//
// Also composition files that preview some of their items (seeds of the composition files' fuzz harness).

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QBInstrument;

namespace ZYDemoBanks
{

// The tabla of Tabla.hvb without a catalogue: its parts and their sounds.
std::unique_ptr<QBInstrument> tablaInstrument();

// The instrument of each file, with its catalogue attached.
std::unique_ptr<QBInstrument> tabla();
std::unique_ptr<QBInstrument> bansuriAll();
std::unique_ptr<QBInstrument> bansuriYaman();

// The component file text of the instrument, as the engine writes it.
std::string componentsText (QBInstrument* instrument);

// Writes the three files into the folder (made when missing), each through a temporary file renamed
// into place; the names of the files written. Throws std::runtime_error when a file cannot be written.
std::vector<std::string> writeAll (const std::filesystem::path& basesFolder);

// Composition files (".krc") of the demo library, as the engine writes a composition: the "Current Item"
// compositions that preview Teentaal (alias "Tabla"), Kaida layout ("Bols"), Aaroh and Pakad ("Bansuri"),
// each with its instrument and that instrument's library written into the file, and "Take", a composition
// of two plain tracks with a loop range. The name and the text of each.
std::vector<std::pair<std::string, std::string>> compositionTexts();

// Writes the composition files into the folder, as writeAll writes the component files.
std::vector<std::string> writeCompositions (const std::filesystem::path& folder);

} // namespace ZYDemoBanks
