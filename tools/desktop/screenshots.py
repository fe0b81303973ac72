#!/usr/bin/python3
"""The screenshots of the desktop game's AppStream metadata (desktop/cubetiles.metainfo.xml.in),
taken by the game itself: each is `cubetiles ... --frames N --screenshot FILE` in a window on a
virtual screen (xvfb-run, Mesa's llvmpipe), from a fresh settings folder and a fixed seed.

  screenshots.py PROGRAM            take them into desktop/screenshots/
  screenshots.py PROGRAM --check    take them into a temporary folder and compare: exit 1 when a
                                    picture is missing, another size, or differs from the
                                    committed one in any pixel, or when the metadata lists other
                                    pictures

The debug (sanitizer) and the release build draw the same pixels, so either may check. Run it
with Debian's /usr/bin/python3 (Pillow) after a change to what these scenes show; a Mesa update
may change pixels too: take them again and commit.
"""
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(REPO, "desktop", "screenshots")
METAINFO = os.path.join(REPO, "desktop", "cubetiles.metainfo.xml.in")
WIDTH, HEIGHT = 1280, 720

# name: the game's options (besides the size, the seed, the language and the folders).
SHOTS = {
    "play": ["--scene", "MainGame", "--group", "1", "--index", "4", "--style", "0", "--frames", "420"],
    "menu": ["--scene", "Menu", "--frames", "150"],
    "play_aquarium": ["--scene", "MainGame", "--modern", "--group", "2", "--index", "0", "--style", "2",
                      "--frames", "420"],
}


def take(program, name, out, work):
    data = os.path.join(work, "data-" + name)
    os.makedirs(data, exist_ok=True)
    # Display numbers from 180: xvfb-run -a can pick the one a parallel test is taking.
    cmd = ["xvfb-run", "-a", "-n", "180", "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24", program, *SHOTS[name],
           "--width", str(WIDTH), "--height", str(HEIGHT), "--seed", "7", "--lang", "en",
           "--data-dir", data, "--screenshot", out]
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    env.pop("CT_MSAA", None)
    r = subprocess.run(cmd, capture_output=True, text=True, env=env)
    if r.returncode != 0 or not os.path.exists(out):
        sys.exit(f"screenshots: {name}: the game failed ({r.returncode}): {r.stderr.strip()[-800:]}")


def differs(mine, theirs):
    """Why two pictures differ, or None."""
    a, b = Image.open(mine).convert("RGB"), Image.open(theirs).convert("RGB")
    if a.size != b.size:
        return f"{b.size[0]}x{b.size[1]} committed, {a.size[0]}x{a.size[1]} taken"
    box = ImageChops.difference(a, b).getbbox()
    if not box:
        return None
    r, g, bl = ImageChops.difference(a, b).split()
    most = ImageChops.lighter(ImageChops.lighter(r, g), bl)  # each pixel's largest channel move
    moved = sum(most.histogram()[1:])
    return f"{moved} pixels differ, within {box}"


def listed():
    with open(METAINFO, encoding="utf-8") as f:
        return sorted(re.findall(r"/([a-z_]+)\.png</image>", f.read()))


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    if len(args) != 1:
        sys.exit(__doc__)
    program, check = os.path.abspath(args[0]), "--check" in sys.argv[1:]
    bad = []
    if listed() != sorted(SHOTS):
        bad.append(f"the metadata lists {listed()}, this script takes {sorted(SHOTS)}")
    with tempfile.TemporaryDirectory() as work:
        for name in SHOTS:
            committed = os.path.join(OUT, name + ".png")
            taken = os.path.join(work, name + ".png") if check else committed
            if not check:
                os.makedirs(OUT, exist_ok=True)
            take(program, name, taken, work)
            if check:
                if not os.path.exists(committed):
                    bad.append(f"missing: desktop/screenshots/{name}.png")
                    continue
                why = differs(taken, committed)
                if why:
                    bad.append(f"differs: desktop/screenshots/{name}.png: {why}")
            else:
                print(f"wrote desktop/screenshots/{name}.png")
    stale = sorted(set(n[:-4] for n in os.listdir(OUT) if n.endswith(".png")) - set(SHOTS)) if os.path.isdir(OUT) else []
    bad += [f"not taken by this script: desktop/screenshots/{n}.png" for n in stale]
    if bad:
        print("the desktop screenshots are out of date (run tools/desktop/screenshots.py build/release/cubetiles):",
              file=sys.stderr)
        print("\n".join("  " + b for b in bad), file=sys.stderr)
        return 1
    if check:
        print(f"the desktop screenshots reproduce: {len(SHOTS)} pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main())
