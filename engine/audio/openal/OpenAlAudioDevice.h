#pragma once
// The OpenAL Soft backend: a voice is an OpenAL source; clips become OpenAL buffers
// once and are shared. Panning and attenuation come worked out in each VoiceMix, so
// every source is listener-relative with OpenAL's own distance model off.
//
//   std::string why;
//   auto device = openal::OpenDevice(why);                       // the default output
//   auto recorder = openal::OpenLoopback("mix.wav", 44100, why); // renders on Advance
//
// The loopback device needs no sound card: each Advance renders exactly that many
// seconds of samples (kept exact over any number of frames) and appends them to a
// stereo 16-bit WAV file, so a run at any speed records what a player would hear.
// While paused it writes silence for the time that passes. The file is complete
// when the device is destroyed.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine::openal {

/// Null, with `why` set, when OpenAL cannot open the default output.
std::shared_ptr<AudioDevice> OpenDevice(std::string& why);
/// Null, with `why` set, when the loopback device or the file cannot be opened.
std::shared_ptr<AudioDevice> OpenLoopback(const std::filesystem::path& wavFile, int sampleRate, std::string& why);

} // namespace engine::openal
