#pragma once
// Materials: a shader choice, render state and named properties ("_Color", "_Metallic", "_Smoothness",
// "_EmissionColor", "_MainTex" with its offset and scale), loaded from assets/Materials/*.json.
// A PropertyBlock holds per-object overrides of the same names: a property the block does not set
// falls back to the material's value, and the shared material is never changed by an override.
// Pure CPU: textures are referenced by resource path and uploaded by the renderer on first use.
//
// Material JSON:
//   { "shader": "Lit" | "Unlit", "blend": "Opaque" | "Alpha" | "Additive", "cull": "Back" | "Front" | "Off",
//     "queue": 0,   // draw order within its pass, lower first
//     "properties": { "_Color": [r, g, b, a] or "#rrggbb", "_Metallic": 0.3, "_Smoothness": 0.8,
//                     "_EmissionColor": [r, g, b], "_MainTex": "Pictures/Ship" or
//                     { "texture": "Pictures/Ship", "offset": [0, 0], "scale": [1, 1],
//                       "filter": "Bilinear" | "Point", "wrap": "Repeat" | "Clamp" } } }
// Colours are sRGB as a designer picks them; emission may exceed 1 to glow through the bloom.
#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine::Render {

class Texture;

enum class ShaderKind { Lit, Unlit };
enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };
enum class TextureFilter { Bilinear, Point };
enum class TextureWrap { Repeat, Clamp };

/// A texture property: a resource path (uploaded lazily) or a texture object made in code.
struct TextureSlot {
    std::string Path;
    std::shared_ptr<Texture> Object;
    TextureFilter Filter = TextureFilter::Bilinear;
    TextureWrap Wrap = TextureWrap::Repeat;
};

/// What one drawn object's surface resolves to, overrides first, then the material.
struct SurfaceValues {
    glm::vec4 Color{1.0f};
    glm::vec4 Emission{0.0f};
    float Metallic = 0.0f;
    float Smoothness = 0.5f;
    /// xy = UV scale, zw = UV offset of "_MainTex".
    glm::vec4 MainTexST{1.0f, 1.0f, 0.0f, 0.0f};
    /// The texture to sample, none for plain white.
    const TextureSlot* MainTex = nullptr;
};
/// Named property values; used both as a material's own values and as per-object overrides.
class PropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, const glm::vec4& value);
    void SetVector(std::string_view name, const glm::vec4& value) { SetColor(name, value); }
    void SetTexture(std::string_view name, const TextureSlot& texture);
    /// Offset of a texture's UVs in texture repeats ("_MainTex" offset).
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    /// Scale of a texture's UVs in repeats across the surface.
    void SetTextureScale(std::string_view name, const glm::vec2& scale);

    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<glm::vec4> GetColor(std::string_view name) const;
    std::optional<glm::vec4> GetVector(std::string_view name) const { return GetColor(name); }
    const TextureSlot* GetTexture(std::string_view name) const;
    std::optional<glm::vec2> GetTextureOffset(std::string_view name) const;
    std::optional<glm::vec2> GetTextureScale(std::string_view name) const;

    /// True when the block sets the name in any form (value, texture, offset or scale).
    bool Has(std::string_view name) const;
    /// Removes every form of the name.
    void Remove(std::string_view name);
    void Clear() { entries.clear(); }
    /// Writes the surface properties this block sets over `s` ("_Color", "_EmissionColor", "_Metallic",
    /// "_Smoothness", "_MainTex" and its offset and scale), in one pass over the block.
    void ApplySurface(SurfaceValues& s) const;
    bool Empty() const { return entries.empty(); }
    size_t Size() const { return entries.size(); }

private:
    enum class Kind : uint8_t { Float, Vector, Texture, Offset, Scale };
    struct Entry {
        std::string Name;
        Kind Type;
        glm::vec4 Value{0.0f};
        TextureSlot Tex;
    };
    Entry* Find(std::string_view name, Kind kind);
    const Entry* Find(std::string_view name, Kind kind) const;
    Entry& Upsert(std::string_view name, Kind kind);
    std::vector<Entry> entries;
};

class Material {
public:
    /// Resource path it was loaded from ("Materials/Cube"), or a name given in code.
    std::string Name;
    ShaderKind Shader = ShaderKind::Lit;
    BlendMode Blend = BlendMode::Opaque;
    CullMode Cull = CullMode::Back;
    int Queue = 0;
    PropertyBlock Properties;

    Material();
    /// The material's colour property, or its built-in default ("_Color" white, others black).
    glm::vec4 GetColor(std::string_view name) const;
    /// The material's float property, or its default ("_Smoothness" 0.5, others 0).
    float GetFloat(std::string_view name) const;
    bool IsTransparent() const { return Blend != BlendMode::Opaque; }

    /// Builds a material from JSON text; problems are logged with `label` (the file) and the field, and
    /// the bad field keeps its default. Unreadable JSON gives a default material.
    static std::shared_ptr<Material> FromJsonText(std::string_view text, const std::string& label);
};

/// Resolves the surface of an object drawn with `material` and optional per-object `overrides`.
SurfaceValues ResolveSurface(const Material& material, const PropertyBlock* overrides);

/// Loads materials by resource path ("Materials/Cube" → <assets>/Materials/Cube.json), once each.
class MaterialLibrary {
public:
    explicit MaterialLibrary(std::filesystem::path assetsRoot);
    /// The material, or none plus one log line when the file is missing.
    std::shared_ptr<Material> Load(std::string_view resourcePath);
    /// Forgets the cache (the next Load reads the file again).
    void Clear() { cache.clear(); }
    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path root;
    std::unordered_map<std::string, std::shared_ptr<Material>> cache;
};

} // namespace Engine::Render
