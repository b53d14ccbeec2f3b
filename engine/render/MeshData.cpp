/*
 * Checks, builds, joins and measures CPU-side triangle meshes, and generates the basic shapes. The
 * generators share one pattern: push positions, normals and UVs in step, add indices by grid or
 * fan arithmetic, then let FixWinding turn round the triangles that disagree with their normals.
 * That call therefore comes after the normals are in place. The cannon is put together from these
 * shapes with Append, which transforms them and keeps their winding.
 */
#include "engine/render/MeshData.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <unordered_map>

namespace Engine::Render {

// Stops at the first failure and writes its reason to `why` if one was given; on success `why` is
// left as it was. An empty mesh passes, so a caller that needs triangles has to test for them
// itself.
bool MeshData::IsValid(std::string* why) const {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (Normals.size() != Positions.size()) return fail("normal count differs from position count");
    if (UVs.size() != Positions.size()) return fail("uv count differs from position count");
    if (Indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (size_t i = 0; i < Indices.size(); ++i)
        if (Indices[i] >= Positions.size()) return fail("index " + std::to_string(i) + " is out of range");
    return true;
}

// Normals or UVs whose length differs from the positions are dropped whole and rebuilt, even if
// partly filled. Indices that are out of range are skipped while summing normals but stay in the
// mesh, where IsValid reports them.
MeshData MeshData::FromArrays(std::vector<glm::vec3> positions, std::vector<uint32_t> indices,
                              std::vector<glm::vec3> normals, std::vector<glm::vec2> uvs) {
    MeshData m;
    m.Positions = std::move(positions);
    m.Indices = std::move(indices);
    m.Normals = std::move(normals);
    m.UVs = std::move(uvs);
    if (m.UVs.size() != m.Positions.size()) m.UVs.assign(m.Positions.size(), glm::vec2(0.0f));
    if (m.Normals.size() != m.Positions.size()) {
        m.Normals.assign(m.Positions.size(), glm::vec3(0.0f));
        for (size_t t = 0; t + 2 < m.Indices.size(); t += 3) {
            uint32_t a = m.Indices[t], b = m.Indices[t + 1], c = m.Indices[t + 2];
            if (a >= m.Positions.size() || b >= m.Positions.size() || c >= m.Positions.size()) continue;
            // Our winding makes the outward normal minus the cross product (see MeshData.h).
            glm::vec3 n = -glm::cross(m.Positions[b] - m.Positions[a], m.Positions[c] - m.Positions[a]);
            // The cross product isn't normalised, so larger triangles weigh more in the normal of
            // a shared vertex; a vertex used by one triangle gets that triangle's flat normal. For
            // a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) the cross product is (0, 0, 1), so n is
            // (0, 0, -1).
            m.Normals[a] += n;
            m.Normals[b] += n;
            m.Normals[c] += n;
        }
        // Vertices that no triangle used, or whose sums cancelled, still hold zero, which can't be
        // normalised; they point up instead.
        for (auto& n : m.Normals)
            n = glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    return m;
}

// `other` must not be this same mesh, since the loops read its sizes while the arrays here grow.
// Normals and UVs that `other` lacks become up and zero, and leftover indices that make no full
// triangle are dropped.
void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    // Taken before any vertex is added: with 10 vertices already here, index 2 of `other` becomes
    // 12.
    uint32_t base = static_cast<uint32_t>(Positions.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
    // scaling by (2, 1, 1) turns a normal along (1, 1, 0) into one along (0.5, 1, 0). The 3x3 part
    // has to be invertible for this.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns triangles inside out. Swapping the second and third index undoes
    // that, so (0, 1, 2) goes in as (0, 2, 1).
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t i = 0; i < other.Positions.size(); ++i) {
        Positions.push_back(glm::vec3(transform * glm::vec4(other.Positions[i], 1.0f)));
        glm::vec3 n = i < other.Normals.size() ? normalMatrix * other.Normals[i] : glm::vec3(0, 1, 0);
        Normals.push_back(glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0));
        UVs.push_back(i < other.UVs.size() ? other.UVs[i] : glm::vec2(0.0f));
    }
    for (size_t t = 0; t + 2 < other.Indices.size(); t += 3) {
        Indices.push_back(base + other.Indices[t]);
        Indices.push_back(base + other.Indices[t + (mirrored ? 2 : 1)]);
        Indices.push_back(base + other.Indices[t + (mirrored ? 1 : 2)]);
    }
}

// Trusts the normals and changes the index order alone. Without one normal per vertex the sum is
// zero, so the test below fails and the triangle stays as it is; the same goes for triangles
// without area.
void MeshData::FixWinding() {
    for (size_t t = 0; t + 2 < Indices.size(); t += 3) {
        uint32_t a = Indices[t], b = Indices[t + 1], c = Indices[t + 2];
        if (a >= Positions.size() || b >= Positions.size() || c >= Positions.size()) continue;
        glm::vec3 face = glm::cross(Positions[b] - Positions[a], Positions[c] - Positions[a]);
        glm::vec3 n =
            Normals.size() == Positions.size() ? Normals[a] + Normals[b] + Normals[c] : glm::vec3(0);
        // The cross product has to oppose the normals, so a positive dot product means the
        // triangle is backwards; swapping two corners reverses it.
        if (glm::dot(face, n) > 0.0f) std::swap(Indices[t + 1], Indices[t + 2]);
    }
}

// The first pass sums the distinct normals at each position, the second gives every vertex the
// normalised sum of its position. The result runs parallel to Positions, so Mesh::Create can index
// it by vertex. A box corner with normals (1, 0, 0), (0, 1, 0) and (0, 0, 1) gets about 0.577 on
// each axis.
std::vector<glm::vec3> MeshData::ComputeSmoothNormals() const {
    // Vertices closer than a thousandth of a unit count as one position.
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<int64_t>()(k.x * 73856093 ^ k.y * 19349663 ^ k.z * 83492791);
        }
    };
    // Rounds onto a grid of 0.001, so 0.5002 and 0.5004 both become 500 and match.
    auto keyOf = [](const glm::vec3& p) {
        return Key{std::llround(p.x * 1000.0), std::llround(p.y * 1000.0), std::llround(p.z * 1000.0)};
    };
    std::unordered_map<Key, glm::vec3, KeyHash> sums;
    sums.reserve(Positions.size());
    // Each distinct normal at a position counts once, so a corner shared by three faces of a box gets
    // the diagonal whatever the faces' triangle counts.
    std::unordered_map<Key, std::vector<glm::vec3>, KeyHash> seen;
    for (size_t i = 0; i < Positions.size(); ++i) {
        Key k = keyOf(Positions[i]);
        glm::vec3 n = i < Normals.size() ? Normals[i] : glm::vec3(0, 1, 0);
        auto& list = seen[k];
        bool dup = false;
        // For unit normals a dot product above 0.999 means less than about 2.6 degrees apart.
        for (auto& s : list)
            if (glm::dot(s, n) > 0.999f) dup = true;
        if (dup) continue;
        list.push_back(n);
        sums[k] += n;
    }
    std::vector<glm::vec3> out(Positions.size());
    for (size_t i = 0; i < Positions.size(); ++i) {
        glm::vec3 s = sums[keyOf(Positions[i])];
        // Opposite normals, as on the two sides of a thin sheet, cancel out; the vertex then keeps
        // its own normal.
        out[i] = glm::dot(s, s) > 1e-12f ? glm::normalize(s)
                                         : (i < Normals.size() ? Normals[i] : glm::vec3(0, 1, 0));
    }
    return out;
}

void MeshData::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (Positions.empty()) {
        min = max = glm::vec3(0.0f);
        return;
    }
    // Starts from a real point, because starting from zero would stretch the box to the origin for
    // a mesh that lies away from it.
    min = max = Positions[0];
    for (auto& p : Positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

namespace Shapes {
namespace {

constexpr float Pi = glm::pi<float>();

// Adds a face grid: `coords` are positions along the face's right and up axes, in [-half, half].
// `mapPoint` may move a point (rounded edges) and give its normal.
template <class MapFn>
void AddFaceGrid(MeshData& m, const glm::vec3& normal, const glm::vec3& up, const glm::vec3& halfSize,
                 const std::vector<float>& coordsU, const std::vector<float>& coordsV, MapFn mapPoint) {
    // `normal` and `up` have to be unit vectors along axes, so that each dot product picks out one
    // component. Half size (1, 2, 3) with normal +z and up +y gives right = -x, hu = 1, hv = 2 and
    // hn = 3.
    glm::vec3 right = glm::cross(normal, up);
    float hu = std::abs(glm::dot(halfSize, right));
    float hv = std::abs(glm::dot(halfSize, up));
    float hn = std::abs(glm::dot(halfSize, normal));
    uint32_t base = static_cast<uint32_t>(m.Positions.size());
    int nu = static_cast<int>(coordsU.size()), nv = static_cast<int>(coordsV.size());
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // The coordinates are fractions of the half size from -1 to 1, which also map to UVs
            // from 0 to 1 below. `mapPoint` moves the point but not its UV.
            float u = coordsU[i] * hu, v = coordsV[j] * hv;
            glm::vec3 p = normal * hn + right * u + up * v;
            glm::vec3 n = normal;
            mapPoint(p, n);
            m.Positions.push_back(p);
            m.Normals.push_back(n);
            m.UVs.emplace_back(coordsU[i] * 0.5f + 0.5f, coordsV[j] * 0.5f + 0.5f);
        }
    }
    for (int j = 0; j + 1 < nv; ++j) {
        for (int i = 0; i + 1 < nu; ++i) {
            // The corners go round the cell: with base 4 and nu 2 the first cell has a = 4, b = 5,
            // c = 7 and d = 6.
            uint32_t a = base + j * nu + i, b = a + 1, c = a + nu + 1, d = a + nu;
            m.Indices.insert(m.Indices.end(), {a, b, c, a, c, d});
        }
    }
}

struct FaceAxes {
    glm::vec3 Normal, Up;
};
const FaceAxes BoxFaces[6] = {
    {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}},
};

} // namespace

MeshData Box(const glm::vec3& size) {
    MeshData m;
    glm::vec3 half = size * 0.5f;
    std::vector<float> c = {-1.0f, 1.0f};
    for (auto& f : BoxFaces)
        AddFaceGrid(m, f.Normal, f.Up, half, c, c, [](glm::vec3&, glm::vec3&) {});
    m.FixWinding();
    return m;
}

MeshData BeveledBox(const glm::vec3& size, float bevel, int steps) {
    glm::vec3 half = size * 0.5f;
    // Capping the radius at 95% of the smallest half size leaves an inner box to round around. A
    // radius near zero falls back to the plain box.
    float r = glm::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}) * 0.95f);
    if (r <= 1e-5f) return Box(size);
    glm::vec3 inner = half - glm::vec3(r);
    MeshData m;
    steps = std::clamp(steps, 1, 8);
    for (auto& f : BoxFaces) {
        glm::vec3 right = glm::cross(f.Normal, f.Up);
        // For h = 1, a = 0.8 and two steps this gives -1, -0.9, -0.8, 0.8, 0.9 and 1: six lines
        // each way, so 25 quads or 50 triangles per face.
        auto coords = [&](float h, float a) {
            // Normalised coordinates: a few steps over the rounded band at each end, one quad between.
            std::vector<float> c;
            for (int k = 0; k <= steps; ++k)
                c.push_back((-h + (h - a) * k / steps) / h);
            for (int k = 0; k <= steps; ++k)
                c.push_back((a + (h - a) * k / steps) / h);
            return c;
        };
        float hu = std::abs(glm::dot(half, right)), au = std::abs(glm::dot(inner, right));
        float hv = std::abs(glm::dot(half, f.Up)), av = std::abs(glm::dot(inner, f.Up));
        AddFaceGrid(m, f.Normal, f.Up, half, coords(hu, au), coords(hv, av), [&](glm::vec3& p, glm::vec3& n) {
            // c is the nearest point of the inner box, and the rounded surface lies r away from
            // it. With half size 1 and r = 0.2, the edge point (1, 1, 0) has c = (0.8, 0.8, 0) and
            // moves to about (0.941, 0.941, 0). Neighbouring faces get the same point and normal
            // along their shared edge, so no gap opens; points in the flat middle stay put.
            glm::vec3 c = glm::clamp(p, -inner, inner);
            glm::vec3 d = p - c;
            float len = glm::length(d);
            if (len > 1e-7f) {
                n = d / len;
                p = c + n * r;
            }
        });
    }
    m.FixWinding();
    return m;
}

MeshData Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        float phi = v * Pi; // 0 at the top pole
        // One vertex more than there are segments: the last sits on the first but has u = 1, so
        // the texture doesn't run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float theta = u * 2.0f * Pi;
            glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            m.Positions.push_back(n * radius);
            m.Normals.push_back(n);
            m.UVs.emplace_back(u, 1.0f - v);
        }
    }
    int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
            // In the top row a and b both lie on the pole, in the bottom row c and d do, so the
            // triangle holding both would have no area and is left out. 32 segments and 16 rings
            // give 32 * 30 = 960 triangles.
            if (r != 0) m.Indices.insert(m.Indices.end(), {a, b, c});
            if (r != rings - 1) m.Indices.insert(m.Indices.end(), {a, c, d});
        }
    }
    m.FixWinding();
    return m;
}

MeshData Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    float h = height * 0.5f;
    // Side.
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / segments;
        float theta = u * 2.0f * Pi;
        glm::vec3 n(std::sin(theta), 0.0f, std::cos(theta));
        for (int e = 0; e < 2; ++e) {
            m.Positions.push_back(n * radius + glm::vec3(0, e ? h : -h, 0));
            m.Normals.push_back(n);
            m.UVs.emplace_back(u, static_cast<float>(e));
        }
    }
    for (int s = 0; s < segments; ++s) {
        // Side vertices come in pairs, bottom then top: a and d are the bottoms of this column and
        // the next, b and c the tops above them.
        uint32_t a = s * 2, b = a + 1, c = a + 3, d = a + 2;
        m.Indices.insert(m.Indices.end(), {a, b, c, a, c, d});
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? h : -h;
        glm::vec3 n(0, cap ? 1.0f : -1.0f, 0);
        // The caps need their own rim vertices, because the side's share the positions but have
        // outward normals. Both fans use the same index order, and FixWinding turns the top one
        // round.
        uint32_t centre = static_cast<uint32_t>(m.Positions.size());
        m.Positions.emplace_back(0, y, 0);
        m.Normals.push_back(n);
        m.UVs.emplace_back(0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            float theta = static_cast<float>(s) / segments * 2.0f * Pi;
            glm::vec2 d(std::sin(theta), std::cos(theta));
            m.Positions.emplace_back(d.x * radius, y, d.y * radius);
            m.Normals.push_back(n);
            m.UVs.emplace_back(d.x * 0.5f + 0.5f, d.y * 0.5f + 0.5f);
        }
        for (int s = 0; s < segments; ++s)
            m.Indices.insert(m.Indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
    m.FixWinding();
    return m;
}

MeshData Plane(const glm::vec2& size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    MeshData m;
    // Three subdivisions make four lines each way: 16 vertices and 18 triangles.
    int n = subdivisions + 1;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            float u = static_cast<float>(i) / subdivisions, v = static_cast<float>(j) / subdivisions;
            m.Positions.emplace_back((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y);
            m.Normals.emplace_back(0, 1, 0);
            m.UVs.emplace_back(u, v);
        }
    }
    for (int j = 0; j < subdivisions; ++j) {
        for (int i = 0; i < subdivisions; ++i) {
            uint32_t a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
            m.Indices.insert(m.Indices.end(), {a, b, c, a, c, d});
        }
    }
    m.FixWinding();
    return m;
}

MeshData Quad(const glm::vec2& size) {
    MeshData m;
    glm::vec2 h = size * 0.5f;
    m.Positions = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
    m.Normals.assign(4, glm::vec3(0, 0, -1));
    m.UVs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.Indices = {0, 1, 2, 0, 2, 3};
    m.FixWinding();
    return m;
}

// Cylinders are centred, so each shift is the part's bottom plus half its height: the foot spans y
// = 0 to 0.14, the collar 0.14 to 0.2 and the third cylinder 0.2 to 0.36, where the sphere has its
// centre.
CannonParts Cannon() {
    CannonParts parts;
    auto at = [](const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); };
    // Base: a wide foot, a collar and a dome that holds the barrel.
    parts.Base.Append(Cylinder(0.62f, 0.14f, 48), at({0, 0.07f, 0}));
    parts.Base.Append(Cylinder(0.54f, 0.06f, 48), at({0, 0.17f, 0}));
    parts.Base.Append(Cylinder(0.44f, 0.16f, 48), at({0, 0.28f, 0}));
    parts.Base.Append(Sphere(0.4f, 40, 20), at({0, 0.36f, 0}));
    // Barrel along +z: breech ball, tube, reinforcing band and muzzle ring.
    glm::mat4 alongZ = glm::rotate(glm::mat4(1.0f), Pi * 0.5f, glm::vec3(1, 0, 0));
    parts.Barrel.Append(Sphere(0.24f, 32, 16));
    // alongZ acts first and tips the cylinder's +y axis onto +z; in the other order the shift
    // would be rotated as well. The tube ends up between z = 0.025 and 0.975.
    parts.Barrel.Append(Cylinder(0.16f, 0.95f, 32), at({0, 0, 0.5f}) * alongZ);
    parts.Barrel.Append(Cylinder(0.19f, 0.08f, 32), at({0, 0, 0.45f}) * alongZ);
    parts.Barrel.Append(Cylinder(0.21f, 0.16f, 32), at({0, 0, 1.0f}) * alongZ);
    parts.BarrelPivot = glm::vec3(0.0f, 0.45f, 0.0f);
    // Just past the muzzle ring, which ends at 1.0 + 0.08 = 1.08.
    parts.Muzzle = glm::vec3(0.0f, 0.0f, 1.1f);
    return parts;
}

} // namespace Shapes
} // namespace Engine::Render
