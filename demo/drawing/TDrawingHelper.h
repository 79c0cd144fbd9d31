#pragma once

#include <memory>
#include <vector>

#include "demo/drawing/TColor.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TGeom;
class TVertices;
}  // namespace velmoor

namespace velmoor::demo {

// Textures generated in memory, pixel by pixel, and drawing a texture on a geometry.
//
// The generators write every pixel of the new image exactly once, from its integer coordinates
// alone, and leave the image's handle at its top-left corner (callers that draw a texture
// centred mid-handle it). Images are drawn with bilinear filtering and clamped edges, so the
// transparent margins the generators leave smooth the edges of turned and scaled textures.
class TDrawingHelper : public TObject {
public:
    TDrawingHelper() = delete;

    // Draws the image (whatever its handle) at the geometry's position, turned by the
    // geometry's rotation; the drawing layer's origin and rotation are restored afterwards.
    static void DrawGeom(const TGeom& geom, const platform::Image& image);

    // A strip 2 pixels wide: `thickness` rows of the colour between two transparent rows.
    static std::shared_ptr<platform::Image> CreateLineTexture(int thickness, const std::shared_ptr<TColor>& color);

    // A filled rectangle whose rim, from the outside in, fades in over
    // `borderOuterTransitionWidth` rings, is solid border for `borderWidth` rings, and blends from
    // border to fill over `borderInnerTransitionWidth` opaque rings.
    static std::shared_ptr<platform::Image> CreateRectangleTexture(int width, int height,
                                                                   const std::shared_ptr<TColor>& color,
                                                                   const std::shared_ptr<TColor>& borderColor,
                                                                   int borderWidth, int borderOuterTransitionWidth,
                                                                   int borderInnerTransitionWidth);

    // A filled disc of the radius in a square image of side 2 * (radius + 2), centred on
    // (radius + 1.5, radius + 1.5), with an anti-aliased border built like the rectangle's.
    static std::shared_ptr<platform::Image> CreateCircleTexture(int radius, const std::shared_ptr<TColor>& color,
                                                                const std::shared_ptr<TColor>& borderColor,
                                                                int borderWidth, int borderOuterTransitionWidth,
                                                                int borderInnerTransitionWidth);

    // The polygon filled with the colour, in an image centred on the polygon's area centroid
    // (so drawn mid-handled at the centroid it shows the polygon in place). The points may be
    // in any coordinates; the caller's points are not changed. Needs at least three points
    // enclosing a non-zero area.
    static std::shared_ptr<platform::Image> CreatePolygonTexture(const std::vector<Vector2>& vertices,
                                                                 const std::shared_ptr<TColor>& color);

    // The non-zero winding rule, counting the edges crossed by a ray cast to the right.
    static bool IsPointInPolygon(const TVertices& vertices, const Vector2& point);
};

}  // namespace velmoor::demo
