// The browser's key and button names (platform/web/DomKeyMap.cpp, plain C++: tested here natively).
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/web/DomKeyMap.h"

namespace velmoor::platform {
namespace {

TEST(DomKeyMapTest, KeyCodesGiveTheKeysTheProgramReads)
{
    // The sums rest on runs of consecutive key numbers: Z is the 26th letter, so Key::A + 25, and
    // F12 is the twelfth function key, so Key::F1 + 11. A result of 0 means that no key belongs to
    // the name. Names must match exactly: "Keya" fails on its case, "F01" on the leading zero,
    // "F1x" on the trailing letter and "F13" on the range.
    const struct {
        const char* code;
        int key;
    } cases[] = {
        {"KeyA", Key::A}, {"KeyS", Key::S}, {"KeyD", Key::D}, {"KeyW", Key::W}, {"KeyZ", Key::A + 25},
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down},
        {"Space", Key::Space}, {"Escape", Key::Escape}, {"F1", Key::F1}, {"F3", Key::F3}, {"F12", Key::F1 + 11},
        {"Digit0", Key::Digit0}, {"Digit9", Key::Digit0 + 9}, {"Enter", Key::Enter}, {"NumpadEnter", Key::Enter},
        {"ShiftRight", Key::Shift}, {"ControlLeft", Key::Control}, {"AltRight", Key::Alt},
        // Names the layer does not know, or that only look like known ones.
        {"", 0}, {"Keya", 0}, {"KeyAB", 0}, {"F0", 0}, {"F13", 0}, {"F01", 0}, {"F", 0}, {"F1x", 0},
        {"Numpad1", 0}, {"MetaLeft", 0}, {"escape", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KeyFromDomCode(c.code), c.key);
    }
}

TEST(DomKeyMapTest, ButtonsFollowTheDomNumbering)
{
    EXPECT_EQ(MouseButtonFromDom(0), MouseButton::Left);
    EXPECT_EQ(MouseButtonFromDom(1), MouseButton::Middle);
    EXPECT_EQ(MouseButtonFromDom(2), MouseButton::Right);
    // 3 and -1 lie just outside the mapped range 0 to 2, one on each side, and both give 0.
    EXPECT_EQ(MouseButtonFromDom(3), 0);
    EXPECT_EQ(MouseButtonFromDom(-1), 0);
}

}  // namespace
}  // namespace velmoor::platform
