/*
 * Gives the page tests a table to loop over, one row per effect slider. A test looks up the two
 * widgets by name, moves the slider, then compares the stored byte, the label and the frame with
 * the row. It is constant data with no code behind it, and the inline array lets several sources
 * include it.
 */
#ifndef EFFECTPARAMS_H
#define EFFECTPARAMS_H

// The 32 effect parameters as the tests expect them, written out by hand:
// slider and value label of the effect-return form, the byte of the effect
// block, the effect parameter number (the command code is number + 50) and
// the label texts at the two ends of the 0-127 range.

struct EffectParam
{
    // Form object name; the row names of the page test skip its first 17 characters, the length of
    // "horizontalSlider_", so a new name needs that prefix.
    const char *slider;
    // Cannot be derived from the slider name: "Mod" sliders pair with "Mode" labels, and
    // Pitch_Dry_Wat_Mix pairs with Pitch_Dry.
    const char *label;
    // Index into the params block; it does not run in step with number: 3 is at 196, but 7 is at
    // 215.
    int byte;
    // Number 1 gives code 51 and number 40 gives code 90.
    int number;
    // Label at slider value 0, compared exactly, so "0 %" and "0.00 %" are different results.
    const char *lowText;
    // Label at slider value 127.
    const char *highText;
};

// The page test picks the return by row index, so inserting a row moves the rows after it to the
// other return.
inline const EffectParam effectParams[] = {
    {"horizontalSlider_WahWah_Filter", "label_WahWah_Filter_V", 194, 1, "0 Hz", "8000 Hz"},
    {"horizontalSlider_WahWah_AutoWah", "label_WahWah_AutoWah_V", 195, 2, "0.00 %", "100.00 %"},
    {"horizontalSlider_WahWah_Resonance", "label_WahWah_Resonance_V", 196, 3, "0 %", "200 %"},
    {"horizontalSlider_Distortion_PreGain", "label_Distortion_PreGain_V", 215, 7,
     "0.00 %", "100.00 %"},
    {"horizontalSlider_Distortion_Filter", "label_Distortion_Filter_V", 216, 8, "0 Hz", "8000 Hz"},
    {"horizontalSlider_Distortion_Resonance", "label_Distortion_Resonance_V", 217, 9,
     "0.00 %", "100.00 %"},
    {"horizontalSlider_Distortion_RC_LPF", "label_Distortion_RC_LPF_V", 218, 10,
     "1500 Hz", "8000 Hz"},
    {"horizontalSlider_Distortion_PostGain", "label_Distortion_PostGain_V", 219, 11,
     "0.00 %", "100.00 %"},
    {"horizontalSlider_Pitch_Tone", "label_Pitch_Tone_V", 199, 15, "-12", "12"},
    {"horizontalSlider_Pitch_FineOne", "label_Pitch_FineOne_V", 200, 16, "0", "127"},
    {"horizontalSlider_Pitch_Filter", "label_Pitch_Filter_V", 201, 17, "0 Hz", "8000 Hz"},
    {"horizontalSlider_Pitch_Resonance", "label_Pitch_Resonance_V", 202, 18, "0.00 %", "100.00 %"},
    {"horizontalSlider_Pitch_Dry_Wat_Mix", "label_Pitch_Dry_V", 203, 19, "0.00 %", "100.00 %"},
    {"horizontalSlider_Reverb_LevelRev", "label_Reverb_LevelRev_V", 224, 21, "0.00 %", "100.00 %"},
    {"horizontalSlider_Reverb_PreHP", "label_Reverb_PreHP_V", 225, 22, "0.00 Hz", "1200.00 Hz"},
    {"horizontalSlider_Reverb_PreDelay", "label_Reverb_PreDelay_V", 226, 23, "0 ms", "127 ms"},
    {"horizontalSlider_Reverb_TimeRev", "label_Reverb_TimeRev_V", 227, 24, "0 %", "200 %"},
    {"horizontalSlider_Reverb_HDamp", "label_Reverb_HDamp_V", 228, 25, "0.00 %", "100.00 %"},
    {"horizontalSlider_Reverb_Tone", "label_Reverb_Tone_V", 229, 26, "-12.00 dB", "6.00 dB"},
    {"horizontalSlider_Reverb_ToneFreq", "label_Reverb_ToneFreq_V", 230, 27, "0", "127"},
    {"horizontalSlider_Reverb_LevelDel", "label_Reverb_LevelDel_V", 231, 28, "0.00 %", "100.00 %"},
    {"horizontalSlider_Reverb_PreLP", "label_Reverb_PreLP_V", 232, 29, "1500 Hz", "8000 Hz"},
    {"horizontalSlider_Reverb_TimeDel", "label_Reverb_TimeDel_V", 233, 30, "0 ms", "1200 ms"},
    {"horizontalSlider_Reverb_Feedback", "label_Reverb_Feedback_V", 234, 31, "0.00 %", "100.00 %"},
    {"horizontalSlider_Mod_Level", "label_Mode_Level_V", 205, 33, "0.00 %", "100.00 %"},
    {"horizontalSlider_Mod_DelTime", "label_Mode_DelTime_V", 206, 34, "0.66 ms", "20.00 ms"},
    {"horizontalSlider_Mod_Feedback", "label_Mode_Feedback_V", 207, 35, "0.00 %", "100.00 %"},
    {"horizontalSlider_Mod_PreHP", "label_Mode_PreHP_V", 208, 36, "0.00 Hz", "1200.00 Hz"},
    {"horizontalSlider_Mod_HDamp", "label_Mode_HDamp_V", 209, 37, "0.00 %", "100.00 %"},
    {"horizontalSlider_Mod_Rate", "label_Mode_Rate_V", 210, 38, "0.00 Hz", "5.99 Hz"},
    {"horizontalSlider_Mod_Depth", "label_Mode_Depth_V", 211, 39, "0.00 %", "100.00 %"},
    {"horizontalSlider_Mod_TremShape", "label_Mode_TremShape_V", 212, 40, "0.00 %", "100.00 %"},
};

#endif // EFFECTPARAMS_H
