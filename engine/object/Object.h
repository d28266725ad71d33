#pragma once
// Base of everything that lives in the scene (game objects and components).
//
// Every object has a name, an instance id unique for the run, and a lifeline:
// a small shared block that Ref<T> handles watch. When the object is destroyed
// the lifeline is cut and every Ref to it reads as null.
#include <memory>
#include <string>

namespace engine {

class Object;

/// Shared between an object and the Refs that point at it. `object` is null once
/// the object is gone.
struct Lifeline {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int GetInstanceID() const { return instanceId; }

    const std::shared_ptr<Lifeline>& GetLifeline() const { return lifeline; }

    /// A readable description for error messages: the type and the name.
    virtual std::string Describe() const;

private:
    std::string name;
    int instanceId;
    std::shared_ptr<Lifeline> lifeline;
};

} // namespace engine
