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

struct Cache {
    std::map<Key, std::shared_ptr<const void>> assets;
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
    return it == C().assets.end() ? nullptr : it->second;
}

bool Resources::IsKnownMissing(std::type_index type, std::string_view path) {
    return C().missing.count(Key{type, std::string(path)}) != 0;
}

void Resources::MarkMissing(std::type_index type, std::string_view path) {
    C().missing.insert(Key{type, std::string(path)});
}

void Resources::Store(std::type_index type, std::string_view path, std::shared_ptr<const void> asset) {
    C().paths[asset.get()] = std::string(path);
    C().assets[Key{type, std::string(path)}] = std::move(asset);
}

std::string Resources::PathOf(const void* asset) {
    auto it = C().paths.find(asset);
    return it == C().paths.end() ? std::string() : it->second;
}

void Resources::UnloadUnused() {
    Cache& c = C();
    // Dropping one asset can free others it held, so repeat until nothing changes.
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (auto it = c.assets.begin(); it != c.assets.end();) {
            if (it->second.use_count() == 1) {
                c.paths.erase(it->second.get());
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
