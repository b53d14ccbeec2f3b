/*
 * Stores named material properties, reads materials from JSON and merges them with per-object
 * overrides for drawing. MaterialLibrary::Load reads a file once and passes its text to
 * Material::FromJsonText, which starts from a default material and replaces the fields it can
 * read. At draw time ResolveSurface applies the material's PropertyBlock and then the override
 * block to one SurfaceValues, so the later block wins property by property. Both blocks stay
 * unchanged, but the result may point into either of them.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/AssetJson.h"

#include <fstream>
#include <sstream>

namespace Engine::Render {

using nlohmann::json;

// Name and kind together form the key, so "_MainTex" can hold a texture, an offset and a scale as
// three separate entries. The search is linear.
PropertyBlock::Entry* PropertyBlock::Find(std::string_view name, Kind kind) {
    for (auto& e : entries)
        if (e.Type == kind && e.Name == name) return &e;
    return nullptr;
}

const PropertyBlock::Entry* PropertyBlock::Find(std::string_view name, Kind kind) const {
    for (auto& e : entries)
        if (e.Type == kind && e.Name == name) return &e;
    return nullptr;
}

// Keeps at most one entry per name and kind. The reference lasts only until `entries` next grows
// or shrinks, so the setters write through it at once.
PropertyBlock::Entry& PropertyBlock::Upsert(std::string_view name, Kind kind) {
    if (Entry* e = Find(name, kind)) return *e;
    entries.push_back(Entry{std::string(name), kind});
    return entries.back();
}

void PropertyBlock::SetFloat(std::string_view name, float value) {
    Upsert(name, Kind::Float).Value.x = value;
}
void PropertyBlock::SetColor(std::string_view name, const glm::vec4& value) {
    Upsert(name, Kind::Vector).Value = value;
}
void PropertyBlock::SetTexture(std::string_view name, const TextureSlot& texture) {
    Upsert(name, Kind::Texture).Tex = texture;
}
void PropertyBlock::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    // Offsets and scales share the vec4 storage, with zw unused; the getters read back xy.
    Upsert(name, Kind::Offset).Value = glm::vec4(offset, 0, 0);
}
void PropertyBlock::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    Upsert(name, Kind::Scale).Value = glm::vec4(scale, 0, 0);
}

std::optional<float> PropertyBlock::GetFloat(std::string_view name) const {
    if (auto* e = Find(name, Kind::Float)) return e->Value.x;
    return std::nullopt;
}
std::optional<glm::vec4> PropertyBlock::GetColor(std::string_view name) const {
    if (auto* e = Find(name, Kind::Vector)) return e->Value;
    return std::nullopt;
}
// The pointer leads into `entries`: adding or removing properties can invalidate it, and setting
// the same texture again changes what it shows.
const TextureSlot* PropertyBlock::GetTexture(std::string_view name) const {
    if (auto* e = Find(name, Kind::Texture)) return &e->Tex;
    return nullptr;
}
std::optional<glm::vec2> PropertyBlock::GetTextureOffset(std::string_view name) const {
    if (auto* e = Find(name, Kind::Offset)) return glm::vec2(e->Value);
    return std::nullopt;
}
std::optional<glm::vec2> PropertyBlock::GetTextureScale(std::string_view name) const {
    if (auto* e = Find(name, Kind::Scale)) return glm::vec2(e->Value);
    return std::nullopt;
}
bool PropertyBlock::Has(std::string_view name) const {
    for (auto& e : entries)
        if (e.Name == name) return true;
    return false;
}
void PropertyBlock::Remove(std::string_view name) {
    // Ignores the kind, so removing "_MainTex" drops its texture, offset and scale together.
    std::erase_if(entries, [&](const Entry& e) { return e.Name == name; });
}

// Seeds the surface defaults as real entries, so a new material already has four properties. The
// fallbacks in GetColor and GetFloat repeat these values for when an entry has been removed; keep
// the two in step.
Material::Material() {
    Properties.SetColor("_Color", glm::vec4(1.0f));
    Properties.SetFloat("_Metallic", 0.0f);
    Properties.SetFloat("_Smoothness", 0.5f);
    Properties.SetColor("_EmissionColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

glm::vec4 Material::GetColor(std::string_view name) const {
    // Kinds do not mix: a name stored with SetFloat is not found here and gives the fallback.
    if (auto c = Properties.GetColor(name)) return *c;
    return name == "_Color" ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

float Material::GetFloat(std::string_view name) const {
    if (auto f = Properties.GetFloat(name)) return *f;
    return name == "_Smoothness" ? 0.5f : 0.0f;
}

// Touches just the fields this block sets and leaves the rest of `s` alone, which is what lets
// ResolveSurface layer two blocks.
void PropertyBlock::ApplySurface(SurfaceValues& s) const {
    // Every frame resolves every drawn object, so match names by length first (the five differ).
    for (const Entry& e : entries) {
        const std::string& n = e.Name;
        switch (n.size()) {
        case 6:
            // Length only narrows the choice, since another name may have six characters too. The
            // kind must also match, so a float stored as "_Color" is ignored.
            if (e.Type == Kind::Vector && n == "_Color") s.Color = e.Value;
            break;
        case 14:
            if (e.Type == Kind::Vector && n == "_EmissionColor") s.Emission = e.Value;
            break;
        case 9:
            if (e.Type == Kind::Float && n == "_Metallic") s.Metallic = e.Value.x;
            break;
        case 11:
            if (e.Type == Kind::Float && n == "_Smoothness") s.Smoothness = e.Value.x;
            break;
        case 8:
            if (n != "_MainTex") break;
            if (e.Type == Kind::Texture) {
                s.MainTex = &e.Tex;
            } else if (e.Type == Kind::Scale) {
                // Scale and offset fill separate halves of MainTexST, so an override that sets
                // just the offset keeps the material's scale.
                s.MainTexST.x = e.Value.x;
                s.MainTexST.y = e.Value.y;
            } else if (e.Type == Kind::Offset) {
                s.MainTexST.z = e.Value.x;
                s.MainTexST.w = e.Value.y;
            }
            break;
        default:
            break;
        }
    }
}

// With a material at metallic 0.3 and smoothness 0.8, an override of "_Metallic" 1 resolves to 1
// and 0.8. MainTex may point into the material or the overrides, so both must outlive the result
// and keep their entries unchanged while it is used.
SurfaceValues ResolveSurface(const Material& material, const PropertyBlock* overrides) {
    SurfaceValues s;
    s.Emission = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f); // a material's default for colours but "_Color"
    material.Properties.ApplySurface(s);
    if (overrides) overrides->ApplySurface(s);
    // A slot with neither path nor object counts as no texture. An override can therefore switch
    // off the material's texture by setting an empty slot.
    if (s.MainTex && s.MainTex->Path.empty() && !s.MainTex->Object) s.MainTex = nullptr;
    return s;
}

namespace {

// Accepts a bare path or an object with sampling options; any other JSON type is reported and
// leaves the material as it was.
void ReadTexture(Detail::JsonFields& f, Material& m, const std::string& path, const std::string& name,
                 const json& value) {
    TextureSlot slot;
    if (value.is_string()) {
        slot.Path = value.get<std::string>();
    } else if (value.is_object()) {
        slot.Path = f.String(value, path, "texture", "");
        // Offset and scale become entries only when the file names them, and they are kept even if
        // the texture path is empty.
        if (value.contains("offset"))
            m.Properties.SetTextureOffset(name, f.Vec2(value, path, "offset", glm::vec2(0.0f)));
        if (value.contains("scale"))
            m.Properties.SetTextureScale(name, f.Vec2(value, path, "scale", glm::vec2(1.0f)));
        // The position in the list is cast straight to the enum, so the names must stay in the
        // enum's declared order: "Point" is index 1, as is TextureFilter::Point. The same holds
        // for the shader, blend and cull lists in FromJsonText.
        slot.Filter = static_cast<TextureFilter>(f.Enum(value, path, "filter", {"Bilinear", "Point"}, 0));
        slot.Wrap = static_cast<TextureWrap>(f.Enum(value, path, "wrap", {"Repeat", "Clamp"}, 0));
    } else {
        f.Problem(path, "expected a texture path or an object with \"texture\"");
        return;
    }
    if (!slot.Path.empty()) m.Properties.SetTexture(name, slot);
}

} // namespace

// The result is never null: text that cannot be parsed, or a missing "properties" object, still
// gives a usable material with defaults.
std::shared_ptr<Material> Material::FromJsonText(std::string_view text, const std::string& label) {
    auto m = std::make_shared<Material>();
    m->Name = label;
    Detail::JsonFields f(label);
    auto doc = f.Parse(text);
    if (!doc) return m;
    m->Shader = static_cast<ShaderKind>(f.Enum(*doc, "", "shader", {"Lit", "Unlit"}, 0));
    m->Blend = static_cast<BlendMode>(f.Enum(*doc, "", "blend", {"Opaque", "Alpha", "Additive"}, 0));
    m->Cull = static_cast<CullMode>(f.Enum(*doc, "", "cull", {"Back", "Front", "Off"}, 0));
    m->Queue = f.Int(*doc, "", "queue", 0, -100000, 100000);
    auto props = doc->find("properties");
    if (props == doc->end()) return m;
    if (!props->is_object()) {
        f.Problem("/properties", "expected an object of named properties");
        return m;
    }
    for (auto& [name, value] : props->items()) {
        std::string path = "/properties/" + name;
        // The name decides before the value's type does, so a number under a name ending in "Map"
        // is reported as a bad texture instead of being stored as a float.
        if (name == "_MainTex" || name.ends_with("Tex") || name.ends_with("Map")) {
            ReadTexture(f, *m, path, name, value);
        } else if (value.is_number()) {
            float v = value.get<float>();
            // Only these two are limited, so 1.5 becomes 1 here while other numbers pass
            // unchanged.
            if ((name == "_Metallic" || name == "_Smoothness") && !(v >= 0.0f && v <= 1.0f)) {
                f.Problem(path, fmt::format("{} is outside [0, 1], clamped", v));
                v = glm::clamp(v, 0.0f, 1.0f);
            }
            m->Properties.SetFloat(name, v);
        } else {
            glm::vec4 c;
            if (Detail::JsonFields::ToColor(value, c))
                m->Properties.SetColor(name, c);
            else
                f.Problem(path, "expected a number, a colour ([r, g, b, a] or \"#rrggbb\") or a texture");
        }
    }
    return m;
}

MaterialLibrary::MaterialLibrary(std::filesystem::path assetsRoot) : root(std::move(assetsRoot)) {}

std::shared_ptr<Material> MaterialLibrary::Load(std::string_view resourcePath) {
    std::string key(resourcePath);
    // A cached null also counts as a hit, so a missing file is logged once and not looked for
    // again until Clear.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::filesystem::path file = root / (key + ".json");
    std::ifstream in(file);
    if (!in) {
        Log::Error("material {} not found ({})", key, file.string());
        cache[key] = nullptr;
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto m = Material::FromJsonText(ss.str(), key + ".json");
    // Replaces the label with its ".json" ending, which was needed for log messages, by the plain
    // resource path.
    m->Name = key;
    // Later loads of this path share the same object, so a change made through one pointer shows
    // for every holder.
    cache[key] = m;
    return m;
}

} // namespace Engine::Render
