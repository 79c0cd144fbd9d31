/*
 * Feeds key and mouse events straight into Input and checks the two views it keeps of them: what
 * is down now, and how many presses came since the last query. Reading a hit count resets it, so
 * the order of the queries matters. A listener is told of real changes only, and the last test
 * checks the mapping from SDL codes to the codes that Input takes.
 */
#include "platform/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SdlKeyMap.h"

namespace velmoor::platform {
namespace {

TEST(InputTest, KeyHitsCountPressesAndResetWhenQueried)
{
    Input input;
    input.HitKey(Key::Escape);
    input.HitKey(Key::Escape);
    input.PressKey(Key::F1);
    input.PressKey(Key::F1);  // held down (auto-repeat): still one press

    EXPECT_EQ(input.GetKeyHits(Key::Escape), 2);
    EXPECT_EQ(input.GetKeyHits(Key::Escape), 0);
    // HitKey is a press and a release in one, so the key counts as hit but is not left down.
    EXPECT_FALSE(input.IsKeyDown(Key::Escape));
    EXPECT_EQ(input.GetKeyHits(Key::F1), 1);
    EXPECT_TRUE(input.IsKeyDown(Key::F1));
    EXPECT_EQ(input.GetKeyHits(Key::F3), 0);  // queries of one key leave the others alone

    input.ReleaseKey(Key::F1);
    EXPECT_FALSE(input.IsKeyDown(Key::F1));
    input.PressKey(Key::F1);
    EXPECT_EQ(input.GetKeyHits(Key::F1), 1);  // a new press after a release
}

TEST(InputTest, MouseButtonsAndPosition)
{
    Input input;
    input.MoveMouse(320, 240);
    input.PressMouse(MouseButton::Left);
    input.ClickMouse(MouseButton::Right);
    input.ClickMouse(MouseButton::Right);

    EXPECT_EQ(input.GetMouseX(), 320);
    EXPECT_EQ(input.GetMouseY(), 240);
    EXPECT_TRUE(input.IsMouseDown(MouseButton::Left));
    EXPECT_FALSE(input.IsMouseDown(MouseButton::Right));
    // The button is still held, yet the second query gives 0: hits count presses, not the time
    // spent down.
    EXPECT_EQ(input.GetMouseHits(MouseButton::Left), 1);
    EXPECT_EQ(input.GetMouseHits(MouseButton::Left), 0);
    EXPECT_EQ(input.GetMouseHits(MouseButton::Right), 2);
    EXPECT_EQ(input.GetMouseHits(MouseButton::Right), 0);
}

TEST(InputTest, FocusLossReleasesEverythingButKeepsTheHits)
{
    Input input;
    input.PressKey(Key::W);
    input.PressMouse(MouseButton::Left);
    // Ends the down state only. The counts stay, so a press made just before the focus was lost
    // can still be read.
    input.ReleaseAll();
    EXPECT_FALSE(input.IsKeyDown(Key::W));
    EXPECT_FALSE(input.IsMouseDown(MouseButton::Left));
    EXPECT_EQ(input.GetKeyHits(Key::W), 1);
    EXPECT_EQ(input.GetMouseHits(MouseButton::Left), 1);
}

TEST(InputTest, TheListenerHearsEveryRealChangeInOrderAndNothingElse)
{
    using Kind = InputChange::Kind;
    Input input;
    std::vector<std::string> heard;
    // The listener keeps a reference to heard, so heard has to live until the listener is removed
    // below.
    input.SetChangeListener([&heard](const InputChange& change) {
        // Indexed by the value of the change's kind, so the names must stay in the order of
        // InputChange::Kind.
        const char* names[] = {"KeyPress", "KeyRelease", "MouseMove", "ButtonPress", "ButtonRelease"};
        std::string line = names[static_cast<int>(change.kind)];
        line += " ";
        line += std::to_string(change.code);
        if (change.kind == Kind::MouseMove) {
            line += " ";
            line += std::to_string(change.x);
            line += ",";
            line += std::to_string(change.y);
        }
        heard.push_back(line);
    });
    input.PressKey(Key::W);
    input.PressKey(Key::W);  // auto-repeat: no change
    input.ReleaseKey(Key::S);  // not down: no change
    input.HitKey(Key::F1);
    input.MoveMouse(0, 0);  // where the pointer is: no change
    input.MoveMouse(5, 7);
    input.ClickMouse(MouseButton::Left);
    input.PressMouse(MouseButton::Right);
    input.PressKey(0);  // outside the table
    input.ReleaseAll();
    input.ReleaseAll();
    input.GetKeyHits(Key::W);  // queries change nothing a listener hears
    // W is still down when ReleaseAll runs, as is the right button, so it reports W's release and
    // then the button's. The second ReleaseAll finds nothing down and stays silent. A move always
    // carries code 0.
    const std::vector<std::string> expected = {
        "KeyPress 87", "KeyPress 112", "KeyRelease 112", "MouseMove 0 5,7", "ButtonPress 1", "ButtonRelease 1",
        "ButtonPress 2", "KeyRelease 87", "ButtonRelease 2",
    };
    EXPECT_EQ(heard, expected);

    input.SetChangeListener(nullptr);
    // A is a new press and would be heard if the listener were still set, so an unchanged size
    // shows that it is gone.
    input.PressKey(Key::A);
    EXPECT_EQ(heard.size(), expected.size());
}

TEST(InputTest, CodesOutsideTheTablesAreIgnored)
{
    Input input;
    // KeyCount is the first code past the key table, and 0 is refused as well, which leaves it
    // free to mean no key.
    for (const int code : {-1, 0, Input::KeyCount, 100000}) {
        input.PressKey(code);
        EXPECT_FALSE(input.IsKeyDown(code));
        EXPECT_EQ(input.GetKeyHits(code), 0);
        input.PressMouse(code);
        EXPECT_FALSE(input.IsMouseDown(code));
        EXPECT_EQ(input.GetMouseHits(code), 0);
    }
}

TEST(InputTest, SdlKeysMapToTheApplicationsKeyCodes)
{
    // Letters map to their upper-case character codes although SDL uses the lower-case ones:
    // SDLK_a is 97 and becomes 65.
    const struct {
        SDL_Keycode sdl;
        int code;
    } keys[] = {
        {SDLK_a, 65}, {SDLK_s, 83}, {SDLK_d, 68}, {SDLK_w, 87}, {SDLK_z, 90},
        {SDLK_LEFT, 37}, {SDLK_RIGHT, 39}, {SDLK_UP, 38}, {SDLK_DOWN, 40},
        {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32}, {SDLK_RETURN, 13},
        {SDLK_F1, 112}, {SDLK_F3, 114}, {SDLK_F12, 123}, {SDLK_0, 48}, {SDLK_9, 57},
        {SDLK_CAPSLOCK, 0},  // not one the layer knows
    };
    for (const auto& k : keys) {
        EXPECT_EQ(KeyFromSdlKeycode(k.sdl), k.code) << SDL_GetKeyName(k.sdl);
    }
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_LEFT), MouseButton::Left);
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_RIGHT), MouseButton::Right);
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_MIDDLE), MouseButton::Middle);
    // An unmapped button gives 0, a code that Input ignores, so the result can be passed on
    // without a check.
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_X1), 0);
}

}  // namespace
}  // namespace velmoor::platform
