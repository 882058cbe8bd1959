"""Draws an export's view.html in headless Chromium and writes the pictures it draws.

    page_picture.py EXPORT_DIR OUT_DIR WIDTH HEIGHT EYE TARGET NEAR FAR [--turn=DX,DY] [--mips=full] FORM...

serves EXPORT_DIR on 127.0.0.1 at a free port, opens view.html?capture=1&form=FORM,... once
and takes the PNG the page sends back for each form into OUT_DIR/FORM.png. The server and
the browser stop when the last picture is in, when the page says it failed, or after
PAGE_SECONDS. Prints one line per form; status 1, with the page's own words, when a form
was not drawn. With --turn, the page also drags its camera by DX, DY pixels and draws the
last form again: OUT_DIR/turned.png. With --mips=full, the page builds every picture's whole
mip chain, as most engines do, instead of the program's levels."""

import functools
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
from pathlib import Path
from urllib.parse import unquote, urlencode

# Software WebGL 2: ANGLE on SwiftShader's Vulkan, which Debian's chromium carries.
CHROMIUM = ["chromium", "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-first-run", "--disable-extensions", "--disable-background-networking", "--disable-sync",
            "--disable-component-update", "--disable-default-apps", "--mute-audio", "--hide-scrollbars"]
PAGE_SECONDS = 120


class PageHandler(http.server.SimpleHTTPRequestHandler):
    """The export's files, and POST capture/NAME: a picture (or capture/failed: the page's words)."""

    def __init__(self, *arguments, received, **keywords):
        self.received = received
        super().__init__(*arguments, **keywords)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.received(unquote(self.path.rsplit("/", 1)[-1]), body)
        self.send_response(204)
        self.end_headers()

    def log_message(self, *arguments):
        pass


def main(folder, out, width, height, eye, target, near, far, *forms):
    out = Path(out)
    turn = [f.removeprefix("--turn=") for f in forms if f.startswith("--turn=")]
    mips = [f.removeprefix("--mips=") for f in forms if f.startswith("--mips=")]
    forms = [f for f in forms if not f.startswith("--")]
    expected = forms + (["turned"] if turn else [])
    pictures, failure, finished = {}, [], threading.Event()

    def received(name, body):
        if name == "failed":
            failure.append(body.decode(errors="replace"))
        else:
            pictures[name.removesuffix(".png")] = body
        if failure or len(pictures) == len(expected):
            finished.set()

    handler = functools.partial(PageHandler, directory=folder, received=received)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    query = urlencode({"capture": 1, "form": ",".join(forms), "width": width, "height": height, "eye": eye,
                       "target": target, "near": near, "far": far, **({"turn": turn[0]} if turn else {}),
                       **({"mips": mips[0]} if mips else {})})
    profile = tempfile.mkdtemp(prefix="page-picture-")
    browser = subprocess.Popen([*CHROMIUM, f"--user-data-dir={profile}", f"--window-size={width},{height}",
                                f"http://127.0.0.1:{server.server_address[1]}/view.html?{query}"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
    try:
        finished.wait(PAGE_SECONDS)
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
    missing = False
    for form in expected:
        if form in pictures:
            (out / f"{form}.png").write_bytes(pictures[form])
            print(f"{form}: drawn")
        else:
            why = failure[0] if failure else f"nothing in {PAGE_SECONDS} s; chromium: {errors.decode(errors='replace')[-400:]}"
            print(f"{form}: the page drew nothing ({why})")
            missing = True
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
