/*
 * Converts colours between their four bytes, a packed pixel and the drawing layer's current colour
 * and alpha. The state that Set saves lives in the colour object itself, so nested Set and Reset
 * pairs need different objects and must close in reverse order. The shared colours are null until
 * CreateSharedColors has run.
 */
#include "demo/drawing/TColor.h"

#include "demo/drawing/TWindowContext.h"

namespace velmoor::demo {

std::shared_ptr<TColor> TColor::Yellow;
std::shared_ptr<TColor> TColor::Black;
std::shared_ptr<TColor> TColor::White;
std::shared_ptr<TColor> TColor::DarkGray;
std::shared_ptr<TColor> TColor::Red;

std::shared_ptr<TColor> TColor::Create(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    auto color = std::make_shared<TColor>();
    color->A = a;
    color->R = r;
    color->G = g;
    color->B = b;
    return color;
}

void TColor::Set()
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    int red = 0;
    int green = 0;
    int blue = 0;
    graphics.GetColor(red, green, blue);
    _r = red;
    _g = green;
    _b = blue;
    _a = graphics.GetAlpha();
    graphics.SetColor(R, G, B);
    graphics.SetAlpha(static_cast<float>(A) / 255.0f);
}

// Without an earlier Set the saved fields are still 0, so this would leave black with alpha 0
// current.
void TColor::Reset()
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    graphics.SetColor(_r, _g, _b);
    graphics.SetAlpha(_a);
}

std::shared_ptr<TColor> TColor::Copy() const { return std::make_shared<TColor>(*this); }

uint32_t TColor::MakePixel32(int32_t a, int32_t r, int32_t g, int32_t b)
{
    const auto clamp = [](int32_t v) -> uint32_t {
        if (v >= 255) {
            return 255u;
        }
        if (v <= 0) {
            return 0u;
        }
        return static_cast<uint32_t>(v);
    };
    // Clamping first keeps a component from spilling into its neighbour's bits: a 255, r 300, g
    // -5, b 16 become 255, 255, 0, 16 and pack to 0xFFFF0010.
    return (clamp(a) << 24) + (clamp(r) << 16) + (clamp(g) << 8) + clamp(b);
}

std::string TColor::ToString() const
{
    return "{A:" + std::to_string(A) + " R:" + std::to_string(R) + " G:" + std::to_string(G) +
           " B:" + std::to_string(B) + "}";
}

void TColor::CreateSharedColors()
{
    if (!Yellow) {
        Yellow = Create(255, 255, 255, 0);
    }
    if (!Black) {
        Black = Create(255, 0, 0, 0);
    }
    if (!White) {
        White = Create(255, 255, 255, 255);
    }
    if (!DarkGray) {
        DarkGray = Create(255, 169, 169, 169);
    }
    if (!Red) {
        Red = Create(255, 255, 0, 0);
    }
}

}  // namespace velmoor::demo
