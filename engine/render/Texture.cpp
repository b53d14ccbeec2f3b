/*
 * Creates, updates and frees RGBA8 OpenGL textures, and keeps an atlas whose pixels live in memory
 * until they are uploaded. Atlas edits gather into one dirty rectangle, which Upload turns into
 * either a new Texture or an Update of the existing one. Methods that configure or fill a texture
 * bind it to GL_TEXTURE_2D and leave it bound, so callers can't count on their earlier binding.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"

#include <epoxy/gl.h>

#include <cstring>

namespace Engine::Render {
namespace {

// Acts on whichever texture is bound, so bind first. A mipmap minifying filter is chosen only when
// a mip chain exists, because GL treats a texture with missing levels as incomplete. Magnifying
// has no mipmap variants.
void ApplySampling(const TextureSettings& s) {
    bool point = s.Filter == TextureFilter::Point;
    GLint minFilter = s.Mipmaps ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                : (point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = s.Wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

} // namespace

std::shared_ptr<Texture> Texture::CreateEmpty(int width, int height, const TextureSettings& settings) {
    if (width <= 0 || height <= 0) {
        Log::Error("texture: size {}x{} is empty", width, height);
        return nullptr;
    }
    // Goes through Create with a blank image, so both paths share the same checks and GL setup.
    Image blank(width, height);
    return Create(blank, settings);
}

std::shared_ptr<Texture> Texture::Create(const Image& image, const TextureSettings& settings) {
    // GL reads width × height × 4 bytes without knowing the buffer's length, so the size must
    // match exactly: a 2x2 image needs 16 bytes. The cast makes the product size_t before it can
    // overflow an int.
    if (image.Empty() || image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height * 4) {
        Log::Error("texture: image is empty or malformed");
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->size = {image.Width, image.Height};
    t->settings = settings;
    // Remembers which context owns the handle, for the destructor's check.
    t->epoch = GraphicsDevice::ContextEpoch();
    glGenTextures(1, &t->handle);
    glBindTexture(GL_TEXTURE_2D, t->handle);
    // Unpack settings belong to the context, not the texture, so values left by other uploads must
    // be replaced before the pixels are read.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, settings.Srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.Width, image.Height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    if (settings.Mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampling(settings);
    return t;
}

// The last shared_ptr may go after the context has ended. The handle then means nothing, or could
// name another texture in a newer context, so it is deleted only while its own epoch is alive.
Texture::~Texture() {
    if (handle && GraphicsDevice::IsContextAlive(epoch)) glDeleteTextures(1, &handle);
}

void Texture::Update(int x, int y, int width, int height, const uint8_t* rgba, int rowLength) {
    if (!rgba || width <= 0 || height <= 0) return;
    // A rectangle that sticks out is rejected whole, not clipped.
    if (x < 0 || y < 0 || x + width > size.x || y + height > size.y) {
        Log::Error("texture: update {}x{} at ({}, {}) is outside {}x{}", width, height, x, y, size.x, size.y);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Lets the source be a window into a wider image: GL steps rowLength pixels from one row to
    // the next but reads only width of them.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Back to tightly packed rows, so a later upload that doesn't set the row length isn't skewed.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only level 0 was written; the smaller levels would still show the old pixels.
    if (settings.Mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::SetFilter(TextureFilter filter, TextureWrap wrap) {
    settings.Filter = filter;
    settings.Wrap = wrap;
    glBindTexture(GL_TEXTURE_2D, handle);
    ApplySampling(settings);
}

AtlasTexture::AtlasTexture(int width, int height) : pixels(std::max(width, 1), std::max(height, 1)) {
    MarkDirty(0, 0, pixels.Width, pixels.Height);
}

// Clips to the atlas, then grows a single bounding box. In a 64x64 atlas, (-4, 10, 10, 10) becomes
// corners (0, 10) to (6, 20); adding (20, 0, 5, 5) gives (0, 0) to (25, 20), which also covers
// untouched pixels between them.
void AtlasTexture::MarkDirty(int x, int y, int width, int height) {
    glm::ivec2 lo = glm::max(glm::ivec2(x, y), glm::ivec2(0));
    glm::ivec2 hi = glm::min(glm::ivec2(x + width, y + height), glm::ivec2(pixels.Width, pixels.Height));
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    // A clean atlas has both corners at zero, so merging with them would stretch the box to the
    // origin.
    if (!IsDirty()) {
        dirtyMin = lo;
        dirtyMax = hi;
    } else {
        dirtyMin = glm::min(dirtyMin, lo);
        dirtyMax = glm::max(dirtyMax, hi);
    }
}

glm::ivec4 AtlasTexture::DirtyRect() const {
    if (!IsDirty()) return glm::ivec4(0);
    return {dirtyMin.x, dirtyMin.y, dirtyMax.x - dirtyMin.x, dirtyMax.y - dirtyMin.y};
}

glm::ivec4 AtlasTexture::TakeDirtyRect() {
    glm::ivec4 r = DirtyRect();
    dirtyMin = dirtyMax = glm::ivec2(0);
    return r;
}

void AtlasTexture::Write(int x, int y, const Image& source) {
    for (int row = 0; row < source.Height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= pixels.Height) continue;
        // Clips the columns: with x = -3 and a source 8 wide, x0 = 0 and x1 = 5, so 5 pixels are
        // copied starting at source column 3.
        int x0 = std::max(x, 0), x1 = std::min(x + source.Width, pixels.Width);
        if (x1 <= x0) continue;
        std::memcpy(&pixels.Pixels[(static_cast<size_t>(ty) * pixels.Width + x0) * 4],
                    &source.Pixels[(static_cast<size_t>(row) * source.Width + (x0 - x)) * 4],
                    static_cast<size_t>(x1 - x0) * 4);
    }
    MarkDirty(x, y, source.Width, source.Height);
}

void AtlasTexture::Resize(int width, int height) {
    Image next(std::max(width, 1), std::max(height, 1));
    int w = std::min(next.Width, pixels.Width);
    // Rows are copied one by one because the two images have different strides.
    for (int row = 0; row < std::min(next.Height, pixels.Height); ++row)
        std::memcpy(&next.Pixels[static_cast<size_t>(row) * next.Width * 4],
                    &pixels.Pixels[static_cast<size_t>(row) * pixels.Width * 4], static_cast<size_t>(w) * 4);
    pixels = std::move(next);
    texture.reset();
    // Cleared before marking, since a rectangle from a larger atlas could reach outside the new
    // size and MarkDirty would merge it in.
    dirtyMin = dirtyMax = glm::ivec2(0);
    MarkDirty(0, 0, pixels.Width, pixels.Height);
}

std::shared_ptr<Texture> AtlasTexture::Upload() {
    lastUploadBytes = 0;
    TextureSettings s;
    s.Mipmaps = false;
    s.Srgb = true;
    s.Wrap = TextureWrap::Clamp;
    if (!texture || texture->Size() != glm::ivec2(pixels.Width, pixels.Height)) {
        texture = Texture::Create(pixels, s);
        lastUploadBytes = pixels.Pixels.size();
        // The whole image was just sent, so nothing is pending.
        dirtyMin = dirtyMax = glm::ivec2(0);
        return texture;
    }
    if (!IsDirty()) return texture;
    glm::ivec4 r = TakeDirtyRect();
    // Points at the rectangle's first pixel inside the full image. For (4, 2, 3, 5) in an atlas 64
    // wide that is byte (2 * 64 + 4) * 4 = 528, and 3 * 5 * 4 = 60 bytes count as uploaded.
    texture->Update(r.x, r.y, r.z, r.w, &pixels.Pixels[(static_cast<size_t>(r.y) * pixels.Width + r.x) * 4],
                    pixels.Width);
    lastUploadBytes = static_cast<size_t>(r.z) * r.w * 4;
    return texture;
}

} // namespace Engine::Render
