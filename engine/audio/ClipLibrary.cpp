#include "engine/audio/ClipLibrary.h"

#include <algorithm>

#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

namespace Engine::Audio {
namespace {

bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

} // namespace

ClipLibrary::ClipLibrary(std::filesystem::path assetsRoot) : root(std::move(assetsRoot)) {}

ClipLibrary::Entry ClipLibrary::LoadEntry(const std::string& resourcePath) const {
    Entry e;
    if (!SafeRelative(resourcePath)) {
        Log::Warn("sound \"{}\": not a resource path (relative, no \"..\")", resourcePath);
        return e;
    }
    const std::filesystem::path wav = root / (resourcePath + ".wav");
    const std::filesystem::path json = root / (resourcePath + ".json");
    std::error_code ec;
    const bool haveWav = std::filesystem::is_regular_file(wav, ec);
    const bool haveJson = std::filesystem::is_regular_file(json, ec);
    if (!haveWav && !haveJson) {
        Log::Warn("sound \"{}\" not found ({} or .json)", resourcePath, wav.string());
        return e;
    }
    if (haveWav && haveJson)
        Log::Debug("sound \"{}\": both .wav and .json exist, playing the .wav", resourcePath);
    e.file = haveWav ? wav : json;
    e.stamp = std::filesystem::last_write_time(e.file, ec);
    e.clip = haveWav ? LoadWav(wav) : Synth::LoadRecipe(json, resourcePath);
    return e;
}

ClipPtr ClipLibrary::Load(std::string_view resourcePath) {
    const std::string key(resourcePath);
    if (auto it = entries.find(key); it != entries.end()) return it->second.clip;
    Entry e = LoadEntry(key);
    ClipPtr clip = e.clip;
    entries.emplace(key, std::move(e)); // failures are kept too, so they are logged once
    return clip;
}

int ClipLibrary::ReloadChanged() {
    int reloaded = 0;
    for (auto& [path, entry] : entries) {
        std::error_code ec;
        if (entry.file.empty()) continue;
        const auto stamp = std::filesystem::last_write_time(entry.file, ec);
        if (ec || stamp == entry.stamp) continue;
        Entry fresh = LoadEntry(path);
        if (!fresh.clip) {
            // Keep the last good sound playing rather than falling silent over a typo.
            Log::Warn("sound \"{}\": reload failed, keeping the previous version", path);
            entry.stamp = stamp;
            continue;
        }
        entry = std::move(fresh);
        ++reloaded;
    }
    return reloaded;
}

void ClipLibrary::Clear() {
    entries.clear();
}

std::vector<std::string> ClipLibrary::List(std::string_view folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path dir = root / std::string(folder);
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const auto ext = it->path().extension();
        if (ext != ".wav" && ext != ".json") continue;
        std::string rel =
            std::filesystem::relative(it->path(), root, ec).replace_extension().generic_string();
        if (std::find(out.begin(), out.end(), rel) == out.end()) out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace Engine::Audio
