/*
 * Implements the sequence: an ordered list of owned elements, each playing an item (often one
 * element of another sequence) for a fraction of the sequence's length. Element queries recurse
 * through the played items, bounded by QBElementDepth, down to a leaf stroke, and per-element
 * overrides take precedence. Reading requires the catalogue being read, registers symbols and tags
 * with its symbol manager, checks lengths and element indices, sets each element's owner and
 * times, and enrols this sequence as a user of every played item. Running sums of element
 * fractions are cached lazily in shareSums_ and trimmed when an element is removed.
 */
#include "rhythm/QBRhythmicSequence.h"

#include <algorithm>
#include <string>

#include "catalogue/QBFactory.h"
#include "persist/QBReadingContext.h"
#include "compositions/QBCompositionsMgr.h"
#include "log/ZYLog.h"
#include "notes/QBSwar.h"
#include "persist/QBOwnedMembers.h"
#include "persist/QBWritingContext.h"
#include "rhythm/QBElementDepth.h"
#include "rhythm/QBSequencedItem.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadError.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "settings/QBPreferences.h"
#include "loops/QBLoopRange.h"
#include "strokes/QBMultiStroke.h"
#include "loops/QBSequencedPoint.h"
#include "ornaments/QBSpecificSequence.h"

namespace
{

// The version from which a sequence stores the reference to its linked sequence, in the file being
// written or read.
constexpr const char* linkedSequenceVersion = "HV313";

// A fraction as stored, denominator 0 included: WrapAt alone is read this way, to be repaired.
class StoredFraction : public RWCollectable
{
public:
    // Reports the fraction's class ID so that rwReadIntoSameClass can read a stored GTFraction
    // into this object.
    RWClassID isA() const override { return GTFraction::classID; }
    void restoreGuts (RWvistream& stream) override
    {
        RWCollectable::restoreGuts (stream);
        // The raw fields are read with no reduction or check, so a stored denominator of 0 reaches
        // the sequence's restoreGuts unchanged.
        stream >> numerator >> denominator;
    }

    int numerator = 0;
    unsigned denominator = 1;
};

bool isPositive (const GTFraction& value)
{
    // Only the numerator is tested; a numerator of 0 counts as not positive.
    return value.getNumerator() > 0;
}

QBFactory& catalogueBeingRead (const char* what)
{
    // The catalogue currently being restored; outside such a read it is null, and the read fails
    // with an RWReadError that names `what`.
    QBFactory* catalogue = QBRestoringCatalogueSlot();
    if (catalogue == nullptr)
        throw RWReadError (std::string (what) + " read outside a catalogue");
    return *catalogue;
}

} // namespace

QBRhythmicSequence::QBRhythmicSequence() = default;

QBRhythmicSequence::QBRhythmicSequence (const QBRhythmicSequence& other)
    : QBRhythmicItem (other),
      tempoClassLow_ (other.tempoClassLow_),
      tempoClassHigh_ (other.tempoClassHigh_),
      tempo_ (other.tempo_),
      binaryName_ (other.binaryName_),
      playWindow_ (other.playWindow_),
      wrapAt_ (other.wrapAt_),
      length_ (other.length_),
      currentLength_ (other.currentLength_),
      viewScale_ (other.viewScale_),
      symbol0_ (other.symbol0_),
      symbol1_ (other.symbol1_),
      symbol2_ (other.symbol2_),
      symbol4_ (other.symbol4_)
{
    // Expression points are copied deeply. Tags are shared pointers, which is why the destructor
    // only clears that list.
    for (RWCollectable* point : other.expressionPoints_)
        expressionPoints_.insert (new QBSequencedPoint (*static_cast<const QBSequencedPoint*> (point)));
    for (RWCollectable* tag : other.tags_)
        tags_.insert (tag);
    for (RWCollectable* member : other.elements_)
    {
        auto* element = new QBSequencedItem (*static_cast<const QBSequencedItem*> (member));
        // The copy listed the source with its item; it belongs to this sequence.
        if (QBRhythmicItem* item = element->getItem())
        {
            item->removeUser (&other);
            item->addUser (this);
        }
        element->setOwner (this);
        elements_.insert (element);
    }
}

QBRhythmicSequence::~QBRhythmicSequence()
{
    // Tags are cleared, not destroyed: the symbol manager and any copies of this sequence share
    // them.
    tags_.clear();
    deleteOwned();
}

void QBRhythmicSequence::deleteOwned()
{
    // The cached sums are dropped together with the elements they summed.
    shareSums_.clear();
    elements_.clearAndDestroy();
    expressionPoints_.clearAndDestroy();
    loopRanges_.clearAndDestroy();
}

void QBRhythmicSequence::saveGuts (RWvostream& stream) const
{
    QBRhythmicItem::saveGuts (stream);
    // This write order is the read order of restoreGuts. Symbols go as references in the order 1,
    // 4, 0, 2, followed by a null in the slot that restoreGuts reads as the single legacy tag.
    stream << length_ << elements_ << currentLength_ << wrapAt_ << viewScale_;
    stream << static_cast<const RWCollectable*> (symbol1_) << static_cast<const RWCollectable*> (symbol4_)
           << static_cast<const RWCollectable*> (symbol0_) << static_cast<const RWCollectable*> (symbol2_);
    stream << static_cast<const RWCollectable*> (nullptr);
    stream << tempo_ << loopRanges_;
    stream << tempoClassLow_ << tempoClassHigh_;
    stream << expressionPoints_;
    stream << static_cast<int> (spareNumber_);
    stream << tags_ << spareFraction_ << binaryName_ << playWindow_;
    // Versions are compared as strings; the link is written only when the writing version is at or
    // above the cut-off.
    if (QBWritingVersion().compareTo (linkedSequenceVersion) >= 0)
        stream << static_cast<const RWCollectable*> (linkedSequence_);
}

void QBRhythmicSequence::restoreGuts (RWvistream& stream)
{
    // Fetched first, so a read outside a catalogue throws before any field has changed.
    QBFactory& catalogue = catalogueBeingRead ("a sequence");
    const RWCString version = catalogue.getVersion();
    QBSymbolManager& symbols = catalogue.getSymbols();
    // The old contents go before the read: tags are only unlisted, while elements, points and
    // ranges are deleted.
    tags_.clear();
    deleteOwned();

    QBRhythmicItem::restoreGuts (stream);
    stream >> length_;
    // QBNilMembers::fail refuses a null element, because the loops below use every element.
    QBReadOwnedMembers<QBSequencedItem> (stream, elements_, QBNilMembers::fail);
    stream >> currentLength_;
    StoredFraction wrapAt;
    // WrapAt is kept aside in its raw form and is only repaired at the end, once length_ is known
    // to be positive.
    rwReadIntoSameClass (stream, wrapAt);
    stream >> viewScale_;

    // Each symbol reference is registered with the catalogue's symbol manager under its kind as
    // soon as it is read.
    symbol1_ = rwReadAs<RWCollectableString> (stream);
    symbols.add (1, symbol1_);
    symbol4_ = rwReadAs<RWCollectableString> (stream);
    symbols.add (4, symbol4_);
    symbol0_ = rwReadAs<RWCollectableString> (stream);
    symbols.add (0, symbol0_);
    symbol2_ = rwReadAs<RWCollectableString> (stream);
    symbols.add (2, symbol2_);
    // This slot is read for every version, but its tag is only used when the catalogue version is
    // below "HV311".
    RWCollectableString* legacyTag = rwReadAs<RWCollectableString> (stream);

    stream >> tempo_;
    QBReadOwnedMembers<QBLoopRange> (stream, loopRanges_);
    // Versions below "HV300" carry no tempo classes or expression points, so those fields keep
    // their defaults.
    if (version.compareTo ("HV300") >= 0)
    {
        unsigned low = 0;
        unsigned high = 0;
        stream >> low >> high;
        tempoClassLow_ = low;
        tempoClassHigh_ = high;
        QBReadOwnedMembers<QBSequencedPoint> (stream, expressionPoints_);
    }
    if (version.compareTo ("HV310") >= 0)
    {
        int spare = 0;
        stream >> spare;
        spareNumber_ = spare;
    }
    if (version.compareTo ("HV311") >= 0)
    {
        // Tags are listed members, not owned ones; each is registered as a symbol of kind 3 after
        // the read.
        QBReadListedMembers<RWCollectableString> (stream, tags_);
        stream >> spareFraction_ >> binaryName_ >> playWindow_;
        for (RWCollectable* tag : tags_)
            symbols.add (3, static_cast<RWCollectableString*> (tag));
    }
    else if (legacyTag != nullptr)
    {
        tags_.insert (legacyTag);
        symbols.add (3, legacyTag);
    }
    // This cut-off uses the compositions manager's file version, not the catalogue version read
    // above.
    if (QBCompositionsMgr::instance().getFileVersion().compareTo (linkedSequenceVersion) >= 0)
        linkedSequence_ = rwReadAs<QBRhythmicSequence> (stream);

    // Every position, duration and tick is taken from these lengths.
    if (! isPositive (length_) || ! isPositive (currentLength_))
        throw RWReadError ("sequence " + getName().str() + " has a length of 0 or below");
    // Each element that plays a sequence must name an element inside it; for example, index 4 of a
    // four-element sequence throws. Each element's owner is set before computeTimes runs, as in
    // appendElement.
    for (std::size_t i = 0; i < elements_.entries(); ++i)
    {
        auto* element = static_cast<QBSequencedItem*> (elements_.at (i));
        const auto* sub = dynamic_cast<const QBRhythmicSequence*> (element->getItem());
        if (sub != nullptr && element->getIndex() >= sub->elementCount())
            throw RWReadError ("element " + std::to_string (i) + " of sequence " + getName().str() + " plays element "
                               + std::to_string (element->getIndex()) + " of an item of "
                               + std::to_string (sub->elementCount()));
        element->setOwner (this);
        element->computeTimes();
    }
    // A separate pass, so users are enrolled only after every element has passed the check; each
    // element adds one entry to its item's users.
    for (RWCollectable* member : elements_)
        static_cast<QBSequencedItem*> (member)->getItem()->addUser (this);

    // A zero denominator or a numerator of 0 or below is logged and replaced by the length. For
    // example, a stored 0/4 gives wrapAt_ equal to length_.
    if (wrapAt.denominator == 0 || wrapAt.numerator <= 0)
    {
        zyLog ("rhythm", "WrapAt at ZERO!!!");
        wrapAt_ = length_;
    }
    else
    {
        // Only a valid stored value reaches GTFraction here.
        wrapAt_ = GTFraction (wrapAt.numerator, wrapAt.denominator);
    }
}

bool QBRhythmicSequence::usesItem (const QBRhythmicItem* item) const
{
    // Matching uses isEqual, that is the full name, so a different object with the same folder
    // path and name also counts.
    for (RWCollectable* member : elements_)
    {
        const QBRhythmicItem* used = static_cast<const QBSequencedItem*> (member)->getItem();
        if (used != nullptr && used->isEqual (item))
            return true;
    }
    return false;
}

bool QBRhythmicSequence::isSequence() const
{
    return true;
}

QBRhythmicItem* QBRhythmicSequence::getElementItem (unsigned index) const
{
    // The guard is built before the element is fetched; past the depth limit the chain of played
    // items is not followed any further and null is returned.
    QBElementDepth depth;
    const QBSequencedItem* element = getElement (index);
    if (depth.tooDeep() || element->getItem() == nullptr)
        return nullptr;
    // The element's own index into its item is passed on, so element 2 playing element 5 of a
    // sub-sequence asks that sub-sequence for element 5, until a leaf answers.
    return element->getItem()->getElementItem (element->getIndex());
}

RWCString QBRhythmicSequence::getElementName (unsigned index) const
{
    QBElementDepth depth;
    const QBSequencedItem* element = getElement (index);
    if (depth.tooDeep())
        return RWCString();
    // A name override set on the element wins; an element with no item returns its override name
    // even when that is empty.
    RWCString name = element->getOverrideName();
    if (! name.isNull() || element->getItem() == nullptr)
        return name;
    return element->getItem()->getElementName (element->getIndex());
}

bool QBRhythmicSequence::hasSameRhythm (const QBRhythmicItem* other) const
{
    const auto* sequence = dynamic_cast<const QBRhythmicSequence*> (other);
    if (sequence == nullptr || ! other->isSequence())
        return false;
    for (std::size_t i = 0; i < elements_.entries(); ++i)
    {
        if (i >= sequence->elementCount())
            return false;
        const GTFraction mine = getElement (i)->getFraction();
        const GTFraction theirs = sequence->getElement (i)->getFraction();
        // Fractions are compared numerator and denominator separately, position by position, over
        // this sequence's elements.
        if (mine.getNumerator() != theirs.getNumerator() || mine.getDenominator() != theirs.getDenominator())
            return false;
    }
    return true;
}

void QBRhythmicSequence::resolveAfterLoad()
{
    // Elements relink even without a catalogue. Then the symbol and tag pointers are replaced by
    // the objects that the catalogue's symbol manager interns for their texts.
    for (RWCollectable* member : elements_)
        static_cast<QBSequencedItem*> (member)->relink();
    QBFactory* catalogue = getFactory();
    if (catalogue == nullptr)
        return;
    QBSymbolManager& symbols = catalogue->getSymbols();
    auto reintern = [&symbols] (RWCollectableString*& symbol, unsigned kind) {
        // A null symbol stays null; intern receives the text and its kind and returns the
        // catalogue's object for it.
        if (symbol != nullptr)
            symbol = symbols.intern (kind, *symbol);
    };
    reintern (symbol0_, 0);
    reintern (symbol1_, 1);
    reintern (symbol4_, 4);
    reintern (symbol2_, 2);
    // Each tag entry is replaced in place; the object that entry held before is not deleted here.
    for (std::size_t i = 0; i < tags_.entries(); ++i)
        if (tags_.at (i) != nullptr)
            tags_.at (i) = symbols.intern (3, *static_cast<RWCollectableString*> (tags_.at (i)));
}

int QBRhythmicSequence::getLoopRangeNumber3 (unsigned index) const
{
    const QBLoopRange* range = findLoopRange (index);
    // The first loop range containing the index answers; 0 when none contains it.
    return range == nullptr ? 0 : static_cast<int> (range->getNumber3());
}

int QBRhythmicSequence::getLoopRangeNumber1 (unsigned index) const
{
    const QBLoopRange* range = findLoopRange (index);
    return range == nullptr ? 0 : range->getNumber1();
}

QBMultiStroke* QBRhythmicSequence::getElementStrokes (int index)
{
    QBElementDepth depth;
    const QBSequencedItem* element = getElement (static_cast<std::size_t> (index));
    if (depth.tooDeep())
        return nullptr;
    // Answered from the element itself, without recursing into the item it plays.
    return element->getStrokes();
}

RWCString QBRhythmicSequence::getElementMarks (unsigned index) const
{
    QBElementDepth depth;
    getElement (index);
    if (depth.tooDeep())
        return RWCString();
    RWCString marks;
    // The leaf item is asked with this sequence's index: a leaf ignores it.
    if (const QBRhythmicItem* leaf = getElementItem (index))
        marks = leaf->getElementMarks (index);
    const QBSpecificSequence* own = getElementOverride (index);
    if (own != nullptr && own->hasMeend())
        marks += QBPreferences::getMeendStartCode();
    // The meend of the previous element ends on this one, and element 0 looks back to the last
    // element; with 8 elements, index 0 checks element 7.
    const unsigned before = index == 0 ? static_cast<unsigned> (elements_.entries() - 1) : index - 1;
    const QBSpecificSequence* previous = getElementOverride (before);
    if (previous != nullptr && previous->hasMeend())
        marks += QBPreferences::getMeendEndCode();
    return marks;
}

bool QBRhythmicSequence::initAfterLoad()
{
    // Both tempo classes start as the class the preferences give for the tempo. A description of
    // at least 6 characters starting with "#T:" overrides them: "#T:3-5 Fast" gives low 3, high 5
    // and the description " Fast". The character at index 4 is skipped, and any non-digit gives 0.
    const auto tempoClass = static_cast<std::uint32_t> (QBPreferences::instance().getTempoClass (tempo_));
    tempoClassLow_ = tempoClassHigh_ = tempoClass;
    const RWCString description = getDescription();
    if (description.length() >= 6 && description.subString (0, 3) == "#T:")
    {
        auto digit = [] (char c) -> std::uint32_t {
            return c >= '0' && c <= '9' ? static_cast<std::uint32_t> (c - '0') : 0;
        };
        tempoClassLow_ = digit (description[3]);
        tempoClassHigh_ = digit (description[5]);
        setDescriptionText (description.subString (6, description.length() - 6));
    }
    QBFactory* catalogue = getFactory();
    QBInstrument* instrument = catalogue == nullptr ? nullptr : catalogue->getInstrument();
    // Each element prepares its strokes for the catalogue's instrument, or for null when there is
    // none.
    for (RWCollectable* member : elements_)
        static_cast<QBSequencedItem*> (member)->prepareStrokes (instrument);
    // Loop ranges read with the sequence are deleted here, so getLoopRangeNumber1 and
    // getLoopRangeNumber3 answer 0 until addLoopRange adds new ones.
    loopRanges_.clearAndDestroy();
    return true;
}

RWCString QBRhythmicSequence::getElementGlyphs (unsigned index) const
{
    QBElementDepth depth;
    const QBSequencedItem* element = getElement (index);
    if (depth.tooDeep())
        return RWCString();
    // A text override on the element wins over the glyphs of the item it plays.
    RWCString glyphs = element->getOverrideText();
    if (! glyphs.isNull() || element->getItem() == nullptr)
        return glyphs;
    return element->getItem()->getElementGlyphs (element->getIndex());
}

void QBRhythmicSequence::setInstrument (QBInstrument* instrument)
{
    for (RWCollectable* member : elements_)
        static_cast<QBSequencedItem*> (member)->setInstrument (instrument);
}

QBSpecificSequence* QBRhythmicSequence::getElementOverride (unsigned index) const
{
    QBElementDepth depth;
    const QBSequencedItem* element = getElement (index);
    if (depth.tooDeep())
        return nullptr;
    // The element's own override wins. Otherwise the played item's override for the played index
    // is returned, so an override set in a nested sequence shows through.
    if (element->getOverride() != nullptr || element->getItem() == nullptr)
        return element->getOverride();
    return element->getItem()->getElementOverride (element->getIndex());
}

void QBRhythmicSequence::emptyHook (int, int, int) {}

void QBRhythmicSequence::setLength (const GTFraction& length)
{
    // All three lengths are set together; the cached sums hold element fractions, not lengths, so
    // they stay valid.
    length_ = currentLength_ = wrapAt_ = length;
}

RWCollectableString* QBRhythmicSequence::getSymbol (unsigned kind) const
{
    // Kind 3 is the tag list, so it has no single symbol slot here; any other kind without a slot
    // gives null.
    switch (kind)
    {
        case 0:
            return symbol0_;
        case 1:
            return symbol1_;
        case 2:
            return symbol2_;
        case 4:
            return symbol4_;
        default:
            return nullptr;
    }
}

void QBRhythmicSequence::setSymbol (unsigned kind, RWCollectableString* symbol)
{
    switch (kind)
    {
        case 0:
            symbol0_ = symbol;
            break;
        case 1:
            symbol1_ = symbol;
            break;
        case 2:
            symbol2_ = symbol;
            break;
        case 4:
            symbol4_ = symbol;
            break;
        default:
            break;
    }
}

void QBRhythmicSequence::appendExpressionPoint (QBSequencedPoint* point)
{
    // The sequence takes ownership; deleteOwned destroys the point.
    expressionPoints_.insert (point);
}

void QBRhythmicSequence::addLoopRange (QBLoopRange* range)
{
    // The sequence takes ownership; deleteOwned destroys the range, and so does initAfterLoad.
    loopRanges_.insert (range);
}

void QBRhythmicSequence::setBinaryName (const RWCString& name)
{
    static_cast<RWCString&> (binaryName_) = name;
}

void QBRhythmicSequence::setTempoClasses (std::uint32_t low, std::uint32_t high)
{
    tempoClassLow_ = low;
    tempoClassHigh_ = high;
}

QBSequencedItem* QBRhythmicSequence::getElement (std::size_t i) const
{
    // An index out of range raises the list's bounds error.
    return static_cast<QBSequencedItem*> (elements_.at (i));
}

void QBRhythmicSequence::appendElement (QBSequencedItem* element)
{
    // No trim is needed on append: the cached sums of earlier elements stay correct, and
    // sumFractions extends the cache on demand.
    elements_.insert (element);
    element->setOwner (this);
    element->computeTimes();
}

void QBRhythmicSequence::removeElementAt (std::size_t i)
{
    // Removing element 2, for example, keeps shareSums_[0..2], the sums of the first 0, 1 and 2
    // elements.
    delete elements_.removeAt (i);
    // The sums up to the element removed stay.
    if (shareSums_.size() > i + 1)
        shareSums_.resize (i + 1);
}

GTFraction QBRhythmicSequence::sumFractions (std::size_t n) const
{
    // shareSums_[k] is the sum of the first k fractions; fractions 1/4, 1/4 and 1/2 give 0, 1/4,
    // 1/2 and 1. Stale entries past count+1 are cut off, then missing ones are added one at a time
    // up to min(n, count).
    const std::size_t count = elements_.entries();
    if (shareSums_.size() > count + 1)
        shareSums_.resize (count + 1);
    if (shareSums_.empty())
        shareSums_.emplace_back();
    while (shareSums_.size() <= std::min (n, count))
    {
        GTFraction sum = shareSums_.back();
        sum += getElement (shareSums_.size() - 1)->getFraction();
        shareSums_.push_back (sum);
    }
    if (n > count)
        getElement (count); // RWBoundsError, as the running sum meets it
    return shareSums_[n];
}

GTFraction QBRhythmicSequence::totalFraction() const
{
    return sumFractions (elements_.entries());
}

void QBRhythmicSequence::normalizeElementFractions()
{
    const GTFraction total = totalFraction();
    // A zero total is left alone rather than divided by. Otherwise each fraction becomes its share
    // of the total: fractions 1 and 3 become 1/4 and 3/4.
    if (total.getNumerator() == 0)
        return;
    for (RWCollectable* member : elements_)
    {
        auto* element = static_cast<QBSequencedItem*> (member);
        element->setFraction (element->getFraction() / total);
    }
}

std::size_t QBRhythmicSequence::elementIndexAtPosition (const GTFraction& p, GTFraction& start) const
{
    // start is set to where the found element begins. A position at or past the total gives
    // entries(), with start at the total; fractions 1/4, 1/4, 1/2 and p = 3/8 give index 1 and
    // start 1/4.
    start = GTFraction();
    for (std::size_t i = 0; i < elements_.entries(); ++i)
    {
        const GTFraction end = start + getElement (i)->getFraction();
        // An element covers the span from start up to, but not including, end; p equal to end
        // belongs to the next element.
        if (! (p >= end))
            return i;
        start = end;
    }
    return elements_.entries();
}

std::size_t QBRhythmicSequence::elementIndexAtBeat (const GTFraction& b) const
{
    // Beats count from 1: beat b maps to position (b - 1) / currentLength_, so beat 3 of length 4
    // is position 1/2. Beat 1 answers 0 without a search.
    if (b.getNumerator() == 1 && b.getDenominator() == 1)
        return 0;
    GTFraction start;
    return elementIndexAtPosition ((b - GTFraction (1, 1)) / currentLength_, start);
}

void QBRhythmicSequence::findConsecutiveRun (std::size_t i, std::size_t& first, std::size_t& last) const
{
    // A run is the stretch of neighbours that play the same item at consecutive indices; for an
    // element whose item is not a sequence, the run is that element alone.
    first = last = i;
    const QBSequencedItem* element = getElement (i);
    if (element->getItem() == nullptr || ! element->getItem()->isSequence())
        return;
    // The walk backwards stops at element 0, or at the first neighbour that breaks the run.
    for (std::size_t steps = 0; first > 0 && steps < i; ++steps)
    {
        const QBSequencedItem* current = getElement (first);
        const QBSequencedItem* before = getElement (first - 1);
        if (before->getItem() != current->getItem() || before->getIndex() + 1 != current->getIndex())
            break;
        --first;
    }
    // The walk forwards stops at the last element, or at the first neighbour that breaks the run.
    while (last + 1 < elements_.entries())
    {
        const QBSequencedItem* current = getElement (last);
        const QBSequencedItem* after = getElement (last + 1);
        if (after->getItem() != current->getItem() || after->getIndex() != current->getIndex() + 1)
            break;
        ++last;
    }
}

RWCollectableString* QBRhythmicSequence::findTag (const RWCString& text) const
{
    // The first tag whose text matches exactly is returned; null when none matches.
    for (RWCollectable* member : tags_)
    {
        auto* tag = dynamic_cast<RWCollectableString*> (member);
        if (tag != nullptr && *static_cast<const RWCString*> (tag) == text)
            return tag;
    }
    return nullptr;
}

QBLoopRange* QBRhythmicSequence::findLoopRange (unsigned i) const
{
    for (RWCollectable* member : loopRanges_)
    {
        auto* range = static_cast<QBLoopRange*> (member);
        // Start and end are both inclusive; the first listed range that contains i wins.
        if (static_cast<unsigned> (range->getStart()) <= i && i <= static_cast<unsigned> (range->getEnd()))
            return range;
    }
    return nullptr;
}

GTFraction QBRhythmicSequence::getPlayWindow (bool fromLink) const
{
    if (! fromLink)
        return playWindow_;
    // With fromLink and no linked sequence, the answer is -1/1.
    return linkedSequence_ == nullptr ? GTFraction (-1, 1) : linkedSequence_->playWindow_;
}

// Each element that still carries a legacy join passes it to the element before it (element 0
// passes it to the last) as a join amount. The amount is the joined note's index minus the earlier
// note's index; joined index 7 after index 5 gives 2. When only the earlier element has a note the
// amount is 2; otherwise it is 0.
void QBRhythmicSequence::convertLegacyJoins()
{
    const std::size_t count = elements_.entries();
    for (std::size_t i = 0; i < count; ++i)
    {
        QBSequencedItem* joined = getElement (i);
        if (joined->getLegacyJoin() == nullptr)
            continue;
        QBSequencedItem* before = getElement (i == 0 ? count - 1 : i - 1);
        const QBMultiStroke* joinedStrokes = joined->getStrokes();
        const QBMultiStroke* beforeStrokes = before->getStrokes();
        const QBSwar* a = joinedStrokes == nullptr ? nullptr : joinedStrokes->firstSwar (false);
        const QBSwar* b = beforeStrokes == nullptr ? nullptr : beforeStrokes->firstSwar (false);
        int amount = 0;
        if (a != nullptr && b != nullptr)
            amount = static_cast<int> (a->getIndex()) - static_cast<int> (b->getIndex());
        else if (a == nullptr && b != nullptr)
            amount = 2;
        before->setJoinAmount (amount);
        joined->clearLegacyJoin();
    }
}

RWCString QBRhythmicSequence::getElementLabel (std::size_t i) const
{
    // The label comes from the element itself, not from the item it plays.
    return getElement (i)->getLabel();
}
