// The channel pages' forms built after the window is first shown: none
// while the program starts, all of them a few turns of the event loop later,
// laid out where the page stack shows them; a page asked for before its turn
// built at once and shown as usual; the language in use reaching forms built
// later; nothing sent and no record touched by the building; and the
// effect-return page holding no channel until its form exists, then return 1.

#include "pageharness.h"
#include "translation.h"

#include "channelpage.h"
#include "eff_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStackedLayout>

#include <cstring>

namespace {

QList<ChannelPage *> channelPages(const MainView &view)
{
    return view.findChildren<ChannelPage *>();
}

QStackedLayout *pageStack(const MainView &view)
{
    return qobject_cast<QStackedLayout *>(
        view.findChild<QWidget *>(QStringLiteral("widget_control"))->layout());
}

bool everyFormBuilt(const MainView &view)
{
    for (const ChannelPage *page : channelPages(view)) {
        if (!page->hasForm())
            return false;
    }
    return true;
}

// The whole mixer model, to tell whether anything wrote it.
QByteArray modelBytes()
{
    return QByteArray(reinterpret_cast<const char *>(inputChannels), sizeof inputChannels)
        + QByteArray(reinterpret_cast<const char *>(effectChannels), sizeof effectChannels)
        + QByteArray(reinterpret_cast<const char *>(outputChannels), sizeof outputChannels);
}

EffectChannelData &fx(int ch) { return effectChannels[ch - FirstEffectChannel]; }

constexpr int BuildTimeoutMs = 20000;   // every form, on a sanitizer build

// The pages are readied one piece of work per turn of the event loop, in at
// most this many pieces: the parameter page, and each channel page's form
// and its first paint.
constexpr int BuildSteps = 1 + 2 * 6;

// Turns the event loop as often as the builder would need to finish: what
// it does of its own accord is done by then, however busy the machine.
void turnEventLoop()
{
    for (int turn = 0; turn < 2 * BuildSteps; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

class TestPageBuild : public QObject
{
    Q_OBJECT

private slots:
    void formsBuiltOnlyAfterTheWindowIsShown();
    void pageAskedForBeforeItsTurn_data();
    void pageAskedForBeforeItsTurn();
    void formsBuiltLaterTakeTheLanguageInUse_data();
    void formsBuiltLaterTakeTheLanguageInUse();
    void effectPageHoldsNoChannelBeforeItsForm();
    void effectPageHoldsReturnOneOnceBuilt();
};

void TestPageBuild::formsBuiltOnlyAfterTheWindowIsShown()
{
    PageHarness harness;
    turnEventLoop();
    for (const ChannelPage *page : channelPages(harness.view))
        QVERIFY2(!page->hasForm(), page->metaObject()->className());
    const QByteArray model = modelBytes();

    harness.view.show();
    QTRY_VERIFY_WITH_TIMEOUT(everyFormBuilt(harness.view), BuildTimeoutMs);
    // Each page waiting behind the one in front has its place in the stack.
    const QRect place = pageStack(harness.view)->currentWidget()->geometry();
    for (const ChannelPage *page : channelPages(harness.view))
        QTRY_COMPARE(page->geometry(), place);
    QVERIFY(harness.takeFrames().isEmpty());
    QCOMPARE(modelBytes(), model);
}

void TestPageBuild::pageAskedForBeforeItsTurn_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<QString>("title");
    QTest::newRow("mono") << 3 << QString::fromUtf8("通道4");
    QTest::newRow("stereo") << 7 << QString::fromUtf8("立体声通道2");
    QTest::newRow("digital") << 8 << QString::fromUtf8("数字通道");
    QTest::newRow("effect return 2") << 10 << QString::fromUtf8("效果通道2");
    QTest::newRow("AUX3/4") << 13 << QString::fromUtf8("辅助输出3/4");
    QTest::newRow("main") << 15 << QString::fromUtf8("主通道");
}

void TestPageBuild::pageAskedForBeforeItsTurn()
{
    QFETCH(int, ch);
    QFETCH(QString, title);
    PageHarness harness;
    const QByteArray model = modelBytes();
    // Shown, but no turn of the event loop yet: the page builds its own form.
    harness.view.show();
    harness.view.showChannel(ch);
    QStackedLayout *stack = pageStack(harness.view);
    auto *page = qobject_cast<ChannelPage *>(stack->currentWidget());
    QVERIFY(page && page->hasForm());
    const EqCurveParams curve = harness.chart->params();
    const auto showsChannel = [&] {
        const EqCurveParams now = harness.chart->params();
        return page == stack->currentWidget()
            && harness.widget<QLabel>(page, "label_title")->text() == title
            && memcmp(&now, &curve, sizeof curve) == 0;
    };
    QVERIFY(curve.bandCount > 0);
    QVERIFY(showsChannel());

    // The other pages readied meanwhile leave the page and the graph as they were.
    QTRY_VERIFY_WITH_TIMEOUT(everyFormBuilt(harness.view), BuildTimeoutMs);
    turnEventLoop();
    QVERIFY(showsChannel());
    QVERIFY(harness.takeFrames().isEmpty());
    QCOMPARE(modelBytes(), model);
}

void TestPageBuild::formsBuiltLaterTakeTheLanguageInUse_data()
{
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("english");
    QTest::newRow("mono") << "InputView" << "label_T_EQ" << "EQ";
    QTest::newRow("stereo") << "StereoView" << "label_T_SEND" << "SEND";
    QTest::newRow("digital") << "DigitalView" << "label_EQ_T" << "EQ";
    QTest::newRow("effect return") << "EFF_View" << "label_T_MAIN" << QString::fromUtf8("MAIN：");
    QTest::newRow("effect title") << "EFF_View" << "label_title" << "Fx1";
    QTest::newRow("AUX") << "OutputView" << "label_T_EQ" << "EQ";
    QTest::newRow("main") << "MainOutputView" << "label_T_EQ" << "EQ";
}

void TestPageBuild::formsBuiltLaterTakeTheLanguageInUse()
{
    QFETCH(QString, pageClass);
    QFETCH(QString, caption);
    QFETCH(QString, english);
    PageHarness harness;
    InstalledTranslation translation(EnglishQm);
    QVERIFY(translation.isInstalled());
    QCoreApplication::processEvents();   // the language change reaches no form yet
    harness.view.show();
    QTRY_VERIFY_WITH_TIMEOUT(everyFormBuilt(harness.view), BuildTimeoutMs);
    QWidget *page = harness.page(pageClass.toLatin1());
    auto *label = harness.widget<QLabel>(page, caption.toLatin1());
    QCOMPARE(label->text(), english);

    // And a later change reaches the forms built ahead.
    translation.remove();
    QCoreApplication::processEvents();
    QVERIFY(label->text() != english);
    QVERIFY(harness.takeFrames().isEmpty());
}

void TestPageBuild::effectPageHoldsNoChannelBeforeItsForm()
{
    PageHarness harness;
    auto *page = harness.page<EFF_View>();
    QVERIFY(!page->hasForm());
    for (int b = 0; b < 5; ++b)
        fx(9)[EffectChannelData::eqGain0 + b] = 150;
    const QByteArray model = modelBytes();
    const EqCurveParams graph = harness.chart->params();

    // What a device report or the graph could ask of it finds nothing to do.
    page->loadEqToChart();
    page->updateCutSliders();
    page->focusBandSlider(0);
    page->applyChartValue(dragStep(1, 800, 3.0f));
    page->applyChartValue(dragStep(100, 120));
    emit harness.view.FxModechange();

    QVERIFY(!page->hasForm());
    QVERIFY(harness.takeFrames().isEmpty());
    QCOMPARE(modelBytes(), model);
    QCOMPARE(harness.chart->params().gain[0], graph.gain[0]);
}

void TestPageBuild::effectPageHoldsReturnOneOnceBuilt()
{
    PageHarness harness;
    auto *page = harness.page<EFF_View>();
    harness.view.show();
    QTRY_VERIFY_WITH_TIMEOUT(page->hasForm(), BuildTimeoutMs);
    fx(9)[EffectChannelData::eqGain0] = 150;
    fx(10)[EffectChannelData::eqGain0] = 90;
    fx(9).params[EffectParamBlock::revLevel] = 77;
    fx(10).params[EffectParamBlock::revLevel] = 11;

    // Reloads reach the widgets with return 1's record, as when it is shown.
    page->loadEqToChart();
    emit harness.view.FxModechange();
    QCOMPARE(harness.widget<QSlider>(page, "horizontalSlider_DB1")->value(), 150);
    QCOMPARE(harness.widget<QLineEdit>(page, "lineEdit_EQ_DB1")->text(), QString("3.0"));
    QCOMPARE(harness.widget<QSlider>(page, "horizontalSlider_Reverb_LevelRev")->value(), 77);
    QCOMPARE(harness.widget<QLabel>(page, "label_title")->text(), QString::fromUtf8("效果通道1"));
    QVERIFY(harness.takeFrames().isEmpty());
}

QTEST_MAIN(TestPageBuild)
#include "tst_pagebuild.moc"
