/*
 * Gives the scenes one way to make centred textures and to draw them at the pose of a body or
 * geometry. The texture makers delegate to TDrawingHelper and then set the handle to the middle;
 * the body and geometry overloads of DrawTexture pass position and rotation on to the first one.
 * That one changes the origin and rotation of the shared graphics object and leaves them so, which
 * is why a group of draws ends with ResetTransform.
 */
#include "demo/scenes/TSceneDrawing.h"

#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TGeom.h"
#include "engine/math/MathHelper.h"

namespace velmoor::demo {

std::shared_ptr<platform::Image> TSceneDrawing::CreateRectangleTexture(int width, int height,
                                                                       const std::shared_ptr<TColor>& color,
                                                                       const std::shared_ptr<TColor>& borderColor,
                                                                       int borderWidth, int outerTransitionWidth,
                                                                       int innerTransitionWidth)
{
    auto image = TDrawingHelper::CreateRectangleTexture(width, height, color, borderColor, borderWidth,
                                                        outerTransitionWidth, innerTransitionWidth);
    // Without the middle handle the image would not be centred on the point it is drawn at, and
    // would not turn about its centre.
    image->MidHandle();
    return image;
}

std::shared_ptr<platform::Image> TSceneDrawing::CreateCircleTexture(int radius, const std::shared_ptr<TColor>& color,
                                                                    const std::shared_ptr<TColor>& borderColor,
                                                                    int borderWidth, int outerTransitionWidth,
                                                                    int innerTransitionWidth)
{
    auto image = TDrawingHelper::CreateCircleTexture(radius, color, borderColor, borderWidth, outerTransitionWidth,
                                                     innerTransitionWidth);
    image->MidHandle();
    return image;
}

void TSceneDrawing::DrawTexture(const platform::Image& image, const Vector2& position, float rotation)
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    graphics.SetOrigin(position.X, position.Y);
    // Rotations arrive in radians while the graphics object takes degrees: a quarter turn of about
    // 1.571 becomes 90.
    graphics.SetRotation(MathHelper::ToDegrees(rotation));
    graphics.DrawImage(image, 0.0f, 0.0f);
}

void TSceneDrawing::DrawTexture(const platform::Image& image, const TBody& body)
{
    DrawTexture(image, body.GetPosition(), body.GetRotation());
}

void TSceneDrawing::DrawTexture(const platform::Image& image, const TGeom& geom)
{
    DrawTexture(image, geom.GetPosition(), geom.GetRotation());
}

void TSceneDrawing::ResetTransform()
{
    // Code that draws in plain screen coordinates, such as the open outline of TPolyBody, would
    // otherwise come out shifted and turned by the last texture's pose.
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    graphics.SetRotation(0.0f);
    graphics.SetOrigin(0.0f, 0.0f);
}

}  // namespace velmoor::demo
