/*
 * Draws a simulator's state as an overlay, in two stages. The Load methods turn the stored colours
 * and sizes into brushes and the panel texture; the Draw methods then walk the simulator's lists
 * of geoms, bodies, arbiters, controllers and joints afresh on each call and place those brushes
 * at world positions. Load therefore has to run before the first Draw, which Create sees to.
 * Springs and joints are picked out of their mixed lists by dynamic_cast, and kinds without a
 * matching branch are passed over.
 */
#include "demo/debugview/TPhysicsSimulatorView.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/controllers/TFixedLinearSpring.h"
#include "engine/controllers/TLinearSpring.h"
#include "engine/joints/TFixedRevoluteJoint.h"
#include "engine/joints/TPinJoint.h"
#include "engine/joints/TRevoluteJoint.h"
#include "engine/joints/TSliderJoint.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

// Sets only the colours; the brushes, the panel texture and the simulator stay null. A view built
// directly rather than through Create needs a simulator and a Load before it can draw.
TPhysicsSimulatorView::TPhysicsSimulatorView()
    : _aabbColor(TColor::Create(150, 0, 0, 0)),
      _verticeColor(TColor::Create(150, 0, 50, 0)),
      _edgeColor(TColor::Create(150, 0, 0, 0)),
      _gridColor(TColor::Create(150, 0, 0, 0)),
      _coordinateAxisColor(TColor::Create(150, 0, 0, 0)),
      _contactColor(TColor::Create(150, 255, 0, 0)),
      _revoluteJointColor(TColor::Create(200, 0, 0, 0)),
      _pinJointColor(TColor::Create(200, 0, 0, 0)),
      _sliderJointColor(TColor::Create(200, 0, 0, 0)),
      _springLineColor(TColor::Create(150, 0, 0, 0)),
      _performancePanelColor(TColor::Create(150, 0, 0, 0)),
      _performancePanelTextColor(TColor::Black)
{
}

std::shared_ptr<TPhysicsSimulatorView> TPhysicsSimulatorView::Create(std::shared_ptr<TPhysicsSimulator> physicsSimulator)
{
    auto view = std::make_shared<TPhysicsSimulatorView>();
    view->_physicsSimulator = std::move(physicsSimulator);
    // Load reads only the view's own settings, never the simulator, so it can be repeated at any
    // time to apply changed colours or sizes.
    view->Load();
    return view;
}

// Loading -----------------------------------------------------------------------------------

void TPhysicsSimulatorView::Load()
{
    // The order does not matter: each loader replaces only its own brushes or texture. After a
    // change to one kind of element, calling its loader alone is enough.
    LoadVerticeContent();
    LoadEdgeContent();
    LoadGridContent();
    LoadAABBContent();
    LoadCoordinateAxisContent();
    LoadContactContent();
    LoadPerformancePanelContent();
    LoadSpringContent();
    LoadRevoluteJointContent();
    LoadPinJointContent();
    LoadSliderJointContent();
}

void TPhysicsSimulatorView::LoadVerticeContent()
{
    _verticeCircleBrush = TCircleBrush::Create(static_cast<float>(_verticeRadius), _verticeColor, _verticeColor);
}

void TPhysicsSimulatorView::LoadEdgeContent()
{
    _edgeLineBrush = TLineBrush::Create(static_cast<float>(_edgeLineThickness), _edgeColor);
}

void TPhysicsSimulatorView::LoadGridContent()
{
    _gridCircleBrush = TCircleBrush::Create(static_cast<float>(_gridradius), _gridColor, _gridColor);
}

void TPhysicsSimulatorView::LoadAABBContent()
{
    // A thickness is stored as a whole number and becomes a float only here, as for the other line
    // brushes.
    _aabbLineBrush = TLineBrush::Create(static_cast<float>(_aabbLineThickness), _aabbColor);
}

void TPhysicsSimulatorView::LoadCoordinateAxisContent()
{
    _coordinateAxisLineBrush =
        TLineBrush::Create(static_cast<float>(_coordinateAxisLineThickness), _coordinateAxisColor);
}

void TPhysicsSimulatorView::LoadContactContent()
{
    _contactCircleBrush = TCircleBrush::Create(static_cast<float>(_contactRadius), _contactColor, _contactColor);
}

void TPhysicsSimulatorView::LoadPerformancePanelContent()
{
    // Drawn by its top-left corner: the handle stays there.
    _performancePanelTexture = TDrawingHelper::CreateRectangleTexture(
        _performancePanelWidth, _performancePanelHeight, _performancePanelColor, _performancePanelColor, 1, 1, 1);
}

void TPhysicsSimulatorView::LoadSpringContent()
{
    _springLineBrush = TLineBrush::Create(static_cast<float>(_springLineThickness), _springLineColor);
    // The dots have a fixed radius of 2; the spring thickness setting changes only the line. The
    // colour setting applies to both.
    _springCircleBrush = TCircleBrush::Create(2.0f, _springLineColor, _springLineColor);
}

void TPhysicsSimulatorView::LoadRevoluteJointContent()
{
    _revoluteJointLineBrush = TLineBrush::Create(static_cast<float>(_revoluteJointLineThickness), _revoluteJointColor);
    // The anchor marker is 10 by 10 whatever the line thickness is; the pin and slider joints use
    // the same fixed size.
    _revoluteJointRectangleBrush = TRectangleBrush::Create(10, 10, _revoluteJointColor, _revoluteJointColor);
}

void TPhysicsSimulatorView::LoadPinJointContent()
{
    _pinJointLineBrush = TLineBrush::Create(static_cast<float>(_pinJointLineThickness), _pinJointColor);
    _pinJointRectangleBrush = TRectangleBrush::Create(10, 10, _pinJointColor, _pinJointColor);
}

void TPhysicsSimulatorView::LoadSliderJointContent()
{
    _sliderJointLineBrush = TLineBrush::Create(static_cast<float>(_sliderJointLineThickness), _sliderJointColor);
    _sliderJointRectangleBrush = TRectangleBrush::Create(10, 10, _sliderJointColor, _sliderJointColor);
}

// Drawing -----------------------------------------------------------------------------------

void TPhysicsSimulatorView::Draw()
{
    // Edges and vertices share one pass over the geoms, so either flag starts it and the method
    // tests each flag again. Any value other than 0 counts as enabled.
    if (_enableVerticeView != 0 || _enableEdgeView != 0) {
        DrawVerticesAndEdges();
    }
    if (_enableGridView != 0) {
        DrawGrid();
    }
    if (_enableAABBView != 0) {
        DrawAABB();
    }
    if (_enableCoordinateAxisView != 0) {
        DrawCoordinateAxis();
    }
    if (_enableContactView != 0) {
        DrawContacts();
    }
    if (_enableSpringView != 0) {
        DrawSprings();
    }
    if (_enableRevoluteJointView != 0) {
        DrawRevoluteJoints();
    }
    if (_enablePinJointView != 0) {
        DrawPinJoints();
    }
    if (_enableSliderJointView != 0) {
        DrawSliderJoints();
    }
    // Comes last so that the panel covers the other elements instead of being drawn over by them.
    if (_enablePerformancePanelView != 0) {
        DrawPerformancePanel();
    }
}

void TPhysicsSimulatorView::DrawVerticesAndEdges()
{
    for (const std::shared_ptr<TGeom>& geom : _physicsSimulator->GetGeomList()) {
        const TVertices& world = *geom->GetWorldVertices();
        // The count comes from the local vertices but indexes the world ones, so the two lists
        // must have the same length.
        const int n = geom->GetLocalVertices()->Count();
        for (int i = 0; i < n; ++i) {
            if (_enableEdgeView != 0) {
                // The index wraps to close the polygon: with three vertices the edges are 0-1, 1-2
                // and 2-0.
                _edgeLineBrush->Draw(world[i], world[i + 1 < n ? i + 1 : 0]);
            }
            if (_enableVerticeView != 0) {
                _verticeCircleBrush->Draw(world[i]);
            }
        }
    }
}

void TPhysicsSimulatorView::DrawGrid()
{
    for (const std::shared_ptr<TGeom>& geom : _physicsSimulator->GetGeomList()) {
        const std::shared_ptr<const TGrid>& grid = geom->GetGrid();
        // A geom need not have a distance grid; those without one are skipped.
        if (!grid) {
            continue;
        }
        for (const Vector2& point : grid->GetPoints()) {
            // Grid points are kept in the geom's own frame, so each is converted at every draw to
            // follow the geom as it moves.
            _gridCircleBrush->Draw(geom->GetWorldPosition(point));
        }
    }
}

void TPhysicsSimulatorView::DrawAABB()
{
    for (const std::shared_ptr<TGeom>& geom : _physicsSimulator->GetGeomList()) {
        const TAABB& aabb = geom->GetAABB();
        const Vector2 min = aabb.GetMin();
        const Vector2 max = aabb.GetMax();
        // The two missing corners mix the coordinates of min and max, and the four lines then run
        // round the box. For min (10, 20) and max (50, 40) they are (50, 20) and (10, 40); "top"
        // is the side with the smaller Y.
        const Vector2 topRight(max.X, min.Y);
        const Vector2 bottomLeft(min.X, max.Y);
        _aabbLineBrush->Draw(min, topRight);
        _aabbLineBrush->Draw(topRight, max);
        _aabbLineBrush->Draw(max, bottomLeft);
        _aabbLineBrush->Draw(bottomLeft, min);
    }
}

void TPhysicsSimulatorView::DrawCoordinateAxis()
{
    // The division is done in whole numbers before the conversion: a length of 20 gives arms of
    // 10, and 21 gives 10 as well, so an odd length is drawn one shorter.
    const float half = static_cast<float>(_coordinateAxisLineLength / 2);
    for (const std::shared_ptr<TBody>& body : _physicsSimulator->GetBodyList()) {
        // The ends are given in the body's frame and converted, so the cross moves and turns with
        // the body and shows its rotation as well as its place.
        const Vector2 left = body->GetWorldPosition(Vector2(-half, 0.0f));
        const Vector2 right = body->GetWorldPosition(Vector2(half, 0.0f));
        const Vector2 top = body->GetWorldPosition(Vector2(0.0f, -half));
        const Vector2 bottom = body->GetWorldPosition(Vector2(0.0f, half));
        _coordinateAxisLineBrush->Draw(left, right);
        _coordinateAxisLineBrush->Draw(top, bottom);
    }
}

void TPhysicsSimulatorView::DrawContacts()
{
    for (const std::shared_ptr<TArbiter>& arbiter : _physicsSimulator->GetArbiterList()) {
        // An arbiter can hold several contacts, and each gets its own dot.
        for (const TContact* contact : arbiter->GetContactList()) {
            _contactCircleBrush->Draw(contact->Position);
        }
    }
}

void TPhysicsSimulatorView::DrawSprings()
{
    for (const std::shared_ptr<TController>& controller : _physicsSimulator->GetControllerList()) {
        // A fixed spring has one body: its attach point there is local and has to be converted,
        // while the other end is already a world position and is used as it is.
        if (auto* fixedSpring = dynamic_cast<TFixedLinearSpring*>(controller.get())) {
            fixedSpring->GetBody()->GetWorldPositionRef(fixedSpring->GetBodyAttachPoint(),
                                                        _body1AttachPointInWorldCoordinates);
            _worldAttachPoint.Set(fixedSpring->GetWorldAttachPoint());
            DrawSpring(_body1AttachPointInWorldCoordinates, _worldAttachPoint);
        } else if (auto* spring = dynamic_cast<TLinearSpring*>(controller.get())) {
            // Here both attach points are local, each to its own body, so each is converted by the
            // body it belongs to.
            _attachPoint1.Set(spring->GetAttachPoint1());
            _attachPoint2.Set(spring->GetAttachPoint2());
            spring->GetBody1()->GetWorldPositionRef(_attachPoint1, _body1AttachPointInWorldCoordinates);
            spring->GetBody2()->GetWorldPositionRef(_attachPoint2, _body2AttachPointInWorldCoordinates);
            DrawSpring(_body1AttachPointInWorldCoordinates, _body2AttachPointInWorldCoordinates);
        }
        // Angular springs and fluid controllers have nothing to show here.
    }
}

void TPhysicsSimulatorView::DrawSpring(const Vector2& p1, const Vector2& p2)
{
    _springCircleBrush->Draw(p1);
    _springCircleBrush->Draw(p2);
    for (const float t : {0.25f, 0.5f, 0.75f}) {
        // The points lie at fixed fractions of the way: from (0, 0) to (100, 0) they are at X 25,
        // 50 and 75. The parameters are references and _vectorTemp1 is overwritten on each turn,
        // so a caller must not pass that member as p1 or p2.
        Vector2::LerpRef(p1, p2, t, _vectorTemp1);
        _springCircleBrush->Draw(_vectorTemp1);
    }
    _springLineBrush->Draw(p1, p2);
}

void TPhysicsSimulatorView::DrawRevoluteJoints()
{
    for (const std::shared_ptr<TJoint>& joint : _physicsSimulator->GetJointList()) {
        // A joint fixed to the world has just its anchor marked. One between two bodies also gets
        // a line from the anchor to each body's position.
        if (auto* fixedJoint = dynamic_cast<TFixedRevoluteJoint*>(joint.get())) {
            _revoluteJointRectangleBrush->Draw(fixedJoint->GetAnchor());
        } else if (auto* revoluteJoint = dynamic_cast<TRevoluteJoint*>(joint.get())) {
            const Vector2 anchor = revoluteJoint->GetCurrentAnchor();
            _revoluteJointRectangleBrush->Draw(anchor);
            _revoluteJointLineBrush->Draw(anchor, revoluteJoint->GetBody1()->GetPosition());
            _revoluteJointLineBrush->Draw(anchor, revoluteJoint->GetBody2()->GetPosition());
        }
    }
}

void TPhysicsSimulatorView::DrawPinJoints()
{
    for (const std::shared_ptr<TJoint>& joint : _physicsSimulator->GetJointList()) {
        // The line joins the two anchors rather than the body positions, so its length shows the
        // current distance between the anchors.
        if (auto* pinJoint = dynamic_cast<TPinJoint*>(joint.get())) {
            const Vector2 anchor1 = pinJoint->GetWorldAnchor1();
            const Vector2 anchor2 = pinJoint->GetWorldAnchor2();
            _pinJointRectangleBrush->Draw(anchor1);
            _pinJointRectangleBrush->Draw(anchor2);
            _pinJointLineBrush->Draw(anchor1, anchor2);
        }
    }
}

void TPhysicsSimulatorView::DrawSliderJoints()
{
    for (const std::shared_ptr<TJoint>& joint : _physicsSimulator->GetJointList()) {
        // Drawn in the same way as a pin joint but with the slider's own brushes, so the two kinds
        // can be coloured apart.
        if (auto* sliderJoint = dynamic_cast<TSliderJoint*>(joint.get())) {
            const Vector2 anchor1 = sliderJoint->GetWorldAnchor1();
            const Vector2 anchor2 = sliderJoint->GetWorldAnchor2();
            _sliderJointRectangleBrush->Draw(anchor1);
            _sliderJointRectangleBrush->Draw(anchor2);
            _sliderJointLineBrush->Draw(anchor1, anchor2);
        }
    }
}

void TPhysicsSimulatorView::DrawPerformancePanel()
{
    // The background goes first, so that the text lands on top of it. At its default place and
    // size it spans X 100 to 320 and Y 110 to 260, and the seven lines, 15 apart from Y 110 to
    // 200, start inside it.
    TWindowContext::GetGraphics().DrawImage(*_performancePanelTexture, _performancePanelPosition.X,
                                   _performancePanelPosition.Y);
    // The lines keep their place in the window wherever the panel is.
    const TPhysicsSimulator& physics = *_physicsSimulator;
    DrawPanelLine(_updateTotal, physics.UpdateTime, 110.0f);
    DrawPanelLine(_cleanUp, physics.CleanUptime, 125.0f);
    DrawPanelLine(_broadPhaseCollision, physics.BroadPhaseCollisionTime, 140.0f);
    DrawPanelLine(_narrowPhaseCollision, physics.NarrowPhaseCollisionTime, 155.0f);
    DrawPanelLine(_applyForces, physics.ApplyForcesTime, 170.0f);
    DrawPanelLine(_applyImpulses, physics.ApplyImpulsesTime, 185.0f);
    DrawPanelLine(_updatePosition, physics.UpdatePositionsTime, 200.0f);
}

void TPhysicsSimulatorView::DrawPanelLine(const std::string& label, int32_t value, float y)
{
    // Written into the view's own buffer, so a frame of the panel allocates nothing. The labels
    // are the view's short constants; a longer one set by a caller is cut to fit.
    constexpr size_t kNumberRoom = 12;  // "-2147483648"
    // The buffer has 96 bytes and 12 are set aside for the number, so at most 84 bytes of a label
    // are kept. The longest int32_t takes 11 characters, which leaves one to spare.
    const size_t labelLength = std::min(label.size(), sizeof(_lineText) - kNumberRoom);
    std::memcpy(_lineText, label.data(), labelLength);
    // The error code needs no check, since the reserved room fits every int32_t. to_chars writes
    // no terminating null, so the text's length is taken from the returned end: "Update Total: "
    // with 1234 gives 14 + 4 = 18 characters.
    char* const end = std::to_chars(_lineText + labelLength, _lineText + sizeof(_lineText), value).ptr;
    // The text points into _lineText, which the next panel line overwrites, so it is good only for
    // this call.
    DrawString(std::string_view(_lineText, static_cast<size_t>(end - _lineText)), Vector2(110.0f, y));
}

void TPhysicsSimulatorView::DrawString(std::string_view text, const Vector2& position)
{
    TWindowContext::GetGraphics().DrawText(text, position.X, position.Y);
}

// Changes flags alone, so it takes effect at the next Draw without a Load, and single views can be
// enabled again afterwards.
void TPhysicsSimulatorView::JustShowPerformancePanel()
{
    _enableAABBView = 0;
    _enableContactView = 0;
    _enableCoordinateAxisView = 0;
    _enableEdgeView = 0;
    _enableGridView = 0;
    _enableVerticeView = 0;
    _enableRevoluteJointView = 0;
    _enableSpringView = 0;
    _enablePerformancePanelView = 1;
}

}  // namespace velmoor::demo
