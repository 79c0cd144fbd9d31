"""The web page's frame times in headless Chromium (a benchmark; never part of the tests' pass or fail).

Serves build-web/www/ (bash scripts/run-web.sh --build-only makes it) on 127.0.0.1, opens it in
headless Chromium through chromedriver, opens a demo with real clicks (its menu entry, then
"Resume Demo"), and measures the page's loop for a few seconds with the debug view off and then
on (F1): one line each,

    page demo=4 debug=on seconds=S frames=N fps=F pass_median_ms=M pass_p90_ms=P pass_max_ms=X interval_median_ms=I

fps is the animation frames the page ran per second (Chromium's own pace caps it, usually at 60);
pass_* is what one pass of the main loop (fixed steps and the frame, put on the canvas) took.
With --screenshots DIR it also writes what the page shows (the menu, the demo with the debug view).

    python3 bench/web/page_frame_times.py [--demo N] [--seconds S] [--screenshots DIR]
"""

import argparse
import os
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import pagedriver  # noqa: E402


def measure(browser, seconds):
    browser.run("window.velmoor.clearFrameTimes();")
    time.sleep(seconds)
    times = browser.run("return window.velmoor.frameTimes();")
    passes = sorted(times["pass"])
    intervals = times["interval"]
    elapsed = sum(intervals) / 1000.0
    return {
        "seconds": f"{elapsed:.2f}",
        "frames": len(intervals),
        "fps": f"{len(intervals) / elapsed:.1f}" if elapsed > 0 else "0",
        "pass_median_ms": f"{statistics.median(passes):.2f}",
        "pass_p90_ms": f"{passes[int(len(passes) * 0.9)]:.2f}",
        "pass_max_ms": f"{passes[-1]:.2f}",
        "interval_median_ms": f"{statistics.median(intervals):.2f}",
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--www", default=os.path.join(ROOT, "build-web", "www"))
    parser.add_argument("--demo", type=int, default=4, choices=range(1, 14))
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--screenshots", help="a folder for what the page shows")
    args = parser.parse_args()
    page = pagedriver.PageServer(args.www)
    browser = pagedriver.Browser()
    try:
        browser.open(page.url)
        browser.wait_ready()
        time.sleep(0.5)
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            browser.screenshot(os.path.join(args.screenshots, "menu.png"))
        browser.click(150, 246 + 30 * (args.demo - 1))  # the demo's menu entry
        time.sleep(0.5)
        browser.click(140, 184)  # "Resume Demo"
        time.sleep(1.0)
        for debug in ("off", "on"):
            if debug == "on":
                browser.press("F1")
                time.sleep(1.0)
            figures = measure(browser, args.seconds)
            print(f"page demo={args.demo} debug={debug} " + " ".join(f"{k}={v}" for k, v in figures.items()))
        if args.screenshots:
            browser.screenshot(os.path.join(args.screenshots, f"demo{args.demo}-debug.png"))
    finally:
        browser.close()
        page.close()


if __name__ == "__main__":
    main()
