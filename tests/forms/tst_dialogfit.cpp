// The about box, the network dialog and the all-channels page in the smallest
// main window show everything whole, in both languages, with the fonts the
// program maps the forms' fonts to, at desktop fonts of 9 to 11 pt: the about
// box without a scroll bar, every address whole in the address editor, and
// every strip of the all-channels page without a sideways scroll bar.

#include "textroom.h"
#include "translation.h"
#include "workdir.h"

#include "dabout.h"
#include "mainwindow.h"
#include "mixermodel.h"
#include "networkdialog.h"
#include "platformfonts.h"
#include "qlineeditip.h"
#include "selectview.h"

#include <QApplication>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

namespace {

void addLanguageRows()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("points");
    for (int points : {9, 10, 11}) {
        QTest::addRow("Chinese %d pt", points) << ChineseQm << points;
        QTest::addRow("English %d pt", points) << EnglishQm << points;
    }
}

QStringList faultsOf(QWidget *window)
{
    QStringList faults = formFaults(walkForm(window));
    for (const QString &fault : qAsConst(faults))
        qInfo().noquote() << QTest::currentDataTag() << fault;
    return faults;
}

} // namespace

class TestDialogFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aboutBoxShowsItsTextWhole_data() { addLanguageRows(); }
    void aboutBoxShowsItsTextWhole();
    void addressShownWhole_data();
    void addressShownWhole();
    void overviewFitsTheSmallestWindow_data() { addLanguageRows(); }
    void overviewFitsTheSmallestWindow();

private:
    TemporaryWorkDir dir;
    QFont desktopFont;
};

void TestDialogFit::initTestCase()
{
    QVERIFY(dir.isValid());
    installFontSubstitutions();
    desktopFont = QApplication::font();
    setModelStartValues();
}

// Each row's desktop font, set before its windows are built.
void TestDialogFit::init()
{
    QFETCH(int, points);
    QFont font = desktopFont;
    font.setPointSize(points);
    QApplication::setFont(font);
}

void TestDialogFit::cleanup()
{
    QApplication::setFont(desktopFont);
}

void TestDialogFit::aboutBoxShowsItsTextWhole()
{
    QFETCH(QString, translation);
    InstalledTranslation language(translation);
    QVERIFY(language.isInstalled());
    DAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    auto *browser = box.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    QVERIFY(browser);
    QVERIFY(!browser->verticalScrollBar()->isVisible());
    QVERIFY(!browser->horizontalScrollBar()->isVisible());
    QCOMPARE(browser->document()->lineCount(), 5);   // three lines apart, none wrapped
    QVERIFY(faultsOf(&box).isEmpty());

    // Still a box of fixed size, at least as large as it was drawn.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(box.width() >= 255 && box.height() >= 120);
}

void TestDialogFit::addressShownWhole_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("address");
    const QStringList addresses{QStringLiteral("127.0.0.1"), QStringLiteral("192.168.1.100"),
                                QStringLiteral("192.168.100.100"),
                                QStringLiteral("192.168.100.200")};
    for (int points : {9, 10, 11}) {
        for (const QString &address : addresses) {
            QTest::addRow("Chinese %d pt, %s", points, qPrintable(address))
                << ChineseQm << points << address;
            QTest::addRow("English %d pt, %s", points, qPrintable(address))
                << EnglishQm << points << address;
        }
    }
}

void TestDialogFit::addressShownWhole()
{
    QFETCH(QString, translation);
    QFETCH(QString, address);
    InstalledTranslation language(translation);
    QVERIFY(language.isInstalled());
    deviceIp = address;
    NetWorkDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *editor = dialog.findChild<QLineEditIP *>(QStringLiteral("lineEdit_net"));
    QVERIFY(editor);
    QCOMPARE(editor->address(), address);
    QVERIFY(faultsOf(&dialog).isEmpty());

    // The editor does not scroll its text: from the first position to the
    // last the cursor travels the whole width of the text.
    const auto cursorX = [editor] {
        editor->grab();   // the editor scrolls its text when it paints
        return editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int end = cursorX();
    editor->setCursorPosition(0);
    const int start = cursorX();
    const int width = qRound(QFontMetricsF(editor->font()).horizontalAdvance(editor->text()));
    QVERIFY2(qAbs(end - start - width) <= 1,
             qPrintable(QStringLiteral("\"%1\" is %2 px wide, the cursor travels %3 px")
                            .arg(editor->text()).arg(width).arg(end - start)));
}

void TestDialogFit::overviewFitsTheSmallestWindow()
{
    QFETCH(QString, translation);
    MainWindow window;
    InstalledTranslation language(translation);
    QVERIFY(language.isInstalled());
    QCOMPARE(window.minimumSize(), QSize(1050, 700));
    window.resize(window.minimumSize());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    auto *overview = window.findChild<SelectView *>();
    QVERIFY(overview && overview->isVisible());
    auto *scroll = overview->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(scroll);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());

    // Every shown strip lies wholly inside the scroll area's view.
    const QWidget *view = scroll->viewport();
    for (const QFrame *strip : scroll->widget()->findChildren<QFrame *>(
             QRegularExpression(QStringLiteral("^frame_\\d+$")), Qt::FindDirectChildrenOnly)) {
        if (!strip->isVisible())
            continue;
        const QRect shown(strip->mapTo(view, QPoint(0, 0)), strip->size());
        QVERIFY2(view->rect().contains(shown),
                 qPrintable(QStringLiteral("%1 at %2..%3 of a view %4 px wide")
                                .arg(strip->objectName()).arg(shown.left())
                                .arg(shown.right()).arg(view->width())));
    }
}

QTEST_MAIN(TestDialogFit)
#include "tst_dialogfit.moc"
