#pragma once
// The process-wide table of notes: the 132 canonical QBSwar objects and their names.
//
// Index i holds degree i % 12 + 1 of octave i / 12 - 5; degrees 2, 4, 9 and 11 are komal,
// degree 7 is tivra. Index 60 is Sa of the middle octave.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "rw/RWCollectableString.h"
#include "rw/RWOrdered.h"

class QBSwar;
class QBSwarAlias;

class QBSwarManager
{
public:
    // Built on first call; destroyed at unload in reverse order of creation.
    static QBSwarManager& instance();

    QBSwarManager (const QBSwarManager&) = delete;
    QBSwarManager& operator= (const QBSwarManager&) = delete;

    // Builds the aliases, names and canonical notes; does nothing once they exist.
    void buildTables();

    // 132.
    int getCount() const { return count_; }
    // The canonical note of that index; null when the index is 132 or more.
    QBSwar* swarAt (std::uint32_t index) const;
    // Null when the octave is below -5 or above 4; otherwise the note of index
    // degree + 12 * octave + 59 (the degree is not limited), null when that is 132 or more.
    QBSwar* swarFor (int degree, int octave) const;
    // The note's index minus 60: semitones from Sa of the middle octave.
    int relativeIndex (const QBSwar* swar) const;
    // The canonical note for a note read from a stream (not null). Only its stored index
    // counts, raised by 36 while a catalogue older than "HV300" is being read. An index of
    // 132 or more raises RWBoundsError, which fails the file being read. The manager takes
    // ownership of the loaded object (it may still be referenced later in the same stream);
    // the caller must not delete it.
    QBSwar* canonicalSwar (QBSwar* loaded);
    // Deletes the notes taken from files and the objects the older layout skipped, as the unload of the
    // library does; the canonical notes and the names stay. The plug-in never calls it: it is for tests and
    // fuzz harnesses that load many libraries in one process.
    void unloadAll();

    // The names of degree 1..12; null outside that range.
    const QBSwarAlias* aliasFor (int degree) const;
    const QBSwarAlias* getKomalAlias() const { return komalAlias_.get(); }
    const QBSwarAlias* getTivraAlias() const { return tivraAlias_.get(); }

private:
    friend class QBSwar;

    QBSwarManager();
    virtual ~QBSwarManager();

    // Keeps an object that the note reader reads only to skip it (the older note layout
    // stores text objects that nothing uses); it stays alive as long as the manager, since
    // later references in the same stream may name it.
    void keepDropped (RWCollectable* dropped);

    // Takes ownership of a loaded note unless the manager owns it already.
    void takeLoaded (QBSwar* loaded, bool intoSlot, std::uint32_t slot);

    int count_ = 132;
    RWOrdered loadedSwars_; // slot i: the first loaded note of index i, owned
    std::unique_ptr<QBSwarAlias> komalAlias_;
    std::unique_ptr<QBSwarAlias> tivraAlias_;
    RWOrdered aliases_;      // element d-1: degree d
    RWOrdered westernNames_; // RWCollectableString, element d-1: degree d
    RWOrdered solfegeNames_;
    RWCollectableString sharpSign_;
    RWCollectableString flatSign_;
    RWOrdered swars_; // element i: the canonical note of index i

    // Loaded notes whose slot was taken already, and objects the older note layout
    // skips: owned, deleted with the manager.
    std::vector<std::unique_ptr<RWCollectable>> kept_;
    // Every loaded object the manager owns (slots and kept_), to take each one once.
    std::unordered_set<const RWCollectable*> owned_;
};
