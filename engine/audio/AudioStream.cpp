#include "engine/audio/AudioStream.h"

namespace engine {

int AudioStream::ReadLooped(std::int16_t* out, int frames, bool loop) {
    int done = 0;
    bool isFreshStart = false; // a rewind that then reads nothing: an empty clip, stop
    while (done < frames) {
        int got = Read(out + static_cast<long>(done) * Channels(), frames - done);
        done += got;
        if (got > 0) {
            isFreshStart = false;
            continue;
        }
        if (!loop || isFreshStart || !Rewind()) break;
        isFreshStart = true;
    }
    return done;
}

} // namespace engine
