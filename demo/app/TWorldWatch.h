#pragma once

#include <cstdint>
#include <string>

namespace velmoor::demo {

class TDemo;
class TScreen;

// Follows the demo worlds a run of the application shows, so that a run which ends on the menu
// (Escape or "Quit" there, the ordinary way to end) still names the world it showed last: the
// fingerprint a demo's world had as the demo was left, with the step it was left in. A recording
// ends with this description and the headless replay prints it, so the two can be compared.
//
// It is the screen manager's one leave listener while it lives.
class TWorldWatch {
public:
    explicit TWorldWatch(const TDemo& application);
    ~TWorldWatch();
    TWorldWatch(const TWorldWatch&) = delete;
    TWorldWatch& operator=(const TWorldWatch&) = delete;

    // After step N (the steps the run took): the world shown ("the world after step N:
    // fingerprint F (B bodies)"); on a screen without one, the last world left ("no world after
    // step N; the last one, left at step M: fingerprint F (B bodies)"), or "no world after step
    // N" when the run showed none.
    std::string Describe(int32_t step) const;

private:
    void OnLeave(TScreen& screen);

    const TDemo& _application;
    int32_t _leftAt = 0;  // the step the last world was left in; 0 for none
    uint64_t _leftFingerprint = 0;
    int32_t _leftBodies = 0;
};

}  // namespace velmoor::demo
