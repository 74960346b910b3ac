#include "ZYController.h"
#include "ZYEngineLock.h"

#include "ZYDataFiles.h"
#include "ZYEngineBoundary.h"
#include "ZYProgramZones.h"
#include "settings/QBPreferences.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
const char* const raagNames[] = { "All",   "Asavari",  "Chandrakauns", "Durga", "Jaijaivanti",
                                  "Lalit", "Malkauns", "Sohini",       "Todi",  "Yaman" };
} // namespace

void ZYController::setCurrentProgram (int index)
{
    // Program changes come from the host, a restored state or the window, and
    // on this platform not always on the message thread: the engine lock
    // serialises them with each other and with the librarian.
    const juce::ScopedLock sl (zyEngineLock());

    if (index == currentProgram.load())
        return;

    if (index < 0 || index >= programs.size())
        return;

    setPlayState (zyPlaySilent);
    currentProgram = index;
    showWaitCursor (true);
    loading = true;

    synth.clear();

    auto* program = programs[index];

    // A failure while the zones load leaves the zones loaded so far.
    if (index > 0)
        zyCallEngine ("program change", [&] {
            if (program->zones.isEmpty())
                parseProgramZones (*program);

            synth.loadProgramZones (dataFolder, program->zones, ZYDataFiles::find);
        });

    showWaitCursor (false);
    loading = false;

    if (index > 0)
    {
        setPlayState (zyPlayHostMidi);
        loadProgramBanks (*program);
    }

    refreshEditor();
}

void ZYController::parseProgramZones (ZYProgram& program)
{
    const auto file = ZYDataFiles::find (dataFolder, "Definitions/Programs.def");

    juce::StringArray lines;

    if (! ZYDataFiles::readLines (file, lines))
        return;

    ZYProgramZones::appendZones (lines, program.name, program.zones);
}

void ZYController::loadProgramBanks (const ZYProgram& program)
{
    const auto stem = program.getBankName();

    if (! program.raagBanks)
    {
        loadBank (stem);
        return;
    }

    const juce::String separator = stem.isNotEmpty() ? "-" : "";

    for (const auto* raag : raagNames)
        loadBank (stem + separator + raag);
}

void ZYController::loadBank (const juce::String& stem)
{
    const juce::ScopedLock sl (zyEngineLock());

    // A bank that fails to load leaves the program without its instruments;
    // the program and the other banks stay.
    zyCallEngine ("bank load", [&] {
        const juce::String bases (QBPreferences::instance().getBasesFolder().data());
        const auto file = ZYDataFiles::find (nativeFile (bases), stem + ".hvb");

        if (! file.existsAsFile())
            return;

        // The engine's path of the file, with the name as it is on disk.
        const auto path = bases + "\\" + file.getFileName();

        if (componentsFileLoader)
            componentsFileLoader (RWCString (path.toRawUTF8()));
    });
}

void ZYController::showWaitCursor (bool show)
{
    // Only where the change runs on the message thread; elsewhere the change
    // is over before the message thread could show anything.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    if (show)
        juce::MouseCursor::showWaitCursor();
    else
        juce::MouseCursor::hideWaitCursor();
}

void ZYController::refreshEditor()
{
    if (callbacks != nullptr)
        callbacks->editorRefreshNeeded();
}
