#!/usr/bin/env python3
"""Writes every generated form of the program from its table.

    python3 tools/gen_forms.py           # rewrite the .ui files
    python3 tools/gen_forms.py --check   # exit 1 when a committed form differs

The build uses the committed .ui files; the check (a CTest case) keeps each of
them equal to what its table generates, so a form and its table never drift.
"""

import difflib
import os
import sys

import form_effect
import form_inputs
import form_outputs
import form_selectview

MODULES = [form_selectview, form_inputs, form_outputs, form_effect]
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')


def forms():
    result = {}
    for module in MODULES:
        for path, make in module.FORMS.items():
            result[path] = make()
    return result


def check():
    stale = 0
    for path, text in forms().items():
        full = os.path.join(ROOT, path)
        try:
            with open(full, encoding='utf-8', newline='') as f:
                committed = f.read()
        except OSError as e:
            print('%s: %s' % (path, e))
            stale += 1
            continue
        if committed != text:
            stale += 1
            diff = difflib.unified_diff(committed.splitlines(), text.splitlines(),
                                        path + ' (committed)', path + ' (from its table)',
                                        lineterm='', n=1)
            print('\n'.join(list(diff)[:40]))
    if stale:
        print('%d form(s) differ from their tables: run python3 tools/gen_forms.py' % stale)
    return 1 if stale else 0


def write():
    for path, text in forms().items():
        with open(os.path.join(ROOT, path), 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(check() if sys.argv[1:] == ['--check'] else write())
