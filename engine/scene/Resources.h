#pragma once
// Assets by resource path, loaded once and cached.
//
// A resource path has no extension and is relative to the assets folder:
// "Parameters/GeneralParameters" is assets/Parameters/GeneralParameters.json.
// Each asset type says how it loads through ResourceLoader<T>; any describable
// struct loads from JSON with no extra code, and one with a `Validate(std::string_view file)`
// has it called once its fields are read (checks across fields, naming the file). A missing
// resource yields nullptr and one log line (once per path); a malformed one is reported with
// its file and the JSON path of each bad field, and loads with defaults for those fields.
// Asset<T> is the shared handle; assets stay cached while anything holds them, and
// UnloadUnused() drops the rest once they have gone a whole pass without being asked for.
#include "engine/scene/Reflect.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace Engine {

template <class T> using Asset = std::shared_ptr<const T>;

/// How an asset type loads; specialise for non-JSON types. `file` is the full
/// path without extension (add your own).
template <class T, class Enable = void> struct ResourceLoader {
    static std::shared_ptr<T> Load(const std::filesystem::path& fileWithoutExtension,
                                   const std::string& path);
};

class Resources {
public:
    /// The cached asset at `path`, loading it on first use; nullptr if it does not exist.
    template <class T> static Asset<T> Load(std::string_view path) {
        auto key = std::type_index(typeid(T));
        if (auto hit = Find(key, path)) return std::static_pointer_cast<const T>(hit);
        if (IsKnownMissing(key, path)) return nullptr;
        std::shared_ptr<T> loaded = ResourceLoader<T>::Load(Root() / std::string(path), std::string(path));
        if (!loaded) {
            MarkMissing(key, path);
            return nullptr;
        }
        Store(key, path, loaded);
        return loaded;
    }

    /// The resource path an asset was loaded from ("" if it was not loaded by path).
    static std::string PathOf(const void* asset);
    /// Drops cached assets that nothing else holds and nobody asked for since the previous call;
    /// forgets known-missing paths.
    static void UnloadUnused();
    /// Forgets every cached asset (tests, reloading).
    static void Clear();
    /// The assets folder (Application::AssetsDir by default).
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);
    /// Number of cached assets.
    static int CachedCount();
    /// Every resource path under a folder, e.g. List("Levels") -> "Levels/Level01", sorted.
    static std::vector<std::string> List(std::string_view folder, std::string_view extension = ".json");

private:
    static std::shared_ptr<const void> Find(std::type_index type, std::string_view path);
    static bool IsKnownMissing(std::type_index type, std::string_view path);
    static void MarkMissing(std::type_index type, std::string_view path);
    static void Store(std::type_index type, std::string_view path, std::shared_ptr<const void> asset);
};

namespace Detail {
/// Reads <file>.json, logging a missing or unparsable file; nothing then.
std::optional<Json> LoadAssetJson(const std::filesystem::path& fileWithoutExtension, const std::string& path);
} // namespace Detail

template <class T, class Enable>
std::shared_ptr<T> ResourceLoader<T, Enable>::Load(const std::filesystem::path& file,
                                                   const std::string& path) {
    static_assert(Describable<T>, "give this asset type a Describe or a ResourceLoader specialisation");
    auto json = Detail::LoadAssetJson(file, path);
    if (!json) return nullptr;
    auto asset = std::make_shared<T>();
    const std::string fileName = file.string() + ".json";
    ReadContext ctx(fileName);
    ctx.reportUnknownKeys = true;
    ReadValue(*json, *asset, ctx);
    if constexpr (requires(T & t, std::string_view f) { t.Validate(f); }) asset->Validate(fileName);
    return asset;
}

/// Asset fields are written as their resource path.
template <class T> struct Serializer<std::shared_ptr<const T>> {
    static void Read(const Json& j, std::shared_ptr<const T>& out, ReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
            out.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Error(std::string("expected a resource path, found ") + std::string(JsonKindName(j)));
            return;
        }
        out = Resources::Load<T>(j.get_ref<const std::string&>());
        if (!out) ctx.Error("resource \"" + j.get<std::string>() + "\" not found");
    }
    static Json Write(const std::shared_ptr<const T>& v, WriteContext&) {
        return v ? Resources::PathOf(v.get()) : "";
    }
};

} // namespace Engine
