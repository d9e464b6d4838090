#!/usr/bin/env python3
"""Checks that the folders are layers, from a configured build: CMake's code model (each
target's sources and include folders) and CMake's link graph (every link, those of libraries
of headers only and both links of a cycle too, which the code model leaves out).

The rules, for the program's own code (tests/ and bench/ sit above every floor and share
their helpers freely, but see the program's headers only as the program's code does):
  - a folder holds the sources and headers of at most one library;
  - a library with headers shows them through its own include folder, which
    cmake/layer_headers.cmake makes; a target's include folders are its own and those of the
    libraries it links: it sees no other folder of the tree;
  - an #include names its header in quotes or in angle brackets, never through a macro, and
    the header it finds (next to the including file, then in the include folders, as the
    compiler looks) lies in the including file's own folder or in the folder of a library its
    target links, directly or through others; never in a folder of no library;
  - no link cycle, and every library is on the floor CONTRIBUTING.md's table gives it: one
    above the highest floor it links, 0 when it links no library of the project (the
    programs, linked by nothing, stand above them all).
Usage: check_layers.py BUILD_DIR, after `cmake --graphviz=BUILD_DIR/link_graph/links.dot`
with the query file BUILD_DIR/.cmake/api/v1/query/codemodel-v2 in place (scripts/test.sh
does both). Prints each breach on a line of its own and exits 1 when there is one.
"""
import json
import os
import pathlib
import re
import sys

HEADER_SUFFIXES = {".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp"}
CODE_SUFFIXES = HEADER_SUFFIXES | {".c", ".cc", ".cpp", ".cxx"}
HEADER_LINKS = "layer_headers"  # the folder of the build tree cmake/layer_headers.cmake fills
TEST_FOLDERS = ("tests", "bench")
# Comments and the literals a comment marker may hide in; line splices go first, as they do
# for the compiler.
TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
DIRECTIVE = re.compile(r"^[ \t]*(?:#|%:)[ \t]*(include|include_next|import)\b[ \t]*(.*)$", re.MULTILINE)
NODE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]*)"', re.MULTILINE)
EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"', re.MULTILINE)
TABLE_ROW = re.compile(r"^\|\s*(\d+)\s*\|[^|]*\|([^|]*)\|", re.MULTILINE)


def read_code_model(build):
    reply = build / ".cmake" / "api" / "v1" / "reply"
    index = json.loads(max(reply.glob("index-*.json")).read_text())
    codemodel = json.loads((reply / index["reply"]["codemodel-v2"]["jsonFile"]).read_text())
    source_root = pathlib.Path(codemodel["paths"]["source"]).resolve()
    build_root = pathlib.Path(codemodel["paths"]["build"]).resolve()
    targets = {}
    for entry in codemodel["configurations"][0]["targets"]:
        target = json.loads((reply / entry["jsonFile"]).read_text())
        if target["type"] == "UTILITY":
            continue  # a custom target: commands, no code of its own on a floor
        includes = []
        for group in target.get("compileGroups", []):
            for include in group.get("includes", []):
                if include["path"] not in includes:
                    includes.append(include["path"])
        sources = [(source_root / s["path"]).resolve() for s in target.get("sources", [])]
        targets[target["name"]] = {
            "library": target["type"].endswith("_LIBRARY"),
            "sources": {s for s in sources if s.suffix in CODE_SUFFIXES},
            "includes": [pathlib.Path(i) for i in includes],
        }
    return source_root, build_root, targets


def read_link_graph(build):
    """Each target's direct links, by name, from `cmake --graphviz`."""
    graph = (build / "link_graph" / "links.dot").read_text()
    names = dict(NODE.findall(graph))
    links = {name: set() for name in names.values()}
    for user, used in EDGE.findall(graph):
        links[names[user]].add(names[used])
    return links


def read_exposed_folders(build):
    """The folder of the source tree whose headers each library shows (cmake/layer_headers.cmake)."""
    exposed = {}
    libraries = sorted((build / HEADER_LINKS).iterdir()) if (build / HEADER_LINKS).is_dir() else []
    for library in libraries:
        exposed[library.name] = {(pathlib.Path(folder) / name).resolve().parent
                                 for folder, _, files in os.walk(library) for name in files}
    return exposed


def read_floor_table(source_root):
    """Each name in backquotes in the library column of CONTRIBUTING.md's table, with its floor."""
    text = (source_root / "CONTRIBUTING.md").read_text()
    return {name: int(floor) for floor, cell in TABLE_ROW.findall(text) for name in re.findall(r"`([^`]+)`", cell)}


def includes_of(text):
    """(form, header) of every include directive: form is quoted, angled or macro."""
    text = TOKENS.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else " ", text.replace("\\\n", ""))
    for _, rest in DIRECTIVE.findall(text):
        rest = rest.strip()
        if rest[:1] == '"' and '"' in rest[1:]:
            yield "quoted", rest[1:rest.index('"', 1)]
        elif rest[:1] == "<" and ">" in rest:
            yield "angled", rest[1:rest.index(">")]
        else:
            yield "macro", rest


class Layers:
    def __init__(self, build):
        # The paths in the code model are those of the tree where the build was configured.
        self.root, self.build, self.targets = read_code_model(build)
        graph = read_link_graph(build)
        self.exposed = read_exposed_folders(build)
        self.names = set(self.targets) | set(self.exposed)
        self.libraries = {n for n in self.names if n in self.exposed or self.targets[n]["library"]}
        # The graph also draws a program's dependencies on programs (and on itself): no links.
        self.links = {name: graph.get(name, set()) & self.libraries - {name} for name in self.names}
        self.folders = {}  # folder -> the libraries whose sources or shown headers lie in it
        for name in self.libraries:
            sources = self.targets.get(name, {}).get("sources", set())
            for folder in {s.parent for s in sources} | self.exposed.get(name, set()):
                self.folders.setdefault(folder, set()).add(name)

    def relative(self, path):
        return os.path.relpath(path, self.root)

    def in_tests(self, path):
        return pathlib.Path(self.relative(path)).parts[0] in TEST_FOLDERS

    def test_target(self, name):
        files = self.targets.get(name, {}).get("sources") or self.exposed.get(name, set())
        return bool(files) and all(self.in_tests(f) for f in files)

    def reach(self, name):
        seen, todo = {name}, [name]
        while todo:
            for used in self.links.get(todo.pop(), set()) - seen:
                seen.add(used)
                todo.append(used)
        return seen

    def include_folders(self, name):
        if name in self.targets:
            return self.targets[name]["includes"]
        # A library of headers only is not in the code model: it sees what it links.
        return [self.build / HEADER_LINKS / n for n in sorted(self.reach(name)) if n in self.exposed]

    def library_of(self, path):
        owners = self.folders.get(path.parent, set())
        return min(owners) if owners else None

    def resolve(self, form, header, including, folders):
        """The file the compiler takes, when it is one of the source tree; else None."""
        bases = ([including.parent] if form == "quoted" else []) + list(folders)
        for base in bases:
            candidate = pathlib.Path(base) / header
            if candidate.is_file():
                found = candidate.resolve()
                inside = found.is_relative_to(self.root) and not found.is_relative_to(self.build)
                return found if inside else None
        return None

    def shared_folders(self):
        for folder, names in sorted(self.folders.items()):
            if len(names) > 1:
                yield f"{self.relative(folder)}/ holds the headers or sources of {', '.join(sorted(names))}"

    def hidden_headers(self):
        for name in sorted(n for n in self.libraries - set(self.exposed) if not self.test_target(n)):
            folders = {s.parent for s in self.targets[name]["sources"]}
            if any(p.suffix in HEADER_SUFFIXES for f in folders for p in f.iterdir()):
                yield f"{name} shows its headers to nobody: give it a brindlemark_headers line"

    def foreign_include_folders(self):
        for name in sorted(self.targets):
            own = {self.build / HEADER_LINKS / n for n in self.reach(name)}
            for folder in self.targets[name]["includes"]:
                folder = pathlib.Path(folder)
                in_tree = folder.is_relative_to(self.root) or folder.is_relative_to(self.build)
                allowed = folder in own or (self.test_target(name) and folder.is_relative_to(self.root)
                                            and not folder.is_relative_to(self.build) and self.in_tests(folder))
                if in_tree and not allowed:
                    place = self.relative(folder)
                    place = "at the top of the source tree" if place == "." else place + "/"
                    yield (f"{name} has the include folder {place}, which shows headers of more than "
                           "itself and the libraries it links")

    def files_to_check(self):
        """Each code file of the tree with the targets whose view it is read in: its own, or
        those of its folder's library, else of the programs whose sources lie beside it."""
        contexts, compiled_in = {}, {}
        for name, target in self.targets.items():
            for source in target["sources"]:
                if not source.is_relative_to(self.build):
                    contexts.setdefault(source, set()).add(name)
                    compiled_in.setdefault(source.parent, set()).add(name)
        for folder, names in list(self.folders.items()) + list(compiled_in.items()):
            for path in folder.iterdir():
                if path.suffix in CODE_SUFFIXES and path not in contexts:
                    contexts[path] = set(self.folders.get(folder, names))
        return contexts

    def upward_includes(self):
        contexts = self.files_to_check()
        todo = sorted(contexts)
        while todo:
            path = todo.pop(0)
            seen = set()
            for form, header in includes_of(path.read_text(errors="replace")):
                for name in sorted(contexts[path]):
                    line, found = self.include_breach(path, name, form, header)
                    if line and line not in seen:
                        seen.add(line)
                        yield line
                    # A file included that no folder's walk reads (of another suffix) is read too.
                    library = found and self.library_of(found)
                    if library and found not in contexts:
                        contexts[found] = {library}
                        todo.append(found)

    def include_breach(self, path, name, form, header):
        """The breach of one include read in the view of target `name`, if any, and the file it finds."""
        where = f"{self.relative(path)} ({name})"
        if form == "macro":
            return f"{where} includes through a macro ({header}): name the header itself", None
        found = self.resolve(form, header, path, self.include_folders(name))
        if found is None:
            # Not in sight of the target, so the compiler stops at it; a header of the tree
            # by that path is named here, with the link that is missing.
            found = self.root / header
            if not found.is_file() or self.library_of(found.resolve()) is None:
                return None, None
            found = found.resolve()
        library = self.library_of(found)
        if library is None:
            if self.in_tests(found) and self.in_tests(path):
                return None, found
            return f"{where} includes {header}, which lies in {self.relative(found.parent)}/, a folder of no library", found
        if library not in self.reach(name):
            return f"{where} includes {header} of {library}, which {name} does not link", found
        return None, found

    def cycle(self):
        """The first link cycle found, as the names along it, or None."""
        state = {}

        def visit(name, path):
            state[name] = "open"
            for used in sorted(self.links.get(name, set())):
                if state.get(used) == "open":
                    ring = path[path.index(used):]
                    first = ring.index(min(ring))  # the same cycle reads the same from any start
                    return ring[first:] + ring[:first] + [ring[first]]
                if used not in state:
                    found = visit(used, path + [used])
                    if found:
                        return found
            state[name] = "done"
            return None

        for name in sorted(self.names):
            if name not in state:
                found = visit(name, [name])
                if found:
                    return found
        return None

    def floors(self):
        floors = {}

        def floor(name):
            if name not in floors:
                below = [floor(used) for used in self.links.get(name, set()) if not self.test_target(used)]
                floors[name] = 1 + max(below) if below else 0
            return floors[name]

        # A program is linked by nothing: it stands above every floor.
        return {name: floor(name) for name in self.libraries if not self.test_target(name)}

    def floor_breaches(self):
        table = read_floor_table(self.root)
        floors = self.floors()
        for name, floor in sorted(floors.items()):
            highest = sorted(u for u in self.links.get(name, set()) if floors.get(u) == floor - 1)
            why = f"it links {', '.join(highest)}" if highest else "it links no library of the project"
            if name not in table:
                yield f"{name} is on floor {floor} ({why}); CONTRIBUTING.md's table has no row for it"
            elif table[name] != floor:
                yield f"{name} is on floor {floor} ({why}); CONTRIBUTING.md's table says {table[name]}"
        for name in sorted(set(table) - set(floors)):
            if name in self.names:
                yield f"CONTRIBUTING.md's table gives {name} a floor: it is a program, above every floor (`top`)"
            else:
                yield f"CONTRIBUTING.md's table names {name}, which CMake does not build"

    def breaches(self):
        yield from self.shared_folders()
        yield from self.hidden_headers()
        yield from self.foreign_include_folders()
        yield from self.upward_includes()
        cycle = self.cycle()
        if cycle:
            yield "a link cycle: " + " -> ".join(cycle)
        else:
            yield from self.floor_breaches()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    layers = Layers(pathlib.Path(sys.argv[1]))
    found = list(layers.breaches())
    for line in found:
        print(f"layers: {line}")
    if found:
        sys.exit(1)
    print(f"layers: {len(layers.names)} targets, every library on its floor, every include within what its target links")


if __name__ == "__main__":
    main()
