#!/usr/bin/env python3
"""Checks that the folders are layers, from a configured build's CMake file API reply.

Every folder of code belongs to one target: the one library (else the one program) whose
sources lie in it. Two rules follow:
  - a folder holds the sources of at most one library;
  - a file may include a project header only from its own folder or from the folder of a
    target its own target links, directly or through others.
Usage: check_layers.py BUILD_DIR   (the build must have been configured with the query
file BUILD_DIR/.cmake/api/v1/query/codemodel-v2 in place; scripts/test.sh makes it).
Prints each breach and exits 1 when there is one.
"""
import json
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
CODE_SUFFIXES = {".cpp", ".h"}


def read_targets(build):
    reply = build / ".cmake" / "api" / "v1" / "reply"
    index = json.loads(max(reply.glob("index-*.json")).read_text())
    codemodel = json.loads((reply / index["reply"]["codemodel-v2"]["jsonFile"]).read_text())
    configuration = codemodel["configurations"][0]
    source_root = pathlib.Path(codemodel["paths"]["source"])
    names = {t["id"]: t["name"] for t in configuration["targets"]}
    targets = {}
    for entry in configuration["targets"]:
        target = json.loads((reply / entry["jsonFile"]).read_text())
        sources = [source_root / s["path"] for s in target.get("sources", [])]
        targets[target["name"]] = {
            "library": target["type"].endswith("_LIBRARY"),
            "files": {s.resolve() for s in sources if s.suffix in CODE_SUFFIXES},
            "links": {names[d["id"]] for d in target.get("dependencies", [])},
        }
    return source_root.resolve(), targets


def owners_of(targets):
    """Maps each source file to the targets that compile it, and each folder to the names of
    the targets owning its other files (its libraries, else its one program)."""
    files, libraries, programs = {}, {}, {}
    for name, target in targets.items():
        for path in target["files"]:
            files.setdefault(path, set()).add(name)
            (libraries if target["library"] else programs).setdefault(path.parent, set()).add(name)
    folders = {folder: names for folder, names in programs.items() if len(names) == 1}
    folders.update(libraries)
    return files, folders, libraries


def resolve(include, including_file, source_root):
    for base in (including_file.parent, source_root, source_root / "tests"):
        candidate = (base / include).resolve()
        if candidate.is_file():
            return candidate
    return None


def breaches(source_root, targets):
    files, folders, libraries = owners_of(targets)
    for folder, names in sorted(libraries.items()):
        if len(names) > 1:
            yield f"{folder.relative_to(source_root)}/ holds the sources of {', '.join(sorted(names))}"
    owner_of = lambda path: files.get(path) or folders.get(path.parent, set())
    for folder in sorted(folders):
        for path in sorted(p for p in folder.iterdir() if p.suffix in CODE_SUFFIXES):
            names = owner_of(path)
            owner = " and ".join(sorted(names))
            reachable = set(names).union(*(targets[name]["links"] for name in names))
            for include in INCLUDE.findall(path.read_text(errors="replace")):
                header = resolve(include, path, source_root)
                if header is None:
                    continue
                header_owners = owner_of(header)
                if header_owners and not header_owners & reachable:
                    yield (f"{path.relative_to(source_root)} ({owner}) includes {include} of "
                           f"{' and '.join(sorted(header_owners))}, which {owner} does not link")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source_root, targets = read_targets(pathlib.Path(sys.argv[1]))
    found = list(breaches(source_root, targets))
    for line in found:
        print(f"layers: {line}")
    if found:
        sys.exit(1)
    print(f"layers: {len(targets)} targets, every include within what its target links")


if __name__ == "__main__":
    main()
