"""Draws an export's view.html in headless Chromium and writes the picture it draws.

    page_picture.py EXPORT_DIR OUT_DIR WIDTH HEIGHT EYE TARGET NEAR FAR FORM...

serves EXPORT_DIR on 127.0.0.1 at a free port for as long as it runs, opens
view.html?capture=1&form=FORM,...&... once and writes OUT_DIR/FORM.png for each form. Prints one line
per form; status 1 with the page's own words when it draws nothing."""

import base64
import functools
import http.server
import re
import subprocess
import sys
import threading
from pathlib import Path
from urllib.parse import urlencode

# Software WebGL 2: ANGLE on SwiftShader's Vulkan, which Debian's chromium carries.
CHROMIUM = ["chromium", "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-first-run", "--disable-extensions", "--disable-background-networking", "--disable-sync",
            "--disable-component-update", "--disable-default-apps", "--mute-audio", "--hide-scrollbars"]
PAGE_SECONDS = 90


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def main(folder, out, width, height, eye, target, near, far, *forms):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    failed = False
    try:
        query = urlencode({"capture": 1, "form": ",".join(forms), "width": width, "height": height, "eye": eye,
                           "target": target, "near": near, "far": far})
        profile = Path(out) / ".chromium-profile"
        page = subprocess.run([*CHROMIUM, f"--user-data-dir={profile}", f"--window-size={width},{height}",
                               "--virtual-time-budget=600000", "--dump-dom", f"http://127.0.0.1:{port}/view.html?{query}"],
                              capture_output=True, text=True, timeout=PAGE_SECONDS)
        pictures = dict(re.findall(r'<pre data-form="(\w+)">data:image/png;base64,([A-Za-z0-9+/=]+)</pre>', page.stdout))
        for form in forms:
            if form not in pictures:
                title = re.search(r"<title>([^<]*)</title>", page.stdout)
                print(f"{form}: the page drew nothing ({title.group(1) if title else page.stderr[-400:]})")
                failed = True
                continue
            (Path(out) / f"{form}.png").write_bytes(base64.b64decode(pictures[form]))
            print(f"{form}: drawn")
    finally:
        server.shutdown()
        server.server_close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
