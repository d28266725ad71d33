#pragma once
// The sound manager's entry points that the game calls, recording what was asked.
// The audio channels and the clip library replace this with real playback.
#include <string>
#include <vector>

namespace Tessel::Core::Sound {

class SoundManager {
public:
    /// Returns the channel id (a positive number), or -1.
    static int PlayLocalMusic(const std::string& audioKey, bool isFade);
    static int PlayLocalSound(const std::string& audioKey);
    static void StopAllMusic();

    /// "music bgm2", "sound jump", "stop music", in call order.
    static const std::vector<std::string>& Calls();
    static void ResetForTests();
};

} // namespace Tessel::Core::Sound
