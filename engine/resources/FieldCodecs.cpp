#include "engine/resources/JsonFloat.h"
#include "engine/resources/FieldCodecs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/resources/AnimationCurveJson.h"
#include "engine/object/Color.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Event.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/resources/Asset.h"

namespace engine {

namespace {

/// A scratch copy of a struct or list field, dropped however reading ends.
struct ScratchCopy {
    const FieldType& type;
    void* copy;
    ScratchCopy(const FieldType& type, const void* value) : type(type), copy(type.copy(value)) {}
    ~ScratchCopy() { type.drop(copy); }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
};

template <class T> bool ReadInteger(void* value, const Json& j, std::string& why) {
    if (!j.is_number_integer()) return why = "expected an integer", false;
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return why = "integer out of range", false;
        *static_cast<T*>(value) = static_cast<T>(u);
        return true;
    }
    auto i = j.get<std::int64_t>();
    if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
        return why = "integer out of range", false;
    *static_cast<T*>(value) = static_cast<T>(i);
    return true;
}

/// Calls `f` with a null pointer of the integer type of `size` bytes and signedness.
template <class F> auto WithIntegerType(int size, bool isSigned, F&& f) {
    switch (size) {
    case 1: return isSigned ? f(static_cast<std::int8_t*>(nullptr)) : f(static_cast<std::uint8_t*>(nullptr));
    case 2: return isSigned ? f(static_cast<std::int16_t*>(nullptr)) : f(static_cast<std::uint16_t*>(nullptr));
    case 4: return isSigned ? f(static_cast<std::int32_t*>(nullptr)) : f(static_cast<std::uint32_t*>(nullptr));
    default: return isSigned ? f(static_cast<std::int64_t*>(nullptr)) : f(static_cast<std::uint64_t*>(nullptr));
    }
}

/// Float arrays of `minimum` to `count` numbers: glm vectors, quaternions (x, y, z, w) and colours (r, g, b, a).
bool ReadFloats(const Json& j, float* out, int minimum, int count, std::string& why) {
    if (!j.is_array() || static_cast<int>(j.size()) < minimum || static_cast<int>(j.size()) > count) {
        why = "expected a list of " + std::to_string(count) + " numbers";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return why = "expected numbers", false;
        if (!JsonToFloat(j[i], out[i])) return why = "numbers must lie within the range of a float", false;
    }
    return true;
}

/// [r, g, b] or [r, g, b, a], or "#rrggbb" / "#rrggbbaa".
bool ReadColor(Color& c, const Json& j, std::string& why) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return why = "expected \"#rrggbb\" or \"#rrggbbaa\"", false;
        auto channel = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        c = Color(channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f);
        return true;
    }
    float f[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, f, 3, 4, why)) return why = "expected [r, g, b] or [r, g, b, a]", false;
    c = Color(f[0], f[1], f[2], f[3]);
    return true;
}

GameObject* ResolveReferencedObject(const Json& j, FieldReadContext& c, std::string& why) {
    if (!j.is_object()) return why = "expected {\"ref\": \"path/in/template\"}", nullptr;
    if (j.contains("id") && j["id"].is_number_integer()) {
        GameObject* o = c.ResolveInstance(j["id"].get<int>());
        if (!o) why = "the referenced object no longer exists";
        return o;
    }
    if (!j.contains("ref") || !j["ref"].is_string()) return why = "expected {\"ref\": \"path/in/template\"}", nullptr;
    std::string path = j["ref"].get<std::string>();
    GameObject* o = c.ResolvePath(path);
    if (!o) why = "no object at \"" + path + "\" in this template";
    return o;
}

/// Finds the component that a {"ref": ..., "component": ...} names on `target`.
Component* FindReferencedComponent(GameObject& target, const std::string& componentName, bool (*matches)(Component*),
                                   std::string& why) {
    for (auto& comp : target.Components()) {
        if (!matches(comp.get())) continue;
        if (componentName.empty() || comp->TypeName() == componentName) return comp.get();
    }
    why = "object \"" + target.GetTransform().Path() + "\" has no " +
          (componentName.empty() ? std::string("component of the expected type") : "component \"" + componentName + "\"");
    return nullptr;
}

/// Persistent calls: [{"target": {"ref": "DrawArea", "component": "DrawView"}, "method": "BeginDrag"}].
bool ReadPersistentCalls(std::vector<PersistentCall>& calls, std::type_index argumentType, const Json& j, FieldReadContext& c,
                         std::string& why) {
    if (!j.is_array()) return why = "expected a list of {\"target\": {...}, \"method\": \"Name\"}", false;
    std::vector<PersistentCall> result;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& entry = j[i];
        std::string where = "binding " + std::to_string(i) + ": ";
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") || !entry["method"].is_string())
            return why = where + "expected {\"target\": {\"ref\": ..., \"component\": ...}, \"method\": \"Name\"}", false;
        GameObject* target = ResolveReferencedObject(entry["target"], c, why);
        if (!target) return why = where + why, false;
        std::string componentName = entry["target"].contains("component") && entry["target"]["component"].is_string()
                                        ? entry["target"]["component"].get<std::string>()
                                        : "";
        if (componentName.empty()) return why = where + "the target must name its \"component\"", false;
        Component* comp = FindReferencedComponent(
            *target, componentName, [](Component*) { return true; }, why);
        if (!comp) return why = where + why, false;
        if (!comp->registeredType) return why = where + "component \"" + componentName + "\" is not registered", false;
        std::string method = entry["method"].get<std::string>();
        const MethodInfo* info = comp->registeredType->FindMethod(method);
        if (!info) return why = where + componentName + " has no registered method \"" + method + "\"", false;
        if (info->argumentType != typeid(void) && info->argumentType != argumentType)
            return why = where + componentName + "." + method + " takes an argument this event does not pass", false;
        result.push_back({Ref<Component>(comp), info});
    }
    calls = std::move(result);
    return true;
}

Json WritePersistentCalls(const std::vector<PersistentCall>& calls, FieldWriteContext& c) {
    Json list = Json::array();
    for (auto& call : calls) {
        Component* target = call.target.Get();
        if (!target || !call.method) continue;
        Json ref = c.ObjectReference(target->GetGameObject());
        ref["component"] = target->TypeName();
        list.push_back({{"target", ref}, {"method", call.method->name}});
    }
    return list;
}

bool ReadComponentRef(const FieldType& type, void* value, const Json& j, FieldReadContext& c, std::string& why) {
    if (j.is_null()) {
        type.setComponent(value, nullptr);
        return true;
    }
    GameObject* target = ResolveReferencedObject(j, c, why);
    if (!target) return false;
    std::string componentName = j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
    Component* found = FindReferencedComponent(*target, componentName, type.matches, why);
    if (!found) return false;
    type.setComponent(value, found);
    return true;
}

bool ReadAsset(const FieldType& type, void* value, const Json& j, FieldReadContext& c, std::string& why) {
    if (j.is_null()) {
        type.setAsset(value, nullptr);
        return true;
    }
    if (j.is_object() && j.contains("shared") && j["shared"].is_number_integer()) {
        type.setAsset(value, c.SharedAsset(j["shared"].get<int>()));
        return true;
    }
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
        return why = "expected {\"asset\": \"resource/path\"}", false;
    std::string path = j["asset"].get<std::string>();
    auto loaded = c.LoadAsset(type.assetType, path);
    if (!loaded) return why = "no asset at \"" + path + "\"", false;
    type.setAsset(value, std::move(loaded));
    return true;
}

bool ReadStruct(const FieldType& type, void* value, const Json& j, FieldReadContext& c, std::string& why) {
    if (!j.is_object()) return why = "expected an object", false;
    ScratchCopy scratch(type, value);
    JsonReadVisitor reader(j, c);
    type.reflect(scratch.copy, reader);
    if (!reader.IsOk()) return why = reader.Why(), false;
    auto unknown = reader.UnknownMembers({});
    if (!unknown.empty()) return why = "unknown field \"" + unknown.front() + "\"", false;
    type.commit(value, scratch.copy);
    return true;
}

bool ReadList(const FieldType& type, void* value, const Json& j, FieldReadContext& c, std::string& why) {
    if (!j.is_array()) return why = "expected a list", false;
    ScratchCopy scratch(type, value);
    type.resize(scratch.copy, j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadField(*type.element, type.at(scratch.copy, i), j[i], c, why))
            return why = "item " + std::to_string(i) + ": " + why, false;
    type.commit(value, scratch.copy);
    return true;
}

} // namespace

bool ReadField(const FieldType& type, void* value, const Json& j, FieldReadContext& c, std::string& why) {
    switch (type.kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) return why = "expected true or false", false;
        *static_cast<bool*>(value) = j.get<bool>();
        return true;
    case FieldKind::Integer:
        return WithIntegerType(type.size, type.isSigned,
                               [&](auto* kind) { return ReadInteger<std::remove_pointer_t<decltype(kind)>>(value, j, why); });
    case FieldKind::Enum:
        if (!j.is_number_integer()) return why = "expected an integer (enum value)", false;
        // Through the underlying integer type, so that a value it cannot hold is refused.
        return WithIntegerType(type.size, type.isSigned,
                               [&](auto* kind) { return ReadInteger<std::remove_pointer_t<decltype(kind)>>(value, j, why); });
    case FieldKind::Float: {
        if (!j.is_number()) return why = "expected a number", false;
        if (!JsonToFloat(j, *static_cast<float*>(value))) return why = "number beyond the range of a float", false;
        return true;
    }
    case FieldKind::Double:
        if (!j.is_number()) return why = "expected a number", false;
        *static_cast<double*>(value) = j.get<double>();
        return true;
    case FieldKind::String:
        if (!j.is_string()) return why = "expected a string", false;
        *static_cast<std::string*>(value) = j.get<std::string>();
        return true;
    case FieldKind::FloatVector: return ReadFloats(j, static_cast<float*>(value), type.size, type.size, why);
    case FieldKind::Quaternion: {
        float f[4];
        if (!ReadFloats(j, f, 4, 4, why)) return false;
        *static_cast<glm::quat*>(value) = glm::quat(f[3], f[0], f[1], f[2]);
        return true;
    }
    case FieldKind::Color: return ReadColor(*static_cast<Color*>(value), j, why);
    case FieldKind::Curve: return FromJson(j, *static_cast<AnimationCurve*>(value), why);
    case FieldKind::ObjectRef: {
        auto& ref = *static_cast<Ref<GameObject>*>(value);
        if (j.is_null()) {
            ref = nullptr;
            return true;
        }
        GameObject* target = ResolveReferencedObject(j, c, why);
        if (!target) return false;
        ref = Ref<GameObject>(target);
        return true;
    }
    case FieldKind::ComponentRef: return ReadComponentRef(type, value, j, c, why);
    case FieldKind::Asset: return ReadAsset(type, value, j, c, why);
    case FieldKind::Event: return ReadPersistentCalls(*type.eventCalls(value), type.eventArgument(), j, c, why);
    case FieldKind::Struct: return ReadStruct(type, value, j, c, why);
    case FieldKind::List: return ReadList(type, value, j, c, why);
    }
    return why = "unsupported field", false;
}

Json WriteField(const FieldType& type, const void* value, FieldWriteContext& c) {
    switch (type.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(value);
    case FieldKind::Integer:
        return WithIntegerType(type.size, type.isSigned, [&](auto* kind) {
            return Json(*static_cast<const std::remove_pointer_t<decltype(kind)>*>(value));
        });
    case FieldKind::Enum:
        return WithIntegerType(type.size, type.isSigned, [&](auto* kind) {
            return Json(static_cast<std::int64_t>(*static_cast<const std::remove_pointer_t<decltype(kind)>*>(value)));
        });
    case FieldKind::Float: return *static_cast<const float*>(value);
    case FieldKind::Double: return *static_cast<const double*>(value);
    case FieldKind::String: return *static_cast<const std::string*>(value);
    case FieldKind::FloatVector: {
        Json a = Json::array();
        for (int i = 0; i < type.size; ++i) a.push_back(static_cast<const float*>(value)[i]);
        return a;
    }
    case FieldKind::Quaternion: {
        const auto& q = *static_cast<const glm::quat*>(value);
        return Json::array({q.x, q.y, q.z, q.w});
    }
    case FieldKind::Color: {
        const auto& col = *static_cast<const Color*>(value);
        return Json::array({col.r, col.g, col.b, col.a});
    }
    case FieldKind::Curve: return ToJson(*static_cast<const AnimationCurve*>(value));
    case FieldKind::ObjectRef: {
        GameObject* target = static_cast<const Ref<GameObject>*>(value)->Get();
        return target ? c.ObjectReference(*target) : Json(nullptr);
    }
    case FieldKind::ComponentRef: {
        Component* target = type.getComponent(value);
        if (!target) return nullptr;
        Json ref = c.ObjectReference(target->GetGameObject());
        ref["component"] = target->TypeName();
        return ref;
    }
    case FieldKind::Asset: {
        const Asset* view = nullptr;
        std::shared_ptr<void> asset = type.getAsset(value, &view);
        return asset ? c.AssetReference(std::move(asset), *view) : Json(nullptr);
    }
    case FieldKind::Event: return WritePersistentCalls(*type.eventCalls(const_cast<void*>(value)), c);
    case FieldKind::Struct: {
        JsonWriteVisitor writer(c);
        type.reflect(const_cast<void*>(value), writer);
        return writer.Result();
    }
    case FieldKind::List: {
        Json a = Json::array();
        void* list = const_cast<void*>(value);
        for (size_t i = 0, n = type.count(value); i < n; ++i) a.push_back(WriteField(*type.element, type.at(list, i), c));
        return a;
    }
    }
    return nullptr;
}

bool JsonReadVisitor::Visit(const char* name, const FieldType& type, void* value) {
    if (isTrackingVisits) visited.emplace_back(name);
    if (!object.is_object()) return false;
    auto it = object.find(name);
    if (it == object.end()) return false;
    if (!why.empty()) return false; // report the first problem only
    std::string problem;
    if (!ReadField(type, value, *it, context, problem)) {
        why = std::string("field \"") + name + "\": " + problem;
        return false;
    }
    return true;
}

std::vector<std::string> JsonReadVisitor::UnknownMembers(const std::vector<std::string>& ignored) const {
    std::vector<std::string> unknown;
    if (!object.is_object()) return unknown;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(visited.begin(), visited.end(), key) != visited.end()) continue;
        if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
        unknown.push_back(key);
    }
    return unknown;
}

bool JsonWriteVisitor::Visit(const char* name, const FieldType& type, void* value) {
    object[name] = WriteField(type, value, context);
    return true;
}

} // namespace engine
