#pragma once
// GPU textures (RGBA8, sRGB colour by default) and the CPU-backed atlas that the text system writes
// glyphs into: it keeps its pixels in memory and uploads only the rectangle that changed since the
// last upload. Texture calls need the device's context current; AtlasTexture's CPU side does not.
#include "engine/render/Image.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace Engine::Render {

struct TextureSettings {
    TextureFilter Filter = TextureFilter::Bilinear;
    TextureWrap Wrap = TextureWrap::Repeat;
    bool Mipmaps = true;
    /// Colour pictures are sRGB; data such as glyph coverage is linear.
    bool Srgb = true;
};

class Texture {
public:
    /// Uploads an image; none plus a log line for an empty image.
    static std::shared_ptr<Texture> Create(const Image& image, const TextureSettings& settings = {});
    /// A texture of the given size filled with transparent black.
    static std::shared_ptr<Texture> CreateEmpty(int width, int height, const TextureSettings& settings = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    unsigned Handle() const { return handle; }
    glm::ivec2 Size() const { return size; }
    const TextureSettings& Settings() const { return settings; }
    /// Replaces a rectangle of pixels; `rowLength` is the source row length in pixels (0 = width).
    void Update(int x, int y, int width, int height, const uint8_t* rgba, int rowLength = 0);
    void SetFilter(TextureFilter filter, TextureWrap wrap);

private:
    Texture() = default;
    unsigned handle = 0;
    glm::ivec2 size{0};
    TextureSettings settings;
    uint64_t epoch = 0;
};

/// An RGBA8 texture with a CPU copy, uploaded by dirty rectangle (for glyph atlases).
class AtlasTexture {
public:
    AtlasTexture(int width, int height);

    int Width() const { return pixels.Width; }
    int Height() const { return pixels.Height; }
    /// The CPU pixels (rows bottom-up); call MarkDirty for what you change.
    Image& Pixels() { return pixels; }
    const Image& Pixels() const { return pixels; }
    /// Copies an image in at (x, y) (clipped to the atlas) and marks it dirty.
    void Write(int x, int y, const Image& source);
    /// Adds a rectangle to what the next upload sends.
    void MarkDirty(int x, int y, int width, int height);
    /// Grows or shrinks the atlas, keeping the pixels that still fit; everything becomes dirty.
    void Resize(int width, int height);
    bool IsDirty() const { return dirtyMax.x > dirtyMin.x && dirtyMax.y > dirtyMin.y; }
    /// The rectangle the next upload sends, as (x, y, width, height).
    glm::ivec4 DirtyRect() const;
    /// Returns the dirty rectangle (x, y, width, height) and clears it; Upload calls it.
    glm::ivec4 TakeDirtyRect();
    /// Uploads what changed (creating the GPU texture on first use) and returns the texture. Needs GL.
    std::shared_ptr<Texture> Upload();
    /// Bytes sent by the last Upload (0 when nothing was dirty).
    size_t LastUploadBytes() const { return lastUploadBytes; }
    std::shared_ptr<Texture> GpuTexture() const { return texture; }

private:
    Image pixels;
    glm::ivec2 dirtyMin{0}, dirtyMax{0};
    std::shared_ptr<Texture> texture;
    size_t lastUploadBytes = 0;
};

} // namespace Engine::Render
