// The three input forms as they come from their tables, before any page logic:
// the sizes and ranges the pages rely on and the few defaults a fresh form shows.

#include "ddoublespinbox.h"
#include "dslider.h"
#include "ui_digitalview.h"
#include "ui_inputview.h"
#include "ui_stereoview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QtTest>

#include <memory>

namespace {

// A form set up on a plain widget, as the page's constructor would.
template<typename Form>
std::unique_ptr<QWidget> buildForm()
{
    // The form object ends with this function, but the widgets it made are children of the page
    // and live on. The tests therefore find them by object name and not through the form's
    // members.
    auto page = std::make_unique<QWidget>();
    Form form;
    form.setupUi(page.get());
    return page;
}

// Turns the name in a data row into a form type. Whatever is neither of the first two names gives
// the digital form; pageSizes compares the page's object name with the row and would notice a
// misspelt one.
std::unique_ptr<QWidget> buildForm(const QString &name)
{
    if (name == "InputView")
        return buildForm<Ui::InputView>();
    if (name == "StereoView")
        return buildForm<Ui::StereoView>();
    return buildForm<Ui::DigitalView>();
}

// Finds a widget by class and name together: the result is null when the name exists but the class
// differs. Asking for a DSlider thus also checks that the form uses one. Callers use the pointer
// directly, so a missing widget ends the test program.
template<typename W> W *child(const QWidget *page, const QString &name)
{
    return page->findChild<W *>(name);
}

} // namespace

class TestInputForms : public QObject
{
    Q_OBJECT

private slots:
    void pageSizes_data();
    void pageSizes();
    void freshMonoForm();
    void bandEditors_data();
    void bandEditors();
    void attackStepsAndCutFocus();
};

void TestInputForms::pageSizes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("panelRow");
    QTest::newRow("mono") << "InputView" << 879 << 1720;
    QTest::newRow("stereo") << "StereoView" << 858 << 1720;
    QTest::newRow("digital") << "DigitalView" << 918 << 1488;
}

void TestInputForms::pageSizes()
{
    QFETCH(QString, form);
    QFETCH(int, width);
    QFETCH(int, panelRow);
    const auto page = buildForm(form);
    QCOMPARE(page->objectName(), form);
    QCOMPARE(page->size(), QSize(width, 380));
    QCOMPARE(page->minimumSize(), QSize(690, 380));
    // Minimum and maximum height are both 380, so the page can change in width alone.
    QCOMPARE(page->maximumHeight(), 380);
    auto *area = child<QScrollArea>(page.get(), "scrollArea");
    QCOMPARE(area->maximumHeight(), 295);
    // The least width of the panels inside the scroll area is far above the page's own, for the
    // mono form 1720 against 879, so the panels are reached by scrolling sideways.
    QCOMPARE(area->widget()->minimumSizeHint().width(), panelRow);
    page->resize(500, 380);
    QCOMPARE(page->width(), 690);   // it does not shrink below its minimum
}

void TestInputForms::freshMonoForm()
{
    const auto page = buildForm<Ui::InputView>();
    for (int n = 1; n <= 4; ++n) {
        auto *fader = child<DSlider>(page.get(), QString("horizontalSlider_DB%1").arg(n));
        // This is the form's own value, not a neutral one. Gains are stored as 120 plus ten times
        // the dB, so 50 would be -7 dB and 240 is +12 dB; the page replaces it when it shows a
        // channel.
        QCOMPARE(fader->value(), 50);
        QCOMPARE(fader->maximum(), 240);
        // The object name says horizontal, but the band faders stand upright.
        QCOMPARE(fader->orientation(), Qt::Vertical);
        QVERIFY(child<QLineEdit>(page.get(), QString("lineEdit_EQ_DB%1").arg(n))->text().isEmpty());
        QCOMPARE(child<DDoubleSpinBox>(page.get(), QString("doubleSpinBox_Q%1").arg(n))->value(), 0.3);
    }
    auto *delay = child<QSlider>(page.get(), "horizontalSlider_Delay");
    QVERIFY(!qobject_cast<DSlider *>(delay));   // the toolkit's own slider
    QCOMPARE(delay->value(), 50);
    QCOMPARE(delay->maximum(), 100);
    QCOMPARE(child<DSlider>(page.get(), "horizontalSlider_Pan")->value(), 50);
    QCOMPARE(child<DSlider>(page.get(), "horizontalSlider_Pan")->maximum(), 200);
    QCOMPARE(child<DSlider>(page.get(), "horizontalSlider_Gain")->maximum(), 63);
    QCOMPARE(child<DSlider>(page.get(), "horizontalSlider_LCut")->value(), 0);
    QCOMPARE(child<DSlider>(page.get(), "horizontalSlider_HCut")->maximum(), 1000);
    QCOMPARE(child<DSlider>(page.get(), "horizontalSlider_Limiter")->maximum(), 56);
    QCOMPARE(child<DSlider>(page.get(), "horizontalSlider_release")->maximum(), 127);
    QCOMPARE(child<DSlider>(page.get(), "horizontalSlider_AUX4_VOL_SEND")->maximum(), 250);
    for (const char *combo : {"comboBox_L", "comboBox_H"}) {
        auto *box = child<QComboBox>(page.get(), combo);
        // Seven items allow the indexes 0 to 6, the range to which the pages bound a record's
        // filter type.
        QCOMPARE(box->count(), 7);
        QCOMPARE(box->currentText(), QString("Bypass"));
        QCOMPARE(box->itemText(4), QString("Bwoth-24dB"));
        QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
    }
    // These captions belong to the bare form and fit no channel; they stay until a page writes its
    // record's texts over them. The comparison is exact, down to the blank at the end of the
    // title.
    QCOMPARE(child<QLabel>(page.get(), "label_LCut")->text(), QString("100Hz"));
    QCOMPARE(child<QLabel>(page.get(), "label_Gain")->text(), QString("100dB"));
    QCOMPARE(child<QLabel>(page.get(), "label_Delay")->text(), QString("R"));
    QCOMPARE(child<QLabel>(page.get(), "label_title")->text(), QString("数字通道 "));
    QCOMPARE(child<QWidget>(page.get(), "horizontalSlider_DB1")->focusPolicy(), Qt::WheelFocus);
}

void TestInputForms::bandEditors_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("mono") << "InputView";
    QTest::newRow("stereo") << "StereoView";
    QTest::newRow("digital") << "DigitalView";
}

void TestInputForms::bandEditors()
{
    QFETCH(QString, form);
    const auto page = buildForm(form);
    for (int n = 1; n <= 4; ++n) {
        // Five characters hold the longest values the editors need: "20000" for a frequency and
        // "-12.0" for a gain.
        QCOMPARE(child<QLineEdit>(page.get(), QString("lineEdit_EQ_DB%1").arg(n))->maxLength(), 5);
        auto *q = child<DDoubleSpinBox>(page.get(), QString("doubleSpinBox_Q%1").arg(n));
        // Records keep Q in tenths, so 0.3 to 15.0 stands for 3 to 150, and one step of 0.1 with
        // one decimal is exactly one stored unit.
        QCOMPARE(q->minimum(), 0.3);
        QCOMPARE(q->maximum(), 15.0);
        QCOMPARE(q->singleStep(), 0.1);
        QCOMPARE(q->decimals(), 1);
    }
}

void TestInputForms::attackStepsAndCutFocus()
{
    const auto mono = buildForm<Ui::InputView>();
    const auto stereo = buildForm<Ui::StereoView>();
    const auto digital = buildForm<Ui::DigitalView>();
    QCOMPARE(child<QSlider>(mono.get(), "horizontalSlider_Start_time")->singleStep(), 1);
    QCOMPARE(child<QSlider>(mono.get(), "horizontalSlider_Start_time")->pageStep(), 10);
    for (const QWidget *page : {stereo.get(), digital.get()}) {
        // A single step of 0 means that the arrow keys do not move this slider; a page step moves
        // it by 1. The mono form has steps of 1 and 10 instead.
        QCOMPARE(child<QSlider>(page, "horizontalSlider_Start_time")->singleStep(), 0);
        QCOMPARE(child<QSlider>(page, "horizontalSlider_Start_time")->pageStep(), 1);
    }
    // The digital form's cut sliders keep the slider's own focus policy.
    QCOMPARE(child<QSlider>(digital.get(), "horizontalSlider_LCut")->focusPolicy(),
             QSlider().focusPolicy());
    // Here the form sets the policy itself. The digital form's sliders are compared with a new
    // QSlider because the toolkit takes that default from the style, so it has no fixed value to
    // test for.
    QCOMPARE(child<QSlider>(stereo.get(), "horizontalSlider_LCut")->focusPolicy(), Qt::WheelFocus);
}

QTEST_MAIN(TestInputForms)
#include "tst_inputforms.moc"
