#pragma once
// Velkin::Internal::Singleton<T>: one lazily made instance of a plain class.
//
//   auto& settings = Velkin::Internal::Singleton<PanelSettings>::instance();
//
// The instance is made with T's parameterless constructor on first use and lives
// until the program ends. Not for components (see SingletonMono<T>).
namespace Velkin::Internal {

template <class T> class Singleton {
public:
    static T& instance() {
        thread_local T singleton;
        return singleton;
    }
};

} // namespace Velkin::Internal
