#!/usr/bin/env python3
"""The layer check on small trees: what it lets pass and what it refuses."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402

# Files every tree has; a case adds one file and says whether it passes.
BASE = {
    "codec/text_codec.h": "#pragma once\n",
    "core/tdata.h": '#pragma once\n#include "codec/text_codec.h"\n',
    "elements/math.h": '#pragma once\n#include "core/tdata.h"\n',
    "schemes/info/help.h": '#pragma once\n#include "elements/math.h"\n',
    "schemes/main/main.h": '#pragma once\n#include "schemes/info/help.h"\n',
    "app/main.cpp": '#include <QApplication>\n#include "schemes/main/main.h"\n',
}

CASES = [
    # (file, its text, refused because ... or None when it passes)
    ("core/wiring.cpp", '#include "core/tdata.h"\n#include <string>\n', None),
    ("core/wiring.cpp", '#include "elements/math.h"\n', 'core includes "elements/math.h" of elements'),
    ("elements/timer.cpp", '#  include "schemes/main/main.h"\n', "of schemes/main"),
    ("schemes/info/about.cpp", '#include "schemes/main/main.h"\n', "of schemes/main"),
    ("codec/table.h", '#include "core/tdata.h"\n', "codec may include only codec"),
    ("elements/label.cpp", '#include "tdata.h"\n', "not a file named from src/"),
    ("elements/label.cpp", '#include "core/gone.h"\n', "not a file named from src/"),
    ("elements/label.cpp", "#include <QWidget>\n", "use the toolkit"),
    ("core/x.cpp", "#include <alsa/asoundlib.h>\n", "use the toolkit"),
    ("tools/x.cpp", "\n", "lies in no layer"),
]


class LayerCheck(unittest.TestCase):
    def test_cases(self):
        for name, text, refusal in CASES:
            with self.subTest(file=name, text=text), tempfile.TemporaryDirectory() as root:
                for path, body in {**BASE, name: text}.items():
                    (pathlib.Path(root) / path).parent.mkdir(parents=True, exist_ok=True)
                    (pathlib.Path(root) / path).write_text(body, encoding="utf-8")
                _, faults = check_layers.check(root)
                if refusal is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertTrue(faults[0].startswith(name), faults)
                    self.assertIn(refusal, faults[0])


if __name__ == "__main__":
    unittest.main()
