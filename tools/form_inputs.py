"""The forms of the three input strip pages: mono (InputView), stereo
(StereoView) and digital (DigitalView). They share the title row, the EQ,
send and compressor panels; the tables below hold what differs.
"""

from formparts import Frame, HBox, HSpacer, Label, Page, Slider, ToolButton, VBox, VSpacer
from stripparts import (CLEAR_LABEL, COPY_BUTTON, GREY_LABEL, H_FADER, HEADER, HEADER_FONT,
                        PAN, compressor_panel, eq4_panel, group, panel_rule,
                        panel_with_faders, scroll_row, send_group, switch, title_row, top_bar)
from uiwriter import document

# Caption object names of each form (the same texts on all three).
MONO_NAMES = dict(
    eq='label_T_EQ', hpf='label_T_HPF', lpf='label_T_LPF', gain='label_T_GAIN',
    freq='label_T_FREQ', q='label_T_Q', send='label_T_SEND', fx='label_T_Fx%d',
    aux='label_T_AUX%d', comp='label_T_COMP', attack='label_T_ATTACK_2',
    release='label_T_RELEASE_2', limit='label_T_LIMIT_2', ratio='label_T_RATIO',
    attack_value='label_Start_time_Comp', release_value='label_release_Comp',
    limit_value='label_Limiter_Comp', ratio_value='label_ratio_Comp')
STEREO_NAMES = dict(
    MONO_NAMES, attack='label_T_ATTACK', release='label_T_RELEASE', limit='label_T_LIMIT',
    attack_value='label_Start_time', release_value='label_release',
    limit_value='label_Limiter', ratio_value='label_ratio')
DIGITAL_NAMES = dict(
    STEREO_NAMES, eq='label_EQ_T', hpf='label_HPF_T', lpf='label_LPF_T', gain='label_GAIN_T',
    freq='label_FREQ_T', q='label_Q_T', send='label_SEND_T', fx='label_Fx%d_T',
    aux='label_AUX%d_T', comp='label_COMP_T', attack='label_Attack_T',
    release='label_Release_T', limit='label_Limit_T', ratio='label_Ratio_T')

# What differs between the forms, besides the caption names.
FORMS_TABLE = {
    'InputView': dict(
        names=MONO_NAMES, width=879, title='数字通道 ', band_numbers=('label_18', 'label_19',
        'label_20', 'label_26'), shelves=False, send_captions=(50, 80), fx_values=(50, 160),
        caption_column=(15, 12), attack_steps=(None, None)),
    'StereoView': dict(
        names=STEREO_NAMES, width=858, title='立体声', band_numbers=('label_18', 'label_19',
        'label_20', 'label_31'), shelves=True, send_captions=(80, 80), fx_values=(100, 160),
        caption_column=(13, 9), attack_steps=(0, 1)),
    'DigitalView': dict(
        names=DIGITAL_NAMES, width=918, title='数字通道', band_numbers=('label_18', 'label_19',
        'label_20', 'label_22'), shelves=True, send_captions=(50, 80), fx_values=(100, 160),
        caption_column=(15, 12), attack_steps=(0, 1)),
}

PAN_LABEL_PLAIN = 'QLabel{\n\tborder:0px;\n\tborder-radius:0px;\n}\n'
PAN_LABEL_CLEAR = ('QLabel{\n\tborder:0px;\n\tborder-radius:0px;\n'
                   '\tbackground-color: rgba(211, 211, 211,0);\n}\n')
PAN_LABEL_GREY = ('QLabel{\n\tborder:0px;\n\tborder-radius:0px;\n\tcolor:rgb(150,150,150);\n'
                  '\tbackground-color: rgba(211, 211, 211,0);\n}\n')


def pan_slider(**size):
    return Slider('horizontalSlider_Pan', 200, value=50, style=PAN, **size)


def lr_buttons():
    return [switch('toolButton_to_L', 'L', (50, 30)), switch('toolButton_to_R', 'R', (50, 30))]


def top(cls):
    if cls == 'InputView':
        return top_bar([ToolButton('toolButton_Copy', '复制', fixed=(80, 30), style=COPY_BUTTON),
                        switch('toolButton_48V', '48V', (80, 30)), HSpacer()] + lr_buttons())
    if cls == 'StereoView':
        return top_bar([HSpacer()] + lr_buttons())
    # Packed tight: the 36 px bar leaves the slider just room for its handle.
    pan = VBox([Label('label_PAN', 'L', centred=True, minimum=(50, 15), maximum=(2000, 15),
                      style=PAN_LABEL_GREY),
                pan_slider(minimum=(150, None), maximum=(208, None))], spacing=0)
    return top_bar([pan, HSpacer()] + lr_buttons())


def channel_panel(cls):
    """Delay (mono only), gain and pan."""
    mono = cls == 'InputView'
    # 16 px high, the least that holds the caption's descender at 11 pt.
    delay = group([Label('label_T_DELAY', '延时:', centred=True, fixed=(50, 16), style=GREY_LABEL),
                   Label('label_Delay', 'R', centred=True, minimum=(50, 16), maximum=(2000, 16),
                         style=GREY_LABEL)],
                  Slider('horizontalSlider_Delay', 100, value=50, cls='QSlider',
                         minimum=(150, 20), maximum=(300, 20), style=H_FADER))
    # The stereo caption is at most 41 px wide: "Gain：" at 11 pt.
    gain = group([Label('label_T_GAIN_2', '增益：', maximum=(50 if mono else 41, 20),
                        style=CLEAR_LABEL),
                  Label('label_Gain', '100dB', centred=mono, minimum=(None, 20),
                        maximum=(None, 20), style=CLEAR_LABEL)],
                 Slider('horizontalSlider_Gain', 63, minimum=(200, 20), maximum=(300, 20),
                        style='\n' + H_FADER + '\n'))
    pan = VBox([Label('label_PAN', '' if mono else 'L', centred=True, minimum=(50, 20),
                      maximum=(2000, 20), style=PAN_LABEL_CLEAR if mono else PAN_LABEL_PLAIN),
                pan_slider(minimum=(200, None))])
    return Frame('frame_CH', fixed=(230, 275), style=panel_rule('frame_CH') + '\n',
                 layout=VBox([VSpacer()] + ([delay] if mono else []) + [gain, pan],
                             margins=(5, 5, 5, 5)))


def send_panel(t):
    names = t['names']
    captions = ('效果1：', '效果2：', '辅助1：', '辅助2：', '辅助3/4：', '辅助5/6：')

    def fx(i):
        return send_group(names['fx'] % i, captions[i - 1],
                          'label_EFF_VOL_SEND' if i == 1 else 'label_EFF2_VOL_SEND',
                          'horizontalSlider_EFF%d_VOL_SEND' % i, t['send_captions'],
                          t['fx_values'])

    # Caption, value and pre/post switch share a half panel: packed without
    # gaps and with the value at least 96 px wide, "AUX3/4：" keeps its colon.
    def aux(i):
        return send_group(names['aux'] % i, captions[i + 1], 'label_AUX%d_VOL' % i,
                          'horizontalSlider_AUX%d_VOL_SEND' % i, t['send_captions'], (96, 110),
                          CLEAR_LABEL if i <= 2 else None,
                          ('toolButton_auxiliary_Fader%d' % i, '推子后' if i == 2 else '推子前'),
                          row_spacing=0)
    columns = HBox([VBox([fx(1), aux(1), aux(2)], spacing=20),
                    VBox([fx(2), aux(3), aux(4)], spacing=20)], spacing=10)
    return Frame('frame_send', fixed=(448, 275), style=panel_with_faders('frame_send'),
                 layout=VBox([Label(names['send'], '音量派送', centred=True, fixed=(430, 30),
                                    font=HEADER_FONT, style=HEADER),
                              VSpacer(), columns], margins=(5, 5, 5, 5)))


def eq_panel(cls, t):
    if cls == 'StereoView':
        # The panel's own rules give both cut sliders their look.
        return eq4_panel(t['names'], t['band_numbers'], True, t['caption_column'],
                         panel_with_faders('frame_EQ'), (None, None))
    return eq4_panel(t['names'], t['band_numbers'], t['shelves'], t['caption_column'],
                     cut_focus=None if cls == 'DigitalView' else 'WheelFocus')


def page(cls):
    t = FORMS_TABLE[cls]
    panels = ([] if cls == 'DigitalView' else [channel_panel(cls)]) + [
        eq_panel(cls, t), send_panel(t),
        compressor_panel(t['names'], attack_steps=t['attack_steps'])]
    return Page(cls, t['width'], 380, (690, 380),
                VBox([title_row(t['title']), top(cls), scroll_row(panels)],
                     spacing=2, margins=(5, 5, 5, 2)))


def form(cls):
    return lambda: document(cls, page(cls), ('DSlider', 'DComboBox', 'DDoubleSpinBox'))


FORMS = {'pages/inputview.ui': form('InputView'),
         'pages/stereoview.ui': form('StereoView'),
         'pages/digitalview.ui': form('DigitalView')}
