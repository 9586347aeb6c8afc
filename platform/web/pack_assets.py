#!/usr/bin/env python3
"""Packs the game's assets for the web page, one pack per part of the game, each precompressed.

    pack_assets.py [--sources DIR] MANIFEST ASSET_DIR OUT_DIR [PROGRAM_FILE...]

The manifest's sections say where an asset belongs: a section whose title names a level
("# --- Horse care (level 1) ---") goes into that level's pack ("level1"); every other section
(shared pictures, the loading, title and level screens, particle files, sounds, music) into
"menus", which the page fetches before the cover is ready. With --sources (the source tree),
a sound or particle file of those shared sections that only one level's scene names (its
quoted name in scenes/CLASS.cpp or .h, and nowhere else in scenes/, overlays/, app/ or game/)
goes with that level. Licence and notice files of the generated folder ship in "menus" as
well. Nothing else of the folder (the generator's build files) is packed.

OUT_DIR gets NAME.pack (the files one after the other), NAME.pack.gz beside it for the server
to send with "Content-Encoding: gzip", and packs.json: for each pack its name, file, size and
its files as [name, offset, size]; the sizes of the PROGRAM_FILEs (for the loading bar); and a
build id that changes with any of these files (the service worker keeps each build apart).
"""
import gzip
import hashlib
import json
import os
import re
import sys

LEVEL_SECTION = re.compile(r"\(level (\d+)\)")
NOTICE = re.compile(r"(licen[cs]e|copying|notice|credits|attribution)", re.IGNORECASE)


def manifest_assets(manifest):
    """(name, pack) for every asset line of the manifest, in its order."""
    pack = "menus"
    out = []
    with open(manifest, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("# ---"):
                level = LEVEL_SECTION.search(line)
                pack = f"level{level.group(1)}" if level else "menus"
                continue
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            name = line.split("|", 1)[0].strip()
            if name:
                out.append((name, pack))
    return out


# The scene class of each level, as the scene table builds them.
LEVEL_SCENES = {"HorseView": 1, "FruitVeggiView": 2, "ScareCrowView": 3, "FarmView": 4,
                "DressupView": 5, "PigView": 6, "TractorView": 7}
GAME_CODE = ("scenes", "overlays", "app", "game")


def level_of_sound(name, sources):
    """The level whose scene alone names this file, or None (shared, or named nowhere)."""
    quoted = '"' + name + '"'
    levels, elsewhere = set(), False
    for path, text in sources.items():
        if quoted not in text:
            continue
        stem = os.path.splitext(os.path.basename(path))[0]
        if os.path.basename(os.path.dirname(path)) == "scenes" and stem in LEVEL_SCENES:
            levels.add(LEVEL_SCENES[stem])
        else:
            elsewhere = True
    return levels.pop() if len(levels) == 1 and not elsewhere else None


def read_sources(root):
    sources = {}
    for folder in GAME_CODE:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if f.endswith((".cpp", ".h")):
                    path = os.path.join(dirpath, f)
                    with open(path, encoding="utf-8", errors="replace") as text:
                        sources[path] = text.read()
    return sources


def notice_files(asset_dir):
    """The licence and notice files the generator put into the folder (relative names)."""
    found = []
    for root, dirs, files in os.walk(asset_dir):
        dirs[:] = [d for d in dirs if d != "CMakeFiles"]
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), asset_dir)
            if NOTICE.search(rel) and not rel.endswith((".o", ".a", ".cmake")):
                found.append(rel)
    return sorted(found)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    argv = sys.argv[1:]
    sources = None
    if argv[:1] == ["--sources"] and len(argv) > 1:
        sources = read_sources(argv[1])
        argv = argv[2:]
    if len(argv) < 3:
        sys.exit(__doc__)
    manifest, asset_dir, out_dir = argv[:3]
    programs = argv[3:]
    os.makedirs(out_dir, exist_ok=True)
    packs = {}
    missing = []
    for name, pack in manifest_assets(manifest):
        path = os.path.join(asset_dir, name)
        if not os.path.isfile(path):
            missing.append(name)
            continue
        if sources and pack == "menus" and not name.endswith(".png"):
            level = level_of_sound(name, sources)
            if level:
                pack = f"level{level}"
        packs.setdefault(pack, []).append(name)
    for name in notice_files(asset_dir):
        if not any(name in files for files in packs.values()):
            packs.setdefault("menus", []).append(name)
    if missing:
        sys.exit("pack_assets: not generated: " + ", ".join(missing))

    order = ["menus"] + sorted((p for p in packs if p != "menus"), key=lambda p: int(p[5:]))
    build = hashlib.sha256()
    index = {"build": "", "program": {}, "packs": []}
    for program in programs:
        with open(program, "rb") as f:
            data = f.read()
        index["program"][os.path.basename(program)] = len(data)
        build.update(data)
    for pack in order:
        blob = bytearray()
        files = []
        for name in packs.get(pack, []):
            with open(os.path.join(asset_dir, name), "rb") as f:
                data = f.read()
            files.append([name, len(blob), len(data)])
            blob += data
        build.update(blob)
        file = f"{pack}.pack"
        write_if_changed(os.path.join(out_dir, file), bytes(blob))
        write_if_changed(os.path.join(out_dir, file + ".gz"),
                         gzip.compress(bytes(blob), compresslevel=9, mtime=0))
        entry = {"name": pack, "file": file, "size": len(blob), "files": files}
        level = re.fullmatch(r"level(\d+)", pack)
        if level:
            entry["level"] = int(level.group(1))
        index["packs"].append(entry)
    index["build"] = build.hexdigest()[:16]
    write_if_changed(os.path.join(out_dir, "packs.json"),
                     json.dumps(index, indent=1).encode("utf-8") + b"\n")


if __name__ == "__main__":
    main()
