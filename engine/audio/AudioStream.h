#pragma once
// AudioStream: a clip's samples decoded a piece at a time, for clips too long to
// hold decoded (music). A backend opens one per playing voice and reads a few
// thousand frames ahead of what is heard.
//
//   auto stream = clip->OpenStream();              // null: the clip is not streamed, or its file is bad
//   std::int16_t block[2048 * 2];
//   int got = stream->ReadLooped(block, 2048, true);  // across the loop point without a gap
#include <cstdint>

namespace engine {

class AudioStream {
public:
    virtual ~AudioStream() = default;

    /// Interleaved 16-bit samples, `Channels()` per frame.
    virtual int Channels() const = 0;
    /// Up to `frames` frames into `out`; fewer only at the end of the clip, 0 there.
    virtual int Read(std::int16_t* out, int frames) = 0;
    /// Back to the first frame; false when the decoder cannot (it then reads nothing more).
    virtual bool Rewind() = 0;
    /// To `frame` (from the first, clamped to the end); false as for Rewind.
    virtual bool Seek(long long frame) = 0;

    /// `frames` frames unless the clip ends first; with `loop` the clip starts again
    /// where it ends, in the same block, so a loop has no gap. Fewer frames only
    /// when not looping (or a decoder fails): the clip has ended.
    int ReadLooped(std::int16_t* out, int frames, bool loop);
};

} // namespace engine
