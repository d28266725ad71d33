#include "engine/resources/Fields.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool JsonReadVisitor::Visit(const char* name, void* value, ReadFn read, WriteFn) {
    visited.emplace_back(name);
    if (!object.is_object()) return false;
    auto it = object.find(name);
    if (it == object.end()) return false;
    if (!error.empty()) return false;  // report the first problem only
    std::string why;
    if (!read(value, *it, context, why)) {
        error = std::string("field \"") + name + "\": " + why;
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

bool JsonWriteVisitor::Visit(const char* name, void* value, ReadFn, WriteFn write) {
    object[name] = write(value, context);
    return true;
}

bool ReadFloats(const Json& j, float* out, int count, std::string& why, int minimum) {
    if (minimum < 0) minimum = count;
    if (!j.is_array() || static_cast<int>(j.size()) < minimum || static_cast<int>(j.size()) > count) {
        why = "expected a list of " + std::to_string(count) + " numbers";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return why = "expected numbers", false;
        // Read as double: converting a double beyond the float range to float is undefined.
        double d = j[i].get<double>();
        if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
            return why = "numbers must lie within the range of a float", false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool FieldCodec<Color>::Read(Color& c, const Json& j, FieldReadContext&, std::string& why) {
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
    if (!ReadFloats(j, f, 4, why, 3)) return why = "expected [r, g, b] or [r, g, b, a]", false;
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

bool ReadPersistentCalls(std::vector<PersistentCall>& calls, std::type_index argumentType, const Json& j,
                         FieldReadContext& c, std::string& why) {
    if (!j.is_array()) return why = "expected a list of {\"target\": {...}, \"method\": \"Name\"}", false;
    std::vector<PersistentCall> result;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& entry = j[i];
        std::string where = "binding " + std::to_string(i) + ": ";
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") || !entry["method"].is_string())
            return why = where + "expected {\"target\": {\"ref\": ..., \"component\": ...}, \"method\": \"Name\"}", false;
        GameObject* target = ResolveReferencedObject(entry["target"], c, why);
        if (!target) return why = where + why, false;
        std::string componentName =
            entry["target"].contains("component") && entry["target"]["component"].is_string()
                ? entry["target"]["component"].get<std::string>()
                : "";
        if (componentName.empty()) return why = where + "the target must name its \"component\"", false;
        Component* comp = FindReferencedComponent(*target, componentName, [](Component*) { return true; }, why);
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

} // namespace engine
