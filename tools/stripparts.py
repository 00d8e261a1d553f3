"""Fragments the channel page forms share: the title row, the four-band EQ
panel, the compressor panel, the send groups and the looks they carry.

Each fragment takes the object names that differ between forms as arguments,
so the input, effect-return and output forms name their widgets from here.
"""

from formparts import (FilterCombo, Frame, HBox, HSpacer, Label, LineEdit, Line, QSpinBox,
                       ScrollArea, Slider, ToolButton, VBox, VSpacer)

# Style sheets (\n line break, \t tab). A colour with alpha is written rgba(),
# the form the style parser reads without a warning.
TITLE = 'QLabel{\n\tborder:0px;\n\tcolor: rgb(255, 255, 255);\n\n}'
COPY_BUTTON = ('QToolButton\n{\n\tborder: 1px solid rgb(50,50,50);\n    border-radius:4px;\n'
               '\tcolor: rgb(150,150, 150);\n\tbackground-color: rgb(0, 47, 83);\n}\n\n'
               'QToolButton::menu-indicator{image:None;}\n\nQToolButton:hover\n{\n'
               '\tbackground-color: rgb(0, 56, 100);\n}\n\nQToolButton:pressed\n{\n'
               '\tbackground-color: rgb(0, 56, 100);\n}')


def green_switch(radius):
    return ('QToolButton\n{\n    border-radius: %dpx;\n\tborder: 1px solid gray;\n'
            '\tbackground-color: rgb(120, 239, 118);\n}\n\nQToolButton:hover\n{\n\t\n'
            '\tbackground-color: rgb(125, 248, 123);\n}\n\n\nQToolButton:pressed\n{\n'
            '\tbackground-color: rgba(230, 230, 230,0);\n}' % radius)


SWITCH_6 = green_switch(6)
SWITCH_3 = green_switch(3)
SHELF_GREY = ('QToolButton\n{\n    border-radius: 3px;\n\tborder: 1px solid gray;\n'
              '\tcolor:rgb(180,180,180);\n\tbackground-color: rgb(222, 222, 222);\n}\n\n'
              'QToolButton:hover\n{\n\tbackground-color: rgb(230, 230, 230);\n}\n\n\n\n'
              'QToolButton:pressed\n{\n\tbackground-color: rgba(230, 230, 230,0);\n}\n')
SCROLL_AREA = 'QLabel\n{\n\tcolor:rgb(150,150,150);\n}\n'
SCROLL_CONTENT = ('QWidget#scrollAreaWidgetContents\n{\n\tbackground-color: rgb(0, 0, 0);\n'
                  '\tborder:1px rgb(0, 0, 0);\n}')
H_FADER = ('QSlider::groove:horizontal {\n            height: 4px;\n'
           '            background: rgb(0,0,0);\n\t\t\tborder-radius:2px;\nmargin: 0 15px;\n}\n\n'
           'QSlider::handle:horizontal\n{\n        height:10px;\n        width:30px;\n'
           '\t\tmargin: -7 -15px;\n\tborder-image: url(:/new/prefix1/image/STGEQ_Fader_H.png);\n }\n')
V_FADER = ('QSlider::groove:vertical {\n            width: 4px;\n'
           '            background: rgb(0,0,0);\n\t\t\tborder-radius:2px;\n\tmargin: 15 0px;\n}\n\n'
           'QSlider::handle:vertical\n{\n    height:30px;\n    width:10px;\n\tmargin: -15 -7px;\n'
           '\tborder-image: url(:/new/prefix1/image/STGEQ_Fader_Red.png);\n }')
PAN = ('QSlider::groove:horizontal {\n        height:5px;\n\t\t\n'
       '\tbackground-color: rgba(255, 255, 255,0);\n}\n\nQSlider::handle:horizontal\n{\n'
       '        height:13px;\n        width:15px;\n\t\tmargin:-5px 0px;\n'
       '\tborder-image: url(:/new/prefix1/image/button2.png);\n }\n\n'
       ' QSlider::add-page:horizontal {\n    margin-left:11px; \n'
       '\tbackground-color: rgb(100, 100,100);\n \tborder-radius:2px;\n }\n\n'
       ' QSlider::sub-page:horizontal {\n      margin-right:12px; \n'
       '\t\tbackground-color: rgb(100, 100,100);\n     border-radius:2px;\n } ')
GREY_LABEL = 'QLabel{\n\tborder:0px;\n\tcolor:rgb(150,150,150);\n\tborder-radius:0px;\n}\n'
CLEAR_LABEL = 'background-color: rgba(211, 211, 211,0);'
HEADER = 'QLabel{\n\tborder:0px;\n}'
HEADER_FONT = ('方正兰亭黑简体', 11, True)


def panel_rule(name):
    """The dark grey rounded panel, selected by its object name."""
    return ('QFrame#%s{\n\tborder-radius:6px;\n    background-color: rgb(60, 60,60);\n'
            '\tborder:1px solid rgb(100,100,100);\n}' % name)


def panel_with_faders(name):
    """A panel whose rules also give its horizontal sliders the fader look."""
    return panel_rule(name) + '\n\n' + H_FADER


# ---------------------------------------------------------------- title row

def title_row(text, title_style=TITLE, layouts=(None, None, None)):
    """Three black rules, the page title, three black rules.

    layouts: names of the row and of its left and right columns (None: automatic).
    """
    def rules(names, layout):
        return VBox([Line(n) for n in names], name=layout, spacing=10)
    return HBox([rules(('line_3', 'line_4', 'line_5'), layouts[1]),
                 Label('label_title', text, centred=True, fixed=(150, 30),
                       font=('方正兰亭黑简体', 12, True), style=title_style),
                 rules(('line_6', 'line_7', 'line_8'), layouts[2])], name=layouts[0])


def top_bar(children, spacing=20, layout=None):
    return Frame('frame', minimum=(None, 36), maximum=(None, 36),
                 layout=HBox(children, name=layout, spacing=spacing, margins=(10, 0, 10, 0)))


def switch(name, text, fixed, style=SWITCH_6):
    return ToolButton(name, text, fixed=fixed, style=style)


# ---------------------------------------------------------------- groups

def caption_row(children, spacing=None, name=None):
    return HBox(children, name=name, spacing=spacing)


def group(row, slider, spacing=None, row_spacing=None, layouts=(None, None), margins=None):
    """A caption row above its slider; layouts names the column and the row."""
    return VBox([caption_row(row, row_spacing, layouts[1]), slider], name=layouts[0],
                spacing=spacing, margins=margins)


# ---------------------------------------------------------------- EQ panel

# A cut filter's row stays within its 225 px slider: the caption, the value
# (68 px hold "20000Hz" at 11 pt) and the type box (114 px hold its longest
# 10 pt name, "Bworth-12dB", left of the arrow), 1 px apart.
CUT_VALUE_WIDTH = 68
COMBO_WIDTH = 114


def cut_group(caption, caption_name, value, combo, slider, slider_kw, caption_style=CLEAR_LABEL,
              combo_kw=None, group_kw=None):
    return group([Label(caption_name, caption, minimum=(40, None), maximum=(40, 20),
                        style=caption_style),
                  Label(value, '100Hz', minimum=(CUT_VALUE_WIDTH, None), style=caption_style),
                  FilterCombo(combo, fixed=(COMBO_WIDTH, 20), font=(None, 10), **(combo_kw or {}))],
                 Slider(slider, 1000, fixed=(225, 20), **slider_kw),
                 **{'row_spacing': 1, **(group_kw or {})})


def band_panel(n, number_label, shelf=None):
    """Band n (1-4) of the four-band EQ: its editors in a column beside its fader.

    shelf: (pass button, shelf button, shelf caption) between number and editors.
    """
    def shelf_row(name, text, style):
        return HBox([HSpacer((18, 20)), ToolButton(name, text, fixed=(30, 30), style=style),
                     HSpacer((18, 20))])
    column = [Label(number_label, str(n), centred=True, fixed=(30, 30))]
    if shelf:
        column += [shelf_row(shelf[0], 'P', SWITCH_3), shelf_row(shelf[1], shelf[2], SHELF_GREY)]
    column += [VSpacer(),
               LineEdit('lineEdit_EQ_DB%d' % n, 5, fixed=(60, 20)),
               LineEdit('lineEdit_EQ_Freq%d' % n, fixed=(60, 20)),
               QSpinBox('doubleSpinBox_Q%d' % n)]
    name = 'frame_EQ%d' % n
    fader_style = V_FADER if n == 1 else V_FADER + '\n'
    return Frame(name, fixed=(98, 250),
                 style='QFrame#%s\n{\n\tborder:1px solid rgb(180,180,180);\n\tborder-radius:4px;\n}'
                 % name,
                 layout=HBox([VBox(column),
                              Slider('horizontalSlider_DB%d' % n, 240, 'Vertical', value=50,
                                     minimum=(None, 200), maximum=(20, 200), style=fader_style)],
                             margins=(4, 4, 4, 4)))


def eq4_panel(names, band_numbers, shelves=False, caption_column=(15, 12),
              panel_style=None, cut_styles=('\n' + H_FADER + '\n', '\n' + H_FADER),
              cut_focus='WheelFocus'):
    """The EQ panel of the four-band pages: switch, cut filters, four bands.

    names: caption object names {'eq', 'hpf', 'lpf', 'gain', 'freq', 'q'}.
    band_numbers: the object names of the four band number labels.
    shelves: band 1 and band 4 carry their (hidden) shelf button pairs.
    cut_focus: the cut sliders' focus policy, None for the slider's own default.
    """
    slider_kw = [dict(style=s, focus=cut_focus) for s in cut_styles]
    slider_kw[0]['value'] = 0
    left = VBox([HBox([Label(names['eq'], '均衡器', centred=True, fixed=(80, 30),
                             font=(None, 11, True)),
                       switch('toolButton_eq_sw', '开', (50, 30))]),
                 VSpacer(),
                 cut_group('高通：', names['hpf'], 'label_LCut', 'comboBox_L',
                           'horizontalSlider_LCut', slider_kw[0]),
                 cut_group('低通：', names['lpf'], 'label_HCut', 'comboBox_H',
                           'horizontalSlider_HCut', slider_kw[1])])
    spacing, bottom = caption_column
    captions = VBox([VSpacer(), Label(names['gain'], '增益（dB）：'),
                     Label(names['freq'], '频率（Hz）：'), Label(names['q'], 'Q值：')],
                    spacing=spacing, margins=(None, None, None, bottom))
    shelf_of = {1: ('toolButton_pass1', 'toolButton_ls1', 'LS'),
                4: ('toolButton_pass4', 'toolButton_ls4', 'HS')} if shelves else {}
    bands = [band_panel(n, band_numbers[n - 1], shelf_of.get(n)) for n in range(1, 5)]
    return Frame('frame_EQ', fixed=(760, 275),
                 style=panel_style if panel_style is not None else panel_rule('frame_EQ'),
                 layout=HBox([left, HSpacer(), HBox([captions] + bands, spacing=6)],
                             margins=(5, 5, 5, 5)))


# ---------------------------------------------------------------- compressor

# One width for the four captions keeps their values in a column; it holds
# the longest, "ReleaseTime：", at an 11 pt desktop font.
COMP_CAPTION = 101


def compressor_panel(names, comp_style=HEADER, attack_steps=(None, None), layouts=None,
                     spacer=(20, 40), spacings=(None, None)):
    """Switch and the attack, release, threshold and ratio sliders.

    names: {'comp', 'attack', 'release', 'limit', 'ratio'} captions and
    {'attack_value', 'release_value', 'limit_value', 'ratio_value'} value labels.
    layouts: {'panel', 'header'} layout names and {'attack', 'release', 'limit',
    'ratio'} (column, caption row) name pairs; None for automatic names.
    spacings: of each slider's column and of its caption row.
    """
    layouts = layouts or {}

    def row(caption, text, value, slider, top, steps=(None, None)):
        return group([Label(names[caption], text, minimum=(COMP_CAPTION, None),
                            maximum=(COMP_CAPTION, 20)),
                      Label(names[value], '100Hz', minimum=(None, 20), maximum=(None, 20))],
                     Slider(slider, top, minimum=(250, 20), maximum=(300, 20),
                            single=steps[0], page=steps[1]),
                     spacings[0], spacings[1], layouts.get(caption, (None, None)))
    return Frame('frame_limiter', fixed=(272, 275), style=panel_with_faders('frame_limiter'),
                 layout=VBox([
                     HBox([Label(names['comp'], '压限器', centred=True, minimum=(150, 30),
                                 maximum=(300, 30), font=HEADER_FONT, style=comp_style),
                           switch('toolButton_comp_sw', '开', (50, 30), SWITCH_3)],
                          name=layouts.get('header')),
                     VSpacer(spacer),
                     row('attack', '启动时间：', 'attack_value', 'horizontalSlider_Start_time', 127,
                         attack_steps),
                     row('release', '释放时间：', 'release_value', 'horizontalSlider_release', 127),
                     row('limit', '阀值：', 'limit_value', 'horizontalSlider_Limiter', 56),
                     row('ratio', '比率：', 'ratio_value', 'horizontalSlider_ratio', 100)],
                     name=layouts.get('panel'), margins=(5, 5, 5, 5)))


# ---------------------------------------------------------------- sends

def send_group(caption, text, value, slider, caption_size, value_size, value_style=CLEAR_LABEL,
               button=None, top=250, slider_kw=None, spacing=None, row_spacing=None):
    """A caption, a value label and (AUX sends) the pre/post switch above a slider
    of 0 to top: the send rows, and the effect parameter rows.

    slider_kw: the slider's size and look (default a fixed 210x20 slider).
    """
    row = [Label(caption, text, minimum=(caption_size[0], None),
                 maximum=(caption_size[1], 20), style=CLEAR_LABEL),
           Label(value, '100Hz', minimum=(value_size[0], 20), maximum=(value_size[1], 20),
                 style=value_style)]
    if button:
        row.append(ToolButton(button[0], button[1], fixed=(50, 20), style='\n' + SWITCH_3))
    return group(row, Slider(slider, top, **(slider_kw or dict(fixed=(210, 20)))),
                 spacing, row_spacing)


def scroll_row(panels, layout=None, **area):
    """The sideways-scrolling row of panels under the top bar.

    layout: the name of the row's layout; area: the scroll area's frame and
    alignment (formparts.ScrollArea).
    """
    return ScrollArea('scrollArea', HBox(panels, name=layout, spacing=2, margins=(2, 2, 2, 2)),
                      SCROLL_AREA, SCROLL_CONTENT, (None, 275), 295, **area)

