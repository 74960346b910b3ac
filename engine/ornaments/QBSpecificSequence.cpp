/*
 * Implements an element override: building it from a sequence's element strokes, copying it,
 * reading and writing it in the catalogue's layouts, and turning older glides into curve text.
 * restoreGuts reads under the catalogue being restored and puts each name into its symbol manager.
 * Pre-HV300 files give legacy strokes, which convertStrokes later replaces with a new stroke set.
 * Pre-HV310 files have their glide settings rewritten as a curve by convertedCurve. Whether
 * strokes_ is owned depends on legacy1_, which the copy constructor, the destructor and
 * convertStrokes all test.
 */
#include "ornaments/QBSpecificSequence.h"

#include <cmath>
#include <string>

#include "catalogue/QBFactory.h"
#include "persist/QBReadingContext.h"
#include "persist/QBUnownedObjects.h"
#include "rhythm/QBRhythmicItem.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadError.h"
#include "rw/RWReadTable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBMultiStroke.h"
#include "strokes/QBStroke.h"

namespace
{

// The largest glide amount in semitones, either way. setMeend clamps to it.
constexpr std::int32_t maxAmount = 8;
// Older glides start this many percent into the element.
constexpr std::int32_t setMeendStart = 60;
// A glide of an older file may start at most this far (in curve positions) before its element: further
// would make a curve of millions of points.
constexpr std::int64_t maxConvertedSpan = 40000;

// The square root in double may be off by one for large n. The two loops move r until r * r <= n <
// (r + 1) * (r + 1). For example, n = 15 gives 3.
std::uint64_t isqrt (std::uint64_t n)
{
    auto r = static_cast<std::uint64_t> (std::sqrt (static_cast<double> (n)));
    while (r > 0 && r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

RWCString text (const RWCollectableString* symbol)
{
    // A missing symbol reads as an empty string.
    return symbol == nullptr ? RWCString() : RWCString (*symbol);
}

RWCollectableString* readSymbol (RWvistream& stream, QBSymbolManager& symbols)
{
    // Each symbol read is registered with the catalogue's symbols under the override's name kind.
    RWCollectableString* symbol = rwReadAs<RWCollectableString> (stream);
    symbols.add (QBSpecificSequence::nameKind, symbol);
    return symbol;
}

RWCollectableString* reintern (RWCollectableString* symbol, QBSymbolManager& symbols)
{
    // The pointer is replaced by whatever intern returns for a copy of the same text. A null
    // pointer stays null.
    if (symbol == nullptr)
        return nullptr;
    return symbols.intern (QBSpecificSequence::nameKind, RWCollectableString (*symbol));
}

} // namespace

QBSpecificSequence::QBSpecificSequence() = default;

QBSpecificSequence::QBSpecificSequence (QBRhythmicItem* sequence, int elementIndex)
{
    // A null sequence, or an element without strokes, gives an empty set. Either way the override
    // owns the new set.
    const QBMultiStroke* elementStrokes = sequence == nullptr ? nullptr : sequence->getElementStrokes (elementIndex);
    strokes_ = elementStrokes == nullptr ? new QBMultiStroke : new QBMultiStroke (*elementStrokes);
}

QBSpecificSequence::QBSpecificSequence (const QBSpecificSequence& other)
    : RWCollectable (other),
      name_ (other.name_),
      label_ (other.label_),
      text_ (other.text_),
      number1_ (other.number1_),
      number2_ (other.number2_),
      meendAmount_ (other.meendAmount_),
      meendStart_ (other.meendStart_),
      strikeNext_ (other.strikeNext_),
      meendShape_ (other.meendShape_),
      number3_ (other.number3_),
      curve_ (other.curve_),
      legacy2_ (other.legacy2_),
      legacy1_ (other.legacy1_)
{
    // With legacy stroke 1 set, strokes_ keeps its null default, so the copy owns nothing and its
    // destructor deletes nothing.
    if (legacy1_ == nullptr && other.strokes_ != nullptr)
        strokes_ = new QBMultiStroke (*other.strokes_);
}

QBSpecificSequence::~QBSpecificSequence()
{
    // With legacy stroke 1 held, the stroke set was left to the file's unowned objects in
    // restoreGuts, or is null in a copy.
    if (legacy1_ == nullptr)
        delete strokes_;
}

RW_DEFINE_COLLECTABLE (QBSpecificSequence, classID)

RWCString QBSpecificSequence::getNameText() const
{
    return text (name_);
}

RWCString QBSpecificSequence::getLabelText() const
{
    return text (label_);
}

RWCString QBSpecificSequence::getElementText() const
{
    return text (text_);
}

void QBSpecificSequence::setMeend (std::int32_t amount)
{
    meendAmount_ = amount;
    strikeNext_ = false;
    meendShape_ = 0;
    number3_ = 0;
    // For example, 0 clears the glide. 12 clamps to 8 and gives "200:0;400:100". -3 stays -3 and
    // gives "200:0;400:-100".
    if (amount == 0)
    {
        meendStart_ = 0;
        curve_ = "";
        return;
    }
    if (meendAmount_ > maxAmount)
        meendAmount_ = maxAmount;
    if (meendAmount_ < -maxAmount)
        meendAmount_ = -maxAmount;
    meendStart_ = setMeendStart;
    curve_ = meendAmount_ < 0 ? "200:0;400:-100" : "200:0;400:100";
}

bool QBSpecificSequence::convertStrokes (QBInstrument* instrument)
{
    // Without legacy strokes, the override's own set is converted. There is nothing to do when it
    // has none.
    if (legacy1_ == nullptr)
        return strokes_ == nullptr ? true : strokes_->convertStrokes (instrument);
    // A stroke set read beside legacy strokes is dropped, not deleted: the file may refer to it elsewhere.
    strokes_ = new QBMultiStroke;
    if (QBAnyStroke* first = legacy1_->toAnyStroke (instrument))
        strokes_->addUnlessEqual (first);
    if (legacy2_ != nullptr)
        if (QBAnyStroke* second = legacy2_->toAnyStroke (instrument))
            strokes_->addUnlessEqual (second);
    // Clearing the legacy pointers makes the override own the new set from now on, so the
    // destructor deletes it. A second call takes the first branch.
    legacy1_ = nullptr;
    legacy2_ = nullptr;
    return true;
}

void QBSpecificSequence::relink (QBFactory* catalogue)
{
    // A null catalogue changes nothing. Otherwise the names are replaced by the symbols of this
    // catalogue's symbol manager.
    if (catalogue == nullptr)
        return;
    if (strokes_ != nullptr)
        strokes_->relink (catalogue);
    QBSymbolManager& symbols = catalogue->getSymbols();
    name_ = reintern (name_, symbols);
    text_ = reintern (text_, symbols);
    label_ = reintern (label_, symbols);
}

RWCString QBSpecificSequence::convertedCurve (std::int32_t start, std::int32_t shape, std::int32_t amount)
{
    // For example, start 60 gives p0 = 240 and o = 160. Start 100 gives o = 0 and just
    // "400:0;400:100". Shape 0 with start 60 gives "240:0;400:100".
    const std::int64_t p0 = static_cast<std::int64_t> (start) * 400 / 100;
    std::string curve = std::to_string (p0) + ":0;";
    const std::int64_t o = 400 - p0;
    if ((shape == 1 || shape == 2) && o > 4)
    {
        const std::int64_t o2 = o * o;
        for (std::int64_t t = 4; t < o; t += 4)
        {
            // Shape 2 at t = 4 with o = 160: rest = 25600 - 24336 = 1264, and q = 493. The root is
            // 222036, so the point is "244:22;". Shape 1 at t = 4 gives q = 9993 and y = 1000000 -
            // 999649 = 351, so the point is "244:0;".
            const std::int64_t rest = shape == 1 ? o2 - t * t : o2 - (o - t) * (o - t);
            const std::int64_t q = rest * 10000 / o2;
            // The root to four decimals, truncated, in units of 1/10000.
            auto y = static_cast<std::int64_t> (isqrt (static_cast<std::uint64_t> (q) * 100000000ull));
            if (shape == 1)
                y = 1000000 - y;
            if (amount < 0)
                y = -y;
            curve += std::to_string (p0 + t) + ":" + std::to_string (y / 10000) + ";";
        }
    }
    // The last point always reaches the full amount at position 400.
    curve += amount < 0 ? "400:-100" : "400:100";
    return RWCString (curve.c_str());
}

void QBSpecificSequence::saveGuts (RWvostream& stream) const
{
    // The order must match the current-layout branch of restoreGuts. Strike next is written as an
    // int32 of 0 or 1.
    RWCollectable::saveGuts (stream);
    rwWriteObject (stream, name_);
    rwWriteObject (stream, label_);
    rwWriteObject (stream, text_);
    stream << number1_;
    stream << number2_;
    rwWriteObject (stream, strokes_);
    stream << static_cast<std::int32_t> (strikeNext_ ? 1 : 0);
    stream << meendAmount_;
    stream << meendStart_;
    stream << meendShape_;
    stream << number3_;
    stream << static_cast<const RWCollectable&> (curve_);
}

void QBSpecificSequence::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    QBFactory* catalogue = QBRestoringCatalogueSlot();
    // Without a catalogue being restored there is no version tag or symbol manager, so the read
    // fails.
    if (catalogue == nullptr)
        throw RWReadError ("element override found outside a catalogue");
    const RWCString tag = catalogue->getVersion();
    QBSymbolManager& symbols = catalogue->getSymbols();

    name_ = readSymbol (stream, symbols);
    // Tags are compared as text, so any tag that sorts before "HV300" selects the oldest layout.
    if (tag.compareTo ("HV300") < 0)
    {
        legacy1_ = rwReadAs<QBStroke> (stream);
        legacy2_ = rwReadAs<QBStroke> (stream);
        label_ = readSymbol (stream, symbols);
        text_ = readSymbol (stream, symbols);
        std::int32_t dropped = 0;
        std::uint32_t number = 0;
        // Each number follows an int32 that is read and thrown away. The unsigned value is
        // narrowed to int32, so 4294967295 becomes -1.
        stream >> dropped >> number;
        number1_ = static_cast<std::int32_t> (number);
        stream >> dropped >> number;
        number2_ = static_cast<std::int32_t> (number);
        // The override owns its stroke set only without legacy strokes; beside them, a set that nothing in
        // the file owns is kept with the file's unowned objects.
        QBMultiStroke* strokes = rwReadAs<QBMultiStroke> (stream);
        if (legacy1_ == nullptr)
            rwAdopt (strokes);
        else
            QBUnownedObjects::keepIfUnclaimed (strokes);
        strokes_ = strokes;
        // The oldest layout stores no glide, so the glide fields and strike next keep their
        // current values.
        return;
    }

    label_ = readSymbol (stream, symbols);
    text_ = readSymbol (stream, symbols);
    stream >> number1_ >> number2_;
    // Claimed before it is kept: a set that another owner of the file has claimed fails the read without
    // this override deleting it as well.
    QBMultiStroke* strokes = rwReadAs<QBMultiStroke> (stream);
    rwAdopt (strokes);
    strokes_ = strokes;
    std::int32_t strike = 0;
    stream >> strike;
    strikeNext_ = strike != 0;
    stream >> meendAmount_ >> meendStart_;
    // Files older than "HV308" have no shape or number 3, and these keep their current values.
    if (tag.compareTo ("HV308") >= 0)
        stream >> meendShape_ >> number3_;
    if (tag.compareTo ("HV310") >= 0)
    {
        rwReadIntoSameClass (stream, curve_);
        return;
    }
    // An older glide becomes a curve, whatever its amount.
    if (400 - static_cast<std::int64_t> (meendStart_) * 400 / 100 > maxConvertedSpan)
        throw RWReadError ("meend start out of range");
    curve_ = convertedCurve (meendStart_, meendShape_, meendAmount_);
    // The curve now carries the glide, so start, shape and number 3 are reset.
    meendStart_ = 0;
    meendShape_ = -1;
    number3_ = 0;
}
