"""The XML layer shared by every form generator: writes Qt Designer (.ui) text.

A generator describes its form as nested calls; this module knows only the
file format (properties, widgets, layouts, spacers, the document envelope).
Every call appends lines at the current depth, one space per level.
"""

from xml.sax.saxutils import escape

UNBOUNDED = 16777215


class Writer:
    def __init__(self):
        self.lines = []
        self.depth = 0
        self.names = {}

    def line(self, text):
        self.lines.append(' ' * self.depth + text)

    def open(self, text):
        self.line(text)
        self.depth += 1

    def close(self, text):
        self.depth -= 1
        self.line(text)

    def auto_name(self, base):
        """Designer's naming of unnamed objects: base, base_2, base_3, ..."""
        n = self.names.get(base, 0) + 1
        self.names[base] = n
        return base if n == 1 else '%s_%d' % (base, n)


# ---------------------------------------------------------------- values

def size(wd, ht):
    return '<size><width>%d</width><height>%d</height></size>' % (wd, ht)


def rect(x, y, wd, ht):
    return '<rect><x>%d</x><y>%d</y><width>%d</width><height>%d</height></rect>' % (x, y, wd, ht)


def string(text, notr=False):
    attr = ' notr="true"' if notr else ''
    return '<string%s>%s</string>' % (attr, escape(text)) if text else '<string%s/>' % attr


def number(n):
    return '<number>%d</number>' % n


def double(x):
    return '<double>%s</double>' % repr(float(x))


def boolean(b):
    return '<bool>%s</bool>' % ('true' if b else 'false')


def enum(e):
    return '<enum>%s</enum>' % e


def font(family=None, points=None, bold=False):
    parts = []
    if family:
        parts.append('<family>%s</family>' % escape(family))
    if points:
        parts.append('<pointsize>%d</pointsize>' % points)
    if bold:
        parts.append('<weight>75</weight><bold>true</bold>')
    return '<font>%s</font>' % ''.join(parts)


# ---------------------------------------------------------------- properties

def prop(w, name, body, stdset=True):
    w.line('<property name="%s"%s>%s</property>' % (name, '' if stdset else ' stdset="0"', body))


def sizes(w, minimum, maximum):
    prop(w, 'minimumSize', size(*minimum))
    prop(w, 'maximumSize', size(*maximum))


def policy(w, h, v):
    prop(w, 'sizePolicy', '<sizepolicy hsizetype="%s" vsizetype="%s">'
         '<horstretch>0</horstretch><verstretch>0</verstretch></sizepolicy>' % (h, v))


def sheet(w, text):
    prop(w, 'styleSheet', string(text, notr=True))


def layout_props(w, spacing=None, margins=None):
    if spacing is not None:
        prop(w, 'spacing', number(spacing))
    if margins is not None:
        for side, m in zip(('left', 'top', 'right', 'bottom'), margins):
            if m is not None:
                prop(w, side + 'Margin', number(m))


# ---------------------------------------------------------------- structure

def open_widget(w, cls, name):
    w.open('<widget class="%s" name="%s">' % (cls, name))


def close_widget(w):
    w.close('</widget>')


def open_layout(w, cls, name):
    w.open('<layout class="%s" name="%s">' % (cls, name))


def close_layout(w):
    w.close('</layout>')


def item(w, fn, *args):
    w.open('<item>')
    fn(w, *args)
    w.close('</item>')


def grid_item(w, row, column, fn):
    w.open('<item row="%d" column="%d">' % (row, column))
    fn(w)
    w.close('</item>')


def attribute(w, name, body):
    w.line('<attribute name="%s">%s</attribute>' % (name, body))


def spacer(w, name, orientation, size_type, hint):
    w.open('<spacer name="%s">' % name)
    prop(w, 'orientation', enum('Qt::' + orientation))
    prop(w, 'sizeType', enum('QSizePolicy::' + size_type))
    prop(w, 'sizeHint', size(*hint), stdset=False)
    w.close('</spacer>')


CUSTOM_WIDGETS = {
    'DSlider': ('QSlider', 'dslider.h'),
    'DComboBox': ('QComboBox', 'dcombobox.h'),
    'DDoubleSpinBox': ('QDoubleSpinBox', 'ddoublespinbox.h'),
}


def document(cls, root, custom=('DSlider',)):
    """The whole .ui text of form class cls; root(w) writes its top widget."""
    w = Writer()
    w.line('<?xml version="1.0" encoding="UTF-8"?>')
    w.open('<ui version="4.0">')
    w.line('<class>%s</class>' % cls)
    root(w)
    w.open('<customwidgets>')
    for name in custom:
        extends, header = CUSTOM_WIDGETS[name]
        w.open('<customwidget>')
        w.line('<class>%s</class>' % name)
        w.line('<extends>%s</extends>' % extends)
        w.line('<header>%s</header>' % header)
        w.close('</customwidget>')
    w.close('</customwidgets>')
    w.line('<resources/>')
    w.line('<connections/>')
    w.close('</ui>')
    return '\n'.join(w.lines) + '\n'
