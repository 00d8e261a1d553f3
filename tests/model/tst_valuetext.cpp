/*
 * Checks the conversions between the numbers a mixer stores and what the user reads: frequency
 * index to Hz and back, gain level to dB and back, and the texts of faders, gains, pan and effect
 * parameters. A function ending in _data fills a table, and QtTest runs the test of the same name
 * once per row, so columns and fetched variables must agree in name and type. Some tables hold raw
 * input that the test body converts; valueTexts and effectTexts hold the finished text, so their
 * conversions run while the table is built. The tests share no state and can run in any order.
 */
#include "valuetext.h"

#include <QtTest>

class TestValueText : public QObject
{
    Q_OBJECT

private slots:
    void freqScale_data();
    void freqScale();
    void freqRoundTrip();
    void hzRoundsDown_data();
    void hzRoundsDown();
    void level_data();
    void level();
    void faderText_data();
    void faderText();
    void valueTexts_data();
    void valueTexts();
    void effectTexts_data();
    void effectTexts();
};

void TestValueText::freqScale_data()
{
    // The scale has five linear segments with steps of 1, 2, 3, 4 and 10 Hz. Index 471 lies in the
    // third, which starts at 306 with 503 Hz: 503 + 165 * 3 = 998.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("hz");
    // Both ends of every segment.
    const int rows[][2] = {{0, 20},     {130, 150},   {131, 152},   {305, 500},
                           {306, 503},  {605, 1400},  {606, 1404},  {1255, 4000},
                           {1256, 4010}, {2855, 20000}, {471, 998},  {550, 1235}};
    for (const auto &r : rows)
        QTest::addRow("%d", r[0]) << r[0] << r[1];
}

void TestValueText::freqScale()
{
    QFETCH(int, index);
    QFETCH(int, hz);
    QCOMPARE(freqIndexToHz(index), hz);
    QCOMPARE(hzToFreqIndex(hz), index);
}

void TestValueText::freqRoundTrip()
{
    int previousHz = 0;
    // Frequencies must rise strictly, because two indexes with the same frequency could not both
    // come back from the inverse. Starting previousHz at 0 lets index 0 with its 20 Hz pass the
    // same check.
    for (int i = 0; i <= 2855; ++i) {
        const int hz = freqIndexToHz(i);
        QVERIFY2(hz > previousHz, qPrintable(QString::number(i)));
        QCOMPARE(hzToFreqIndex(hz), i);
        previousHz = hz;
    }
}

void TestValueText::hzRoundsDown_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("index");
    // A frequency between two scale points takes the lower index: 1000 Hz lies between 998 (471)
    // and 1001 (472) and gives 471. At a segment border the new step counts, so 4009 still belongs
    // to 1255 because 1256 is 4010.
    QTest::newRow("151") << 151 << 130;
    QTest::newRow("502") << 502 << 305;
    QTest::newRow("501") << 501 << 305;
    QTest::newRow("1000") << 1000 << 471;
    QTest::newRow("1401") << 1401 << 605;
    QTest::newRow("4001") << 4001 << 1255;
    QTest::newRow("4009") << 4009 << 1255;
    QTest::newRow("19") << 19 << -1;  // no clamping
}

void TestValueText::hzRoundsDown()
{
    QFETCH(int, hz);
    QFETCH(int, index);
    QCOMPARE(hzToFreqIndex(hz), index);
}

void TestValueText::level_data()
{
    QTest::addColumn<float>("db");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("inverse");  // levelToDb(level) gives db back
    QTest::newRow("0") << 0.0f << 120 << true;
    QTest::newRow("-12") << -12.0f << 0 << true;
    QTest::newRow("12") << 12.0f << 240 << true;
    QTest::newRow("1.5") << 1.5f << 135 << true;
    // A level is 120 plus ten steps per dB, cut to an integer. The float 0.7f is slightly below
    // 0.7, so the result falls short of 127 and becomes 126, which reads back as 0.6 dB; hence
    // inverse is false.
    QTest::newRow("0.7 truncates") << 0.7f << 126 << false;
    QTest::newRow("2.3 truncates") << 2.3f << 142 << false;
    // The cut comes after the offset is added: 120 - 0.5 = 119.5 gives 119, while cutting -0.5
    // first would give 120.
    QTest::newRow("-0.05 toward zero") << -0.05f << 119 << false;
}

void TestValueText::level()
{
    QFETCH(float, db);
    QFETCH(int, level);
    QFETCH(bool, inverse);
    QCOMPARE(dbToLevel(db), level);
    if (inverse)
        QCOMPARE(levelToDb(level), db);
}

void TestValueText::faderText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // The curve changes slope at 35, 135, 160, 190 and 215, so the rows sit on and beside these
    // points. Up to 35 a step is 2 dB, from there to 135 it is 0.4 dB: 134 gives -10.4.
    QTest::newRow("1") << 1 << "-118.0dB";
    QTest::newRow("34") << 34 << "-52.0dB";
    QTest::newRow("35") << 35 << "-50.0dB";
    QTest::newRow("134") << 134 << "-10.4dB";
    // The spacing is part of the expected text. These rows up to 214 have a space before dB,
    // except 190, whose zero also has no sign and no decimals.
    QTest::newRow("135") << 135 << "-10.0 dB";
    QTest::newRow("136") << 136 << "-9.8 dB";
    QTest::newRow("159") << 159 << "-5.2 dB";
    QTest::newRow("160") << 160 << "-5.0 dB";
    QTest::newRow("161") << 161 << "-4.8 dB";
    QTest::newRow("189") << 189 << "-0.2 dB";
    QTest::newRow("190") << 190 << "0dB";
    QTest::newRow("191") << 191 << "+0.2 dB";
    QTest::newRow("214") << 214 << "+4.8 dB";
    QTest::newRow("215") << 215 << "+5.0dB";
    QTest::newRow("216") << 216 << "+5.1dB";
    QTest::newRow("250") << 250 << "+10.0dB";
}

void TestValueText::faderText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(faderToText(value), text);
}

void TestValueText::valueTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The expected gains fit steps of 2/3 dB from -32 rounded down, not to nearest: -31.33 reads
    // -31.4 and 0.67 reads 0.6. Outside 0 to 63 the text is empty.
    QTest::newRow("gain 0") << gainToText(0) << "-32.0dB";
    QTest::newRow("gain 1") << gainToText(1) << "-31.4dB";
    QTest::newRow("gain 47") << gainToText(47) << "-0.7dB";
    QTest::newRow("gain 48") << gainToText(48) << "0.0dB";
    QTest::newRow("gain 49") << gainToText(49) << "0.6dB";
    QTest::newRow("gain 63") << gainToText(63) << "10.0dB";
    QTest::newRow("gain 64") << gainToText(64) << "";
    QTest::newRow("gain -1") << gainToText(-1) << "";
    QTest::newRow("threshold 0") << thresholdToText(0) << "-50.0dB";
    QTest::newRow("threshold 49") << thresholdToText(49) << "-1.0dB";
    QTest::newRow("threshold 50") << thresholdToText(50) << "0dB";
    QTest::newRow("threshold 56") << thresholdToText(56) << "+6.0dB";
    QTest::newRow("pan 0") << panToText(0) << "L 100%";
    QTest::newRow("pan 99") << panToText(99) << "L 1%";
    QTest::newRow("pan 100") << panToText(100) << "L = R ";
    QTest::newRow("pan 101") << panToText(101) << "R 1%";
    QTest::newRow("pan 200") << panToText(200) << "R 100%";
    QTest::newRow("mf 0") << mfToText(0) << "OFF";
    QTest::newRow("mf 3") << mfToText(3) << "FB3";
    QTest::newRow("mf -1") << mfToText(-1) << "";
}

void TestValueText::valueTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestValueText::effectTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tone 0") << toneGainText(0) << "-12.00 dB";
    // Below 64 a step is 12/64 dB. Tone 4 is -11.25 and goes to one decimal, away from zero,
    // before it is printed with two: -11.30.
    QTest::newRow("tone 4 half away from zero") << toneGainText(4) << "-11.30 dB";
    QTest::newRow("tone 12") << toneGainText(12) << "-9.80 dB";
    QTest::newRow("tone 64") << toneGainText(64) << "0.00 dB";
    QTest::newRow("tone 75") << toneGainText(75) << "1.00 dB";
    QTest::newRow("tone 96") << toneGainText(96) << "3.00 dB";
    QTest::newRow("tone 127") << toneGainText(127) << "6.00 dB";
    QTest::newRow("tone 128") << toneGainText(128) << "-12 dB";
    QTest::newRow("tone -1") << toneGainText(-1) << "-12 dB";
    QTest::newRow("rate 1") << rateText(1) << "0.05 Hz";
    QTest::newRow("rate 127") << rateText(127) << "5.99 Hz";
    QTest::newRow("rate 128") << rateText(128) << "0 Hz";
    QTest::newRow("percent 0") << percentText(0) << "0.00 %";
    QTest::newRow("percent 1 truncates") << percentText(1) << "0.00 %";
    QTest::newRow("percent 64") << percentText(64) << "50.00 %";
    QTest::newRow("percent 127") << percentText(127) << "100.00 %";
    QTest::newRow("percent 200") << percentText(200) << "0 %";
    QTest::newRow("percent -5") << percentText(-5) << "0 %";
    QTest::newRow("semitone 0") << semitoneText(0) << "-12";
    // Zero covers 60 to 68, so the scale is not symmetric around one value. Out-of-range input
    // takes the nearest end here instead of a fixed fallback text.
    QTest::newRow("semitone 59") << semitoneText(59) << "-1";
    QTest::newRow("semitone 60") << semitoneText(60) << "0";
    QTest::newRow("semitone 68") << semitoneText(68) << "0";
    QTest::newRow("semitone 69") << semitoneText(69) << "1";
    QTest::newRow("semitone 127") << semitoneText(127) << "12";
    QTest::newRow("semitone 128") << semitoneText(128) << "12";
    QTest::newRow("semitone -1") << semitoneText(-1) << "-12";
    QTest::newRow("filter 1") << filterFreqText(1) << "62 Hz";
    QTest::newRow("filter 127") << filterFreqText(127) << "8000 Hz";
    QTest::newRow("filter 128") << filterFreqText(128) << "0 Hz";
    QTest::newRow("mod delay 0") << modDelayText(0) << "0.66 ms";
    QTest::newRow("mod delay 1") << modDelayText(1) << "0.81 ms";
    QTest::newRow("mod delay 127") << modDelayText(127) << "20.00 ms";
    QTest::newRow("mod delay 128") << modDelayText(128) << "0 ms";
    QTest::newRow("pre hp 1") << preHpFreqText(1) << "9.00 Hz";
    QTest::newRow("pre hp 127") << preHpFreqText(127) << "1200.00 Hz";
    QTest::newRow("pre hp -1") << preHpFreqText(-1) << "0 Hz";
    QTest::newRow("ms 5") << msText(5) << "5 ms";
    QTest::newRow("ms 128") << msText(128) << "0 ms";
    QTest::newRow("percent200 1") << percent200Text(1) << "1 %";
    QTest::newRow("percent200 127") << percent200Text(127) << "200 %";
    QTest::newRow("percent200 128") << percent200Text(128) << "0 %";
    QTest::newRow("damp 0") << dampFreqText(0) << "1500 Hz";
    QTest::newRow("damp 1") << dampFreqText(1) << "1551 Hz";
    QTest::newRow("damp 127") << dampFreqText(127) << "8000 Hz";
    QTest::newRow("damp 128") << dampFreqText(128) << "1500 Hz";
    QTest::newRow("delay time 1") << delayTimeText(1) << "9 ms";
    QTest::newRow("delay time 127") << delayTimeText(127) << "1200 ms";
    QTest::newRow("delay time 128") << delayTimeText(128) << "0 ms";
}

void TestValueText::effectTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// No application object is created, which suffices because the tested functions only compute
// numbers and strings.
QTEST_APPLESS_MAIN(TestValueText)
#include "tst_valuetext.moc"
