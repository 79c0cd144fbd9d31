#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "demo/drawing/TColor.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
class TPhysicsSimulator;
}  // namespace velmoor

namespace velmoor::demo {

// A polygon drawn with the mouse: an open outline while it is being drawn, then, once
// completed, a falling body with one polygon geometry and a texture of its own colour.
//
// Every new polygon takes the next colour of a palette of nine; the position in the palette is
// shared by all polygons of the run and wraps after the ninth. A stroke that is dropped gives its
// colour back (Discard), so the next polygon has the colour it would have had without it.
class TPolyBody : public TObject {
public:
    // The palette, in the order the polygons take its colours: (A, R, G, B).
    static constexpr std::array<std::array<uint8_t, 4>, 9> Palette = {{
        {255, 234, 125, 19},
        {255, 234, 255, 19},
        {255, 234, 19, 192},
        {255, 145, 234, 19},
        {255, 108, 19, 234},
        {255, 234, 19, 105},
        {255, 96, 96, 96},
        {255, 19, 234, 147},
        {255, 255, 255, 255},
    }};
    // Outlines below these sizes make no sound body (see CanComplete): less area than a square
    // of the spacing of recorded vertices, or thinner on average (twice the area over the
    // perimeter) than a few line widths.
    static constexpr float MinimumArea = 100.0f;
    static constexpr float MinimumMeanWidth = 3.0f;

    // A new, empty polygon with the next colour of the palette.
    static std::shared_ptr<TPolyBody> Create();

    // Appends a copy of the point to the outline.
    void AddVertex(const Vector2& point);
    // Whether the outline can become a sound body: at least three distinct vertices (a last
    // vertex on the first does not count), at least MinimumArea and MinimumMeanWidth, and its
    // area centroid (the body's centre) inside the outline's box. An outline crossing itself
    // folds its loops' areas together with signs; when they nearly cancel, the centroid flies
    // far off and the mass nearly vanishes, which the last two conditions refuse.
    bool CanComplete() const;
    // Turns the outline into a body, a geometry and a texture, all centred on the outline's area
    // centroid, the body and the geometry joining the simulator at its next step. Only for an
    // outline that CanComplete.
    void Complete(TPhysicsSimulator& simulator);
    // Drops a polygon that will not be completed: its palette colour goes to the next polygon
    // made, unless another polygon has taken a colour since this one (or it was completed).
    void Discard();
    // The open outline while it is being drawn (in the current colour; the closing segment is
    // not drawn), the texture on the geometry once completed.
    void Draw();

    int NextIndex(int i) const { return i + 1 == Count() ? 0 : i + 1; }
    int Count() const { return static_cast<int>(_vertices.size()); }
    int PreviousIndex(int i) const { return i == 0 ? Count() - 1 : i - 1; }

    const std::shared_ptr<TColor>& GetColor() const { return _color; }
    const std::shared_ptr<platform::Image>& GetImage() const { return _img; }
    const std::vector<Vector2>& GetVertices() const { return _vertices; }
    int32_t IsCompleted() const { return _completed; }
    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    const std::shared_ptr<TGeom>& GetGeom() const { return _geom; }

    std::string ToString() const override { return "TPolyBody"; }

private:
    void _DrawPhysicsObject();
    void _DrawGeom(const TGeom& geom, const platform::Image& image);
    // The outline without a last vertex that repeats the first (the closing edge would have no
    // length, and no direction to turn a normal from).
    std::vector<Vector2> _Outline() const;

    std::shared_ptr<TColor> _color;
    std::shared_ptr<platform::Image> _img;
    std::vector<Vector2> _vertices;  // screen coordinates, in drawing order
    int32_t _completed = 0;
    std::shared_ptr<TBody> _body;
    std::shared_ptr<TGeom> _geom;
    int32_t _paletteSlot = 0;  // the palette position of _color

    static int32_t _paletteIndex;  // the palette position of the next polygon
};

}  // namespace velmoor::demo
