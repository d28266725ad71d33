#pragma once
// Scene: owns every live GameObject and drives the behaviours' lifecycle.
//
// There is one current scene per running game (Scene::Current()). Creation and
// destruction requested while the scene is being iterated are safe: new
// behaviours join the next pass; Destroy() is carried out at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/GuardedCall.h"
#include "engine/object/GameObject.h"

namespace engine {

class Behaviour;
struct RoutineSlot;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene of the running game. Asserts (throws) when there is none.
    static Scene& Current();
    static Scene* CurrentOrNull();
    /// Makes this the current scene (the previous one is remembered and restored on destruction).
    void MakeCurrent();

    /// A new, active, empty object under `parent` (null: a root).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr, bool rect = false);
    /// Takes a detached tree into the scene under `parent` (its local values kept), then
    /// wakes it: Awake and OnEnable of its active behaviours run inside this call.
    /// Throws std::logic_error when the tree destroys itself while waking (use AdoptChecked then).
    GameObject& Adopt(std::unique_ptr<GameObject> root, Transform* parent);
    /// As Adopt, but null when a hook destroyed the tree while it woke.
    GameObject* AdoptChecked(std::unique_ptr<GameObject> root, Transform* parent);

    /// Destruction at the end of the current frame (or after `delay` game seconds).
    void Destroy(Object& object, double delaySeconds = 0);
    /// Destruction now: OnDisable and OnDestroy run inside this call.
    void DestroyImmediate(Object& object);
    /// Carries out the requested destructions; the frame loop calls it at the end of the frame.
    void FlushDestroyed();

    /// Keeps a root object (and its subtree) across Load().
    void DontDestroyOnLoad(GameObject& object);
    /// Destroys every object not kept, runs `build` to populate the scene, then
    /// notifies the scene-loaded listeners.
    void Load(const std::string& name, const std::function<void(Scene&)>& build);
    int AddSceneLoadedListener(std::function<void(const std::string& sceneName)> listener);
    void RemoveSceneLoadedListener(int id);

    /// The first active object with this name (or '/'-path from a root).
    GameObject* Find(const std::string& nameOrPath) const;
    GameObject* FindByInstanceId(int id) const;
    const std::vector<GameObject*>& RootObjects() const { return roots; }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots)
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (GameObject* root : roots) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), part.begin(), part.end());
        }
        return found;
    }

    // --- Frame phases (the frame loop calls these) -------------------------
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ResumeRoutines();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    /// Runs `call` as component `c`'s hook `hookName`: what it throws is logged with both names.
    template <class F> static void Guarded(const Component& c, const char* hookName, F&& call) {
        // Cheap identity first: the call may destroy the component, so the names are
        // looked up only on failure, and only if it still exists.
        const int objectId = c.GetGameObject().GetInstanceID();
        GuardedCall(std::forward<F>(call), [&](const char* what) { ReportHookFailure(&c, objectId, hookName, what); });
    }
    static void ReportHookFailure(const Component* c, int objectId, const char* hookName, const char* what);

    // --- Internal, for GameObject / Transform / Behaviour -------------------
    void TakeRoot(std::unique_ptr<GameObject> o);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& o);
    int RootIndex(const GameObject& o) const;
    void SetRootIndex(GameObject& o, int index);
    void OnHierarchyActivityMaybeChanged(GameObject& o, bool wasActiveInHierarchy);
    void OnComponentAdded(Component& c);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void AddRoutine(std::shared_ptr<RoutineSlot> slot) { routineSlots.push_back(std::move(slot)); }

private:
    /// Calls `hook` on every active, enabled, started behaviour of hook list `list`
    /// (a HOOK_ constant) in registration order.
    template <class Hook> void RunHook(int list, Hook hook);
    void AddToRegistry(Behaviour& b);
    void CompactHookLists();
    static unsigned UnusedBitOf(int list);
    void Register(GameObject& o);
    void Activate(GameObject& o);   // o's subtree became active in the hierarchy
    void Deactivate(GameObject& o); // o's subtree stopped being active in the hierarchy
    void Wake(Behaviour& b);
    void Sleep(Behaviour& b);
    void DestroyObjectNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void UnregisterBehaviour(Behaviour& b);
    void Compact();

    std::string name = "Start";
    std::unordered_map<int, GameObject*> objects;        // every live object, by instance id
    std::vector<std::unique_ptr<GameObject>> ownedRoots; // roots own their subtrees
    std::vector<GameObject*> roots;                      // hierarchy order
    std::vector<Behaviour*> behaviours;                  // registration order; null where removed
    // Per-frame hooks: the behaviours that may override FixedUpdate, Update and
    // LateUpdate, in registration order, null where removed. A behaviour joins all
    // three when registered and leaves a list once its class turns out not to
    // override that hook, so colliders, UI and scenery are not visited every frame.
    static constexpr int HOOK_FIXED_UPDATE = 0, HOOK_UPDATE = 1, HOOK_LATE_UPDATE = 2;
    std::vector<Behaviour*> hookLists[3];
    bool hasHookHoles = false;
    std::vector<Ref<Behaviour>> startQueue;
    struct PendingDestroy {
        std::shared_ptr<Lifeline> target;
        double dueTime;
    };
    std::vector<PendingDestroy> pendingDestroy;
    std::vector<std::shared_ptr<RoutineSlot>> routineSlots;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> loadedListeners;
    int nextListenerId = 1;
    int iterating = 0;
    bool hasHoles = false;
    Scene* previous = nullptr;
    bool isCurrent = false;
};

/// Shortcuts on the current scene.
void Destroy(Object& object, double delaySeconds = 0);
template <class T> void Destroy(const Ref<T>& ref, double delaySeconds = 0) {
    if (T* o = ref.Get()) Destroy(static_cast<Object&>(*o), delaySeconds);
}
void DestroyImmediate(Object& object);
void DontDestroyOnLoad(GameObject& object);

} // namespace engine
