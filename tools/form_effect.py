"""The form of the effect-return page, pages/eff_view.ui (EFF_View).

A sideways-scrolling row of three panels: the four-band EQ panel and the send
panel of the input strip forms (with the effect returns' differences), and the
effect panel with the memory selector, the engine grid and the engine tabs.
The tables below name every effect control once.
"""

from formparts import (Combo, Frame, GroupBox, Grid, HBox, HSpacer, Label, Line, Page,
                       RadioButton, Tabs, ToolButton, VBox, VSpacer, Widget)
from stripparts import (COPY_BUTTON, H_FADER, HEADER, HEADER_FONT, SWITCH_3, eq4_panel,
                        panel_rule, scroll_row, send_group, title_row, top_bar)
from uiwriter import document

EQ_NAMES = dict(eq='label_T_EQ', hpf='label_T_HPF', lpf='label_T_LPF', gain='label_T_GAIN',
                freq='label_T_FREQ', q='label_T_Q')
BAND_NUMBERS = ('label_18', 'label_19', 'label_20', 'label_26')

# Style sheets of the send and effect panels (\n line break, \t tab).
SLIDER = H_FADER + '\n'
SAVE_BUTTON = COPY_BUTTON
EFFECT_PANEL = panel_rule('frame_limiter')
GROUP_BOX = ('\n QGroupBox {\n      border:1px solid rgb(100,100,100);\n'
             '      border-radius: 3px;\n'
             '      margin-top: 2ex; /* leave space at the top for the title */\n  }\n\n'
             '  QGroupBox::title {\n      subcontrol-origin: margin;\n'
             '      subcontrol-position: top center; \n\t  color:rgb(150,150,150);\n  }')
# The five tabs share the 671 px bar: 130 px each holds the longest caption,
# "Reverb/Delay", in the bold of the selected and hovered tab at an 11 pt
# desktop font, and a 30 px bar leaves the pane the 235 px its boxes need.
TABS = ('  QTabWidget::pane { /* The tab widget frame */\n\tborder:0px;\n'
        '\tbackground-color: rgb(50, 50,50);\n  }\n\nQRadioButton\n{\n'
        '\tcolor: rgb(150,150, 150);\n}\n\n  /* Style the tab using the tab sub-control. Note that\n'
        '      it reads QTabBar _not_ QTabWidget */\n  QTabBar::tab {\n      border: 0px;;\n'
        '\t  color: rgb(150,150, 150);\n\t  background-color: rgba(0, 47, 83,0);\n'
        '      border-top-left-radius: 4px;\n      border-top-right-radius: 4px;\n'
        '      min-width: 130px;\n\t  min-height:30px;\n  }\n\n   QTabBar::tab:hover {\n'
        '\t  font-weight:bold;\n      color: rgb(200,200, 200);\n  }\n\n'
        '  QTabBar::tab:selected {\n      background-color: rgb(50, 50,50);\n'
        '      color: rgb(200,200, 200);\n\t  font-weight:bold;\n  }\n\n'
        '  QTabBar::tab:!selected {\n'
        '      margin-top: 0px; /* make non-selected tabs look smaller */\n  }')
PROGRAM_LABEL = ('QLabel\n{\n\tborder: 1px solid rgb(50,50,50);\n    border-radius:4px;\n'
                 '\tcolor: rgb(150,150, 150);\n\tbackground-color: rgb(0, 47, 83);\n}')
BOLD = (None, None, True)

# The effect parameters: slider name suffix, value/caption label stem, caption.
PARAMS = {p[0]: p for p in [
    ('Distortion_PreGain', 'Distortion_PreGain', 'PreGain：'),
    ('Distortion_Filter', 'Distortion_Filter', 'Filter：'),
    ('Distortion_Resonance', 'Distortion_Resonance', 'Resonance：'),
    ('Distortion_RC_LPF', 'Distortion_RC_LPF', 'RC-LPF：'),
    ('Distortion_PostGain', 'Distortion_PostGain', 'PostGain：'),
    ('WahWah_Filter', 'WahWah_Filter', 'Filter：'),
    ('WahWah_Resonance', 'WahWah_Resonance', 'Resonance：'),
    ('WahWah_AutoWah', 'WahWah_AutoWah', 'Auto Wah：'),
    ('Pitch_Tone', 'Pitch_Tone', '1/2 Tone：'),
    ('Pitch_FineOne', 'Pitch_FineOne', 'Fine one：'),
    ('Pitch_Filter', 'Pitch_Filter', 'Filter：'),
    ('Pitch_Resonance', 'Pitch_Resonance', 'Resonance：'),
    ('Pitch_Dry_Wat_Mix', 'Pitch_Dry', 'Dry/Wet-Mix：'),
    ('Reverb_LevelRev', 'Reverb_LevelRev', 'LevelRev：'),
    ('Reverb_PreHP', 'Reverb_PreHP', 'PreHP：'),
    ('Reverb_PreDelay', 'Reverb_PreDelay', 'PreDelay：'),
    ('Reverb_TimeRev', 'Reverb_TimeRev', 'TimeRev：'),
    ('Reverb_HDamp', 'Reverb_HDamp', 'HDamp：'),
    ('Reverb_Tone', 'Reverb_Tone', 'Tone：'),
    ('Reverb_ToneFreq', 'Reverb_ToneFreq', 'ToneFreq：'),
    ('Reverb_LevelDel', 'Reverb_LevelDel', 'LevelDel：'),
    ('Reverb_PreLP', 'Reverb_PreLP', 'PreLP：'),
    ('Reverb_TimeDel', 'Reverb_TimeDel', 'TimeDel：'),
    ('Reverb_Feedback', 'Reverb_Feedback', 'Feedback：'),
    ('Mod_Level', 'Mode_Level', 'Level：'),
    ('Mod_DelTime', 'Mode_DelTime', 'DelTime：'),
    ('Mod_Feedback', 'Mode_Feedback', 'Feedback：'),
    ('Mod_PreHP', 'Mode_PreHP', 'PreHP：'),
    ('Mod_HDamp', 'Mode_HDamp', 'HDamp：'),
    ('Mod_Rate', 'Mode_Rate', 'Rate：'),
    ('Mod_Depth', 'Mode_Depth', 'Depth：'),
    ('Mod_TremShape', 'Mode_TremShape', 'TremShape：'),
]}

# Distortion types in their grid cells; the last three are hidden by the page.
DISTORTION_TYPES = [('radioButton_Raw', 'Raw', 0, 0), ('radioButton_Tubel1', 'Tube', 0, 1),
                    ('radioButton_Hyperbolic', 'Hyperbolic', 1, 0),
                    ('radioButton_Tubel2', 'Parabolic', 1, 1),
                    ('radioButton_Tubel3', 'Tube3', 2, 0),
                    ('radioButton_Parabolic2', 'Parabolic2', 2, 1),
                    ('radioButton_Parabolic1', 'Parabolic1', 3, 0)]

REVERB_PROGRAMS = ['Spring 65', 'Hall', 'Cathedral', 'Slap Back', 'Short Delay', 'Medium Delay',
                   'Long Delay', 'Delay Reverb 1', 'Delay Reverb 2']
MOD_PROGRAMS = ['Chorus', 'Flanger', 'Paning', 'Phaser', 'SineChorus', 'Tremolo', 'StepPhaser',
                'Vibrato']
USER_MEMORIES = ['User-%d' % n for n in range(1, 21)]

# The engine grid: caption label and text, ':' label, switch, program widget.
ENGINES = [('label_2', 'Distortion', 'label_33', 'toolButton_Distortion_SW', ('label_5', 'Distortion')),
           ('label', 'Wah-Wah', 'label_32', 'toolButton_WahWah_SW', ('label_3', 'Auto Wah1')),
           ('label_6', 'Pitch-shift', 'label_34', 'toolButton_Pitch_SW', ('label_4', 'Light Detune')),
           ('label_7', 'Reverb/Delay', 'label_35', 'toolButton_Reverb_SW',
            ('comboBox_Reverb', REVERB_PROGRAMS)),
           ('label_8', 'Mode-Fx', 'label_36', 'toolButton_Mode_SW', ('comboBox_Mode', MOD_PROGRAMS))]


# ---------------------------------------------------------------- send panel

def send_row(caption, text, value, slider, button=None):
    return send_group(caption, text, value, slider, (50, 80), (50, 160), button=button,
                      slider_kw=dict(minimum=(100, 20), maximum=(210, 20), style=SLIDER),
                      spacing=1, row_spacing=0)


def send_panel():
    captions = ('辅助1：', '辅助2：', '辅助3/4：', '辅助5/6：')

    def aux(i):
        return send_row('label_T_AUX%d' % i, captions[i - 1], 'label_AUX%d_VOL' % i,
                        'horizontalSlider_AUX%d_VOL_SEND' % i,
                        ('toolButton_auxiliary_Fader%d' % i, '推子前'))
    main = send_row('label_T_MAIN', '主通道：', 'label_MAIN_VOL_SEND',
                    'horizontalSlider_MAIN_VOL_SEND')
    columns = HBox([VBox([main, aux(1), aux(2)], spacing=20),
                    VBox([VSpacer((20, 54)), aux(3), aux(4)], spacing=20)], spacing=10)
    return Frame('frame_send', fixed=(448, 275), style=panel_rule('frame_send'),
                 layout=VBox([Label('label_T_SEND', '音量派送', centred=True, fixed=(430, 30),
                                    font=HEADER_FONT, style=HEADER),
                              VSpacer((20, 54)), columns], margins=(5, 5, 5, 5)))


# ---------------------------------------------------------------- effect panel

# The parameter captions share one width, so that the values stand in a
# column; it holds the longest, "Dry/Wet-Mix：", at an 11 pt desktop font.
PARAM_CAPTION = 99


def param(suffix):
    """One effect parameter: caption and value label above its 0-127 slider."""
    _, stem, caption = PARAMS[suffix]
    return send_group('label_%s_T' % stem, caption, 'label_%s_V' % stem,
                      'horizontalSlider_' + suffix, (PARAM_CAPTION, PARAM_CAPTION), (100, 100),
                      top=127,
                      slider_kw=dict(minimum=(100, 20), maximum=(210, 20), style=SLIDER),
                      spacing=1, row_spacing=0)


def params(*suffixes):
    return [param(s) for s in suffixes]


# The engine tabs' rows sit packed at the top of their boxes, as the rows of
# the Reverb and Mod-Fx grids do.
ROW_SPACING = 4


def top_aligned(layout):
    """A layout widget's content at its top, above a stretch."""
    return VBox([layout, VSpacer()], margins=(0, 0, 0, 0))


def layout_widget(name, geometry, layout):
    return Widget('QWidget', name, geometry=geometry, layout=layout)


def tab_box(name, title, geometry, minimum=None, maximum=None, layout=None, children=(),
            **kw):
    return GroupBox(name, title, geometry=geometry, minimum=minimum, maximum=maximum,
                    font=(None, 10), style=GROUP_BOX, layout=layout, children=children, **kw)


def distortion_tab():
    types = GroupBox('groupBox_7', 'Type', minimum=(None, 50), maximum=(None, 2000),
                     font=(None, 9),
                     layout=Grid([(row, column,
                                   RadioButton(name, text,
                                               style='' if name == 'radioButton_Parabolic2'
                                               else None))
                                  for name, text, row, column in DISTORTION_TYPES],
                                 hspacing=13, vspacing=16))
    columns = HBox([VBox(params('Distortion_PreGain', 'Distortion_Filter',
                                'Distortion_Resonance', 'Distortion_RC_LPF'),
                         spacing=ROW_SPACING),
                    VBox([types, param('Distortion_PostGain')], spacing=ROW_SPACING),
                    VBox([])])
    return [tab_box('groupBox_8', 'Distortion', (10, 5, 650, 230), (50, 230), (650, 230),
                    children=[layout_widget('layoutWidget', (10, 20, 572, 202),
                                            top_aligned(columns))])]


def wah_tab():
    # No margins above and below: the 50 px box leaves its radio buttons only
    # the height of their text.
    types = GroupBox('groupBox_6', 'Type', minimum=(None, 50), maximum=(None, 50),
                     layout=HBox([RadioButton('radioButton_LPF', 'LPF'),
                                  RadioButton('radioButton_BPF', 'BPF')],
                                 margins=(None, 0, None, 0)))
    rows = VBox([types] + params('WahWah_Filter', 'WahWah_Resonance', 'WahWah_AutoWah')
                + [VSpacer()], spacing=ROW_SPACING, margins=(0, 0, 0, 0))
    return [tab_box('groupBox_5', 'Parameter', (10, 5, 251, 230), (200, 230), (650, 230),
                    children=[layout_widget('layoutWidget_2', (20, 20, 211, 205), rows)])]


def pitch_tab():
    columns = HBox([VBox(params('Pitch_Tone', 'Pitch_FineOne', 'Pitch_Filter',
                                'Pitch_Resonance'), spacing=ROW_SPACING),
                    VBox([VSpacer((20, 40)), param('Pitch_Dry_Wat_Mix')])])
    return [tab_box('groupBox_9', 'Parameters', (10, 5, 461, 230), (200, 230), (650, 230),
                    children=[layout_widget('layoutWidget_3', (10, 20, 441, 202),
                                            top_aligned(columns))])]


def two_column_grid(cells):
    """Parameter rows in grid cells: [(row, column, slider suffix)]."""
    last = max(row for row, _, _ in cells)
    return Grid([(row, col, param(s)) for row, col, s in cells] + [(last + 1, 0, VSpacer())],
                spacing=3, margins=(3, 3, 3, 3))


def reverb_tab():
    reverb = two_column_grid([(0, 0, 'Reverb_LevelRev'), (1, 0, 'Reverb_PreHP'),
                              (2, 0, 'Reverb_PreDelay'), (3, 0, 'Reverb_TimeRev'),
                              (1, 1, 'Reverb_HDamp'), (2, 1, 'Reverb_Tone'),
                              (3, 1, 'Reverb_ToneFreq')])
    delay = VBox(params('Reverb_LevelDel', 'Reverb_PreLP', 'Reverb_TimeDel', 'Reverb_Feedback')
                 + [VSpacer()], spacing=3, margins=(3, 3, 3, 3))
    return [tab_box('groupBox', 'Reverb', (10, 5, 421, 230), maximum=(None, 230), layout=reverb),
            tab_box('groupBox_2', 'Delay', (440, 5, 221, 230), maximum=(None, 230),
                    layout=delay)]


def mod_tab():
    parameters = two_column_grid([(0, 0, 'Mod_DelTime'), (1, 0, 'Mod_Feedback'),
                                  (2, 0, 'Mod_PreHP'), (3, 0, 'Mod_HDamp'), (1, 1, 'Mod_Rate'),
                                  (2, 1, 'Mod_Depth'), (3, 1, 'Mod_TremShape')])
    level = VBox([param('Mod_Level')], spacing=3, margins=(3, 8, 3, 3))
    return [tab_box('groupBox_10', 'Parameters', (10, 5, 421, 230), maximum=(None, 230),
                    layout=parameters),
            # Its bottom level with its neighbour's.
            tab_box('groupBox_11', 'Level', (440, 154, 221, 80), (None, 80), (None, 80),
                    layout=level)]


def engine_tabs():
    return Tabs('tabWidget', [('tab_2', 'Distortion', distortion_tab()),
                              ('tab', 'Wah-Wah', wah_tab()),
                              ('tab_3', 'Pitch-shift', pitch_tab()),
                              ('tab_4', 'Reverb/Delay', reverb_tab()),
                              ('tab_5', 'Mod-Fx', mod_tab())],
                current=1, elide='ElideLeft', geometry=(300, 5, 671, 265), style=TABS)


def colon(name, fixed=(10, 20)):
    return Label(name, ':', centred=True, fixed=fixed, font=BOLD)


def program_combo(name, items, size):
    return Combo(name, items, fixed=size, font=(None, 8), style='')


def memory_row():
    return layout_widget('layoutWidget_4', (40, 10, 231, 32), HBox([
        Label('label_31', 'FxMode', centred=True, minimum=(100, 30), maximum=(200, 30),
              font=(None, 11, True)),
        colon('label_37', fixed=(10, None)),
        program_combo('comboBox_UserMode', USER_MEMORIES, (100, 30))], margins=(0, 0, 0, 0)))


# The engine grid's 281 px, at an 11 pt desktop font: the captions take what
# is left, 111 px for "Reverb/Delay", beside the 31 px switches ("OFF") and
# the 124 px programs, whose longest 8 pt item still fits.
SWITCH_SIZE = (31, 30)
PROGRAM_SIZE = (124, 30)


def engine_grid():
    cells = []
    for row, (caption, text, colon_name, switch, program) in enumerate(ENGINES):
        name, content = program
        if isinstance(content, list):
            program_widget = program_combo(name, content, PROGRAM_SIZE)
        else:
            program_widget = Label(name, content, centred=True, fixed=PROGRAM_SIZE,
                                   style=PROGRAM_LABEL)
        cells += [(row, 0, HBox([Label(caption, text, minimum=(85, 20), maximum=(None, 20),
                                       font=BOLD),
                                 colon(colon_name)], spacing=0)),
                  (row, 1, ToolButton(switch, '开', fixed=SWITCH_SIZE, style=SWITCH_3)),
                  (row, 2, program_widget)]
    return layout_widget('layoutWidget_5', (10, 70, 281, 192),
                         Grid(cells, hspacing=2, vspacing=10, margins=(0, 0, 0, 0)))


def effect_panel():
    # The inner frame repeats the outer one's sheet, whose selector names the
    # outer panel: it draws nothing of its own.
    inner = Frame('frame_limiter_2', geometry=(0, 0, 980, 275), style=EFFECT_PANEL,
                  children=[engine_tabs(),
                            Line('line_9', 2, 'rgb(100,100,100)', geometry=(5, 55, 291, 3)),
                            memory_row(), engine_grid()])
    return Frame('frame_limiter', fixed=(980, 275), style=EFFECT_PANEL, children=[inner])


# ---------------------------------------------------------------- page

def page():
    top = top_bar([HSpacer((100, 20)),
                   ToolButton('toolButton_Save', '保存', fixed=(80, 30), style=SAVE_BUTTON)])
    panels = [eq4_panel(EQ_NAMES, BAND_NUMBERS, shelves=True, cut_focus=None), send_panel(),
              effect_panel()]
    return Page('EFF_View', 893, 380, (690, 380),
                VBox([title_row('效果通道'), top, scroll_row(panels, frame=None, centred=False)],
                     spacing=2, margins=(5, 5, 5, 2)))


def form():
    return document('EFF_View', page(), ('DSlider', 'DComboBox', 'DDoubleSpinBox'))


FORMS = {'pages/eff_view.ui': form}
