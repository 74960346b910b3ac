#include "ZYDemoMidi.h"

#include <algorithm>
#include <vector>

namespace ZYDemoMidi
{
namespace
{
constexpr int ticksPerBeat = 480;

// The keys of the demo tabla program.
enum Bol
{
    Dha = 36,
    Dhin = 37,
    Na = 38,
    Tin = 39,
    Ge = 40,
    Ka = 41,
    Tun = 42
};

struct Stroke
{
    double beat; // from the start of the cycle
    int bol;
    int velocity;
    double beats; // how long the key is held
};

void addNote (juce::MidiMessageSequence& track, int channel, double beat, int note, int velocity, double beats)
{
    const double on = beat * ticksPerBeat;
    const double off = (beat + beats) * ticksPerBeat;
    track.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity), on);
    track.addEvent (juce::MidiMessage::noteOff (channel, note), off);
}

juce::MidiMessage named (const juce::String& name)
{
    return juce::MidiMessage::textMetaEvent (3, name);
}

std::vector<Stroke> teental (bool lastCycle)
{
    // Dha Dhin Dhin Dha | Dha Dhin Dhin Dha | Dha Tin Tin Na | Na Dhin Dhin Dha
    const int bols[16] = { Dha, Dhin, Dhin, Dha, Dha, Dhin, Dhin, Dha, Dha, Tin, Tin, Na, Na, Dhin, Dhin, Dha };
    std::vector<Stroke> strokes;

    for (int m = 0; m < 16; ++m)
    {
        int velocity = 78 + (m % 2 == 0 ? 6 : 0);

        if (m == 0)
            velocity = 112; // sam
        else if (m == 4 || m == 12)
            velocity = 96; // the other claps
        else if (m >= 8 && m < 12)
            velocity = 66; // the wave (khali): lighter

        if (lastCycle && m >= 12)
            break;

        strokes.push_back ({ (double) m, bols[m], velocity, 0.95 });
    }

    if (lastCycle)
    {
        // A closing run in eighths over the last four beats.
        const std::pair<int, int> run[8] = { { Na, 92 },   { Ka, 70 }, { Dhin, 90 }, { Ge, 72 },
                                             { Dhin, 94 }, { Na, 80 }, { Dha, 100 }, { Tun, 76 } };

        for (int i = 0; i < 8; ++i)
            strokes.push_back ({ 12.0 + 0.5 * i, run[i].first, run[i].second, 0.48 });
    }

    return strokes;
}
} // namespace

juce::MidiFile demoPiece()
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerBeat);

    juce::MidiMessageSequence conductor;
    conductor.addEvent (named ("Zephyro demo"), 0);
    conductor.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0); // 120 beats per minute
    conductor.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0);
    file.addTrack (conductor);

    constexpr double tablaStart = 4.0;

    juce::MidiMessageSequence tabla;
    tabla.addEvent (named ("Tabla"), 0);

    for (int cycle = 0; cycle < 2; ++cycle)
        for (const auto& s : teental (cycle == 1))
            addNote (tabla, tablaChannel, tablaStart + 16.0 * cycle + s.beat, s.bol, s.velocity, s.beats);

    addNote (tabla, tablaChannel, tablaStart + 32.0, Dha, 120, 2.0); // back on sam
    file.addTrack (tabla);

    // The drone: fifth below, Sa, Sa, low Sa, a string every beat and a half.
    juce::MidiMessageSequence tanpura;
    tanpura.addEvent (named ("Tanpura"), 0);
    const int strings[4] = { 43, 48, 48, 36 };

    for (int i = 0; 1.5 * i < tablaStart + 34.0; ++i)
    {
        // A string rings until the same key is plucked again (the two middle
        // strings are in unison).
        int next = 1;
        while (strings[(i + next) % 4] != strings[i % 4])
            ++next;

        const double length = std::min (5.5, 1.5 * next - 0.05);
        addNote (tanpura, tanpuraChannel, 1.5 * i, strings[i % 4], i % 4 == 0 ? 76 : 64, length);
    }

    file.addTrack (tanpura);
    return file;
}
} // namespace ZYDemoMidi
