#pragma once
// Engine paths keep the Windows form their data gives them ("C:\Bases\Tabla.hvb", "/home/u/lib\Songs").
// toNativePath turns such a path into a Linux one at the place where a file or folder is opened or
// tested; nothing else converts paths. Paths that name items inside a catalogue are not file paths and
// never go through it.

#include <string>
#include <string_view>

// The folder the default data root "C:\" stands for: $XDG_DATA_HOME/Halvex/, or ~/.local/share/Halvex/
// when XDG_DATA_HOME is unset, empty or relative. Ends in '/'.
std::string defaultDataRootFolder();

// - A path on drive C ("C:\...", "C:/...", "C:", either case) lies in defaultDataRootFolder().
// - A path on another drive has no place on this system: the result is empty, and opening it fails.
// - Any other path (an absolute Linux path, as a data root from HALVEX_DEMODATA gives, or a relative one)
//   keeps its place.
// Backslashes become '/', and runs of separators collapse into one.
std::string toNativePath (std::string_view enginePath);

// A folder of this user's own for a file that has no other place: created with permissions 0700 under an
// unpredictable name in the temporary folder ($TMPDIR when it is absolute, else /tmp), the first time it is
// asked for in the process and again when it has gone or $TMPDIR names another folder. Ends in '/';
// empty when no such folder can be made.
std::string privateTemporaryFolder();
