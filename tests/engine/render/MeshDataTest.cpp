// Procedural meshes: winding, normals and the smoothed normals the outline uses.
#include <gtest/gtest.h>

#include "engine/render/MeshData.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace Engine::Render;

namespace {

// Every triangle faces the way its normals point (winding rule in MeshData.h); normals are unit length.
void ExpectWellFormed(const MeshData& m, const char* name) {
    std::string why;
    ASSERT_TRUE(m.IsValid(&why)) << name << ": " << why;
    ASSERT_GT(m.TriangleCount(), 0u) << name;
    int bad = 0;
    for (size_t t = 0; t < m.Indices.size(); t += 3) {
        uint32_t a = m.Indices[t], b = m.Indices[t + 1], c = m.Indices[t + 2];
        glm::vec3 face = glm::cross(m.Positions[b] - m.Positions[a], m.Positions[c] - m.Positions[a]);
        if (glm::length(face) < 1e-9f) continue;
        if (glm::dot(face, m.Normals[a] + m.Normals[b] + m.Normals[c]) >= 0.0f) ++bad;
    }
    EXPECT_EQ(bad, 0) << name << ": triangles wound the wrong way";
    for (auto& n : m.Normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
}

TEST(MeshData, GeneratedShapesAreWoundOutwards) {
    auto cannon = Shapes::Cannon();
    const std::pair<const char*, MeshData> shapes[] = {
        {"box", Shapes::Box({1, 2, 3})},
        {"beveled box", Shapes::BeveledBox({1, 1, 1}, 0.1f)},
        {"light beveled box", Shapes::BeveledBox({1, 1, 1}, 0.1f, 1)},
        {"sphere", Shapes::Sphere(0.5f, 24, 12)},
        {"cylinder", Shapes::Cylinder(0.3f, 2.0f, 20)},
        {"plane", Shapes::Plane({4, 6}, 3)},
        {"quad", Shapes::Quad({2, 1})},
        {"cannon base", cannon.Base},
        {"cannon barrel", cannon.Barrel},
    };
    for (auto& [name, m] : shapes)
        ExpectWellFormed(m, name);
    // Convex shapes centred on the origin: normals point away from the centre.
    for (int i = 0; i < 5; ++i) {
        const MeshData& m = shapes[i].second;
        for (size_t v = 0; v < m.VertexCount(); ++v)
            ASSERT_GT(glm::dot(m.Normals[v], m.Positions[v]), 0.0f) << shapes[i].first;
    }
}

TEST(MeshData, BoxHasFlatFacesFullUVsAndExactBounds) {
    MeshData box = Shapes::Box({2, 1, 4});
    EXPECT_EQ(box.VertexCount(), 24u);
    EXPECT_EQ(box.TriangleCount(), 12u);
    glm::vec3 lo, hi;
    box.Bounds(lo, hi);
    EXPECT_EQ(lo, glm::vec3(-1, -0.5f, -2));
    EXPECT_EQ(hi, glm::vec3(1, 0.5f, 2));
    for (size_t v = 0; v < box.VertexCount(); ++v) {
        glm::vec3 n = box.Normals[v];
        // Each vertex lies on the face its normal names.
        float axisValue = glm::dot(box.Positions[v], n);
        EXPECT_NEAR(axisValue, glm::dot(glm::abs(n), hi), 1e-5f);
        EXPECT_TRUE((box.UVs[v].x == 0.0f || box.UVs[v].x == 1.0f) &&
                    (box.UVs[v].y == 0.0f || box.UVs[v].y == 1.0f));
    }
    // The top face's texture reads upright from a camera behind the field (u along +x, v along +z).
    for (size_t v = 0; v < box.VertexCount(); ++v) {
        if (box.Normals[v].y < 0.5f) continue;
        EXPECT_EQ(box.UVs[v].x > 0.5f, box.Positions[v].x > 0.0f);
        EXPECT_EQ(box.UVs[v].y > 0.5f, box.Positions[v].z > 0.0f);
    }
}

TEST(MeshData, TheLightBevelledBoxIsTheSameShapeInFewerTriangles) {
    const glm::vec3 size(0.9f, 0.9f, 1.2f);
    const float bevel = 0.09f;
    MeshData full = Shapes::BeveledBox(size, bevel), light = Shapes::BeveledBox(size, bevel, 1);
    EXPECT_EQ(full.TriangleCount(), 300u);
    EXPECT_EQ(light.TriangleCount(), 108u);
    glm::vec3 lo, hi, lightLo, lightHi;
    full.Bounds(lo, hi);
    light.Bounds(lightLo, lightHi);
    EXPECT_LT(glm::distance(lo, lightLo), 1e-6f);
    EXPECT_LT(glm::distance(hi, lightHi), 1e-6f);
    // The rounded surface is every point a bevel away from the inner box; the light mesh's triangles
    // stay within an eighth of the bevel inside it (at their centres, where a flat triangle is furthest
    // from a curved surface; the corners are the worst).
    const glm::vec3 inner = size * 0.5f - glm::vec3(bevel);
    auto depth = [&](const glm::vec3& p) { return glm::length(p - glm::clamp(p, -inner, inner)); };
    for (size_t t = 0; t < light.Indices.size(); t += 3) {
        glm::vec3 c = (light.Positions[light.Indices[t]] + light.Positions[light.Indices[t + 1]] +
                       light.Positions[light.Indices[t + 2]]) /
                      3.0f;
        ASSERT_GT(depth(c), bevel * 0.86f) << "triangle " << t / 3;
        ASSERT_LT(depth(c), bevel * 1.0001f) << "triangle " << t / 3;
    }
}

TEST(MeshData, SmoothNormalsAtBoxCornersPointAlongTheDiagonal) {
    MeshData box = Shapes::Box({1, 1, 1});
    auto smooth = box.ComputeSmoothNormals();
    ASSERT_EQ(smooth.size(), box.VertexCount());
    for (size_t v = 0; v < box.VertexCount(); ++v) {
        glm::vec3 expected = glm::normalize(glm::sign(box.Positions[v]));
        EXPECT_GT(glm::dot(smooth[v], expected), 0.9999f);
    }
}

TEST(MeshData, FromArraysFillsNormalsAndAppendKeepsWindingUnderMirroring) {
    // Counter-clockwise on screen for a camera at +z looking back at it (+x shows on its left): faces +z.
    MeshData tri = MeshData::FromArrays({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
    ASSERT_TRUE(tri.IsValid());
    EXPECT_NEAR(tri.Normals[0].z, 1.0f, 1e-6f);
    EXPECT_EQ(tri.UVs.size(), 3u);

    MeshData bad = MeshData::FromArrays({{0, 0, 0}}, {0, 1, 2});
    std::string why;
    EXPECT_FALSE(bad.IsValid(&why));
    EXPECT_NE(why.find("out of range"), std::string::npos);

    MeshData mirrored;
    mirrored.Append(Shapes::Box({1, 1, 1}), glm::scale(glm::mat4(1.0f), glm::vec3(-1, 2, 1)));
    ExpectWellFormed(mirrored, "mirrored box");
}

} // namespace
