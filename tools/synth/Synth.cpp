#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;
constexpr double NYQUIST_GUARD = 0.45 * SAMPLE_RATE; // harmonics above this are left out

/// Linear attack, then held, then an exponential release after `seconds`.
double Envelope(double t, double attack, double seconds, double release) {
    if (t < 0) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (t <= seconds) return a;
    return a * std::exp(-(t - seconds) / release);
}

struct Noise {
    explicit Noise(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0; // -1..1
    }
    unsigned state;
};

/// Renders `length` seconds of `voice(t)` from `start`.
template <class F> void Render(Buffer& out, long start, double length, F voice) {
    long frames = static_cast<long>(length * SAMPLE_RATE);
    for (long i = 0; i < frames; ++i) out.Add(start + i, voice(static_cast<double>(i) / SAMPLE_RATE));
}

/// Band-limited sawtooth by its harmonics.
double Saw(double phase, double frequency) {
    double sum = 0;
    for (int k = 1; k * frequency < NYQUIST_GUARD && k <= 24; ++k) sum += std::sin(k * phase) / k;
    return sum * 0.55;
}

/// Band-limited square with `harmonics` odd partials at most.
double Square(double phase, double frequency, int harmonics) {
    double sum = 0;
    for (int k = 1, n = 0; k * frequency < NYQUIST_GUARD && n < harmonics; k += 2, ++n) sum += std::sin(k * phase) / k;
    return sum * 0.8;
}

} // namespace

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

long SecondsToFrames(double seconds) { return std::lround(seconds * SAMPLE_RATE); }

void Buffer::Add(long at, double value) {
    long size = static_cast<long>(samples.size());
    if (isLooping) {
        at %= size;
        if (at < 0) at += size;
    } else if (at < 0 || at >= size) {
        return;
    }
    samples[static_cast<size_t>(at)] += static_cast<float>(value);
}

void Pluck(Buffer& out, long start, double f, double seconds, double gain) {
    // Partials that die away faster the higher they are: a soft nylon pluck.
    Render(out, start, seconds + 1.2, [=](double t) {
        double sum = 0;
        for (int k = 1; k <= 6 && k * f < NYQUIST_GUARD; ++k)
            sum += std::sin(TWO_PI * k * f * t) * std::exp(-t * (2.5 + 2.2 * k)) / std::pow(k, 1.4);
        return gain * sum * Envelope(t, 0.004, seconds, 0.12);
    });
}

void EPiano(Buffer& out, long start, double f, double seconds, double gain) {
    // Two-operator FM, ratio 1:1 with a decaying index: a round electric piano.
    Render(out, start, seconds + 1.0, [=](double t) {
        double index = 1.6 * std::exp(-t * 5.0) + 0.25;
        double s = std::sin(TWO_PI * f * t + index * std::sin(TWO_PI * f * t));
        return gain * s * std::exp(-t * 1.6) * Envelope(t, 0.003, seconds, 0.15);
    });
}

void Marimba(Buffer& out, long start, double f, double seconds, double gain) {
    // FM with a 4:1 modulator that fades in a few milliseconds: a wooden knock, then a pure tone.
    Render(out, start, seconds + 0.9, [=](double t) {
        double index = 2.2 * std::exp(-t * 40.0);
        double s = std::sin(TWO_PI * f * t + index * std::sin(TWO_PI * 4.0 * f * t));
        return gain * s * std::exp(-t * 3.5) * Envelope(t, 0.002, seconds, 0.2);
    });
}

void Pad(Buffer& out, long start, double f, double seconds, double gain) {
    // Three slightly detuned saws through a one-pole low-pass, slow in and out.
    double cutoff = std::min(2200.0, 6.0 * f);
    double alpha = 1.0 - std::exp(-TWO_PI * cutoff / SAMPLE_RATE);
    double y = 0;
    long frames = static_cast<long>((seconds + 1.5) * SAMPLE_RATE);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double x = Saw(TWO_PI * f * t, f) + Saw(TWO_PI * f * 1.004 * t, f) + Saw(TWO_PI * f * 0.9965 * t + 1.3, f);
        y += alpha * (x / 3.0 - y);
        out.Add(start + i, gain * y * Envelope(t, 0.35, seconds, 0.5));
    }
}

void Flute(Buffer& out, long start, double f, double seconds, double gain) {
    // Nearly pure with a little breath and a delayed vibrato.
    Noise noise(static_cast<unsigned>(f * 100));
    double phase = 0;
    long frames = static_cast<long>((seconds + 0.6) * SAMPLE_RATE);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double vibrato = 1.0 + 0.006 * std::min(1.0, t / 0.4) * std::sin(TWO_PI * 5.2 * t);
        phase += TWO_PI * f * vibrato / SAMPLE_RATE;
        double s = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase) + 0.02 * noise.Next();
        out.Add(start + i, gain * s * Envelope(t, 0.06, seconds, 0.12));
    }
}

void Bass(Buffer& out, long start, double f, double seconds, double gain) {
    Render(out, start, seconds + 0.4, [=](double t) {
        double s = std::sin(TWO_PI * f * t) + 0.3 * std::sin(TWO_PI * 2 * f * t) + 0.08 * std::sin(TWO_PI * 3 * f * t);
        double body = 0.65 + 0.35 * std::exp(-t * 8.0);
        return gain * s * body * Envelope(t, 0.006, seconds, 0.05);
    });
}

void SquareLead(Buffer& out, long start, double f, double seconds, double gain, double brightness) {
    int harmonics = std::max(1, static_cast<int>(brightness));
    double alpha = 1.0 - std::exp(-TWO_PI * 3000.0 / SAMPLE_RATE);
    double y = 0, phase = 0;
    long frames = static_cast<long>((seconds + 0.4) * SAMPLE_RATE);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double vibrato = 1.0 + 0.004 * std::min(1.0, t / 0.25) * std::sin(TWO_PI * 5.8 * t);
        phase += TWO_PI * f * vibrato / SAMPLE_RATE;
        y += alpha * (Square(phase, f, harmonics) - y);
        out.Add(start + i, gain * y * Envelope(t, 0.008, seconds, 0.07));
    }
}

void Kick(Buffer& out, long start, double gain) {
    double phase = 0;
    long frames = SecondsToFrames(0.35);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double f = 45.0 + 85.0 * std::exp(-t * 30.0);
        phase += TWO_PI * f / SAMPLE_RATE;
        out.Add(start + i, gain * std::sin(phase) * std::exp(-t * 11.0) * std::min(1.0, t / 0.002));
    }
}

void Snare(Buffer& out, long start, double gain, unsigned seed) {
    Noise noise(seed);
    double previous = 0;
    long frames = SecondsToFrames(0.25);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double n = noise.Next();
        double bright = n - 0.6 * previous; // a gentle high-pass
        previous = n;
        double tone = std::sin(TWO_PI * 185.0 * t) * std::exp(-t * 28.0);
        out.Add(start + i, gain * (0.6 * bright * std::exp(-t * 22.0) + 0.5 * tone) * std::min(1.0, t / 0.001));
    }
}

void HiHat(Buffer& out, long start, double gain, double decay, unsigned seed) {
    Noise noise(seed);
    double previous = 0;
    long frames = static_cast<long>(std::min(0.5, 6.0 / decay) * SAMPLE_RATE);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double n = noise.Next();
        double high = n - previous; // first difference: only the top of the spectrum is left
        previous = n;
        out.Add(start + i, gain * 0.5 * high * std::exp(-t * decay));
    }
}

void Sweep(Buffer& out, long start, double from, double to, double seconds, double gain) {
    double phase = 0;
    long frames = static_cast<long>(seconds * SAMPLE_RATE);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double u = t / seconds;
        double f = from * std::pow(to / from, u);
        phase += TWO_PI * f / SAMPLE_RATE;
        double s = std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        double envelope = std::min(1.0, t / 0.005) * std::pow(1.0 - u, 1.5);
        out.Add(start + i, gain * s * envelope);
    }
}

double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

static double Peak(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

void Normalise(std::vector<float>& samples, double rms, double peak) {
    double current = Rms(samples);
    if (current <= 0) return;
    double scale = rms / current;
    double p = Peak(samples) * scale;
    if (p > peak) scale *= peak / p;
    for (float& s : samples) s = static_cast<float>(s * scale);
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(static_cast<double>(samples[i]), -1.0, 1.0) * 32767.0));
    return pcm;
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    auto put16 = [&](std::uint32_t v) {
        char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
        out.write(b, 2);
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(SAMPLE_RATE);
    put32(SAMPLE_RATE * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (std::int16_t s : pcm) put16(static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

} // namespace synth
