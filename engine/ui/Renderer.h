#pragma once
// The UI's OpenGL renderer (GL 3.3 core or GL ES 3.0, GLSL kept within ES 3.0):
// draws a DrawList over whatever the 3D renderer drew, without depth, with
// premultiplied alpha blending, one draw call per batch (scissor for clipped
// batches). Sprite pages are uploaded when they are new or changed; text
// atlas pages are uploaded whole when new and then by their dirty regions.
// The fragment shader draws rounded rectangles and soft shadows from a signed
// distance (antialiased over one pixel), text coverage with an optional
// outline (dilation inside the glyph's own texels), colour emoji, sprites,
// and greys out on request. Needs a current GL context; nothing here runs
// headless. Leaves depth test and face culling off, premultiplied blending on,
// scissor off, no program or vertex array bound.
#include "engine/ui/DrawList.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine::UI {

class UIRenderer {
public:
    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    /// Compiles the shaders and makes the buffers; false (and a log line) on failure.
    bool Init(bool gles);
    /// Draws the list into the current framebuffer of width x height pixels.
    void Draw(const DrawList& list, int width, int height);
    /// Frees the GL objects (the context must still be current).
    void Shutdown();
    /// Draw calls of the last Draw.
    int LastDrawCalls() const { return drawCalls; }

private:
    void UploadGlyphPages();
    unsigned SpriteTexture(const TexturePage& page);

    unsigned program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    int uScreen = -1, uSprite = -1, uGlyph = -1, uGlyphTexel = -1;
    size_t indexQuads = 0;
    struct Texture {
        unsigned id = 0;
        uint64_t version = 0;
        int unusedFrames = 0;
    };
    std::unordered_map<uint64_t, Texture> spriteTextures;
    std::vector<unsigned> glyphTextures;
    int glyphPageSize = 0;
    int drawCalls = 0;
};

} // namespace Engine::UI
