"""The browser tests of the web build (registered with CTest as web.*).

  frames: the page plays tests/web/demo4-demo9.script (the menu; Demo 4 resumed, a key hold, a
          drag, F1; Demo 9 with a polygon drawn by the mouse) and its canvas at chosen steps must
          hold exactly the pixels of velmoor-shot's PNGs of the same script, and the world it
          ends in must have the same fingerprint (also for a run stopped in Demo 4).
  worlds: every demo of the menu, opened, resumed and played for 300 steps of key holds, a drag
          and Space, ends in a world with the same fingerprint as velmoor-shot's run (the engine's
          bits are the same in both builds).
  events: real DOM events reach the program: a mouse click on a menu entry's pixel opens the
          demo, Escape goes back to the menu, the keys the program reads have their browser
          default prevented, and "Quit" leaves the page's ended state.

Exit status 0 when every test passed, 1 when one failed, 77 (CTest's skip) with a message when
Chromium, chromedriver or the web build is not there.
"""

import argparse
import base64
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pagedriver  # noqa: E402

SKIP = 77
FRAME_STEPS = [10, 30, 45, 80, 140, 200, 225, 260, 300, 330, 360]


def shot_frames(args, workdir, options):
    """velmoor-shot's frames (ARGB numbers from its PNGs, through velmoor-rawpixels) and output."""
    command = [args.shot, "--script", args.script] + options
    for step in FRAME_STEPS:
        command += ["--shot", f"{step}:{workdir}/shot-{step}.png"]
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    frames = {}
    for step in FRAME_STEPS:
        raw = f"{workdir}/shot-{step}.raw"
        subprocess.run([args.rawpixels, f"{workdir}/shot-{step}.png", raw], check=True)
        with open(raw, "rb") as file:
            data = file.read()
        assert data[:4] == b"VRAW"
        frames[step] = data[12:]
    return output, frames


def world_line(output):
    lines = [line for line in output.splitlines() if "the world after step" in line or "no world after" in line]
    return lines[-1].replace("velmoor-shot: ", "") if lines else "(none)"


def compare(step, rgba, argb):
    """None when the canvas's R, G, B, A bytes are the ARGB pixels; else what differs."""
    if len(rgba) != len(argb):
        return f"step {step}: {len(rgba)} bytes on the canvas, {len(argb)} in the PNG"
    if all(rgba[i:i + 4096] == _to_rgba(argb[i:i + 4096]) for i in range(0, len(argb), 4096)):
        return None
    expected = _to_rgba(argb)
    differing = [i // 4 for i in range(0, len(rgba), 4) if rgba[i:i + 4] != expected[i:i + 4]]
    first = differing[0]
    return (f"step {step}: {len(differing)} pixels differ, the first at ({first % 1024}, {first // 1024}): "
            f"canvas {tuple(rgba[first * 4:first * 4 + 4])}, PNG {tuple(expected[first * 4:first * 4 + 4])}")


def _to_rgba(argb):
    out = bytearray(len(argb))
    out[0::4] = argb[2::4]  # little-endian ARGB numbers are the bytes B, G, R, A
    out[1::4] = argb[1::4]
    out[2::4] = argb[0::4]
    out[3::4] = argb[3::4]
    return bytes(out)


def test_frames(browser, page, args):
    problems = []
    with tempfile.TemporaryDirectory() as workdir:
        output, expected = shot_frames(args, workdir, [])
        with open(args.script) as file:
            script = file.read()
        browser.open(page.url)
        browser.wait_ready()
        result = browser.run_async("window.velmoor.runScript(args[0], args[1])", script, FRAME_STEPS)
        for step in FRAME_STEPS:
            if str(step) not in result["frames"]:
                problems.append(f"step {step}: the page gave no frame")
                continue
            problem = compare(step, base64.b64decode(result["frames"][str(step)]), expected[step])
            if problem:
                problems.append(problem)
        if world_line(result["output"]) != world_line(output):
            problems.append(f"the page ends in '{world_line(result['output'])}', velmoor-shot in '{world_line(output)}'")
        # The world of Demo 4 after the drag and the debug view (the page's fingerprint against the
        # desktop's): the script's actions before step 220.
        demo4 = "".join(line + "\n" for line in script.splitlines()
                        if line.strip() and not line.startswith("#") and int(line.split(":")[0]) < 220)
        demo4_path = os.path.join(workdir, "demo4.script")
        with open(demo4_path, "w") as file:
            file.write(demo4)
        shot_output = subprocess.run([args.shot, "--script", demo4_path], check=True,
                                     capture_output=True, text=True).stdout
        page_output = browser.run_async("window.velmoor.runScript(args[0], [])", demo4)["output"]
        if world_line(page_output) != world_line(shot_output) or "138 bodies" not in world_line(shot_output):
            problems.append(f"Demo 4 at step 219: the page has '{world_line(page_output)}', "
                            f"velmoor-shot '{world_line(shot_output)}'")
    return problems, f"{len(FRAME_STEPS)} frames identical; {world_line(output)}"


def demo_script(number):
    """Opens demo `number` from the menu, resumes it and plays it for 300 steps."""
    return "\n".join([
        f"10:click:150,{246 + 30 * (number - 1)}", "30:click:140,184", "40:hold:D:60", "60:hold:LEFT:30",
        "70:hold:W:20", "80:move:512,300", "82:down", "90:move:600,250", "100:move:650,420", "120:up",
        "130:key:SPACE", "150:hold:A:40", "200:key:F1", "330:wait"]) + "\n"


def test_worlds(browser, page, args):
    problems = []
    browser.open(page.url)
    browser.wait_ready()
    with tempfile.TemporaryDirectory() as workdir:
        lines = []
        for number in range(1, 14):
            path = os.path.join(workdir, f"demo{number}.script")
            with open(path, "w") as file:
                file.write(demo_script(number))
            expected = world_line(subprocess.run([args.shot, "--draw-shots-only", "--script", path], check=True,
                                                 capture_output=True, text=True).stdout)
            got = world_line(browser.run_async("window.velmoor.runScript(args[0], [], '--draw-shots-only')",
                                               demo_script(number))["output"])
            if got != expected or "fingerprint" not in expected:
                problems.append(f"Demo {number}: the page has '{got}', velmoor-shot '{expected}'")
            lines.append(expected)
    return problems, f"13 demos, the same worlds (the last: {lines[-1]})"


def wait_for(browser, predicate, what, seconds=10):
    deadline = time.time() + seconds
    text = ""
    while time.time() < deadline:
        text = browser.run("return window.velmoor.describe();")
        if predicate(text):
            return None
        time.sleep(0.05)
    return f"{what}: the page still shows '{text}'"


def test_events(browser, page, args):
    browser.open(page.url)
    browser.wait_ready()
    browser.run("window.__keys = []; window.addEventListener('keydown',"
                " (e) => window.__keys.push([e.code, e.defaultPrevented]));")
    steps = [
        (None, lambda t: t.startswith("MainMenuScreen |"), "the menu at the start"),
        (lambda: browser.click(150, 336), lambda t: t.startswith("Demo4Screen,TPauseScreen |") and "(138 bodies)" in t,
         "a click on '4 - Stacked Bodies'"),
        (lambda: browser.press("ESCAPE"), lambda t: t.startswith("MainMenuScreen |"), "Escape on the pause overlay"),
        (lambda: browser.press("F3"), lambda t: t.startswith("TDemoTestScreen"), "F3 on the menu"),
    ]
    for act, predicate, what in steps:
        if act:
            act()
        problem = wait_for(browser, predicate, what)
        if problem:
            return [problem], ""
    problems = []
    for key in ["F1", "SPACE", "DOWN", "S"]:
        browser.press(key)
    pressed = browser.run("return window.__keys;")
    codes = [code for code, _ in pressed]
    if codes != ["Escape", "F3", "F1", "Space", "ArrowDown", "KeyS"]:
        problems.append(f"expected Escape, F3, F1, Space, ArrowDown, KeyS to reach the page, got {codes}")
    for code, prevented in pressed:
        if not prevented:
            problems.append(f"the browser's own action of {code} was not prevented")
    return problems, f"a click and {len(pressed)} key presses reached the program, their defaults prevented"


def test_quit(browser, page, args):
    browser.open(page.url)
    browser.wait_ready()
    problem = wait_for(browser, lambda t: t.startswith("MainMenuScreen |"), "the menu at the start")
    if problem:
        return [problem], ""
    browser.click(110, 666)  # "Quit"
    deadline = time.time() + 10
    while time.time() < deadline and browser.run("return window.velmoor.mode();") != "ended":
        time.sleep(0.05)
    shown = browser.run("const e = document.getElementById('ended');"
                        "return [getComputedStyle(e).display, e.textContent,"
                        " getComputedStyle(document.getElementById('screen')).display];")
    if shown[0] == "none" or shown[1] != "the demos have ended \u2014 reload to start again" or shown[2] != "none":
        return [f"after 'Quit' the page shows {shown}"], ""
    return [], "the ended state is shown"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--www", required=True, help="the built page (build-web/www)")
    parser.add_argument("--shot", required=True, help="velmoor-shot")
    parser.add_argument("--rawpixels", required=True, help="velmoor-rawpixels")
    parser.add_argument("--script", required=True, help="the script both play")
    parser.add_argument("--test", action="append", choices=["frames", "worlds", "events", "quit"])
    args = parser.parse_args()
    tests = args.test or ["frames", "worlds", "events", "quit"]
    try:
        page = pagedriver.PageServer(args.www)
    except pagedriver.Unavailable as error:
        print(f"SKIPPED: the browser tests need the web build: {error}")
        return SKIP
    try:
        browser = pagedriver.Browser()
    except pagedriver.Unavailable as error:
        page.close()
        print(f"SKIPPED: the browser tests need Chromium and chromedriver "
              f"(apt-get install chromium chromium-driver): {error}")
        return SKIP
    passed = failed = 0
    try:
        for name in tests:
            problems, summary = {"frames": test_frames, "worlds": test_worlds, "events": test_events, "quit": test_quit}[name](
                browser, page, args)
            if problems:
                failed += 1
                print(f"FAIL web.{name}")
                for problem in problems:
                    print(f"  {problem}")
            else:
                passed += 1
                print(f"PASS web.{name}: {summary}")
    finally:
        browser.close()
        page.close()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
