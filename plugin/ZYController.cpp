/*
 * Sets up and tears down the engine host. The constructor links the preview to the controller
 * through the private PreviewOwner adapter and points the components loader at the components
 * manager. Then init opens the settings, finds the data folders, fills the instrument table and
 * reads the program list. Programs take their instrument fields from the table by name. The
 * librarian entry points take the process-wide engine lock first, and the destructor saves the
 * pane mode before closing the settings.
 */
#include "ZYController.h"

#include "ZYDataFiles.h"
#include "ZYEngineLock.h"
#include "ZYInstrumentTable.h"
#include "ZYPreviewOwner.h"
#include "ZYProgramList.h"
#include "components/QBComponentsMgr.h"
#include "paths/NativePath.h"
#include "settings/QBPreferences.h"

namespace
{
// The settings live in $XDG_CONFIG_HOME/Zephyro/ (~/.config/Zephyro/ when it
// is unset, empty or not absolute).
juce::String settingsFolder()
{
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

    if (juce::File::isAbsolutePath (configHome))
        return juce::File (configHome).getChildFile ("Zephyro").getFullPathName();

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".config")
        .getChildFile ("Zephyro")
        .getFullPathName();
}

// The settings are stored as XML, per user, with case-sensitive keys and no cross-process lock; a
// changed value is written to disk after a 3000 ms delay rather than at each setValue.
juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Zephyro";
    // An absolute folder name replaces the folder JUCE would choose in the home folder.
    options.folderName = settingsFolder();
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.millisecondsBeforeSaving = 3000;
    options.processLock = nullptr;
    return options;
}

constexpr const char* showPanesKey = "ShowPanes";
constexpr int defaultShowPanes = 2;

// The stored pane mode: 0, 1 or 2 written as a whole number; anything else
// (a hand-edited or damaged file) is read as the default.
int readShowPanes (const juce::PropertiesFile& file)
{
    // The text must print back to itself: "1" reads as 1, but "01" and "2x" differ from their
    // printed form, and "5" or "-1" fall outside 0 to 2, so all of these read as 2.
    const auto text = file.getValue (showPanesKey, juce::String (defaultShowPanes)).trim();
    const auto mode = text.getIntValue();
    return text == juce::String (mode) && juce::isPositiveAndNotGreaterThan (mode, 2) ? mode : defaultShowPanes;
}
} // namespace

// An engine path with no native form gives an empty string and a default File; a relative native
// path is resolved against the current working directory at the time of the call.
juce::File ZYController::nativeFile (const juce::String& enginePath)
{
    const juce::String native (toNativePath (enginePath.toStdString()));

    if (native.isEmpty())
        return {};

    return juce::File::isAbsolutePath (native) ? juce::File (native)
                                               : juce::File::getCurrentWorkingDirectory().getChildFile (native);
}

// What the preview asks of the controller.
class ZYController::PreviewOwner final : public ZYPreviewOwner
{
public:
    explicit PreviewOwner (ZYController& c) : controller (c) {}

    juce::String getSelectedItemId() const override { return controller.librarian.getSelectedItemId(); }
    const ZYProgram* getCurrentProgram() const override { return controller.getCurrentProgram(); }
    int getLoopCount() const override { return controller.getLoopCount(); }

    // The file name is appended straight to the engine-form root, which ends with a backslash,
    // before conversion; an empty root means no export file.
    juce::File getExportFile (const juce::String& fileName) const override
    {
        const auto base = controller.getBaseFolder();
        return base.isNotEmpty() ? nativeFile (base + fileName) : juce::File();
    }

    HXSynthesiser& getSynth() override { return controller.synth; }
    int getPlayState() const override { return controller.getPlayState(); }
    void setPlayState (int state) override { controller.setPlayState (state); }

    void previewStarting() override
    {
        if (controller.callbacks != nullptr)
            controller.callbacks->bendRangeNotice (0.8f);
    }

private:
    ZYController& controller;
};

// previewOwner is declared before preview, so it is built first and preview is handed a reference
// to a live object; swapping those two members would pass preview an unconstructed owner.
ZYController::ZYController (ZYControllerCallbacks* callbacksIn)
    : callbacks (callbacksIn),
      previewOwner (std::make_unique<PreviewOwner> (*this)),
      preview (*previewOwner)
{
    componentsFileLoader = [] (const RWCString& path) { QBComponentsMgr::instance().loadComponentsFile (path); };
    synth.clear();
    init();
    setCurrentProgram (0);
}

ZYController::~ZYController()
{
    programs.clear();
    instrumentKeys.clear();
    instrumentNames.clear();
    raagFlags.clear();
    bankNames.clear();

    if (auto* user = settings.getUserSettings())
        user->setValue (showPanesKey, showPanes.load());

    settings.closeFiles();
    synth.clear();
}

// getUserSettings opens the file with the options set just above, and readProgramList reads from
// the dataFolder that findFolders sets.
int ZYController::init()
{
    librarian.setSelectedItemId ({});

    settings.setStorageParameters (settingsOptions());
    showPanes = readShowPanes (*settings.getUserSettings());

    loading = false;
    playState = zyPlaySilent;
    preview.getPlayHead()->restartAt (120.0);
    currentProgram = 0;
    loopCount = 1;

    findFolders();

    for (size_t i = 0; i < zyInstrumentTableSize; ++i)
    {
        const auto& row = zyInstrumentTable[i];
        addInstrumentRow (row.key, row.instrumentName, row.raagBanks, row.bankName);
    }

    readProgramList();
    return programs.size();
}

void ZYController::addInstrumentRow (const juce::String& key, const juce::String& instrumentName, bool raagBanks,
                                     const juce::String& bankName)
{
    instrumentKeys.add (key);
    instrumentNames.add (instrumentName);
    raagFlags.add (raagBanks);
    bankNames.add (bankName);
}

void ZYController::matchProgramToInstrument (ZYProgram& program) const
{
    for (int i = 0; i < instrumentKeys.size(); ++i)
    {
        if (instrumentKeys[i] == program.name)
        {
            program.instrumentName = instrumentNames[i];
            program.raagBanks = raagFlags[i];
            program.bankName = bankNames[i];
            return;
        }
    }
}

bool ZYController::findFolders()
{
    const juce::ScopedLock sl (zyEngineLock());

    auto& preferences = QBPreferences::instance();
    preferences.initDataFolders();
    baseFolder = juce::String (preferences.getDataRoot().data());

    // The engine names the root; the data folder is kept as a file of this
    // system from here on.
    dataFolder = nativeFile (baseFolder + "ZephyroData");

    // When the root's folder is missing, or nativeFile could not place it (a default File does not
    // exist), the folder beside the plug-in binary is taken without checking that it exists.
    if (! dataFolder.exists())
        dataFolder = juce::File::getSpecialLocation (juce::File::currentApplicationFile)
                         .getParentDirectory()
                         .getChildFile ("ZephyroData");

    return true;
}

juce::String ZYController::getBaseFolder() const
{
    return baseFolder;
}

void ZYController::readProgramList()
{
    const auto folder = dataFolder;

    if (folder == juce::File())
        return;

    const auto file = ZYDataFiles::find (folder, "Definitions/Instruments.def");

    juce::StringArray lines;

    if (! ZYDataFiles::readLines (file, lines))
        return;

    // Ownership passes to the list only after matching, so the unique_ptr still frees the program
    // if matching throws.
    for (const auto& entry : ZYProgramList::parse (lines))
    {
        auto program = std::make_unique<ZYProgram> (entry.name, entry.imageNumber);
        matchProgramToInstrument (*program);
        programs.add (program.release());
    }
}

void ZYController::prepareToPlay (double newSampleRate, int newBlockSize)
{
    preview.prepare (newSampleRate, newBlockSize);
    synth.setCurrentPlaybackSampleRate (newSampleRate);
}

void ZYController::setParameter (int index, float value)
{
    synth.setParameter (index, value);
}

void ZYController::getPeakLevels (float& left, float& right) const noexcept
{
    synth.getPeakLevels (left, right);
}

void ZYController::selectFolder (int row)
{
    const juce::ScopedLock sl (zyEngineLock());
    const auto* program = getCurrentProgram();
    // The row indexes the folder list of the current program's instrument; with no current program
    // an empty instrument name is passed.
    librarian.selectFolder (program != nullptr ? program->getInstrumentName() : juce::String(), row);
}

const QBViewLayout* ZYController::selectItem (const juce::String& identity, int width)
{
    const juce::ScopedLock sl (zyEngineLock());
    int itemTempo = 0;
    const QBViewLayout* layout = nullptr;

    // The item being previewed, selected again (a window opened during the
    // preview shows it): the preview plays on at the speed it has.
    const bool previewed =
        getPlayState() == zyPlayPreview && ZYLibrarian::identityOfEntry (identity) == librarian.getSelectedItemId();

    // previewed is computed before this call because librarian.selectItem replaces the selected
    // id, after which the comparison would match every item. A failed selection returns here
    // before the preview's speed is touched.
    if (! librarian.selectItem (identity, width, itemTempo, layout))
        return nullptr;

    if (! previewed)
    {
        const auto host = preview.getHostPosition();
        // With no host tempo the exponent is 0; otherwise the host bpm is truncated, so 119.9 is
        // passed as 119 together with the item's tempo.
        preview.setSpeedExponent (host.bpm > 0.0 ? ZYPreview::bestSpeedExponent ((int) host.bpm, itemTempo) : 0);
    }

    return layout;
}
