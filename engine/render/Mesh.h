#pragma once
// A mesh on the GPU, uploaded once from MeshData (which stays the CPU-side truth). Holds positions,
// normals, UVs and the smoothed normals the outline pass extrudes along. Needs the context current.
#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Engine::Render {

class Mesh {
public:
    /// Uploads a mesh; none plus a log line naming `name` when the data is inconsistent.
    static std::shared_ptr<Mesh> Create(const MeshData& data, std::string name = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return name; }
    unsigned VertexArray() const { return vao; }
    int IndexCount() const { return indexCount; }
    int TriangleCount() const { return indexCount / 3; }
    glm::vec3 BoundsMin() const { return boundsMin; }
    glm::vec3 BoundsMax() const { return boundsMax; }

private:
    Mesh() = default;
    std::string name;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    uint64_t epoch = 0;
};

} // namespace Engine::Render
