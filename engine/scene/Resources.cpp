#include "engine/scene/Resources.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <set>

namespace Engine {
namespace {

struct Key {
    std::type_index type;
    std::string path;
    bool operator<(const Key& o) const { return type != o.type ? type < o.type : path < o.path; }
};

struct Entry {
    std::shared_ptr<const void> asset;
    uint64_t lastUsed = 0; // the unload pass during which it was last asked for
};

struct Cache {
    std::map<Key, Entry> assets;
    uint64_t pass = 0;
    std::map<const void*, std::string> paths;
    std::set<Key> missing;
    std::filesystem::path root;
    bool rootSet = false;
};

Cache& C() {
    static Cache c;
    return c;
}

} // namespace

std::shared_ptr<const void> Resources::Find(std::type_index type, std::string_view path) {
    auto it = C().assets.find(Key{type, std::string(path)});
    if (it == C().assets.end()) return nullptr;
    it->second.lastUsed = C().pass;
    return it->second.asset;
}

bool Resources::IsKnownMissing(std::type_index type, std::string_view path) {
    return C().missing.count(Key{type, std::string(path)}) != 0;
}

void Resources::MarkMissing(std::type_index type, std::string_view path) {
    C().missing.insert(Key{type, std::string(path)});
}

void Resources::Store(std::type_index type, std::string_view path, std::shared_ptr<const void> asset) {
    C().paths[asset.get()] = std::string(path);
    C().assets[Key{type, std::string(path)}] = Entry{std::move(asset), C().pass};
}

std::string Resources::PathOf(const void* asset) {
    auto it = C().paths.find(asset);
    return it == C().paths.end() ? std::string() : it->second;
}

void Resources::UnloadUnused() {
    Cache& c = C();
    // An asset nothing holds stays while it was asked for during the last few passes (one per scene
    // change): the lobby, a level and the screens between them come back within a handful of changes,
    // and reading and parsing them again at each return cost more than all the rest of a headless run's
    // scene changes. What is kept is bounded by the assets of those few scenes.
    constexpr uint64_t keptPasses = 8;
    const uint64_t keepFrom = c.pass >= keptPasses - 1 ? c.pass - (keptPasses - 1) : 0;
    ++c.pass;
    // Dropping one asset can free others it held, so repeat until nothing changes.
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (auto it = c.assets.begin(); it != c.assets.end();) {
            if (it->second.asset.use_count() == 1 && it->second.lastUsed < keepFrom) {
                c.paths.erase(it->second.asset.get());
                it = c.assets.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
    c.missing.clear();
}

void Resources::Clear() {
    C().assets.clear();
    C().paths.clear();
    C().missing.clear();
}

std::filesystem::path Resources::Root() {
    if (!C().rootSet) return Application::AssetsDir();
    return C().root;
}

void Resources::SetRoot(std::filesystem::path root) {
    C().root = std::move(root);
    C().rootSet = true;
    Clear();
}

int Resources::CachedCount() { return static_cast<int>(C().assets.size()); }

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path dir = Root() / std::string(folder);
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        if (it->path().extension() != extension) continue;
        std::filesystem::path rel = std::filesystem::relative(it->path(), Root());
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace Detail {

std::optional<Json> LoadAssetJson(const std::filesystem::path& file, const std::string& path) {
    std::filesystem::path full = file;
    full += ".json";
    std::error_code ec;
    if (!std::filesystem::exists(full, ec)) {
        Log::Warn("resource {} not found ({})", path, full.string());
        return std::nullopt;
    }
    return LoadJsonFile(full.string());
}

} // namespace Detail

} // namespace Engine
