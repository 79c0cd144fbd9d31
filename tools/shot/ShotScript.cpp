/*
 * Turns a command line into a ShotScript and plays it against the demo program without a visible
 * window, one fixed step at a time. Parsing collects events, pictures and settings first, and
 * checks them against each other once all arguments are read, because options may come in any
 * order. ShotRunner then needs Start, Step until it returns false, and Finish, which is the
 * sequence RunShotScript follows. Within a step the virtual clock, the scripted input, the update
 * and the drawing come in that order, and a present hook on the graphics saves the pictures. The
 * simulator settings, the engine clock and the window are shared with the rest of the program, so
 * the runner puts the settings and the clock back when it is destroyed.
 */
#include "tools/shot/ShotScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>

#include "demo/drawing/TWindowContext.h"
#include "demo/app/DemoApplication.h"
#include "demo/app/QuotedInput.h"
#include "demo/app/ScriptKeyNames.h"
#include "demo/app/TWorldWatch.h"
#include "demo/shell/TDemo.h"
#include "demo/shell/TSimulatorSettings.h"
#include "engine/simulator/TStopWatch.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "tools/shot/ShotFrameWriter.h"
#include "tools/shot/ShotScriptFile.h"

namespace velmoor::shot {

namespace {

// Steps beyond this are refused, so that step arithmetic never overflows.
constexpr int32_t kMaxStep = 10'000'000;

// Arguments and script lines are quoted shortened (a line of a script may be megabytes long).
std::string Quoted(const std::string& text) { return demo::QuoteInput(text); }

// Splits at every ':'.
std::vector<std::string> SplitColons(const std::string& text)
{
    // The result has at least one part, and empty parts are kept: "2:key:F1" gives three parts,
    // "5:" gives "5" and an empty one. Callers can therefore check the form by counting parts.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) {
            return parts;
        }
        start = colon + 1;
    }
}

// A whole number written with digits only (and a leading '-' when negatives are allowed).
bool ParseInteger(const std::string& text, bool allowNegative, int32_t& value)
{
    // from_chars accepts a leading '-' by itself, so the sign has to be refused here when
    // negatives are not allowed.
    if (text.empty() || (!allowNegative && text[0] == '-') || text[0] == '+') {
        return false;
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Both tests are needed: "99999999999" sets the error because it does not fit in 32 bits,
    // while "12x" parses as 12 without an error and is caught only because the end is not reached.
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

// Reads a number from min to kMaxStep or throws. `what` names the quantity and `argument` is the
// whole argument as given, so that the message shows both the bad piece and where it stands.
int32_t ParseCount(const std::string& text, int32_t min, const std::string& what, const std::string& argument)
{
    int32_t value = 0;
    // The parse comes first, so value is compared with the limits only after it has been read
    // successfully.
    if (!ParseInteger(text, false, value) || value < min || value > kMaxStep) {
        throw ShotArgumentError(Quoted(text) + " is not a valid " + what + " in " + Quoted(argument) +
                                " (a whole number from " + std::to_string(min) + " to " +
                                std::to_string(kMaxStep) + ")");
    }
    return value;
}

// Reads "X,Y" into x and y, negatives included, since a pointer may lie outside the window:
// "-4,800" gives -4 and 800.
void ParsePoint(const std::string& text, const std::string& argument, int32_t& x, int32_t& y)
{
    const size_t comma = text.find(',');
    // The split is at the first comma, so "10,20,30" leaves "20,30" for y, which is refused
    // because it is not all digits. A text without a comma never reaches the parsing.
    if (comma == std::string::npos || !ParseInteger(text.substr(0, comma), true, x) ||
        !ParseInteger(text.substr(comma + 1), true, y)) {
        throw ShotArgumentError("expected a position X,Y (two whole numbers) instead of " + Quoted(text) + " in " +
                                Quoted(argument));
    }
}

// Looks the name up in the demo's own table of script keys and throws with the list of accepted
// names when it is not there.
int ParseKey(const std::string& text, const std::string& argument)
{
    if (const std::optional<int> code = demo::FindScriptKeyCode(text)) {
        return *code;
    }
    throw ShotArgumentError("unknown key " + Quoted(text) + " in " + Quoted(argument) + " (expected one of " +
                            demo::ListScriptKeyNames() + ")");
}

// Guards the indexing of parts in ParseAt: each action calls it before it reads anything after the
// action name, and both missing and surplus parts are refused.
void ExpectParts(const std::vector<std::string>& parts, size_t count, const std::string& form,
                 const std::string& argument)
{
    if (parts.size() != count) {
        throw ShotArgumentError("expected " + form + " instead of " + Quoted(argument));
    }
}

// STEP:ACTION..., given as `--at VALUE` (prefix "--at ") or as a line of a script file (no prefix).
void ParseAt(const std::string& value, const std::string& prefix, ShotScript& script, int32_t& lastEventStep)
{
    // The argument is put together again with its prefix only for the messages, so an error quotes
    // `--at 5:jump` from the command line but just `5:jump` from a script file.
    const std::string argument = prefix + value;
    const std::vector<std::string> parts = SplitColons(value);
    if (parts.size() < 2) {
        throw ShotArgumentError("expected " + prefix + "STEP:ACTION instead of " + Quoted(argument));
    }
    ShotEvent event;
    // The lower limit is 1 because steps are numbered from 1; Step raises its counter before it
    // applies events.
    event.step = ParseCount(parts[0], 1, "step", argument);
    const std::string& action = parts[1];
    // The step up to which this action needs the run to last. It is the action's own step, except
    // for a hold, which raises it below.
    int32_t last = event.step;
    if (action == "move" || action == "click") {
        ExpectParts(parts, 3, prefix + "STEP:" + action + ":X,Y", argument);
        event.kind = action == "move" ? ShotEvent::Kind::Move : ShotEvent::Kind::Click;
        ParsePoint(parts[2], argument, event.x, event.y);
        script.events.push_back(event);
    } else if (action == "down" || action == "up") {
        ExpectParts(parts, 2, prefix + "STEP:" + action, argument);
        event.kind = action == "down" ? ShotEvent::Kind::Down : ShotEvent::Kind::Up;
        script.events.push_back(event);
    } else if (action == "key") {
        ExpectParts(parts, 3, prefix + "STEP:key:NAME", argument);
        event.kind = ShotEvent::Kind::KeyHit;
        event.key = ParseKey(parts[2], argument);
        script.events.push_back(event);
    } else if (action == "hold") {
        ExpectParts(parts, 4, prefix + "STEP:hold:NAME:FRAMES", argument);
        event.kind = ShotEvent::Kind::KeyPress;
        event.key = ParseKey(parts[2], argument);
        const int32_t frames = ParseCount(parts[3], 1, "number of frames", argument);
        // Keeps the release step, event.step + frames, within kMaxStep: a hold from step 9,999,990
        // may last 10 frames but not 11.
        if (frames > kMaxStep - event.step) {
            throw ShotArgumentError("the hold in " + Quoted(argument) + " ends after step " + std::to_string(kMaxStep));
        }
        script.events.push_back(event);
        // A hold becomes two events. "7:hold:f1:3" presses at step 7 and releases at the start of
        // step 10, so the key is down during steps 7, 8 and 9.
        ShotEvent release = event;
        release.kind = ShotEvent::Kind::KeyRelease;
        release.step = event.step + frames;
        script.events.push_back(release);
        last = event.step + frames - 1;  // the last step the key is held in
    } else if (action == "wait") {
        ExpectParts(parts, 2, prefix + "STEP:wait", argument);
        event.kind = ShotEvent::Kind::Wait;
        script.events.push_back(event);
    } else {
        throw ShotArgumentError("unknown action " + Quoted(action) + " in " + Quoted(argument) +
                                " (expected move, down, up, click, key, hold or wait)");
    }
    lastEventStep = std::max(lastEventStep, last);
}

// --shot STEP:PATH.png
void ParseShot(const std::string& value, ShotScript& script)
{
    const std::string argument = "--shot " + value;
    // Only the first colon separates, so the path may contain further ones: "2:a:b.PNG" is step 2
    // and the path "a:b.PNG".
    const size_t colon = value.find(':');
    if (colon == std::string::npos) {
        throw ShotArgumentError("expected --shot STEP:PATH.png instead of " + Quoted(argument));
    }
    ShotPicture shot;
    shot.step = ParseCount(value.substr(0, colon), 1, "step", argument);
    shot.path = value.substr(colon + 1);
    // Only this copy of the last four characters is lowered for the comparison; the path keeps its
    // spelling. A path shorter than four characters gives an empty suffix, which avoids a substr
    // position that wraps around.
    std::string suffix = shot.path.size() >= 4 ? shot.path.substr(shot.path.size() - 4) : "";
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A length of exactly four with the right suffix would be a bare ".png" with no name before
    // it, so it is refused as well.
    if (shot.path.size() <= 4 || suffix != ".png") {
        throw ShotArgumentError("the screenshot path in " + Quoted(argument) + " must end in .png");
    }
    script.shots.push_back(shot);
}

// --script FILE: each action line as an --at value; a bad line is reported by file and line.
void ParseScriptFile(const std::string& path, ShotScript& script, int32_t& lastEventStep, std::string& lastEventSource)
{
    for (const ShotScriptLine& line : ReadShotScriptFile(path)) {
        const std::string source = path + ":" + std::to_string(line.number);
        // Comparing with the value before the call tells whether this line moved the end of the
        // run. Of several lines that reach the same last step, the first one is kept as the
        // source.
        const int32_t before = lastEventStep;
        try {
            ParseAt(line.text, "", script, lastEventStep);
        } catch (const ShotArgumentError& error) {
            // ParseAt knows nothing of files, so the place is put in front of its message here.
            // Errors thrown by ReadShotScriptFile itself lie outside this try block and pass
            // through as they are.
            throw ShotArgumentError(source + ": " + error.what());
        }
        if (lastEventStep > before) {
            lastEventSource = source;
        }
    }
}

}  // namespace

// The number of steps the run takes: the explicit --steps value if there is one, otherwise the
// latest step that an event or picture needs, and 0 when there are neither.
int32_t ShotScript::LastStep() const
{
    // A negative value stands for "not given", which is why --steps 0 still counts as an explicit
    // length.
    if (steps >= 0) {
        return steps;
    }
    int32_t last = 0;
    for (const ShotEvent& event : events) {
        // A hold's release does not lengthen the run: the key is held up to the step before it.
        last = std::max(last, event.kind == ShotEvent::Kind::KeyRelease ? event.step - 1 : event.step);
    }
    for (const ShotPicture& shot : shots) {
        last = std::max(last, shot.step);
    }
    return last;
}

// This text is kept by hand: an option added to ParseShotArguments or an action added to ParseAt
// has to be added here too.
std::string ShotUsage()
{
    return "usage: velmoor-shot [--steps N] [--draw-shots-only] [--at STEP:ACTION]... [--script FILE]...\n"
           "                    [--shot STEP:PATH.png]... [--frames DIR [--every N]] [--solver NAME] [--workers N]\n"
           "Runs the demo program headless, one step at a time (TDemo.Update(0.01), then TDemo.Draw(),\n"
           "the virtual clock advanced by 1/60 s per step), plays scripted input and writes screenshots.\n"
           "Steps are numbered from 1; an action applies at the start of its step, before the update.\n"
           "  --steps N                  run N steps (default: up to the last action or shot)\n"
           "  --at STEP:move:X,Y         move the mouse to (X, Y)\n"
           "  --at STEP:down | STEP:up   press | release the left mouse button\n"
           "  --at STEP:click:X,Y        move the mouse to (X, Y), press and release the left button\n"
           "  --at STEP:key:NAME         hit a key: A S D W LEFT RIGHT ESCAPE SPACE F1 F3\n"
           "  --at STEP:hold:NAME:FRAMES hold a key down for FRAMES steps from STEP\n"
           "  --at STEP:wait             nothing; the run lasts at least up to STEP\n"
           "  --script FILE              the actions of FILE, one a line as after --at ('#' starts a\n"
           "                             comment line); velmoor-demos --record FILE writes such files\n"
           "  --shot STEP:PATH.png       write the frame drawn at step STEP\n"
           "  --frames DIR               write every frame as DIR/frame-SSSSSSSS.png (SSSSSSSS: the step)\n"
           "  --every N                  with --frames: only the frames of steps N, 2N, 3N ...\n"
           "  --draw-shots-only          rasterise only the frames written (every step still runs its\n"
           "                             update and the program's drawing code); the same pictures,\n"
           "                             faster\n"
           "  --solver NAME              the contact solver of every screen: sequential (the default)\n"
           "                             or batched\n"
           "  --workers N                every screen's simulator steps with N threads (default 1;\n"
           "                             the same pictures and fingerprint with any count)\n"
           "At the end it prints a fingerprint of the world shown, or of the last one left when the run\n"
           "ends on the menu (the line a recording ends with).\n"
           "Exit status: 0 when every screenshot and frame was written, 1 when one was not (the program\n"
           "quit before its step, or the file could not be written), 2 for a malformed command line or\n"
           "script, with a message naming the argument or the file and line; nothing is written then.\n";
}

// Reads the options in one pass and throws ShotArgumentError at the first problem. Checks that
// concern two options wait until after the loop, and the events come back sorted by step, which
// the runner relies on.
ShotScript ParseShotArguments(const std::vector<std::string>& arguments)
{
    ShotScript script;
    int32_t lastEventStep = 0;
    std::string lastEventSource;  // where the last action comes from
    bool everyGiven = false;
    bool solverGiven = false;
    bool workersGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // The one option without a value, so it has to be handled before the check for a following
        // argument.
        if (option == "--draw-shots-only") {
            script.drawShotsOnly = true;
            continue;
        }
        if (option != "--steps" && option != "--at" && option != "--shot" && option != "--script" &&
            option != "--frames" && option != "--every" && option != "--solver" && option != "--workers") {
            throw ShotArgumentError("unknown argument " + Quoted(option) +
                                    " (expected --steps, --at, --script, --shot, --frames, --every, --solver,"
                                    " --workers or --draw-shots-only)");
        }
        // The following argument is taken as the value whatever it looks like: in "--steps --at"
        // the text "--at" is read as the number and refused there.
        if (i + 1 >= arguments.size()) {
            throw ShotArgumentError("missing value after " + option);
        }
        const std::string& value = arguments[++i];
        if (option == "--steps") {
            if (script.steps >= 0) {
                throw ShotArgumentError("--steps is given twice");
            }
            script.steps = ParseCount(value, 0, "number of steps", "--steps " + value);
        } else if (option == "--at") {
            const int32_t before = lastEventStep;
            ParseAt(value, "--at ", script, lastEventStep);
            if (lastEventStep > before) {
                lastEventSource = Quoted("--at " + value);
            }
        } else if (option == "--script") {
            ParseScriptFile(value, script, lastEventStep, lastEventSource);
        } else if (option == "--frames") {
            // An empty directory stands for "not given", both here and in Start, so an empty value
            // is refused below.
            if (!script.framesDirectory.empty()) {
                throw ShotArgumentError("--frames is given twice");
            }
            if (value.empty()) {
                throw ShotArgumentError("missing directory after --frames");
            }
            script.framesDirectory = value;
        } else if (option == "--solver") {
            if (solverGiven) {
                throw ShotArgumentError("--solver is given twice");
            }
            const std::optional<TContactSolverKind> kind = ContactSolverFromName(value);
            if (!kind) {
                throw ShotArgumentError("unknown contact solver " + Quoted(value) + " after --solver (sequential or batched)");
            }
            solverGiven = true;
            script.settings.contactSolver = *kind;
        } else if (option == "--workers") {
            if (workersGiven) {
                throw ShotArgumentError("--workers is given twice");
            }
            workersGiven = true;
            script.settings.workerCount = ParseCount(value, 1, "worker count", "--workers " + value);
            // ParseCount only limits the value to kMaxStep, so the upper limit for threads is
            // checked separately: 300 passes the call above and is refused here.
            if (script.settings.workerCount > 256) {
                throw ShotArgumentError(Quoted(value) + " is not a valid worker count in " +
                                        Quoted("--workers " + value) + " (a whole number from 1 to 256)");
            }
        } else if (option == "--every") {
            if (everyGiven) {
                throw ShotArgumentError("--every is given twice");
            }
            everyGiven = true;
            script.framesEvery = ParseCount(value, 1, "frame interval", "--every " + value);
        } else {
            ParseShot(value, script);
        }
    }
    // Checked after the loop so that --every may stand before --frames.
    if (everyGiven && script.framesDirectory.empty()) {
        throw ShotArgumentError("--every needs --frames DIR");
    }
    // The sort must be stable: actions of the same step keep the order in which they were given,
    // so "5:click", "5:down", "5:up" are played as written. The pictures stay unsorted, since the
    // runner looks through the whole list for each frame.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ShotEvent& a, const ShotEvent& b) { return a.step < b.step; });
    if (script.steps >= 0) {
        for (const ShotPicture& shot : script.shots) {
            if (shot.step > script.steps) {
                throw ShotArgumentError("the shot at step " + std::to_string(shot.step) + " lies after the last step (--steps " +
                                        std::to_string(script.steps) + ")");
            }
        }
        // For a hold this is the last step with the key down: "8:hold:A:4" reaches step 11 and
        // needs --steps 11 or more. With exactly 11 the release at step 12 is not played, as the
        // run has ended.
        if (lastEventStep > script.steps) {
            throw ShotArgumentError("an action at step " + std::to_string(lastEventStep) +
                                    " lies after the last step (--steps " + std::to_string(script.steps) + "), in " +
                                    lastEventSource);
        }
    }
    return script;
}

namespace {

// Translates one event into calls on the window's input, which the next update then sees.
void Apply(const ShotEvent& event, platform::Input& input)
{
    switch (event.kind) {
    case ShotEvent::Kind::Move:
        input.MoveMouse(event.x, event.y);
        break;
    case ShotEvent::Kind::Down:
        input.PressMouse(platform::MouseButton::Left);
        break;
    case ShotEvent::Kind::Up:
        input.ReleaseMouse(platform::MouseButton::Left);
        break;
    case ShotEvent::Kind::Click:
        // The pointer is moved first, so that the button goes down and up at the new position.
        input.MoveMouse(event.x, event.y);
        input.ClickMouse(platform::MouseButton::Left);
        break;
    case ShotEvent::Kind::KeyHit:
        input.HitKey(event.key);
        break;
    case ShotEvent::Kind::KeyPress:
        input.PressKey(event.key);
        break;
    case ShotEvent::Kind::KeyRelease:
        input.ReleaseKey(event.key);
        break;
    // Nothing to do here: a wait has its effect through LastStep, which counts its step when the
    // run's length is not given.
    case ShotEvent::Kind::Wait:
        break;
    }
}

}  // namespace

// Everything a run holds except the step counter. The two streams are kept as references and must
// outlive the runner.
struct ShotRunner::State {
    State(ShotScript script_, std::ostream& out_, std::ostream& err_, ShotFrameHook afterFrame_,
          ShotInputHook beforeUpdate_)
        : script(std::move(script_)), out(out_), err(err_), afterFrame(std::move(afterFrame_)),
          beforeUpdate(std::move(beforeUpdate_))
    {
    }

    ShotScript script;
    std::ostream& out;
    std::ostream& err;
    ShotFrameHook afterFrame;
    ShotInputHook beforeUpdate;
    std::optional<demo::TSimulatorSettings> savedSettings;  // the settings before the run, back at its end
    // Declared before worlds on purpose: members are destroyed in reverse order, so the watch goes
    // before the application it refers to.
    std::unique_ptr<demo::TDemo> application;
    std::unique_ptr<demo::TWorldWatch> worlds;  // follows the application's screens while it lives
    std::optional<ShotFrameWriter> frames;
    int failures = 0;
    // The virtual clock's reading after the application was set up; the time of each step is
    // counted from here.
    uint32_t start = 0;
    int32_t last = 0;
    // Index of the first event not yet applied. It only moves forward, which works because the
    // events are sorted by step.
    size_t next = 0;
    bool started = false;
    bool over = false;
    // Set by Finish, and also by a failed Start, so that Finish then returns 1 without a report.
    bool finished = false;
};

ShotRunner::ShotRunner(ShotScript script, std::ostream& out, std::ostream& err, ShotFrameHook afterFrame,
                       ShotInputHook beforeUpdate)
    : _state(std::make_unique<State>(std::move(script), out, err, std::move(afterFrame), std::move(beforeUpdate)))
{
}

// Undoes what Start changed outside the runner. The settings are tested apart from `started`
// because they are replaced before the application is created: if creating it throws, they still
// have to be put back. The body runs before _state is destroyed, so the application still exists
// here.
ShotRunner::~ShotRunner()
{
    if (_state->started) {
        // The engine's clock goes back to the wall clock; the hook captured this runner.
        TStopWatch::SetClock({});
        demo::TWindowContext::GetWindow().GetGraphics().SetPresentHook(nullptr);
    }
    if (_state->savedSettings) {
        demo::TSimulatorSettings::current = *_state->savedSettings;
    }
}

// Opens the application on a headless window and installs the hook and the clock. Returns false
// when the frame directory cannot be prepared; the run is then over before its first step.
bool ShotRunner::Start()
{
    State& s = *_state;
    demo::StartApplication();
    // The run's settings for every screen it opens; the previous ones come back afterwards.
    s.savedSettings = demo::TSimulatorSettings::current;
    // Has to come before the application is created, so that the screens it opens find the run's
    // settings.
    demo::TSimulatorSettings::current = s.script.settings;
    s.application = demo::CreateApplication(
        platform::Window::OpenHeadless(demo::TDemo::ScreenWidth, demo::TDemo::ScreenHeight, demo::TDemo::RefreshRate));
    s.application->Init();
    s.worlds = std::make_unique<demo::TWorldWatch>(*s.application);
    platform::Window& window = demo::TWindowContext::GetWindow();
    platform::Graphics& graphics = window.GetGraphics();
    platform::Clock& clock = window.GetClock();
    // From here on the destructor has the window to clean up, so this must not be set before the
    // application exists.
    s.started = true;

    if (!s.script.framesDirectory.empty()) {
        s.frames.emplace(s.script.framesDirectory, s.script.framesEvery);
        if (!s.frames->Prepare(s.err)) {
            s.over = true;
            s.finished = true;
            return false;
        }
    }
    // The hook finds the step in _step, which Step raises before it draws. Pictures are written
    // first, then the numbered frame, and the caller's hook comes last. Several pictures of one
    // step are all written, and a failed one is counted without stopping the run.
    graphics.SetPresentHook([this, &graphics]() {
        State& st = *_state;
        for (const ShotPicture& shot : st.script.shots) {
            if (shot.step != _step) {
                continue;
            }
            if (graphics.SavePng(shot.path)) {
                st.out << "velmoor-shot: wrote " << shot.path << " (step " << _step << ")\n";
            } else {
                st.err << "velmoor-shot: cannot write " << shot.path << "\n";
                ++st.failures;
            }
        }
        if (st.frames) {
            st.frames->OnFrame(_step, graphics, st.err);
        }
        if (st.afterFrame) {
            st.afterFrame(_step, graphics);
        }
    });

    // The engine's phase timings (the debug view's panel) read the virtual clock too, so every
    // headless frame is the same from run to run.
    TStopWatch::SetClock([&clock]() { return static_cast<int32_t>(clock.GetMilliseconds()); });

    s.start = clock.GetMilliseconds();
    s.last = s.script.LastStep();
    // With nothing to run, as with --steps 0, the first Step returns false at once, but Start
    // still succeeds and Finish reports as usual.
    s.over = s.last < 1;
    return true;
}

// Runs one step and returns whether another one follows. The step that returns false for the first
// time has still been updated and drawn.
bool ShotRunner::Step()
{
    State& s = *_state;
    if (!s.started || s.over) {
        return false;
    }
    ++_step;
    platform::Window& window = demo::TWindowContext::GetWindow();
    platform::Graphics& graphics = window.GetGraphics();
    platform::Clock& clock = window.GetClock();
    // The clock reads start + step * 1000 / 60 ms (fractions carried) during the step.
    const uint32_t due = s.start + static_cast<uint32_t>(static_cast<int64_t>(_step) * 1000 / 60);
    // The unsigned difference read as signed gives the distance even if the counter wraps. From
    // start the due times are 16, 33 and 50 ms for steps 1, 2 and 3, so no rounding error builds
    // up. A clock already past the due time is left alone, and later steps catch up with it.
    const int32_t behind = static_cast<int32_t>(due - clock.GetMilliseconds());
    if (behind > 0) {
        clock.Advance(static_cast<uint32_t>(behind));
    }
    // Takes all events due by now, in order, before the update, so an action takes effect in its
    // own step.
    for (; s.next < s.script.events.size() && s.script.events[s.next].step <= _step; ++s.next) {
        Apply(s.script.events[s.next], window.GetInput());
    }
    // Called after the scripted events, so the caller's hook can add to or override the input of
    // this step.
    if (s.beforeUpdate) {
        s.beforeUpdate(_step, window.GetInput());
    }
    s.application->Update(0.01f);
    // Decided anew before each drawing: pixels are wanted when a picture or a numbered frame falls
    // on this step. The application's Draw runs either way, so its own state goes on as in a full
    // run.
    if (s.script.drawShotsOnly) {
        const int32_t step = _step;
        graphics.SetDiscarding(std::none_of(s.script.shots.begin(), s.script.shots.end(),
                                            [step](const ShotPicture& shot) { return shot.step == step; }) &&
                               !(s.frames && s.frames->Wants(step)));
    }
    s.application->Draw();
    // The run ends when the program has quit or the last step is done. Finish tells the two apart
    // by comparing _step with last.
    s.over = demo::TDemo::Running == 0 || _step >= s.last;
    return !s.over;
}

// Ends the run, prints the description of the world and returns the exit status: 0 when nothing
// failed, otherwise 1. It reads the window and the watch, so it needs a Start that got through.
int ShotRunner::Finish()
{
    State& s = *_state;
    // Reached after a failed Start, whose message is already on the error stream, or on a second
    // call.
    if (s.finished) {
        return 1;
    }
    s.finished = true;
    platform::Graphics& graphics = demo::TWindowContext::GetWindow().GetGraphics();
    // Later drawing must not write pictures again, and discarding may still be on from the last
    // step.
    graphics.SetPresentHook(nullptr);
    graphics.SetDiscarding(false);
    const int32_t stepsRun = std::min(_step, s.last);
    s.out << "velmoor-shot: " << s.worlds->Describe(stepsRun) << "\n";
    if (s.frames) {
        s.frames->Report(s.out);
        // The writer stops at its first failure, so it counts as one, however many frames are
        // missing.
        s.failures += s.frames->Failed() ? 1 : 0;
    }
    // True only when the program quit early. If it quits at step 3, a picture for step 10 is
    // reported and counted as a failure, while one for step 3 went through the hook as usual.
    if (_step < s.last) {
        for (const ShotPicture& shot : s.script.shots) {
            if (shot.step > _step) {
                s.err << "velmoor-shot: " << shot.path << " not written: the program quit at step " << _step << "\n";
                ++s.failures;
            }
        }
    }
    return s.failures == 0 ? 0 : 1;
}

// Plays a whole script in one call. The runner is local, so the settings and the engine clock are
// back in place when this returns or throws.
int RunShotScript(const ShotScript& script, std::ostream& out, std::ostream& err, const ShotFrameHook& afterFrame,
                  const ShotInputHook& beforeUpdate)
{
    ShotRunner runner(script, out, err, afterFrame, beforeUpdate);
    if (!runner.Start()) {
        return 1;
    }
    while (runner.Step()) {
    }
    return runner.Finish();
}

}  // namespace velmoor::shot
