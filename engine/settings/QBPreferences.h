#pragma once
// The engine's settings: the few tunable values it reads, the data folders derived from the data root,
// and the fixed numbers of rendering and notation. One object per process, shared by every plug-in instance.
//
// Paths are kept in the engine's Windows form ("C:\" by default, backslash separators); convert them with
// toNativePath (paths/NativePath.h) where a file is opened.

#include <cstdint>

#include "fraction/GTFraction.h"
#include "rw/RWCString.h"

class RegistryStandIn;

class QBPreferences
{
public:
    // Built on first call; destroyed at unload after every manager created later.
    static QBPreferences& instance();

    // Reads the data root from the registry value "DemoData" of HKEY_LOCAL_MACHINE\SOFTWARE\Halvex (the 32-bit
    // view, the default view only when the key is missing there), else "C:\"; derives the Bases and Songs
    // folders. Starts again from "C:\" on every call.
    void initDataFolders();

    GTFraction getTempoClass1Threshold() const { return tempoClass1Threshold_; }
    GTFraction getTempoClass2Threshold() const { return tempoClass2Threshold_; }
    GTFraction getTempoClass3Threshold() const { return tempoClass3Threshold_; }
    GTFraction getTempoClass4Threshold() const { return tempoClass4Threshold_; }
    GTFraction getTempoClass5Threshold() const { return tempoClass5Threshold_; }
    GTFraction getTempoClass6Threshold() const { return tempoClass6Threshold_; }
    // 0..6: how many of the six tempo-class thresholds the tempo (beats per minute) reaches, compared with
    // GTFraction's >=.
    int getTempoClass (const GTFraction& tempo) const;
    RWCString getBasesFolder() const { return basesFolder_; }
    RWCString getSongsFolder() const { return songsFolder_; }
    // Note-on velocity of a stroke before its emphasis.
    std::int32_t getBaseVelocity() const { return baseVelocity_; }
    // The level of a track built for a composition.
    std::int32_t getDefaultTrackLevel() const { return defaultTrackLevel_; }
    // Ends in a backslash.
    RWCString getDataRoot() const { return dataRoot_; }

    // Bases folder + "/Binaries" (that mixed separator is the folder's stored name).
    RWCString getBinariesFolder() const;
    // Songs folder + "\temp".
    RWCString getTempFolder() const;

    // Whether the data root is an existing folder on this system. The files the managers write at unload
    // go there only when it is; otherwise they would land in whatever folder the host runs in.
    bool dataRootExists() const;

    static std::int32_t getTicksPerBeat() { return 480; }
    static std::int32_t getTickOffset() { return 0; }
    static std::int32_t getRowHeight() { return 20; }
    // Also the side margin of the view builder.
    static std::int32_t getPitchRowHeight() { return 10; }
    static std::int32_t getPixelsPerBeat() { return 60; }
    // Ends notation codes and separates the entries of list texts.
    static char getSeparatorChar() { return '{'; }
    static RWCString getKomalCode() { return "00{"; }
    static RWCString getTivraCode() { return "01{"; }
    static RWCString getMeendStartCode() { return "02{"; }
    static RWCString getMeendEndCode() { return "03{"; }
    // Followed by the octave count and the separator char.
    static RWCString getOctaveDownPrefix() { return "2"; }
    static RWCString getOctaveUpPrefix() { return "1"; }
    // Separator of item paths inside a catalogue (not a file path).
    static RWCString getPathSeparator() { return "\\"; }

    // The data root when no registry value names one.
    static constexpr const char* defaultDataRoot = "C:\\";
    // The registry value must fit this many bytes.
    static constexpr std::uint32_t registryBufferSize = 1023;

    QBPreferences (const QBPreferences&) = delete;
    QBPreferences& operator= (const QBPreferences&) = delete;

private:
    QBPreferences();
    ~QBPreferences() = default;

    GTFraction tempoClass1Threshold_ { 15, 1 };
    GTFraction tempoClass2Threshold_ { 40, 1 };
    GTFraction tempoClass3Threshold_ { 100, 1 };
    GTFraction tempoClass4Threshold_ { 150, 1 };
    GTFraction tempoClass5Threshold_ { 200, 1 };
    GTFraction tempoClass6Threshold_ { 350, 1 };
    RWCString basesFolder_;
    RWCString songsFolder_;
    std::int32_t baseVelocity_ = 100;
    std::int32_t defaultTrackLevel_ = 100;
    RWCString dataRoot_ = defaultDataRoot;
};
