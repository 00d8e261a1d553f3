"""The forms of the two output pages: the AUX buses (OutputView) and the main
output (MainOutputView). Both have the title row, the thirteen-band EQ panel
and the compressor panel; they differ in their top bar and a few looks.

The layouts carry fixed names rather than Designer's automatic ones.
"""

from formparts import (Frame, HBox, HSpacer, Label, LineEdit, Page, QSpinBox, Slider,
                       ToolButton, VBox, VSpacer)
from stripparts import (COPY_BUTTON, GREY_LABEL, H_FADER, PAN, TITLE, V_FADER,
                        compressor_panel, cut_group, group, panel_rule, scroll_row, switch,
                        title_row, top_bar)
from uiwriter import document, enum

BANDS = 13

# Thin light grey band frame whose labels have no border.
BAND_PANEL = ('QFrame\n{\n\tborder:1px solid rgb(194, 194, 194);\n\tborder-radius:6px;\n}\n\n\n'
              'QLabel\n{\n\tborder:0px ;\n}')
# The main output form stores the grey label's rules in another order.
GREY_LABEL_MAIN = 'QLabel{\n\tborder:0px;\n\tborder-radius:0px;\n\tcolor:rgb(150,150,150);\n}\n'

# The band number labels, and the layout of each band panel, bands 1-13.
BAND_NUMBERS = ['label_%d' % n for n in (18, 19, 20, 21, 27, 28, 29, 30, 31, 32, 33, 34, 35)]
BAND_LAYOUTS = ['verticalLayout_%d' % n for n in (5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 24, 25, 26)]

NAMES = dict(
    comp='label_T_COMP', attack='label_T_ATTACK', release='label_T_RELEASE',
    limit='label_T_LIMIT', ratio='label_T_RATIO', attack_value='label_Start_time',
    release_value='label_release', limit_value='label_Limiter', ratio_value='label_ratio')
COMPRESSOR_LAYOUTS = dict(
    panel='verticalLayout_23', header='horizontalLayout_26',
    attack=('verticalLayout_19', 'horizontalLayout_13'),
    release=('verticalLayout_20', 'horizontalLayout_14'),
    limit=('verticalLayout_21', 'horizontalLayout_15'),
    ratio=('verticalLayout_22', 'horizontalLayout_16'))

# What differs between the two forms.
FORMS_TABLE = {
    'OutputView': dict(width=859, title='编组输出',
                       title_style='QLabel{\n\tborder:0px;\n\tcolor: rgb(255, 255, 255);\n}'),
    'MainOutputView': dict(width=868, title='主输出通道', title_style=TITLE),
}


def band_panel(n):
    """Band n (1-13): number, vertical gain fader and the three editors."""
    fader_style = V_FADER if n == 1 else V_FADER + '\n'
    return Frame('frame_%d' % (n + 1), fixed=(60, 260), style=BAND_PANEL,
                 layout=VBox([
                     Label(BAND_NUMBERS[n - 1], str(n), centred=True, minimum=(30, 20),
                           maximum=(100, 20)),
                     Slider('horizontalSlider_DB%d' % n, 240, 'Vertical', value=50,
                            cls='QSlider', minimum=(None, 150), maximum=(100, 150),
                            style=fader_style),
                     LineEdit('lineEdit_EQ_DB%d' % n, 5, fixed=(50, 20)),
                     LineEdit('lineEdit_EQ_Freq%d' % n, fixed=(50, 20)),
                     QSpinBox('doubleSpinBox_Q%d' % n, minimum=(50, None), maximum=(50, None),
                              increment=(60, 20), base=(60, 20))],
                     name=BAND_LAYOUTS[n - 1], margins=(4, 4, 4, 4)))


def eq13_panel():
    """EQ switch, the two cut filters and the thirteen bands."""
    high_pass_combo = dict(direction='LeftToRight', extra=[
        ('insertPolicy', enum('QComboBox::InsertAtCurrent')),
        ('sizeAdjustPolicy', enum('QComboBox::AdjustToMinimumContentsLengthWithIcon'))])
    left = VBox([HBox([Label('label_T_EQ', '均衡器', centred=True, fixed=(80, 30),
                             font=(None, 11, True)),
                       switch('toolButton_eq_sw', '开', (50, 30))], name='horizontalLayout_4'),
                 VSpacer(),
                 cut_group('高通：', 'label_T_HPF', 'label_LCut', 'comboBox_L',
                           'horizontalSlider_LCut', dict(value=0, style=H_FADER + '\n'),
                           None, high_pass_combo,
                           dict(spacing=1, layouts=('verticalLayout_16', 'horizontalLayout_21'))),
                 cut_group('低通：', 'label_T_LPF', 'label_HCut', 'comboBox_H',
                           'horizontalSlider_HCut', dict(style=H_FADER + '\n'), None, None,
                           dict(spacing=1, layouts=('verticalLayout_17', 'horizontalLayout_22'),
                                margins=(None, None, None, 0)))],
                name='verticalLayout_18')
    # The captions are as wide as their texts: the panel's items stand 7 px
    # apart so that "Gain(dB)：" at 11 pt still fits beside the thirteen bands.
    captions = VBox([VSpacer()] + [Label(name, text, policy=('Minimum', 'Preferred'),
                                         minimum=(55, 20), maximum=(None, 20))
                                   for name, text in (('label_T_GAIN', '增益(dB)：'),
                                                      ('label_T_FREQ', '频率(Hz)：'),
                                                      ('label_T_Q', 'Q值：'))],
                    name='verticalLayout_12', spacing=6, margins=(None, None, None, 5))
    return Frame('frame_EQ', fixed=(1220, 275), style=panel_rule('frame_EQ'),
                 layout=HBox([left, HSpacer(), captions]
                             + [band_panel(n) for n in range(1, BANDS + 1)],
                             name='horizontalLayout_5', spacing=7, margins=(5, 5, 5, 5)))


def value_group(layouts, caption, value, slider, label_style):
    """A top-bar setting: caption and value above its slider. The labels are
    16 px high, the least that holds a descender at 11 pt; the slider takes
    the rest of the 36 px bar."""
    row = [Label(name, text, centred=True, minimum=(50, 16), maximum=(2000, 16), style=label_style)
           for name, text in (caption, value) if name]
    return group(row, slider, 0, 0, layouts)


def top(cls):
    phase = switch('toolButton_Phase', '正相', (60, 30))
    if cls == 'OutputView':
        return top_bar([
            ToolButton('toolButton_Copy', '复制', fixed=(80, 30), style=COPY_BUTTON), phase,
            HSpacer((100, 20)),
            switch('toolButton_to_L', 'L', (50, 30)), switch('toolButton_to_R', 'R', (50, 30)),
            value_group(('verticalLayout_30', 'horizontalLayout_28'),
                        ('label_T_DELAY', '延时:'), ('label_Delay', 'R'),
                        Slider('horizontalSlider_Delay', 100, value=50, cls='QSlider',
                               minimum=(150, None), maximum=(180, None), style=H_FADER),
                        GREY_LABEL),
            value_group(('verticalLayout_31', 'horizontalLayout_29'),
                        ('label_T_MF', '移频:'), ('label_MF', 'R'),
                        Slider('horizontalSlider_MF', 5, value=5, cls='QSlider',
                               minimum=(150, None), maximum=(208, None), style=H_FADER + '\n'),
                        GREY_LABEL)],
            spacing=None, layout='horizontalLayout_2')

    def delay(side, layouts):
        caption = '延时%s：' % ('左' if side == 'L' else '右')
        return value_group(layouts, ('label_T_DELAY_' + side, caption),
                           ('label_Delay_' + side, side),
                           Slider('horizontalSlider_Delay_' + side, 100, value=50, cls='QSlider',
                                  minimum=(150, None), maximum=(208, None), style=H_FADER),
                           GREY_LABEL_MAIN)
    return top_bar([
        phase, HSpacer((100, 20)),
        value_group(('verticalLayout_29', 'horizontalLayout_27'), (None, None), ('label_PAN', 'L'),
                    Slider('horizontalSlider_Pan', 200, value=50, minimum=(150, None),
                           maximum=(208, None), style=PAN + '\n'),
                    GREY_LABEL_MAIN),
        delay('L', ('verticalLayout_30', 'horizontalLayout_28')),
        delay('R', ('verticalLayout_31', 'horizontalLayout_29'))],
        layout='horizontalLayout_2')


def page(cls):
    t = FORMS_TABLE[cls]
    panels = [eq13_panel(),
              compressor_panel(NAMES, attack_steps=(0, 1), layouts=COMPRESSOR_LAYOUTS,
                               spacer=(20, 54), spacings=(1, 0))]
    return Page(cls, t['width'], 380, (769, 380),
                VBox([title_row(t['title'], t['title_style'],
                                ('horizontalLayout', 'verticalLayout', 'verticalLayout_2')),
                      top(cls), scroll_row(panels, 'horizontalLayout_24')],
                     name='verticalLayout_3', spacing=2, margins=(5, 5, 5, 2)))


def form(cls):
    return lambda: document(cls, page(cls), ('DSlider', 'DComboBox', 'DDoubleSpinBox'))


FORMS = {'pages/outputview.ui': form('OutputView'),
         'pages/mainoutputview.ui': form('MainOutputView')}
