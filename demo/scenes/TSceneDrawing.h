#pragma once

#include <memory>

#include "demo/drawing/TColor.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
}  // namespace velmoor

namespace velmoor::demo {

// What the demo scenes share when they make and draw their textures.
//
// Scene textures are mid-handled (drawn centred on their body), and unless a scene says
// otherwise their rim is a border of 2 pixels inside a 1-pixel fade, blended into the fill
// over 1 pixel.
class TSceneDrawing {
public:
    TSceneDrawing() = delete;

    static std::shared_ptr<platform::Image> CreateRectangleTexture(int width, int height,
                                                                   const std::shared_ptr<TColor>& color,
                                                                   const std::shared_ptr<TColor>& borderColor,
                                                                   int borderWidth = 2, int outerTransitionWidth = 1,
                                                                   int innerTransitionWidth = 1);
    static std::shared_ptr<platform::Image> CreateCircleTexture(int radius, const std::shared_ptr<TColor>& color,
                                                                const std::shared_ptr<TColor>& borderColor,
                                                                int borderWidth = 2, int outerTransitionWidth = 1,
                                                                int innerTransitionWidth = 1);

    // Moves the drawing origin to the position, turns the drawing by the rotation (radians) and
    // draws the image at the origin, so that it sits on the position and turns with it. The
    // origin and rotation stay set; ResetTransform puts them back after a group of textures.
    static void DrawTexture(const platform::Image& image, const Vector2& position, float rotation);
    static void DrawTexture(const platform::Image& image, const TBody& body);
    static void DrawTexture(const platform::Image& image, const TGeom& geom);
    // Drawing rotation 0, origin (0, 0).
    static void ResetTransform();
};

}  // namespace velmoor::demo
