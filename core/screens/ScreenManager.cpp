#include "core/screens/ScreenManager.h"

#include "engine/data/Log.h"

namespace Tessel::Core {

namespace {
std::unique_ptr<ScreenManager>& Shared() {
    thread_local std::unique_ptr<ScreenManager> shared;
    return shared;
}
} // namespace

ScreenManager& ScreenManager::Instance() {
    if (!Shared()) Shared() = std::make_unique<ScreenManager>();
    return *Shared();
}

void ScreenManager::ResetForTests() { Shared().reset(); }

void ScreenManager::Reset(Factory screenFactory) {
    factories.clear();
    queue.clear();
    Transit(std::move(screenFactory), false);
}

void ScreenManager::Transit(Factory screenFactory, bool replace) {
    if (!screenFactory) {
        engine::Log::Error("ScreenManager: Transit needs a factory");
        return;
    }
    if (replace && !factories.empty()) factories.pop_back();
    if (screenFactory->History()) factories.push_back(screenFactory);
    Instantiate(screenFactory);
}

void ScreenManager::Enque(Factory screenFactory) { queue.push_back(std::move(screenFactory)); }

ScreenManager::Factory ScreenManager::Dequeue() {
    if (!queue.empty()) {
        Factory oldest = queue.front();
        queue.pop_front();
        return oldest;
    }
    return factories.empty() ? nullptr : factories.back();
}

void ScreenManager::Back() {
    if (!currentFactory) {
        engine::Log::Error("ScreenManager: Back without a current screen");
        return;
    }
    if (currentFactory->History() && !factories.empty()) factories.pop_back();
    if (!factories.empty()) Instantiate(factories.back());
}

void ScreenManager::Root() {
    if (factories.empty()) {
        engine::Log::Error("ScreenManager: Root with an empty history");
        return;
    }
    factories.resize(1);
    Instantiate(factories.front());
}

void ScreenManager::Reload() {
    if (factories.empty()) {
        engine::Log::Error("ScreenManager: Reload with an empty history");
        return;
    }
    Instantiate(factories.back());
}

void ScreenManager::Instantiate(Factory screenFactory) {
    // Taken by value: the old screen's OnDispose subscribers and the factory itself may
    // change the history that the argument came from.
    DeleteOldLayer();
    currentFactory = screenFactory;
    currentModel = screenFactory->Instantiate();
}

void ScreenManager::DeleteOldLayer() {
    if (currentModel) currentModel->Dispose();
}

} // namespace Tessel::Core
