#pragma once
// Loads clips by resource path ("Sounds/Shot") from an assets folder and keeps them. A path resolves to
// <assets>/<path>.wav, else <assets>/<path>.json (a synthesis recipe rendered at load); if both exist
// the recorded WAV wins. A missing or broken sound gives nullptr and one log line per path, however
// often it is asked for. Paths are relative, without extension, and may not climb out of the assets
// folder. ReloadChanged re-reads files whose modification time moved (debug builds call it).
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine::Audio {

class ClipLibrary {
public:
    /// Library over `assetsRoot` (the folder that holds Sounds/).
    explicit ClipLibrary(std::filesystem::path assetsRoot);

    /// The clip at `resourcePath`, loaded on first use; nullptr plus one log line if it cannot be had.
    ClipPtr Load(std::string_view resourcePath);
    /// Re-reads every cached path whose file changed on disk; returns how many were reloaded.
    int ReloadChanged();
    /// Forgets every clip (voices playing them keep their data).
    void Clear();
    /// Resource paths of every sound file under <assets>/<folder>, sorted ("Sounds/Shot", ...).
    std::vector<std::string> List(std::string_view folder = "Sounds") const;

    /// The assets folder this library reads.
    const std::filesystem::path& AssetsRoot() const { return root; }

private:
    struct Entry {
        ClipPtr clip;
        std::filesystem::path file;
        std::filesystem::file_time_type stamp{};
    };
    Entry LoadEntry(const std::string& resourcePath) const;

    std::filesystem::path root;
    std::unordered_map<std::string, Entry> entries;
};

} // namespace Engine::Audio
