#include "tracks/QBInstrumentTrack.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <numeric>
#include <string>

#include "catalogue/QBFactory.h"
#include "catalogue/QBFolder.h"
#include "instruments/QBInstrument.h"
#include "log/ZYLog.h"
#include "loops/QBSequencedPoint.h"
#include "midi/ZYMidiSequence.h"
#include "playback/QBMIDIPatch.h"
#include "playback/QBPlaybackMgr.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rhythm/QBSequencedItem.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadTable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "settings/QBPreferences.h"

namespace
{

constexpr std::uint32_t clearLowBits (std::uint32_t tick)
{
    return tick & ~3u;
}

struct CurvePoint
{
    GTFraction pos;
    GTFraction val;
};

// Walks the "pos:val" pairs of a curve text as the glide's positions rise, reading each pair only when the
// glide reaches it: a pair that cannot be read (a piece without ':', a zero denominator) raises
// GTFractionError there, after the bends before it were sent. The pairs end at the first empty piece.
class CurveReader
{
public:
    // Reads the first pair; a curve without one raises GTFractionError.
    explicit CurveReader (const RWCString& curve) : text_ (curve.data(), curve.length())
    {
        if (! readPair (current_))
            throw GTFractionError ("curve without points");
    }

    // The curve's value at x (0..400), reading pairs on while their position is at or below x; past the
    // last pair the last segment goes on. Two pairs at one position divide by zero (GTFractionError).
    GTFraction valueAt (const GTFraction& x)
    {
        CurvePoint next;
        while (x >= current_.pos && readPair (next))
        {
            prevPos_ = current_.pos;
            prevVal_ = current_.val;
            current_ = next;
        }
        return prevVal_ + (current_.val - prevVal_) * (x - prevPos_) / (current_.pos - prevPos_);
    }

    // The value of the last pair read; the glide's end takes it without reading further.
    const GTFraction& lastValue() const { return current_.val; }

private:
    // The next pair into `point`; false when the pairs have ended.
    bool readPair (CurvePoint& point)
    {
        if (ended_ || from_ > text_.size())
            return false;
        std::size_t end = text_.find (';', from_);
        if (end == std::string::npos)
            end = text_.size();
        const std::string piece = text_.substr (from_, end - from_);
        from_ = end + 1;
        if (piece.empty())
        {
            ended_ = true;
            return false;
        }
        const std::size_t colon = piece.find (':');
        if (colon == std::string::npos)
            throw GTFractionError ("curve point without ':'");
        point = { GTFraction (RWCString (piece.substr (0, colon).c_str())),
                  GTFraction (RWCString (piece.substr (colon + 1).c_str())) };
        return true;
    }

    std::string text_;
    std::size_t from_ = 0;
    bool ended_ = false;
    CurvePoint current_;
    GTFraction prevPos_;
    GTFraction prevVal_;
};

// The position (done x 400 / span) of a glide's step on the curve's scale, computed in 64 bits; a value
// the fraction cannot hold (a glide of millions of ticks) raises GTFractionError.
GTFraction glidePosition (std::uint64_t done, std::uint64_t span)
{
    std::uint64_t n = done * 400;
    const std::uint64_t g = std::gcd (n, span);
    n /= g;
    span /= g;
    if (n > static_cast<std::uint64_t> (std::numeric_limits<std::int32_t>::max())
        || span > std::numeric_limits<std::uint32_t>::max())
        throw GTFractionError ("glide position does not fit 32 bits");
    return GTFraction (static_cast<std::int32_t> (n), static_cast<std::uint32_t> (span));
}

} // namespace

QBInstrumentTrack::QBInstrumentTrack() = default;

QBInstrumentTrack::QBInstrumentTrack (const RWCString& name, QBComposition* owner, QBRhythmicSequence* sequence)
    : QBTrack (owner, name),
      sequence_ (sequence),
      ownsInstrument_ (false)
{
    if (sequence_ != nullptr)
    {
        itemFolder_ = sequence_->getFolder();
        const QBFactory* catalogue = sequence_->getFactory();
        instrument_ = catalogue == nullptr ? nullptr : catalogue->getInstrument();
    }
    const QBMIDIPatch* named = QBPlaybackMgr::instance().patchByName (RWCollectableString (name));
    setTransposition (named == nullptr ? 0 : named->transposition);
    resolvePatch (name);
    channel_ = 0;
    altChannel_ = usesAltChannel() ? 1 : 0;
}

QBInstrumentTrack::QBInstrumentTrack (const QBInstrumentTrack& other) : QBTrack (other) {}

QBInstrumentTrack::~QBInstrumentTrack()
{
    releaseInstrument();
}

void QBInstrumentTrack::releaseInstrument() noexcept
{
    if (instrument_ != nullptr && ownsInstrument_)
    {
        QBInstrumentTrack* pointedAt = instrument_->getInstrumentTrack();
        if (pointedAt != nullptr && pointedAt != this)
            pointedAt->pointedBack_ = false;
        delete instrument_;
    }
    else if (instrument_ != nullptr && pointedBack_)
    {
        instrument_->setInstrumentTrack (nullptr);
    }
    instrument_ = nullptr;
    pointedBack_ = false;
}

RW_DEFINE_COLLECTABLE (QBInstrumentTrack, classID)

void QBInstrumentTrack::saveGuts (RWvostream& stream) const
{
    QBTrack::saveGuts (stream);
    rwWriteObject (stream, instrument_);
    rwWriteObject (stream, itemFolder_);
    rwWriteObject (stream, sequence_);
    stream << bank_;
    stream << subBank_;
    stream << program_;
    stream << channel_;
    stream << static_cast<const RWCollectable&> (label_);
    for (float setting : soundSettings_)
        stream << setting;
    stream << valueD_;
}

void QBInstrumentTrack::restoreGuts (RWvistream& stream)
{
    QBTrack::restoreGuts (stream);
    QBInstrument* instrument = rwReadAs<QBInstrument> (stream);
    itemFolder_ = rwReadAs<QBFolder> (stream);
    sequence_ = rwReadAs<QBRhythmicSequence> (stream);
    stream >> bank_;
    stream >> subBank_;
    stream >> program_;
    stream >> channel_;
    // A channel beyond 15 would turn note events into other kinds of MIDI message.
    channel_ = static_cast<std::int16_t> (channel_ & 15);
    rwReadIntoSameClass (stream, label_);
    if (restoringVersion().compareTo ("HV312") >= 0)
    {
        for (float& setting : soundSettings_)
            stream >> setting;
        stream >> valueD_;
    }

    // The restored instrument belongs to the first track of the read that names it, which claims it before
    // keeping it; a later track of the same read plays it without owning it. It points back at the last.
    const bool first = instrument == nullptr || instrument->getInstrumentTrack() == nullptr;
    if (first)
        rwAdopt (instrument);
    if (instrument != instrument_)
        releaseInstrument();
    instrument_ = instrument;
    ownsInstrument_ = first;
    if (instrument_ != nullptr)
    {
        if (QBInstrumentTrack* before = instrument_->getInstrumentTrack())
            before->pointedBack_ = false;
        instrument_->setInstrumentTrack (this);
        pointedBack_ = true;
    }
    if (const QBMIDIPatch* patch = getPatch())
        keyFromSwar_ = patch->keyFromSwar;
}

QBInstrument* QBInstrumentTrack::getInstrument() const
{
    return instrument_;
}

void QBInstrumentTrack::setInstrument (QBInstrument* instrument, bool owns)
{
    if (instrument != instrument_)
        releaseInstrument();
    instrument_ = instrument;
    ownsInstrument_ = owns;
}

void QBInstrumentTrack::setPatchKeys (std::int16_t bank, std::int16_t subBank, std::int16_t program)
{
    bank_ = bank;
    subBank_ = subBank;
    program_ = program;
}

bool QBInstrumentTrack::addEvent (std::int32_t tick, std::int32_t status, std::int32_t data1, std::int32_t data2)
{
    if (output_ == nullptr)
        return false;
    if (status == 0 && data1 == 0)
        output_->addCellMarker (tick, data2);
    else
        output_->addNote (tick, status, data1, data2);
    return true;
}

void QBInstrumentTrack::sendExpression (std::uint32_t tick, std::int32_t, std::int32_t value)
{
    if (output_ == nullptr)
        return;
    juce::MidiMessage message = juce::MidiMessage::controllerEvent (1, 11, value & 127);
    message.setTimeStamp (static_cast<double> (tick));
    output_->addEvent (message);
}

void QBInstrumentTrack::sendPitchBend (std::uint32_t tick, std::int32_t, const GTFraction& f)
{
    if (output_ == nullptr)
        return;
    std::int64_t wheel = static_cast<std::int64_t> ((f * GTFraction (8192, 1)).intValue()) + 8192;
    if (wheel >= 16383)
        wheel = 16383;
    if (wheel <= 0)
        wheel = 0;
    juce::MidiMessage message = juce::MidiMessage::pitchWheel (1, static_cast<int> (wheel));
    message.setTimeStamp (static_cast<double> (tick));
    output_->addEvent (message);
}

void QBInstrumentTrack::sendPitchOffset (std::uint32_t tick, std::int32_t channel, std::int32_t eighths)
{
    if (output_ == nullptr)
        return;
    pitchOffset_ = eighths;
    sendPitchBend (tick, channel, GTFraction::fromSigned (eighths, 8));
}

void QBInstrumentTrack::renderMeend (std::uint32_t start, std::uint32_t end, std::int32_t amount, std::int32_t channel,
                                     const RWCString& curve)
{
    if (output_ == nullptr)
        return;
    // The glide ends 28 ticks before the given end.
    if (end > 28)
        end -= 28;
    if (start >= end)
        return;
    start = clearLowBits (start);
    if (end % 4 != 0)
        end = clearLowBits (end) + 4;

    // The glide stays within the pitch wheel's swing; a stored amount may be any number.
    const std::int32_t offset = pitchOffset_;
    std::int64_t glide = amount;
    if (offset + glide > 8)
        glide = 8 - static_cast<std::int64_t> (offset);
    if (offset + glide < -8)
        glide = -8 - static_cast<std::int64_t> (offset);

    std::uint32_t step = 4;
    std::uint32_t k = (end - start) / 4;
    while (k > 30)
    {
        k /= 2;
        step *= 2;
    }

    try
    {
        CurveReader reader (curve);
        const GTFraction size (static_cast<std::int32_t> (glide < 0 ? -glide : glide), 800);
        const GTFraction base = GTFraction::fromSigned (offset, 8);
        for (std::uint64_t t = start; t < end; t += step)
            sendPitchBend (static_cast<std::uint32_t> (t), channel,
                           reader.valueAt (glidePosition (t - start, end - start)) * size + base);
        // The glide ends on the value of the last pair it reached.
        sendPitchBend (end + 4, channel, reader.lastValue() * size + base);
        pitchOffset_ = static_cast<std::int32_t> (offset + glide);
    }
    catch (const std::exception&)
    {
        zyLog ("meend", "Meend ERROR!");
    }
}

void QBInstrumentTrack::rampExpression (std::uint32_t start, std::uint32_t end, std::int32_t from, std::int32_t to,
                                        std::int32_t channel)
{
    // The values are controller values: a stored number beyond 0..127 ramps only as far as the controller goes,
    // so a ramp sends at most one event per value step.
    from = std::clamp (from, 0, 127);
    to = std::clamp (to, 0, 127);
    const std::uint32_t last = clearLowBits (end);
    const std::uint32_t first = clearLowBits (start) + 4;
    if (first == last || from == to)
    {
        sendExpression (first, channel, to);
        return;
    }
    // Start and end in one 4-tick block: no room for a ramp.
    if (last < first)
        return;
    const std::uint32_t span = last - first;
    const std::int64_t rise = static_cast<std::int64_t> (to) - from;
    std::uint64_t steps = static_cast<std::uint64_t> (rise < 0 ? -rise : rise);
    if (4 * steps > span)
        steps = span / 4;
    const std::uint64_t stepTicks = span / steps;
    for (std::uint64_t t = first; t <= last; t += stepTicks)
    {
        const std::uint32_t u = clearLowBits (static_cast<std::uint32_t> (t));
        const std::int64_t value =
            from + static_cast<std::int64_t> (u - first) * rise / static_cast<std::int64_t> (span);
        sendExpression (u, channel, static_cast<std::int32_t> (value));
    }
}

void QBInstrumentTrack::renderExpressionCurves (const RWOrdered& points, const GTFraction& length,
                                                const GTFraction& position, const GTFraction& speed)
{
    if (points.entries() == 0)
        return;
    const GTFraction ticksPerBeat (QBPreferences::getTicksPerBeat(), 1);
    const GTFraction cycleStart =
        GTFraction::fromSigned (QBPreferences::getTickOffset(), 1) + ticksPerBeat * length * position;
    const auto tickOf = [&] (const QBSequencedPoint& point) {
        // Units count from 1; the fraction's checked arithmetic refuses a unit it cannot hold.
        const GTFraction within = GTFraction::fromSigned (point.getUnit(), 1) - GTFraction (1, 1)
                                  + GTFraction::fromSigned (point.getPercent(), 100);
        return cycleStart + ticksPerBeat * within / speed;
    };
    const auto* firstPoint = static_cast<const QBSequencedPoint*> (points.at (0));
    QBSequencedPoint prev (firstPoint->getUnit(), firstPoint->getPercent(), 127);
    for (std::size_t i = 0; i < points.entries(); ++i)
    {
        const auto* point = static_cast<const QBSequencedPoint*> (points.at (i));
        if (point == nullptr)
            continue;
        const GTFraction from = tickOf (prev);
        const GTFraction to = tickOf (*point);
        if (to >= from)
            rampExpression (static_cast<std::uint32_t> (from.intValue()), static_cast<std::uint32_t> (to.intValue()),
                            prev.getValue(), point->getValue(), channel_);
        prev = *point;
    }
}

RWCString QBInstrumentTrack::getSoundBankText (const RWCString& text) const
{
    // Looking the patch up may resolve the key triple from the name first.
    const QBMIDIPatch* patch = const_cast<QBInstrumentTrack*> (this)->getPatch();
    if (patch == nullptr)
        return "";
    return RWCString (patch->getDlsFile()) + text;
}

int QBInstrumentTrack::render (std::int32_t speedNumerator, std::uint32_t speedDenominator, int cycles)
{
    firstRendered().clear();
    secondRendered().clear();
    setRenderedTransposition (getTransposition());
    if (sequence_ == nullptr)
        return 0;
    // A track without an instrument still renders: strokes find their instrument through their sounds.
    if (instrument_ != nullptr)
        instrument_->resetLastNotes();
    QBPlaybackMgr::lastKey = -1;

    const GTFraction speed =
        GTFraction::fromSigned (speedNumerator, 1) / GTFraction (static_cast<std::int32_t> (speedDenominator), 1);
    GTFraction position;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        const GTFraction length = sequence_->render (this, position, speed);
        const RWOrdered& points = sequence_->getExpressionPoints();
        if (points.entries() != 0)
            renderExpressionCurves (points, sequence_->getCurrentLength(), position, speed);
        position += length;
    }
    const GTFraction loop =
        GTFraction::fromSigned (QBPreferences::getTickOffset(), 1)
        + GTFraction (QBPreferences::getTicksPerBeat(), 1) * sequence_->getCurrentLength() * position;
    if (output_ != nullptr)
        output_->setLoopLength (loop.intValue());
    return 0;
}

std::uint32_t QBInstrumentTrack::getUsedBeats()
{
    if (sequence_ == nullptr)
        return 0;
    const QBFolder* folder = sequence_->getFolder();
    const QBFactory* catalogue = sequence_->getFactory();
    const QBRhythmicItem* rest = catalogue == nullptr ? nullptr : catalogue->getRestItem (folder);
    std::size_t used = sequence_->elementCount();
    while (used > 0 && rest != nullptr && sequence_->getElement (used - 1)->getItem() == rest)
        --used;
    if (used == 0)
        return 0;
    const GTFraction end = sequence_->sumFractions (used) * sequence_->getCurrentLength();
    return static_cast<std::uint32_t> (end.intValue()) + 2;
}

void QBInstrumentTrack::truncateToBeats (std::uint32_t)
{
    // The sequence is an item of the library's catalogue, which a composition must not change.
}

QBMIDIPatch* QBInstrumentTrack::getPatch()
{
    QBPlaybackMgr& registry = QBPlaybackMgr::instance();
    QBMIDIPatch* patch = registry.patchByKeys (bank_, subBank_, program_);
    if (patch == nullptr)
    {
        resolvePatchByName (getName());
        patch = registry.patchByKeys (bank_, subBank_, program_);
    }
    return patch;
}

bool QBInstrumentTrack::resolvePatchByName (const RWCString& name)
{
    QBPlaybackMgr& registry = QBPlaybackMgr::instance();
    bank_ = 0;
    subBank_ = 0;
    program_ = 0;
    keyFromSwar_ = false;
    const QBMIDIPatch* patch = registry.patchByName (RWCollectableString (name));
    if (patch == nullptr)
    {
        patch = registry.patchAt (1);
        label_ = "";
    }
    if (patch != nullptr)
    {
        bank_ = patch->bank;
        subBank_ = patch->subBank;
        program_ = patch->program;
        keyFromSwar_ = patch->keyFromSwar;
    }
    return true;
}

bool QBInstrumentTrack::resolvePatch (const RWCString& displayName)
{
    if (instrument_ != nullptr && instrument_->isDrone())
        return resolvePatchByName ("Tanpura (low range)");
    return resolvePatchByName (displayName);
}
