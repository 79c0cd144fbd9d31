"""Drives the web build's page in headless Chromium for the browser tests and the benchmark.

Standard library only: the page is served from build-web/www/ by an http.server bound to
127.0.0.1 on a free port, and Chromium is driven through Debian's chromedriver (the WebDriver
protocol is JSON over HTTP). Chromium and chromedriver are found on PATH, or through the
settings VELMOOR_CHROMIUM and VELMOOR_CHROMEDRIVER (full paths).
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

# WebDriver's names of the keys the program reads (the letters are themselves).
KEYS = {
    "ESCAPE": "\ue00c", "SPACE": " ", "LEFT": "\ue012", "UP": "\ue013", "RIGHT": "\ue014",
    "DOWN": "\ue015", "F1": "\ue031", "F3": "\ue033",
}
ELEMENT = "element-6066-11e4-a23c-4ef5c8c59a63"


class Unavailable(Exception):
    """What the page needs (a browser, its driver, the built page) is not there."""


def find_program(setting, names):
    path = os.environ.get(setting)
    if path:
        if os.access(path, os.X_OK):
            return path
        raise Unavailable(f"{setting}={path} is not an executable")
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise Unavailable(f"none of {', '.join(names)} on PATH (or set {setting})")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, format, *args):
        pass


class PageServer:
    """build-web/www/ served on 127.0.0.1 (a free port), in a thread of this process."""

    def __init__(self, directory):
        if not os.path.isfile(os.path.join(directory, "velmoor.wasm")):
            raise Unavailable(f"the web build is missing ({directory}/velmoor.wasm): run bash scripts/run-web.sh --build-only")
        handler = functools.partial(QuietHandler, directory=directory)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """One headless Chromium session through chromedriver."""

    def __init__(self, width=1200, height=1000):
        chromium = find_program("VELMOOR_CHROMIUM", ["chromium", "chromium-browser", "google-chrome"])
        driver = find_program("VELMOOR_CHROMEDRIVER", ["chromedriver"])
        self.profile = tempfile.mkdtemp(prefix="velmoor-chromium-")
        port = free_port()
        self.driver = subprocess.Popen([driver, f"--port={port}"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{port}"
        deadline = time.time() + 30
        while True:
            try:
                self._call("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                if time.time() > deadline or self.driver.poll() is not None:
                    self.driver.kill()
                    raise Unavailable(f"{driver} did not start")
                time.sleep(0.1)
        args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                f"--user-data-dir={self.profile}", f"--window-size={width},{height}"]
        # Chromium refuses to run as root with its sandbox; nobody else needs it off.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        capabilities = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": {"binary": chromium, "args": args}}}}
        try:
            self.session = self._call("POST", "/session", capabilities)["sessionId"]
        except Exception:
            self.close()
            raise
        self._session_call("POST", "/timeouts", {"script": 300000, "pageLoad": 60000})

    def _call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=600) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as error:
            raise RuntimeError(f"WebDriver {method} {path}: {error.read().decode(errors='replace')[:2000]}")

    def _session_call(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self._session_call("POST", "/url", {"url": url})

    def run(self, script, *args):
        """Runs a function body in the page; its return value comes back."""
        return self._session_call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, expression, *args):
        """Evaluates an expression giving a promise (arguments as `args`); its value comes back."""
        script = ("const done = arguments[arguments.length - 1];"
                  f"const args = Array.from(arguments).slice(0, -1);"
                  f"Promise.resolve().then(() => {expression})"
                  ".then((value) => done({ok: value}), (error) => done({error: String(error)}));")
        result = self._session_call("POST", "/execute/async", {"script": script, "args": list(args)})
        if "error" in result:
            raise RuntimeError(result["error"])
        return result["ok"]

    def wait_ready(self):
        self.run_async("(async () => { while (!window.velmoor) await new Promise((r) => setTimeout(r, 20));"
                       " await window.velmoor.ready; })()")

    def canvas_origin(self):
        box = self.run("const b = document.getElementById('screen').getBoundingClientRect();"
                       "return [b.left, b.top];")
        return box

    def click(self, x, y):
        """A real mouse click at the canvas's pixel (x, y): moves there, presses, releases."""
        left, top = self.canvas_origin()
        px, py = int(left + x + 0.5), int(top + y + 0.5)
        self._actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "origin": "viewport", "x": px, "y": py, "duration": 0},
            {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 50},
            {"type": "pointerUp", "button": 0}]}])

    def drag(self, points, step_ms=30):
        """A real drag with the left button along the canvas pixels `points`."""
        left, top = self.canvas_origin()
        moves = [{"type": "pointerMove", "origin": "viewport", "x": int(left + x + 0.5), "y": int(top + y + 0.5),
                  "duration": step_ms} for x, y in points]
        self._actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                        "actions": moves[:1] + [{"type": "pointerDown", "button": 0}] + moves[1:] +
                                   [{"type": "pointerUp", "button": 0}]}])

    def press(self, key, hold_ms=50):
        """A real key press and release (KEYS name or a letter) to the element with the focus."""
        value = KEYS.get(key, key.lower())
        self._actions([{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": value}, {"type": "pause", "duration": hold_ms},
            {"type": "keyUp", "value": value}]}])

    def _actions(self, actions):
        self._session_call("POST", "/actions", {"actions": actions})
        self._session_call("DELETE", "/actions")

    def screenshot(self, path):
        with open(path, "wb") as file:
            file.write(base64.b64decode(self._session_call("GET", "/screenshot")))

    def close(self):
        try:
            if getattr(self, "session", None):
                self._call("DELETE", f"/session/{self.session}")
        except Exception:
            pass
        self.driver.terminate()
        try:
            self.driver.wait(10)
        except subprocess.TimeoutExpired:
            self.driver.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
