#include "engine/object/Object.h"

namespace engine {

namespace {
thread_local int nextInstanceId = 1;
}

Object::Object() : instanceId(nextInstanceId++), lifeline(std::make_shared<Lifeline>()) { lifeline->object = this; }

Object::~Object() { lifeline->object = nullptr; }

std::string Object::Describe() const { return "'" + name + "'"; }

} // namespace engine
