"""The folders of src/ stand in layers: a file includes only files of its own folder or of the
folders below it in LAYERS, so that no two folders depend on each other, however indirectly.
A new folder needs its place here.   usage: folder_layers.py SRC_DIR"""

import re
import sys
from pathlib import Path

# From the bottom up.
LAYERS = ["threads", "text", "failure", "keys", "platform", "numbers", "fields", "files", "channels",
          "entry", "solver", "exact", "branches", "report", "views", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"', re.M)


def main():
    src = Path(sys.argv[1])
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".in") or path.parent == src:
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in LAYERS:
            faults.append("%s: the folder %s has no place in the layers" % (path, folder))
            continue
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            if target in LAYERS and LAYERS.index(target) > LAYERS.index(folder):
                faults.append("%s includes %s/, a folder above %s/" % (path.relative_to(src),
                                                                       target, folder))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
