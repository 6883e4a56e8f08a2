#!/usr/bin/env python3
"""Committed designer data is what its generator makes: runs one script of tools/ into a temporary
folder and compares every file it writes, byte for byte, with the one of that name in the assets
folder it normally writes. The generators are pure Python and deterministic (fixed seeds, no clock),
so a difference is an edit of the script that was not regenerated, or a hand-edited asset that the
next run of the script would silently undo.

  python3 tools/check_generated.py make_levels.py templates
  (ctest: levels_match_their_script, sounds_match_their_script, ...)
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))


def check(script, folder):
    problems = []
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([sys.executable, os.path.join(HERE, script), out], capture_output=True, text=True)
        if run.returncode != 0:
            return 0, [f"tools/{script} failed: {run.stderr.strip()}"]
        made = sorted(os.listdir(out))
        if not made:
            problems.append(f"tools/{script} wrote nothing into the folder it was given")
        for name in made:
            committed = os.path.join(ASSETS, folder, name)
            if not os.path.exists(committed):
                problems.append(f"assets/{folder}/{name} is not committed: run python3 tools/{script}")
            elif not filecmp.cmp(os.path.join(out, name), committed, shallow=False):
                problems.append(f"assets/{folder}/{name} is not what tools/{script} makes: run python3 tools/{script}")
        return len(made), problems


def main(argv):
    if len(argv) != 2:
        print("usage: check_generated.py SCRIPT ASSETS_FOLDER   (e.g. make_sounds.py audio)")
        return 2
    script, folder = argv
    compared, problems = check(script, folder)
    for p in problems:
        print("check_generated.py: " + p)
    print(f"check_generated.py: tools/{script}: {compared} files compared: {'ok' if not problems else 'FAILED'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
