/*
 * Paints line, rectangle, circle and polygon textures pixel by pixel, and draws an image at a
 * geometry's position and rotation. The texture builders share one pattern: size the image, write
 * packed ARGB pixels between Lock and Unlock, and return it. Polygon filling and the point test
 * both rest on EdgeWinding and the nonzero winding rule. A change to its comparisons therefore
 * changes both, and must be matched in the row loop of CreatePolygonTexture, which repeats part of
 * them.
 */
#include "demo/drawing/TDrawingHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "demo/drawing/TWindowContext.h"
#include "engine/dynamics/TGeom.h"
#include "engine/geometry/TAABB.h"
#include "engine/geometry/TVertices.h"
#include "engine/math/MathHelper.h"

namespace velmoor::demo {

namespace {

// Conversion to an integer towards zero.
int Truncate(float value) { return static_cast<int>(value); }

// A channel blended from the fill towards the border and truncated.
int32_t LerpChannel(uint8_t fill, uint8_t border, float t)
{
    return Truncate(MathHelper::Lerp(static_cast<float>(fill), static_cast<float>(border), t));
}

uint32_t BlendedPixel(const TColor& fill, const TColor& border, float t)
{
    // The result is opaque whatever alpha the two colours have. A t of 0 gives the fill and 1 the
    // border.
    return TColor::MakePixel32(255, LerpChannel(fill.R, border.R, t), LerpChannel(fill.G, border.G, t),
                               LerpChannel(fill.B, border.B, t));
}

// What the edge from a to b adds to the winding count of the point, whose ray is cast to the
// right: +1 or -1 (by the edge's direction) for an edge the ray crosses, 0 for one it misses.
int EdgeWinding(const Vector2& a, const Vector2& b, const Vector2& point)
{
    // An edge with both ends at or left of the point cannot cross a ray going right.
    if (!(a.X > point.X || b.X > point.X)) {
        return 0;
    }
    // The end with the smaller Y is excluded and the other included, so a ray through a vertex
    // where the outline passes on counts it once, not twice. Horizontal edges satisfy neither
    // test.
    const bool upward = a.Y < point.Y && point.Y <= b.Y;
    const bool downward = b.Y < point.Y && point.Y <= a.Y;
    if (!upward && !downward) {
        return 0;
    }
    // The sign of this cross product tells on which side of the edge the point lies. For a (0, 0)
    // and b (10, 10), the point (2, 5) gives 50 - 20 = 30, so the edge is crossed and adds -1; (7,
    // 5) gives -20 and adds 0. A point exactly on the edge gives 0 and is not counted, so a
    // rectangle's left side is inside and its right side outside.
    const float s = (b.X - a.X) * (point.Y - a.Y) - (point.X - a.X) * (b.Y - a.Y);
    if (a.Y > b.Y) {
        return s < 0.0f ? 1 : 0;
    }
    return s > 0.0f ? -1 : 0;
}

}  // namespace

void TDrawingHelper::DrawGeom(const TGeom& geom, const platform::Image& image)
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    // Origin and rotation are global to the drawing layer, so both are saved here and put back
    // after the draw.
    float originX = 0.0f;
    float originY = 0.0f;
    graphics.GetOrigin(originX, originY);
    const float rotation = graphics.GetRotation();
    const Vector2 position = geom.GetPosition();
    // With the origin on the geometry, the image is drawn at (0, 0) and turns about that point.
    // The rotation is converted because the layer takes degrees.
    graphics.SetOrigin(position.X, position.Y);
    graphics.SetRotation(MathHelper::ToDegrees(geom.GetRotation()));
    graphics.DrawImage(image, 0.0f, 0.0f);
    graphics.SetOrigin(originX, originY);
    graphics.SetRotation(rotation);
}

std::shared_ptr<platform::Image> TDrawingHelper::CreateLineTexture(int thickness, const std::shared_ptr<TColor>& color)
{
    // One transparent row is added above and below the coloured ones: thickness 3 gives 5 rows
    // with the middle three coloured. A thickness of 0 or less leaves just the two transparent
    // rows.
    const int height = std::max(thickness, 0) + 2;
    auto image = platform::Image::Create(2, height);
    image->Lock();
    image->Clear(color->GetPixel32());
    for (int x = 0; x < 2; ++x) {
        image->WritePixel(x, 0, 0u);
        image->WritePixel(x, height - 1, 0u);
    }
    image->Unlock();
    return image;
}

std::shared_ptr<platform::Image> TDrawingHelper::CreateRectangleTexture(int width, int height,
                                                                        const std::shared_ptr<TColor>& color,
                                                                        const std::shared_ptr<TColor>& borderColor,
                                                                        int borderWidth, int borderOuterTransitionWidth,
                                                                        int borderInnerTransitionWidth)
{
    // Negative widths count as 0, which leaves out that part of the frame.
    const int outer = std::max(borderOuterTransitionWidth, 0);
    const int solid = std::max(borderWidth, 0);
    const int inner = std::max(borderInnerTransitionWidth, 0);
    const int rings = outer + solid + inner;
    const TColor& fill = *color;
    const TColor& border = *borderColor;

    // The ring colours, ring 0 being the outermost.
    std::vector<uint32_t> ringColor(static_cast<size_t>(rings));
    for (int k = 0; k < outer; ++k) {
        // The outermost ring is fully transparent and alpha rises inwards: 4 outer rings get 0,
        // 63, 127 and 191. Multiplying before dividing keeps the integer division from giving 0
        // for each ring.
        ringColor[static_cast<size_t>(k)] = TColor::MakePixel32(255 * k / outer, border.R, border.G, border.B);
    }
    for (int k = outer; k < outer + solid; ++k) {
        ringColor[static_cast<size_t>(k)] = border.GetPixel32();
    }
    for (int m = 0; m < inner; ++m) {
        // Dividing by inner + 1 leaves out both pure colours, which the neighbouring rings already
        // have: 3 inner rings get t 0.75, 0.5 and 0.25.
        const float t = 1.0f - static_cast<float>(m + 1) / static_cast<float>(inner + 1);
        ringColor[static_cast<size_t>(outer + solid + m)] = BlendedPixel(fill, border, t);
    }

    auto image = platform::Image::Create(width, height);
    image->Lock();
    const uint32_t fillPixel = fill.GetPixel32();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The ring is the distance to the nearest image side: in a 10 by 6 image, pixel (2, 4)
            // has min(2, 4, 7, 1) = 1. Pixels deeper than the last ring get the fill.
            const int ring = std::min({x, y, width - 1 - x, height - 1 - y});
            image->WritePixel(x, y, ring < rings ? ringColor[static_cast<size_t>(ring)] : fillPixel);
        }
    }
    image->Unlock();
    return image;
}

std::shared_ptr<platform::Image> TDrawingHelper::CreateCircleTexture(int radius, const std::shared_ptr<TColor>& color,
                                                                     const std::shared_ptr<TColor>& borderColor,
                                                                     int borderWidth, int borderOuterTransitionWidth,
                                                                     int borderInnerTransitionWidth)
{
    const TColor& fill = *color;
    const TColor& border = *borderColor;
    const float q = static_cast<float>(radius);
    const float w = static_cast<float>(borderWidth);
    const float o = static_cast<float>(borderOuterTransitionWidth);
    const float i = static_cast<float>(borderInnerTransitionWidth);
    // The even side puts the centre between pixels and leaves a transparent margin of two pixels
    // all round: radius 3 gives side 10 and centre 4.5.
    const int side = 2 * (radius + 2);
    const float centre = static_cast<float>(side - 1) / 2.0f;
    const uint32_t borderPixel = border.GetPixel32();
    const uint32_t fillPixel = fill.GetPixel32();

    auto image = platform::Image::Create(side, side);
    image->Lock();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float d = std::sqrt(dx * dx + dy * dy);
            uint32_t pixel = fillPixel;
            // The bands are tested from the outside in, each relying on the earlier tests having
            // failed. With radius 4 and all widths 1, d above 4 is transparent, 3 to 4 fades,
            // between 2 and 3 is border, 1 to 2 blends and below 1 is fill.
            if (d > q) {
                pixel = 0u;
            } else if (d >= q - o) {
                // The rim fades out to transparency; without an outer transition it is plain border.
                pixel = borderOuterTransitionWidth > 0
                            ? TColor::MakePixel32(Truncate(255.0f * (1.0f - (d - (q - o)) / o)), border.R, border.G,
                                                  border.B)
                            : borderPixel;
            } else if (d > q - w - o) {
                pixel = borderPixel;
            } else if (d >= q - w - o - i) {
                // Dividing by i + 1 keeps t below 1 and avoids a division by zero when there is no
                // inner transition.
                pixel = BlendedPixel(fill, border, (d - (q - w - o - i)) / (i + 1.0f));
            }
            image->WritePixel(x, y, pixel);
        }
    }
    image->Unlock();
    return image;
}

std::shared_ptr<platform::Image> TDrawingHelper::CreatePolygonTexture(const std::vector<Vector2>& vertices,
                                                                      const std::shared_ptr<TColor>& color)
{
    auto polygon = TVertices::Create(vertices);
    const Vector2 centroid = polygon->GetCentroid();
    // Moving the centroid to (0, 0) makes it the middle of the image, whose pixel (x, y) stands
    // for the point (x - halfWidth, y - halfHeight).
    polygon->Translate(Vector2(-centroid.X, -centroid.Y));
    const TAABB box = TAABB::CreateFromVertices(*polygon);
    const Vector2 min = box.GetMin();
    const Vector2 max = box.GetMax();
    // The larger reach on either side sets both halves, so the centroid stays central even for a
    // lopsided polygon: X from -3.7 to 6.9 gives halfWidth 6 and width 12.
    const int halfWidth = Truncate(std::max(std::fabs(min.X), std::fabs(max.X)));
    const int halfHeight = Truncate(std::max(std::fabs(min.Y), std::fabs(max.Y)));
    const int width = 2 * halfWidth;
    const int height = 2 * halfHeight;

    auto image = platform::Image::Create(width, height);
    image->Lock();
    image->Clear(0u);
    const uint32_t pixel = color->GetPixel32();
    // Row by row rather than pixel by pixel, with the same pixels as IsPointInPolygon gives each
    // one. On a row, an edge counts for a pixel only left of where the edge crosses the row: its
    // test against the point (x - halfWidth, row) is a float expression monotonic in x, so the
    // pixels it counts for are the first k of the row, k found by bisection with that very test.
    // windingEnds[k] takes back the edge's count where its run ends.
    std::vector<int> windingEnds(static_cast<size_t>(width) + 1);
    const int count = polygon->Count();
    for (int y = 0; y < height; ++y) {
        const float rowY = static_cast<float>(y - halfHeight);
        std::fill(windingEnds.begin(), windingEnds.end(), 0);
        int winding = 0;
        for (int index = 0; index < count; ++index) {
            const Vector2& a = (*polygon)[index];
            const Vector2& b = (*polygon)[polygon->NextIndex(index)];
            // This must match the row test in EdgeWinding, because the count below is added
            // without asking again whether the edge spans the row.
            if (!((a.Y < rowY && rowY <= b.Y) || (b.Y < rowY && rowY <= a.Y))) {
                continue;
            }
            int counted = 0;
            int uncounted = width;
            // Pixels before counted are known to count and those from uncounted on are known not
            // to; the search ends when the two meet. A result of width lands in the extra last
            // element of windingEnds, which the pixel loop never reads.
            while (counted < uncounted) {
                const int x = counted + (uncounted - counted) / 2;
                if (EdgeWinding(a, b, Vector2(static_cast<float>(x - halfWidth), rowY)) != 0) {
                    counted = x + 1;
                } else {
                    uncounted = x;
                }
            }
            const int edgeWinding = a.Y > b.Y ? 1 : -1;
            winding += edgeWinding;
            windingEnds[static_cast<size_t>(counted)] -= edgeWinding;
        }
        for (int x = 0; x < width; ++x) {
            // Ended runs are taken back before the test, so pixel k is already outside its edge's
            // run. With halfWidth 6 and vertical sides at X -3 and 2, the runs are 3 and 8 pixels
            // long with opposite signs; they cancel up to x 2, and pixels 3 to 7 are painted.
            winding += windingEnds[static_cast<size_t>(x)];
            if (winding != 0) {
                image->WritePixel(x, y, pixel);
            }
        }
    }
    image->Unlock();
    return image;
}

bool TDrawingHelper::IsPointInPolygon(const TVertices& vertices, const Vector2& point)
{
    int winding = 0;
    const int count = vertices.Count();
    for (int index = 0; index < count; ++index) {
        winding += EdgeWinding(vertices[index], vertices[vertices.NextIndex(index)], point);
    }
    // Testing for nonzero accepts either vertex order and keeps areas that the outline winds round
    // twice inside. An empty polygon contains no point.
    return winding != 0;
}

}  // namespace velmoor::demo
