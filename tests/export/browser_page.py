"""One page in headless Chromium, its folder served on 127.0.0.1, that posts back what it
found: what the export's page, three.js and Godot 4 checks share."""

import functools
import http.server
import os
import shutil
import signal
import subprocess
import tempfile
import threading
from urllib.parse import unquote

# Software WebGL 2: ANGLE on SwiftShader's Vulkan, which Debian's chromium carries. Chromium's
# sandbox cannot run as root; as anyone else it stays on.
CHROMIUM = ["chromium", "--headless=new", *(["--no-sandbox"] if os.geteuid() == 0 else []),
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run", "--disable-extensions",
            "--disable-background-networking", "--disable-sync", "--disable-component-update",
            "--disable-default-apps", "--mute-audio", "--hide-scrollbars"]


class PostedHandler(http.server.SimpleHTTPRequestHandler):
    """The folder's files, read afresh each time, and POST .../NAME: what the page sends back."""

    def __init__(self, *arguments, received, **keywords):
        self.received = received
        super().__init__(*arguments, **keywords)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.received(unquote(self.path.rsplit("/", 1)[-1]), body)
        self.send_response(204)
        self.end_headers()

    def log_message(self, *arguments):
        pass


def open_page(handler, folder, received, page, finished, seconds, window=None):
    """Serves FOLDER with HANDLER (a PostedHandler), opens PAGE (its path and query) in Chromium
    and waits until FINISHED is set or SECONDS pass; then stops the browser and the server.
    Returns what Chromium wrote on stderr."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(handler, directory=str(folder), received=received))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix="chromium-")
    size = [f"--window-size={window[0]},{window[1]}"] if window else []
    browser = subprocess.Popen([*CHROMIUM, f"--user-data-dir={profile}", *size,
                                f"http://127.0.0.1:{server.server_address[1]}/{page}"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
    try:
        finished.wait(seconds)
    finally:
        # The browser and its helpers are one process group of their own.
        os.killpg(browser.pid, signal.SIGTERM)
        try:
            _, errors = browser.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(browser.pid, signal.SIGKILL)
            _, errors = browser.communicate()
        server.shutdown()
        server.server_close()
        shutil.rmtree(profile, ignore_errors=True)
    return errors.decode(errors="replace")


def capture_pictures(handler, folder, page, expected, seconds, window):
    """Opens PAGE, which posts capture/NAME.png for each name of EXPECTED, or capture/failed with
    its own words. Returns the pictures' PNG bytes by name and, when one is missing, why."""
    pictures, failure, finished = {}, [], threading.Event()

    def received(name, body):
        if name == "failed":
            failure.append(body.decode(errors="replace"))
        else:
            pictures[name.removesuffix(".png")] = body
        if failure or len(pictures) == len(expected):
            finished.set()

    errors = open_page(handler, folder, received, page, finished, seconds, window)
    why = failure[0] if failure else f"nothing in {seconds} s; chromium: {errors[-400:]}"
    return pictures, why
