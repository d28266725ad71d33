#include "core/screens/Transitioner.h"

namespace Tessel::Core {

std::vector<Transitioner::TransitionEntity>& Transitioner::Entities() {
    thread_local std::vector<TransitionEntity> entities;
    return entities;
}

void Transitioner::AddToHistory(const engine::Component& instance, std::function<ScreenModel()> func) {
    Entities().push_back({instance.GetInstanceID(), std::move(func)});
}

ScreenModel Transitioner::Back(const engine::Component* from) {
    bool hasFrom = from != nullptr;
    int fromId = hasFrom ? from->GetInstanceID() : 0;
    auto& entities = Entities();
    while (!entities.empty()) {
        TransitionEntity top = std::move(entities.back());
        entities.pop_back();
        if (hasFrom && top.instanceID == fromId) {
            hasFrom = false;
            continue;
        }
        return top.func ? top.func() : nullptr;
    }
    return nullptr;
}

} // namespace Tessel::Core
