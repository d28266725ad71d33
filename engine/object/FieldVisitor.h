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
// std::string, enums (as integers), glm float vectors and quaternions, Color,
// AnimationCurve, Ref<T>, std::shared_ptr<T> of an Asset type, Event<...>
// (persistent calls), structs with a `void Reflect(FieldVisitor&)` member, and
// std::vector of any of these.
//
// This is the side that components see: each field is described by a FieldType
// (what kind of value, and the few typed operations a reader needs), so a
// component's file includes no JSON. The JSON codecs that read and write these
// descriptions belong to the template loader (engine/resources/FieldCodecs.h).
// The header declares what it names and defines nothing heavy: include it in .cpp
// files that implement Reflect.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/fwd.hpp>

namespace engine {

class AnimationCurve;
class Asset;
class Component;
class FieldVisitor;
class GameObject;
struct Color;
struct PersistentCall;
template <class T> class Ref;
template <class... Args> class Event;

enum class FieldKind {
    Bool,
    Integer,
    Enum,
    Float,
    Double,
    String,
    FloatVector, // glm::vec<N, float>, size N
    Quaternion,
    Color,
    Curve,
    ObjectRef,    // Ref<GameObject>
    ComponentRef, // Ref<T> of a component type
    Asset,        // std::shared_ptr<T> of an Asset type
    Event,        // Event<...>: its persistent calls
    Struct,       // a value with its own Reflect
    List,         // std::vector<T>
};

/// What a field is, and the typed operations that reading and writing it need.
struct FieldType {
    FieldKind kind = FieldKind::Bool;
    int size = 0;          ///< Integer, Enum: bytes; FloatVector: components
    bool isSigned = false; ///< Integer, Enum

    // ComponentRef: the referenced type's test, and access to the Ref<T>.
    bool (*matches)(Component* candidate) = nullptr;
    Component* (*getComponent)(const void* ref) = nullptr;
    void (*setComponent)(void* ref, Component* target) = nullptr;

    // Asset: the asset's type, and access to the std::shared_ptr<T>.
    std::type_index assetType = typeid(void);
    std::shared_ptr<void> (*getAsset)(const void* pointer, const Asset** view) = nullptr;
    void (*setAsset)(void* pointer, std::shared_ptr<void> asset) = nullptr;

    // Event: the argument its persistent methods take, and its calls.
    std::type_index (*eventArgument)() = nullptr;
    std::vector<PersistentCall>* (*eventCalls)(void* event) = nullptr;

    // Struct and List are read into a copy, which replaces the value only when
    // every part of it read well.
    void* (*copy)(const void* value) = nullptr;
    void (*commit)(void* value, void* copy) = nullptr;
    void (*drop)(void* copy) = nullptr;
    void (*reflect)(void* value, FieldVisitor& visitor) = nullptr; ///< Struct
    const FieldType* element = nullptr;                            ///< List
    std::size_t (*count)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t count) = nullptr; ///< fresh default elements
    void* (*at)(void* list, std::size_t index) = nullptr;
};

template <class T> const FieldType& FieldTypeOf();

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual bool IsReading() const = 0;

    /// Reading: true when the template sets the field. Writing: always true.
    template <class T> bool operator()(const char* name, T& value) { return Visit(name, FieldTypeOf<T>(), &value); }

protected:
    virtual bool Visit(const char* name, const FieldType& type, void* value) = 0;
};

namespace field_detail {

template <class T> struct IsFloatVector : std::false_type {};
template <glm::length_t N> struct IsFloatVector<glm::vec<N, float, glm::defaultp>> : std::true_type {
    static constexpr int SIZE = static_cast<int>(N);
};
template <class T> struct RefTarget {};
template <class T> struct RefTarget<Ref<T>> { using Type = T; };
template <class T> struct SharedTarget {};
template <class T> struct SharedTarget<std::shared_ptr<T>> { using Type = T; };
template <class T> struct IsEvent : std::false_type {};
template <class... Args> struct IsEvent<Event<Args...>> : std::true_type {};
template <class T> struct ListElement {};
template <class T, class A> struct ListElement<std::vector<T, A>> { using Type = T; };

template <class T, class = void> struct HasReflect : std::false_type {};
template <class T> struct HasReflect<T, std::void_t<decltype(std::declval<T&>().Reflect(std::declval<FieldVisitor&>()))>>
    : std::true_type {};

template <class T, class = void> struct IsKnown : std::false_type {};
template <class T> struct IsKnown<T, std::void_t<typename T::Type>> : std::true_type {};

template <class> inline constexpr bool UNSUPPORTED = false;

template <class T> void CopyOps(FieldType& t) {
    t.copy = [](const void* v) -> void* { return new T(*static_cast<const T*>(v)); };
    t.commit = [](void* v, void* c) { *static_cast<T*>(v) = std::move(*static_cast<T*>(c)); };
    t.drop = [](void* c) { delete static_cast<T*>(c); };
}

template <class T> FieldType Describe() {
    FieldType t;
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = FieldKind::Bool;
    } else if constexpr (std::is_enum_v<T>) {
        t.kind = FieldKind::Enum;
        t.size = static_cast<int>(sizeof(T));
        t.isSigned = std::is_signed_v<std::underlying_type_t<T>>;
    } else if constexpr (std::is_integral_v<T>) {
        t.kind = FieldKind::Integer;
        t.size = static_cast<int>(sizeof(T));
        t.isSigned = std::is_signed_v<T>;
    } else if constexpr (std::is_same_v<T, float>) {
        t.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        t.kind = FieldKind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<T, Color>) {
        t.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        t.kind = FieldKind::Curve;
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        t.kind = FieldKind::Quaternion;
    } else if constexpr (IsFloatVector<T>::value) {
        t.kind = FieldKind::FloatVector;
        t.size = IsFloatVector<T>::SIZE;
    } else if constexpr (IsKnown<RefTarget<T>>::value) {
        using U = typename RefTarget<T>::Type;
        if constexpr (std::is_same_v<U, GameObject>) {
            t.kind = FieldKind::ObjectRef;
        } else {
            t.kind = FieldKind::ComponentRef;
            t.matches = [](Component* c) { return dynamic_cast<U*>(c) != nullptr; };
            t.getComponent = [](const void* r) -> Component* { return static_cast<const Ref<U>*>(r)->Get(); };
            t.setComponent = [](void* r, Component* c) { *static_cast<Ref<U>*>(r) = Ref<U>(dynamic_cast<U*>(c)); };
        }
    } else if constexpr (IsKnown<SharedTarget<T>>::value) {
        using U = typename SharedTarget<T>::Type;
        static_assert(std::is_base_of_v<Asset, U>, "a std::shared_ptr field must hold an Asset type");
        t.kind = FieldKind::Asset;
        t.assetType = typeid(U);
        t.getAsset = [](const void* p, const Asset** view) -> std::shared_ptr<void> {
            const auto& pointer = *static_cast<const std::shared_ptr<U>*>(p);
            *view = pointer.get();
            return pointer;
        };
        t.setAsset = [](void* p, std::shared_ptr<void> a) {
            *static_cast<std::shared_ptr<U>*>(p) = std::static_pointer_cast<U>(a);
        };
    } else if constexpr (IsEvent<T>::value) {
        t.kind = FieldKind::Event;
        t.eventArgument = [] { return T::ArgumentType(); };
        t.eventCalls = [](void* e) { return &static_cast<T*>(e)->persistent; };
    } else if constexpr (IsKnown<ListElement<T>>::value) {
        t.kind = FieldKind::List;
        t.element = &FieldTypeOf<typename ListElement<T>::Type>();
        CopyOps<T>(t);
        t.count = [](const void* l) { return static_cast<const T*>(l)->size(); };
        t.resize = [](void* l, std::size_t n) {
            auto& list = *static_cast<T*>(l);
            list.clear();
            list.resize(n);
        };
        t.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
    } else if constexpr (HasReflect<T>::value && !std::is_base_of_v<Component, T>) {
        t.kind = FieldKind::Struct;
        CopyOps<T>(t);
        t.reflect = [](void* v, FieldVisitor& visitor) { static_cast<T*>(v)->Reflect(visitor); };
    } else {
        static_assert(UNSUPPORTED<T>, "this field type cannot be serialised (see FieldVisitor.h)");
    }
    return t;
}

} // namespace field_detail

/// The description of T, made once.
template <class T> const FieldType& FieldTypeOf() {
    static const FieldType type = field_detail::Describe<T>();
    return type;
}

} // namespace engine
