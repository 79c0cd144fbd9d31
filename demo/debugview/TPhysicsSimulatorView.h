#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "demo/drawing/TCircleBrush.h"
#include "demo/drawing/TColor.h"
#include "demo/drawing/TLineBrush.h"
#include "demo/drawing/TRectangleBrush.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TPhysicsSimulator;
}

namespace velmoor::demo {

// Draws what the engine knows about a simulator over the scene: polygon edges and vertices,
// distance grid points, bounding boxes, body axes, contact points, linear springs, revolute,
// pin and slider joints, and a panel with the duration of each phase of the last step.
//
// The view only reads the simulator. It draws generated brushes and textures and its text with
// the colour and alpha the caller left current; it never changes them (a line brush leaves the
// rotation at 0 and the scale at 1, so callers draw it with the rotation reset).
//
// Colours and sizes are read by Load, which builds the brushes; a setter only stores, so a
// changed colour or size shows after the next Load. The enable flags are read by every Draw.
// Drawing a frame allocates nothing: the brushes are built once, the panel's lines are written
// into a buffer of the view, and the spring points use the scratch vectors below.
class TPhysicsSimulatorView : public TObject {
public:
    // A view of the simulator with the default settings, already loaded.
    static std::shared_ptr<TPhysicsSimulatorView> Create(std::shared_ptr<TPhysicsSimulator> physicsSimulator);

    TPhysicsSimulatorView();

    // Bounding boxes.
    const std::shared_ptr<TColor>& GetAABBColor() const { return _aabbColor; }
    void SetAABBColor(std::shared_ptr<TColor> color) { _aabbColor = std::move(color); }
    int32_t GetAABBLineThickness() const { return _aabbLineThickness; }
    void SetAABBLineThickness(int32_t thickness) { _aabbLineThickness = thickness; }
    void EnableAABBView(int32_t flag) { _enableAABBView = flag; }
    // Vertices.
    int32_t GetVerticeRadius() const { return _verticeRadius; }
    void SetVerticesRadius(int32_t radius) { _verticeRadius = radius; }
    void SetVerticeColor(std::shared_ptr<TColor> color) { _verticeColor = std::move(color); }
    const std::shared_ptr<TColor>& GetVerticeColor() const { return _verticeColor; }
    void EnableVerticeView(int32_t flag) { _enableVerticeView = flag; }
    // Edges.
    int32_t GetEdgeLineThickness() const { return _edgeLineThickness; }
    void SetEdgeLineThickness(int32_t thickness) { _edgeLineThickness = thickness; }
    const std::shared_ptr<TColor>& GetEdgeColor() const { return _edgeColor; }
    void SetEdgeColor(std::shared_ptr<TColor> color) { _edgeColor = std::move(color); }
    void EnableEdgeView(int32_t flag) { _enableEdgeView = flag; }
    // Distance grid points.
    int32_t GetGridRadius() const { return _gridradius; }
    void SetGridRadius(int32_t radius) { _gridradius = radius; }
    const std::shared_ptr<TColor>& GetGridColor() const { return _gridColor; }
    void SetGridColor(std::shared_ptr<TColor> color) { _gridColor = std::move(color); }
    void EnableGridView(int32_t flag) { _enableGridView = flag; }
    // Body axes.
    int32_t GetCoordinateAxisLineThickness() const { return _coordinateAxisLineThickness; }
    void SetCoordinateAxisLineThickness(int32_t thickness) { _coordinateAxisLineThickness = thickness; }
    const std::shared_ptr<TColor>& GetCoordinateAxisColor() const { return _coordinateAxisColor; }
    void SetCoordinateAxisColor(std::shared_ptr<TColor> color) { _coordinateAxisColor = std::move(color); }
    int32_t GetCoordinateAxisLineLength() const { return _coordinateAxisLineLength; }
    void SetCoordinateAxisLineLength(int32_t length) { _coordinateAxisLineLength = length; }
    void EnableCoordinateAxisView(int32_t flag) { _enableCoordinateAxisView = flag; }
    // Contacts.
    int32_t GetContactRadius() const { return _contactRadius; }
    void SetContactRadius(int32_t radius) { _contactRadius = radius; }
    void EnableContactView(int32_t flag) { _enableContactView = flag; }
    // Linear springs.
    const std::shared_ptr<TColor>& GetSpringLineColor() const { return _springLineColor; }
    void SetSpringLineColor(std::shared_ptr<TColor> color) { _springLineColor = std::move(color); }
    int32_t GetSpringLineThickness() const { return _springLineThickness; }
    void SetSpringLineThickness(int32_t thickness) { _springLineThickness = thickness; }
    void EnableSpringView(int32_t flag) { _enableSpringView = flag; }
    // Revolute joints.
    const std::shared_ptr<TColor>& GetRevoluteJointLineColor() const { return _revoluteJointColor; }
    void SetRevoluteJointLineColor(std::shared_ptr<TColor> color) { _revoluteJointColor = std::move(color); }
    int32_t GetRevoluteJointLineThickness() const { return _revoluteJointLineThickness; }
    void SetRevoluteJointLineThickness(int32_t thickness) { _revoluteJointLineThickness = thickness; }
    void EnableRevoluteJointView(int32_t flag) { _enableRevoluteJointView = flag; }
    // Pin joints.
    const std::shared_ptr<TColor>& GetPintJointLineColor() const { return _pinJointColor; }
    void SetPinJointLineColor(std::shared_ptr<TColor> color) { _pinJointColor = std::move(color); }
    int32_t GetPinJointLineThickness() const { return _pinJointLineThickness; }
    void SetPinJointLineThickness(int32_t thickness) { _pinJointLineThickness = thickness; }
    void EnablePinJointView(int32_t flag) { _enablePinJointView = flag; }
    // Slider joints.
    const std::shared_ptr<TColor>& GetSliderJointLineColor() const { return _sliderJointColor; }
    void SetSliderJointLineColor(std::shared_ptr<TColor> color) { _sliderJointColor = std::move(color); }
    int32_t GetSliderJointLineThickness() const { return _sliderJointLineThickness; }
    void SetSliderJointLineThickness(int32_t thickness) { _sliderJointLineThickness = thickness; }
    void EnableSliderJointView(int32_t flag) { _enableSliderJointView = flag; }
    // The timing panel.
    const std::shared_ptr<TColor>& GetPerformancePanelColor() const { return _performancePanelColor; }
    void SetPerformancePanelColor(std::shared_ptr<TColor> color) { _performancePanelColor = std::move(color); }
    const std::shared_ptr<TColor>& GetPerformancePanelTextcolor() const { return _performancePanelTextColor; }
    void SetPerformancePanelTextColor(std::shared_ptr<TColor> color) { _performancePanelTextColor = std::move(color); }
    void EnablePerformancePanelView(int32_t flag) { _enablePerformancePanelView = flag; }

    // Builds every brush and the panel texture from the current settings, replacing the ones
    // built before.
    void Load();
    void LoadSliderJointContent();
    void LoadPinJointContent();
    void LoadRevoluteJointContent();
    void LoadSpringContent();
    void LoadVerticeContent();
    void LoadEdgeContent();
    void LoadGridContent();
    void LoadAABBContent();
    void LoadCoordinateAxisContent();
    void LoadContactContent();
    void LoadPerformancePanelContent();

    // Draws the enabled elements in this order: vertices and edges, grid points, bounding boxes,
    // body axes, contacts, springs, revolute, pin and slider joints, the timing panel.
    void Draw();
    void DrawSliderJoints();
    void DrawPinJoints();
    void DrawRevoluteJoints();
    void DrawSprings();
    void DrawVerticesAndEdges();
    void DrawAABB();
    void DrawCoordinateAxis();
    void DrawContacts();
    void DrawPerformancePanel();
    void DrawGrid();
    // The text in the drawing layer's built-in font, its top-left corner at the position.
    static void DrawString(std::string_view text, const Vector2& position);

    // Only the timing panel; the pin and slider joint views keep their settings.
    void JustShowPerformancePanel();

    const std::shared_ptr<TPhysicsSimulator>& GetPhysicsSimulator() const { return _physicsSimulator; }

    std::string ToString() const override { return "TPhysicsSimulatorView"; }

    std::shared_ptr<TPhysicsSimulator> _physicsSimulator;
    std::shared_ptr<TColor> _aabbColor;
    int32_t _aabbLineThickness = 1;
    std::shared_ptr<TLineBrush> _aabbLineBrush;
    int32_t _enableAABBView = 1;
    int32_t _verticeRadius = 3;
    std::shared_ptr<TColor> _verticeColor;
    std::shared_ptr<TCircleBrush> _verticeCircleBrush;
    int32_t _enableVerticeView = 1;
    int32_t _edgeLineThickness = 1;
    std::shared_ptr<TColor> _edgeColor;
    std::shared_ptr<TLineBrush> _edgeLineBrush;
    int32_t _enableEdgeView = 1;
    int32_t _gridradius = 1;
    std::shared_ptr<TColor> _gridColor;
    std::shared_ptr<TCircleBrush> _gridCircleBrush;
    int32_t _enableGridView = 0;
    std::shared_ptr<TColor> _coordinateAxisColor;
    int32_t _coordinateAxisLineThickness = 1;
    int32_t _coordinateAxisLineLength = 20;
    std::shared_ptr<TLineBrush> _coordinateAxisLineBrush;
    int32_t _enableCoordinateAxisView = 1;
    std::shared_ptr<TColor> _contactColor;
    int32_t _contactRadius = 4;
    std::shared_ptr<TCircleBrush> _contactCircleBrush;
    int32_t _enableContactView = 1;
    std::shared_ptr<TColor> _revoluteJointColor;
    int32_t _revoluteJointLineThickness = 1;
    std::shared_ptr<TLineBrush> _revoluteJointLineBrush;
    std::shared_ptr<TRectangleBrush> _revoluteJointRectangleBrush;
    int32_t _enableRevoluteJointView = 1;
    std::shared_ptr<TColor> _pinJointColor;
    int32_t _pinJointLineThickness = 1;
    std::shared_ptr<TLineBrush> _pinJointLineBrush;
    std::shared_ptr<TRectangleBrush> _pinJointRectangleBrush;
    int32_t _enablePinJointView = 1;
    std::shared_ptr<TColor> _sliderJointColor;
    int32_t _sliderJointLineThickness = 1;
    std::shared_ptr<TLineBrush> _sliderJointLineBrush;
    std::shared_ptr<TRectangleBrush> _sliderJointRectangleBrush;
    int32_t _enableSliderJointView = 1;
    std::shared_ptr<TColor> _springLineColor;
    int32_t _springLineThickness = 1;
    std::shared_ptr<TLineBrush> _springLineBrush;
    std::shared_ptr<TCircleBrush> _springCircleBrush;
    int32_t _enableSpringView = 1;
    std::shared_ptr<TColor> _performancePanelColor;
    std::shared_ptr<TColor> _performancePanelTextColor;  // kept for callers; the text uses the current colour
    std::shared_ptr<platform::Image> _performancePanelTexture;
    int32_t _enablePerformancePanelView = 1;
    Vector2 _performancePanelPosition{100.0f, 110.0f};
    int32_t _performancePanelWidth = 220;
    int32_t _performancePanelHeight = 150;
    std::string _updateTotal = "Update Total: ";
    std::string _cleanUp = "Clean Up: ";
    std::string _broadPhaseCollision = "Broad Phase Collision: ";
    std::string _narrowPhaseCollision = "Narrow Phase Collision: ";
    std::string _applyForces = "Apply Forces: ";
    std::string _applyImpulses = "Apply Impulses: ";
    std::string _updatePosition = "Update Positions: ";
    Vector2 _body1AttachPointInWorldCoordinates;
    Vector2 _body2AttachPointInWorldCoordinates;
    Vector2 _vectorTemp1;
    Vector2 _worldAttachPoint;
    Vector2 _attachPoint1;
    Vector2 _attachPoint2;

private:
    // Draws one panel line: the label and the value, written into _lineText.
    void DrawPanelLine(const std::string& label, int32_t value, float y);
    // Draws the spring dots at p1, p2 and the three quarter points, then the line.
    void DrawSpring(const Vector2& p1, const Vector2& p2);

    char _lineText[96] = {};
};

}  // namespace velmoor::demo
