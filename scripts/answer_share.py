#!/usr/bin/env python3
"""How often the right answer of a test stands out by its length alone.

Usage: answer_share.py [-v] FILE...

A test-wise user who always picks the longest of the four answers scores by
chance in a quarter of the blocks. When the right answer (the first one of a
block) is strictly the longest in more than a quarter of the blocks, that
user scores more than chance without knowing anything: the file fails.

The file is read the way the program reads a test: UTF-8 (a byte-order
mark dropped) when it is well-formed UTF-8 holding a byte above 0x7F, else
Windows-1251; lines end at CR LF, CR or LF; blocks of six lines (head,
question, right answer, three wrong answers); a line's value is everything
after its first "=". A line without "=" keeps the value read before it, as
the program shows it. Lengths are counted in characters.

Prints one line per file (with -v also the heads of the blocks whose right
answer is strictly the longest or strictly the shortest). Exit status: 0 when
every file keeps the share at most a quarter, 1 when a file has more, 2 when a
file cannot be read or holds no whole block.
"""

import re
import sys

BLOCK_LINES = 6


def decode(data):
    if any(b > 0x7F for b in data):
        try:
            text = data.decode("utf-8")
            return text[1:] if text.startswith("\ufeff") else text
        except UnicodeDecodeError:
            pass
    return data.decode("cp1251", errors="replace")


def read_blocks(data):
    """The blocks of a test as (head, question, [answer 1 .. answer 4])."""
    text = decode(data)
    lines = re.split(r"\r\n|\r|\n", text)
    if lines and lines[-1] == "":  # a final line break adds no line
        lines.pop()
    blocks = []
    value = ""
    for start in range(0, len(lines) // BLOCK_LINES * BLOCK_LINES, BLOCK_LINES):
        values = []
        for line in lines[start + 1 : start + BLOCK_LINES]:
            if "=" in line:
                value = line.split("=", 1)[1]
            values.append(value)
        blocks.append((lines[start], values[0], values[1:]))
    return blocks


def measure(blocks):
    """Block heads where the right answer is strictly the longest and strictly the shortest."""
    longest, shortest = [], []
    for head, _question, answers in blocks:
        right, wrong = len(answers[0]), [len(a) for a in answers[1:]]
        if all(right > w for w in wrong):
            longest.append(head)
        if all(right < w for w in wrong):
            shortest.append(head)
    return longest, shortest


def percent(part, whole):
    return f"{100 * part / whole:.0f}%"


def main(argv):
    verbose = "-v" in argv
    files = [a for a in argv if a != "-v"]
    if not files:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    status = 0
    for name in files:
        try:
            with open(name, "rb") as f:
                blocks = read_blocks(f.read())
        except OSError as e:
            print(f"{name}: cannot be read: {e.strerror}")
            status = 2
            continue
        if not blocks:
            print(f"{name}: no whole block")
            status = 2
            continue
        longest, shortest = measure(blocks)
        n = len(blocks)
        fits = 4 * len(longest) <= n
        print(
            f"{name}: {n} blocks; the right answer is strictly the longest in {len(longest)}"
            f" ({percent(len(longest), n)}), strictly the shortest in {len(shortest)}"
            f" ({percent(len(shortest), n)}); longest at most a quarter: {'yes' if fits else 'no'}"
        )
        if verbose:
            for head in longest:
                print(f"  longest:  {head}")
            for head in shortest:
                print(f"  shortest: {head}")
        if not fits and status == 0:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
