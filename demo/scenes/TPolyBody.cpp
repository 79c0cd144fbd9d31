/*
 * Carries a polygon from a drawn stroke to a physics body. Vertices pile up while it is drawn; a
 * check on the outline's size, width and centroid then decides whether it may be completed, which
 * builds the body, geometry and texture from the same points. A completed flag switches drawing
 * from line segments to the texture. Colours come from a palette position shared by all polygons.
 */
#include "demo/scenes/TPolyBody.h"

#include <cmath>

#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/geometry/TAABB.h"
#include "engine/geometry/TVertices.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

int32_t TPolyBody::_paletteIndex = 0;

namespace {

// The mass of a polygon per square pixel of its area.
constexpr float kAreaPerMass = 3000.0f;
// The largest cell of a polygon's distance grid: a finer grid than the box would give keeps
// the outlines of large polygons sharp.
constexpr float kMaximumGridCellSize = 10.0f;

// The modulo closes the outline: with three points, the last edge runs from point 2 back to point
// 0.
float Perimeter(const std::vector<Vector2>& outline)
{
    float length = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        length += Vector2::Distance(outline[i], outline[(i + 1) % outline.size()]);
    }
    return length;
}

}  // namespace

std::shared_ptr<TPolyBody> TPolyBody::Create()
{
    auto polygon = std::make_shared<TPolyBody>();
    const std::array<uint8_t, 4>& argb = Palette[static_cast<size_t>(_paletteIndex)];
    polygon->_color = TColor::Create(argb[0], argb[1], argb[2], argb[3]);
    polygon->_paletteSlot = _paletteIndex;
    _paletteIndex = (_paletteIndex + 1) % static_cast<int32_t>(Palette.size());
    return polygon;
}

void TPolyBody::Discard()
{
    const int32_t next = (_paletteSlot + 1) % static_cast<int32_t>(Palette.size());
    // The colour goes back only if no later polygon has taken one. A polygon in slot 2 leaves the
    // index at 3, and discarding it then restores 2; had another been created since, the index
    // would have moved on and stays.
    if (_completed == 0 && _paletteIndex == next) {
        _paletteIndex = _paletteSlot;
    }
}

void TPolyBody::AddVertex(const Vector2& point) { _vertices.push_back(point); }

std::vector<Vector2> TPolyBody::_Outline() const
{
    std::vector<Vector2> outline = _vertices;
    // A stroke that ends exactly on its start would repeat that vertex and add an edge of zero
    // length, so the duplicate goes.
    if (outline.size() > 1 && outline.back().X == outline.front().X && outline.back().Y == outline.front().Y) {
        outline.pop_back();
    }
    return outline;
}

bool TPolyBody::CanComplete() const
{
    const std::vector<Vector2> outline = _Outline();
    if (outline.size() < 3) {
        return false;
    }
    for (const Vector2& point : outline) {
        if (!std::isfinite(point.X) || !std::isfinite(point.Y)) {
            return false;
        }
    }
    auto polygon = TVertices::Create(outline);
    const float area = polygon->GetArea();
    // Twice the area over the perimeter approximates the width of a thin strip: 100 x 20 gives
    // 4000 / 240, about 16.7. The negated comparisons also reject NaN.
    if (!(area >= MinimumArea) || !(2.0f * area / Perimeter(outline) >= MinimumMeanWidth)) {
        return false;
    }
    const TAABB box = TAABB::CreateFromVertices(*polygon);
    const Vector2 centroid = polygon->GetCentroid();
    // A simple polygon's centroid always lies within its bounding box, so this turns away
    // self-crossing outlines whose centroid lands elsewhere.
    return box.GetMin().X <= centroid.X && centroid.X <= box.GetMax().X && box.GetMin().Y <= centroid.Y &&
           centroid.Y <= box.GetMax().Y;
}

// Does not test the outline itself, so call it only after CanComplete has returned true.
void TPolyBody::Complete(TPhysicsSimulator& simulator)
{
    _completed = 1;
    _vertices = _Outline();
    auto vertices = TVertices::Create(_vertices);
    // An outline of 60 x 100 pixels has area 6000 and so mass 2.
    const float mass = vertices->GetArea() / kAreaPerMass;
    _body = TBodyFactory::CreatePolygonBody(&simulator, *vertices, mass);
    _geom = TGeomFactory::CreatePolygonGeom(&simulator, _body, *vertices, std::nullopt, 0.0f, -1.0f);
    if (_geom->GetCollisionGridCellSize() > kMaximumGridCellSize) {
        _geom->SetCollisionGridCellSize(kMaximumGridCellSize);
    }
    _img = TDrawingHelper::CreatePolygonTexture(_vertices, _color);
    _img->MidHandle();
}

void TPolyBody::Draw()
{
    if (_completed != 0) {
        _DrawPhysicsObject();
        return;
    }
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    // The outline stays open here, and a single vertex draws nothing.
    for (int i = 0; i + 1 < Count(); ++i) {
        const Vector2& from = _vertices[static_cast<size_t>(i)];
        const Vector2& to = _vertices[static_cast<size_t>(i + 1)];
        graphics.DrawLine(from.X, from.Y, to.X, to.Y);
    }
}

void TPolyBody::_DrawPhysicsObject()
{
    _DrawGeom(*_geom, *_img);
    TSceneDrawing::ResetTransform();
}

void TPolyBody::_DrawGeom(const TGeom& geom, const platform::Image& image)
{
    TSceneDrawing::DrawTexture(image, geom);
}

}  // namespace velmoor::demo
