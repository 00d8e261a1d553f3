#!/usr/bin/env python3
"""Rewrites a form's uic output so that every scroll area widget and stacked
page is attached to its container as soon as it is created, before its
children are.

    python3 tools/attachfirst.py UIC_OUTPUT HEADER

uic creates the widget of a scroll area, of a tab and of a stacked page without
a parent, fills it, and only then hands it to its container
(scrollArea->setWidget, tabWidget->addTab, stackedWidget->addWidget). Handing a
filled page to a container inside the page's style sheets restyles every styled
widget in it at once, and the scroll area's widget holds nearly the whole form:
that restyle was most of the cost of building a page. Moved up to just after the
page is named, the same call hands over an empty page, and each widget is then
created inside its final, styled parent. Nothing else changes: the same calls in
the same order, every page attached in the order uic attached them.

Tab pages stay where uic attaches them. A group box created inside styled
parents measures its frame by their rules before its own sheet is set, and
keeps those margins: in a tab page attached late, the attaching restyle
measures it again, as the forms were drawn.

The rewrite is strict: every widget uic creates without a parent must be a page
of a scroll area, tab widget or stacked widget with exactly one attaching call,
in the form uic writes it, after its creation. Anything else stops the build
with a message, so a new kind of container or another uic output format is
noticed rather than left half rewritten.
"""

import re
import sys

MEMBER = re.compile(r'^    (\w+) \*(\w+);$')
PARENTLESS = re.compile(r'^(\s+)(\w+) = new (\w+)\(\);$')
NAMED = '{indent}{page}->setObjectName(QString::fromUtf8("{page}"));'
# The attaching call of each container class, as uic writes it, and whether
# it is moved up.
ATTACH = {
    'QScrollArea': ('{container}->setWidget({page});', True),
    'QTabWidget': ('{container}->addTab({page}, QString());', False),
    'QStackedWidget': ('{container}->addWidget({page});', True),
}


class FormError(Exception):
    pass


def members(lines):
    """The form's widgets and layouts by name: name -> class."""
    return {m.group(2): m.group(1) for m in map(MEMBER.match, lines) if m}


def attach_call(lines, start, page, types):
    """The index of the one line after start that attaches page, and whether
    it is moved up."""
    found = []
    for i in range(start + 1, len(lines)):
        m = re.match(r'^\s+(\w+)->\w+\(%s\b' % re.escape(page), lines[i])
        if not m:
            continue
        container = m.group(1)
        call, move = ATTACH.get(types.get(container), (None, False))
        if call is None or lines[i].strip() != call.format(container=container, page=page):
            raise FormError('line %d: %s is handed to %s (%s) in a way this rewrite does not '
                            'know: %s' % (i + 1, page, container, types.get(container),
                                          lines[i].strip()))
        found.append((i, move))
    if len(found) != 1:
        raise FormError('%s is attached %d times, not once' % (page, len(found)))
    return found[0]


def rewrite(lines):
    types = members(lines)
    moves = 0
    i = 0
    while i < len(lines):
        m = PARENTLESS.match(lines[i])
        if m and not m.group(3).endswith('Layout'):
            indent, page = m.group(1), m.group(2)
            if lines[i + 1] != NAMED.format(indent=indent, page=page):
                raise FormError('line %d: %s is not named right after its creation'
                                % (i + 2, page))
            at, move = attach_call(lines, i, page, types)
            if move:
                lines.insert(i + 2, lines.pop(at))
                moves += 1
        i += 1
    return moves


def main(source, target):
    with open(source, encoding='utf-8') as f:
        lines = f.read().split('\n')
    try:
        rewrite(lines)
    except FormError as e:
        print('%s: %s' % (source, e), file=sys.stderr)
        return 1
    with open(target, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines))
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
