#include "engine/audio/openal/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
// emscripten's al.h (the browser build) leaves these to the extension header.
#ifndef AL_APIENTRY
#define AL_APIENTRY
#endif
#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/WavFile.h"
#include "engine/data/Log.h"

namespace engine::openal {

namespace {

constexpr int RENDER_CHUNK_FRAMES = 4096;
constexpr int RECORD_CHANNELS = 2;
// A streamed clip plays from this many buffers queued ahead, refilled once per
// frame: 8 × 2,048 frames is 0.74 s at 22,050 Hz, enough for a frame that takes
// half a second, and each refill decodes only one or two buffers' worth.
constexpr int STREAM_BUFFER_COUNT = 8;
constexpr int STREAM_BUFFER_FRAMES = 2048;
// A pause or a resume ramps the output over this long instead of cutting it: a cut
// mid-wave is heard as a click.
constexpr double PAUSE_FADE_SECONDS = 0.008;

class OpenAlDevice final : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context, std::string description)
        : device(device), context(context), description(std::move(description)) {
        Bind();
        alDistanceModel(AL_NONE); // attenuation arrives worked out in each VoiceMix
        if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
            resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        }
        ChooseResampler();
    }

    ~OpenAlDevice() override {
        Bind();
        for (auto& [id, v] : voices) DeleteSource(v);
        voices.clear();
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
        buffers.clear();
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        if (writer.IsOpen()) {
            WriteHeld(held.size() / RECORD_CHANNELS);
            std::size_t frames = writer.FramesWritten();
            if (writer.Close())
                Log::Message("audio: recorded ", static_cast<double>(frames) / rate, " s to ", recordFile.string());
            else
                Log::Error("audio: writing the recording ", recordFile.string(), " failed");
        }
    }

    bool StartRecording(const std::filesystem::path& file, int sampleRate, LPALCRENDERSAMPLESSOFT render, std::string& why) {
        if (!writer.Open(file, sampleRate, RECORD_CHANNELS, why)) return false;
        recordFile = file;
        rate = sampleRate;
        renderSamples = render;
        return true;
    }

    std::string Describe() const override { return description; }

    int CreateVoice() override {
        Bind();
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!isOutOfSourcesReported) Log::Warning("audio: OpenAL has no more sources; further sounds are silent");
            isOutOfSourcesReported = true;
            return 0;
        }
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
        if (resampler >= 0) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, resampler);
        int id = nextVoice++;
        voices[id].source = source;
        return id;
    }

    void DestroyVoice(int voice) override {
        auto it = voices.find(voice);
        if (it == voices.end()) return;
        Bind();
        pausedByDevice.erase(it->second.source);
        DeleteSource(it->second);
        voices.erase(it);
    }

    void SetClip(int voice, std::shared_ptr<const AudioClip> clip) override {
        Voice* v = Get(voice);
        if (!v) return;
        Bind();
        pausedByDevice.erase(v->source);
        StopStream(*v);
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
        v->clip = std::move(clip);
        // A streamed clip loops by refilling its queue from the start, never by OpenAL.
        alSourcei(v->source, AL_LOOPING, v->loop && !IsStreamed(*v) ? AL_TRUE : AL_FALSE);
        if (IsStreamed(*v)) return;
        if (ALuint buffer = BufferOf(v->clip)) alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    }

    void SetLoop(int voice, bool loop) override {
        if (Voice* v = Get(voice)) {
            Bind();
            v->loop = loop;
            alSourcei(v->source, AL_LOOPING, loop && !IsStreamed(*v) ? AL_TRUE : AL_FALSE);
            if (!v->stream || !v->stream->isActive) return;
            if (loop) {
                v->stream->isEnded = false; // a stream that had given its last frame goes on from the start
            } else {
                // What is queued may already run on into the next pass: requeue from where it is.
                RestartStreamAt(*v, StreamFrame(*v));
            }
        }
    }

    void SetMix(int voice, const VoiceMix& mix) override {
        Voice* v = Get(voice);
        if (!v) return;
        Bind();
        alSourcef(v->source, AL_GAIN, std::clamp(mix.gain, 0.0f, 1.0f));
        alSourcef(v->source, AL_PITCH, mix.pitch);
        // OpenAL looks down -z; listener space here has +z ahead.
        alSource3f(v->source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
    }

    void Play(int voice) override {
        Voice* v = Get(voice);
        if (!v) return;
        Bind();
        pausedByDevice.erase(v->source);
        if (IsStreamed(*v)) {
            StartStream(*v);
            return;
        }
        alSourceRewind(v->source);
        if (v->clip && BufferOf(v->clip)) alSourcePlay(v->source);
    }

    void Stop(int voice) override {
        if (Voice* v = Get(voice)) {
            Bind();
            pausedByDevice.erase(v->source);
            StopStream(*v);
            alSourceStop(v->source);
        }
    }

    void Pause(int voice) override {
        Voice* v = Get(voice);
        if (!v) return;
        Bind();
        if (v->stream && v->stream->isActive) v->stream->isPausedByUser = true;
        if (pausedByDevice.erase(v->source)) {
            // Paused with the device already: it stays paused when the device resumes.
            return;
        }
        if (State(v->source) == AL_PLAYING) alSourcePause(v->source);
    }

    void Resume(int voice) override {
        Voice* v = Get(voice);
        if (!v) return;
        Bind();
        if (v->stream) v->stream->isPausedByUser = false; // restarted by the next refill if it ran dry
        if (State(v->source) != AL_PAUSED) return;
        if (isPaused && !pauseDevice) {
            pausedByDevice.insert(v->source); // continues when the device resumes
            return;
        }
        alSourcePlay(v->source);
    }

    bool IsPlaying(int voice) const override {
        const Voice* v = Find(voice);
        if (!v) return false;
        Bind();
        if (IsStreamed(*v)) {
            const Stream* s = v->stream.get();
            // Stopped with buffers still to come: it ran dry and the next refill restarts it.
            return s && s->isActive && !s->isPausedByUser && !(State(v->source) == AL_STOPPED && s->isEnded);
        }
        return State(v->source) == AL_PLAYING || pausedByDevice.count(v->source) > 0;
    }

    double PlaybackSeconds(int voice) const override {
        const Voice* v = Find(voice);
        if (!v) return 0.0;
        Bind();
        if (IsStreamed(*v)) return StreamSeconds(*v);
        ALfloat seconds = 0;
        alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    void SetPlaybackSeconds(int voice, double seconds) override {
        Voice* v = Get(voice);
        if (!v || !v->clip || v->clip->Frequency() <= 0) return;
        Bind();
        const long long clipFrames = v->clip->SampleFrames();
        long long frame = std::llround(std::max(seconds, 0.0) * v->clip->Frequency());
        if (frame >= clipFrames) {
            if (!v->loop || clipFrames <= 0) {
                Stop(voice);
                return;
            }
            frame %= clipFrames;
        }
        if (IsStreamed(*v)) {
            if (v->stream && v->stream->isActive) RestartStreamAt(*v, frame);
            return;
        }
        ALint state = State(v->source);
        if (state == AL_PLAYING || state == AL_PAUSED) alSourcei(v->source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    }

    int PlayingVoiceCount() const override {
        int count = 0;
        for (auto& [id, v] : voices) count += IsPlaying(id) ? 1 : 0;
        return count;
    }

    void SetPaused(bool paused) override {
        if (paused == isPaused) return;
        isPaused = paused;
        if (renderSamples) {
            // The loopback device renders silence while paused; the ramps are made in Advance.
            if (!paused) fadeInFrames = 0;
            return;
        }
        Bind();
        if (paused) {
            // Down to silence first; the device itself pauses once the ramp has been mixed.
            alListenerf(AL_GAIN, 0.0f);
            devicePauseDue = PAUSE_FADE_SECONDS;
            return;
        }
        if (devicePauseDue > 0) {
            devicePauseDue = 0; // back before the device paused: only the gain comes back
        } else {
            PauseOutput(false);
        }
        alListenerf(AL_GAIN, 1.0f); // OpenAL ramps a gain change over its next mix
    }
    bool IsPaused() const override { return isPaused; }

    void Advance(double seconds) override {
        if (++advanceCount % 256 == 0) PurgeBuffers();
        Bind();
        if (devicePauseDue > 0 && seconds > 0) {
            devicePauseDue -= seconds;
            if (devicePauseDue <= 0) {
                devicePauseDue = 0;
                PauseOutput(true);
            }
        }
        RefillStreams();
        if (!renderSamples || !(seconds > 0)) return;
        recordedSeconds += seconds;
        long long target = std::llround(recordedSeconds * rate);
        std::vector<float> mixed(static_cast<std::size_t>(RENDER_CHUNK_FRAMES) * RECORD_CHANNELS);
        while (framesRendered < target) {
            int count = static_cast<int>(std::min<long long>(target - framesRendered, RENDER_CHUNK_FRAMES));
            std::size_t values = static_cast<std::size_t>(count) * RECORD_CHANNELS;
            // A long frame renders more than a stream has queued: top the queues up per chunk.
            if (framesRendered + count < target) RefillStreams();
            if (isPaused) {
                // What was held back is the end of the sound before the pause: it fades out.
                std::size_t heldFrames = held.size() / RECORD_CHANNELS;
                for (std::size_t f = 0; f < heldFrames; ++f) {
                    float gain = static_cast<float>(heldFrames - f) / static_cast<float>(heldFrames + 1);
                    for (int c = 0; c < RECORD_CHANNELS; ++c) held[f * RECORD_CHANNELS + c] *= gain;
                }
                WriteHeld(heldFrames);
                std::fill(mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(values), 0.0f);
                Write(mixed.data(), static_cast<std::size_t>(count));
            } else {
                renderSamples(device, mixed.data(), count);
                int fadeFrames = FadeFrames();
                for (int f = 0; f < count && fadeInFrames < fadeFrames; ++f, ++fadeInFrames) {
                    float gain = static_cast<float>(fadeInFrames + 1) / static_cast<float>(fadeFrames + 1);
                    for (int c = 0; c < RECORD_CHANNELS; ++c) mixed[static_cast<std::size_t>(f) * RECORD_CHANNELS + c] *= gain;
                }
                // The last fade's worth stays back, so that a pause can still ramp it down.
                held.insert(held.end(), mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(values));
                std::size_t heldFrames = held.size() / RECORD_CHANNELS;
                if (heldFrames > static_cast<std::size_t>(fadeFrames))
                    WriteHeld(heldFrames - static_cast<std::size_t>(fadeFrames));
            }
            framesRendered += count;
        }
    }

private:
    /// Pauses (true) or resumes the output device, or without its pause extension the
    /// playing sources, remembering them.
    void PauseOutput(bool paused) {
        if (pauseDevice && resumeDevice) {
            (paused ? pauseDevice : resumeDevice)(device);
            return;
        }
        if (paused) {
            for (auto& [id, v] : voices)
                if (State(v.source) == AL_PLAYING) {
                    alSourcePause(v.source);
                    pausedByDevice.insert(v.source);
                }
        } else {
            for (ALuint source : pausedByDevice) alSourcePlay(source);
            pausedByDevice.clear();
        }
    }

    int FadeFrames() const { return std::max(1, static_cast<int>(std::lround(PAUSE_FADE_SECONDS * rate))); }

    /// Writes `frames` interleaved float frames to the recording.
    void Write(const float* samples, std::size_t frames) {
        std::size_t values = frames * RECORD_CHANNELS;
        pcm.resize(values);
        // Rendered as float and converted here: no dither, so silence stays exactly 0.
        for (std::size_t i = 0; i < values; ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        writer.Append(pcm.data(), frames);
    }

    /// Writes the first `frames` of the held-back samples and lets them go.
    void WriteHeld(std::size_t frames) {
        if (frames == 0) return;
        Write(held.data(), frames);
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(frames * RECORD_CHANNELS));
    }

    /// What one queued buffer of a stream holds.
    struct Segment {
        long long firstFrame = 0; ///< where in the clip it starts
        int frames = 0;
    };
    /// A streamed clip's playback on one voice: its decoder and its buffer queue.
    struct Stream {
        std::unique_ptr<AudioStream> decoder; ///< only while playing: none kept when stopped
        std::vector<ALuint> buffers;          ///< made once per voice
        std::vector<ALuint> idle;             ///< not queued
        std::deque<Segment> queued;           ///< oldest first, as in OpenAL's queue
        long long nextFrame = 0;              ///< where the next buffer starts in the clip
        bool isActive = false;                ///< playing or paused: not stopped, not drained
        bool isEnded = false;                 ///< the decoder gave its last frame
        bool isPausedByUser = false;
    };
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        std::unique_ptr<Stream> stream; ///< made the first time the voice streams
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    void Bind() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    /// The best sinc resampler on offer: our clips are 22,050 Hz, and the default
    /// linear one leaves audible images above that when the output runs at 44.1 kHz.
    void ChooseResampler() {
        if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return;
        auto nameOf = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
        if (!nameOf) return;
        ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
        for (ALint i = 0; i < count; ++i) {
            const ALchar* name = nameOf(AL_RESAMPLER_NAME_SOFT, i);
            if (name && std::string(name).find("Sinc") != std::string::npos) resampler = i;
        }
    }

    static bool IsStreamed(const Voice& v) { return v.clip && v.clip->IsStreamed(); }

    void DeleteSource(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        if (v.stream) alDeleteBuffers(static_cast<ALsizei>(v.stream->buffers.size()), v.stream->buffers.data());
        v.stream.reset();
    }

    /// Stops the stream, empties its queue and lets its decoder go.
    void StopStream(Voice& v) {
        if (!v.stream) return;
        Stream& s = *v.stream;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0); // unqueues everything
        s.idle = s.buffers;
        s.queued.clear();
        s.decoder.reset();
        s.isActive = false;
        s.isEnded = false;
        s.isPausedByUser = false;
    }

    void StartStream(Voice& v) {
        StopStream(v);
        if (!v.stream) {
            auto s = std::make_unique<Stream>();
            s->buffers.resize(STREAM_BUFFER_COUNT);
            alGetError();
            alGenBuffers(STREAM_BUFFER_COUNT, s->buffers.data());
            if (alGetError() != AL_NO_ERROR) {
                Log::Error("audio: OpenAL has no buffers for streaming \"", v.clip->Name(), "\"");
                return;
            }
            s->idle = s->buffers;
            v.stream = std::move(s);
        }
        Stream& s = *v.stream;
        s.decoder = v.clip->OpenStream();
        if (!s.decoder) return; // the clip logged why; it plays silence
        s.nextFrame = 0;
        s.isActive = true;
        FillStream(v);
        if (s.queued.empty()) {
            StopStream(v); // an empty clip
            return;
        }
        alSourcePlay(v.source);
    }

    /// Plays on from `frame` with a fresh queue (the source restarts at once unless paused).
    void RestartStreamAt(Voice& v, long long frame) {
        Stream& s = *v.stream;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        s.idle = s.buffers;
        s.queued.clear();
        s.isEnded = false;
        if (!s.decoder->Seek(frame)) {
            StopStream(v);
            return;
        }
        s.nextFrame = frame;
        FillStream(v);
        if (s.queued.empty()) {
            StopStream(v);
            return;
        }
        // Never left stopped with a fresh queue: OpenAL counts a stopped source's whole
        // queue as played, and the next refill would skip it. Held voices wait paused.
        alSourcePlay(v.source);
        if (s.isPausedByUser) {
            alSourcePause(v.source);
        } else if (isPaused && !pauseDevice) {
            alSourcePause(v.source);
            pausedByDevice.insert(v.source);
        }
    }

    /// Takes back the buffers OpenAL has played, fills them with what comes next and queues them.
    void FillStream(Voice& v) {
        Stream& s = *v.stream;
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && !s.queued.empty(); --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(v.source, 1, &buffer);
            s.queued.pop_front();
            s.idle.push_back(buffer);
        }
        const int channels = v.clip->Channels();
        const long long clipFrames = v.clip->SampleFrames();
        streamBlock.resize(static_cast<std::size_t>(STREAM_BUFFER_FRAMES) * static_cast<std::size_t>(channels));
        while (!s.isEnded && !s.idle.empty()) {
            int got = s.decoder->ReadLooped(streamBlock.data(), STREAM_BUFFER_FRAMES, v.loop);
            if (got < STREAM_BUFFER_FRAMES) s.isEnded = true;
            if (got <= 0) break;
            ALuint buffer = s.idle.back();
            s.idle.pop_back();
            alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, streamBlock.data(),
                         static_cast<ALsizei>(static_cast<std::size_t>(got) * channels * sizeof(std::int16_t)),
                         v.clip->Frequency());
            alSourceQueueBuffers(v.source, 1, &buffer);
            s.queued.push_back(Segment{s.nextFrame, got});
            s.nextFrame = clipFrames > 0 ? (s.nextFrame + got) % clipFrames : 0;
        }
    }

    void RefillStreams() {
        for (auto& [id, v] : voices) {
            if (!v.stream || !v.stream->isActive) continue;
            // Ran dry while held (paused): what is queued was played; refill once it may go on.
            bool isHeld = v.stream->isPausedByUser || isPaused;
            if (isHeld && State(v.source) == AL_STOPPED) continue;
            FillStream(v);
            if (State(v.source) != AL_STOPPED) continue;
            if (v.stream->queued.empty())
                StopStream(v); // played to its end
            else
                alSourcePlay(v.source); // it ran dry (a long frame): go on with what is queued now
        }
    }

    double StreamSeconds(const Voice& v) const {
        if (!v.stream || !v.stream->isActive || v.clip->Frequency() <= 0) return 0.0;
        return static_cast<double>(StreamFrame(v)) / v.clip->Frequency();
    }

    /// Where a stream is in its clip: the start of the buffer OpenAL is in, plus the
    /// offset into it (OpenAL counts from the head of the queue, played buffers included).
    long long StreamFrame(const Voice& v) const {
        const Stream* s = v.stream.get();
        ALint offset = 0;
        alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
        long long frame = s->nextFrame;
        for (const Segment& segment : s->queued) {
            if (offset < segment.frames) {
                frame = segment.firstFrame + offset;
                break;
            }
            offset -= segment.frames;
        }
        long long clipFrames = v.clip->SampleFrames();
        return clipFrames > 0 ? frame % clipFrames : 0;
    }

    static ALint State(ALuint source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    Voice* Get(int voice) {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }
    const Voice* Find(int voice) const {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }

    /// The clip's buffer, made on first use; 0 for no clip or an empty one.
    ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip) {
        if (!clip || clip->IsStreamed()) return 0;
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.buffer;
            alDeleteBuffers(1, &it->second.buffer); // an earlier clip at the same address
            buffers.erase(it);
        }
        if (clip->Samples().empty()) return 0;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const auto& samples = clip->Samples();
        alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                     clip->Frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("audio: OpenAL refused the clip \"", clip->Name(), "\"");
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers[clip.get()] = Buffer{clip, buffer};
        clip->ReleaseSamples(); // OpenAL keeps its own copy
        return buffer;
    }

    /// Buffers of clips that no voice and nobody else holds any more.
    void PurgeBuffers() {
        Bind();
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALCdevice* device;
    ALCcontext* context;
    std::string description;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    std::map<int, Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::set<ALuint> pausedByDevice;
    int nextVoice = 1;
    bool isPaused = false;
    bool isOutOfSourcesReported = false;
    ALint resampler = -1; ///< -1: OpenAL's default
    unsigned advanceCount = 0;
    std::vector<std::int16_t> streamBlock; ///< one buffer's worth of decoded samples, reused

    // Loopback recording.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    WavWriter writer;
    std::filesystem::path recordFile;
    int rate = 0;
    double recordedSeconds = 0;
    long long framesRendered = 0;
    std::vector<float> held;       ///< the newest fade's worth of frames, not yet written
    int fadeInFrames = 1 << 30;    ///< frames of the fade-in done since the last resume
    std::vector<std::int16_t> pcm; ///< conversion space, reused
    double devicePauseDue = 0;     ///< seconds of ramp left before the device pauses
};

} // namespace

std::shared_ptr<AudioDevice> OpenDevice(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        why = "OpenAL cannot open the default output device";
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    const ALCint* attributes = nullptr; // the browser's OpenAL refuses attributes it does not know
#else
    // No effect sends: the engine has no reverb or other effects, and OpenAL Soft
    // sizes every one of its (256) voices for the sends asked for, 0.7 MB for the default 2.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#endif
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        why = "OpenAL cannot create a context on the default output device";
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::make_shared<OpenAlDevice>(device, context, std::string("OpenAL: ") + (name ? name : "default output"));
}

std::shared_ptr<AudioDevice> OpenLoopback(const std::filesystem::path& wavFile, int sampleRate, std::string& why) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        why = "this OpenAL has no loopback device";
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !isSupported || !render) {
        why = "this OpenAL has no loopback device";
        return nullptr;
    }
    ALCdevice* device = openLoopback(nullptr);
    if (!device) {
        why = "OpenAL cannot open a loopback device";
        return nullptr;
    }
    if (!isSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        why = "the loopback device cannot render " + std::to_string(sampleRate) + " Hz stereo";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 0,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        why = "OpenAL cannot create a context on the loopback device";
        return nullptr;
    }
    auto result = std::make_shared<OpenAlDevice>(device, context, "OpenAL loopback recording to " + wavFile.string());
    if (!result->StartRecording(wavFile, sampleRate, render, why)) return nullptr;
    return result;
}

} // namespace engine::openal
