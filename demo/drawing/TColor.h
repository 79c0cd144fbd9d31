#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/TObject.h"

namespace velmoor::demo {

// A colour of the application: four bytes, plus room to save the drawing layer's colour and
// alpha while this colour is set (Set and Reset are used in pairs around drawing).
//
// Packed pixels are 32-bit ARGB: alpha in bits 24..31, red 16..23, green 8..15, blue 0..7.
class TColor : public TObject {
public:
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    uint8_t A = 0;
    int32_t _r = 0;  // the drawing layer's colour and alpha saved by Set
    int32_t _g = 0;
    int32_t _b = 0;
    float _a = 0.0f;

    // Alpha first, then red, green and blue.
    static std::shared_ptr<TColor> Create(uint8_t a, uint8_t r, uint8_t g, uint8_t b);

    // Saves the drawing layer's colour and alpha, then makes this colour current
    // (alpha A / 255). Setting the same colour twice before Reset loses the first saved state.
    void Set();
    // Puts back the colour and alpha saved by Set.
    void Reset();
    // A new colour with the same bytes and the same saved state.
    std::shared_ptr<TColor> Copy() const;

    // Components of a packed pixel; they do not use the object they are called on.
    static uint32_t GetRedBytes(uint32_t pixel) { return (pixel >> 16) & 255u; }
    static uint32_t GetGreenBytes(uint32_t pixel) { return (pixel >> 8) & 255u; }
    static uint32_t GetBlueBytes(uint32_t pixel) { return pixel & 255u; }
    static uint32_t GetAlphaBytes(uint32_t pixel) { return (pixel >> 24) & 255u; }

    uint32_t GetPixel32() const { return MakePixel32(A, R, G, B); }
    // Packs the four components, each first clamped to 0..255.
    static uint32_t MakePixel32(int32_t a, int32_t r, int32_t g, int32_t b);

    std::string ToString() const override;

    // The five shared colours; created once by CreateSharedColors at start and never modified.
    static std::shared_ptr<TColor> Yellow;
    static std::shared_ptr<TColor> Black;
    static std::shared_ptr<TColor> White;
    static std::shared_ptr<TColor> DarkGray;
    static std::shared_ptr<TColor> Red;
    // Creates the shared colours in the order above; later calls keep the existing objects.
    static void CreateSharedColors();
};

}  // namespace velmoor::demo
