// Materials and per-object overrides, and the loading of material files.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine::Render;
namespace fs = std::filesystem;

namespace {

// Builds materials in memory, from JSON text and from files on disk, then checks the values a draw
// would end up with. ResolveSurface merges a material with an optional override block, and the
// first test changes one block step by step, so its later checks depend on what earlier steps left
// there. The parsing and library tests open a log capture before the call under test, because they
// judge the messages as well as the returned material.
TEST(Material, OverridesFallBackToTheMaterialPerProperty) {
    Material mat;
    mat.Properties.SetColor("_Color", {0.9f, 0.1f, 0.2f, 1.0f});
    mat.Properties.SetFloat("_Metallic", 0.3f);
    mat.Properties.SetTextureScale("_MainTex", {0.125f, 0.125f});
    mat.Properties.SetTextureOffset("_MainTex", {0.5f, 0.25f});

    // No block, and an empty block: the material's values.
    PropertyBlock empty;
    const PropertyBlock* noOverrides[] = {nullptr, &empty};
    for (const PropertyBlock* b : noOverrides) {
        SurfaceValues s = ResolveSurface(mat, b);
        EXPECT_EQ(s.Color, glm::vec4(0.9f, 0.1f, 0.2f, 1.0f));
        EXPECT_FLOAT_EQ(s.Metallic, 0.3f);
        EXPECT_FLOAT_EQ(s.Smoothness, 0.5f); // the built-in default
        // MainTexST packs the texture scale in xy and the offset in zw.
        EXPECT_EQ(s.MainTexST, glm::vec4(0.125f, 0.125f, 0.5f, 0.25f));
    }

    // A block that sets only some names keeps the material's value for the others.
    PropertyBlock block;
    block.SetFloat("_Metallic", 0.35f);
    // Scale and offset resolve separately: with only the offset overridden, xy stays 0.125 from
    // the material while zw becomes (0.75, 0).
    block.SetTextureOffset("_MainTex", {0.75f, 0.0f});
    SurfaceValues s = ResolveSurface(mat, &block);
    EXPECT_EQ(s.Color, glm::vec4(0.9f, 0.1f, 0.2f, 1.0f));
    EXPECT_FLOAT_EQ(s.Metallic, 0.35f);
    EXPECT_EQ(s.MainTexST, glm::vec4(0.125f, 0.125f, 0.75f, 0.0f));

    // Changing only the alpha of a colour the block lacks: read from the material, write to the block.
    glm::vec4 c = block.GetColor("_Color").value_or(mat.GetColor("_Color"));
    block.SetColor("_Color", glm::vec4(glm::vec3(c), 0.4f));
    EXPECT_EQ(ResolveSurface(mat, &block).Color, glm::vec4(0.9f, 0.1f, 0.2f, 0.4f));
    EXPECT_EQ(mat.GetColor("_Color"), glm::vec4(0.9f, 0.1f, 0.2f, 1.0f)); // shared material untouched

    // Once the override is gone the material's alpha of 1.0 shows again instead of 0.4.
    block.Remove("_Color");
    EXPECT_FALSE(block.Has("_Color"));
    EXPECT_EQ(ResolveSurface(mat, &block).Color.a, 1.0f);

    // Emission defaults to opaque black; a name set as another kind of value is not that property.
    EXPECT_EQ(ResolveSurface(mat, &block).Emission, glm::vec4(0, 0, 0, 1));
    // The value kinds are swapped on purpose. If the lookup went by name alone, the zero colour
    // could displace the default smoothness of 0.5.
    block.SetFloat("_Color", 0.0f);
    block.SetColor("_Smoothness", glm::vec4(0.0f));
    EXPECT_EQ(ResolveSurface(mat, &block).Color, glm::vec4(0.9f, 0.1f, 0.2f, 1.0f));
    EXPECT_FLOAT_EQ(ResolveSurface(mat, &block).Smoothness, 0.5f);

    // A block's texture replaces the material's; an empty one draws plain white.
    mat.Properties.SetTexture("_MainTex", {"Pictures/Ship"});
    // The block already holds an offset for _MainTex, but that does not count as a texture, so the
    // material's picture still comes through.
    EXPECT_EQ(ResolveSurface(mat, &block).MainTex->Path, "Pictures/Ship");
    block.SetTexture("_MainTex", {"Pictures/Other"});
    EXPECT_EQ(ResolveSurface(mat, &block).MainTex->Path, "Pictures/Other");
    // An empty texture is an override in its own right: the result is null, not a fall back to
    // Pictures/Ship.
    block.SetTexture("_MainTex", {});
    EXPECT_EQ(ResolveSurface(mat, &block).MainTex, nullptr);
}

TEST(Material, ReadsEveryFieldOfAGoodFile) {
    Engine::Log::Capture log;
    auto m = Material::FromJsonText(R"({
        "shader": "Unlit", "blend": "Additive", "cull": "Off", "queue": 5,
        "properties": { "_Color": "#ff8000", "_Metallic": 0.25, "_Smoothness": 0.9,
                        "_EmissionColor": [2, 1, 0.5],
                        "_MainTex": { "texture": "Pictures/Ship", "scale": [2, 2], "offset": [0.5, 0], "filter": "Point" } } })",
                                    "Materials/Good.json");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(m->Shader, ShaderKind::Unlit);
    EXPECT_EQ(m->Blend, BlendMode::Additive);
    EXPECT_EQ(m->Cull, CullMode::Off);
    EXPECT_EQ(m->Queue, 5);
    EXPECT_TRUE(m->IsTransparent());
    glm::vec4 c = m->GetColor("_Color");
    // The green byte of #ff8000 is 0x80, so 128 / 255 is about 0.502, with no colour space
    // conversion on the way.
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6f);
    // The file gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(m->GetColor("_EmissionColor"), glm::vec4(2, 1, 0.5f, 1));
    SurfaceValues s = ResolveSurface(*m, nullptr);
    ASSERT_NE(s.MainTex, nullptr);
    EXPECT_EQ(s.MainTex->Path, "Pictures/Ship");
    EXPECT_EQ(s.MainTex->Filter, TextureFilter::Point);
    EXPECT_EQ(s.MainTexST, glm::vec4(2, 2, 0.5f, 0));
}

// One faulty input and the text its log must contain: a path to the field for a bad value, or a
// piece of the message when the fault concerns the whole document.
struct BadMaterial {
    const char* Text;
    const char* Field; // what the log line must name
};

TEST(Material, ProblemsNameTheFileAndTheFieldAndKeepDefaults) {
    // The 1e400 case is well-formed JSON text but exceeds what a double can hold (about 1.8e308).
    // Its number fills columns 30 to 34, so the reported column is its last character.
    const BadMaterial cases[] = {
        {R"({"properties": {"_Color": "red"}})", "/properties/_Color"},
        {R"({"properties": {"_Color": [1, 0]}})", "/properties/_Color"},
        {R"({"properties": {"_Metallic": 7}})", "/properties/_Metallic"},
        {R"({"properties": {"_MainTex": 12}})", "/properties/_MainTex"},
        {R"({"properties": {"_MainTex": {"texture": "a", "scale": [1]}}})", "/properties/_MainTex/scale"},
        {R"({"shader": "Toon"})", "/shader"},
        {R"({"blend": 3})", "/blend"},
        {R"({"queue": "first"})", "/queue"},
        {R"({"properties": [1, 2]})", "/properties"},
        {R"({"properties": {"_Color": [1, 0, 0, 1],})", "not valid JSON"},
        {R"({"properties": {"_Metallic": 1e400}})",
         "/properties/_Metallic: not valid JSON at line 1, column 34"},
        {R"([1, 2, 3])", "must be a JSON object"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a message from an earlier one from satisfying the
        // checks.
        Engine::Log::Capture log;
        auto m = Material::FromJsonText(c.Text, "Materials/Bad.json");
        ASSERT_TRUE(m) << c.Text;
        // This has to stop the test when nothing was logged, since the failure messages below read
        // the first line.
        ASSERT_FALSE(log.Lines().empty()) << c.Text;
        EXPECT_TRUE(log.Contains("Materials/Bad.json")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(c.Field)) << c.Text << " -> " << log.Lines()[0];
        // Whatever was wrong, the material is usable.
        glm::vec4 col = m->GetColor("_Color");
        EXPECT_TRUE(std::isfinite(col.r));
        float metal = m->GetFloat("_Metallic");
        // A rejected number such as 7 must not reach the material, whose metallic value stays
        // within 0 to 1.
        EXPECT_TRUE(metal >= 0.0f && metal <= 1.0f);
    }
}

TEST(MaterialLibrary, LoadsOnceAndReportsAMissingFileOnce) {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("orvane_mat_" + std::to_string(::getpid()));
    fs::create_directories(root / "Materials");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library reads it.
    std::ofstream(root / "Materials" / "Tile.json") << R"({"properties": {"_Metallic": 0.35}})";
    MaterialLibrary lib(root);
    auto a = lib.Load("Materials/Tile");
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->GetFloat("_Metallic"), 0.35f);
    EXPECT_EQ(a->Name, "Materials/Tile");
    // This compares pointers, not contents: the second load must hand back the very same material.
    EXPECT_EQ(lib.Load("Materials/Tile"), a);

    Engine::Log::Capture log;
    EXPECT_EQ(lib.Load("Materials/Nope"), nullptr);
    EXPECT_EQ(lib.Load("Materials/Nope"), nullptr);
    // Both loads return null but only one message appears, so a missing file asked for repeatedly
    // does not flood the log.
    EXPECT_EQ(log.Count("Materials/Nope"), 1);
    fs::remove_all(root);
}

TEST(MaterialLibrary, EveryShippedMaterialLoadsCleanly) {
    fs::path root = fs::path(ORVANE_SOURCE_DIR) / "assets";
    MaterialLibrary lib(root);
    int count = 0;
    for (auto& entry : fs::directory_iterator(root / "Materials")) {
        if (entry.path().extension() != ".json") continue;
        // Opened per file so that a logged problem is reported against the material that caused
        // it.
        Engine::Log::Capture log;
        // Load takes a name without its extension, so Tile.json is requested as Materials/Tile.
        auto m = lib.Load("Materials/" + entry.path().stem().string());
        EXPECT_TRUE(m) << entry.path();
        EXPECT_TRUE(log.Lines().empty())
            << entry.path() << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
        ++count;
    }
    // Without this, a folder holding no JSON files would let the test pass having checked nothing.
    EXPECT_GT(count, 0);
}

} // namespace
