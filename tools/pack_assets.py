#!/usr/bin/env python3
"""Packs the assets folder into an app package: a zip archive with the folder's files at its top, the
way an APK carries a game's assets. The game reads it with `velstrand --assets PACKAGE` through the same
file layer that reads the folder on the desktop.

    tools/pack_assets.py assets build/velstrand-assets.zip [--stored]

Text files are deflated and pictures, sounds and fonts stored, as Android's packager leaves media
uncompressed; --stored stores everything. Entries are sorted and dated 1980-01-01, so the same folder
always gives the same bytes. The archive is written to a temporary file and renamed over the old one.
"""

import argparse
import os
import sys
import zipfile

STORED_SUFFIXES = {".png", ".jpg", ".jpeg", ".wav", ".ogg", ".ttf"}


def pack(folder, out, stored_only):
    names = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    names.sort()
    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in names:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            media = os.path.splitext(name)[1].lower() in STORED_SUFFIXES
            info.compress_type = zipfile.ZIP_STORED if stored_only or media else zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as f:
                archive.writestr(info, f.read())
    os.replace(partial, out)
    return len(names)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="the assets folder")
    parser.add_argument("package", help="the archive to write")
    parser.add_argument("--stored", action="store_true", help="store every file uncompressed")
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        sys.exit(f"pack_assets: {args.folder} is not a folder")
    count = pack(args.folder, args.package, args.stored)
    print(f"pack_assets: {count} files into {args.package}")


if __name__ == "__main__":
    main()
