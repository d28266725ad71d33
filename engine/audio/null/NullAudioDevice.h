#pragma once
// NullAudioDevice: the backend without output. Each voice keeps its clip, state
// and position; Advance moves playing voices on by seconds × pitch, so a clip that
// is not looping ends after its length and a looping one wraps. Every Play is
// written to a record that tests read:
//
//   auto* device = dynamic_cast<NullAudioDevice*>(AudioDevice::Current().get());
//   device->Record();    // {"play bgm2", "play jump", ...}: the clip's name, "-" without a clip
//
// Nothing is mixed; the last mix given to a voice can be read back.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
    enum class VoiceState { Stopped, Playing, Paused };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        VoiceMix mix;
        VoiceState state = VoiceState::Stopped;
        double position = 0; ///< seconds into the clip
    };

    std::string Describe() const override { return "null audio (no output)"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetClip(int voice, std::shared_ptr<const AudioClip> clip) override;
    void SetLoop(int voice, bool loop) override;
    void SetMix(int voice, const VoiceMix& mix) override;
    void Play(int voice) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    bool IsPlaying(int voice) const override;
    double PlaybackSeconds(int voice) const override;
    void SetPlaybackSeconds(int voice, double seconds) override;
    int PlayingVoiceCount() const override;
    void SetPaused(bool paused) override { isPaused = paused; }
    bool IsPaused() const override { return isPaused; }
    void Advance(double seconds) override;

    /// The recent plays kept: a headless session of thousands of attempts must
    /// not grow with every sound.
    static constexpr std::size_t MAX_RECORD = 512;

    /// "play <clip name>" for every Play, in order: all of them up to MAX_RECORD,
    /// then at least the last MAX_RECORD (older ones are dropped in halves).
    const std::vector<std::string>& Record() const { return record; }
    /// The voice, or null.
    const Voice* Find(int voice) const;
    int VoiceCount() const { return static_cast<int>(voices.size()); }
    /// At most `count` voices exist at once (0: no limit), as a sound card would allow.
    void SetVoiceLimit(int count) { voiceLimit = count; }

private:
    Voice* Get(int voice);
    std::map<int, Voice> voices;
    int nextVoice = 1;
    bool isPaused = false;
    int voiceLimit = 0;
    std::vector<std::string> record;
};

} // namespace engine
