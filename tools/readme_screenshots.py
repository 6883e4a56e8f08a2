#!/usr/bin/env python3
"""Renders the README's screenshots from the game itself: the main menu, a fight on foot and the jet.

    tools/readme_screenshots.py [--binary build/app/velstrand] [--out docs/screenshots]

Each shot is one run of the game with SDL's offscreen video driver (no display needed), the bot
playing the level, and a data folder of its own so that no earlier run's settings or progress show.
The bot's play depends on the frame times of the machine, so two runs give similar, not identical,
pictures."""

import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (file, what it shows, extra arguments, second of the shot)
SHOTS = [
    ("main-menu.png", "the main menu", [], 3.0),
    ("fight-on-foot.png", "a fight on foot in the Central Plaza (level 1)", ["--level", "1", "--autoplay"], 14.0),
    ("jet.png", "the jet over the Airfield (level 8)", ["--level", "8", "--autoplay"], 12.0),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "app", "velstrand"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    parser.add_argument("--width", type=int, default=1280)
    parser.add_argument("--height", type=int, default=720)
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no game binary at %s; build it first (scripts/build)" % args.binary)
    os.makedirs(args.out, exist_ok=True)
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    failed = False
    for name, what, extra, second in SHOTS:
        target = os.path.join(args.out, name)
        with tempfile.TemporaryDirectory(prefix="velstrand-shot-") as data:
            cmd = [args.binary, "--data-dir", data, "--offline", "--quality", "high",
                   "--width", str(args.width), "--height", str(args.height),
                   "--screenshot", target, "--screenshot-at", str(second)] + extra
            run = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0 or not os.path.exists(target):
            failed = True
            print("%s: FAILED (exit %d)\n%s" % (name, run.returncode, run.stdout[-2000:]))
        else:
            print("%s: %s" % (os.path.relpath(target, ROOT), what))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
