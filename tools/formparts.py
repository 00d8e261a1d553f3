"""Building blocks of the channel page forms, on top of the XML layer.

Every block is a function of the Writer, made by the constructors below, so a
form reads as a tree: Frame(..., layout=HBox([...])). Layouts and spacers
without a given name get Designer's automatic names in document order.

Sizes: fixed=(w, h) sets minimum and maximum; minimum / maximum set one side
only, and None in a pair leaves that dimension free (0 below, unbounded above).
geometry=(x, y, w, h) places a widget in a parent without a layout;
policy=(horizontal, vertical) sets its size policy.
"""

from uiwriter import (UNBOUNDED, attribute, boolean, close_layout, close_widget, double, enum,
                      font, grid_item, item, layout_props, number, open_layout, open_widget,
                      policy, prop, rect, sheet, size, spacer, string)


def _size_props(w, fixed=None, minimum=None, maximum=None):
    if fixed:
        minimum = maximum = fixed
    if minimum:
        prop(w, 'minimumSize', size(minimum[0] or 0, minimum[1] or 0))
    if maximum:
        prop(w, 'maximumSize', size(UNBOUNDED if maximum[0] is None else maximum[0],
                                    UNBOUNDED if maximum[1] is None else maximum[1]))


def _common(w, kw):
    """Properties every widget may carry, in Designer's order."""
    if 'geometry' in kw:
        prop(w, 'geometry', rect(*kw['geometry']))
    if 'policy' in kw:
        policy(w, *kw['policy'])
    _size_props(w, kw.get('fixed'), kw.get('minimum'), kw.get('maximum'))
    if 'increment' in kw:
        prop(w, 'sizeIncrement', size(*kw['increment']))
    if 'base' in kw:
        prop(w, 'baseSize', size(*kw['base']))
    if 'font' in kw:
        prop(w, 'font', font(*kw['font']))
    if kw.get('focus'):
        prop(w, 'focusPolicy', enum('Qt::' + kw['focus']))
    if 'direction' in kw:
        prop(w, 'layoutDirection', enum('Qt::' + kw['direction']))
    if kw.get('style') is not None:
        sheet(w, kw['style'])


def _children(w, children):
    for child in children:
        if child is not None:
            item(w, child)


# ---------------------------------------------------------------- layouts

def _box(cls, base, children, name, spacing, margins):
    def write(w):
        open_layout(w, cls, name or w.auto_name(base))
        layout_props(w, spacing, margins)
        _children(w, children)
        close_layout(w)
    return write


def HBox(children, name=None, spacing=None, margins=None):
    return _box('QHBoxLayout', 'horizontalLayout', children, name, spacing, margins)


def VBox(children, name=None, spacing=None, margins=None):
    return _box('QVBoxLayout', 'verticalLayout', children, name, spacing, margins)


def Grid(cells, name=None, hspacing=None, vspacing=None, spacing=None, margins=None):
    """A grid layout; cells: [(row, column, child)], empty cells left out."""
    def write(w):
        open_layout(w, 'QGridLayout', name or w.auto_name('gridLayout'))
        layout_props(w, None, margins)
        if hspacing is not None:
            prop(w, 'horizontalSpacing', number(hspacing))
        if vspacing is not None:
            prop(w, 'verticalSpacing', number(vspacing))
        if spacing is not None:
            prop(w, 'spacing', number(spacing))
        for row, column, child in cells:
            grid_item(w, row, column, child)
        close_layout(w)
    return write


def HSpacer(hint=(40, 20), kind='Expanding'):
    return lambda w: spacer(w, w.auto_name('horizontalSpacer'), 'Horizontal', kind, hint)


def VSpacer(hint=(20, 40), kind='Expanding'):
    return lambda w: spacer(w, w.auto_name('verticalSpacer'), 'Vertical', kind, hint)


# ---------------------------------------------------------------- widgets

def Widget(cls, name, layout=None, props=(), children=(), attributes=(), **kw):
    """Any widget: the common properties, then props [(name, body)], its
    attributes [(name, body)], its layout, and children placed without one."""
    def write(w):
        open_widget(w, cls, name)
        _common(w, kw)
        for key, body in props:
            prop(w, key, body)
        for key, body in attributes:
            attribute(w, key, body)
        if layout:
            layout(w)
        for child in children:
            child(w)
        close_widget(w)
    return write


def Label(name, text='', centred=False, **kw):
    props = [('text', string(text))]
    if centred:
        props.append(('alignment', '<set>Qt::AlignCenter</set>'))
    return Widget('QLabel', name, props=props, **kw)


def ToolButton(name, text, **kw):
    return Widget('QToolButton', name, props=[('text', string(text))], **kw)


def RadioButton(name, text, **kw):
    return Widget('QRadioButton', name, props=[('text', string(text))], **kw)


def GroupBox(name, title, layout=None, children=(), **kw):
    return Widget('QGroupBox', name, layout=layout, children=children,
                  props=[('title', string(title))], **kw)


def Tabs(name, pages, current=0, elide=None, **kw):
    """A tab widget; pages: [(page object name, tab text, children placed without a layout)]."""
    props = []
    if elide:
        props.append(('elideMode', enum('Qt::' + elide)))
    props.append(('currentIndex', number(current)))
    return Widget('QTabWidget', name, props=props, **kw,
                  children=[Widget('QWidget', page, attributes=[('title', string(text))],
                                   children=children)
                            for page, text, children in pages])


def Slider(name, top, orientation='Horizontal', value=None, single=None, page=None,
           cls='DSlider', focus='WheelFocus', **kw):
    props = [('maximum', number(top))]
    if single is not None:
        props.append(('singleStep', number(single)))
    if page is not None:
        props.append(('pageStep', number(page)))
    if value is not None:
        props.append(('value', number(value)))
    props.append(('orientation', enum('Qt::' + orientation)))
    return Widget(cls, name, props=props, focus=focus, **kw)


def LineEdit(name, max_length=None, **kw):
    props = [('maxLength', number(max_length))] if max_length else []
    props.append(('alignment', '<set>Qt::AlignCenter</set>'))
    return Widget('QLineEdit', name, props=props, **kw)


def QSpinBox(name, **kw):
    """A band's Q editor: 0.3-15.0 in steps of 0.1, one decimal."""
    props = [('decimals', number(1)), ('minimum', double(0.3)), ('maximum', double(15.0)),
             ('singleStep', double(0.1))]
    return Widget('DDoubleSpinBox', name, props=props, focus='StrongFocus', **kw)


FILTER_TYPES = ['Bypass', 'Bworth-12dB', 'Bessel-12dB', 'Lnkwtz-12dB',
                'Bwoth-24dB', 'Bessel-24dB', 'Lnkwtz-24dB']


def Combo(name, items, extra=(), **kw):
    """A page combo box with its items; the item index is the value it stands for."""
    def write(w):
        open_widget(w, 'DComboBox', name)
        _common(w, dict(kw, focus='StrongFocus'))
        for key, body in extra:
            prop(w, key, body)
        for text in items:
            w.open('<item>')
            prop(w, 'text', string(text))
            w.close('</item>')
        close_widget(w)
    return write


def FilterCombo(name, extra=(), **kw):
    """A cut-filter type box: its item index is the filter type 0-6."""
    return Combo(name, FILTER_TYPES, extra, **kw)


def Frame(name, layout=None, shape='StyledPanel', shadow='Raised', props=(), **kw):
    return Widget('QFrame', name, layout=layout,
                  props=[('frameShape', enum('QFrame::' + shape)),
                         ('frameShadow', enum('QFrame::' + shadow))] + list(props), **kw)


def Line(name, thickness=3, colour='rgb(0, 0, 0)', **kw):
    """A thin horizontal rule, 3 px high (the title row's are black)."""
    return Frame(name, shape='HLine', shadow='Plain', minimum=(None, 3), maximum=(None, 3),
                 style='color: %s;' % colour,
                 props=[('lineWidth', number(thickness)), ('midLineWidth', number(thickness))],
                 **kw)


def ScrollArea(name, content, style, content_style, content_minimum, height,
               frame=('StyledPanel', 'Sunken'), centred=True):
    """frame: (shape, shadow), or None for the toolkit's default frame."""
    def write(w):
        open_widget(w, 'QScrollArea', name)
        _size_props(w, minimum=(None, height), maximum=(None, height))
        sheet(w, style)
        if frame:
            prop(w, 'frameShape', enum('QFrame::' + frame[0]))
            prop(w, 'frameShadow', enum('QFrame::' + frame[1]))
        prop(w, 'widgetResizable', boolean(True))
        if centred:
            prop(w, 'alignment', '<set>Qt::AlignCenter</set>')
        Widget('QWidget', 'scrollAreaWidgetContents', layout=content,
               minimum=content_minimum, style=content_style)(w)
        close_widget(w)
    return write


def Page(cls, width, height, minimum, layout):
    """The top widget of a channel page form: 380 px high, scrolls sideways."""
    def write(w):
        open_widget(w, 'QWidget', cls)
        prop(w, 'geometry', rect(0, 0, width, height))
        _size_props(w, minimum=minimum, maximum=(None, height))
        prop(w, 'windowTitle', string('Form'))
        layout(w)
        close_widget(w)
    return write
