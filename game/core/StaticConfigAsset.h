#pragma once
// Configuration assets loaded on first use from "Parameters/<TypeName>".
//
// A configuration type derives from StaticConfigAsset<T> and names itself with ORVANE_ASSET_NAME(T) in
// its body. `Instance()` loads assets/Parameters/<TypeName>.json through the engine's resources the
// first time and keeps it for the whole run; it is none while the file is missing (each later access
// asks again). `Get()` is what game code uses: the loaded asset, or, when the file is missing, one log
// line and the type's built-in defaults, so a missing designer file never takes the game down.
// Assets are read-only at run time.
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "game/core/Statics.h"

#include <memory>
#include <string>
#include <string_view>

/// Gives an asset type the simple name its resource path is built from.
#define ORVANE_ASSET_NAME(Type) static constexpr std::string_view kAssetName = #Type;

namespace Orvane {

template <class T> class StaticConfigAsset {
public:
    /// "Parameters/" followed by the type's simple name.
    static std::string ResourcePath() {
        // Appended rather than `"..." + std::string(...)`, which g++ 12 at -O3 flags with a false
        // -Warray-bounds when inlined.
        std::string path = "Parameters/";
        path += T::kAssetName;
        return path;
    }

    /// The loaded asset, or nullptr while its file is missing.
    static const T* Instance() { return Shared().get(); }
    /// The loaded asset as a shared handle (nullptr while missing).
    static const Engine::Asset<T>& Shared() {
        Engine::Asset<T>& slot = Slot();
        if (!slot) {
            slot = Engine::Resources::Load<T>(ResourcePath());
            if (slot) Statics::OnReset([] { Slot().reset(); });
        }
        return slot;
    }
    /// The loaded asset, or built-in defaults (with one error line) when its file is missing.
    static const T& Get() {
        if (const T* loaded = Instance()) return *loaded;
        static const T defaults{};
        static bool reported = false;
        if (!reported) {
            reported = true;
            Engine::Log::Error("{}: configuration asset missing; using built-in defaults", ResourcePath());
        }
        return defaults;
    }

private:
    static Engine::Asset<T>& Slot() {
        static Engine::Asset<T> slot;
        return slot;
    }
};

} // namespace Orvane
