#!/usr/bin/env python3
"""Tests of scripts/answer_share.py on small test files written here."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "answer_share.py")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(SCRIPT))
import answer_share  # noqa: E402


def block(n, right, *wrong):
    return [f"[{n}]", "Q=Вопрос", "A=" + right] + ["X=" + w for w in wrong]


def run(content):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "t.ini")
        with open(path, "wb") as f:
            f.write(content)
        done = subprocess.run([sys.executable, SCRIPT, path], capture_output=True, text=True)
        return done.returncode, done.stdout


class ReadingTest(unittest.TestCase):
    LINES = block(1, "Длинный верный", "коротко", "кратко", "мало")

    def test_line_ends_and_encodings_give_the_same_blocks(self):
        text = "\r\n".join(self.LINES) + "\r\n"
        cases = [
            ("Windows-1251, CR LF", text.encode("cp1251")),
            ("Windows-1251, CR", text.replace("\r\n", "\r").encode("cp1251")),
            ("UTF-8, LF", text.replace("\r\n", "\n").encode("utf-8")),
            ("UTF-8 with a mark", b"\xef\xbb\xbf" + text.encode("utf-8")),
            ("no final line break", text.rstrip("\r\n").encode("cp1251")),
        ]
        for name, data in cases:
            with self.subTest(name):
                blocks = answer_share.read_blocks(data)
                self.assertEqual(len(blocks), 1)
                self.assertEqual(blocks[0][2], ["Длинный верный", "коротко", "кратко", "мало"])

    def test_the_value_is_after_the_first_equals_and_a_line_without_it_repeats_the_one_before(self):
        lines = ["[1]", "Q=a=b", "A=x=y", "B=zz", "no value", "D="]
        blocks = answer_share.read_blocks("\r\n".join(lines).encode())
        self.assertEqual(blocks, [("[1]", "a=b", ["x=y", "zz", "zz", ""])])

    def test_lines_after_the_last_whole_block_are_not_counted(self):
        lines = self.LINES + ["[2]", "Q=q", "A=a"]
        self.assertEqual(len(answer_share.read_blocks("\r\n".join(lines).encode())), 1)


class ShareTest(unittest.TestCase):
    def test_only_a_strictly_longer_or_shorter_right_answer_counts(self):
        cases = [
            ("longer than all", block(1, "aaaa", "bbb", "cc", "d"), 1, 0),
            ("tied with the longest", block(1, "aaa", "bbb", "cc", "d"), 0, 0),
            ("shorter than all", block(1, "a", "bbb", "cc", "dd"), 0, 1),
            ("tied with the shortest", block(1, "dd", "bbb", "cc", "dd"), 0, 0),
            ("in the middle", block(1, "cc", "bbb", "c", "dd"), 0, 0),
            ("letters, not bytes", block(1, "жжж", "abcd", "ab", "a"), 0, 0),
        ]
        for name, lines, longest, shortest in cases:
            with self.subTest(name):
                found = answer_share.measure(answer_share.read_blocks("\r\n".join(lines).encode("utf-8")))
                self.assertEqual((len(found[0]), len(found[1])), (longest, shortest))

    def test_more_than_a_quarter_fails(self):
        long_right = block(1, "aaaa", "b", "c", "d")
        plain = block(2, "a", "bb", "cc", "dd")
        cases = [("one of four", [long_right] + [plain] * 3, 0), ("two of four", [long_right] * 2 + [plain] * 2, 1)]
        for name, blocks, status in cases:
            with self.subTest(name):
                content = "\r\n".join(line for b in blocks for line in b).encode("cp1251")
                code, out = run(content)
                self.assertEqual(code, status, out)
                self.assertIn("4 blocks", out)

    def test_a_file_without_a_whole_block_is_an_error(self):
        code, out = run(b"[1]\r\nQ=q\r\n")
        self.assertEqual(code, 2, out)


if __name__ == "__main__":
    unittest.main()
