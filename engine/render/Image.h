#pragma once
// RGBA8 images in memory, loaded from and saved to PNG with stb. Pure CPU, no GL.
// Row 0 is the bottom row (GL's convention and the picture levels' one): loading flips the file's
// top-down rows, saving flips them back, so a saved image looks like the frame on screen.
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Render {

struct Image {
    int Width = 0;
    int Height = 0;
    /// Width × Height × 4 bytes, rows bottom-up.
    std::vector<uint8_t> Pixels;

    Image() = default;
    Image(int width, int height, glm::u8vec4 fill = glm::u8vec4(0));

    bool Empty() const { return Width <= 0 || Height <= 0; }
    /// The pixel at (x, y), y from the bottom; out-of-range reads give transparent black.
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 value);
    /// The pixel as 0..1 floats.
    glm::vec4 AtFloat(int x, int y) const;

    /// Reads a PNG (or any format stb knows) as RGBA8; none plus a log line naming the file on failure.
    static std::optional<Image> Load(const std::filesystem::path& file);
    /// Decodes an encoded image held in memory; `label` names it in the log line on failure.
    static std::optional<Image> Decode(const uint8_t* data, size_t size, const std::string& label);
    /// Writes the image as a PNG; false plus a log line on failure.
    bool SavePng(const std::filesystem::path& file) const;
};

} // namespace Engine::Render
