#!/usr/bin/env python3
"""The layer check (scripts/check_layers.py) on small trees: it passes fixture/ as it is and
rejects each way of breaking a layer, one change of fixture/ per case. Every tree is
configured by CMake, as the test command configures the real one, and built when the case
says whether it compiles."""
import concurrent.futures
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
CHECKER = ROOT / "scripts" / "check_layers.py"
MODULE = ROOT / "cmake" / "layer_headers.cmake"

# The project's root as everyone's include folder, as the errors library once gave it.
ROOT_FOR_EVERYONE = "target_include_directories(base PUBLIC ${PROJECT_SOURCE_DIR})\n"
MIDDLE = (HERE / "fixture" / "middle" / "middle.cpp").read_text()

CYCLE = ("a link cycle", {"CMakeLists.txt": "target_link_libraries(base PRIVATE top)\n"},
         "a link cycle: base -> top -> middle -> base")
APPENDED = {"CMakeLists.txt", "CONTRIBUTING.md"}  # the lines of a case go at their end
# name, files written over the fixture ({path: text}; those of APPENDED get it at their end),
# a line the check must print (None: it must pass).
CASES = [
    ("accepted as it is", {}, None),
    ("an include in quotes of a library not linked",
     {"middle/middle.cpp": '#include "top/top.h"\n' + MIDDLE, "CMakeLists.txt": ROOT_FOR_EVERYONE},
     "middle/middle.cpp (middle) includes top/top.h of top, which middle does not link"),
    ("an include in angle brackets of a library not linked",
     {"middle/middle.cpp": "#include <top/top.h>\n" + MIDDLE, "CMakeLists.txt": ROOT_FOR_EVERYONE},
     "middle/middle.cpp (middle) includes top/top.h of top, which middle does not link"),
    ("an include in angle brackets of a library out of sight",
     {"middle/middle.cpp": "#include <top/top.h>\n" + MIDDLE},
     "middle/middle.cpp (middle) includes top/top.h of top, which middle does not link"),
    ("an include next to the file that climbs out of its folder",
     {"middle/middle.cpp": '#include "../top/top.h"\n' + MIDDLE},
     "middle/middle.cpp (middle) includes ../top/top.h of top, which middle does not link"),
    ("an include spelt with a digraph and a line splice",
     {"middle/middle.h": '#pragma once\n%:  include \\\n "../top/top.h"\n'},
     "middle/middle.h (middle) includes ../top/top.h of top, which middle does not link"),
    ("an include through a macro",
     {"middle/middle.cpp": '#define UPPER "top/top.h"\n#include UPPER\n' + MIDDLE},
     "middle/middle.cpp (middle) includes through a macro (UPPER): name the header itself"),
    ("an include of a new folder of headers only that no library holds",
     {"shared/shared.h": "#pragma once\n", "middle/middle.cpp": '#include "../shared/shared.h"\n' + MIDDLE},
     "middle/middle.cpp (middle) includes ../shared/shared.h, which lies in shared/, a folder of no library"),
    ("an include upward in a library of headers only",
     {"fd/fd.h": '#pragma once\n\n#include "top/top.h"\n\ninline int fd() { return 2; }\n'},
     "fd/fd.h (fd) includes top/top.h of top, which fd does not link"),
    ("the project's root as an include folder",
     {"CMakeLists.txt": ROOT_FOR_EVERYONE},
     "middle has the include folder at the top of the source tree, which shows headers of more than "
     "itself and the libraries it links"),
    ("a library whose headers no brindlemark_headers line shows",
     {"extra/extra.h": "#pragma once\n", "extra/extra.cpp": '#include "extra/extra.h"\n',
      "CMakeLists.txt": "add_library(extra STATIC extra/extra.cpp)\n",
      "CONTRIBUTING.md": "| 0 | `extra/` | `extra` | |\n"},
     "extra shows its headers to nobody: give it a brindlemark_headers line"),
    ("two libraries in one folder",
     {"middle/second.cpp": "int second() { return 3; }\n", "CMakeLists.txt": "add_library(second STATIC middle/second.cpp)\n"},
     "middle/ holds the headers or sources of middle, second"),
    ("a library on another floor than the table says",
     {"CONTRIBUTING.md": "| 2 | `middle/` | `middle` | |\n"},
     "middle is on floor 1 (it links base, fd); CONTRIBUTING.md's table says 2"),
    ("a program on a floor of the table",
     {"CONTRIBUTING.md": "| 3 | `tools/` | `app` | |\n"},
     "CONTRIBUTING.md's table gives app a floor: it is a program, above every floor (`top`)"),
    ("a library the table leaves out",
     {"extra/extra.cpp": "int extra() { return 4; }\n",
      "CMakeLists.txt": "add_library(extra STATIC extra/extra.cpp)\ntarget_link_libraries(extra PRIVATE top)\n"},
     "extra is on floor 3 (it links top); CONTRIBUTING.md's table has no row for it"),
    CYCLE,
]

# Whether the compiler takes the tree: each library sees the headers of what it links, and
# the headers of no other. name, files written over the fixture, the header the compiler
# cannot find (None: the tree builds).
BUILDS = [
    ("the fixture as it is", {}, None),
    ("an include of a library not linked",
     {"middle/middle.cpp": "#include <top/top.h>\n" + MIDDLE}, "top/top.h"),
    ("an include of a library of headers only not linked",
     {"base/base.cpp": '#include "fd/fd.h"\n#include "base/base.h"\n\nint base() { return fd(); }\n'}, "fd/fd.h"),
]


def make_tree(scratch, files):
    tree = pathlib.Path(scratch) / "tree"
    shutil.copytree(HERE / "fixture", tree)
    for path, text in files.items():
        target = tree / path
        target.parent.mkdir(parents=True, exist_ok=True)
        with open(target, "a" if path in APPENDED else "w") as out:
            out.write(text)
    return tree


def configure(tree):
    build = tree.parent / "build"
    query = build / ".cmake" / "api" / "v1" / "query"
    query.mkdir(parents=True)
    (query / "codemodel-v2").touch()
    subprocess.run(["cmake", "-S", tree, "-B", build, f"-DLAYER_HEADERS_MODULE={MODULE}",
                    f"--graphviz={build / 'link_graph' / 'links.dot'}"],
                   check=True, capture_output=True, text=True)
    return build


def check(files):
    with tempfile.TemporaryDirectory() as scratch:
        build = configure(make_tree(scratch, files))
        run = subprocess.run([sys.executable, CHECKER, build], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


def builds(files):
    with tempfile.TemporaryDirectory() as scratch:
        build = configure(make_tree(scratch, files))
        run = subprocess.run(["cmake", "--build", build], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


class LayerCheck(unittest.TestCase):
    def test_rejects_each_breach_and_passes_the_fixture(self):
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            results = pool.map(lambda case: check(case[1]), CASES)
            for (name, _, expected), (status, output) in zip(CASES, results):
                with self.subTest(name):
                    if expected is None:
                        self.assertEqual(status, 0, output)
                    else:
                        self.assertEqual(status, 1, output)
                        self.assertIn(f"layers: {expected}\n", output)

    def test_names_a_cycle_in_one_line(self):
        status, output = check(CYCLE[1])
        self.assertEqual(status, 1)
        self.assertEqual(output, f"layers: {CYCLE[2]}\n")

    def test_each_library_compiles_against_the_headers_of_what_it_links_only(self):
        with concurrent.futures.ThreadPoolExecutor(3) as pool:
            results = pool.map(lambda case: builds(case[1]), BUILDS)
            for (name, _, missing), (status, output) in zip(BUILDS, results):
                with self.subTest(name):
                    if missing is None:
                        self.assertEqual(status, 0, output)
                    else:
                        self.assertNotEqual(status, 0, output)
                        self.assertRegex(output, f"{missing}: No such file|'{missing}' file not found")


if __name__ == "__main__":
    unittest.main()
