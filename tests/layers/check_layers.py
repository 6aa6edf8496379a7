#!/usr/bin/env python3
"""Every #include under src/ points down the layers, never up or across.

    check_layers.py [SRC]     (SRC defaults to the src/ folder beside tests/)

Exits 0 when every include keeps to the table below, 1 with one line per
include that does not ("file:line: ...").  A project include is written from
src/ ("core/tdata.h"), so the folder it names is the layer it reaches; an
include that names no folder, or a file that is not there, is refused too,
since it would reach a layer the table cannot see.  Qt, X11 and ALSA headers
belong to the platform's implementations and to the program's main().
"""

import pathlib
import re
import sys

# Each folder of src/ and the folders its files may include, besides its own.
# The layers, bottom to top: core, elements, schemes/info, schemes/main, app.
# Beside them, used from above: codec, vbscript, platform (the service
# interface) and its implementations. kvarnet-check stands on codec and
# the service interface.
MAY_INCLUDE = {
    "codec": [],
    "vbscript": [],
    "platform": [],
    "platform/linux": ["platform", "codec"],
    "platform/qt": ["platform/linux", "platform", "codec"],
    "platform/fake": ["platform"],
    "core": ["codec"],
    "elements": ["core", "platform", "vbscript", "codec"],
    "schemes/info": ["elements", "core", "platform", "codec"],
    "schemes/main": ["schemes/info", "elements", "core", "platform", "codec"],
    "app": ["schemes/main", "schemes/info", "elements", "core", "platform", "codec",
            "platform/qt", "platform/linux"],
    "check": ["codec", "platform"],
}

# System headers of the toolkit, the display and the sound, and where they may
# be included ("folder" or "folder/file").
TOOLKIT = re.compile(r"<(Q|Qt|qpa/|xcb/|X11/|alsa/)")
MAY_USE_TOOLKIT = {"platform/qt", "platform/linux", "app/main.cpp"}

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s+(<[^>]+>)")


def folder_of(path):
    """The layer a path under src/ belongs to: its longest folder in the table."""
    parts = pathlib.PurePosixPath(path).parts[:-1]
    for n in range(len(parts), 0, -1):
        name = "/".join(parts[:n])
        if name in MAY_INCLUDE:
            return name
    return None


def check(src):
    src = pathlib.Path(src)
    faults = []
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file())
    for path in files:
        rel = path.relative_to(src).as_posix()
        own = folder_of(rel)
        if own is None:
            faults.append(f"{rel}: lies in no layer ({', '.join(sorted(MAY_INCLUDE))})")
            continue
        allowed = {own, *MAY_INCLUDE[own]}
        text = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(text, 1):
            where = f"{rel}:{number}"
            quoted = QUOTED.match(line)
            if quoted:
                target = quoted.group(1)
                reached = folder_of(target)
                if reached is None or not (src / target).is_file():
                    faults.append(f'{where}: includes "{target}", which is not a file named from src/')
                elif reached not in allowed:
                    faults.append(f'{where}: {own} includes "{target}" of {reached}; '
                                  f"{own} may include only {', '.join(sorted(allowed))}")
                continue
            angled = ANGLED.match(line)
            if angled and TOOLKIT.match(angled.group(1)):
                if own not in MAY_USE_TOOLKIT and rel not in MAY_USE_TOOLKIT:
                    faults.append(f"{where}: {own} includes {angled.group(1)}; only "
                                  f"{', '.join(sorted(MAY_USE_TOOLKIT))} use the toolkit")
    return files, faults


def main(argv):
    src = argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src"
    files, faults = check(src)
    if not files:
        print(f"check_layers: no sources under {src}", file=sys.stderr)
        return 1
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
