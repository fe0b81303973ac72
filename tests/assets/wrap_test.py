"""Chinese line breaking in the art's texts: at any width, no line starts with closing
punctuation (it hangs at the end of the line before), and no character is lost or added."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "art"))

import ui  # noqa: E402
from common import font  # noqa: E402

f = font("sans_sc", 40)
failures = []
paragraphs = ui.HELP["zh"]["lines"]
for text in paragraphs:
    for width in range(120, 900, 7):
        lines = ui._wrap(text, f, width)
        if "".join(lines) != text:
            failures.append(f"width {width}: {text!r} wrapped into {lines!r}")
        for line in lines[1:]:
            if line[0] in ui.CLOSING:
                failures.append(f"width {width}: a line starts with {line[0]!r}: {lines!r}")
for fail in failures[:10]:
    print(fail)
print(f"{len(paragraphs)} paragraphs, {len(failures)} failures")
sys.exit(1 if failures or not paragraphs else 0)
