#!/usr/bin/env python3
"""Makes every model from its Blender script and keeps tools/models/manifest.json, or checks them.

  tools/models/build.py            run every script (blender -b --python ...), write the .glb files
                                   into the repository and record their hashes in the manifest
  tools/models/build.py X.py ...   the same for the scripts named only; the other models and their
                                   entries stay as they are (a regenerated file differs in its bits)
  tools/models/build.py --check    the committed files are what the scripts make: every script and
                                   .glb is in the manifest with its current hash; where Blender is
                                   installed, every script is also run again and its output compared
                                   byte for byte with the committed file

The manifest ties each .glb to the hashes of its script and of modelkit.py, so without Blender an
edited script, an edited kit or a hand-edited .glb that was not regenerated is still caught.
Blender's smoothed normals differ in their last bits from run to run, and the exporter's vertex order
with them, so a regenerated file is compared by content: the same node tree, materials and animations,
and per mesh the same triangles (corners to 0.1 mm, normals to 0.01), in any order.
Blender comes from `scripts/setup --tools`.
"""

import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
MANIFEST = os.path.join(HERE, "manifest.json")
NOT_SCRIPTS = {"modelkit.py", "build.py"}
WROTE = re.compile(r"^modelkit: wrote (.+) for (\S+) \((\d+) triangles\)$", re.M)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def scripts():
    return sorted(f for f in os.listdir(HERE) if f.endswith(".py") and f not in NOT_SCRIPTS)


def blender_version():
    blender = shutil.which("blender")
    if not blender:
        return None
    out = subprocess.run([blender, "--version"], capture_output=True, text=True).stdout
    first = out.strip().splitlines()[0] if out.strip() else ""
    return first or None


def run(script, out_dir):
    """Runs one script headless; answers [(written file, repository path, triangles)]."""
    # Blender's own Python finds its modules (numpy for the exporter) from the system's; a Python
    # version manager's shims on PATH would point it at another installation.
    env = {k: v for k, v in os.environ.items() if not k.startswith("PYENV")}
    env["PATH"] = os.pathsep.join(p for p in env.get("PATH", "").split(os.pathsep) if ".pyenv" not in p)
    if out_dir:
        env["VELSTRAND_MODELS_OUT"] = out_dir
    proc = subprocess.run(["blender", "-b", "--python-exit-code", "1", "--python",
                           os.path.join(HERE, script)], capture_output=True, text=True, env=env)
    found = WROTE.findall(proc.stdout)
    if proc.returncode != 0 or not found:
        sys.stderr.write(proc.stdout[-4000:] + proc.stderr[-4000:])
        raise SystemExit(f"build.py: {script} failed (exit {proc.returncode})")
    return [(path, dest, int(tris)) for path, dest, tris in found]


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, _, _ = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF":
        raise ValueError(f"{path} is not a glTF binary")
    json_len, _ = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + json_len])
    bin_start = 20 + json_len + 8
    return doc, data[bin_start:]


def accessor_values(doc, binary, index):
    a = doc["accessors"][index]
    view = doc["bufferViews"][a["bufferView"]]
    width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[a["type"]]
    fmt = {5126: "f", 5123: "H", 5125: "I", 5121: "B"}[a["componentType"]]
    size = struct.calcsize(fmt)
    stride = view.get("byteStride", size * width)
    start = view.get("byteOffset", 0) + a.get("byteOffset", 0)
    return [struct.unpack_from("<" + fmt * width, binary, start + i * stride) for i in range(a["count"])]


def content(path):
    """What a model shows, independent of vertex order and of the last bits of its numbers."""
    doc, binary = read_glb(path)

    def rounded(values, step):
        return tuple(round(v / step) for v in values)

    meshes = []
    for mesh in doc.get("meshes", []):
        prims = []
        for p in mesh["primitives"]:
            pos = accessor_values(doc, binary, p["attributes"]["POSITION"])
            nor = accessor_values(doc, binary, p["attributes"]["NORMAL"]) if "NORMAL" in p["attributes"] else None
            idx = [i[0] for i in accessor_values(doc, binary, p["indices"])] if "indices" in p else list(range(len(pos)))
            tris = Counter()
            for t in range(0, len(idx), 3):
                corners = [rounded(pos[i], 1e-4) + (rounded(nor[i], 1e-2) if nor else ()) for i in idx[t:t + 3]]
                k = min(range(3), key=lambda c: corners[c])  # same triangle, any starting corner
                tris[tuple(corners[k:] + corners[:k])] += 1
            prims.append((p.get("material"), tris))
        meshes.append((mesh.get("name"), prims))
    nodes = [(n.get("name"), n.get("mesh"), n.get("children", []),
              rounded(n.get("translation", [0, 0, 0]) + n.get("rotation", [0, 0, 0, 1]) + n.get("scale", [1, 1, 1]), 1e-5))
             for n in doc.get("nodes", [])]
    animations = []
    for anim in doc.get("animations", []):
        channels = []
        for c in anim["channels"]:
            sampler = anim["samplers"][c["sampler"]]
            keys = [rounded(v, 1e-4) for v in accessor_values(doc, binary, sampler["input"])]
            values = [rounded(v, 1e-4) for v in accessor_values(doc, binary, sampler["output"])]
            channels.append((c["target"].get("node"), c["target"]["path"], sampler.get("interpolation"), keys, values))
        animations.append((anim.get("name"), channels))
    return {"nodes": nodes, "scenes": doc.get("scenes"), "materials": doc.get("materials"), "meshes": meshes,
            "animations": animations}


def differences(made, committed):
    a, b = content(made), content(committed)
    return [k for k in a if a[k] != b[k]]


def build(only=None):
    version = blender_version()
    if not version:
        raise SystemExit("build.py: blender is not installed (scripts/setup --tools installs it)")
    kit = sha256(os.path.join(HERE, "modelkit.py"))
    models = {}
    chosen = scripts()
    if only:
        unknown = [s for s in only if s not in chosen]
        if unknown:
            raise SystemExit(f"build.py: no model script {', '.join(unknown)} in tools/models")
        with open(MANIFEST) as f:
            manifest = json.load(f)
        if manifest.get("blender") != version:
            raise SystemExit(f"build.py: the manifest was made with {manifest.get('blender')}, this is {version}: "
                             "run every script")
        models = {d: m for d, m in manifest["models"].items() if os.path.basename(m["script"]) not in only}
        chosen = only
    for script in chosen:
        for path, dest, tris in run(script, None):
            models[dest] = {"script": "tools/models/" + script, "scriptSha256": sha256(os.path.join(HERE, script)),
                            "kitSha256": kit, "glbSha256": sha256(path), "triangles": tris}
            print(f"{dest}: {tris} triangles")
    with open(MANIFEST, "w") as f:
        json.dump({"blender": version, "models": models}, f, indent=1, sort_keys=True)
        f.write("\n")


def check():
    problems = []
    with open(MANIFEST) as f:
        manifest = json.load(f)
    models = manifest["models"]
    kit = sha256(os.path.join(HERE, "modelkit.py"))
    listed_scripts = {m["script"] for m in models.values()}
    for script in scripts():
        if "tools/models/" + script not in listed_scripts:
            problems.append(f"tools/models/{script} makes no model in the manifest: run tools/models/build.py")
    for folder in ("assets/models", "tests/fixtures/data"):
        for name in sorted(os.listdir(os.path.join(REPO, folder))):
            if name.endswith(".glb") and f"{folder}/{name}" not in models:
                problems.append(f"{folder}/{name} is made by no script in the manifest")
    for dest, m in sorted(models.items()):
        script = os.path.join(REPO, m["script"])
        glb = os.path.join(REPO, dest)
        if not os.path.exists(script):
            problems.append(f"{dest}: its script {m['script']} is gone")
            continue
        if not os.path.exists(glb):
            problems.append(f"{dest} is missing: run tools/models/build.py")
            continue
        if sha256(script) != m["scriptSha256"]:
            problems.append(f"{m['script']} changed since {dest} was made: run tools/models/build.py")
        if kit != m["kitSha256"]:
            problems.append(f"tools/models/modelkit.py changed since {dest} was made: run tools/models/build.py")
        if sha256(glb) != m["glbSha256"]:
            problems.append(f"{dest} is not the file its script made (edited by hand?): run tools/models/build.py")
    compared = 0
    version = blender_version()
    if version and not problems:
        if version != manifest.get("blender"):
            print(f"build.py: {version} is not the recorded {manifest.get('blender')}; its output is not compared")
        else:
            with tempfile.TemporaryDirectory() as tmp:
                for script in sorted(listed_scripts):
                    out = os.path.join(tmp, os.path.basename(script)[:-3])
                    for path, dest, _ in run(os.path.basename(script), out):
                        compared += 1
                        if dest not in models:
                            problems.append(f"{script} now makes {dest}, which the manifest does not list")
                        elif sha256(path) != sha256(os.path.join(REPO, dest)):
                            changed = differences(path, os.path.join(REPO, dest))
                            if changed:
                                problems.append(f"{script} makes a different {dest} than the committed one "
                                                f"(its {', '.join(changed)} differ)")
    for p in problems:
        print("build.py: " + p)
    how = f"{compared} regenerated and compared" if compared else "hashes only"
    print(f"build.py --check: {len(models)} models, {how}: {'ok' if not problems else 'FAILED'}")
    return 0 if not problems else 1


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if any(a.startswith("-") or not a.endswith(".py") for a in sys.argv[1:]):
        raise SystemExit(__doc__)
    build([os.path.basename(a) for a in sys.argv[1:]])
