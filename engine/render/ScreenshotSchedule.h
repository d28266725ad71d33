#pragma once
// ScreenshotSchedule: screenshots at given game seconds after an origin.
//
//   schedule.Add("a.png", 0.5);
//   schedule.Add("b.png", 3.0);
//   schedule.SetOriginSource([] { return GameView::Instance() ? GameView::Instance()->GetInstanceID() : 0; });
//
// The origin is the game time of the frame in which the source first returned a
// new non-zero id (say, the instance of the attempt's view); without a source it
// is the game time of the first frame. Each shot is taken once, in the first frame
// whose game time is at least its seconds after the origin; a new origin does not
// repeat shots already taken.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ScreenshotSchedule {
public:
    struct Shot {
        std::string path;
        double seconds = 0;
        bool isTaken = false;
    };

    void Add(std::string path, double seconds);
    void SetOriginSource(std::function<int()> source) { originSource = std::move(source); }
    /// The paths due this frame (marked taken); `gameTime` is the frame's game time.
    std::vector<std::string> Due(double gameTime);
    bool AllTaken() const;
    const std::vector<Shot>& Shots() const { return shots; }

private:
    std::vector<Shot> shots;
    std::function<int()> originSource;
    int originId = 0;
    double origin = 0;
    bool hasOrigin = false;
};

} // namespace engine
