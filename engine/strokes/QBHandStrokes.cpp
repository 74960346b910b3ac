/*
 * Restores the legacy hand strokes and turns them into any-strokes of an instrument's hand parts.
 * Restoring reads through QBAudibleStroke with the matching sound register, zeroes the pitch
 * offset and hands the stroke to the strokes manager. Both classes convert through handStroke,
 * which differs between them only by the part name.
 */
#include "strokes/QBHandStrokes.h"

#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "rw/RWDefineCollectable.h"
#include "sounds/QBSound.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBStrokesManager.h"

namespace
{

// The stroke of the hand's part that plays the legacy stroke's sound.
QBAnyStroke* handStroke (const QBAudibleStroke& legacy, QBInstrument* instrument, const char* partName)
{
    QBSound* old = legacy.getSound();
    // No instrument or no old sound gives no conversion, and QBMultiStroke::convertStrokes then
    // drops the member.
    if (instrument == nullptr || old == nullptr)
        return nullptr;
    QBInstrumentPart* part = instrument->findPart (partName);
    if (part == nullptr)
        return nullptr;
    const RWCString name = old->getName();
    QBInstrumentSound* sound = part->findSound (name);
    if (sound == nullptr)
        sound = part->addSound (name, nullptr, nullptr, static_cast<std::int16_t> (old->getValue2().value()));
    // No note and an empty stroke name; the caller owns the new stroke.
    return new QBAnyStroke (sound, nullptr, "", legacy.getEmphasis().value(), legacy.getPitchOffset().value());
}

} // namespace

RW_DEFINE_COLLECTABLE (QBLeftStroke, classID)

void QBLeftStroke::restoreGuts (RWvistream& stream)
{
    restoreSoundAndValues (stream, &QBStrokesManager::registerLeftSound);
    // Set on the member directly, because this class's setPitchOffset does nothing; the offset
    // read from the file is discarded.
    pitchOffset_.value (0);
    // The manager adopts the stroke, so a multi-stroke that holds it must never delete it.
    QBStrokesManager::instance().addStroke (this);
}

QBAnyStroke* QBLeftStroke::toAnyStroke (QBInstrument* instrument) const
{
    return handStroke (*this, instrument, "Left Hand");
}

void QBLeftStroke::setEmphasis (const RWCollectableInt&) {}

void QBLeftStroke::setPitchOffset (const RWCollectableInt&) {}

RW_DEFINE_COLLECTABLE (QBRightStroke, classID)

void QBRightStroke::restoreGuts (RWvistream& stream)
{
    restoreSoundAndValues (stream, &QBStrokesManager::registerRightSound);
    pitchOffset_.value (0);
    QBStrokesManager::instance().addStroke (this);
}

QBAnyStroke* QBRightStroke::toAnyStroke (QBInstrument* instrument) const
{
    return handStroke (*this, instrument, "Right Hand");
}

void QBRightStroke::setEmphasis (const RWCollectableInt&) {}

void QBRightStroke::setPitchOffset (const RWCollectableInt&) {}
