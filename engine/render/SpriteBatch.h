#pragma once
// Screen-space 2D quads for the UI canvas and debug overlays: pixels with the origin at the bottom
// left, textured or plain, tinted, optionally clipped to a rectangle (scroll views). Quads are drawn in
// submission order; consecutive quads with the same texture and clip share a draw call.
// Colours are sRGB and written as they are (no lighting, no tone mapping).
// A SpriteBatch comes from the Renderer inside an overlay pass (OverlayContext::Sprites).
#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace Engine::Render {

class Texture;

struct SpriteQuad {
    glm::vec2 Min{0.0f}, Max{0.0f};
    glm::vec2 UvMin{0.0f}, UvMax{1.0f};
    glm::vec4 Color{1.0f};
};

class SpriteBatch {
public:
    /// An axis-aligned quad; a null texture draws plain colour.
    void Draw(const SpriteQuad& quad, const Texture* texture = nullptr);
    /// A free quad (corners counter-clockwise from the bottom left), for rotated images.
    void DrawQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                  const Texture* texture = nullptr);
    /// Clips what follows to (x, y, width, height) in pixels; none removes the clip.
    void SetClipRect(std::optional<glm::ivec4> rect);
    /// Sends what is queued to the GPU (called at the end of each overlay pass too).
    void Flush();
    int DrawCalls() const { return drawCalls; }

    struct Backend;
    explicit SpriteBatch(Backend* backend) : backend(backend) {}

private:
    struct Vertex {
        glm::vec2 Position, Uv;
        glm::vec4 Color;
    };
    struct Run {
        const Texture* Tex;
        std::optional<glm::ivec4> Clip;
        size_t First, Count;
    };
    void Push(const Vertex (&v)[4], const Texture* texture);
    Backend* backend;
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    std::optional<glm::ivec4> clip;
    int drawCalls = 0;
};

} // namespace Engine::Render
