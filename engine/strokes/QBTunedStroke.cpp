/*
 * Implements the tuned legacy stroke. Reading restores the sound and values (passing
 * registerTunedSound so the manager records the sound), reads a note and replaces it with its
 * canonical object, then hands the stroke to QBStrokesManager as either a registered stroke or a
 * duplicate. Conversion maps the old sound's name onto a part and sound of an instrument, adding
 * the sound when the part lacks it. It then builds a QBAnyStroke named by the text after the first
 * '-'.
 */
#include "strokes/QBTunedStroke.h"

#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "notes/QBSwar.h"
#include "notes/QBSwarManager.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "sounds/QBSound.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBStrokesManager.h"

namespace
{

bool startsWith (const RWCString& text, const char* prefix, std::size_t length)
{
    // The length test comes first, so a text shorter than the prefix never takes a substring past
    // its end.
    return text.length() >= length && text.subString (0, length) == prefix;
}

// The kind of drone string a sound text names, as its key.
std::int16_t droneKey (const RWCString& text)
{
    // Tested in this order, so a text naming several strings gets the first match; any other text
    // gets 48.
    if (text.contains ("String 1"))
        return 60;
    if (text.contains ("String 2"))
        return 72;
    if (text.contains ("String 3"))
        return 84;
    return 48;
}

} // namespace

QBTunedStroke::QBTunedStroke (QBSound* sound, const RWCollectableInt& emphasis, const RWCollectableInt& pitchOffset,
                              QBSwar* swar)
    : QBAudibleStroke (sound, emphasis, pitchOffset),
      swar_ (swar)
{
}

QBTunedStroke::QBTunedStroke (const QBTunedStroke& other) : QBAudibleStroke (other), swar_ (other.swar_) {}

RW_DEFINE_COLLECTABLE (QBTunedStroke, classID)

bool QBTunedStroke::isEqual (const RWCollectable* other) const
{
    const auto* tuned = dynamic_cast<const QBTunedStroke*> (other);
    // The cast turns away every stroke that is not tuned before the base comparison; notes are
    // compared as objects, not by value.
    return tuned != nullptr && QBAudibleStroke::isEqual (other) && tuned->swar_ == swar_;
}

void QBTunedStroke::saveGuts (RWvostream& stream) const
{
    QBAudibleStroke::saveGuts (stream);
    stream << static_cast<const RWCollectable*> (swar_);
}

void QBTunedStroke::restoreGuts (RWvistream& stream)
{
    QBStrokesManager& manager = QBStrokesManager::instance();
    restoreSoundAndValues (stream, &QBStrokesManager::registerTunedSound);
    QBSwar* loaded = rwReadAs<QBSwar> (stream);
    // The note is made canonical before the lookup because isEqual compares note objects.
    swar_ = loaded == nullptr ? nullptr : QBSwarManager::instance().canonicalSwar (loaded);
    // A stroke without a sound always goes to addStroke, which keeps it owned but does not
    // register it.
    if (sound_ != nullptr && manager.findTunedStroke (getName(), emphasis_, pitchOffset_, swar_) != nullptr)
        manager.addDuplicate (this);
    else
        manager.addStroke (this);
}

QBAnyStroke* QBTunedStroke::toAnyStroke (QBInstrument* instrument) const
{
    return toTunedAnyStroke (instrument);
}

QBAnyStroke* QBTunedStroke::toTunedAnyStroke (QBInstrument* instrument) const
{
    if (instrument == nullptr || sound_ == nullptr)
        return nullptr;
    const RWCString n = sound_->getName();
    const QBSwarManager& swars = QBSwarManager::instance();
    const std::ptrdiff_t dash = n.first ('-');

    QBInstrumentPart* part = nullptr;
    RWCString text;
    QBSwar* low = nullptr;
    QBSwar* high = nullptr;
    // Chikari sounds get one note, swarFor(1, 0), for both ends of the range; every other sound
    // gets swarFor(1, -1) to swarFor(1, 2).
    if (startsWith (n, "Chikari", 7))
    {
        part = instrument->findPart ("Chikari Strings");
        text = "Chikari";
        low = high = swars.swarFor (1, 0);
    }
    else
    {
        low = swars.swarFor (1, -1);
        high = swars.swarFor (1, 2);
        if (startsWith (n, "Sympathetic", 11))
        {
            part = instrument->findPart ("Sympathetic Strings");
            text = "Sympathetic String";
        }
        else
        {
            part = instrument->getDefaultPart();
            // The text before the blank that precedes the first '-' ("Main - Sa" gives "Main"); nothing
            // when the '-' comes first.
            if (dash < 0)
                text = n;
            else if (dash >= 1)
                text = n.subString (0, static_cast<std::size_t> (dash) - 1);
        }
    }
    // A missing named part, or an instrument without a default part, ends the conversion here.
    if (part == nullptr)
        return nullptr;

    QBInstrumentSound* sound = part->findSound (text);
    if (sound == nullptr)
    {
        if (instrument->isDrone())
        {
            // Drone sounds are added without a range, keyed by droneKey; other sounds first try
            // "String 1" under the name "Main".
            sound = part->addSound (text, nullptr, nullptr, droneKey (text));
        }
        else
        {
            if (text == "String 1")
                text = "Main";
            // The renamed sound may be there already.
            sound = part->findSound (text);
            if (sound == nullptr)
                sound = part->addSound (text, low, high, 0);
        }
    }

    // The characters after the '-' and the one that follows it ("Main - Sa" gives "Sa"); nothing when the
    // name ends before them.
    RWCString strokeName;
    // In "Main - Sa" the dash is at 5, so from is 7 and the 9-character name leaves "Sa"; a name
    // ending at the dash or one past it gives an empty stroke name.
    if (dash >= 0 && static_cast<std::size_t> (dash) + 2 < n.length())
    {
        const std::size_t from = static_cast<std::size_t> (dash) + 2;
        strokeName = n.subString (from, n.length() - from);
    }
    // The stroke's pitch offset is not carried over; the last argument is 0.
    return new QBAnyStroke (sound, swar_, strokeName, emphasis_.value(), 0);
}

// Both setters ignore their argument, so emphasis and pitch offset stay as constructed or read.
void QBTunedStroke::setEmphasis (const RWCollectableInt&) {}

void QBTunedStroke::setPitchOffset (const RWCollectableInt&) {}
