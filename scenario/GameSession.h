#pragma once
// A fresh headless game: every static of the game reset, the game's types
// registered, an application with an in-memory store (or the given data folder).
#include <filesystem>
#include <memory>

#include "engine/loop/Application.h"

namespace scenario {

class GameSession {
public:
    explicit GameSession(const std::filesystem::path& dataDirectory = {}, unsigned seed = 0);
    ~GameSession();
    engine::Application& App() { return *app; }

    /// Resets the game's statics (single instances, generators, managers).
    static void ResetGameStatics();

private:
    std::unique_ptr<engine::Application> app;
};

} // namespace scenario
