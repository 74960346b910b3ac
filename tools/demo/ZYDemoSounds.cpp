#include "ZYDemoSounds.h"

#include <cmath>
#include <functional>

namespace ZYDemoSounds
{
namespace
{
constexpr double twoPi = 6.283185307179586;

double noteHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

// A decaying partial: amplitude, frequency ratio to the fundamental, decay time (s, to 1/e).
struct Mode
{
    double amplitude, ratio, decay;
};

// Ringing modes of the treble drum at f, a short filtered noise click, and a
// soft attack of a few milliseconds.
void addTreble (std::vector<double>& out, double rate, double f, const std::vector<Mode>& modes, double click,
                juce::Random& random)
{
    const int n = (int) out.size();

    for (const auto& m : modes)
    {
        const double w = twoPi * f * m.ratio / rate;

        for (int i = 0; i < n; ++i)
        {
            const double t = i / rate;
            const double attack = std::min (1.0, t / 0.0015);
            out[(size_t) i] += m.amplitude * attack * std::exp (-t / m.decay) * std::sin (w * i);
        }
    }

    double lowpass = 0.0;

    for (int i = 0; i < std::min (n, (int) (0.012 * rate)); ++i)
    {
        const double t = i / rate;
        lowpass += 0.35 * (random.nextDouble() * 2.0 - 1.0 - lowpass);
        out[(size_t) i] += click * lowpass * std::exp (-t / 0.003);
    }
}

// The open bass stroke: a low tone whose pitch glides up as the wrist presses the skin.
void addBass (std::vector<double>& out, double rate, double gain, double decay, double glide)
{
    double phase = 0.0;

    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / rate;
        const double f = 72.0 + glide * (1.0 - std::exp (-t / 0.12));
        phase += twoPi * f / rate;
        const double attack = std::min (1.0, t / 0.004);
        const double env = attack * std::exp (-t / decay);
        out[i] += gain * env * (std::sin (phase) + 0.25 * std::sin (2.0 * phase) + 0.08 * std::sin (3.0 * phase));
    }
}

// The closed bass stroke: a dull slap.
void addSlap (std::vector<double>& out, double rate, double gain, juce::Random& random)
{
    double lowpass = 0.0;

    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / rate;
        lowpass += 0.12 * (random.nextDouble() * 2.0 - 1.0 - lowpass);
        out[i] +=
            gain * (2.5 * lowpass * std::exp (-t / 0.018) + 0.5 * std::sin (twoPi * 110.0 * t) * std::exp (-t / 0.03));
    }
}

juce::AudioBuffer<float> normalised (const std::vector<double>& mono, double peak, int channels = 1)
{
    double max = 1.0e-9;

    for (double v : mono)
        max = std::max (max, std::abs (v));

    juce::AudioBuffer<float> b (channels, (int) mono.size());

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (c, i, (float) (mono[(size_t) i] * peak / max));

    return b;
}

Sample tablaSample (const juce::String& name, double seconds, double peak,
                    const std::function<void (std::vector<double>&, double, juce::Random&)>& make)
{
    constexpr double rate = 44100.0;
    std::vector<double> s ((size_t) (seconds * rate));
    juce::Random random (name.hashCode64());
    make (s, rate, random);

    // A short fade at the end so the file never stops on a step.
    const int fade = (int) (0.02 * rate);
    for (int i = 0; i < fade; ++i)
        s[s.size() - 1 - (size_t) i] *= (double) i / fade;

    return { name, rate, 16, normalised (s, peak) };
}
} // namespace

std::vector<Sample> tablaStrokes()
{
    const double sa = noteHz (60); // the treble drum is tuned to Sa

    // Na: struck on the rim, ringing with its harmonic modes.
    const auto na = [sa] (double brightness, double click) {
        return [=] (std::vector<double>& s, double rate, juce::Random& r) {
            addTreble (s, rate, sa,
                       { { 1.0, 1.0, 0.55 },
                         { 0.55 * brightness, 2.0, 0.35 },
                         { 0.4 * brightness, 3.0, 0.25 },
                         { 0.25 * brightness, 4.0, 0.18 },
                         { 0.15 * brightness, 5.0, 0.12 },
                         { 0.1, 2.92, 0.06 } },
                       click, r);
        };
    };

    // Tin: damped at the centre, the fundamental weak, the upper modes ringing.
    const auto tin = [sa] (std::vector<double>& s, double rate, juce::Random& r) {
        addTreble (s, rate, sa, { { 0.25, 1.0, 0.25 }, { 0.8, 2.0, 0.4 }, { 0.55, 3.0, 0.3 }, { 0.3, 4.0, 0.2 } }, 0.3,
                   r);
    };

    // Tun: the open fundamental, long.
    const auto tun = [sa] (std::vector<double>& s, double rate, juce::Random& r) {
        addTreble (s, rate, sa, { { 1.0, 1.0, 1.1 }, { 0.2, 2.0, 0.5 }, { 0.08, 3.0, 0.3 } }, 0.2, r);
    };

    std::vector<Sample> samples;
    samples.push_back (tablaSample ("TablaNaSoft", 1.0, 0.45, na (0.6, 0.3)));
    samples.push_back (tablaSample ("TablaNaHard", 1.0, 0.8, na (1.2, 0.9)));
    samples.push_back (tablaSample ("TablaTin", 0.9, 0.6, tin));
    samples.push_back (tablaSample ("TablaTun", 1.6, 0.7, tun));
    samples.push_back (tablaSample ("TablaGe", 1.2, 0.85, [] (std::vector<double>& s, double rate, juce::Random&) {
        addBass (s, rate, 1.0, 0.45, 22.0);
    }));
    samples.push_back (tablaSample (
        "TablaKa", 0.3, 0.6, [] (std::vector<double>& s, double rate, juce::Random& r) { addSlap (s, rate, 1.0, r); }));
    samples.push_back (
        tablaSample ("TablaDhaSoft", 1.2, 0.5, [na] (std::vector<double>& s, double rate, juce::Random& r) {
            na (0.6, 0.3) (s, rate, r);
            addBass (s, rate, 0.7, 0.4, 18.0);
        }));
    samples.push_back (
        tablaSample ("TablaDhaHard", 1.2, 0.72, [na] (std::vector<double>& s, double rate, juce::Random& r) {
            na (1.2, 0.9) (s, rate, r);
            addBass (s, rate, 0.9, 0.5, 25.0);
        }));
    samples.push_back (
        tablaSample ("TablaDhin", 1.2, 0.8, [tin] (std::vector<double>& s, double rate, juce::Random& r) {
            tin (s, rate, r);
            addBass (s, rate, 0.8, 0.5, 22.0);
        }));
    return samples;
}

Sample tanpuraDrone()
{
    constexpr double rate = 48000.0;
    constexpr int length = droneLoopEnd + 2400;
    constexpr int loop = droneLoopEnd - droneLoopStart;
    constexpr int harmonics = 36;

    // Each harmonic swells and fades a whole number of times per loop, the
    // "breathing" of the buzzing bridge; the two channels breathe differently.
    std::vector<double> channel[2];

    for (int c = 0; c < 2; ++c)
    {
        auto& s = channel[c];
        s.assign ((size_t) length, 0.0);
        juce::Random random (1234 + c);

        for (int h = 1; h <= harmonics; ++h)
        {
            const double base = std::pow ((double) h, -0.75) * (h > 6 ? 0.7 : 1.0);
            const int cycles = 1 + random.nextInt (3);
            const double phase = random.nextDouble() * twoPi;
            const double depth = std::min (0.85, 0.25 + 0.03 * h);
            const double tonePhase = random.nextDouble() * twoPi;
            // Upper harmonics bloom later after the pluck; every envelope
            // reaches its sustain exactly, and flatly, at the loop start.
            const double steepness = std::max (2.0, 12.0 - 0.3 * h);

            for (int i = 0; i < length; ++i)
            {
                const double t = i / rate;
                const double u = std::min (1.0, (double) i / droneLoopStart);
                const double breathe = 1.0 - depth * (0.5 + 0.5 * std::sin (twoPi * cycles * i / loop + phase));
                const double attack = 1.0 - std::pow (1.0 - u, steepness);
                const double onset = std::min (1.0, t / 0.002);
                const double pluck = onset * 0.6 * std::exp (-t / 0.15) * (1.0 - u) * (1.0 - u) * (h <= 12 ? 1.0 : 0.3);
                const double cyclePhase = twoPi * h * (double) (i % dronePeriod) / dronePeriod;
                s[(size_t) i] += base * (attack * breathe + pluck) * std::sin (cyclePhase + tonePhase);
            }
        }
    }

    double max = 1.0e-9;
    for (auto& s : channel)
        for (double v : s)
            max = std::max (max, std::abs (v));

    juce::AudioBuffer<float> audio (2, length);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            audio.setSample (c, i, (float) (channel[c][(size_t) i] * 0.38 / max));

    return { "TanpuraSa", rate, 24, std::move (audio) };
}

std::vector<Sample> pluckedStrings()
{
    constexpr double rate = 44100.0;
    std::vector<Sample> samples;

    for (const int root : { 48, 72 })
    {
        const double f = noteHz (root);
        const double seconds = root == 48 ? 3.0 : 2.0;
        const int n = (int) (seconds * rate);

        // A plucked string: a delay line of one period with a damping filter
        // and an all-pass that tunes the fractional part of the period.
        const double period = rate / f;
        const int delay = (int) std::floor (period - 0.5);
        const double frac = period - 0.5 - delay;
        const double allpass = (1.0 - frac) / (1.0 + frac);

        std::vector<double> line ((size_t) delay, 0.0);
        juce::Random random (root);

        // The pluck: noise, darkened, with a notch at the plucking point.
        std::vector<double> pluck ((size_t) delay);
        double lp = 0.0;
        for (auto& v : pluck)
        {
            lp += 0.5 * (random.nextDouble() * 2.0 - 1.0 - lp);
            v = lp;
        }
        const int pickPoint = std::max (1, delay / 7);
        for (int i = 0; i < delay; ++i)
            line[(size_t) i] = pluck[(size_t) i] - pluck[(size_t) ((i + pickPoint) % delay)];

        std::vector<double> out ((size_t) n);
        size_t at = 0;
        double previous = 0.0, apIn = 0.0, apOut = 0.0;
        const double loss = root == 48 ? 0.9985 : 0.997;

        for (int i = 0; i < n; ++i)
        {
            const double x = line[at];
            const double before = previous;
            double y = loss * 0.5 * (x + before);
            previous = x;

            // Fractional delay.
            const double ap = allpass * y + apIn - allpass * apOut;
            apIn = y;
            apOut = ap;
            y = ap;

            // The buzzing bridge: a gentle one-sided bend of large excursions.
            y = y > 0.0 ? y - 0.08 * y * y : y;

            line[at] = y;
            at = (at + 1) % line.size();

            // Heard: the string plus its own brighter bridge rattle.
            out[(size_t) i] = x + 0.25 * (x - before);
        }

        const int fade = (int) (0.05 * rate);
        for (int i = 0; i < fade; ++i)
            out[out.size() - 1 - (size_t) i] *= (double) i / fade;

        samples.push_back ({ root == 48 ? "SitarC4" : "SitarC6", rate, 32, normalised (out, 0.8) });
    }

    return samples;
}

Sample bansuriTone()
{
    constexpr double rate = 44100.0;
    constexpr int length = windLoopEnd + 4410;
    constexpr int loop = windLoopEnd - windLoopStart;

    // A few soft harmonics over a breath that repeats with the loop: the
    // noise is one loop long and read cyclically, so the sustain loops
    // without a click; the attack swells in before the loop starts.
    std::vector<double> breath ((size_t) loop);
    juce::Random random (4321);
    double low = 0.0;

    for (auto& b : breath)
    {
        low += 0.08 * ((random.nextDouble() * 2.0 - 1.0) - low);
        b = low;
    }

    std::vector<double> s ((size_t) length, 0.0);
    const double weights[] = { 1.0, 0.32, 0.12, 0.05 };

    for (int i = 0; i < length; ++i)
    {
        const double swell = std::min (1.0, (double) i / windLoopStart);
        const double attack = 1.0 - (1.0 - swell) * (1.0 - swell);
        const double cyclePhase = twoPi * (double) (i % windPeriod) / windPeriod;
        double tone = 0.0;

        for (int h = 0; h < 4; ++h)
            tone += weights[h] * std::sin ((h + 1) * cyclePhase);

        const double vibrato = 1.0 + 0.06 * std::sin (twoPi * 5.0 * (double) (i % loop) / loop * (loop / rate));
        const double noise = breath[(size_t) ((i < windLoopStart ? i : i - windLoopStart) % loop)];
        s[(size_t) i] = attack * (tone * vibrato + 0.9 * noise);
    }

    double max = 1.0e-9;
    for (double v : s)
        max = std::max (max, std::abs (v));

    juce::AudioBuffer<float> audio (1, length);

    for (int i = 0; i < length; ++i)
        audio.setSample (0, i, (float) (s[(size_t) i] * 0.5 / max));

    return { "BansuriC5", rate, 16, std::move (audio) };
}
} // namespace ZYDemoSounds
