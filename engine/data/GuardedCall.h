#pragma once
// GuardedCall / LoggedCall: run a callback that must not stop the caller. What it
// throws is caught and reported, and the caller goes on: a faulty hook, routine,
// timer, tween or SDK callback never stops the frame.
//
//   engine::LoggedCall(hook, "engine service hook");
//       // on a throw: error "engine service hook threw: <what>"
//   bool ok = engine::GuardedCall([&] { panel = Build(); },
//                                 [&](const char* what) { Log::Error("Error:", what); });
//
// A std::exception reports its what(); anything else reports "an unknown exception".
#include <exception>
#include <utility>

#include "engine/data/Log.h"

namespace engine {

/// Runs `call`; on a throw, runs `onFailure(what)` with the failure's text. True when
/// `call` returned normally.
template <class Call, class OnFailure> bool GuardedCall(Call&& call, OnFailure&& onFailure) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const std::exception& e) {
        onFailure(e.what());
    } catch (...) {
        onFailure("an unknown exception");
    }
    return false;
}

/// Runs `call`; on a throw, logs one error: the parts of `context`, then " threw: "
/// and the failure's text. True when `call` returned normally.
template <class Call, class... Context> bool LoggedCall(Call&& call, const Context&... context) {
    return GuardedCall(std::forward<Call>(call), [&](const char* what) { Log::Error(context..., " threw: ", what); });
}

} // namespace engine
