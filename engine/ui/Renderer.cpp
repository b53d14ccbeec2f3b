/*
 * Turns a DrawList into OpenGL calls. Draw first brings the cached glyph and sprite textures up to
 * date, grows the shared index buffer if needed, uploads the vertices, then walks the batches in
 * list order. One shader program serves all of them: the kind of shape and its figures travel in
 * the vertices, so a change of kind needs no change of state. Init has to succeed before Draw does
 * anything; a non-zero program marks that state, and Shutdown sets it back to zero.
 */
#include "engine/ui/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace Engine::UI {
namespace {

// Positions arrive in pixels with the origin at the bottom left and become clip coordinates here:
// on a 1920 x 1080 target, (960, 540) / uScreen * 2 - 1 gives (0, 0), the centre. The flat outputs
// take one vertex's value for the whole triangle, so the four vertices of a quad should carry the
// same figures there. The #version line is put in front by Init.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aColor2;
layout(location = 6) in vec4 aShape;
layout(location = 7) in vec4 aExtra;
uniform vec2 uScreen;
out vec2 vUV;
out vec2 vLocal;
flat out vec2 vHalf;
out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vShape;
flat out vec4 vExtra;
void main() {
    vUV = aUV;
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vColor2 = aColor2;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape.w picks the mode: 1 sprite, 2 rounded box, 3 rounded box with sprite, 4 shadow, 5 glyph
// coverage, 6 coloured glyph, otherwise plain vColor. vShape.x is the corner radius, y the border
// or outline width, z the blur; vExtra.x is the strength of the greying. RoundBox is negative
// inside and zero on the edge: for b = (50, 20), r = 8 and p = (50, 0), q is (8, -12) and the
// result 8 + 0 - 8 = 0. Glyph modes reuse vLocal and vHalf as UV limits. The output is
// premultiplied, which Draw's blend function relies on.
const char* kFragment = R"(
in vec2 vUV;
in vec2 vLocal;
flat in vec2 vHalf;
in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vShape;
flat in vec4 vExtra;
uniform sampler2D uSprite;
uniform sampler2D uGlyph;
uniform float uGlyphTexel;
out vec4 fragColor;

float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Glyph coverage, zero outside the glyph's own texels (vLocal = top-left, vHalf = bottom-right).
float Coverage(vec2 uv) {
    if (uv.x < vLocal.x || uv.y < vLocal.y || uv.x > vHalf.x || uv.y > vHalf.y) return 0.0;
    return texture(uGlyph, uv).a;
}

float Dilate(vec2 uv, float radius) {
    float m = Coverage(uv);
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 0.39269908;
        vec2 d = vec2(cos(a), sin(a)) * uGlyphTexel;
        m = max(m, Coverage(uv + d * radius));
        if ((i & 1) == 0) m = max(m, Coverage(uv + d * radius * 0.5));
    }
    return m;
}

void main() {
    int mode = int(vShape.w + 0.5);
    vec4 c = vColor;
    if (mode == 1) {
        c *= texture(uSprite, vUV);
    } else if (mode == 2 || mode == 3) {
        float r = min(vShape.x, min(vHalf.x, vHalf.y));
        float d = RoundBox(vLocal, vHalf, r);
        float aa = max(fwidth(d), 1e-4);
        float cover = clamp(0.5 - d / aa, 0.0, 1.0);
        vec4 fill = c;
        if (mode == 3) fill *= texture(uSprite, vUV);
        if (vShape.y > 0.0) {
            float inner = clamp(0.5 - (d + vShape.y) / aa, 0.0, 1.0);
            fill = mix(vColor2, fill, inner);
        }
        c = vec4(fill.rgb, fill.a * cover);
    } else if (mode == 4) {
        float r = min(vShape.x, min(vHalf.x, vHalf.y));
        float d = RoundBox(vLocal, vHalf, r);
        float blur = max(vShape.z, 1e-3);
        c.a *= 1.0 - smoothstep(-blur, blur, d);
    } else if (mode == 5) {
        float cov = Coverage(vUV);
        if (vShape.y > 0.0) {
            float o = Dilate(vUV, vShape.y);
            float fa = c.a * cov;
            float oa = vColor2.a * o;
            float a = fa + oa * (1.0 - fa);
            vec3 rgb = a > 0.0 ? (c.rgb * fa + vColor2.rgb * oa * (1.0 - fa)) / a : c.rgb;
            c = vec4(rgb, a);
        } else {
            c.a *= cov;
        }
    } else if (mode == 6) {
        vec4 t = vec4(0.0);
        if (!(vUV.x < vLocal.x || vUV.y < vLocal.y || vUV.x > vHalf.x || vUV.y > vHalf.y)) t = texture(uGlyph, vUV);
        c = vec4(t.rgb, t.a * c.a);
    }
    if (vExtra.x > 0.0) {
        float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = mix(c.rgb, vec3(l * 0.75 + 0.08), vExtra.x);
    }
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// Makes an RGBA8 texture from tightly packed rows and leaves it bound on the active texture unit.
GLuint MakeTexture(int w, int h, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Unpack settings belong to the context, not to the texture. A row length or skip left by a
    // partial upload would make GL read the wrong pixels here.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // There are no mipmaps, and GL's default minifying filter wants them: without this line the
    // texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace

UIRenderer::~UIRenderer() {
    Shutdown();
}

// On failure program stays 0, so Draw and Shutdown return at once.
bool UIRenderer::Init(bool gles) {
    // GLSL wants #version ahead of all other code, so the header goes in front of both sources.
    std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    program = Render::BuildShaderProgram(header + kVertex, header + kFragment, "UI");
    if (!program) return false;
    uScreen = glGetUniformLocation(program, "uScreen");
    uSprite = glGetUniformLocation(program, "uSprite");
    uGlyph = glGetUniformLocation(program, "uGlyph");
    uGlyphTexel = glGetUniformLocation(program, "uGlyphTexel");

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The vertex array object remembers this index buffer binding. It doesn't remember the
    // GL_ARRAY_BUFFER binding itself; each glVertexAttribPointer call below captures the buffer
    // bound at that moment, so vbo has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(UIVertex);
    auto f = [&](GLuint loc, int n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    f(0, 2, offsetof(UIVertex, position));
    f(1, 2, offsetof(UIVertex, uv));
    f(2, 2, offsetof(UIVertex, local));
    f(3, 2, offsetof(UIVertex, halfSize));
    glEnableVertexAttribArray(4);
    // Colours are four bytes each; GL_TRUE normalises them, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UIVertex, color)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UIVertex, color2)));
    f(6, 4, offsetof(UIVertex, shape));
    f(7, 4, offsetof(UIVertex, extra));
    glBindVertexArray(0);

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    // Stands in where a batch has no sprite or glyph page: multiplying by white leaves the vertex
    // colour as it is, and both samplers have a valid texture.
    white = MakeTexture(1, 1, whitePixel);
    return true;
}

// The check makes a second call harmless, so the destructor can follow an explicit Shutdown. If
// the destructor is the first to get here, the context must still be current then.
void UIRenderer::Shutdown() {
    if (!program) return;
    for (auto& [id, t] : spriteTextures)
        glDeleteTextures(1, &t.id);
    spriteTextures.clear();
    if (!glyphTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(glyphTextures.size()), glyphTextures.data());
    glyphTextures.clear();
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    program = vao = vbo = ibo = white = 0;
    // A later Init makes a new, empty index buffer; a stale count would stop Draw from filling it.
    indexQuads = 0;
}

// Brings the glyph textures in line with the atlas; the index in glyphTextures is the atlas page
// number.
void UIRenderer::UploadGlyphPages() {
    Text::GlyphAtlas& atlas = TextService::Get().Atlas();
    int size = atlas.PageSize();
    // Existing textures have the old size, so they all go and the loop below makes them again from
    // the full pages.
    if (size != glyphPageSize && !glyphTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(glyphTextures.size()), glyphTextures.data());
        glyphTextures.clear();
    }
    glyphPageSize = size;
    // Pages from this index on are created in this call and already hold the latest pixels. With 2
    // textures and 3 atlas pages, fresh is 2: regions of page 2 are skipped below, those of pages
    // 0 and 1 are uploaded.
    size_t fresh = glyphTextures.size();
    while (static_cast<int>(glyphTextures.size()) < atlas.PageCount()) {
        int page = static_cast<int>(glyphTextures.size());
        glyphTextures.push_back(MakeTexture(size, size, atlas.PagePixels(page)));
    }
    for (const Text::DirtyRegion& d : atlas.TakeDirtyRegions()) {
        if (d.Page < 0 || d.Page >= static_cast<int>(glyphTextures.size())) continue;
        if (static_cast<size_t>(d.Page) >= fresh) continue; // uploaded whole just now
        if (d.Rect.Empty()) continue;
        glBindTexture(GL_TEXTURE_2D, glyphTextures[static_cast<size_t>(d.Page)]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The source pointer is the start of the whole page, so GL has to know its row length and
        // where the rectangle begins. In a page 1024 wide, a region at (64, 32) starts at pixel 32
        // * 1024 + 64 = 32832.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, size);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, d.Rect.X);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, d.Rect.Y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, d.Rect.X, d.Rect.Y, d.Rect.W, d.Rect.H, GL_RGBA, GL_UNSIGNED_BYTE,
                        atlas.PagePixels(d.Page));
    }
    // SpriteTexture's update sets the alignment but not these three, so they must be back at zero
    // before it runs.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// Returns the texture of a page, uploading it when it is new or its version differs. A new map
// entry has id 0, which means not made yet. The update writes into the existing storage, so a page
// has to keep its size under the same id.
unsigned UIRenderer::SpriteTexture(const TexturePage& page) {
    Texture& t = spriteTextures[page.Id()];
    t.unusedFrames = 0;
    if (!t.id) {
        t.id = MakeTexture(page.Width(), page.Height(), page.Pixels().data());
        t.version = page.Version();
    } else if (t.version != page.Version()) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.Width(), page.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        page.Pixels().data());
        t.version = page.Version();
    }
    return t.id;
}

void UIRenderer::Draw(const DrawList& list, int width, int height) {
    // Reset before the early returns, so LastDrawCalls gives 0 when nothing is drawn.
    drawCalls = 0;
    if (!program || width <= 0 || height <= 0) return;
    UploadGlyphPages();
    // All entries age first, then SpriteTexture puts those of this list back to 0. The reverse
    // order would age the pages in use too.
    for (auto& [id, t] : spriteTextures)
        ++t.unusedFrames;
    for (const auto& page : list.Pages())
        SpriteTexture(*page);
    // Textures of pages no frame has drawn for a while go (they come back when drawn again).
    for (auto it = spriteTextures.begin(); it != spriteTextures.end();) {
        // A page goes at the 301st Draw in a row without it. erase returns the next iterator, as
        // the erased one is no longer valid.
        if (it->second.unusedFrames > 300) {
            glDeleteTextures(1, &it->second.id);
            it = spriteTextures.erase(it);
        } else {
            ++it;
        }
    }
    if (list.Batches().empty()) return;

    size_t quads = list.QuadCount();
    // The index pattern is the same for any list, so the buffer is refilled only when it is too
    // short. Doubling keeps refills rare: with room for 100 quads, a list of 120 makes room for
    // 200.
    if (quads > indexQuads) {
        size_t n = std::max(quads, indexQuads * 2);
        std::vector<uint32_t> idx(n * 6);
        for (size_t q = 0; q < n; ++q) {
            // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6 and
            // 4, 6, 7.
            uint32_t b = static_cast<uint32_t>(q * 4);
            uint32_t* p = &idx[q * 6];
            p[0] = b;
            p[1] = b + 1;
            p[2] = b + 2;
            p[3] = b;
            p[4] = b + 2;
            p[5] = b + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        indexQuads = n;
    }

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shader has already multiplied colour by alpha, so the source factor is one. Red at half
    // alpha leaves the shader as (0.5, 0, 0, 0.5) and is added to half of what lies below.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(uScreen, static_cast<float>(width), static_cast<float>(height));
    // These numbers must match the texture units the batch loop activates.
    glUniform1i(uSprite, 0);
    glUniform1i(uGlyph, 1);
    // One texel in UV units, which turns the outline radius from texels into UV.
    glUniform1f(uGlyphTexel, glyphPageSize > 0 ? 1.0f / static_cast<float>(glyphPageSize) : 0.0f);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UIVertex)),
                 list.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);

    for (const DrawBatch& b : list.Batches()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.sprite ? SpriteTexture(*b.sprite) : white);
        glActiveTexture(GL_TEXTURE1);
        GLuint glyph = white;
        // A page number outside the texture list, such as a negative one, falls back to white.
        if (b.glyphPage >= 0 && b.glyphPage < static_cast<int>(glyphTextures.size()))
            glyph = glyphTextures[static_cast<size_t>(b.glyphPage)];
        glBindTexture(GL_TEXTURE_2D, glyph);
        if (b.clipped) {
            // Rounds outwards so partly covered pixels are kept: a clip from 10.3 to 50.2 becomes
            // 10 to 51, 41 pixels wide. A negative size would be a GL error, hence the max with 0.
            int x0 = static_cast<int>(std::floor(b.clip.X)), y0 = static_cast<int>(std::floor(b.clip.Y));
            int x1 = static_cast<int>(std::ceil(b.clip.XMax())),
                y1 = static_cast<int>(std::ceil(b.clip.YMax()));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The last argument is a byte offset into the index buffer: firstQuad 3 starts at 3 * 6 *
        // 4 = 72.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
        ++drawCalls;
    }
    // The scissor also limits glClear, so leaving it on could cut the next clear down to the last
    // batch's clip.
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace Engine::UI
