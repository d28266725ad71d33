#pragma once
// RoutineHandler: a host object on which plain (non-component) code runs routines.
//
//   RoutineHandler::StartStaticRoutine(FadeMusic(2.0));   // makes the host on first use
//
// The host is a scene object named "RoutineHandler" in the current scene; it does
// not survive scene loads (its routines end with it). Disabling a RoutineHandler
// destroys the host object, and with it every routine running there.
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

class RoutineHandler : public engine::Behaviour {
public:
    /// The host, created in the current scene when there is none (or it was destroyed).
    static RoutineHandler& instance();
    /// Starts `routine` on the host; its first step runs inside this call.
    static engine::RoutineHandle StartStaticRoutine(engine::Routine routine);

    static void ResetForTests() { m_Instance.Reset(); }

protected:
    void OnDisable() override;

private:
    static thread_local inline engine::Ref<RoutineHandler> m_Instance;
};
