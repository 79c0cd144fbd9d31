// Visiting the demos again and again: each visit builds a new world, and leaving it gives back
// everything the visit took (the sanitizer build's leak check sees the rest at exit).
#include "demo/scenes/ScreenCatalogue.h"
#include "support/DemoFixture.h"
#include "support/HeapCounter.h"

namespace velmoor::demo::test {
namespace {

using DemoVisitsTest = DemoTest;

TEST_F(DemoVisitsTest, VisitingEveryDemoTenTimesLeavesTheMemoryInUseFlat)
{
    // Every screen of the catalogue; the test screen (number 0) opens with F3 on the menu.
    std::vector<int> demos;
    for (const TCatalogueEntry& entry : GetScreenCatalogue()) {
        demos.push_back(entry.number);
    }
    ASSERT_GE(demos.size(), 4u);

    // One visit as a user makes it: open, run with a key held and a body dragged, the debug view
    // on for a frame, pause, quit to the menu.
    const auto visit = [this](int number) {
        const std::shared_ptr<TDemoScreen> demo = number == 0 ? OpenTestScreen() : OpenDemo(number);
        ASSERT_NE(demo, nullptr);
        const TPhysicsSimulator* world = demo->physics.get();
        Resume();
        input().PressKey(platform::Key::D);
        input().MoveMouse(512, 600);
        input().PressMouse(platform::MouseButton::Left);
        Step(10);
        input().MoveMouse(560, 500);
        Step(10);
        input().ReleaseMouse(platform::MouseButton::Left);
        input().ReleaseKey(platform::Key::D);
        HitF1();
        DrawFrame();
        PressEscape();
        DrawFrame();
        QuitDemo();
        ASSERT_NE(Top<MainMenuScreen>(), nullptr);
        EXPECT_EQ(demo.use_count(), 1) << "the stack let go of demo " << number;
        EXPECT_EQ(demo->physics.get(), world);
    };

    std::size_t afterSecond = 0;
    for (int round = 1; round <= 10; ++round) {
        for (int number : demos) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", demo " << number);
            visit(number);
        }
        if (round == 2) {
            afterSecond = velmoor::test::BytesInUse();
        }
    }
    const std::size_t afterTenth = velmoor::test::BytesInUse();
    // The counter adds the allocator's usable sizes, which for the same requests vary by a few
    // 16-byte steps with where the allocator places the screens made anew in each round (the
    // menu, for one). Anything a visit keeps, were it a single allocation (at least 24 usable
    // bytes) in a single demo, adds up to 8 x 24 = 192 bytes or more over the eight rounds.
    constexpr std::size_t kPlacementSlack = 64;
    EXPECT_LE(afterTenth, afterSecond + kPlacementSlack)
        << "grew by " << (afterTenth - afterSecond) << " bytes over eight rounds";
}

TEST_F(DemoVisitsTest, ADemoLeftAndOpenedAgainHasItsOwnWorldAndTheOldOneGoes)
{
    std::weak_ptr<TPhysicsSimulator> first;
    std::weak_ptr<TDemoScreen> firstScreen;
    {
        const auto demo = OpenDemo(4);
        ASSERT_NE(demo, nullptr);
        first = demo->physics;
        firstScreen = demo;
        Resume();
        PressMouseAt(496, 5);  // the pyramid's top block, grabbed
        Step(5);
        ASSERT_NE(demo->mousePickSpring, nullptr);
        PressEscape();  // and left while it is held
        input().ReleaseMouse(platform::MouseButton::Left);
        QuitDemo();
    }
    EXPECT_TRUE(firstScreen.expired());
    EXPECT_TRUE(first.expired()) << "the old world is kept alive by something";
    const auto again = OpenDemo(4);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->physics->GetBodyList().Count(), 138);
}

}  // namespace
}  // namespace velmoor::demo::test
