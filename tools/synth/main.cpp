// tumble_synth: writes the game's clips and their list.
//
//   cmake -S tools/synth -B build-synth -G Ninja && cmake --build build-synth
//   build-synth/tumble_synth assets/Resources/Sounds
//
// Writes bgm1, bgm2 and bgm3 (three loops of 15-16 s: a bright pop tune in C, a
// waltz in A minor, a funky groove in F), the sounds jump, coin, win and fail, the
// panel buttons' click
// (22,050 Hz mono 16-bit WAV) and SoundLocalAssets.json, which names them for the
// sound manager. The output is the same on every run; the files in the asset
// folder were made by it through make-sounds.sh, which encodes the three music
// loops as Ogg Vorbis (the game streams them) and keeps the sounds as WAV.
//
// Loudness: the music is brought to an RMS of -20 dBFS and listed at volume 0.6;
// the sounds to -13 dBFS (peaks at most -1 dBFS) and listed at 1, so the music
// sits well under them.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Synth.h"

namespace {

using synth::Buffer;
using synth::Midi;

constexpr double MUSIC_RMS = 0.1;    // -20 dBFS
constexpr double MUSIC_PEAK = 0.7;   // never above -3 dBFS
constexpr double SOUND_RMS = 0.224;  // -13 dBFS
constexpr double SOUND_PEAK = 0.891; // -1 dBFS
constexpr double MUSIC_VOLUME = 0.6;

struct Tempo {
    double bpm;
    long Beat(double beats) const { return synth::SecondsToFrames(beats * 60.0 / bpm); }
    double Seconds(double beats) const { return beats * 60.0 / bpm; }
};

struct Note {
    double beat;
    int midi;
    double beats;
};

// MIDI numbers by name, octave 4 = middle C's octave.
constexpr int E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;
constexpr int C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, Gs4 = 68, A5 = 81, Bb5 = 82, B5 = 83;
constexpr int C6 = 84, D6 = 86, E6 = 88;

/// A chord as a root (MIDI) and the intervals above it.
struct Chord {
    int root;
    std::vector<int> intervals;
};
const std::vector<int> MAJOR = {0, 4, 7};
const std::vector<int> MINOR = {0, 3, 7};
const std::vector<int> DOMINANT = {0, 4, 7, 10};

std::vector<float> Bgm1() {
    // Bright pop in C, 120 bpm, eight bars of 4/4: C G Am F C G F G.
    Tempo tempo{120};
    const std::vector<Chord> bars = {{48, MAJOR}, {43, MAJOR}, {45, MINOR}, {41, MAJOR},
                                     {48, MAJOR}, {43, MAJOR}, {41, MAJOR}, {43, MAJOR}};
    Buffer out(tempo.Beat(32), true);
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        double b = 4.0 * static_cast<double>(bar);
        const Chord& chord = bars[bar];
        int root = chord.root - 12; // bass octave
        synth::Bass(out, tempo.Beat(b), Midi(root), tempo.Seconds(0.9), 0.55);
        synth::Bass(out, tempo.Beat(b + 1.5), Midi(root), tempo.Seconds(0.4), 0.45);
        synth::Bass(out, tempo.Beat(b + 2), Midi(root + 7), tempo.Seconds(0.9), 0.5);
        synth::Bass(out, tempo.Beat(b + 3.5), Midi(root + 12), tempo.Seconds(0.4), 0.45);
        for (double stab : {1.0, 3.0})
            for (int interval : chord.intervals)
                synth::EPiano(out, tempo.Beat(b + stab), Midi(chord.root + 12 + interval), tempo.Seconds(0.45), 0.13);
        for (int interval : chord.intervals)
            synth::Pad(out, tempo.Beat(b), Midi(chord.root + interval), tempo.Seconds(3.6), 0.05);
        synth::Kick(out, tempo.Beat(b), 0.7);
        synth::Kick(out, tempo.Beat(b + 2), 0.7);
        if (bar % 4 == 3) synth::Kick(out, tempo.Beat(b + 3.5), 0.5);
        synth::Snare(out, tempo.Beat(b + 1), 0.32, static_cast<unsigned>(bar * 2));
        synth::Snare(out, tempo.Beat(b + 3), 0.32, static_cast<unsigned>(bar * 2 + 1));
        for (int e = 0; e < 8; ++e)
            synth::HiHat(out, tempo.Beat(b + 0.5 * e), e % 2 ? 0.16 : 0.09, 55.0, static_cast<unsigned>(bar * 8 + e));
    }
    const std::vector<Note> melody = {
        {0, E5, 0.5},    {0.5, G5, 0.5},  {1, C6, 1},      {2, G5, 0.5},    {2.5, E5, 0.5},  {3, D5, 1},      {4, D5, 0.5},
        {4.5, G5, 0.5},  {5, B5, 1},      {6, A5, 0.5},    {6.5, G5, 0.5},  {7, D5, 1},      {8, C5, 0.5},    {8.5, E5, 0.5},
        {9, A5, 1.5},    {10.5, G5, 0.5}, {11, E5, 1},     {12, F5, 0.5},   {12.5, A5, 0.5}, {13, C6, 1},     {14, A5, 0.5},
        {14.5, G5, 0.5}, {15, F5, 1},     {16, E5, 0.5},   {16.5, G5, 0.5}, {17, C6, 0.5},   {17.5, D6, 0.5}, {18, E6, 1},
        {19, C6, 1},     {20, B5, 0.5},   {20.5, D6, 0.5}, {21, B5, 0.5},   {21.5, G5, 0.5}, {22, D5, 1},     {23, G5, 1},
        {24, A5, 0.5},   {24.5, C6, 0.5}, {25, A5, 0.5},   {25.5, F5, 0.5}, {26, A5, 1},     {27, C6, 1},     {28, B5, 1},
        {29, A5, 0.5},   {29.5, G5, 0.5}, {30, F5, 0.5},   {30.5, D5, 0.5}, {31, G5, 1}};
    for (const Note& n : melody) synth::Pluck(out, tempo.Beat(n.beat), Midi(n.midi), tempo.Seconds(n.beats), 0.42);
    return out.samples;
}

std::vector<float> Bgm2() {
    // A mellow waltz in A minor, 135 bpm, twelve bars of 3/4: Am F C G Am F Dm E F G Am E.
    Tempo tempo{135};
    const std::vector<Chord> bars = {{57, MINOR}, {53, MAJOR}, {48, MAJOR}, {55, MAJOR}, {57, MINOR}, {53, MAJOR},
                                     {50, MINOR}, {52, MAJOR}, {53, MAJOR}, {55, MAJOR}, {57, MINOR}, {52, MAJOR}};
    Buffer out(tempo.Beat(36), true);
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        double b = 3.0 * static_cast<double>(bar);
        const Chord& chord = bars[bar];
        int root = chord.root - 24 + (chord.root < 52 ? 12 : 0);
        synth::Bass(out, tempo.Beat(b), Midi(root), tempo.Seconds(1.8), 0.5);
        synth::Bass(out, tempo.Beat(b + 2), Midi(root + 7), tempo.Seconds(0.9), 0.35);
        for (int interval : chord.intervals)
            synth::Pad(out, tempo.Beat(b), Midi(chord.root + interval), tempo.Seconds(2.7), 0.07);
        // Arpeggio in eighths: root, fifth, octave, tenth, octave, fifth.
        const int third = chord.intervals[1];
        const int steps[6] = {0, 7, 12, 12 + third, 12, 7};
        for (int e = 0; e < 6; ++e)
            synth::Marimba(out, tempo.Beat(b + 0.5 * e), Midi(chord.root + 12 + steps[e]), tempo.Seconds(0.45),
                           e == 0 ? 0.2 : 0.14);
        synth::HiHat(out, tempo.Beat(b + 1), 0.07, 35.0, static_cast<unsigned>(100 + bar * 2));
        synth::HiHat(out, tempo.Beat(b + 2), 0.07, 35.0, static_cast<unsigned>(101 + bar * 2));
    }
    const std::vector<Note> melody = {
        {0, E5, 2},      {2, C5, 1},      {3, A4, 1.5}, {4.5, C5, 1.5}, {6, E5, 2},    {8, D5, 1},      {9, B4, 1.5},
        {10.5, D5, 1.5}, {12, C5, 1},     {13, E5, 1},  {14, A5, 1},    {15, G5, 1.5}, {16.5, F5, 1.5}, {18, F5, 1},
        {19, E5, 1},     {20, D5, 1},     {21, E5, 2},  {23, Gs4, 1},   {24, A4, 1},   {25, C5, 1},     {26, F5, 1},
        {27, E5, 1.5},   {28.5, D5, 1.5}, {30, C5, 2},  {32, B4, 1},    {33, B4, 1.5}, {34.5, Gs4, 1.5}};
    for (const Note& n : melody) synth::Flute(out, tempo.Beat(n.beat), Midi(n.midi), tempo.Seconds(n.beats) * 0.95, 0.3);
    return out.samples;
}

std::vector<float> Bgm3() {
    // A funky groove in F, 124 bpm, eight bars of 4/4: F Am Bb C F Dm Gm C7.
    Tempo tempo{124};
    const std::vector<Chord> bars = {{53, MAJOR}, {57, MINOR}, {58, MAJOR}, {48, MAJOR},
                                     {53, MAJOR}, {50, MINOR}, {55, MINOR}, {48, DOMINANT}};
    Buffer out(tempo.Beat(32), true);
    struct Hit {
        double beat;
        int offset;
        double beats;
    };
    const std::vector<Hit> bassline = {{0, 0, 0.4},    {0.75, 0, 0.2},  {1.5, 12, 0.3}, {2, 0, 0.4},
                                       {2.75, 7, 0.2}, {3.25, 12, 0.2}, {3.5, 0, 0.4}};
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        double b = 4.0 * static_cast<double>(bar);
        const Chord& chord = bars[bar];
        int root = chord.root - 24 + (chord.root < 50 ? 12 : 0);
        for (const Hit& h : bassline)
            synth::Bass(out, tempo.Beat(b + h.beat), Midi(root + h.offset), tempo.Seconds(h.beats), 0.5);
        for (double stab : {0.5, 2.5, 3.5})
            for (int interval : chord.intervals)
                synth::SquareLead(out, tempo.Beat(b + stab), Midi(chord.root + 12 + interval), tempo.Seconds(0.15), 0.06, 4);
        for (int k = 0; k < 4; ++k) synth::Kick(out, tempo.Beat(b + k), 0.6);
        synth::Snare(out, tempo.Beat(b + 1), 0.3, static_cast<unsigned>(200 + bar * 2));
        synth::Snare(out, tempo.Beat(b + 3), 0.3, static_cast<unsigned>(201 + bar * 2));
        for (int s = 0; s < 16; ++s) {
            bool open = s % 4 == 2;
            synth::HiHat(out, tempo.Beat(b + 0.25 * s), open ? 0.12 : 0.06, open ? 18.0 : 70.0,
                         static_cast<unsigned>(300 + bar * 16 + s));
        }
    }
    const std::vector<Note> lead = {
        {0, A5, 0.5},    {0.5, C6, 0.5},  {1, D6, 0.25},   {1.25, C6, 0.25}, {1.5, A5, 0.5},  {3, F5, 0.5},      {3.5, G5, 0.5},
        {4, A5, 1},      {5, G5, 0.5},    {5.5, E5, 0.5},  {6, C5, 1.5},     {8, D6, 0.5},    {8.5, C6, 0.5},    {9, Bb5, 0.5},
        {9.5, A5, 0.5},  {10, F5, 1},     {11.5, D5, 0.5}, {12, E5, 0.5},    {12.5, G5, 0.5}, {13, C6, 1},       {14, Bb5, 0.5},
        {14.5, A5, 0.5}, {15, G5, 1},     {16, A5, 0.5},   {16.5, C6, 0.5},  {17, D6, 0.25},  {17.25, C6, 0.25}, {17.5, A5, 0.5},
        {19, F5, 0.5},   {19.5, G5, 0.5}, {20, A5, 1},     {21, F5, 0.5},    {21.5, D5, 0.5}, {22, F5, 1},       {23, A5, 1},
        {24, Bb5, 0.5},  {24.5, A5, 0.5}, {25, G5, 1},     {26, D6, 1},      {27, C6, 0.5},   {27.5, Bb5, 0.5},  {28, C6, 1.5},
        {29.5, A5, 0.5}, {30, G5, 0.5},   {30.5, E5, 0.5}, {31, C5, 0.5},    {31.5, E5, 0.5}};
    for (const Note& n : lead) synth::SquareLead(out, tempo.Beat(n.beat), Midi(n.midi), tempo.Seconds(n.beats) * 0.9, 0.26, 7);
    return out.samples;
}

std::vector<float> Jump() {
    Buffer out(synth::SecondsToFrames(0.32), false);
    synth::Sweep(out, 0, 240.0, 820.0, 0.3, 0.8);
    synth::HiHat(out, 0, 0.25, 45.0, 7);
    return out.samples;
}

std::vector<float> Coin() {
    Buffer out(synth::SecondsToFrames(0.5), false);
    synth::SquareLead(out, 0, Midi(B5), 0.06, 0.5, 5);
    synth::SquareLead(out, synth::SecondsToFrames(0.07), Midi(E6), 0.06, 0.5, 5);
    synth::Marimba(out, synth::SecondsToFrames(0.07), Midi(E6), 0.3, 0.35);
    return out.samples;
}

// A short wooden tick with a bright top for the panel buttons: felt under the
// finger, over before the button has finished moving.
std::vector<float> Click() {
    Buffer out(synth::SecondsToFrames(0.09), false);
    synth::Marimba(out, 0, Midi(E6 + 12), 0.07, 0.5);
    synth::HiHat(out, 0, 0.2, 90.0, 11);
    return out.samples;
}

std::vector<float> Win() {
    Buffer out(synth::SecondsToFrames(1.9), false);
    const int arpeggio[4] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        long at = synth::SecondsToFrames(0.11 * i);
        synth::Pluck(out, at, Midi(arpeggio[i]), 0.2, 0.5);
        synth::SquareLead(out, at, Midi(arpeggio[i]), 0.09, 0.18, 5);
    }
    long chordAt = synth::SecondsToFrames(0.46);
    for (int note : {C5, E5, G5, C6}) {
        synth::EPiano(out, chordAt, Midi(note), 0.9, 0.22);
        synth::Pad(out, chordAt, Midi(note - 12), 0.8, 0.08);
    }
    synth::Marimba(out, chordAt, Midi(E6), 0.6, 0.25);
    synth::Marimba(out, chordAt + synth::SecondsToFrames(0.12), Midi(G5 + 12), 0.5, 0.18);
    return out.samples;
}

std::vector<float> Fail() {
    Buffer out(synth::SecondsToFrames(1.7), false);
    const int steps[3] = {G4, F4 + 1, F4};
    for (int i = 0; i < 3; ++i) synth::SquareLead(out, synth::SecondsToFrames(0.26 * i), Midi(steps[i] - 12), 0.2, 0.5, 6);
    // The last one long and sagging: a slow vibrato underneath a falling tone.
    long at = synth::SecondsToFrames(0.78);
    synth::SquareLead(out, at, Midi(E4 - 12), 0.55, 0.5, 6);
    synth::Sweep(out, at, Midi(E4), Midi(E4) * 0.94, 0.8, 0.18);
    synth::Bass(out, at, Midi(E4 - 24), 0.6, 0.3);
    return out.samples;
}

bool Write(const std::string& folder, const std::string& name, std::vector<float> samples, bool isMusic) {
    if (isMusic)
        synth::Normalise(samples, MUSIC_RMS, MUSIC_PEAK);
    else
        synth::Normalise(samples, SOUND_RMS, SOUND_PEAK);
    std::string path = folder + "/" + name + ".wav";
    if (!synth::WriteWav(path, synth::ToPcm16(samples))) {
        std::fprintf(stderr, "tumble_synth: cannot write %s\n", path.c_str());
        return false;
    }
    double rms = synth::Rms(samples);
    std::printf("%-5s %6.2f s  RMS %6.1f dBFS\n", name.c_str(), static_cast<double>(samples.size()) / synth::SAMPLE_RATE,
                20.0 * std::log10(rms));
    return true;
}

bool WriteList(const std::string& folder) {
    std::ofstream out(folder + "/SoundLocalAssets.json", std::ios::trunc);
    if (!out) return false;
    char volume[16];
    std::snprintf(volume, sizeof volume, "%.1f", MUSIC_VOLUME);
    out << "{\n  \"musicLocalFiles\": [\n";
    for (int i = 1; i <= 3; ++i)
        out << "    {\"audioName\": \"bgm" << i << "\", \"audioClip\": {\"asset\": \"Sounds/bgm" << i
            << "\"}, \"volume\": " << volume << ", \"isLooping\": true}" << (i < 3 ? ",\n" : "\n");
    out << "  ],\n  \"soundLocalFiles\": [\n";
    // The click is quieter than the game's own sounds: it answers a press, it is no event.
    const char* sounds[] = {"jump", "coin", "win", "fail", "click"};
    const char* volumes[] = {"1.0", "1.0", "1.0", "1.0", "0.6"};
    for (int i = 0; i < 5; ++i)
        out << "    {\"audioName\": \"" << sounds[i] << "\", \"audioClip\": {\"asset\": \"Sounds/" << sounds[i]
            << "\"}, \"volume\": " << volumes[i] << ", \"isLooping\": false}" << (i < 4 ? ",\n" : "\n");
    out << "  ]\n}\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tumble_synth OUTPUT_FOLDER   (the game's is assets/Resources/Sounds)\n");
        return 2;
    }
    std::string folder = argv[1];
    bool ok = Write(folder, "bgm1", Bgm1(), true) && Write(folder, "bgm2", Bgm2(), true) && Write(folder, "bgm3", Bgm3(), true) &&
              Write(folder, "jump", Jump(), false) && Write(folder, "coin", Coin(), false) &&
              Write(folder, "win", Win(), false) && Write(folder, "fail", Fail(), false) &&
              Write(folder, "click", Click(), false);
    if (ok && !WriteList(folder)) {
        std::fprintf(stderr, "tumble_synth: cannot write %s/SoundLocalAssets.json\n", folder.c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
