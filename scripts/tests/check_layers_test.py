#!/usr/bin/env python3
"""check_layers.py on small trees of its own: includes down the layers pass, an include up
(the framework reaching the skin engine, the skin engine reaching the program), by file name
or by a path's tail, is reported with its file and line; a header found beside the file
comes before one of the same name elsewhere; two headers of one name are reported."""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import check_layers  # noqa: E402

RULES = {
    "framework": [],
    "skin/core": ["framework"],
    "app": ["skin/core", "framework"],
}


class CheckLayersTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return root

    def base(self):
        return {
            "framework/fwsubclass.h": "#pragma once\n",
            "skin/core/window_skinner.h": '#pragma once\n#include "fwsubclass.h"\n',
            "skin/core/tests/skin_test_util.h": "#pragma once\n",
            "app/frame/lxframe.h": '#include "window_skinner.h"\n#include <windows.h>\n#include "generated.h"\n',
            "app/tests/frame_test.cpp": '#include "skin_test_util.h"\n#include "../frame/lxframe.h"\n',
        }

    def test_includes_down_the_layers_pass(self):
        self.assertEqual(check_layers.check(self.tree(self.base()), RULES), [])

    def test_includes_up_are_reported_with_file_and_line(self):
        files = self.base()
        files["framework/fwwindow.cpp"] = '// a window\n#include "fwsubclass.h"\n#include "core/window_skinner.h"\n'
        files["skin/core/window_skinner_win.cpp"] = '#include "window_skinner.h"\n  #  include "lxframe.h"\n'
        faults = check_layers.check(self.tree(files), RULES)
        self.assertEqual(faults, [
            "framework/fwwindow.cpp:3: framework reaches skin/core (skin/core/window_skinner.h)",
            "skin/core/window_skinner_win.cpp:2: skin/core reaches app (app/frame/lxframe.h)",
        ])

    def test_a_folder_outside_the_rules_is_no_reach(self):
        files = self.base()
        files["tools/helper.h"] = "#pragma once\n"
        files["skin/core/skin_gdi.cpp"] = '#include "helper.h"\n'
        faults = check_layers.check(self.tree(files), RULES)
        self.assertEqual(faults, ["skin/core/skin_gdi.cpp:1: skin/core reaches tools (tools/helper.h)"])

    def test_the_header_beside_the_file_comes_first(self):
        files = self.base()
        files["skin/core/fwsubclass_shim.h"] = "#pragma once\n"
        files["app/frame/skin_test_util.h"] = "#pragma once\n"
        files["framework/fwframe.cpp"] = '#include "fwsubclass.h"\n'
        files["app/frame/lxframe.cpp"] = '#include "skin_test_util.h"\n'
        self.assertEqual(check_layers.check(self.tree(files), RULES), [])

    def test_two_headers_of_one_name_are_reported(self):
        files = self.base()
        files["app/frame/fwsubclass.h"] = "#pragma once\n"
        self.assertEqual(check_layers.same_names(self.tree(files), RULES),
                         ["fwsubclass.h: one file name for app/frame/fwsubclass.h, framework/fwsubclass.h"])
        self.assertEqual(check_layers.same_names(self.tree(self.base()), RULES), [])


if __name__ == "__main__":
    unittest.main()
