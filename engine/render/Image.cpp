/*
 * Holds RGBA8 pixels in memory and moves them to and from PNG through stb. Load reads a whole file
 * and hands its bytes to Decode, which has CheckPng inspect the raw structure before stb decodes
 * anything. CheckPng either refuses the bytes, accepts them as they are, or supplies a copy
 * without empty data chunks. Pixel access and saving share one layout: four bytes per pixel, rows
 * packed without padding, and saving takes row 0 as the bottom.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>

namespace Engine::Render {

// Negative sizes become 0, which leaves Pixels empty and makes Empty() true.
Image::Image(int width, int height, glm::u8vec4 fill)
    : Width(std::max(width, 0)), Height(std::max(height, 0)) {
    Pixels.resize(static_cast<size_t>(Width) * Height * 4);
    for (size_t i = 0; i < Pixels.size(); i += 4)
        std::memcpy(&Pixels[i], &fill, 4);
}

glm::u8vec4 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return glm::u8vec4(0);
    // The cast comes first so the product is computed in size_t rather than int. With Width 10,
    // pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &Pixels[(static_cast<size_t>(y) * Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, glm::u8vec4 value) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    uint8_t* p = &Pixels[(static_cast<size_t>(y) * Width + x) * 4];
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
}

glm::vec4 Image::AtFloat(int x, int y) const {
    return glm::vec4(At(x, y)) / 255.0f;
}

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores integers most significant byte first. Building the value bytewise works on any host
// byte order and alignment: 00 00 10 00 gives 4096.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Checks the signature, the header and the chunk list of a PNG before the library sees it. Fills
// `cleaned` when empty data chunks had to be dropped; false (logged) when the image is refused.
bool CheckPng(const uint8_t* data, size_t size, const std::string& label, std::vector<uint8_t>& cleaned) {
    if (size < sizeof(kPngSignature) || std::memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0) {
        Log::Error("image {}: not a PNG file (only PNG images are read)", label);
        return false;
    }
    // Signature, then the header chunk: length 13, "IHDR", width, height, ...
    if (size < 8 + 8 + 13 || BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        Log::Error("image {}: a PNG must start with its 13-byte IHDR header", label);
        return false;
    }
    // The check above guarantees 29 bytes, so the width at offset 16 and the height at 20 can be
    // read.
    const uint32_t width = BigEndian32(data + 16);
    const uint32_t height = BigEndian32(data + 20);
    if (width == 0 || height == 0) {
        Log::Error("image {}: the header gives an empty size ({} x {})", label, width, height);
        return false;
    }
    // Compared as unsigned: a header value of 0xFFFFFFFF is refused here instead of turning into
    // -1 as an int.
    if (width > static_cast<uint32_t>(Image::MaxDimension) ||
        height > static_cast<uint32_t>(Image::MaxDimension)) {
        Log::Error("image {}: {} x {} pixels is larger than the {} x {} limit", label, width, height,
                   Image::MaxDimension, Image::MaxDimension);
        return false;
    }
    // Walk the chunks (length, type, data, CRC). A truncated list is left to the decoder, which
    // reports it; only empty data chunks are taken out.
    size_t at = 8;
    bool dropped = false;
    std::vector<uint8_t> kept;
    // A chunk takes at least 12 bytes: length, type and CRC, 4 each. `at` never passes `size`, so
    // `size - at` cannot wrap.
    while (at + 12 <= size) {
        const uint64_t length = BigEndian32(data + at);
        // Needs 64 bits: a length of 0xFFFFFFFF plus 12 would wrap to 11 in 32 bits and pass the
        // bounds test.
        const uint64_t total = 12 + length;
        if (total > size - at) break;
        const bool emptyData = length == 0 && std::memcmp(data + at + 4, "IDAT", 4) == 0;
        // Copying starts at the first empty chunk, with everything before it. Later empty chunks
        // match neither branch and are skipped, so a file without any is not copied at all.
        if (emptyData && !dropped) {
            dropped = true;
            kept.assign(data, data + at);
        } else if (dropped && !emptyData) {
            kept.insert(kept.end(), data + at, data + at + total);
        }
        at += static_cast<size_t>(total);
    }
    if (dropped) {
        // Appends whatever the walk could not parse, so the decoder still sees a truncated tail
        // and can report it.
        kept.insert(kept.end(), data + at, data + size);
        cleaned = std::move(kept);
    }
    return true;
}

} // namespace

std::optional<Image> Image::Decode(const uint8_t* data, size_t size, const std::string& label, Rows rows) {
    // stb takes the length as an int, hence the upper limit.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Log::Error("image {}: empty or too large", label);
        return std::nullopt;
    }
    std::vector<uint8_t> cleaned;
    if (!CheckPng(data, size, label, cleaned)) return std::nullopt;
    if (!cleaned.empty()) {
        // `cleaned` is declared outside this block because `data` points into it until decoding
        // ends.
        data = cleaned.data();
        size = cleaned.size();
    }
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(rows == Rows::BottomUp ? 1 : 0);
    // Asking for 4 channels makes stb expand grey or RGB files to RGBA, so the buffer holds w * h
    // * 4 bytes whatever `channels` reports.
    uint8_t* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    // The flip flag persists for this thread, so it is reset before the result is even checked;
    // otherwise a later stb load here would inherit it.
    stbi_set_flip_vertically_on_load_thread(0);
    if (!pixels) {
        Log::Error("image {}: cannot decode ({})", label,
                   stbi_failure_reason() ? stbi_failure_reason() : "?");
        return std::nullopt;
    }
    Image img;
    img.Width = w;
    img.Height = h;
    img.Pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return img;
}

std::optional<Image> Image::Load(const std::filesystem::path& file, Rows rows) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("image {}: cannot open", file.string());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), file.string(), rows);
}

bool Image::SavePng(const std::filesystem::path& file) const {
    // Width, Height and Pixels are public and can drift apart; the size test keeps the writer from
    // reading beyond the buffer.
    if (Empty() || Pixels.size() != static_cast<size_t>(Width) * Height * 4) {
        Log::Error("png {}: image is empty", file.string());
        return false;
    }
    // Our rows are bottom-up; PNG rows are top-down. Write from the last row with a negative stride.
    const uint8_t* last = Pixels.data() + static_cast<size_t>(Height - 1) * Width * 4;
    // For a 2 x 3 image `last` is byte 16 and the stride is -8, so rows are read from bytes 16, 8
    // and 0.
    int ok = stbi_write_png(file.string().c_str(), Width, Height, 4, last, -Width * 4);
    if (!ok) Log::Error("png {}: cannot write", file.string());
    return ok != 0;
}

} // namespace Engine::Render
