#include "core/timers/RigidbodyVelocity.h"

#include "engine/physics/Rigidbody.h"

RigidbodyVelocity::RigidbodyVelocity(const engine::Rigidbody& body)
    : velocity(body.Velocity()), angularVeloccity(body.AngularVelocity()) {}
