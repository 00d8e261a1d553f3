"""The form of the all-channels page, pages/selectview.ui.

The form has nineteen near-identical strips; they are described once in the
strip tables below and expanded here, so that every object name comes from one
place. tools/gen_forms.py writes it.
"""

from uiwriter import (UNBOUNDED, close_layout, close_widget, document, enum, item,
                      layout_props, number, open_layout, open_widget, policy, prop, rect,
                      sheet, size, sizes, spacer, string)

# Style sheets (\n line break, \t tab). A colour with alpha is written rgba(),
# the form the style parser reads without a warning.
SHEETS = {
    1: "QWidget#SelectView\n{\n\tbackground-color: rgb(60, 60, 60);\n}",
    2: "QScrollArea\n{\n\tbackground-color: rgba(60, 60, 60,0);\n\tborder:0px;\n}\n\nQLabel\n{\n\tcolor: rgb(255, 255, 255);\n}\n\nQScrollBar:horizontal {\n     border: opx;\n\t background-color: rgba(255, 255, 255,0);\n     height: 10px;\n     margin: 0px 0px 0 0px;\n }\n QScrollBar::handle:horizontal {\n     background: rgba(0, 0, 0,80);\n\t border-radius:5px;\n     min-width: 20px;\n }\n QScrollBar::add-line:horizontal {\n     border: 0px;\n     background-color: rgba(255, 255, 255,0);\n     width: 10px;\n     subcontrol-position: right;\n     subcontrol-origin: margin;\n }\n\n QScrollBar::sub-line:horizontal {\n     border:0px;\n     background-color: rgba(255, 255, 255,0);\n     width: 20px;\n     subcontrol-position: left;\n     subcontrol-origin: margin;\n }\n\n QScrollBar:left-arrow:horizontal, QScrollBar::right-arrow:horizontal {\n     border: 0px;\n     width: 3px;\n     height: 3px;\n     \n }\n\n QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {\n     background: none;\n }",
    3: "QWidget#scrollAreaWidgetContents\n{\n\tbackground-color: rgba(60, 60, 60,0);\n}",
    4: "QFrame{\n\tbackground-color: rgb(60, 60,60);\n\tborder:1px solid rgb(100,100,100);\n\tborder-radius:6px;\n}",
    5: "QLabel{\n\t\n\tbackground-color: rgb(0, 0, 0);\n\tborder:1px solid rgb(100, 100, 100);\n\tborder-radius:20px;\n}",
    6: "QFrame{\n\tborder:0px;\n}\n\nQLabel\n{\ncolor: rgb(255, 255, 255);\n}",
    7: "QFrame{\n\tbackground-color: rgb(40,40,40);\n\tborder-bottom:1px solid rgb(80,80,80);\n\tborder:1px solid rgb(80,80,80);\n}",
    8: "QFrame{\n\tbackground-color: rgb(40,40,40);\n\tborder:1px solid rgb(80,80,80);\n\tborder-bottom:0px;\n}\n\n\nQToolButton\n{\n\tborder: 1px solid rgb(50,50,50);\n    border-radius:4px;\n\tcolor: rgb(150,150, 150);\n\tbackground-color: rgb(0, 47, 83);\n}\n\nQToolButton:hover\n{\n\tbackground-color: rgb(0, 56, 100);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgb(0, 56, 100);\n}",
    9: "QFrame{\n\tbackground-color: rgb(40,40,40);\n\tborder:1px solid rgb(80,80,80);\n\tborder-bottom:0px;\n}",
    10: "QFrame\n{\n\tborder:0px;\n}",
    11: "QProgressBar {\n\t\ntext-align: center;\nborder: 1px solid grey;\nborder-top-right-radius: 7px;\nborder-top-left-radius: 7px;\nborder-bottom:0px;\nbackground-color: rgba(255, 0, 0,50);\n}\nQProgressBar::chunk\n{   \n\tbackground-color: rgb(220, 0, 0);\n\tborder-top-right-radius: 6px;\n   border-top-left-radius: 6px;\n}",
    12: "QProgressBar {\ntext-align: center;\nborder: 1px solid grey;\nborder-top:0px;\nborder-bottom:0px;\nborder-radius: 0px;\nbackground-color: rgba(255, 255, 0,50);\n}\nQProgressBar::chunk\n{   \n\tbackground-color: rgb(220, 220, 0);\n}",
    13: "QProgressBar {\t\ntext-align: center;\nborder: 1px solid grey;\nborder-radius: 0px;\nborder-top:0px;\nbackground-color: rgba(0, 255, 0 , 50);\n}\nQProgressBar::chunk\n{   \n\tbackground-color: rgb(0, 220, 0);\n}",
    14: "QLabel{\n\tbackground-color: rgba(255, 255, 255,0);\n\tborder:0px;\n}",
    15: "QToolButton\n{\n\tborder: 1px solid rgb(50,50,50);\n    border-radius:4px;\n\tcolor: rgb(150,150, 150);\n\tbackground-color: rgb(0, 47, 83);\n}\n\nQToolButton:hover\n{\n\tbackground-color: rgb(0, 56, 100);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgb(0, 56, 100);\n}",
    16: "QLabel{\n\tborder:1px solid rgb(194, 194, 194);\n\tborder-radius:2px;\n\tbackground-color: rgba(206, 206, 206,0);\n}",
    17: "QSlider::groove:horizontal {\n        height:5px;\n\t\t\n\tbackground-color: rgba(255, 255, 255,0);\n}\n\nQSlider::handle:horizontal\n{\n        height:13px;\n        width:15px;\n\t\tmargin:-5px 0px;\n\tborder-image: url(:/new/prefix1/image/button2.png);\n }\n\n QSlider::add-page:horizontal {\n    margin-left:9px; \n\tbackground-color: rgb(100, 100,100);\n \tborder-radius:2px;\n }\n\n QSlider::sub-page:horizontal {\n      margin-right:10px; \n\t\tbackground-color: rgb(100, 100,100);\n     border-radius:2px;\n }",
    18: "QLabel\n{\n\tborder:1px solid rgb(194, 194, 194);\n\tborder-radius:2px;\n}",
    19: "QSlider::groove:vertical {\n            width: 4px;\n            background: rgb(0,0,0);\n\t\t\tborder-radius:2px;\n\tmargin: 20 0px;\n}\n\nQSlider::handle:vertical\n{\n    height:40px;\n    width:10px;\n\tmargin: -20 -11px;\n\tborder-image: url(:/new/prefix1/image/Fader.png);\n }\n\nQSlider::handle:vertical:focus\n{\n\tborder-image: url(:/new/prefix1/image/Fader_hover .png);\n}\n\nQSlider::handle:vertical:hover\n{\n\tborder-image: url(:/new/prefix1/image/Fader_hover .png);\n}",
    20: "QLabel{\n\tborder:0px;\n\tborder-radius:0px;\n\tcolor:rgb(189, 0, 0);\n\tbackground-color: rgba(206, 206, 206,0);\n}",
    21: "QToolButton\n{\n\tborder: 1px solid rgb(50,50,50);\n    border-radius: 3px;\n\tcolor: rgb(150,150,150);\n\tbackground-color: rgb(83, 26, 26);\n}\n\nQToolButton:hover\n{\n\tbackground-color: rgb(100, 31, 31);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgb(100, 31, 31);\n}",
    22: "QToolButton\n{\n\tborder: 1px solid rgb(50,50,50);\n    border-radius: 3px;\n\tcolor: rgb(150,150,150);\n\tbackground-color: rgba(83, 26, 26,0);\n}\n\nQToolButton:hover\n{\n\tborder: 1px solid rgb(150,150,150);\n}\n\nQToolButton:pressed\n{\n\tborder: 1px solid rgb(150,150,150);\n}",
    23: "QToolButton\n{\n\tborder: 1px solid gray;\n    border-radius: 3px;\n\tcolor: rgb(0, 0,0);\n\t\n\tbackground-color: rgb(229, 74, 74);\n}\n\nQToolButton:hover\n{\n\tbackground-color: rgb(255, 79, 79);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgba(221, 242, 255,0);\n}",
    24: "QToolButton\n{\n\tborder: 1px solid gray;\n    border-radius: 3px;\n\tcolor: rgb(0, 0,0);\n\t\n\tbackground-color: rgb(180,58,58);\n}\n\nQToolButton:hover\n{\n\tbackground-color: rgb(255, 79, 79);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgba(221, 242, 255,0);\n}",
    25: "QToolButton\n{\n\tborder: 1px solid rgb(50,50,50);\n    border-radius: 3px;\n\tcolor: rgb(150,150,150);\n\tbackground-color: rgb(83, 83, 33);\n}\n\nQToolButton:hover\n{\n\n\tbackground-color: rgb(100, 100, 39);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgb(100, 100, 39);\n}",
    26: "QToolButton\n{\n\tborder: 1px solid gray;\n    border-radius: 3px;\n\tcolor: rgb(0,0,0);\n\tbackground-color: rgb(223, 223, 89);\t\n}\n\nQToolButton:hover\n{\n\t\n\tbackground-color: rgb(241, 241, 96);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgba(221, 242, 255,0);\n}",
    27: "QToolButton\n{\n    border-radius: 3px;\n\tcolor:rgb(150,150,150);\n\tborder: 1px solid rgb(50,50,50);\n\tbackground-color: rgb(41, 83, 41);\n}\n\nQToolButton:hover\n{\n\t\n\tbackground-color: rgb(49, 100, 49);\n}\n\n\nQToolButton:pressed\n{\n\tbackground-color: rgb(49, 100, 49);\n}",
    28: "QToolButton\n{\n    border-radius: 3px;\n\tborder: 1px solid gray;\n\tbackground-color: rgb(120, 239, 118);\n}\n\nQToolButton:hover\n{\n\t\n\tbackground-color: rgb(125, 248, 123);\n}\n\n\nQToolButton:pressed\n{\n\tbackground-color: rgba(230, 230, 230,0);\n}",
    29: "QToolButton\n{\n    border-radius: 3px;\n\tborder: 1px solid rgb(50,50,50);\n\tcolor:rgb(150,150,150);\n\tborder-right:0px;\n\tbackground-color: rgb(41, 83, 41);\n}\n\nQToolButton:hover\n{\n\t\n\tbackground-color: rgb(49, 100, 49);\n}\n\n\nQToolButton:pressed\n{\n\tbackground-color: rgb(49, 100, 49);\n}",
    30: "QToolButton\n{\n    border-radius: 3px;\n\tborder: 1px solid rgb(50,50,50);\n\tcolor:rgb(150,150,150);\n\tbackground-color: rgb(41, 83, 41);\n\tborder-left:0px;\n\n}\n\nQToolButton:hover\n{\n\t\n\tbackground-color: rgb(49, 100, 49);\n}\n\n\nQToolButton:pressed\n{\n\tbackground-color: rgb(49, 100, 49);\n}",
    31: "\nQToolButton\n{\n\tborder-radius: 3px;\n\tborder: 1px solid rgb(50,50,50);\n\tborder-right:0px;\n\tcolor: rgb(150,150,150);\n\tbackground-color: rgba(83, 26, 26,0);\n}\n\nQToolButton:hover\n{\n\tborder: 1px solid rgb(150,150,150);\n\tborder-right:0px;\n}\n\n\nQToolButton:pressed\n{\n\tborder: 1px solid rgb(150,150,150);\n\tborder-right:0px;\n}",
    32: "QToolButton\n{\n\n\tcolor: rgb(150,150,150);\n    border-radius: 3px;\n\tborder: 1px solid rgb(50,50,50);\n\tborder-left:0px;\n\tbackground-color: rgba(83, 26, 26,0);\n}\n\nQToolButton:hover\n{\n\tborder: 1px solid rgb(150,150,150);\n\tborder-left:0px;\n}\n\n\nQToolButton:pressed\n{\n\tborder: 1px solid rgb(150,150,150);\n\tborder-left:0px;\n}",
    33: "QToolButton\n{\n    border-radius: 3px;\n\tborder: 1px solid gray;\n\tborder-right:0px;\n\tbackground-color: rgb(120, 239, 118);\n}\n\nQToolButton:hover\n{\n\t\n\tbackground-color: rgb(125, 248, 123);\n}\n\n\nQToolButton:pressed\n{\n\tbackground-color: rgba(230, 230, 230,0);\n}",
    34: "QToolButton\n{\n    border-radius: 3px;\n\tborder: 1px solid gray;\n\tborder-left:0px;\n\tbackground-color: rgb(120, 239, 118);\n}\n\nQToolButton:hover\n{\n\t\n\tbackground-color: rgb(125, 248, 123);\n}\n\n\nQToolButton:pressed\n{\n\tbackground-color: rgba(230, 230, 230,0);\n}",
}

# ---------------------------------------------------------------- strip table
#
# Every strip: frame, column layout, title label and text, the suffixes of its
# enter / mute / PFL buttons, the objects of rows 5-7, value label and fader.
# Rows 5-7 by kind:
#   mono:   48V button;            L/R row;             pan pair
#   stereo: 30-high filler;        L/R row;             pan pair
#   fx:     filler row (L/R shape); filler pair (pan shape); 30-high filler
#   main:   pan pair;              filler row;          30-high filler
#   aux:    L/R row;               filler pair;         30-high filler


def mono(n, frame, column, row, pair):
    s = 'CH%d' % n
    return dict(kind='mono', frame=frame, column=column, title='label_T_' + s,
                text='通道%d' % n, x=(s, s, s), b48='toolButton_48V_' + s,
                row=row, lr=('toolButton_%s_L' % s, 'toolButton_%s_R' % s),
                pair=pair, pan=('label_%s_PAN' % s, 'horizontalSlider_%s_Pan' % s),
                value='label_' + s, fader='horizontalSlider_' + s)


def stereo(n, frame, column, filler, row, pair):
    s = 'ST%d' % n
    return dict(kind='stereo', frame=frame, column=column, title='label_T_' + s,
                text='立体声%d' % n, x=(s, s, s), filler30=filler,
                row=row, lr=('toolButton_%s_L' % s, 'toolButton_%s_R' % s),
                pair=pair, pan=('label_%s_PAN' % s, 'horizontalSlider_%s_Pan' % s),
                value='label_' + s, fader='horizontalSlider_' + s)


def effect(n, frame, column, row, rowfill, pair, pairfill, filler):
    s = 'EFF%d' % n
    return dict(kind='fx', frame=frame, column=column, title='label_T_Fx%d' % n,
                text='效果%d' % n, x=(s, s, s), row=row, rowfill=rowfill,
                pair=pair, pairfill=pairfill, filler30=filler,
                value='label_' + s, fader='horizontalSlider_' + s)


def aux(n, text, frame, column, row, pair, pairfill, filler):
    s = 'AUX%d' % n
    return dict(kind='aux', frame=frame, column=column, title='label_T_' + s,
                text=text, x=(s, s, s), row=row,
                lr=('toolButton_SUB%d_L' % n, 'toolButton_SUB%d_R' % n),
                pair=pair, pairfill=pairfill, filler30=filler,
                value='label_' + s, fader='horizontalSlider_' + s)


SCROLL_STRIPS = [
    mono(1, 'frame_3', 'verticalLayout', 'horizontalLayout_38', 'verticalLayout_5'),
    mono(2, 'frame_4', 'verticalLayout_6', 'horizontalLayout_37', 'verticalLayout_13'),
    mono(3, 'frame_6', 'verticalLayout_7', 'horizontalLayout_36', 'verticalLayout_22'),
    mono(4, 'frame_5', 'verticalLayout_8', 'horizontalLayout_35', 'verticalLayout_23'),
    mono(5, 'frame_8', 'verticalLayout_9', 'horizontalLayout_34', 'verticalLayout_24'),
    mono(6, 'frame_9', 'verticalLayout_10', 'horizontalLayout_20', 'verticalLayout_34'),
    mono(7, 'frame_10', 'verticalLayout_11', 'horizontalLayout_22', 'verticalLayout_35'),
    mono(8, 'frame_11', 'verticalLayout_12', 'horizontalLayout_23', 'verticalLayout_36'),
    stereo(1, 'frame_16', 'verticalLayout_18', 'label_20', 'horizontalLayout_13', 'verticalLayout_41'),
    stereo(2, 'frame_17', 'verticalLayout_19', 'label_19', 'horizontalLayout_12', 'verticalLayout_42'),
    stereo(3, 'frame_19', 'verticalLayout_20', 'label_21', 'horizontalLayout_14', 'verticalLayout_44'),
    'separator',
    # Its title takes the strip's whole inner width: "DIGITAL" needs 62 px.
    dict(kind='stereo', frame='frame_18', column='verticalLayout_21', title='label_T_Digital',
         title_width=64, text='数字通道', x=('digital', 'digital', 'Digital'), filler30='label_18',
         row='horizontalLayout_39', lr=('toolButton_DIGITAL_L', 'toolButton_DIGITAL_R'),
         pair='verticalLayout_43', pan=('label_DIGITAL_PAN', 'horizontalSlider_DIGITAL_Pan'),
         value='label_digital', fader='horizontalSlider_Digital'),
    effect(1, 'frame_20', 'verticalLayout_25', 'horizontalLayout_41',
           ('label_DIGITAL_L_16', 'label_DIGITAL_L_15'), 'verticalLayout_58',
           ('label_DIGITAL_L_3', 'label_DIGITAL_L_5'), 'label_32'),
    effect(2, 'frame_21', 'verticalLayout_62', 'horizontalLayout_42',
           ('label_DIGITAL_L_17', 'label_DIGITAL_L_18'), 'verticalLayout_59',
           ('label_DIGITAL_L_6', 'label_DIGITAL_L_7'), 'label_33'),
]

# Stack pages in index order: page, its layout, its strip.
STACK_PAGES = [
    ('page_MAIN', 'verticalLayout_45',
     dict(kind='main', frame='frame_22', column='verticalLayout_3', title='label_T_MAIN',
          text='主输出', x=('Main', 'Main', 'Main'), pair='verticalLayout_61',
          pan=('label_MAIN_PAN', 'horizontalSlider_MAIN_Pan'), row='horizontalLayout_45',
          rowfill=('label_DIGITAL_L_24', 'label_DIGITAL_L_25'), filler30='label_34',
          value='label_Main', fader='horizontalSlider_Main')),
    ('page_AUX1', 'verticalLayout_46',
     aux(1, '辅助1', 'frame_23', 'verticalLayout_26', 'horizontalLayout_3', 'verticalLayout_65',
         ('label_DIGITAL_L_13', 'label_DIGITAL_L_14'), 'label_35')),
    ('page_AUX2', 'verticalLayout_47',
     aux(2, '辅助2', 'frame_24', 'verticalLayout_27', 'horizontalLayout_4', 'verticalLayout_66',
         ('label_DIGITAL_L_26', 'label_DIGITAL_L_27'), 'label_36')),
    ('page_AUX3', 'verticalLayout_48',
     aux(3, '辅助3/4', 'frame_25', 'verticalLayout_28', 'horizontalLayout_5', 'verticalLayout_67',
         ('label_DIGITAL_L_28', 'label_DIGITAL_L_29'), 'label_37')),
    ('page_AUX4', 'verticalLayout_49',
     aux(4, '辅助5/6', 'frame_26', 'verticalLayout_29', 'horizontalLayout_6', 'verticalLayout_68',
         ('label_DIGITAL_L_30', 'label_DIGITAL_L_31'), 'label_38')),
]

BUS_SELECTORS = [('toolButton_MAIN_S', '主'), ('toolButton_AUX1_S', '辅1'),
                 ('toolButton_AUX2_S', '辅2'), ('toolButton_AUX3_S', '辅3/4'),
                 ('toolButton_AUX4_S', '辅5/6')]

# Meter segments top to bottom: suffix, height, minimum, maximum, sheet.
METER_SEGMENTS = [('3', 40, 120, 127, 11), ('2', 110, 90, 120, 12), ('1', 220, 0, 90, 13)]


def switch_sheets(x):
    """Build sheets of the mute, PFL, 48V, L and R buttons of strip suffix x."""
    first = {'CH1': (21, 25, 27, 29, 30), 'CH2': (22, 26, 28, 31, 32)}
    if x in first:
        return first[x]
    return (24 if x in ('ST2', 'ST3') else 23, 26, 28, 33, 34)


def frame_props(w, shape, minimum, maximum, style):
    sizes(w, minimum, maximum)
    sheet(w, style)
    prop(w, 'frameShape', enum('QFrame::' + shape))
    prop(w, 'frameShadow', enum('QFrame::Raised'))


def label(w, name, minimum, maximum, style, text='', centred=False, font=False):
    open_widget(w, 'QLabel', name)
    sizes(w, minimum, maximum)
    if font:
        prop(w, 'font', '<font><pointsize>10</pointsize><weight>75</weight>'
             '<bold>true</bold></font>')
    sheet(w, style)
    prop(w, 'text', string(text))
    if centred:
        prop(w, 'alignment', '<set>Qt::AlignCenter</set>')
    close_widget(w)


def tool_button(w, name, text, style, minimum=(60, 30), maximum=(60, 30), hpolicy='Fixed'):
    open_widget(w, 'QToolButton', name)
    policy(w, hpolicy, 'Fixed')
    sizes(w, minimum, maximum)
    sheet(w, style)
    prop(w, 'text', string(text))
    close_widget(w)


def slider(w, name, orientation, minimum, maximum, top, value, style, ticks=False, increment=None):
    open_widget(w, 'DSlider', name)
    sizes(w, minimum, maximum)
    if increment:
        prop(w, 'sizeIncrement', size(*increment))
    prop(w, 'focusPolicy', enum('Qt::WheelFocus'))
    sheet(w, style)
    prop(w, 'minimum', number(0))
    prop(w, 'maximum', number(top))
    prop(w, 'value', number(value))
    prop(w, 'orientation', enum('Qt::' + orientation))
    if ticks:
        prop(w, 'tickPosition', enum('QSlider::TicksBothSides'))
    close_widget(w)


def filler30(w, name):
    label(w, name, (0, 30), (UNBOUNDED, 30), SHEETS[20])


def row_layout(w, name, fill):
    """An L/R row (or a filler row in its shape): spacing 0, margins 8 above and below."""
    open_layout(w, 'QHBoxLayout', name)
    layout_props(w, 0, (None, 8, None, 8))
    fill(w)
    close_layout(w)


def pair_layout(w, name, fill):
    open_layout(w, 'QVBoxLayout', name)
    layout_props(w, 0)
    fill(w)
    close_layout(w)


def lr_buttons(w, strip):
    x = strip['x'][0]
    sheets = switch_sheets(x)
    fixed = x == 'CH1'
    for name, text, sh in zip(strip['lr'], ('L', 'R'), sheets[3:]):
        item(w, tool_button, name, text, SHEETS[sh], (30 if fixed else 20, 24),
             (30 if fixed else UNBOUNDED, 24), 'Expanding')


def pan_pair(w, strip):
    wide = strip['x'][0] == 'ST1'
    name_label, name_slider = strip['pan']
    item(w, label, name_label, (20, 20) if wide else (60, 20),
         (2000, 20) if wide else (60, 20), SHEETS[16], 'L', True)
    item(w, slider, name_slider, 'Horizontal', (50, 20) if wide else (60, 20),
         (UNBOUNDED, 20) if wide else (60, 20), 200,
         60 if strip['x'][0] == 'CH1' else 50, SHEETS[17])


def filler_row(w, names, minimum, maximum):
    for name in names:
        item(w, label, name, minimum, maximum, SHEETS[20], '', True)


def filler_pair(w, names):
    item(w, label, names[0], (20, 20), (2000, 20), SHEETS[20], '', True)
    item(w, label, names[1], (50, 20), (UNBOUNDED, 20), SHEETS[20], '', True)


def strip_rows_5_to_7(w, s):
    kind = s['kind']
    if kind == 'mono':
        item(w, tool_button, s['b48'], '48V', SHEETS[switch_sheets(s['x'][0])[2]])
    elif kind == 'stereo':
        item(w, filler30, s['filler30'])
    elif kind == 'main':
        item(w, pair_layout, s['pair'], lambda w: pan_pair(w, s))
    elif kind == 'aux':
        item(w, row_layout, s['row'], lambda w: lr_buttons(w, s))
    elif kind == 'fx':
        item(w, row_layout, s['row'], lambda w: filler_row(w, s['rowfill'], (30, 24), (30, 24)))

    if kind in ('mono', 'stereo'):
        item(w, row_layout, s['row'], lambda w: lr_buttons(w, s))
        item(w, pair_layout, s['pair'], lambda w: pan_pair(w, s))
    elif kind == 'main':
        item(w, row_layout, s['row'],
             lambda w: filler_row(w, s['rowfill'], (20, 24), (2000, 24)))
        item(w, filler30, s['filler30'])
    else:
        item(w, pair_layout, s['pair'], lambda w: filler_pair(w, s['pairfill']))
        item(w, filler30, s['filler30'])


# The strips are 78 px wide, with 7 px side margins around their 62 px
# column: so the eleven shown strips of the scroll row (906 px with the
# separator, spacing and margins) fit beside the bus strip and the selector
# column in the window's smallest width of 1050 px, with no sideways scroll bar.
STRIP_WIDTH = 78
STRIP_MARGINS = (7, 8, 7, 8)


def strip(w, s, frame_sheet):
    open_widget(w, 'QFrame', s['frame'])
    frame_props(w, 'StyledPanel', (STRIP_WIDTH, 380),
                (100 if s['frame'] == 'frame_21' else STRIP_WIDTH, UNBOUNDED), frame_sheet)
    open_layout(w, 'QVBoxLayout', s['column'])
    layout_props(w, 8, STRIP_MARGINS)

    title = (s.get('title_width', 60), 30)
    item(w, label, s['title'], title, title, SHEETS[14], s['text'], True, True)
    mute_sheet, pfl_sheet = switch_sheets(s['x'][0])[:2]
    item(w, tool_button, 'toolButton_enter_' + s['x'][0], '进入', SHEETS[15])
    item(w, tool_button, 'toolButton_mute_' + s['x'][1], '静音', SHEETS[mute_sheet])
    item(w, tool_button, 'toolButton_PFL_' + s['x'][2], '监听', SHEETS[pfl_sheet])
    strip_rows_5_to_7(w, s)
    item(w, label, s['value'], (60, 20), (60, 20), SHEETS[18], '', True)
    digital = s['frame'] == 'frame_18'
    item(w, slider, s['fader'], 'Vertical', (60, 296 if digital else 280), (60, 296), 250,
         0 if s['x'][0] in ('CH1', 'Main') else 50, SHEETS[19], True, (20, 0))

    close_layout(w)
    close_widget(w)


def separator(w):
    label(w, 'label_13', (20, 0), (20, UNBOUNDED), SHEETS[5])


def horizontal_spacer(w):
    spacer(w, 'horizontalSpacer', 'Horizontal', 'Expanding', (40, 20))


def scroll_area(w):
    open_widget(w, 'QScrollArea', 'scrollArea')
    sheet(w, SHEETS[2])
    prop(w, 'widgetResizable', '<bool>true</bool>')
    open_widget(w, 'QWidget', 'scrollAreaWidgetContents')
    prop(w, 'geometry', '<rect><x>-286</x><y>0</y><width>1176</width><height>636</height></rect>')
    sizes(w, (0, 0), (UNBOUNDED, UNBOUNDED))
    sheet(w, SHEETS[3])
    open_layout(w, 'QHBoxLayout', 'horizontalLayout')
    layout_props(w, 2, (3, 3, 3, 3))
    for s in SCROLL_STRIPS:
        if s == 'separator':
            item(w, separator)
        else:
            item(w, strip, s, SHEETS[4])
    item(w, horizontal_spacer)
    close_layout(w)
    close_widget(w)
    close_widget(w)


def stacked_widget(w):
    open_widget(w, 'QStackedWidget', 'stackedWidget')
    sizes(w, (STRIP_WIDTH, 0), (STRIP_WIDTH, UNBOUNDED))
    sheet(w, SHEETS[6])
    prop(w, 'currentIndex', number(4))
    for page, page_layout, s in STACK_PAGES:
        open_widget(w, 'QWidget', page)
        if page == 'page_MAIN':
            sheet(w, '')
        open_layout(w, 'QVBoxLayout', page_layout)
        layout_props(w, 0, (0, 0, 0, 0))
        item(w, strip, s, SHEETS[7])
        close_layout(w)
        close_widget(w)
    close_widget(w)


# The bus selectors hold "AUX3/4" at an 11 pt desktop font; the column of
# selectors and meters is as wide as they are and their frame's margins.
SELECTOR_WIDTH = 57
RIGHT_COLUMN_WIDTH = SELECTOR_WIDTH + 4


def selector_frame(w):
    open_widget(w, 'QFrame', 'frame_OUT')
    frame_props(w, 'NoFrame', (RIGHT_COLUMN_WIDTH, 100), (RIGHT_COLUMN_WIDTH, UNBOUNDED), SHEETS[8])
    open_layout(w, 'QVBoxLayout', 'verticalLayout_4')
    layout_props(w, None, (2, 2, 2, 2))
    for name, text in BUS_SELECTORS:
        item(w, tool_button, name, text, '', (SELECTOR_WIDTH, 30), (SELECTOR_WIDTH, 30))
    close_layout(w)
    close_widget(w)


def meter_side(w, side, column):
    open_widget(w, 'QFrame', 'progressBar_' + side)
    frame_props(w, 'NoFrame', (17, 372), (17, 372), SHEETS[10])
    open_layout(w, 'QVBoxLayout', column)
    layout_props(w, 0, (0, 0, 0, 0))
    for suffix, height, low, high, sh in METER_SEGMENTS:
        w.open('<item>')
        open_widget(w, 'QProgressBar', 'progressBar_' + side + suffix)
        policy(w, 'Minimum', 'Minimum')
        sizes(w, (15, height), (15, height))
        sheet(w, SHEETS[sh])
        prop(w, 'minimum', number(low))
        prop(w, 'maximum', number(high))
        prop(w, 'value', number(low))
        prop(w, 'alignment', '<set>Qt::AlignCenter</set>')
        prop(w, 'textVisible', '<bool>true</bool>')
        prop(w, 'orientation', enum('Qt::Vertical'))
        prop(w, 'invertedAppearance', '<bool>false</bool>')
        prop(w, 'textDirection', enum('QProgressBar::BottomToTop'))
        prop(w, 'format', string(''))
        close_widget(w)
        w.close('</item>')
    close_layout(w)
    close_widget(w)


def meter_frame(w):
    open_widget(w, 'QFrame', 'frame_LR')
    frame_props(w, 'NoFrame', (RIGHT_COLUMN_WIDTH, 380), (RIGHT_COLUMN_WIDTH, UNBOUNDED), SHEETS[9])
    open_layout(w, 'QHBoxLayout', 'horizontalLayout_21')
    layout_props(w, 2, (8, 0, 8, 0))
    item(w, meter_side, 'L', 'verticalLayout_32')
    item(w, meter_side, 'R', 'verticalLayout_33')
    close_layout(w)
    close_widget(w)


def right_column(w):
    open_layout(w, 'QVBoxLayout', 'verticalLayout_2')
    layout_props(w, 0)
    item(w, selector_frame)
    item(w, meter_frame)
    close_layout(w)


def right_row(w):
    open_layout(w, 'QHBoxLayout', 'horizontalLayout_2')
    layout_props(w, 0)
    item(w, stacked_widget)
    item(w, right_column)
    close_layout(w)


def root(w):
    open_widget(w, 'QWidget', 'SelectView')
    prop(w, 'geometry', rect(0, 0, 589, 653))
    prop(w, 'windowTitle', string('Form'))
    sheet(w, SHEETS[1])
    open_layout(w, 'QHBoxLayout', 'horizontalLayout_7')
    layout_props(w, 0, (0, 0, 0, 0))
    item(w, scroll_area)
    item(w, right_row)
    close_layout(w)
    close_widget(w)


FORMS = {'pages/selectview.ui': lambda: document('SelectView', root)}
