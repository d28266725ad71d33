#pragma once
// Serialised fields: how a component (or a plain struct) lists the values that an
// object template sets.
//
//   void GameView::Reflect(FieldVisitor& v) {
//       AbstractView::Reflect(v);
//       v("resetButton", resetButton);      // Ref<Button>: {"ref": "Canvas/Reset", "component": "Button"}
//       v("courseLength", courseLength);    // float
//       v("skybox", skybox);                // std::shared_ptr<Material>: {"asset": "Materials/Sky"}
//   }
//
// The same declaration serves reading a template, validating it and writing a
// live object back out (cloning). Supported: bool, integers, float, double,
// std::string, enums (as integers), glm vectors and quaternions, Color, AnimationCurve, Ref<T>,
// std::shared_ptr<T> of an Asset type, Event<...> (persistent calls), structs with
// a `void Reflect(FieldVisitor&)` member, and std::vector of any of these.
// Include this header only in .cpp files.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/object/Color.h"
#include "engine/object/Event.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/resources/Asset.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

using Json = nlohmann::json;

/// What reading needs from the template being built.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    /// A '/'-path of child names from the template's root ("" is the root), or "#i/j" child indices.
    virtual GameObject* ResolvePath(const std::string& path) = 0;
    /// An object outside the template, by instance id (clones of live objects).
    virtual GameObject* ResolveInstance(int instanceId) = 0;
    /// Loads an asset of `type` at `path`; null when missing.
    virtual std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) = 0;
    /// An asset without a path, passed by the writer of a clone.
    virtual std::shared_ptr<void> SharedAsset(int index) = 0;
};

class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    virtual Json ObjectReference(const GameObject& target) = 0;
    virtual Json AssetReference(std::shared_ptr<void> asset, const Asset& view) = 0;
};

template <class T, class Enable = void> struct FieldCodec;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual bool IsReading() const = 0;

    /// Reading: true when the template sets the field. Writing: always true.
    template <class T> bool operator()(const char* name, T& value) {
        return Visit(name, &value, &ReadErased<T>, &WriteErased<T>);
    }

    using ReadFn = bool (*)(void* value, const Json& json, FieldReadContext& context, std::string& why);
    using WriteFn = Json (*)(const void* value, FieldWriteContext& context);

protected:
    virtual bool Visit(const char* name, void* value, ReadFn read, WriteFn write) = 0;

private:
    template <class T> static bool ReadErased(void* v, const Json& j, FieldReadContext& c, std::string& why) {
        return FieldCodec<T>::Read(*static_cast<T*>(v), j, c, why);
    }
    template <class T> static Json WriteErased(const void* v, FieldWriteContext& c) {
        return FieldCodec<T>::Write(*static_cast<const T*>(v), c);
    }
};

/// Reads the members of one JSON object into a Reflect()-ing value; reports unknown members.
class JsonReadVisitor final : public FieldVisitor {
public:
    JsonReadVisitor(const Json& object, FieldReadContext& context) : object(object), context(context) {}
    bool IsReading() const override { return true; }
    /// The first problem found, "" when none: `field "x": why`.
    const std::string& Error() const { return error; }
    /// Members of the object that no Visit asked for.
    std::vector<std::string> UnknownMembers(const std::vector<std::string>& ignored) const;

protected:
    bool Visit(const char* name, void* value, ReadFn read, WriteFn write) override;

private:
    const Json& object;
    FieldReadContext& context;
    std::vector<std::string> visited;
    std::string error;
};

class JsonWriteVisitor final : public FieldVisitor {
public:
    explicit JsonWriteVisitor(FieldWriteContext& context) : context(context), object(Json::object()) {}
    bool IsReading() const override { return false; }
    Json& Result() { return object; }

protected:
    bool Visit(const char* name, void* value, ReadFn read, WriteFn write) override;

private:
    FieldWriteContext& context;
    Json object;
};

// --- Codecs -------------------------------------------------------------------

template <> struct FieldCodec<bool> {
    static bool Read(bool& v, const Json& j, FieldReadContext&, std::string& why) {
        if (!j.is_boolean()) return why = "expected true or false", false;
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, FieldWriteContext&) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(T& v, const Json& j, FieldReadContext&, std::string& why) {
        if (!j.is_number_integer()) return why = "expected an integer", false;
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return why = "integer out of range", false;
            v = static_cast<T>(u);
            return true;
        }
        auto i = j.get<std::int64_t>();
        if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            return why = "integer out of range", false;
        v = static_cast<T>(i);
        return true;
    }
    static Json Write(const T& v, FieldWriteContext&) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(T& v, const Json& j, FieldReadContext&, std::string& why) {
        if (!j.is_number()) return why = "expected a number", false;
        double d = j.get<double>();
        // Converting a double beyond the range of T is undefined.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
            return why = "number beyond the range of the field", false;
        v = static_cast<T>(d);
        return true;
    }
    static Json Write(const T& v, FieldWriteContext&) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(T& v, const Json& j, FieldReadContext& c, std::string& why) {
        if (!j.is_number_integer()) return why = "expected an integer (enum value)", false;
        using Underlying = std::underlying_type_t<T>;
        Underlying raw{};
        if (!FieldCodec<Underlying>::Read(raw, j, c, why)) return false;
        v = static_cast<T>(raw);
        return true;
    }
    static Json Write(const T& v, FieldWriteContext&) { return static_cast<std::int64_t>(v); }
};

template <> struct FieldCodec<std::string> {
    static bool Read(std::string& v, const Json& j, FieldReadContext&, std::string& why) {
        if (!j.is_string()) return why = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, FieldWriteContext&) { return v; }
};

/// Keyframe curves: {"keys": [[time, value, inTangent, outTangent], ...]} or a list of keys.
template <> struct FieldCodec<AnimationCurve> {
    static bool Read(AnimationCurve& v, const Json& j, FieldReadContext&, std::string& why) {
        return FromJson(j, v, &why);
    }
    static Json Write(const AnimationCurve& v, FieldWriteContext&) { return ToJson(v); }
};

/// Fixed-size float arrays: glm vectors, quaternions (x, y, z, w) and colours (r, g, b, a).
bool ReadFloats(const Json& j, float* out, int count, std::string& why, int minimum = -1);

template <glm::length_t N> struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(V& v, const Json& j, FieldReadContext&, std::string& why) { return ReadFloats(j, &v[0], N, why); }
    static Json Write(const V& v, FieldWriteContext&) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <> struct FieldCodec<glm::quat> {
    static bool Read(glm::quat& q, const Json& j, FieldReadContext&, std::string& why) {
        float f[4];
        if (!ReadFloats(j, f, 4, why)) return false;
        q = glm::quat(f[3], f[0], f[1], f[2]);
        return true;
    }
    static Json Write(const glm::quat& q, FieldWriteContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
};

template <> struct FieldCodec<Color> {
    /// [r, g, b] or [r, g, b, a], or "#rrggbb" / "#rrggbbaa".
    static bool Read(Color& c, const Json& j, FieldReadContext&, std::string& why);
    static Json Write(const Color& c, FieldWriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& v, const Json& j, FieldReadContext& c, std::string& why) {
        if (!j.is_array()) return why = "expected a list", false;
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::Read(items[i], j[i], c, why)) return why = "item " + std::to_string(i) + ": " + why, false;
        v = std::move(items);
        return true;
    }
    static Json Write(const std::vector<T>& v, FieldWriteContext& c) {
        Json a = Json::array();
        for (auto& item : v) a.push_back(FieldCodec<T>::Write(item, c));
        return a;
    }
};

/// Finds the component that a {"ref": ..., "component": ...} names on `target`.
Component* FindReferencedComponent(GameObject& target, const std::string& componentName,
                                   bool (*matches)(Component*), std::string& why);
GameObject* ResolveReferencedObject(const Json& j, FieldReadContext& c, std::string& why);

template <class T> struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& v, const Json& j, FieldReadContext& c, std::string& why) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        GameObject* target = ResolveReferencedObject(j, c, why);
        if (!target) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            v = Ref<T>(target);
        } else {
            std::string componentName = j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
            Component* found = FindReferencedComponent(*target, componentName,
                                                       [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, why);
            if (!found) return false;
            v = Ref<T>(dynamic_cast<T*>(found));
        }
        return true;
    }
    static Json Write(const Ref<T>& v, FieldWriteContext& c) {
        T* target = v.Get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return c.ObjectReference(*target);
        } else {
            Json ref = c.ObjectReference(target->GetGameObject());
            ref["component"] = target->TypeName();
            return ref;
        }
    }
};

template <class T> struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool Read(std::shared_ptr<T>& v, const Json& j, FieldReadContext& c, std::string& why) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (j.is_object() && j.contains("shared") && j["shared"].is_number_integer()) {
            v = std::static_pointer_cast<T>(c.SharedAsset(j["shared"].get<int>()));
            return true;
        }
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
            return why = "expected {\"asset\": \"resource/path\"}", false;
        std::string path = j["asset"].get<std::string>();
        auto loaded = c.LoadAsset(typeid(T), path);
        if (!loaded) return why = "no asset at \"" + path + "\"", false;
        v = std::static_pointer_cast<T>(loaded);
        return true;
    }
    static Json Write(const std::shared_ptr<T>& v, FieldWriteContext& c) {
        if (!v) return nullptr;
        return c.AssetReference(v, *v);
    }
};

/// Persistent calls: [{"target": {"ref": "DrawArea", "component": "DrawView"}, "method": "BeginDrag"}].
bool ReadPersistentCalls(std::vector<PersistentCall>& calls, std::type_index argumentType, const Json& j,
                         FieldReadContext& c, std::string& why);
Json WritePersistentCalls(const std::vector<PersistentCall>& calls, FieldWriteContext& c);

template <class... Args> struct FieldCodec<Event<Args...>> {
    static bool Read(Event<Args...>& v, const Json& j, FieldReadContext& c, std::string& why) {
        return ReadPersistentCalls(v.persistent, Event<Args...>::ArgumentType(), j, c, why);
    }
    static Json Write(const Event<Args...>& v, FieldWriteContext& c) { return WritePersistentCalls(v.persistent, c); }
};

template <class T> struct HasReflect {
    template <class U> static auto Test(int) -> decltype(std::declval<U&>().Reflect(std::declval<FieldVisitor&>()), std::true_type{});
    template <class> static std::false_type Test(...);
    static constexpr bool value = decltype(Test<T>(0))::value;
};

/// Plain structs that declare their own fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasReflect<T>::value && !std::is_base_of_v<Component, T>>> {
    static bool Read(T& v, const Json& j, FieldReadContext& c, std::string& why) {
        if (!j.is_object()) return why = "expected an object", false;
        JsonReadVisitor reader(j, c);
        T copy = v;
        copy.Reflect(reader);
        if (!reader.Error().empty()) return why = reader.Error(), false;
        auto unknown = reader.UnknownMembers({});
        if (!unknown.empty()) return why = "unknown field \"" + unknown.front() + "\"", false;
        v = std::move(copy);
        return true;
    }
    static Json Write(const T& v, FieldWriteContext& c) {
        JsonWriteVisitor writer(c);
        const_cast<T&>(v).Reflect(writer);
        return writer.Result();
    }
};

} // namespace engine
