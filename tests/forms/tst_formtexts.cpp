// Every text of every channel page and of the all-channels page is shown
// whole, in both languages, with the fonts the program maps the forms' fonts
// to, at desktop fonts of 9 to 11 pt: no caption, button text, combo item,
// group-box title or tab caption wider than its room, no two texts overlapping.

#include "pageharness.h"
#include "textroom.h"
#include "translation.h"

#include "channelpage.h"
#include "platformfonts.h"
#include "selectview.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Drops the pages' debug lines, so that the faults stand out.
QtMessageHandler previousHandler = nullptr;
void quiet(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only debug lines stop here. Warnings, and the qInfo lines in which everyTextWhole lists its
    // faults, go on to the handler that was in place before.
    if (type != QtDebugMsg)
        previousHandler(type, context, message);
}

// What the walk must find fault with, each planted as the widget "victim".
enum class Planted {
    NarrowLabel, NarrowButton, NarrowRadioButton, WideComboItem, WideGroupTitle,
    GroupBoxPastItsParent, CrowdedTabs, OverlappingLabels, HiddenNarrowLabel,
    NarrowLineEdit, TallTextEdit
};

// Puts one widget at a fixed place and size into window, outside any layout, so that nothing gives
// it more room before the walk. Each case has to set victim, because the line after the switch
// names it. The window owns whatever is built here.
void plant(Planted kind, QWidget *window)
{
    QWidget *victim = nullptr;
    switch (kind) {
    case Planted::NarrowLabel:
        victim = new QLabel(QStringLiteral("ReleaseTime："), window);
        victim->setGeometry(0, 0, 40, 20);
        break;
    case Planted::NarrowButton:
        victim = new QToolButton(window);
        static_cast<QToolButton *>(victim)->setText(QStringLiteral("AUX3/4"));
        victim->setStyleSheet(QStringLiteral("QToolButton{border:1px solid gray;}"));
        victim->setGeometry(0, 0, 30, 30);
        break;
    case Planted::NarrowRadioButton:
        victim = new QRadioButton(QStringLiteral("Hyperbolic"), window);
        victim->setGeometry(0, 0, 40, 20);
        break;
    // The field shows its first item, "Bypass"; the wide text is the second item, which is not
    // selected. The walk must therefore measure the whole list and not just the text on show.
    case Planted::WideComboItem: {
        auto *combo = new QComboBox(window);
        combo->addItems({QStringLiteral("Bypass"), QStringLiteral("Bworth-12dB")});
        combo->setGeometry(0, 0, 70, 20);
        victim = combo;
        break;
    }
    case Planted::WideGroupTitle:
        victim = new QGroupBox(QStringLiteral("Distortion and Pitch-shift"), window);
        victim->setGeometry(0, 0, 60, 60);
        break;
    // The box starts at y 10 and is 120 high, so it ends at 130 in a pane of 100. Across, it ends
    // at 90 and fits: the height alone is at fault.
    case Planted::GroupBoxPastItsParent: {
        auto *pane = new QWidget(window);
        pane->setGeometry(0, 0, 100, 100);
        victim = new QGroupBox(QStringLiteral("Level"), pane);
        victim->setGeometry(10, 10, 80, 120);
        break;
    }
    case Planted::CrowdedTabs: {
        auto *tabs = new QTabWidget(window);
        for (const char *text : {"Distortion", "Wah-Wah", "Pitch-shift", "Reverb/Delay", "Mod-Fx"})
            tabs->addTab(new QWidget, QLatin1String(text));
        tabs->setGeometry(0, 0, 150, 100);
        // The captions belong to the tab bar, a child that QTabWidget makes itself, so the bar
        // gets the name and not the tab widget.
        victim = tabs->findChild<QTabBar *>();
        break;
    }
    case Planted::OverlappingLabels:
        (new QLabel(QStringLiteral("Resonance："), window))->setGeometry(0, 0, 100, 20);
        // Both labels lie in the same row: the first covers x 0 to 99, this one 30 to 129, so they
        // share 70 px.
        victim = new QLabel(QStringLiteral("Feedback："), window);
        victim->setGeometry(30, 0, 100, 20);
        break;
    case Planted::HiddenNarrowLabel:
        // Text and size are those of NarrowLabel, so being hidden is the only thing that can make
        // the walk pass it over.
        victim = new QLabel(QStringLiteral("ReleaseTime："), window);
        victim->setGeometry(0, 0, 40, 20);
        victim->hide();
        break;
    case Planted::NarrowLineEdit:
        victim = new QLineEdit(QStringLiteral("192.168.100.200"), window);
        victim->setGeometry(0, 0, 60, 24);
        break;
    case Planted::TallTextEdit:
        victim = new QTextEdit(window);
        static_cast<QTextEdit *>(victim)->setPlainText(QStringLiteral("Model\n\nVersions\n\nDate"));
        victim->setGeometry(0, 0, 150, 40);
        break;
    }
    // faultsFound keeps just the faults that contain this name, so a fault of some other widget in
    // the window cannot stand in for the planted one.
    victim->setObjectName(QStringLiteral("victim"));
}

} // namespace

// QTest columns and QFETCH need Planted to be a known meta type. The macro specialises a Qt
// template and so has to stand outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Planted)

class TestFormTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faultsFound_data();
    void faultsFound();
    void everyTextWhole_data();
    void everyTextWhole();

private:
    QFont desktopFont;
};

void TestFormTexts::initTestCase()
{
    // The handler goes in first, so that debug lines of the steps below are dropped too. The font
    // is read here once, before everyTextWhole starts to replace the application's font.
    previousHandler = qInstallMessageHandler(quiet);
    installFontSubstitutions();
    desktopFont = QApplication::font();
}

// The walk sees each kind of cut and overlapping text, and no hidden one.
void TestFormTexts::faultsFound_data()
{
    QTest::addColumn<Planted>("kind");
    QTest::addColumn<bool>("faulty");
    QTest::newRow("narrow label") << Planted::NarrowLabel << true;
    QTest::newRow("narrow button") << Planted::NarrowButton << true;
    QTest::newRow("narrow radio button") << Planted::NarrowRadioButton << true;
    QTest::newRow("combo item wider than the field") << Planted::WideComboItem << true;
    QTest::newRow("group title wider than the box") << Planted::WideGroupTitle << true;
    QTest::newRow("group box past its parent") << Planted::GroupBoxPastItsParent << true;
    QTest::newRow("tabs wider than their bar") << Planted::CrowdedTabs << true;
    QTest::newRow("overlapping labels") << Planted::OverlappingLabels << true;
    QTest::newRow("hidden narrow label") << Planted::HiddenNarrowLabel << false;
    QTest::newRow("line edit narrower than its text") << Planted::NarrowLineEdit << true;
    QTest::newRow("text edit lower than its text") << Planted::TallTextEdit << true;
}

void TestFormTexts::faultsFound()
{
    QFETCH(Planted, kind);
    QFETCH(bool, faulty);
    QWidget window;
    window.resize(300, 200);
    plant(kind, &window);
    // Children of a window that was not shown are not visible, and the walk passes over hidden
    // widgets; without this the faulty rows would find nothing.
    window.show();
    const QStringList faults = formFaults(walkForm(&window));
    // Both sides say "no fault": for the narrow label the filtered list is not empty, which gives
    // false, and !faulty is false as well.
    QCOMPARE(faults.filter(QStringLiteral("victim")).isEmpty(), !faulty);
}

void TestFormTexts::everyTextWhole_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("points");
    for (int points : {9, 10, 11}) {
        QTest::addRow("Chinese %d pt", points) << ChineseQm << points;
        QTest::addRow("English %d pt", points) << EnglishQm << points;
    }
}

void TestFormTexts::everyTextWhole()
{
    QFETCH(QString, translation);
    QFETCH(int, points);
    // Each row starts from the saved desktop font and changes the size alone, so no row builds on
    // the font of the row before. The font is set before the pages are built.
    QFont font = desktopFont;
    font.setPointSize(points);
    QApplication::setFont(font);

    // The pages as the program builds them, before its translation; the
    // main window at its smallest.
    PageHarness harness;
    SelectView overview;
    InstalledTranslation language(translation);
    QVERIFY(language.isInstalled());
    const QList<QWidget *> windows{&harness.view, &overview};
    for (QWidget *window : windows) {
        window->resize(1050, 650);
        window->show();
    }
    QCoreApplication::processEvents();
    overview.refreshAll();

    QStringList faults;
    const auto walk = [&](QWidget *page, const QString &name) {
        const ShownForm form = walkForm(page);
        QStringList found = formFaults(form);
        // A page on which the walk finds no text would have no faults either and would pass
        // unseen, so an empty walk counts as a fault itself.
        if (form.texts.isEmpty())
            found << QStringLiteral("no text shown");
        for (const QString &fault : qAsConst(found))
            faults << QStringLiteral("%1, %2: %3").arg(name, QTest::currentDataTag(), fault);
    };
    for (int ch = 0; ch < ChannelCount; ++ch) {
        harness.view.showChannel(ch);
        QCoreApplication::processEvents();   // a form built into a shown page shows queued
        // Pages of channels shown earlier may still exist behind the current one, so the loop
        // looks at all of them and walks the visible one.
        for (ChannelPage *page : harness.view.findChildren<ChannelPage *>()) {
            if (page->isVisible())
                walk(page, QStringLiteral("%1 (channel %2)")
                               .arg(QLatin1String(page->metaObject()->className())).arg(ch));
        }
    }
    walk(&overview, QStringLiteral("SelectView"));

    for (const QString &fault : qAsConst(faults))
        qInfo().noquote() << fault;
    // The faults of all pages are gathered and printed before this check, so one run names each
    // text that needs room and not just the first.
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts not whole").arg(faults.size())));
}

QTEST_MAIN(TestFormTexts)
#include "tst_formtexts.moc"
