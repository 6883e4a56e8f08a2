#!/usr/bin/env python3
"""The committed city is what its scripts make: runs tools/make_city.py and tools/make_city_textures.py
into a temporary folder and compares every file they write, byte for byte, with the one in assets/.
Both scripts are pure Python and deterministic, so any difference is an edit that was not regenerated
(or a hand-edited asset). The city's furniture and trees (assets/models/CityProps.glb) are checked
with the other models by tools/models/build.py --check.

  python3 tools/check_city.py      (ctest: city_matches_its_scripts)
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
SCRIPTS = (("make_city.py", "templates"), ("make_city_textures.py", "textures"))


def main():
    problems = []
    compared = 0
    with tempfile.TemporaryDirectory() as tmp:
        for script, folder in SCRIPTS:
            out = os.path.join(tmp, folder)
            os.makedirs(out)
            run = subprocess.run([sys.executable, os.path.join(HERE, script), out], capture_output=True, text=True)
            if run.returncode != 0:
                problems.append(f"tools/{script} failed: {run.stderr.strip()}")
                continue
            made = sorted(os.listdir(out))
            if not made:
                problems.append(f"tools/{script} wrote nothing into the folder it was given")
            for name in made:
                committed = os.path.join(ASSETS, folder, name)
                compared += 1
                if not os.path.exists(committed):
                    problems.append(f"assets/{folder}/{name} is not committed: run python3 tools/{script}")
                elif not filecmp.cmp(os.path.join(out, name), committed, shallow=False):
                    problems.append(f"assets/{folder}/{name} is not what tools/{script} makes: run python3 tools/{script}")
    for p in problems:
        print("check_city.py: " + p)
    print(f"check_city.py: {compared} files compared: {'ok' if not problems else 'FAILED'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
