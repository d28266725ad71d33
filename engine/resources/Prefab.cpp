#include "engine/resources/Prefab.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/object/RectTransform.h"
#include "engine/object/Scene.h"
#include "engine/data/JsonErrors.h"
#include "engine/data/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr int MAX_NESTING = 16;
/// Deepest object tree a template may build, nested templates included; the
/// deepest real template has 6 levels. Bounds the builder's recursion and every
/// later walk of the tree.
constexpr int MAX_OBJECT_DEPTH = 100;
/// Largest coordinate of a template's local position: far beyond any course, and
/// small enough that physics and the goal test still mean something.
constexpr float MAX_TEMPLATE_COORDINATE = 100000.0f;
// Scales multiply every coordinate below them: unbounded, one would carry a child
// far beyond the coordinate bound (and physics shapes into overflow).
constexpr float MAX_TEMPLATE_SCALE = 10000.0f;

/// A nested template's parsed text, and whether it was built whole once (its
/// text-only checks then need not run again).
struct NestedTemplate {
    Json json;
    bool isChecked = false;
};

/// The parsed text of a nested template, read once per file (layouts nest the
/// same pieces many times, and every attempt instantiates them again).
std::shared_ptr<NestedTemplate> NestedJson(const std::string& path) {
    thread_local std::map<std::pair<std::string, std::string>, std::shared_ptr<NestedTemplate>> cache;
    auto key = std::make_pair(Resources::Root().string(), path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto text = Resources::ReadText(path, ".json"); // refuses unsafe paths
    if (!text) return nullptr;
    auto parsed = std::make_shared<NestedTemplate>();
    parsed->json = Json::parse(*text, nullptr, false);
    cache[key] = parsed;
    return parsed;
}

/// Thrown inside the builder; carries the message "file: object \"path\", ...".
struct TemplateError {
    std::string message;
};

/// Builds a detached object tree from a template node, in two passes: the
/// objects and components first, then the fields (so that references can point
/// anywhere in the tree).
class TemplateBuilder final : public FieldReadContext {
public:
    /// `depth`: how many templates enclose this one; `level`: the object level its
    /// root lands on in the outermost tree; `isFromFile`: a template file rather than
    /// the copy of a live object (whose values were checked when it was made);
    /// `isChecked`: the same text was built whole once already (when its template
    /// loaded), so the checks that depend only on the text, unknown fields and
    /// coordinates, are not made again: templates are instantiated by the hundred.
    TemplateBuilder(std::string file, int depth, int level, bool isFromFile, bool isChecked = false)
        : file(std::move(file)), depth(depth), rootLevel(level), isFromFile(isFromFile), isChecked(isChecked) {}

    std::unique_ptr<GameObject> Build(const Json& node) {
        auto root = BuildNode(node, rootLevel);
        rootObject = root.get();
        for (auto& pending : fields) ReadFields(pending);
        return root;
    }

    // Clones pass the assets that have no path.
    std::vector<std::shared_ptr<void>> sharedAssets;

    GameObject* ResolvePath(const std::string& path) override {
        if (!rootObject) return nullptr;
        if (path.empty() || path == ".") return rootObject;
        if (path[0] == '#') {
            Transform* t = &rootObject->GetTransform();
            size_t start = 1;
            while (start < path.size()) {
                size_t slash = path.find('/', start);
                std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                if (!part.empty()) {
                    int index = -1;
                    try {
                        index = std::stoi(part);
                    } catch (...) {
                        return nullptr;
                    }
                    t = t->GetChild(index);
                    if (!t) return nullptr;
                }
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            return &t->GetGameObject();
        }
        Transform* t = rootObject->GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    }

    GameObject* ResolveInstance(int instanceId) override {
        Scene* scene = Scene::CurrentOrNull();
        return scene ? scene->FindByInstanceId(instanceId) : nullptr;
    }

    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) override {
        return Resources::LoadErased(type, path);
    }

    std::shared_ptr<void> SharedAsset(int index) override {
        if (index < 0 || index >= static_cast<int>(sharedAssets.size())) return nullptr;
        return sharedAssets[static_cast<size_t>(index)];
    }

private:
    struct PendingFields {
        Component* component;
        const Json* json; // the component's entry: its "type" names it in messages
    };

    /// The current path, joined only when a message needs it.
    struct LazyPath {
        const TemplateBuilder& builder;
        operator std::string() const { return builder.CurrentPath(); }
    };

    [[noreturn]] void Fail(const std::string& objectPath, const std::string& what) {
        throw TemplateError{file + ": object \"" + objectPath + "\": " + what};
    }

    // The path of the object being built, from the names of its enclosing objects.
    // Joined only for a message: building every object's full path would cost the
    // square of the depth.
    std::string CurrentPath(const char* last = nullptr) const {
        std::string path;
        for (const std::string* name : pathNames) {
            if (!path.empty()) path += '/';
            path += *name;
        }
        if (last) path += path.empty() ? std::string("<root>/") + last : std::string("/") + last;
        return path.empty() ? "<root>" : path;
    }

    /// Keeps `name` on the path while one object is built.
    class PathScope {
    public:
        PathScope(std::vector<const std::string*>& names, const std::string& name) : names(names) { names.push_back(&name); }
        ~PathScope() { names.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        std::vector<const std::string*>& names;
    };

    /// The members of an object node, found in one pass over it (a lookup by name
    /// for each would search the node's map a dozen times per object).
    struct NodeFields {
        const Json* name = nullptr;
        const Json* active = nullptr;
        const Json* tag = nullptr;
        const Json* layer = nullptr;
        const Json* transform = nullptr;
        const Json* rectTransform = nullptr;
        const Json* components = nullptr;
        const Json* children = nullptr;
        const Json* prefab = nullptr;
        const std::string* unknown = nullptr; // the first other member, in the node's order

        explicit NodeFields(const Json& node) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                const std::string& k = it.key();
                const Json* v = &it.value();
                if (k == "name")
                    name = v;
                else if (k == "active")
                    active = v;
                else if (k == "tag")
                    tag = v;
                else if (k == "layer")
                    layer = v;
                else if (k == "transform")
                    transform = v;
                else if (k == "rectTransform")
                    rectTransform = v;
                else if (k == "components")
                    components = v;
                else if (k == "children")
                    children = v;
                else if (k == "prefab")
                    prefab = v;
                else if (!unknown)
                    unknown = &k;
            }
        }
    };

    std::unique_ptr<GameObject> BuildNode(const Json& node, int level) {
        if (!node.is_object()) Fail(pathNames.empty() ? "<root>" : CurrentPath("?"), "expected an object node");
        if (level >= MAX_OBJECT_DEPTH)
            Fail(CurrentPath(),
                 "objects nest more than " + std::to_string(MAX_OBJECT_DEPTH) + " levels deep (nested templates included)");
        NodeFields members(node);
        if (members.prefab) return BuildNested(node, members, level);

        std::string name = "GameObject";
        if (members.name) {
            if (!members.name->is_string()) Fail(CurrentPath("?"), "field \"name\": expected a string");
            name = members.name->get_ref<const std::string&>();
        }
        PathScope scope(pathNames, name);
        if (!isChecked && members.unknown) Fail(CurrentPath(), "unknown field \"" + *members.unknown + "\"");
        bool rect = members.rectTransform != nullptr;
        if (rect && members.transform) Fail(CurrentPath(), "give either \"transform\" or \"rectTransform\", not both");
        auto object = std::make_unique<GameObject>(name, rect);
        ApplyObjectFields(*object, members);

        if (members.components) {
            const Json& list = *members.components;
            if (!list.is_array()) Fail(CurrentPath(), "field \"components\": expected a list");
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& entry = list[i];
                auto typeField = entry.is_object() ? entry.find("type") : entry.end();
                if (typeField == entry.end() || !typeField->is_string())
                    Fail(CurrentPath(), "component " + std::to_string(i) + ": expected {\"type\": \"Name\", ...fields}");
                const std::string& type = typeField->get_ref<const std::string&>();
                auto component = ComponentRegistry::Instance().Create(type);
                if (!component) Fail(CurrentPath(), "unknown component type \"" + type + "\"");
                Component* raw = object->AddComponent(std::move(component));
                fields.push_back({raw, &entry});
            }
        }
        if (members.children) {
            const Json& list = *members.children;
            if (!list.is_array()) Fail(CurrentPath(), "field \"children\": expected a list");
            for (auto& child : list) object->AdoptDetachedChild(BuildNode(child, level + 1));
        }
        return object;
    }

    /// Reads the object's own values; the object's name is on the path.
    void ApplyObjectFields(GameObject& object, const NodeFields& members) {
        LazyPath path{*this};
        if (members.active) {
            if (!members.active->is_boolean()) Fail(path, "field \"active\": expected true or false");
            object.SetActive(members.active->get<bool>());
        }
        if (members.tag) {
            if (!members.tag->is_string()) Fail(path, "field \"tag\": expected a string");
            object.SetTag(members.tag->get<std::string>());
        }
        if (members.layer) {
            if (!members.layer->is_number_integer()) Fail(path, "field \"layer\": expected an integer");
            object.SetLayer(members.layer->get<int>());
        }
        const char* key = members.rectTransform ? "rectTransform" : "transform";
        if (const Json* value = members.rectTransform ? members.rectTransform : members.transform) {
            if (!value->is_object()) Fail(path, std::string("field \"") + key + "\": expected an object");
            // Transform fields hold only values, never references: read them now.
            JsonReadVisitor reader(*value, *this, !isChecked);
            object.GetTransform().Reflect(reader);
            if (!reader.IsOk()) Fail(path, std::string(key) + ": " + reader.Why());
            if (isChecked) return;
            auto unknown = reader.UnknownMembers({});
            if (!unknown.empty()) Fail(path, std::string(key) + ": unknown field \"" + unknown.front() + "\"");
            glm::vec3 position = object.GetTransform().LocalPosition();
            for (int axis = 0; axis < 3; ++axis)
                if (isFromFile && !(std::fabs(position[axis]) <= MAX_TEMPLATE_COORDINATE))
                    Fail(path, std::string(key) + ": field \"position\": coordinates must lie within -" +
                                   std::to_string(static_cast<int>(MAX_TEMPLATE_COORDINATE)) + " and " +
                                   std::to_string(static_cast<int>(MAX_TEMPLATE_COORDINATE)));
            glm::vec3 scale = object.GetTransform().LocalScale();
            for (int axis = 0; axis < 3; ++axis)
                if (isFromFile && !(std::fabs(scale[axis]) <= MAX_TEMPLATE_SCALE))
                    Fail(path, std::string(key) + ": field \"scale\": factors must lie within -" +
                                   std::to_string(static_cast<int>(MAX_TEMPLATE_SCALE)) + " and " +
                                   std::to_string(static_cast<int>(MAX_TEMPLATE_SCALE)));
        }
    }

    std::unique_ptr<GameObject> BuildNested(const Json& node, const NodeFields& members, int level) {
        LazyPath where{*this};
        if (!members.prefab->is_string()) Fail(where, "field \"prefab\": expected a resource path");
        const std::string& nestedPath = members.prefab->get_ref<const std::string&>();
        for (auto it = node.begin(); it != node.end() && !isChecked; ++it) {
            const std::string& k = it.key();
            if (k != "prefab" && k != "name" && k != "active" && k != "tag" && k != "layer" && k != "transform" &&
                k != "rectTransform")
                Fail(where, "field \"" + k + "\": a nested template takes only name, active, tag, layer and transform values");
        }
        if (depth >= MAX_NESTING) Fail(where, "templates nest too deeply (a template that contains itself?)");
        std::shared_ptr<NestedTemplate> nested = NestedJson(nestedPath);
        if (!nested) Fail(where, "no template at \"" + nestedPath + "\"");
        if (nested->json.is_discarded()) Fail(where, "the template \"" + nestedPath + "\" is not valid JSON");
        TemplateBuilder inner(nestedPath + ".json", depth + 1, level, isFromFile, nested->isChecked);
        std::unique_ptr<GameObject> object;
        try {
            object = inner.Build(nested->json);
        } catch (TemplateError& e) {
            Fail(where, "in nested template: " + e.message);
        }
        if (isFromFile) nested->isChecked = true;
        if (members.name) {
            if (!members.name->is_string()) Fail(where, "field \"name\": expected a string");
            object->SetName(members.name->get<std::string>());
        }
        PathScope scope(pathNames, object->Name());
        ApplyObjectFields(*object, members);
        return object;
    }

    void ReadFields(const PendingFields& pending) {
        JsonReadVisitor reader(*pending.json, *this, !isChecked);
        pending.component->Reflect(reader);
        // Messages are made only for a failure: templates are instantiated by the hundred.
        auto where = [&] { return "component " + (*pending.json)["type"].get<std::string>() + ", "; };
        // The tree is complete here: the object's path comes from its parents.
        if (!reader.IsOk()) Fail(pending.component->GetTransform().Path(), where() + reader.Why());
        if (isChecked) return;
        thread_local const std::vector<std::string> IGNORED = {"type"};
        auto unknown = reader.UnknownMembers(IGNORED);
        if (!unknown.empty())
            Fail(pending.component->GetTransform().Path(), where() + "unknown field \"" + unknown.front() + "\"");
    }

    std::string file;
    int depth;
    int rootLevel;
    bool isFromFile;
    bool isChecked;
    GameObject* rootObject = nullptr;
    std::vector<PendingFields> fields;
    std::vector<const std::string*> pathNames; // names of the objects being built, outermost first
};

/// Writes a live object tree as a template; references inside the tree become
/// child-index paths, references outside become instance ids.
class CloneWriter final : public FieldWriteContext {
public:
    explicit CloneWriter(const GameObject& root) : root(root) {}

    Json Write(const GameObject& object) {
        Json node = Json::object();
        node["name"] = object.Name();
        node["active"] = object.ActiveSelf();
        node["tag"] = object.Tag();
        node["layer"] = object.Layer();
        JsonWriteVisitor transform(*this);
        object.GetTransform().Reflect(transform);
        bool rect = dynamic_cast<const RectTransform*>(&object.GetTransform()) != nullptr;
        node[rect ? "rectTransform" : "transform"] = transform.Result();
        Json components = Json::array();
        for (auto& c : object.Components()) {
            if (c.get() == &object.GetTransform()) continue;
            if (!c->registeredType) {
                Log::Warning("cloning '", object.Name(), "': component ", c->TypeName(), " is not registered and is left out");
                continue;
            }
            JsonWriteVisitor fields(*this);
            c->Reflect(fields);
            Json entry = fields.Result();
            entry["type"] = c->registeredType->name;
            components.push_back(entry);
        }
        node["components"] = components;
        Json children = Json::array();
        for (Transform* child : object.GetTransform().Children()) children.push_back(Write(child->GetGameObject()));
        node["children"] = children;
        return node;
    }

    Json ObjectReference(const GameObject& target) override {
        if (!target.GetTransform().IsChildOf(root.GetTransform())) return {{"id", target.GetInstanceID()}};
        std::vector<int> indices;
        for (const Transform* t = &target.GetTransform(); t != &root.GetTransform(); t = t->Parent())
            indices.insert(indices.begin(), t->GetSiblingIndex());
        std::string path = "#";
        for (size_t i = 0; i < indices.size(); ++i) {
            if (i) path += '/';
            path += std::to_string(indices[i]);
        }
        return {{"ref", path}};
    }

    Json AssetReference(std::shared_ptr<void> asset, const Asset& view) override {
        if (!view.ResourcePath().empty()) return {{"asset", view.ResourcePath()}};
        sharedAssets.push_back(std::move(asset));
        return {{"shared", static_cast<int>(sharedAssets.size()) - 1}};
    }

    std::vector<std::shared_ptr<void>> sharedAssets;

private:
    const GameObject& root;
};

} // namespace

Prefab::Prefab() : json(std::make_unique<nlohmann::json>()) {}
Prefab::~Prefab() = default;

std::shared_ptr<Prefab> Prefab::FromText(const std::string& text, const std::string& file, std::string& why) {
    auto prefab = std::shared_ptr<Prefab>(new Prefab());
    prefab->file = file;
    *prefab->json = Json::parse(text, nullptr, false);
    if (prefab->json->is_discarded()) {
        // Parse again with exceptions for the byte position of the fault.
        std::string fault = "not valid JSON";
        try {
            auto ignored = Json::parse(text);
            (void)ignored;
        } catch (const std::exception& e) {
            fault = JsonErrorSentence(e);
        }
        why = file + ": not a valid template: " + fault;
        return nullptr;
    }
    if (!prefab->BuildDetached(why)) return nullptr;
    prefab->isChecked = true;
    return prefab;
}

std::shared_ptr<Prefab> Prefab::FromJson(nlohmann::json&& node, const std::string& file, std::string& why) {
    auto prefab = std::shared_ptr<Prefab>(new Prefab());
    prefab->file = file;
    *prefab->json = std::move(node);
    if (!prefab->BuildDetached(why)) return nullptr;
    prefab->isChecked = true;
    return prefab;
}

std::shared_ptr<Prefab> Prefab::LoadFromResources(const std::string& path) {
    // Templates being loaded right now: one that nests itself must not recurse for ever.
    thread_local std::vector<std::string> loading;
    if (std::find(loading.begin(), loading.end(), path) != loading.end()) return nullptr;
    auto text = Resources::ReadText(path, ".json");
    if (!text) return nullptr;
    loading.push_back(path);
    std::string why;
    auto prefab = FromText(*text, path + ".json", why);
    loading.pop_back();
    if (!prefab) {
        Log::Error(why);
        return nullptr;
    }
    prefab->SetResourcePath(path);
    return prefab;
}

std::unique_ptr<GameObject> Prefab::BuildDetached(std::string& why) const {
    TemplateBuilder builder(file, 0, 0, true, isChecked);
    try {
        return builder.Build(*json);
    } catch (TemplateError& e) {
        why = e.message;
    } catch (const std::exception& e) {
        why = file + ": " + e.what();
    }
    return nullptr;
}

GameObject& Prefab::Instantiate(Transform* parent) const {
    std::string why;
    auto tree = BuildDetached(why);
    if (!tree) throw std::runtime_error(why); // validated at load: only a changed registry gets here
    return Scene::Current().Adopt(std::move(tree), parent);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template to instantiate is null");
        return nullptr;
    }
    std::string why;
    auto tree = prefab->BuildDetached(why);
    if (!tree) {
        Log::Error(why);
        return nullptr;
    }
    return Scene::Current().AdoptChecked(std::move(tree), parent);
}

GameObject* InstantiateTemplate(const std::string& path, Transform* parent, const char* owner, const char* kind) {
    auto prefab = Resources::Load<Prefab>(path);
    if (!prefab) {
        Log::Error(owner, ": no ", kind, " at \"", path, "\"");
        return nullptr;
    }
    return Instantiate(prefab, parent);
}

void ReportMissingRootComponent(const std::string& path, const char* owner) {
    Log::Error(owner, ": the template \"", path, "\" has no ", owner, " on its root");
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    CloneWriter writer(original);
    Json node = writer.Write(original);
    TemplateBuilder builder("clone of '" + original.Name() + "'", 0, 0, false);
    builder.sharedAssets = writer.sharedAssets;
    try {
        auto tree = builder.Build(node);
        return Scene::Current().AdoptChecked(std::move(tree), parent);
    } catch (TemplateError& e) {
        Log::Error(e.message);
    }
    return nullptr;
}

void RegisterEngineResources() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<Prefab>(&Prefab::LoadFromResources);
}

} // namespace engine
