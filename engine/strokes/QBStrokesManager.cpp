/*
 * Keeps the process-wide registry of legacy strokes and old sounds met while older files are read.
 * Each sound and stroke it is given passes through take, which adopts it from the current read and
 * keeps it in owned_. The three sound dictionaries map name strings that the manager allocates to
 * those sounds, and strokes_ indexes the strokes for lookup. getTunedStroke returns the silent
 * stroke for its name, else a registered tuned stroke of equal values, else a new one made from a
 * registered tuned sound and registered.
 */
#include "strokes/QBStrokesManager.h"

#include <memory>

#include "persist/QBClassRegistration.h"
#include "rw/RWCollectableString.h"
#include "rw/RWReadTable.h"
#include "sounds/QBSound.h"
#include "strokes/QBTunedStroke.h"
#include "strokes/QBUnaudibleStroke.h"

QBStrokesManager& QBStrokesManager::instance()
{
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    QBRegisterEngineClasses();
    static QBStrokesManager manager;
    return manager;
}

// The silent stroke is made here and never goes through take or into strokes_.
QBStrokesManager::QBStrokesManager() : silentStroke_ (std::make_unique<QBUnaudibleStroke>()) {}

QBStrokesManager::~QBStrokesManager()
{
    unloadAll();
}

void QBStrokesManager::unloadAll()
{
    // The keys are the manager's own strings; the sounds and strokes are deleted once each below.
    for (RWHashDictionary* sounds : { &leftSounds_, &rightSounds_, &tunedSounds_ })
    {
        for (RWCollectableAssociation* pair : *sounds)
            delete pair->key();
        sounds->clear();
    }
    strokes_.clear();
    duplicates_.clear();
    owned_.clear(); // in the order they came
    ownedSet_.clear();
}

void QBStrokesManager::take (RWCollectable* obj)
{
    // An object already taken returns at once, so a sound shared by many strokes is adopted and
    // stored only once.
    if (obj == nullptr || ownedSet_.count (obj) != 0)
        return;
    rwAdopt (obj); // fails the read when another owner in the same file has it
    ownedSet_.insert (obj);
    owned_.emplace_back (obj);
}

void QBStrokesManager::registerSound (RWHashDictionary& sounds, QBSound* sound)
{
    if (sound == nullptr)
        return;
    take (sound);
    auto key = std::make_unique<RWCollectableString> (sound->getName());
    // The key goes to the dictionary only when the insert succeeds. When the name is already
    // present, the new key is freed and the first sound registered under that name stays the one
    // found.
    if (sounds.insertKeyAndValue (key.get(), sound) != nullptr)
        key.release();
}

void QBStrokesManager::registerLeftSound (QBSound* sound)
{
    registerSound (leftSounds_, sound);
}

void QBStrokesManager::registerRightSound (QBSound* sound)
{
    registerSound (rightSounds_, sound);
}

void QBStrokesManager::registerTunedSound (QBSound* sound)
{
    registerSound (tunedSounds_, sound);
}

QBSound* QBStrokesManager::findLeftSound (const RWCString& name) const
{
    const RWCollectableString key (name);
    return static_cast<QBSound*> (leftSounds_.findValue (&key));
}

QBSound* QBStrokesManager::findRightSound (const RWCString& name) const
{
    const RWCollectableString key (name);
    return static_cast<QBSound*> (rightSounds_.findValue (&key));
}

QBSound* QBStrokesManager::findTunedSound (const RWCString& name) const
{
    const RWCollectableString key (name);
    return static_cast<QBSound*> (tunedSounds_.findValue (&key));
}

void QBStrokesManager::addStroke (QBStroke* stroke)
{
    if (stroke == nullptr)
        return;
    take (stroke);
    // A stroke without a sound plays nothing and has no name to be found by.
    if (stroke->isAudible() && stroke->getSound() == nullptr)
        return;
    strokes_.insert (stroke);
}

void QBStrokesManager::addDuplicate (QBStroke* stroke)
{
    if (stroke == nullptr)
        return;
    take (stroke);
    // Owned like any other stroke but kept out of strokes_, so findTunedStroke never returns a
    // duplicate.
    duplicates_.insert (stroke);
}

QBTunedStroke* QBStrokesManager::findTunedStroke (const RWCString& name, const RWCollectableInt& emphasis,
                                                  const RWCollectableInt& pitchOffset, QBSwar* swar) const
{
    QBSound* sound = findTunedSound (name);
    if (sound == nullptr)
        return nullptr;
    // A temporary stroke built from the registered sound serves as the search key; the set's own
    // equality decides the match.
    const QBTunedStroke probe (sound, emphasis, pitchOffset, swar);
    return dynamic_cast<QBTunedStroke*> (strokes_.find (&probe));
}

QBStroke* QBStrokesManager::getTunedStroke (const RWCString& name, const RWCollectableInt& emphasis,
                                            const RWCollectableInt& pitchOffset, QBSwar* swar)
{
    // The silent stroke's name is checked first, so it wins even over a tuned sound of the same
    // name.
    if (name == silentStroke_->getName())
        return silentStroke_.get();
    if (QBTunedStroke* found = findTunedStroke (name, emphasis, pitchOffset, swar))
        return found;
    QBSound* sound = findTunedSound (name);
    // With no tuned sound under the name there is nothing to build from; QBMultiStroke then keeps
    // the stroke it read.
    if (sound == nullptr)
        return nullptr;
    auto stroke = std::make_unique<QBTunedStroke> (sound, emphasis, pitchOffset, swar);
    QBTunedStroke* made = stroke.release();
    // The sound is not null, so addStroke both adopts the stroke and puts it into strokes_, where
    // a later call with the same values finds it.
    addStroke (made);
    return made;
}
