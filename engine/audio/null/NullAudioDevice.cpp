#include "engine/audio/null/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
constexpr double POSITION_EPSILON = 1e-9; // seconds
}

int NullAudioDevice::CreateVoice() {
    if (voiceLimit > 0 && static_cast<int>(voices.size()) >= voiceLimit) return 0;
    int id = nextVoice++;
    voices[id] = Voice{};
    return id;
}

void NullAudioDevice::DestroyVoice(int voice) { voices.erase(voice); }

NullAudioDevice::Voice* NullAudioDevice::Get(int voice) {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(int voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

void NullAudioDevice::SetClip(int voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = Get(voice)) {
        v->clip = std::move(clip);
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

void NullAudioDevice::SetLoop(int voice, bool loop) {
    if (Voice* v = Get(voice)) v->loop = loop;
}

void NullAudioDevice::SetMix(int voice, const VoiceMix& mix) {
    if (Voice* v = Get(voice)) v->mix = mix;
}

void NullAudioDevice::Play(int voice) {
    Voice* v = Get(voice);
    if (!v) return;
    // Dropped in halves, so that the record stays a plain vector with cheap appends.
    if (record.size() >= 2 * MAX_RECORD) record.erase(record.begin(), record.begin() + MAX_RECORD);
    record.push_back("play " + (v->clip ? v->clip->Name() : std::string("-")));
    v->position = 0;
    v->state = v->clip ? VoiceState::Playing : VoiceState::Stopped;
}

void NullAudioDevice::Stop(int voice) {
    if (Voice* v = Get(voice)) {
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

void NullAudioDevice::Pause(int voice) {
    if (Voice* v = Get(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioDevice::Resume(int voice) {
    if (Voice* v = Get(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

bool NullAudioDevice::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->state == VoiceState::Playing;
}

double NullAudioDevice::PlaybackSeconds(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0.0;
}

void NullAudioDevice::SetPlaybackSeconds(int voice, double seconds) {
    Voice* v = Get(voice);
    if (!v || v->state == VoiceState::Stopped) return;
    double length = v->clip ? v->clip->Length() : 0.0;
    seconds = std::max(seconds, 0.0);
    if (seconds < length) {
        v->position = seconds;
    } else if (v->loop && length > 0) {
        v->position = std::fmod(seconds, length);
    } else {
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

int NullAudioDevice::PlayingVoiceCount() const {
    int count = 0;
    for (auto& [id, v] : voices) count += v.state == VoiceState::Playing ? 1 : 0;
    return count;
}

void NullAudioDevice::Advance(double seconds) {
    if (isPaused || !(seconds > 0)) return;
    for (auto& [id, v] : voices) {
        if (v.state != VoiceState::Playing) continue;
        double length = v.clip ? v.clip->Length() : 0.0;
        v.position += seconds * v.mix.pitch;
        // Frame times summed in floating point land a hair short of round lengths.
        if (v.position < length - POSITION_EPSILON) continue;
        if (v.loop && length > 0) {
            v.position = std::max(0.0, std::fmod(v.position + POSITION_EPSILON, length) - POSITION_EPSILON);
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0;
        }
    }
}

} // namespace engine
