#pragma once
// RGBA8 images in memory, loaded from and saved to PNG with stb. Pure CPU, no GL.
// Row 0 is the bottom row (GL's convention and the picture levels' one): loading flips the file's
// top-down rows, saving flips them back, so a saved image looks like the frame on screen.
//
// Decoding distrusts its input: only PNG is read (the other decoders of the image library are never
// reached, whatever the bytes say), the size in the header is checked against MaxDimension before a
// single pixel is decoded, the chunk list is walked first with every length checked, and an empty
// data chunk (legal, but a null copy inside the library) is dropped before the bytes go on. Every
// refusal is one log line naming the file.
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Render {

struct Image {
    /// Largest width or height a decoded image may have, pixels.
    static constexpr int MaxDimension = 4096;
    /// Row order of decoded pixels: ours (bottom row first) or the file's (top row first).
    enum class Rows { BottomUp, TopDown };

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

    /// Reads a PNG as RGBA8; none plus a log line naming the file on failure.
    static std::optional<Image> Load(const std::filesystem::path& file, Rows rows = Rows::BottomUp);
    /// Decodes a PNG held in memory; `label` names it in the log line on failure.
    static std::optional<Image> Decode(const uint8_t* data, size_t size, const std::string& label,
                                       Rows rows = Rows::BottomUp);
    /// Writes the image as a PNG; false plus a log line on failure.
    bool SavePng(const std::filesystem::path& file) const;
};

} // namespace Engine::Render
