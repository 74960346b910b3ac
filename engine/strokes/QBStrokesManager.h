#pragma once
// The process-wide register of legacy strokes and their sounds: the old sound records of every left-hand,
// right-hand and tuned stroke read (the first of each name), the registered strokes (one per equal value),
// the tuned strokes read while an equal one was registered, and the shared silent stroke.
//
// The manager owns every stroke and sound handed to it, including strokes the set did not take because an
// equal one was there, and deletes each once at unload. During a read it also claims them with the read
// (rw/RWReadTable.h), so that no other owner in the same file can take them.

#include <memory>
#include <unordered_set>
#include <vector>

#include "rw/RWBag.h"
#include "rw/RWCString.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWSet.h"

class QBSound;
class QBStroke;
class QBSwar;
class QBTunedStroke;
class QBUnaudibleStroke;

class QBStrokesManager
{
public:
    // Built on first call; destroyed at unload in reverse order of creation.
    static QBStrokesManager& instance();

    QBStrokesManager (const QBStrokesManager&) = delete;
    QBStrokesManager& operator= (const QBStrokesManager&) = delete;

    // Record the sound under its name unless a sound of that name is recorded already. Null is ignored.
    void registerLeftSound (QBSound* sound);
    void registerRightSound (QBSound* sound);
    void registerTunedSound (QBSound* sound);
    // The recorded sound of that name, or null.
    QBSound* findLeftSound (const RWCString& name) const;
    QBSound* findRightSound (const RWCString& name) const;
    QBSound* findTunedSound (const RWCString& name) const;

    // Registers the stroke, unless an equal one is registered or it has no sound; the manager owns it
    // either way.
    void addStroke (QBStroke* stroke);
    // Records a stroke read while an equal one was registered; the manager owns it.
    void addDuplicate (QBStroke* stroke);

    // The registered tuned stroke equal to one of the tuned sound of that name with these values, or null
    // (also when no tuned sound of that name was read).
    QBTunedStroke* findTunedStroke (const RWCString& name, const RWCollectableInt& emphasis,
                                    const RWCollectableInt& pitchOffset, QBSwar* swar) const;
    // "Silence": the silent stroke. Otherwise the registered equal tuned stroke, or a new one registered
    // for the tuned sound of that name; null when no tuned sound of that name was read.
    QBStroke* getTunedStroke (const RWCString& name, const RWCollectableInt& emphasis,
                              const RWCollectableInt& pitchOffset, QBSwar* swar);

    // Deletes every stroke and sound handed to the manager, as the unload of the library does; the silent
    // stroke stays. The plug-in never calls it: it is for tests and fuzz harnesses that load many libraries
    // in one process.
    void unloadAll();

    QBUnaudibleStroke* getSilentStroke() const { return silentStroke_.get(); }
    const RWSet& getStrokes() const { return strokes_; }
    const RWBag& getDuplicates() const { return duplicates_; }

private:
    QBStrokesManager();
    virtual ~QBStrokesManager();

    void registerSound (RWHashDictionary& sounds, QBSound* sound);
    // Takes ownership of obj (once).
    void take (RWCollectable* obj);

    // Fields in their declared order.
    RWHashDictionary leftSounds_;
    RWHashDictionary rightSounds_;
    std::unique_ptr<QBUnaudibleStroke> silentStroke_;
    std::unique_ptr<RWCollectable> spare_;
    RWHashDictionary tunedSounds_;
    RWBag duplicates_;
    RWSet strokes_;

    // Every stroke and sound the manager owns, each once, in the order they came.
    std::vector<std::unique_ptr<RWCollectable>> owned_;
    std::unordered_set<const RWCollectable*> ownedSet_;
};
