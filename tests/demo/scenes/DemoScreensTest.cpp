// The demos as a user meets them: opened from the menu behind their pause screen,
// resumed, paused again with Escape, left with "Quit Demo" and opened again on a new world.
#include <functional>
#include <set>

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/scenes/Demo1Screen.h"
#include "demo/scenes/Demo2Screen.h"
#include "demo/scenes/Demo3Screen.h"
#include "demo/scenes/Demo4Screen.h"
#include "demo/scenes/Demo6Screen.h"
#include "demo/scenes/Demo7Screen.h"
#include "demo/scenes/ScreenCatalogue.h"
#include "support/DemoFixture.h"

namespace velmoor::demo::test {
namespace {

// One row for each demo that the tests below loop over. drivenBody casts the screen by reference,
// so a row whose number opens another class throws std::bad_cast instead of handing back a null
// body.
struct DemoCase {
    int number;
    std::string title;
    std::vector<std::string> details;
    // The body the keys drive.
    std::function<std::shared_ptr<TBody>(TDemoScreen&)> drivenBody;
    // The wall frame lies inside the window, over its edges.
    bool framed = false;
};

// Starts with an empty string because the blank line that sets the mouse section apart is itself
// one of the lines compared.
const std::vector<std::string> kMouseLines = {"", "Mouse:", "  -Hold down left button and drag"};

// Takes the list by value, so the mouse lines are appended to the row's own copy and kMouseLines
// stays shared and unchanged.
std::vector<std::string> Lines(std::vector<std::string> lines, bool withMouse)
{
    if (withMouse) {
        lines.insert(lines.end(), kMouseLines.begin(), kMouseLines.end());
    }
    return lines;
}

// The texts are compared line by line and character by character, so double spaces, trailing
// spaces and odd spellings here are part of the expectation. Demo 7 writes out its mouse section
// because its heading is "Mouse" without the colon, which Lines would not give; it is also the one
// row that sets framed.
std::vector<DemoCase> Cases()
{
    return {
        {1, "Basic Geometry",
         Lines({"This demo shows a single body with no geometry", "attached.", "", "Keyboard:",
                "  -Rotate : left and right arrows", "  -Move : A,S,D,W"},
               false),
         [](TDemoScreen& s) { return dynamic_cast<Demo1Screen&>(s).rectangleBody; }},
        {2, "Two Bodies with Geometry",
         Lines({"This demo shows two bodies each with a single geometry", "object attached.", "", "Keyboard:",
                "  -Rotate : left and right arrows", "  -Move : A,S,D,W"},
               true),
         [](TDemoScreen& s) { return dynamic_cast<Demo2Screen&>(s)._rectBody; }},
        {3, "Static Bodies and offset geometries",
         Lines({"This demo shows a single body with multiple geometry", "objects attached.  The yellow circles are offset",
                "from the bodies center. The body itself is created", "using 'CreateRectangleBody' so that it's moment of",
                "inertia is that of a rectangle.", "", "This demo also shows the use of static bodies.", "", "Keyboard:",
                "  -Rotate : left and right arrows", "  -Move : A,S,D,W"},
               true),
         [](TDemoScreen& s) { return dynamic_cast<Demo3Screen&>(s).agent->agentBody; }},
        {4, "Stacked Bodies",
         Lines({"This demo shows the stacking stability of the engine.", "It shows a stack of rectangular bodies stacked in",
                "the shape of a pyramid.", "", "Keyboard:", "  -Rotate : left and right arrows", "  -Move : A,S,D,W"},
               true),
         [](TDemoScreen& s) { return dynamic_cast<Demo4Screen&>(s).agent->agentBody; }},
        {6, "Linear and Angular Springs",
         Lines({"This demo shows the use of angular and linear", "springs", "",
                "The levers are connected to the walls using", "revolute joints and they each have an angular",
                "spring attached.", "The hanging squares are connected by linear", "springs.", "", "Keyboard:",
                "  -Rotate : left and right arrows", "  -Move : A,S,D,W"},
               true),
         [](TDemoScreen& s) { return dynamic_cast<Demo6Screen&>(s).agent->agentBody; }},
        {7, "Dynamic Angle Joints",
         {"This demo demonstrates the use of revolute joints ", "combined with angle joints that have a dynamic ",
          "target angle", "", "Keyboard:", "  -Rotate : left and right arrows", "  -Move : A,S,D,W", "", "Mouse",
          "  -Hold down left button and drag"},
         [](TDemoScreen& s) { return dynamic_cast<Demo7Screen&>(s).agent->agentBody; }, true},
    };
}

using DemoScreensTest = DemoTest;

TEST_F(DemoScreensTest, EachEntryOpensItsDemoPausedBehindItsTitleAndDetails)
{
    for (const DemoCase& c : Cases()) {
        // Names the demo in every failure message of this round. A failed ASSERT leaves the whole
        // test, so the demos after it are then not checked.
        SCOPED_TRACE(c.title);
        const auto demo = OpenDemo(c.number);
        ASSERT_NE(demo, nullptr);
        const auto pause = Top<TPauseScreen>();
        ASSERT_NE(pause, nullptr);
        // Order matters here: the demo lies at the bottom of the stack and the pause screen above
        // it, with the menu gone.
        EXPECT_EQ(stack(), (std::vector<std::shared_ptr<TScreen>>{demo, pause}));
        EXPECT_EQ(pause->GetTitle(), c.title);
        EXPECT_EQ(demo->GetTitle(), c.title);
        EXPECT_EQ(pause->GetDetails()->GetLines(), c.details);
        EXPECT_NE(demo->GetDetails(), demo->GetDetails());  // a new description each time
        // The world and its debug view exist, and the first update has stepped it once: the
        // bodies joined the simulator at that step.
        ASSERT_NE(demo->physics, nullptr);
        ASSERT_NE(demo->view, nullptr);
        // The view has to watch the very simulator the demo steps, not an equal one.
        EXPECT_EQ(demo->view->GetPhysicsSimulator(), demo->physics);
        EXPECT_GT(demo->physics->GetBodyList().Count(), 0);
        EXPECT_EQ(demo->physics->EnableDiagnostics, 0);
        QuitDemo();
        // The next round opens its demo from the menu, so the loop cannot go on without it.
        ASSERT_NE(Top<MainMenuScreen>(), nullptr);
    }
}

TEST_F(DemoScreensTest, ResumeRunsThePhysicsEscapeFreezesItAndTheKeysDriveTheBody)
{
    for (const DemoCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        const auto demo = OpenDemo(c.number);
        ASSERT_NE(demo, nullptr);
        const std::shared_ptr<TBody> driven = c.drivenBody(*demo);
        ASSERT_NE(driven, nullptr);
        EXPECT_TRUE(demo->physics->GetBodyList().Contains(driven));

        // Frozen behind the pause screen, keys or not.
        const WorldPose paused = WorldPose::Of(*demo->physics);
        // D is the key that moves the body further down, so an unchanged pose shows that the pause
        // stops both the stepping and the keys.
        HoldKey(platform::Key::D, 20);
        EXPECT_EQ(WorldPose::Of(*demo->physics), paused);

        // Running: D pushes the driven body to the right.
        Resume();
        // Resuming takes the pause screen off the stack instead of hiding it.
        EXPECT_EQ(stack(), std::vector<std::shared_ptr<TScreen>>{demo});
        const float x0 = driven->GetPosition().X;
        HoldKey(platform::Key::D, 30);
        // The margin of half a unit keeps a tiny drift from passing for a push.
        EXPECT_GT(driven->GetPosition().X, x0 + 0.5f);
        EXPECT_GT(driven->GetLinearVelocity().X, 0.0f);

        // Escape brings a new pause screen back and freezes the world again.
        PressEscape();
        const auto pause = Top<TPauseScreen>();
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->GetTitle(), c.title);
        // Taken only once the pause screen is up, so whatever the world did until then does not
        // count. The body was moving to the right just before Escape, so a world still running
        // would change the pose.
        const WorldPose frozen = WorldPose::Of(*demo->physics);
        Step(20);
        EXPECT_EQ(WorldPose::Of(*demo->physics), frozen);
        QuitDemo();
    }
}

TEST_F(DemoScreensTest, QuitDemoReturnsToAFreshMenuAndTheDemoOpensAgainOnANewWorld)
{
    for (const DemoCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        // Held until the end of the round, so its address cannot be reused and the comparison with
        // the fresh menu means something. The same goes for first and its physics below.
        const auto menu = Top<MainMenuScreen>();
        const auto first = OpenDemo(c.number);
        ASSERT_NE(first, nullptr);
        // Taken before resuming, at the same moment after opening as the pose of the second visit,
        // so the two can be compared for equality.
        const WorldPose start = WorldPose::Of(*first->physics);
        Resume();
        // Moves the world away from its start; otherwise a world carried over from the first visit
        // could pass for a new one.
        HoldKey(platform::Key::D, 20);
        PressEscape();
        QuitDemo();
        ASSERT_EQ(stack().size(), 1u);
        const auto fresh = Top<MainMenuScreen>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, menu);
        // Demos 1 and 2 clear their simulator when they are left; 3 and 4 just drop it.
        if (c.number <= 2) {
            EXPECT_EQ(first->physics->GetBodyList().Count(), 0);
        }

        const auto again = OpenDemo(c.number);
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, first);
        EXPECT_NE(again->physics, first->physics);
        // A different simulator in the same pose: opening a demo always builds the same start,
        // with nothing left of the earlier push.
        EXPECT_EQ(WorldPose::Of(*again->physics), start);
        QuitDemo();
    }
}

TEST_F(DemoScreensTest, ThePauseOverlayDarkensTheDemoAndShowsTheTitleTopLeftOfItsDarkerPart)
{
    for (const DemoCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        ASSERT_NE(OpenDemo(c.number), nullptr);
        DrawFrame();
        // Outside the panel the window's background (unless the walls are there); inside it,
        // above the scenes, the background under 130/255 black, then 160/255 more on the darker
        // part right of the menu.
        if (!c.framed) {
            EXPECT_EQ(Pixel(20, 20), kBackground);
        }
        const uint32_t light = Pixel(120, 400);
        const uint32_t dark = Pixel(900, 150);
        // Black at 130/255 leaves 125/255 of the colour: 233 * 125 / 255 = 114 in whole numbers.
        // The second layer leaves 95/255 of that, 114 * 95 / 255 = 42. The tolerance of 2 takes up
        // rounding in the blending.
        EXPECT_NEAR(static_cast<int>(platform::BlueOf(light)), 233 * 125 / 255, 2);
        EXPECT_NEAR(static_cast<int>(platform::BlueOf(dark)), 233 * 125 / 255 * 95 / 255, 2);
        // The title in white: its first letter's cell at (322, 92), 8 x 16 pixels a letter; the
        // panel is empty above it and right of it.
        const auto brightIn = [this](int x0, int y0, int x1, int y1) {
            // Counts over a half-open rectangle, x1 and y1 excluded. Under the first black layer
            // even a white pixel of the demo comes down to 125, so red above 200 can only come
            // from something drawn over the panel.
            int count = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    count += platform::RedOf(Pixel(x, y)) > 200 ? 1 : 0;
                }
            }
            return count;
        };
        // One past the last letter's cell: "Stacked Bodies" has 14 letters, so 322 + 112 = 434 and
        // its last cell covers x = 426 to 433.
        const int titleEnd = 322 + 8 * static_cast<int>(c.title.size());
        EXPECT_GT(brightIn(322, 92, 330, 108), 5);             // the first letter
        EXPECT_GT(brightIn(titleEnd - 8, 92, titleEnd, 108), 5);  // the last one
        EXPECT_EQ(brightIn(310, 80, titleEnd + 40, 91), 0);
        // Bright pixels here would mean a title longer than expected or shifted to the right.
        EXPECT_EQ(brightIn(titleEnd + 1, 92, titleEnd + 60, 108), 0);
        QuitDemo();
    }
}

// A plain TEST without the fixture, so it starts the application and makes a small headless window
// itself.
TEST(ScreenCatalogueTest, EveryRowMakesANewScreenOfItsOwnNumberAndUnknownNumbersMakeNone)
{
    StartApplication();
    TDemo app(platform::Window::OpenHeadless(64, 64, 100));
    std::set<int32_t> numbers;
    for (const TCatalogueEntry& entry : GetScreenCatalogue()) {
        SCOPED_TRACE(entry.number);
        // insert reports false in second when the number is already in the set, which is how a
        // duplicate row shows.
        EXPECT_TRUE(numbers.insert(entry.number).second) << "two rows for one number";
        EXPECT_TRUE(entry.number >= 0 && entry.number <= 13);
        const std::shared_ptr<TScreen> screen = CreateCatalogueScreen(entry.number);
        ASSERT_NE(screen, nullptr);
        // The first screen is still held while the second is made, so different addresses prove
        // two objects.
        EXPECT_NE(screen, CreateCatalogueScreen(entry.number));
    }
    // The loop only shows that some screen comes back; these casts tie each number to its class.
    EXPECT_NE(std::dynamic_pointer_cast<Demo1Screen>(CreateCatalogueScreen(1)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Demo2Screen>(CreateCatalogueScreen(2)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Demo3Screen>(CreateCatalogueScreen(3)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Demo4Screen>(CreateCatalogueScreen(4)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Demo6Screen>(CreateCatalogueScreen(6)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Demo7Screen>(CreateCatalogueScreen(7)), nullptr);
    // The nearest numbers on either side of the range 0 to 13 give a null pointer, not an
    // exception.
    EXPECT_EQ(CreateCatalogueScreen(-1), nullptr);
    EXPECT_EQ(CreateCatalogueScreen(14), nullptr);
}

}  // namespace
}  // namespace velmoor::demo::test
