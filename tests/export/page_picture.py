"""Draws an export's view.html in headless Chromium and writes the pictures it draws.

    page_picture.py EXPORT_DIR OUT_DIR WIDTH HEIGHT EYE TARGET NEAR FAR [--turn=DX,DY] [--mips=full] FORM...

serves EXPORT_DIR on 127.0.0.1 at a free port, opens view.html?capture=1&form=FORM,... once
and takes the PNG the page sends back for each form into OUT_DIR/FORM.png. The server and
the browser stop when the last picture is in, when the page says it failed, or after
PAGE_SECONDS. Prints one line per form; status 1, with the page's own words, when a form
was not drawn. With --turn, the page also drags its camera by DX, DY pixels and draws the
last form again: OUT_DIR/turned.png. With --mips=full, the page builds every picture's whole
mip chain, as most engines do, instead of the program's levels."""

import sys
from pathlib import Path
from urllib.parse import urlencode

sys.path.insert(0, str(Path(__file__).resolve().parent))
from browser_page import PostedHandler, capture_pictures  # noqa: E402

PAGE_SECONDS = 120


def main(folder, out, width, height, eye, target, near, far, *forms):
    out = Path(out)
    turn = [f.removeprefix("--turn=") for f in forms if f.startswith("--turn=")]
    mips = [f.removeprefix("--mips=") for f in forms if f.startswith("--mips=")]
    forms = [f for f in forms if not f.startswith("--")]
    expected = forms + (["turned"] if turn else [])
    query = urlencode({"capture": 1, "form": ",".join(forms), "width": width, "height": height, "eye": eye,
                       "target": target, "near": near, "far": far, **({"turn": turn[0]} if turn else {}),
                       **({"mips": mips[0]} if mips else {})})
    pictures, why = capture_pictures(PostedHandler, folder, f"view.html?{query}", expected, PAGE_SECONDS,
                                     (width, height))
    missing = False
    for form in expected:
        if form in pictures:
            (out / f"{form}.png").write_bytes(pictures[form])
            print(f"{form}: drawn")
        else:
            print(f"{form}: the page drew nothing ({why})")
            missing = True
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
