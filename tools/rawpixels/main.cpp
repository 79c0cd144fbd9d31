// velmoor-rawpixels: decodes a PNG with the desktop's decoder (libpng) and writes its pixels as a
// raw pixel file (platform/RawPixels.h), which the browser build embeds in place of the PNG.
//     velmoor-rawpixels IN.png OUT.raw
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "platform/RawPixels.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: velmoor-rawpixels IN.png OUT.raw\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "velmoor-rawpixels: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!velmoor::platform::Png::Decode(png, width, height, argb)) {
        std::fprintf(stderr, "velmoor-rawpixels: %s is not a readable PNG picture\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> raw;
    velmoor::platform::RawPixels::Encode(width, height, argb, raw);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "velmoor-rawpixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
