/*
 * Plays the demo program headless with seeded random input, visiting the catalogue's screens for a
 * number of rounds, and records memory use and bodies whose state stops being finite. RunSoak
 * gives the shot runner a script with a step budget and no events; a SoakDriver supplies the input
 * through the runner's two hooks. Before each update the driver looks at the top screen and moves
 * through its phases: menu, opening, running, leaving, menu again. After each frame it checks the
 * bodies. Both hooks write to one SoakReport, which RunSoak returns and WriteSoakReport prints as
 * a single line.
 */
#include "tools/soak/SoakRun.h"

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "demo/scenes/ScreenCatalogue.h"
#include "demo/shell/MainMenuScreen.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemoScreen.h"
#include "demo/shell/TPauseScreen.h"
#include "engine/dynamics/TBody.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "platform/Input.h"
#include "tools/shot/ShotScript.h"
#include "tools/support/HeapCounter.h"

namespace velmoor::soak {

SoakMemory MeasureMemory()
{
    SoakMemory memory;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0;
        unsigned long resident = 0;
        if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2) {
            // The second field of statm counts resident pages, so it is scaled by the page size:
            // 25600 pages of 4096 bytes give 102400 KB. If the file can't be opened or parsed,
            // residentKb keeps its initial value.
            memory.residentKb = resident * static_cast<unsigned long>(::sysconf(_SC_PAGESIZE)) / 1024;
        }
        // Closed before the heap figures are read, so that the stream's own allocations are not
        // counted in them.
        std::fclose(statm);
    }
    memory.heapInUseBytes = heap::BytesInUse();
    memory.liveAllocations = heap::LiveAllocations();
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks that malloc maps separately (hblkhd) are not part of arena or uordblks. They are
    // added to both sums, so the difference between the two is memory malloc holds but has not
    // handed out.
    memory.mallocArenaBytes = info.arena + info.hblkhd;
    memory.mallocInUseBytes = info.uordblks + info.hblkhd;
    return memory;
}

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// No entry may be 0, because _heldKey uses 0 for "no key held".
constexpr int kDriveKeys[] = {platform::Key::A, platform::Key::S,    platform::Key::D,    platform::Key::W,
                              platform::Key::Left, platform::Key::Right, platform::Key::Space};

// Clicks the middle of a menu entry's text.
void ClickEntry(const demo::MenuEntry& entry, platform::Input& input)
{
    input.MoveMouse(static_cast<int>(entry._x) + 20, static_cast<int>(entry._y) + 8);
    input.ClickMouse(platform::MouseButton::Left);
}

// Plays the soak from the runner's hooks: it looks at the top screen before every update and acts.
class SoakDriver {
public:
    SoakDriver(const SoakOptions& options, SoakReport& report, std::ostream* progress)
        : _options(options), _report(report), _progress(progress), _random(options.seed)
    {
        for (const demo::TCatalogueEntry& entry : demo::GetScreenCatalogue()) {
            _screens.push_back(entry.number);
        }
    }

    void BeforeUpdate(int32_t step, platform::Input& input)
    {
        // Overwritten on every call, so the report ends with the last step that was started.
        _report.steps = step;
        const auto& stack = demo::ScreenManager::Instance().GetScreens();
        if (stack.empty()) {
            return;
        }
        demo::TScreen* top = stack.back().get();
        if (auto* menu = dynamic_cast<demo::MainMenuScreen*>(top)) {
            OnMenu(*menu, input);
        } else if (auto* pause = dynamic_cast<demo::TPauseScreen*>(top)) {
            OnPause(*pause, input);
        } else if (auto* screen = dynamic_cast<demo::TDemoScreen*>(top)) {
            OnDemo(*screen, input);
        }
        // The test for a positive interval comes first because it guards the modulo against zero.
        // With reportEvery at 1000, lines appear at steps 1000, 2000 and so on.
        if (_options.reportEvery > 0 && _progress != nullptr && step % _options.reportEvery == 0) {
            const SoakMemory memory = MeasureMemory();
            *_progress << "step " << step << " rss_kb=" << memory.residentKb << " heap_bytes=" << memory.heapInUseBytes
                       << " malloc_arena_bytes=" << memory.mallocArenaBytes << " malloc_in_use_bytes="
                       << memory.mallocInUseBytes << "\n";
        }
    }

    void AfterFrame(int32_t step)
    {
        // The baseline is taken after the first frame, so what start-up and that frame allocate
        // belongs to it and does not show as growth.
        if (step == 1) {
            _report.start = MeasureMemory();
        }
        // Walks the whole stack, not just the top, so a demo lying under the pause screen is still
        // checked.
        for (const auto& screen : demo::ScreenManager::Instance().GetScreens()) {
            if (!screen->physics) {
                continue;
            }
            for (const auto& body : screen->physics->GetBodyList()) {
                const Vector2 p = body->GetPosition();
                const Vector2 v = body->GetLinearVelocity();
                const bool finite = std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(body->GetRotation()) &&
                                    std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(body->GetAngularVelocity());
                // The set makes a body count once per visit, however many frames it stays
                // non-finite. Its pointers are only compared, never followed, so they may outlive
                // their bodies.
                if (!finite && _badThisVisit.insert(body.get()).second) {
                    ++_report.nonFiniteBodies;
                }
            }
        }
    }

    bool Finished() const { return _finished; }

private:
    bool AllVisited() const
    {
        // With 10 screens and 2 rounds this turns true at visit index 20. An empty catalogue makes
        // it true at once, which keeps OnMenu from taking a modulo by zero.
        return _visitIndex >= static_cast<int>(_screens.size()) * _options.rounds;
    }

    void OnMenu(demo::MainMenuScreen& menu, platform::Input& input)
    {
        // Seeing the menu after Running or Leaving is what completes a visit. Opening is left out:
        // there the menu is still up because the request has not taken effect, and the same screen
        // must be tried again.
        if (_phase == Phase::Running || _phase == Phase::Leaving) {
            _phase = Phase::Menu;  // back from a visit
            ++_visitIndex;
        }
        if (_wait > 0) {
            --_wait;
            return;
        }
        if (AllVisited()) {
            // The menu may stay on top for further steps while Escape takes effect. The flag keeps
            // the end figures from being measured again then.
            if (!_finished) {
                _finished = true;
                // Measured before malloc_trim hands free memory back to the system. Comparing it
                // with the figure after the trim separates memory still in use from memory malloc
                // was merely keeping.
                _report.end = MeasureMemory();
                ::malloc_trim(0);
                _report.residentKbAfterTrim = MeasureMemory().residentKb;
            }
            input.HitKey(platform::Key::Escape);  // leaves the program, which ends the run
            return;
        }
        // The index runs on across rounds and the modulo wraps it: with 10 screens, index 13 picks
        // the fourth screen of the second round.
        const int32_t number = _screens[static_cast<size_t>(_visitIndex) % _screens.size()];
        // Number 0 is opened with a key; the other numbers are matched against the ids of the menu
        // entries.
        if (number == 0) {
            input.HitKey(platform::Key::F3);
        } else {
            for (const auto& entry : menu.GetEntries()) {
                if (entry->GetId() == number) {
                    ClickEntry(*entry, input);
                }
            }
        }
        _phase = Phase::Opening;
        _opening = number;
        // The next three menu steps only count down. If the menu is still on top at the fourth,
        // the request is sent again.
        _wait = 3;
    }

    void OnPause(demo::TPauseScreen& pause, platform::Input& input)
    {
        if (_wait > 0) {
            --_wait;
            return;
        }
        // The phase tells the two reasons for a pause apart: Escape at the end of a visit sets
        // Leaving and leads to Quit, while a random Escape leaves Running in place and leads to
        // Resume.
        const int32_t wanted = _phase == Phase::Leaving ? demo::TPauseScreen::QuitId : demo::TPauseScreen::ResumeId;
        for (const auto& entry : pause.GetMenu()) {
            if (entry->GetId() == wanted) {
                ClickEntry(*entry, input);
            }
        }
        _wait = 2;
    }

    void OnDemo(demo::TDemoScreen& screen, platform::Input& input)
    {
        // A visit is recorded only once the demo is really on top, not when it is requested, so
        // repeated requests add nothing. Clearing the set lets a new body at a reused address
        // count again.
        if (_phase == Phase::Opening) {
            _phase = Phase::Running;
            _visitSteps = 0;
            _badThisVisit.clear();
            _report.screensVisited.push_back(_opening);
            ++_report.visits;
        }
        if (_phase == Phase::Leaving) {
            return;  // the Escape is on its way
        }
        // Only steps with the demo on top count, not those spent paused. With stepsPerVisit at 3,
        // two steps play random input and the third leaves.
        if (++_visitSteps >= _options.stepsPerVisit) {
            // Anything still held would otherwise carry over into the pause screen, the menu and
            // the next visit.
            ReleaseAll(input);
            input.HitKey(platform::Key::Escape);
            _phase = Phase::Leaving;
            _wait = 2;
            return;
        }
        PlayRandomInput(screen, input);
    }

    void ReleaseAll(platform::Input& input)
    {
        if (_dragging) {
            input.ReleaseMouse(platform::MouseButton::Left);
            _dragging = false;
        }
        if (_heldKey != 0) {
            input.ReleaseKey(_heldKey);
            _heldKey = 0;
        }
    }

    // True with probability 1/oneIn, so Chance(40) succeeds once in 40 calls on average; oneIn
    // must be at least 1. All draws share one generator, so adding or reordering a call changes
    // the input that follows for a given seed.
    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(_random) == 0; }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

    void PlayRandomInput(demo::TDemoScreen& screen, platform::Input& input)
    {
        // Drags: start on a body, wander, let go.
        if (_dragging) {
            // Each step wanders up to 40 pixels and is held inside the frame: 1010 + 30 becomes
            // 1023.
            _mouseX = std::clamp(_mouseX + Between(-40, 40), 0, kWidth - 1);
            _mouseY = std::clamp(_mouseY + Between(-40, 40), 0, kHeight - 1);
            input.MoveMouse(_mouseX, _mouseY);
            if (Chance(40)) {
                input.ReleaseMouse(platform::MouseButton::Left);
                _dragging = false;
            }
        } else if (Chance(30) && screen.physics && screen.physics->GetBodyList().Count() > 0) {
            const auto& bodies = screen.physics->GetBodyList();
            // Between includes both ends, hence Count() - 1. The condition above has ruled out an
            // empty list, which would make the range invalid.
            const TBody& body = *bodies[Between(0, bodies.Count() - 1)];
            const Vector2 at = body.GetPosition();
            // Converting NaN or infinity to int is undefined, so such a body is never grabbed.
            if (std::isfinite(at.X) && std::isfinite(at.Y)) {
                _mouseX = std::clamp(static_cast<int>(at.X), 0, kWidth - 1);
                _mouseY = std::clamp(static_cast<int>(at.Y), 0, kHeight - 1);
                // The pointer must be on the body before the button goes down, as the press
                // happens at the current position.
                input.MoveMouse(_mouseX, _mouseY);
                input.PressMouse(platform::MouseButton::Left);
                _dragging = true;
            }
        } else if (Chance(300)) {
            input.MoveMouse(Between(0, kWidth - 1), Between(0, kHeight - 1));
            input.ClickMouse(platform::MouseButton::Left);
        }
        // Key holds.
        if (_heldKey != 0) {
            // A hold of 5 is released on the fifth step with the demo on top after the press;
            // paused steps do not use it up.
            if (--_holdLeft <= 0) {
                input.ReleaseKey(_heldKey);
                _heldKey = 0;
            }
        } else if (Chance(25)) {
            _heldKey = kDriveKeys[Between(0, static_cast<int>(std::size(kDriveKeys)) - 1)];
            _holdLeft = Between(5, 60);
            input.PressKey(_heldKey);
        }
        // The debug view, and a pause that the pause screen then resumes.
        if (Chance(150)) {
            input.HitKey(platform::Key::F1);
        }
        if (Chance(400)) {
            input.HitKey(platform::Key::Escape);
            // OnPause counts this down before it clicks Resume, so pauses vary in length.
            _wait = Between(0, 20);
        }
    }

    enum class Phase { Menu, Opening, Running, Leaving };

    const SoakOptions& _options;
    SoakReport& _report;
    std::ostream* _progress;
    std::mt19937 _random;
    std::vector<int32_t> _screens;
    Phase _phase = Phase::Menu;
    int _visitIndex = 0;
    int32_t _opening = -1;
    int _visitSteps = 0;
    // Shared by OnMenu and OnPause, which count it down one per step before acting. The initial 5
    // lets the first menu settle.
    int _wait = 5;
    bool _finished = false;
    bool _dragging = false;
    int _mouseX = 0;
    int _mouseY = 0;
    int _heldKey = 0;
    int _holdLeft = 0;
    std::set<const TBody*> _badThisVisit;
};

}  // namespace

SoakReport RunSoak(const SoakOptions& options, std::ostream* progress)
{
    SoakReport report;
    SoakDriver driver(options, report, progress);
    shot::ShotScript script;
    // Enough steps for every visit and the menus between; the soak ends the program itself.
    const int64_t visits = static_cast<int64_t>(demo::GetScreenCatalogue().size()) * options.rounds;
    // Each visit gets 400 steps beyond its playing time for menus and pauses. For 10 screens, 2
    // rounds and 1000 steps per visit: 20 * 1400 + 100 = 28100.
    script.steps = static_cast<int32_t>(visits * (options.stepsPerVisit + 400) + 100);
    script.drawShotsOnly = true;  // the drawing code runs every frame; only the pixels are skipped
    if (options.shotEvery > 0) {
        script.framesDirectory = options.shotDirectory;  // the runner's --frames DIR --every N
        script.framesEvery = options.shotEvery;
    }
    std::ostringstream out;
    std::ostringstream err;
    shot::RunShotScript(
        script, out, err, [&](int32_t step, platform::Graphics&) { driver.AfterFrame(step); },
        [&](int32_t step, platform::Input& input) { driver.BeforeUpdate(step, input); });
    // Set both when the program quits before the last visit and when the step budget runs out
    // first.
    report.quitEarly = !driver.Finished();
    return report;
}

void WriteSoakReport(const SoakReport& report, std::ostream& out)
{
    out << "steps=" << report.steps << " visits=" << report.visits << " non_finite_bodies=" << report.nonFiniteBodies
        << " rss_start_kb=" << report.start.residentKb << " rss_end_kb=" << report.end.residentKb
        << " rss_end_after_trim_kb=" << report.residentKbAfterTrim << " heap_start_bytes=" << report.start.heapInUseBytes
        << " heap_end_bytes=" << report.end.heapInUseBytes << " live_allocations_start=" << report.start.liveAllocations
        << " live_allocations_end=" << report.end.liveAllocations << " malloc_arena_start_bytes="
        << report.start.mallocArenaBytes << " malloc_arena_end_bytes=" << report.end.mallocArenaBytes
        << " screens=";
    for (size_t i = 0; i < report.screensVisited.size(); ++i) {
        // Screens appear in visiting order and repeat with each round, for example 1,2,1,2.
        out << (i > 0 ? "," : "") << report.screensVisited[i];
    }
    out << (report.quitEarly ? " unfinished" : "") << "\n";
}

}  // namespace velmoor::soak
