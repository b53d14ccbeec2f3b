#pragma once
// Plain managers created on first use.
//
// `Singleton<T>::Instance()` makes the one T with its parameterless constructor at the first call and
// returns the same object ever after; it is never replaced while the game runs and survives every scene
// change. A manager may derive from Singleton<T> (then `T::Instance()` works) or be reached through it
// from outside. Access before start-up creates the manager uninitialised; start-up initialises managers
// in its fixed order. Main thread only.
#include "game/core/Statics.h"

#include <memory>

namespace Orvane {

template <class T> class Singleton {
public:
    /// The one T, created on first use.
    static T& Instance() {
        std::unique_ptr<T>& slot = Slot();
        if (!slot) {
            slot.reset(new T());
            Statics::OnReset([] { Slot().reset(); });
        }
        return *slot;
    }
    /// True once the T exists.
    static bool Exists() { return Slot() != nullptr; }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

} // namespace Orvane
