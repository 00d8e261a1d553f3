// The style parser reads every sheet the program sets without a warning: the
// main window with the all-channels page and every kind of channel page, the
// about box and the network dialog are built, shown and drawn, hidden widgets
// included, with every switch of the model on and then off, while a message
// handler records the parser's complaints.

#include "workdir.h"

#include "dabout.h"
#include "mainwindow.h"
#include "mixermodel.h"
#include "networkdialog.h"

#include <QAction>
#include <QComboBox>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

namespace {

QStringList parserWarnings;
QtMessageHandler previousHandler = nullptr;

void recordParserWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QCssParser")))
        parserWarnings << message;
    else if (type != QtDebugMsg)
        previousHandler(type, context, message);
}

// The style reads every rule for a widget's own element, whatever its state,
// when it polishes the widget, and the rules for its parts (a slider's groove
// and handle, a scroll bar's handle) when it draws them: the tree is drawn
// with each of its hidden widgets too.
void drawWithHiddenWidgets(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : qAsConst(widgets)) {
        if (w == root || w->isHidden()) {
            QImage image(w->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            w->render(&image);
        }
    }
}

// A combo box's popup list, with its own sheets, is drawn only while it is
// open: every shown combo box of the tree is opened and closed again.
void openEveryPopup(QWidget *root)
{
    for (QComboBox *box : root->findChildren<QComboBox *>()) {
        if (!box->isVisible())
            continue;
        box->showPopup();
        QCoreApplication::processEvents();
        box->hidePopup();
    }
}

// Sets every on/off field of the model that a page shows through a sheet.
void setSwitches(qint32 value)
{
    for (InputChannelData &r : inputChannels) {
        for (int f : {InputChannelData::mute, InputChannelData::pfl, InputChannelData::phantom48V,
                      InputChannelData::eqBypass, InputChannelData::lowShelf,
                      InputChannelData::highShelf, InputChannelData::compOn,
                      InputChannelData::assignL, InputChannelData::assignR})
            r[f] = value;
        for (int f = InputChannelData::auxPrePost0; f <= InputChannelData::auxPrePost5; ++f)
            r[f] = value;
    }
    for (EffectChannelData &r : effectChannels) {
        for (int f : {EffectChannelData::mute, EffectChannelData::pfl, EffectChannelData::eqBypass,
                      EffectChannelData::lowShelf, EffectChannelData::highShelf})
            r[f] = value;
        for (int f = EffectChannelData::auxPrePost0; f <= EffectChannelData::auxPrePost5; ++f)
            r[f] = value;
        for (int b : {EffectParamBlock::wahOn, EffectParamBlock::pitchOn, EffectParamBlock::modOn,
                      EffectParamBlock::distOn, EffectParamBlock::revOn})
            r.params[b] = quint8(value);
    }
    for (OutputChannelData &r : outputChannels) {
        for (int f : {OutputChannelData::mute, OutputChannelData::pfl, OutputChannelData::eqBypass,
                      OutputChannelData::phase, OutputChannelData::compOn,
                      OutputChannelData::assignL, OutputChannelData::assignR})
            r[f] = value;
    }
}

QString firstWarnings()
{
    QStringList distinct = parserWarnings;
    distinct.removeDuplicates();
    return QStringLiteral("%1 parser warnings, first: %2")
        .arg(parserWarnings.size())
        .arg(QStringList(distinct.mid(0, 5)).join(QStringLiteral(" | ")));
}

} // namespace

class TestSheetWarnings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void harnessFindsEveryRule();
    void everySheetReadsCleanly();

private:
    TemporaryWorkDir dir;
};

void TestSheetWarnings::initTestCase()
{
    QVERIFY(dir.isValid());
    previousHandler = qInstallMessageHandler(recordParserWarnings);
}

void TestSheetWarnings::init()
{
    parserWarnings.clear();
}

void TestSheetWarnings::cleanup()
{
    setSwitches(0);
}

// Colours the parser complains about are found in a button's rule for its
// pressed look and in the handle rule of a hidden slider.
void TestSheetWarnings::harnessFindsEveryRule()
{
    QWidget window;
    auto *button = new QToolButton(&window);
    button->setStyleSheet(QStringLiteral("QToolButton:pressed{background-color: rgb(1, 2, 3, 4);}"));
    auto *slider = new QSlider(Qt::Horizontal, &window);
    slider->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal{height: 4px; background: rgb(0, 0, 0);}"
        "QSlider::handle:horizontal{width: 10px; background: rgb(5, 6, 7, 8);}"));
    slider->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    drawWithHiddenWidgets(&window);
    QCOMPARE(parserWarnings.filter(QStringLiteral("rgb 1, 2, 3, 4")).size(), 1);
    QCOMPARE(parserWarnings.filter(QStringLiteral("rgb 5, 6, 7, 8")).size(), 1);
}

void TestSheetWarnings::everySheetReadsCleanly()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *showOverview = window.findChild<QAction *>(QStringLiteral("action_Select"));
    QVERIFY(showOverview);

    for (qint32 value : {SwitchOn, 0}) {
        setSwitches(value);
        // Every channel page, each refreshed from the model as it is shown:
        // mono, stereo and digital inputs, effect returns, AUX buses, main.
        for (int ch = 0; ch < ChannelCount; ++ch) {
            window.enterInterface(ch);
            QCoreApplication::processEvents();   // a form built into a shown page shows queued
            openEveryPopup(&window);
        }
        drawWithHiddenWidgets(&window);
        showOverview->trigger();
        QCoreApplication::processEvents();
        drawWithHiddenWidgets(&window);
    }

    const auto drawDialog = [](QDialog &dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        drawWithHiddenWidgets(&dialog);
    };
    DAbout about(&window);
    drawDialog(about);
    NetWorkDialog network(&window);
    drawDialog(network);
    QVERIFY2(parserWarnings.isEmpty(), qPrintable(firstWarnings()));
}

QTEST_MAIN(TestSheetWarnings)
#include "tst_sheetwarnings.moc"
