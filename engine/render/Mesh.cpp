/*
 * Turns CPU mesh data into one interleaved vertex buffer and one index buffer behind a vertex
 * array object, and deletes them again. Create validates the data first, then derives bounds and
 * smoothed normals, then uploads. The context epoch stored at upload lets the destructor tell
 * whether the GL names still belong to a living context.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"

#include <epoxy/gl.h>

namespace Engine::Render {

std::shared_ptr<Mesh> Mesh::Create(const MeshData& data, std::string name) {
    std::string why;
    // IsValid leaves `why` empty when it passes, so an empty `why` here means sound arrays without
    // indices. The interleaving loop relies on this check for the array lengths.
    if (!data.IsValid(&why) || data.Indices.empty()) {
        Log::Error("mesh {}: {}", name.empty() ? "(unnamed)" : name, why.empty() ? "no triangles" : why);
        return nullptr;
    }
    std::shared_ptr<Mesh> m(new Mesh());
    m->name = std::move(name);
    m->epoch = GraphicsDevice::ContextEpoch();
    data.Bounds(m->boundsMin, m->boundsMax);
    std::vector<glm::vec3> smooth = data.ComputeSmoothNormals();
    // Interleaved: position, normal, uv, smoothed normal (11 floats).
    std::vector<float> v;
    v.reserve(data.VertexCount() * 11);
    for (size_t i = 0; i < data.VertexCount(); ++i) {
        const auto &p = data.Positions[i], &n = data.Normals[i], &s = smooth[i];
        const auto& uv = data.UVs[i];
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, s.x, s.y, s.z});
    }
    glGenVertexArrays(1, &m->vao);
    glGenBuffers(1, &m->vbo);
    glGenBuffers(1, &m->ibo);
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    // The bound vertex array records this index buffer, so it has to be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Indices.size() * sizeof(uint32_t)),
                 data.Indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 11 * sizeof(float);
    // Offsets count floats: location 3 starts at 8 * 4 = 32 bytes of a 44-byte stride.
    auto attr = [&](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
    };
    attr(0, 3, 0);
    attr(1, 3, 3);
    attr(2, 2, 6);
    attr(3, 3, 8);
    glBindVertexArray(0);
    m->indexCount = static_cast<int>(data.Indices.size());
    return m;
}

Mesh::~Mesh() {
    // GL names die with their context, and a newer context may have handed out the same numbers
    // for other objects.
    if (!GraphicsDevice::IsContextAlive(epoch)) return;
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
}

} // namespace Engine::Render
