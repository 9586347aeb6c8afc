#!/usr/bin/env python3
"""The engine's modules in their one order, checked over the #include lines.

Each module of engine/ may include only itself and the modules before it in ORDER; nothing in
engine/ includes the game's layers. The script prints the order with what each module includes,
then every include that runs back up (file:line: what), and fails if there is one.

    scripts/engine-order.py [ENGINE_DIR]
"""
import pathlib
import re
import sys

# The ground first, the engine that composes them last.
ORDER = [
    "base", "journal", "input",                                     # the ground
    "files", "image", "store", "audio", "host",                     # services
    "render", "gl", "node", "actions", "scheduler", "director", "particles",  # the scene
    "core",                                                          # Engine, composing them
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "engine")
    rank = {name: i for i, name in enumerate(ORDER)}
    uses: dict[str, set[str]] = {name: set() for name in ORDER}
    faults = []
    for module in sorted(p for p in root.iterdir() if p.is_dir()):
        if module.name not in rank:
            faults.append(f"{module}: a module that is not in the order")
            continue
        for path in sorted(module.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text().splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                parts = m.group(1).split("/")
                where = f"{path}:{number}: {m.group(1)}"
                if parts[0] != "engine":
                    if len(parts) > 1:  # a folder of the project's outside the engine
                        faults.append(f"{where}: the engine includes a layer above it")
                    continue
                used = parts[1] if len(parts) > 2 else ""
                if used not in rank:
                    faults.append(f"{where}: not a module of the engine")
                    continue
                if used == module.name:
                    continue
                uses[module.name].add(used)
                if rank[used] > rank[module.name]:
                    faults.append(f"{where}: {module.name} includes {used}, above it")
    for name in ORDER:
        print(f"{rank[name] + 1:2} {name:10} {' '.join(sorted(uses[name], key=rank.get))}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
