#include "engine/object/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/data/GuardedCall.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"

namespace engine {

namespace {
thread_local Scene* currentScene = nullptr;

/// Refs to the behaviours of one object, taken before calling hooks that may change it.
std::vector<Ref<Behaviour>> BehavioursOf(const GameObject& o) {
    std::vector<Ref<Behaviour>> list;
    for (auto& c : o.Components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    return list;
}

std::vector<Ref<GameObject>> ChildrenOf(const GameObject& o) {
    std::vector<Ref<GameObject>> list;
    for (Transform* t : o.GetTransform().Children()) list.emplace_back(&t->GetGameObject());
    return list;
}

void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* t : o.GetTransform().Children()) CollectSubtree(t->GetGameObject(), out);
}
} // namespace

Scene::Scene() { MakeCurrent(); }

Scene::~Scene() {
    // Tear down like a quit: every object goes with its OnDisable/OnDestroy.
    while (!roots.empty()) DestroyObjectNow(*roots.back());
    routineSlots.clear();
    if (isCurrent) currentScene = previous;
}

Scene& Scene::Current() {
    if (!currentScene) throw std::logic_error("no current scene: create an engine::Scene (or a Runtime) first");
    return *currentScene;
}

Scene* Scene::CurrentOrNull() { return currentScene; }

void Scene::MakeCurrent() {
    if (currentScene == this) return;
    previous = currentScene;
    currentScene = this;
    isCurrent = true;
}

void Scene::ReportHookFailure(const Component* c, int objectId, const char* hookName, const char* what) {
    std::string who = "a component destroyed during the call";
    Scene* scene = CurrentOrNull();
    if (GameObject* o = scene ? scene->FindByInstanceId(objectId) : nullptr) {
        for (auto& component : o->Components())
            if (component.get() == c) who = c->TypeName() + " on '" + o->Name() + "'";
    } else if (!scene) {
        who = c->TypeName() + " on '" + c->GetGameObject().Name() + "'"; // detached: nothing destroys it
    }
    Log::Error(hookName, " of ", who, " threw: ", what);
}

// --- Creation ---------------------------------------------------------------

GameObject& Scene::CreateGameObject(std::string objectName, Transform* parent, bool rect) {
    return Adopt(std::make_unique<GameObject>(std::move(objectName), rect), parent);
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> root, Transform* parent) {
    GameObject* o = AdoptChecked(std::move(root), parent);
    if (!o) throw std::logic_error("an object destroyed itself while it woke up; use Scene::AdoptChecked");
    return *o;
}

GameObject* Scene::AdoptChecked(std::unique_ptr<GameObject> root, Transform* parent) {
    GameObject& o = *root;
    if (parent && parent->GetGameObject().GetScene() != this)
        throw std::logic_error("Scene::Adopt: the parent belongs to another scene or to none");
    if (parent)
        parent->GetGameObject().AttachChild(std::move(root));
    else
        TakeRoot(std::move(root));
    Register(o);
    Ref<GameObject> alive(&o);
    if (o.ActiveInHierarchy()) Activate(o);
    return alive.Get();
}

void Scene::Register(GameObject& o) {
    std::vector<GameObject*> subtree;
    CollectSubtree(o, subtree);
    for (GameObject* x : subtree) {
        x->scene = this;
        objects[x->GetInstanceID()] = x;
        for (auto& c : x->components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) AddToRegistry(*b);
    }
}

void Scene::AddToRegistry(Behaviour& b) {
    b.registryIndex = static_cast<int>(behaviours.size());
    behaviours.push_back(&b);
    for (int list = 0; list < 3; ++list) {
        b.hookListIndex[list] = static_cast<int>(hookLists[list].size());
        hookLists[list].push_back(&b);
    }
}

void Scene::OnComponentAdded(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    AddToRegistry(*b);
    if (c.GetGameObject().ActiveInHierarchy()) Wake(*b);
}

void Scene::TakeRoot(std::unique_ptr<GameObject> o) {
    roots.push_back(o.get());
    o->GetTransform().parent = nullptr;
    o->GetTransform().InvalidateWorldCache();
    ownedRoots.push_back(std::move(o));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& o) {
    roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
    for (auto it = ownedRoots.begin(); it != ownedRoots.end(); ++it)
        if (it->get() == &o) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            ownedRoots.erase(it);
            return owned;
        }
    return nullptr;
}

int Scene::RootIndex(const GameObject& o) const {
    auto it = std::find(roots.begin(), roots.end(), &o);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void Scene::SetRootIndex(GameObject& o, int index) {
    roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, &o);
}

// --- Activation -------------------------------------------------------------

void Scene::OnHierarchyActivityMaybeChanged(GameObject& o, bool wasActiveInHierarchy) {
    bool now = o.ActiveInHierarchy();
    if (now && !wasActiveInHierarchy)
        Activate(o);
    else if (!now && wasActiveInHierarchy)
        Deactivate(o);
}

void Scene::Activate(GameObject& o) {
    Ref<GameObject> self(&o);
    for (auto& b : BehavioursOf(o)) {
        if (!self || !o.ActiveInHierarchy()) return;
        if (b) Wake(*b);
    }
    if (!self || !o.ActiveInHierarchy()) return; // the last hook may have destroyed or deactivated it
    for (auto& child : ChildrenOf(o)) {
        if (!self || !o.ActiveInHierarchy()) return;
        if (child && child->ActiveSelf()) Activate(*child);
    }
}

void Scene::Deactivate(GameObject& o) {
    Ref<GameObject> self(&o);
    for (auto& b : BehavioursOf(o)) {
        if (!b) continue;
        if (b->isEnabledCalled) b->StopAllRoutines(); // routines end with their object's activity
        Sleep(*b);
    }
    if (!self) return; // an OnDisable may have destroyed it
    for (auto& child : ChildrenOf(o)) {
        if (!self) return;
        if (child && child->ActiveSelf()) Deactivate(*child);
    }
}

void Scene::Wake(Behaviour& b) {
    Ref<Behaviour> alive(&b);
    if (!b.isAwake) {
        b.isAwake = true;
        Guarded(b, "Awake", [&] { b.Awake(); });
        if (!alive) return;
    }
    if (b.enabled && !b.isEnabledCalled && b.GetGameObject().ActiveInHierarchy()) {
        b.isEnabledCalled = true;
        Guarded(b, "OnEnable", [&] { b.OnEnable(); });
        if (!alive) return;
    }
    if (b.enabled && !b.isStarted && !b.isStartQueued) {
        b.isStartQueued = true;
        startQueue.emplace_back(&b);
    }
}

void Scene::Sleep(Behaviour& b) {
    if (!b.isEnabledCalled) return;
    b.isEnabledCalled = false;
    Guarded(b, "OnDisable", [&] { b.OnDisable(); });
}

void Scene::OnBehaviourEnabledChanged(Behaviour& b) {
    if (!b.GetGameObject().ActiveInHierarchy() || b.GetGameObject().scene != this) return;
    if (b.enabled)
        Wake(b);
    else
        Sleep(b);
}

// --- Destruction ------------------------------------------------------------

void Scene::Destroy(Object& object, double delaySeconds) {
    if (auto* o = dynamic_cast<GameObject*>(&object)) {
        if (delaySeconds <= 0) o->isDestroyRequested = true;
    }
    pendingDestroy.push_back({object.GetLifeline(), Time::GameTime() + std::max(0.0, delaySeconds)});
}

void Scene::DestroyImmediate(Object& object) {
    if (auto* o = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*c);
    }
}

void Scene::FlushDestroyed() {
    // OnDestroy may request more destructions; carry those out too, within reason.
    for (int round = 0; round < 16 && !pendingDestroy.empty(); ++round) {
        double now = Time::GameTime();
        std::vector<PendingDestroy> due, later;
        for (auto& p : pendingDestroy) (p.dueTime <= now ? due : later).push_back(p);
        pendingDestroy = std::move(later);
        if (due.empty()) break;
        for (auto& p : due)
            if (p.target->object) DestroyImmediate(*p.target->object);
    }
    if (iterating == 0) Compact();
}

void Scene::DestroyObjectNow(GameObject& o) {
    if (o.isDestroying) return;
    if (o.scene != this) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(o, subtree);
    for (GameObject* x : subtree) x->isDestroying = true;

    if (o.ActiveInHierarchy()) Deactivate(o);
    for (GameObject* x : subtree)
        for (auto& c : x->components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isAwake) {
                b->isAwake = false;
                Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
            }
    for (GameObject* x : subtree) {
        auto listeners = std::move(x->destroyListeners);
        x->destroyListeners.clear();
        for (auto& [id, listener] : listeners) LoggedCall(listener, "a destroy listener of '", x->Name(), "'");
    }
    for (GameObject* x : subtree) {
        objects.erase(x->GetInstanceID());
        for (auto& c : x->components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(*b);
    }
    std::unique_ptr<GameObject> owned = o.ReleaseFromOwner();
    owned.reset(); // deletes the subtree; every Ref to it now reads null
}

void Scene::DestroyComponentNow(Component& c) {
    GameObject& o = c.GetGameObject();
    if (&c == &o.GetTransform()) {
        Log::Error("a Transform cannot be destroyed; destroy its GameObject '", o.Name(), "' instead");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        Ref<Behaviour> alive(b);
        Sleep(*b);
        if (alive && b->isAwake) {
            b->isAwake = false;
            Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
        if (!alive) return;
        UnregisterBehaviour(*b);
    }
    auto& list = o.components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            break;
        }
}

void Scene::UnregisterBehaviour(Behaviour& b) {
    if (b.registryIndex >= 0 && b.registryIndex < static_cast<int>(behaviours.size()) &&
        behaviours[static_cast<size_t>(b.registryIndex)] == &b) {
        behaviours[static_cast<size_t>(b.registryIndex)] = nullptr;
        hasHoles = true;
    }
    b.registryIndex = -1;
    for (int list = 0; list < 3; ++list) {
        auto& entries = hookLists[list];
        int at = b.hookListIndex[list];
        if (at >= 0 && at < static_cast<int>(entries.size()) && entries[static_cast<size_t>(at)] == &b) {
            entries[static_cast<size_t>(at)] = nullptr;
            hasHookHoles = true;
        }
        b.hookListIndex[list] = -1;
    }
    b.StopAllRoutines();
}

unsigned Scene::UnusedBitOf(int list) {
    return list == HOOK_FIXED_UPDATE ? Behaviour::UNUSED_FIXED_UPDATE
           : list == HOOK_UPDATE     ? Behaviour::UNUSED_UPDATE
                                     : Behaviour::UNUSED_LATE_UPDATE;
}

void Scene::CompactHookLists() {
    if (!hasHookHoles) return;
    for (int list = 0; list < 3; ++list) {
        auto& entries = hookLists[list];
        size_t kept = 0;
        for (Behaviour* b : entries) {
            if (!b) continue;
            if (b->unusedHooks & UnusedBitOf(list)) {
                b->hookListIndex[list] = -1;
                continue;
            }
            b->hookListIndex[list] = static_cast<int>(kept);
            entries[kept++] = b;
        }
        entries.resize(kept);
    }
    hasHookHoles = false;
}

void Scene::Compact() {
    CompactHookLists();
    if (hasHoles) {
        behaviours.erase(std::remove(behaviours.begin(), behaviours.end(), nullptr), behaviours.end());
        for (size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->registryIndex = static_cast<int>(i);
        hasHoles = false;
    }
    routineSlots.erase(
        std::remove_if(routineSlots.begin(), routineSlots.end(), [](const std::shared_ptr<RoutineSlot>& s) { return s->isDone; }),
        routineSlots.end());
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.GetTransform().Root()->GetGameObject();
    if (root != &object) Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of '", object.Name(), "'");
    root->isPersistent = true;
}

void Scene::Load(const std::string& sceneName, const std::function<void(Scene&)>& build) {
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* root : roots)
        if (!root->isPersistent) doomed.emplace_back(root);
    for (auto& r : doomed)
        if (r) DestroyObjectNow(*r);
    name = sceneName;
    if (build) build(*this);
    auto listeners = loadedListeners;
    for (auto& [id, listener] : listeners) listener(name);
}

int Scene::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    loadedListeners.emplace_back(nextListenerId, std::move(listener));
    return nextListenerId++;
}

void Scene::RemoveSceneLoadedListener(int id) {
    loadedListeners.erase(
        std::remove_if(loadedListeners.begin(), loadedListeners.end(), [id](const auto& l) { return l.first == id; }),
        loadedListeners.end());
}

// --- Lookup -----------------------------------------------------------------

GameObject* Scene::Find(const std::string& nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        std::string rootName = nameOrPath.substr(0, slash);
        for (GameObject* root : roots)
            if (root->Name() == rootName && root->ActiveInHierarchy())
                if (Transform* t = root->GetTransform().Find(nameOrPath.substr(slash + 1)))
                    if (t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
        return nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* root : roots) {
        root->VisitDepthFirst(false, [&](const GameObject& o) {
            if (o.Name() == nameOrPath) found = const_cast<GameObject*>(&o);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

GameObject* Scene::FindByInstanceId(int id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : it->second;
}

// --- Frame phases -----------------------------------------------------------

void Scene::RunStarts() {
    for (int round = 0; round < 64 && !startQueue.empty(); ++round) {
        auto queue = std::move(startQueue);
        startQueue.clear();
        for (auto& ref : queue) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            b->isStartQueued = false;
            if (b->isStarted || !b->IsActiveAndEnabled() || b->GetGameObject().scene != this) continue;
            b->isStarted = true;
            Guarded(*b, "Start", [&] { b->Start(); });
        }
    }
}

template <class Hook> void Scene::RunHook(int list, Hook hook) {
    ++iterating;
    auto& entries = hookLists[list];
    size_t count = entries.size(); // behaviours added during the pass wait for the next one
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        Behaviour* b = entries[i];
        if (!b || !b->isStarted || !b->isEnabledCalled) continue;
        hook(*b);
        if (b->unusedHooks & UnusedBitOf(list)) hasHookHoles = true; // dropped at the next compaction
    }
    --iterating;
    if (iterating == 0) Compact();
}

// Behaviours whose class does not override a per-frame hook skip it after the first
// call (the base implementation marks it, and the pass's compaction drops them from
// the hook's list), so scenery and UI cost nothing per frame.
void Scene::RunFixedUpdate() {
    RunHook(HOOK_FIXED_UPDATE, [](Behaviour& b) {
        if (!(b.unusedHooks & Behaviour::UNUSED_FIXED_UPDATE)) Guarded(b, "FixedUpdate", [&] { b.FixedUpdate(); });
    });
}
void Scene::RunUpdate() {
    RunHook(HOOK_UPDATE, [](Behaviour& b) {
        if (!(b.unusedHooks & Behaviour::UNUSED_UPDATE)) Guarded(b, "Update", [&] { b.Update(); });
    });
}
void Scene::RunLateUpdate() {
    RunHook(HOOK_LATE_UPDATE, [](Behaviour& b) {
        if (!(b.unusedHooks & Behaviour::UNUSED_LATE_UPDATE)) Guarded(b, "LateUpdate", [&] { b.LateUpdate(); });
    });
}

void Scene::ResumeRoutines() {
    ++iterating;
    size_t count = routineSlots.size();
    for (size_t i = 0; i < count && i < routineSlots.size(); ++i) {
        std::shared_ptr<RoutineSlot> slot = routineSlots[i];
        if (slot->isDone || !slot->handle) continue;
        if (!slot->owner) {
            slot->Finish();
            continue;
        }
        std::string owner = slot->owner->Describe();
        bool done = false;
        slot->isRunning = true;
        if (!LoggedCall([&] { done = Routine::Advance(slot->handle); }, "routine of ", owner)) done = true;
        slot->isRunning = false;
        if (done) slot->isDone = true;
        if (slot->isDone) slot->Finish();
    }
    --iterating;
    if (iterating == 0) Compact();
}

void Scene::BroadcastApplicationPause(bool paused) {
    // Every awake behaviour of an active object hears it, started or not.
    ++iterating;
    size_t count = behaviours.size();
    for (size_t i = 0; i < count && i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (!b || !b->isEnabledCalled) continue;
        Guarded(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
    }
    --iterating;
    if (iterating == 0) Compact();
}

void Scene::BroadcastApplicationQuit() {
    ++iterating;
    size_t count = behaviours.size();
    for (size_t i = 0; i < count && i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (!b || !b->isAwake) continue;
        Guarded(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    }
    --iterating;
    if (iterating == 0) Compact();
}

void Destroy(Object& object, double delaySeconds) { Scene::Current().Destroy(object, delaySeconds); }
void DestroyImmediate(Object& object) { Scene::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject& object) { Scene::Current().DontDestroyOnLoad(object); }

} // namespace engine
