#include "engine/render/ScreenshotSchedule.h"

namespace engine {

void ScreenshotSchedule::Add(std::string path, double seconds) { shots.push_back({std::move(path), seconds, false}); }

bool ScreenshotSchedule::AllTaken() const {
    for (const Shot& s : shots)
        if (!s.isTaken) return false;
    return true;
}

std::vector<std::string> ScreenshotSchedule::Due(double gameTime) {
    std::vector<std::string> due;
    if (shots.empty()) return due;
    if (originSource) {
        int id = originSource();
        if (id != 0 && id != originId) {
            originId = id;
            origin = gameTime;
            hasOrigin = true;
        }
    } else if (!hasOrigin) {
        origin = gameTime;
        hasOrigin = true;
    }
    if (!hasOrigin) return due;
    // A small tolerance: frame times are sums of binary fractions.
    for (Shot& s : shots)
        if (!s.isTaken && gameTime - origin + 1e-9 >= s.seconds) {
            s.isTaken = true;
            due.push_back(s.path);
        }
    return due;
}

} // namespace engine
