#pragma once
// The game's small synthesiser: a few instruments that render notes into a mono
// float buffer. A looping buffer wraps every note's tail around to its start, so a
// track loops without a seam.
//
//   synth::Buffer music(synth::SecondsToFrames(16.0), true);
//   synth::Pluck(music, synth::Frames(0.5), synth::Midi(76), 0.4, 0.3);
//   auto pcm = synth::ToPcm16(music.samples);
//
// Everything is deterministic: noise comes from a seeded generator, so the same
// build writes the same files.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int SAMPLE_RATE = 22050;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(int note);
long SecondsToFrames(double seconds);

struct Buffer {
    Buffer(long frames, bool looping) : samples(static_cast<size_t>(frames), 0.0f), isLooping(looping) {}
    /// Adds `value` at frame `at`; a looping buffer wraps, a plain one drops what falls outside.
    void Add(long at, double value);
    std::vector<float> samples;
    bool isLooping;
};

// Instruments. `start` in frames; `seconds` is the held length (tails ring on
// after it); `gain` is the peak level before mixing.
void Pluck(Buffer& out, long start, double frequency, double seconds, double gain);
void EPiano(Buffer& out, long start, double frequency, double seconds, double gain);
void Marimba(Buffer& out, long start, double frequency, double seconds, double gain);
void Pad(Buffer& out, long start, double frequency, double seconds, double gain);
void Flute(Buffer& out, long start, double frequency, double seconds, double gain);
void Bass(Buffer& out, long start, double frequency, double seconds, double gain);
void SquareLead(Buffer& out, long start, double frequency, double seconds, double gain, double brightness);
void Kick(Buffer& out, long start, double gain);
void Snare(Buffer& out, long start, double gain, unsigned seed);
void HiHat(Buffer& out, long start, double gain, double decay, unsigned seed);
/// A tone gliding exponentially from `from` to `to` Hz over `seconds`.
void Sweep(Buffer& out, long start, double from, double to, double seconds, double gain);

/// Scales `samples` to an RMS of `rms` (linear), then down further if a peak would pass `peak`.
void Normalise(std::vector<float>& samples, double rms, double peak);
double Rms(const std::vector<float>& samples);
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);
/// A mono 16-bit WAV file; false when it cannot be written.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm);

} // namespace synth
