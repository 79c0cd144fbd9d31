/*
 * Drops two equal boxes inside the walls and turns collision events of the first into a text drawn
 * on it. Load registers the screen as a listener on geom1; the geometry then calls SendMessage,
 * which updates the shared `colliding` flag, and DrawScene reads that flag through GetLabel on the
 * next frame. The registration does not own the screen, so the destructor has to remove it.
 */
#include "demo/scenes/Demo13Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TCollisionEventArgs.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo shows some basic collision event handling.",
    "The white box's collision event is registered with an",
    "external object that overrides the SendMessage() method.",
    "All Zentrik Objects have a SendMessage() method, which",
    "allows the user to implement collision handling with very",
    "little setup. View the Load() method in Demo13Screen",
    "for more details.",
    "",
    "When the two boxes collide the # in the white box turns to",
    "a number 1 and is 0 otherwise.",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse:",
    "  -Hold down left button and drag",
};

}  // namespace

Demo13Screen::Demo13Screen() : TDemoScreen({"Collision Event Handling", kDetails}) {}

Demo13Screen::~Demo13Screen()
{
    // geom1 is null until Load has run, so a screen that was never opened has nothing to
    // unregister.
    if (geom1) {
        geom1->ClearListeners();
    }
}

void Demo13Screen::Load()
{
    const int32_t width = TWindowContext::ScreenWidth;
    const int32_t height = TWindowContext::ScreenHeight;
    LoadPhysics(Vector2(0.0f, 200.0f));
    const Vector2 centre(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);

    border = TBorder::CreateAroundWindow();
    border->Load(*physics);

    body1 = TBodyFactory::CreateRectangleBody(physics.get(), 100.0f, 100.0f, 1.0f);
    body2 = TBodyFactory::CloneBody(physics.get(), *body1);
    body1->SetPosition(Vector2(centre.X - 200.0f, 200.0f));
    body2->SetPosition(Vector2(centre.X + 200.0f, 200.0f));
    DriveWithKeys(body1, Force, Torque);

    geom1 = TGeomFactory::CreateRectangleGeom(physics.get(), body1, 100.0f, 100.0f, std::nullopt, 0.0f, -1.0f);
    // SendMessage recognises the black box by this pointer, so replacing geom2 later would make it
    // ignore the new partner.
    geom2 = TGeomFactory::CreateRectangleGeom(physics.get(), body2, 100.0f, 100.0f, std::nullopt, 0.0f, -1.0f);

    boxTex = TSceneDrawing::CreateRectangleTexture(100, 100, TColor::White, TColor::Black, 1, 1, 1);
    boxTex2 = TSceneDrawing::CreateRectangleTexture(100, 100, TColor::Black, TColor::White, 1, 1, 1);

    // The listener is this screen itself, held without ownership: the screen owns the world
    // the box lives in, so an owning reference would keep both alive for ever.
    geom1->AddCollisionEventListener(std::shared_ptr<TObject>(std::shared_ptr<TObject>(), this));
}

// The message is taken as the geometry and the context as the event's arguments. The flag holds
// the latest matching event, not a count: a collision with geom2 sets 1, a following collision
// with a wall leaves it at 1, and the exit event from geom2 sets it back to 0.
TObject* Demo13Screen::SendMessage(TObject* message, TObject* context)
{
    // A dynamic_cast of a null pointer or of another type gives null, so both cases end in the
    // check below.
    const auto* args = dynamic_cast<const TCollisionEventArgs*>(context);
    auto* geometry = dynamic_cast<TGeom*>(message);
    // Without usable arguments the flag stays as it was. The answer is still the geometry if the
    // message was one, and null otherwise.
    if (args == nullptr || geometry == nullptr) {
        return geometry;
    }
    // Partners are compared by address, so a wall never matches even if its shape or settings were
    // the same.
    if (args->geom2 == geom2.get()) {
        colliding = args->isExiting != 0 ? 0 : 1;
    }
    return geometry;
}

void Demo13Screen::DrawScene(float)
{
    border->Draw();
    TSceneDrawing::DrawTexture(*boxTex, *geom1);
    TSceneDrawing::DrawTexture(*boxTex2, *geom2);
    TSceneDrawing::ResetTransform();

    // The label sits centred on the white box and stays upright while the box turns.
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    const Vector2 position = geom1->GetPosition();
    const std::string text = GetLabel();
    // With the origin on the box, the text can be placed by offsets from the box's centre. The
    // rotation is set to zero separately, as the label takes only the position from the box.
    graphics.SetOrigin(position.X, position.Y);
    graphics.SetRotation(0.0f);
    graphics.SetColor(0, 0, 0);
    // Shifting by half the text's size puts its middle on the origin: a text 80 wide starts at
    // -40.
    graphics.DrawText(text, static_cast<float>(-(platform::Graphics::TextWidth(text) / 2)),
                      static_cast<float>(-(platform::Graphics::TextHeight(text) / 2)));
    // The graphics object is shared, so origin, rotation and colour are put back for whatever
    // draws next.
    graphics.SetOrigin(0.0f, 0.0f);
    graphics.SetRotation(0.0f);
    graphics.SetColor(255, 255, 255);
}

}  // namespace velmoor::demo
