#pragma once
// Ref<T>: a weak handle to a scene object or component.
//
//   Ref<Button> button = gameObject->GetComponent<Button>();
//   if (button) button->onClick.Invoke();   // reads as null once destroyed
//
// A Ref never owns. Dereferencing a dead Ref throws DeadReferenceError (a clear
// message, never undefined behaviour); the frame loop logs it with the object and
// hook that did it and goes on.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/object/Object.h"

namespace engine {

class DeadReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowDeadReference(const std::type_info& type);

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life(object ? static_cast<const Object*>(object)->GetLifeline() : nullptr), ptr(object) {}
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    /// The object, or null once it has been destroyed.
    T* Get() const { return (life && life->object) ? ptr : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        life.reset();
        ptr = nullptr;
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* object = Get();
        if (!object) ThrowDeadReference(typeid(T));
        return object;
    }

    std::shared_ptr<Lifeline> life;
    T* ptr = nullptr;
};

} // namespace engine
