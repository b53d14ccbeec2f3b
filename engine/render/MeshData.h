#pragma once
// CPU-side meshes and the procedural shapes of the game (box, sphere, cylinder, plane, cannon parts).
// Pure data, no GL: a Mesh (Mesh.h) is uploaded from a MeshData.
//
// Winding: seen on screen from outside a face, its triangles run counter-clockwise (GL's front faces).
// The game's axes are left-handed on screen (+x right, +y up, +z into the screen), so for a triangle
// (a, b, c) with outward normal n the ordinary cross product points inwards:
// dot(cross(b - a, c - a), n) < 0. The generators below all follow it; arrays passed to
// MeshData::FromArrays should too (or call FixWinding).
// UVs: (0, 0) is the bottom left of a texture (image row 0 is the bottom, see Image.h).
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Render {

struct MeshData {
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> UVs;
    std::vector<uint32_t> Indices;

    size_t VertexCount() const { return Positions.size(); }
    size_t TriangleCount() const { return Indices.size() / 3; }
    /// True when the arrays agree in length and every index points at a vertex.
    bool IsValid(std::string* why = nullptr) const;

    /// Builds a mesh from arrays; missing normals are computed flat per triangle, missing UVs are 0.
    static MeshData FromArrays(std::vector<glm::vec3> positions, std::vector<uint32_t> indices,
                               std::vector<glm::vec3> normals = {}, std::vector<glm::vec2> uvs = {});
    /// Appends another mesh transformed by `transform` (normals by its inverse transpose).
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    /// Reorders each triangle so that it faces the way its vertices' normals point (see above).
    void FixWinding();
    /// Per-vertex normals averaged over every vertex at the same position: hard edges get one shared
    /// direction, which the outline pass pushes the silhouette along without cracks at corners.
    std::vector<glm::vec3> ComputeSmoothNormals() const;
    /// Axis-aligned bounds of the positions (zero box for an empty mesh).
    void Bounds(glm::vec3& min, glm::vec3& max) const;
};

namespace Shapes {

/// A box centred on the origin with the given full size; each face has its own normals and 0..1 UVs.
MeshData Box(const glm::vec3& size = glm::vec3(1.0f));
/// A box with bevelled edges (`bevel` in world units), which catches highlights on its edges. Each face
/// rounds into its edges in `steps` strips (2: 300 triangles; 1: a lighter 108 whose surface stays within
/// an eighth of the bevel of the rounded one, for boxes whose bevel covers a few pixels).
MeshData BeveledBox(const glm::vec3& size, float bevel, int steps = 2);
/// A UV sphere centred on the origin.
MeshData Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
/// A capped cylinder centred on the origin along +y.
MeshData Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 32);
/// A flat plane in x/z facing +y, centred on the origin, with the full size given.
MeshData Plane(const glm::vec2& size = glm::vec2(1.0f), int subdivisions = 1);
/// A quad in x/y facing -z (towards a camera looking along +z), centred on the origin.
MeshData Quad(const glm::vec2& size = glm::vec2(1.0f));

/// The cannon's two parts. The base stands on y = 0; the barrel's pivot is its origin and it points
/// along +z, so yawing the barrel (or the whole cannon) aims it.
struct CannonParts {
    MeshData Base;
    MeshData Barrel;
    /// Where the barrel's pivot sits on the base.
    glm::vec3 BarrelPivot{0.0f, 0.45f, 0.0f};
    /// Muzzle position in the barrel's space (where balls leave).
    glm::vec3 Muzzle{0.0f, 0.0f, 1.1f};
};
CannonParts Cannon();

} // namespace Shapes

} // namespace Engine::Render
