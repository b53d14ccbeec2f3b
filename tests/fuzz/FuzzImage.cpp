// Images: any bytes through the PNG reader.
#include "FuzzSupport.h"

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    auto image = Engine::Render::Image::Decode(data, size, "fuzz.png");
    // Refusing the input is a valid outcome; an accepted image needs sides from 1 to MaxDimension
    // and four entries per pixel. The cast keeps the product out of int arithmetic.
    if (image &&
        (image->Width <= 0 || image->Height <= 0 || image->Width > Engine::Render::Image::MaxDimension ||
         image->Height > Engine::Render::Image::MaxDimension ||
         image->Pixels.size() != static_cast<size_t>(image->Width) * image->Height * 4))
        __builtin_trap();
    return 0;
}
