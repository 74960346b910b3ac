/*
 * Persists a loop sequence and orders it in collections. compareTo and isEqual look only at
 * numbers 1 and 4, and hash looks at number 1, so two records that are equal always hash alike.
 * The two boxed numbers travel in the stream as whole collectables, read back into the existing
 * members.
 */
#include "loops/QBLoopSequence.h"

#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

namespace
{

// The comparison is unsigned: 0xFFFFFFFF against 1 gives 1, where a signed comparison would give
// -1.
int compareUnsigned (std::uint32_t a, std::uint32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

QBLoopSequence::QBLoopSequence() = default;

QBLoopSequence::QBLoopSequence (const QBLoopSequence& other) = default;

QBLoopSequence::~QBLoopSequence() = default;

RW_DEFINE_COLLECTABLE (QBLoopSequence, classID)

void QBLoopSequence::setNumbers (std::uint32_t number1, std::uint32_t number2, std::uint32_t number3,
                                 std::uint32_t number4)
{
    number1_ = number1;
    number2_ = number2;
    number3_ = number3;
    number4_ = number4;
}

void QBLoopSequence::setBoxed (std::int32_t boxed1, std::int32_t boxed2)
{
    boxed1_.value (boxed1);
    boxed2_.value (boxed2);
}

int QBLoopSequence::compareTo (const RWCollectable* other) const
{
    const auto* that = dynamic_cast<const QBLoopSequence*> (other);
    // An object of another class falls back to the base ordering rather than reading fields it
    // does not have.
    if (that == nullptr)
        return RWCollectable::compareTo (other);
    const int first = compareUnsigned (number1_, that->number1_);
    // Number 1 decides unless the two are equal. Only then does number 4 decide, which keeps this
    // ordering in step with isEqual.
    return first != 0 ? first : compareUnsigned (number4_, that->number4_);
}

unsigned QBLoopSequence::hash() const
{
    return number1_;
}

bool QBLoopSequence::isEqual (const RWCollectable* other) const
{
    const auto* that = dynamic_cast<const QBLoopSequence*> (other);
    return that != nullptr && that->number1_ == number1_ && that->number4_ == number4_;
}

void QBLoopSequence::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << number1_;
    stream << number2_;
    stream << number3_;
    // Boxed number 2 goes before boxed number 1, and restoreGuts reads them in that same order.
    stream << static_cast<const RWCollectable&> (boxed2_);
    stream << static_cast<const RWCollectable&> (boxed1_);
    stream << number4_;
}

void QBLoopSequence::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    stream >> number1_;
    stream >> number2_;
    stream >> number3_;
    rwReadIntoSameClass (stream, boxed2_);
    rwReadIntoSameClass (stream, boxed1_);
    stream >> number4_;
}
