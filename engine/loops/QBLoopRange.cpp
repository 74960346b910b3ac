/*
 * Reads and writes a loop range in the object stream, storing its start and end shifted up by an
 * offset taken from the preferences and shifting them back when read. The owner pointer is copied
 * as is by the default copy and is never deleted here.
 */
#include "loops/QBLoopRange.h"

#include "compositions/QBComposition.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "settings/QBPreferences.h"

namespace
{

// Stored ticks sit two beats later.
std::uint32_t storedTicksOffset()
{
    // The offset is read at every save and every restore, so a range written and read back under
    // different ticks-per-beat settings comes back shifted by twice the difference.
    return 2u * static_cast<std::uint32_t> (QBPreferences::getTicksPerBeat());
}

} // namespace

QBLoopRange::QBLoopRange() = default;

QBLoopRange::QBLoopRange (std::int32_t start, std::int32_t end, std::int32_t enabled, QBComposition* owner)
    : start_ (start),
      end_ (end),
      enabled_ (enabled),
      owner_ (owner),
      initialStart_ (start),
      initialEnd_ (end)
{
}

QBLoopRange::QBLoopRange (const QBLoopRange& other) = default;

QBLoopRange::~QBLoopRange() = default;

RW_DEFINE_COLLECTABLE (QBLoopRange, classID)

void QBLoopRange::setNumbers (std::int32_t number1, std::int32_t number2, std::uint32_t number3)
{
    number1_ = number1;
    number2_ = number2;
    number3_ = number3;
}

void QBLoopRange::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    // The order of fields must match restoreGuts exactly, number 3 before number 2 included.
    stream << number1_;
    stream << static_cast<const RWCollectable&> (name_);
    rwWriteObject (stream, owner_);
    stream << number3_;
    stream << number2_;
    // Unsigned arithmetic wraps both ways: with 480 ticks per beat, a start of -100 is stored as
    // 860, and 860 - 960 is read back as -100.
    stream << static_cast<std::uint32_t> (start_) + storedTicksOffset();
    stream << flag_;
    stream << static_cast<std::uint32_t> (enabled_);
    stream << static_cast<std::uint32_t> (end_) + storedTicksOffset();
}

void QBLoopRange::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    stream >> number1_;
    rwReadIntoSameClass (stream, name_);
    owner_ = rwReadAs<QBComposition> (stream);
    stream >> number3_;
    stream >> number2_;
    std::uint32_t stored = 0;
    stream >> stored;
    start_ = static_cast<std::int32_t> (stored - storedTicksOffset());
    stream >> flag_;
    stream >> stored;
    enabled_ = static_cast<std::int32_t> (stored);
    stream >> stored;
    end_ = static_cast<std::int32_t> (stored - storedTicksOffset());
    // The initial start and end are not in the stream, so a restored range reports 0 for both.
    initialStart_ = 0;
    initialEnd_ = 0;
}
