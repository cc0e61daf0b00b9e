#!/usr/bin/python3
"""tests/check_layers_test.py — the layer check refuses each kind of fault planted in a small
tree of the project's shape, and passes the tree as it stands.

Usage: check_layers_test.py PATH_TO_CHECK_LAYERS
"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else str(
    pathlib.Path(__file__).resolve().parent.parent / "scripts" / "check-layers")

ROOT_CMAKE = """\
function(umbra_layer name)  # each folder a library over the layers beneath it
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
umbra_layer(support)
umbra_layer(geom support)
umbra_layer(dxf geom)
umbra_layer(shadow dxf geom)
umbra_layer(app shadow dxf geom)
umbra_layer(cadlink dxf geom)
target_link_libraries(app PUBLIC cadlink)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
add_executable(umbrafell ${cli_sources})
target_link_libraries(umbrafell PRIVATE app CLI11::CLI11)
"""

# A tree of the project's shape that keeps every rule.
BASE = {
    "CMakeLists.txt": ROOT_CMAKE,
    "support/run_hooks.h": "#pragma once\n#include <string_view>\n",
    "geom/point.h": '#pragma once\n#include "support/run_hooks.h"\n',
    "dxf/reader.h": '#pragma once\n#include "geom/point.h"\n',
    "dxf/reader.cpp": '#include "dxf/reader.h"\n#include "records.h"\n',
    "dxf/records.h": "#pragma once\n",
    "shadow/time_shadow.h": '#pragma once\n#include "../dxf/reader.h"\n',
    "app/model.h": '#pragma once\n#include "cadlink/channel.h"\n#include "shadow/time_shadow.h"\n',
    "cadlink/channel.h": "#pragma once\n",
    "cadlink/channel.cpp": '#include "cadlink/channel.h"\n#include <string>\n',
    "cadlink/win32/window_system.h": "#pragma once\n#include <windows.h>\n",
    "cadlink/win32/window_system.cpp":
        '#include "cadlink/win32/window_system.h"\n#include "../channel.h"\n',
    "cadlink/win32/CMakeLists.txt":
        "add_library(cadlink_win32 STATIC window_system.cpp)\n"
        "target_link_libraries(cadlink_win32 PUBLIC cadlink user32)\n",
    "gui/win32/main.cpp":
        "#include <windows.h>\n#include <commctrl.h>\n#include <Windowsx.h>\n"
        '#include "app/model.h"\n#include "cadlink/win32/window_system.h"\n'
        '#include "support/run_hooks.h"\n',
    "gui/win32/CMakeLists.txt":
        "add_library(gui_win32 STATIC main.cpp)\n"
        "target_link_libraries(gui_win32 PUBLIC app cadlink_win32 comctl32)\n",
    "cli/main.cpp": '#include "app/model.h"\n',
    "tests/fixture.h": "#pragma once\n",
    "tests/reader_test.cpp": '#include "fixture.h"\n#include "../dxf/reader.h"\n',
    "tests/win32/window_test.cpp":
        '#include <shellapi.h>\n#include "gui/win32/main.cpp"\n#include "../fixture.h"\n',
    "tests/CMakeLists.txt":
        "add_executable(umbrafell_tests reader_test.cpp)\n"
        "target_link_libraries(umbrafell_tests PRIVATE app cadlink GTest::gtest)\n",
    "fuzz/CMakeLists.txt":
        "foreach(target dxf_fuzz)\n  add_executable(${target} ${target}.cpp)\n"
        "  target_link_libraries(${target} PRIVATE app)\nendforeach()\n",
}


def with_line(path, line):
    """BASE with one line added to a file (a new file when it has none)."""
    return {path: BASE.get(path, "") + line + "\n"}


# name, files planted over BASE, a part of the refusal expected
REFUSED = [
    # Win32 headers outside a win32/ folder, even behind a Windows-only condition.
    ("windows.h in a portable layer", with_line("dxf/reader.cpp", "#include <windows.h>"),
     "dxf/reader.cpp:3: only files under a win32/ folder may include <windows.h>"),
    ("guarded windows.h", with_line("geom/point.h", "#ifdef _WIN32\n#include <windows.h>\n#endif"),
     "geom/point.h:4: only files under a win32/ folder may include <windows.h>"),
    ("capitalised", with_line("shadow/time_shadow.h", "#include <Windows.h>"),
     "only files under a win32/ folder may include <Windows.h>"),
    ("commctrl.h in app", with_line("app/model.h", "#include <commctrl.h>"),
     "app/model.h:4: only files under a win32/ folder may include <commctrl.h>"),
    ("shellapi.h on the command line", with_line("cli/main.cpp", "#include <shellapi.h>"),
     "cli/main.cpp:2: only files under a win32/ folder may include <shellapi.h>"),
    ("windowsx.h in gui beside win32/", with_line("gui/view.cpp", "#include <windowsx.h>"),
     "gui/view.cpp:1: only files under a win32/ folder may include <windowsx.h>"),
    ("shlobj.h in a portable test", with_line("tests/reader_test.cpp", "#include <shlobj.h>"),
     "tests/reader_test.cpp:3: only files under a win32/ folder may include <shlobj.h>"),
    ("commdlg.h quoted", with_line("cadlink/channel.cpp", '#include "commdlg.h"'),
     'cadlink/channel.cpp:3: only files under a win32/ folder may include "commdlg.h"'),
    # Upward includes written relative to the including file.
    ("../ upwards", with_line("geom/outline.cpp", '#include "../dxf/reader.h"'),
     "geom/outline.cpp:1: geom/ may not include dxf/reader.h"),
    ("./../ upwards", with_line("dxf/reader.cpp", '#include "./../app/model.h"'),
     "dxf/reader.cpp:3: dxf/ may not include app/model.h"),
    ("../../ from a win32/ folder", with_line("cadlink/win32/window_system.cpp",
                                             '#include "../../app/model.h"'),
     "cadlink/win32/window_system.cpp:3: cadlink/ may not include app/model.h"),
    ("../ into support's bottom", with_line("support/run_hooks.h", '#include "../geom/point.h"'),
     "support/run_hooks.h:3: support/ may not include geom/point.h"),
    # A portable file including a win32/ header, its own folder's or another layer's.
    ("own folder's win32/", with_line("cadlink/channel.cpp",
                                      '#include "cadlink/win32/window_system.h"'),
     "cadlink/channel.cpp:3: only files under a win32/ folder may include "
     "cadlink/win32/window_system.h"),
    ("own folder's win32/, relative", with_line("cadlink/channel.cpp",
                                                '#include "win32/window_system.h"'),
     "cadlink/channel.cpp:3: only files under a win32/ folder may include "
     "cadlink/win32/window_system.h"),
    ("a lower layer's win32/", with_line("app/model.h", '#include "cadlink/win32/window_system.h"'),
     "app/model.h:4: only files under a win32/ folder may include cadlink/win32/window_system.h"),
    ("a portable test", with_line("tests/reader_test.cpp",
                                  '#include "cadlink/win32/window_system.h"'),
     "tests/reader_test.cpp:3: only files under a win32/ folder may include "
     "cadlink/win32/window_system.h"),
    # Links in CMake that the table does not allow.
    ("a layer linking upwards",
     {"CMakeLists.txt": ROOT_CMAKE.replace("umbra_layer(dxf geom)", "umbra_layer(dxf geom shadow)")},
     "CMakeLists.txt: dxf (dxf/) may not link shadow (shadow/)"),
    ("geometry linking the channel", with_line("CMakeLists.txt",
                                               "target_link_libraries(geom PUBLIC cadlink)"),
     "CMakeLists.txt: geom (geom/) may not link cadlink (cadlink/)"),
    ("support linking geometry",
     {"CMakeLists.txt": ROOT_CMAKE.replace("umbra_layer(support)", "umbra_layer(support geom)")},
     "CMakeLists.txt: support (support/) may not link geom (geom/)"),
    ("a realisation linking the model", with_line("cadlink/win32/CMakeLists.txt",
                                                  "target_link_libraries(cadlink_win32 PUBLIC app)"),
     "cadlink/win32/CMakeLists.txt: cadlink_win32 (cadlink/) may not link app (app/)"),
    ("a layer linking a realisation above it",
     with_line("CMakeLists.txt", "target_link_libraries(dxf PRIVATE cadlink_win32)"),
     "CMakeLists.txt: dxf (dxf/) may not link cadlink_win32 (cadlink/)"),
    ("a loop's target", {"fuzz/CMakeLists.txt": BASE["fuzz/CMakeLists.txt"].replace(
        "PRIVATE app", "PRIVATE app umbrafell_tests")},
     "fuzz/CMakeLists.txt: ${target} (fuzz/) may not link umbrafell_tests (tests/)"),
    ("a layer without a row", with_line("CMakeLists.txt", "umbra_layer(misc geom)"),
     "CMakeLists.txt: the layer misc has no row in scripts/check-layers"),
    ("a program of no layer", with_line("CMakeLists.txt",
                                        "add_executable(tool t.cpp)\n"
                                        "target_link_libraries(tool PRIVATE dxf)"),
     "CMakeLists.txt: tool links layers but has no layer"),
    ("no CMakeLists.txt", {"CMakeLists.txt": None},
     "CMakeLists.txt: missing, so the links cannot be checked"),
    # The window reaches the computations only through the model.
    ("gui including a computation", with_line("gui/win32/main.cpp",
                                              '#include "shadow/time_shadow.h"'),
     "gui/win32/main.cpp:7: gui/ may not include shadow/time_shadow.h"),
    ("gui including the format", with_line("gui/win32/main.cpp", '#include "dxf/reader.h"'),
     "gui/win32/main.cpp:7: gui/ may not include dxf/reader.h"),
    ("gui including geometry", with_line("gui/win32/main.cpp", '#include "geom/point.h"'),
     "gui/win32/main.cpp:7: gui/ may not include geom/point.h"),
    ("gui linking a computation", with_line("gui/win32/CMakeLists.txt",
                                            "target_link_libraries(gui_win32 PUBLIC shadow)"),
     "gui/win32/CMakeLists.txt: gui_win32 (gui/) may not link shadow (shadow/)"),
    # What the table held already.
    ("an include upwards from the root", with_line("geom/point.h", '#include "dxf/reader.h"'),
     "geom/point.h:3: geom/ may not include dxf/reader.h"),
    ("a folder without a row", with_line("misc/helpers.cpp", "#include <vector>"),
     "misc/helpers.cpp: the folder misc/ has no layer"),
]

# name, files planted over BASE: each keeps the rules
KEPT = [
    ("the tree as it stands", {}),
    ("a build tree's files are not the tree's",
     {"build/CMakeCache.txt": "", "build/gen/x.cpp": "#include <windows.h>\n"}),
    ("a quoted library header", with_line("dxf/reader.cpp", '#include "gtest/gtest.h"')),
    ("a comment in CMake", with_line("CMakeLists.txt", "# target_link_libraries(geom PUBLIC app)")),
]


class CheckLayers(unittest.TestCase):
    def run_check(self, planted):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for path, text in {**BASE, **planted}.items():
                if text is None:
                    continue
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text, encoding="utf-8")
            return subprocess.run([sys.executable, CHECK, str(root)], capture_output=True,
                                  text=True)

    def test_refuses_each_planted_fault(self):
        for name, planted, refusal in REFUSED:
            with self.subTest(name):
                done = self.run_check(planted)
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(refusal, done.stdout)

    def test_passes_what_keeps_the_rules(self):
        for name, planted in KEPT:
            with self.subTest(name):
                done = self.run_check(planted)
                self.assertEqual((done.returncode, done.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
