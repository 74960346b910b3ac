/*
 * Turns a millisecond clock into the preview's quarter-note position: restart stores the clock
 * reading, tempo and start position, and both readers derive the position from them through
 * getPpqPosition, always in 4/4.
 */
#include "ZYPlayHead.h"
#include "ZYPositionInfo.h"

ZYPlayHead::ZYPlayHead()
{
    startTime = now();
}

juce::uint32 ZYPlayHead::now() const
{
    return clock ? clock() : juce::Time::getMillisecondCounter();
}

void ZYPlayHead::setClock (Clock newClock)
{
    clock = std::move (newClock);
}

double ZYPlayHead::getPpqPosition() const
{
    // The unsigned subtraction still works when the counter wraps: started at 4294967000 and read
    // at 200, elapsed is 496.
    const juce::uint32 elapsed = now() - startTime.load();
    // For example, at 120 bpm, 1500 ms after a start at position 2 the position is 2 + 3 = 5.
    return startPosition.load() + (double) elapsed * tempo.load() / 60000.0;
}

bool ZYPlayHead::getCurrentPosition (CurrentPositionInfo& info) const
{
    info = zyZeroPosition();
    info.timeSigNumerator = 4;
    info.timeSigDenominator = 4;

    info.bpm = tempo.load();
    info.ppqPosition = getPpqPosition();
    info.ppqPositionOfLastBarStart = info.ppqPosition;
    return true;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ZYPlayHead::getPosition() const
{
    PositionInfo info;
    const double ppq = getPpqPosition();
    info.setTimeSignature (TimeSignature { 4, 4 });
    info.setBpm (tempo.load());
    info.setPpqPosition (ppq);
    info.setPpqPositionOfLastBarStart (ppq);
    return info;
}

void ZYPlayHead::restart (double tempoBpm, double startPpq)
{
    startTime = now();
    tempo = tempoBpm;
    startPosition = startPpq;
}
