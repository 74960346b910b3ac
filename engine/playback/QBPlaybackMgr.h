#pragma once
// The process-wide sound registry: the sound sets (patches) the sampler can play, the user patches of
// "Instruments.dat" in the data root, and the syllable key tables.
//
// The user's file is never lost: it is written back at destruction only when it was absent or was read
// completely, through a temporary file in the same folder that then replaces it, and only into an
// existing data root given as an absolute path.

#include <cstddef>
#include <cstdint>

#include "rw/RWCString.h"
#include "rw/RWCollectableString.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWOrdered.h"

class QBMIDIPatch;

class QBPlaybackMgr
{
public:
    // Built on first call with the data root of QBPreferences; destroyed at unload in reverse order of
    // creation, writing "Instruments.dat" back first.
    static QBPlaybackMgr& instance();

    // A registry whose user patches live in "Instruments.dat" of that data root (engine form, ending in a
    // separator). Sets lastKey to -1. The singleton is one of these.
    explicit QBPlaybackMgr (const RWCString& dataRoot);
    // Saves the user patches (see above), then deletes every patch and key.
    virtual ~QBPlaybackMgr();

    QBPlaybackMgr (const QBPlaybackMgr&) = delete;
    QBPlaybackMgr& operator= (const QBPlaybackMgr&) = delete;

    // The first patch with these three shorts, or null.
    QBMIDIPatch* patchByKeys (std::int16_t bank, std::int16_t subBank, std::int16_t program) const;
    // The first patch whose name equals the text; else the first whose name contains it
    // (case-sensitive); else null. An empty text gives entry 0.
    QBMIDIPatch* patchByName (const RWCollectableString& text) const;
    // *previousKey := lastKey (when not null). The syllable, stripped of blanks at both ends and upper
    // case, is looked up among the tabla bols when the instrument name is exactly "Bols", among the
    // Konnakol syllables for any other name. Found: lastKey := its key, returned. Else -1, lastKey kept.
    int keyForSyllable (const RWCollectableString& instrumentName, const RWCollectableString& syllable,
                        int* previousKey);

    // Every patch: the 77 built-in sets in table order with the user patches merged in. Entry 1 is the
    // fallback of tracks whose patch is unknown.
    const RWOrdered& getPatches() const { return patches_; }
    std::size_t entries() const { return patches_.entries(); }
    // Entry i, or null past the end.
    QBMIDIPatch* patchAt (std::size_t i) const;
    // The user patches exactly as read from "Instruments.dat".
    const RWOrdered& getUserPatches() const { return userPatches_; }

    // The MIDI key of the last syllable or swar-keyed note sent; -1 when none. Shared by the whole
    // process (every registry and every plug-in instance).
    static inline int lastKey = -1;

    // Where the user patches are read from and written to (engine form).
    RWCString userPatchesPath() const;

private:
    // One row of the built-in table.
    void addSoundSet (const char* name, const char* dlsFile, std::int16_t program, std::int16_t listIndex,
                      bool noPitchBend, bool keyFromSwar, std::int16_t transposition, std::int32_t mainOctave);
    void addBuiltInSoundSets();
    void buildBolTable();
    void buildKonnakolTable();
    // A copy of the patch goes before the first patch whose name compares greater (the list is not in
    // name order: that is simply the first greater name from the start), else at the end. Returns the
    // position, or the new count when appended.
    std::size_t insertPatchSorted (const QBMIDIPatch& patch);
    void loadUserPatches();
    // The data root is an absolute path naming an existing folder.
    bool dataRootIsWritable() const;
    // Writes the tag "HV313" and the user patch list, as two top-level writes.
    void saveUserPatches();

    RWOrdered patches_;        // QBMIDIPatch, owned
    RWOrdered userPatches_;    // QBMIDIPatch, owned
    RWHashDictionary bolKeys_; // RWCollectableString -> RWCollectableInt, owned
    RWHashDictionary konnakolKeys_;
    RWCString dataRoot_;
    // The file was absent or read completely: writing it back loses nothing.
    bool mayWriteBack_ = false;
    // There was no file to read.
    bool wasAbsent_ = false;
};
