// The IPv4 address editor's display and key rules, and the network dialog.

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

#include "mixermodel.h"
#include "networkdialog.h"
#include "qlineeditip.h"
#include "settings.h"
#include "workdir.h"

// Drives an IPv4 address editor with simulated keys and compares its display, plain address and
// cursor, then drives the dialog that holds such an editor. The display differs from the address:
// octets are padded to three-character fields, so tests check text() for the layout and address()
// for the value without blanks. The editor tests build their own widgets. The dialog tests share
// the globals deviceIp and devicePort and the settings file, so they set the values they rely on
// first.
class TestLineEditIp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test pairs a slot with the slot of the same name plus _data and runs it once for each
    // row, so renaming one means renaming the other.
    void padOctet_data();
    void padOctet();
    void formatAddress_data();
    void formatAddress();
    void paddedFormat();
    void paddedEditing_data();
    void paddedEditing();

    void typing_data();
    void typing();
    void typingIntoTheMiddle();
    void selectionReplacedByDigit();
    void backspaceAndDelete();
    void leftAndRightWalk();
    void otherKeysAreSwallowed();
    void pastedTextIsShownAndRedisplayedSafely();

    void dialogShowsAndStores();
    void dialogCancelStoresNothing();
    void dialogReturnInAddressFieldDoesNothing();

private:
    // Lives as long as the test object, so it is there before initTestCase and outlasts the last
    // test.
    TemporaryWorkDir dir;
};

void TestLineEditIp::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the test functions, so nothing runs, or writes
    // settings, without a valid directory.
    QVERIFY(dir.isValid());
}

// The rule for one octet: a single digit is centred, two digits get a blank behind, and a larger
// number is capped at 255. Text that isn't a number is cut to its first three characters instead,
// as 1a2b3 becomes 1a2.
void TestLineEditIp::padOctet_data()
{
    QTest::addColumn<QString>("octet");
    QTest::addColumn<QString>("field");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("one digit") << "7" << " 7 ";
    QTest::newRow("two digits") << "45" << "45 ";
    QTest::newRow("three") << "123" << "123";
    QTest::newRow("256 capped") << "256" << "255";
    // Twenty digits exceed even an unsigned 64-bit integer, so the cap has to hold where a plain
    // conversion would fail.
    QTest::newRow("huge capped") << "99999999999999999999" << "255";
    // Neither cut to the first three characters, which would give 000, nor reduced to 12: the
    // value 12 comes out three digits wide.
    QTest::newRow("leading zeros") << "00012" << "012";
    QTest::newRow("pasted letters") << "1a2b3" << "1a2";
}

void TestLineEditIp::padOctet()
{
    QFETCH(QString, octet);
    QFETCH(QString, field);
    QCOMPARE(QLineEditIP::padOctet(octet), field);
}

void TestLineEditIp::formatAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("full") << "123.45.6.78" << "123.45 . 6 .78";
    QTest::newRow("three octets") << "1.22.3" << "1 .22 . 3";
    QTest::newRow("open octet") << "123.45." << "123.45 .";
    QTest::newRow("zero octet") << "123.0." << "123. 0 .";
    QTest::newRow("five parts") << "1.2.3.4.5" << "1 . 2 . 3 . 4";
    QTest::newRow("leading dot") << ".5" << ". 5";
}

void TestLineEditIp::formatAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QLineEditIP editor;
    QCOMPARE(editor.formatAddress(address), shown);
}

void TestLineEditIp::paddedFormat()
{
    // A font whose dot is narrow gets blanks around the separators.
    QLineEditIP editor;
    // At four pixels the dot is narrow enough to need blanks of its own. Setting and reading back
    // the address then shows that these extra blanks don't leak into address().
    QFont font;
    font.setPixelSize(4);
    editor.setIpFont(font);
    const QString shown = editor.formatAddress(QStringLiteral("123.45.6.78"));
    QVERIFY(shown.contains(QStringLiteral(" . ")));
    editor.setAddress(QStringLiteral("123.45.6.78"));
    QCOMPARE(editor.address(), QStringLiteral("123.45.6.78"));
}

// The cursor columns are indexes into the shown text. With one blank, 123 ends at 3, then blank,
// dot and blank take 3 to 5, so 45 starts at 6 and ends at 8. Its padding blank, the separator's
// blank, the dot and another blank take 8 to 11, which puts field three at 12.
void TestLineEditIp::paddedEditing_data()
{
    QTest::addColumn<int>("blanks");           // on each side of a dot
    QTest::addColumn<QString>("shown");        // of 123.45.6.78
    QTest::addColumn<int>("afterOctet1");      // cursor just after 123
    QTest::addColumn<int>("beforeOctet2");     // just before 45
    QTest::addColumn<int>("afterOctet2");      // just after 45
    QTest::addColumn<int>("beforeField3");     // before the blank opening " 6 "
    QTest::newRow("one blank") << 1 << "123 . 45  .  6  . 78" << 3 << 6 << 8 << 12;
    QTest::newRow("two blanks") << 2 << "123  .  45   .   6   .  78" << 3 << 8 << 10 << 16;
}

void TestLineEditIp::paddedEditing()
{
    QFETCH(int, blanks);
    QFETCH(QString, shown);
    QFETCH(int, afterOctet1);
    QFETCH(int, beforeOctet2);
    QFETCH(int, afterOctet2);
    QFETCH(int, beforeField3);
    QFont font;
    font.setPointSize(20);

    // The narrowest editor that pads each dot with that many blanks; from the
    // width the widest address needs, the blanks come one by one.
    QWidget parent;
    auto editor = std::make_unique<QLineEditIP>(&parent);
    const int widest = editor->widthForAddresses(font);
    int padded = 0;
    // Starts at the width of the widest address and grows a pixel at a time until the wanted
    // padding appears. The bound of twice that width ends the search if it never does, and the
    // comparison after the loop then fails.
    for (int width = widest; padded < blanks && width < 2 * widest; ++width) {
        editor = std::make_unique<QLineEditIP>(&parent);
        editor->resize(width, 30);
        // setIpFont can shrink the font it is given, so each round passes a fresh copy and checks
        // that its size stayed at 20.
        QFont given = font;
        editor->setIpFont(given);
        QCOMPARE(given.pointSize(), 20);          // wide enough: not shrunk
        // Two three-digit octets need no field padding, so the blanks found all belong to the one
        // separator. Half of them are on each side of the dot.
        padded = editor->formatAddress(QStringLiteral("123.123")).count(QLatin1Char(' ')) / 2;
    }
    QCOMPARE(padded, blanks);

    editor->setAddress(QStringLiteral("123.45.6.78"));
    QCOMPARE(editor->text(), shown);
    QCOMPARE(editor->address(), QStringLiteral("123.45.6.78"));

    // Left and Right jump over a whole separator.
    editor->setCursorPosition(afterOctet1);
    QTest::keyClick(editor.get(), Qt::Key_Right);
    QCOMPARE(editor->cursorPosition(), beforeOctet2);
    QTest::keyClick(editor.get(), Qt::Key_Left);
    QCOMPARE(editor->cursorPosition(), afterOctet1);
    editor->setCursorPosition(afterOctet2);
    QTest::keyClick(editor.get(), Qt::Key_Right);
    QCOMPARE(editor->cursorPosition(), beforeField3);

    // A third digit typed into the middle of an octet followed by a dot puts
    // the cursor at the start of the next octet.
    editor->setAddress(QStringLiteral("12.45"));
    editor->setCursorPosition(2);
    QTest::keyClick(editor.get(), Qt::Key_3);
    QCOMPARE(editor->address(), QStringLiteral("123.45"));
    QCOMPARE(editor->cursorPosition(), editor->text().indexOf(QLatin1Char('4')));
}

// Each row sets a start address, types the keys at its end and gives the resulting address and
// display. An octet that can't take another digit passes it on to the next octet, except the
// fourth, which has no successor and caps.
void TestLineEditIp::typing_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::newRow("octet closes after three") << "" << "12345" << "123.45" << "123.45";
    // 25 followed by 6 would be 256, above 255, so the 6 starts the second octet.
    QTest::newRow("value over 255 opens next") << "" << "256" << "25.6" << "25 . 6";
    QTest::newRow("leading zeros") << "" << "0001" << "000.1" << "000. 1";
    QTest::newRow("fourth octet grows") << "1.2.3.4" << "5" << "1.2.3.45" << "1 . 2 . 3 .45";
    // 45 followed by 6 would be 456, which caps to 255, and the 7 then leaves it at 255.
    QTest::newRow("fourth octet caps") << "1.2.3.4" << "567" << "1.2.3.255" << "1 . 2 . 3 .255";
    QTest::newRow("dot closes octet") << "123.45" << "." << "123.45." << "123.45 .";
    // An octet still empty when its dot is typed is filled with 0, so the address gets no gap.
    QTest::newRow("dot after dot is zero") << "123." << "." << "123.0." << "123. 0 .";
    QTest::newRow("dot in empty editor") << "" << "." << "" << "";
    QTest::newRow("no fifth octet") << "1.2.3.4" << "." << "1.2.3.4" << "1 . 2 . 3 . 4";
    // The dot typed after 192 must not meet one already inserted, or it would add a zero octet as
    // in the row for two dots. The automatic dot therefore comes with the fourth digit, not after
    // the third.
    QTest::newRow("full address typed") << "" << "192.168.1.100" << "192.168.1.100" << "192.168. 1 .100";
}

void TestLineEditIp::typing()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QLineEditIP editor;
    editor.setAddress(start);
    QTest::keyClicks(&editor, keys);
    QCOMPARE(editor.address(), address);
    QCOMPARE(editor.text(), shown);
    // The display is rebuilt while typing, so this checks that the cursor still ends up behind the
    // last character.
    QCOMPARE(editor.cursorPosition(), shown.size());
}

// Inside the text a digit stays in its octet instead of opening a new one: 3 typed after the 1 of
// 123 makes 1323, which caps to 255 and leaves 45 alone.
void TestLineEditIp::typingIntoTheMiddle()
{
    QLineEditIP editor;
    editor.setAddress(QStringLiteral("123.45"));
    editor.setCursorPosition(1);                  // between 1 and 23
    QTest::keyClick(&editor, Qt::Key_3);
    QCOMPARE(editor.address(), QStringLiteral("255.45"));
    QCOMPARE(editor.text(), QStringLiteral("255.45"));

    // A dot with the cursor inside the text changes nothing.
    editor.setAddress(QStringLiteral("123.45"));
    editor.setCursorPosition(2);
    QTest::keyClick(&editor, Qt::Key_Period);
    QCOMPARE(editor.text(), QStringLiteral("123.45"));
}

void TestLineEditIp::selectionReplacedByDigit()
{
    QLineEditIP editor;
    editor.setAddress(QStringLiteral("123.45.6.78"));
    QCOMPARE(editor.text(), QStringLiteral("123.45 . 6 .78"));
    // Covers indexes 5 to 9, so the selection takes in a separator. Replacing it with 9 joins what
    // is left of the two octets: 4 and 9 make 49, and the address shrinks to three octets.
    editor.setSelection(5, 5);                    // "5 . 6"
    QCOMPARE(editor.selectedText(), QStringLiteral("5 . 6"));
    QTest::keyClick(&editor, Qt::Key_9);
    QCOMPARE(editor.text(), QStringLiteral("123.49 .78"));
    QCOMPARE(editor.cursorPosition(), 6);

    // A selected dot is left alone by digits and Backspace.
    editor.setSelection(3, 1);
    QTest::keyClick(&editor, Qt::Key_1);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QCOMPARE(editor.text(), QStringLiteral("123.49 .78"));
}

// Backspace and Delete remove digits but stop at dots and blanks. The refused keys run one after
// another on the same text, so a change by one of them shows up in the comparison that follows.
void TestLineEditIp::backspaceAndDelete()
{
    QLineEditIP editor;
    editor.setAddress(QStringLiteral("123.45.6.78"));
    editor.setCursorPosition(6);                  // just after 45
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QCOMPARE(editor.text(), QStringLiteral("123.4 . 6 .78"));   // not padded again

    editor.setAddress(QStringLiteral("123.45.6.78"));
    editor.setCursorPosition(4);                  // a dot to the left
    QTest::keyClick(&editor, Qt::Key_Backspace);
    editor.setCursorPosition(7);                  // a blank to the left
    QTest::keyClick(&editor, Qt::Key_Backspace);
    editor.setCursorPosition(0);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QCOMPARE(editor.text(), QStringLiteral("123.45 . 6 .78"));

    editor.setCursorPosition(3);                  // a dot to the right
    QTest::keyClick(&editor, Qt::Key_Delete);
    editor.end(false);
    QTest::keyClick(&editor, Qt::Key_Delete);
    QCOMPARE(editor.text(), QStringLiteral("123.45 . 6 .78"));
    editor.setCursorPosition(4);                  // the 4 to the right
    QTest::keyClick(&editor, Qt::Key_Delete);
    // Compares the address rather than the text, so the result doesn't depend on how the shortened
    // octet is padded.
    QCOMPARE(editor.address(), QStringLiteral("123.5.6.78"));

    // Delete with a selection removes it and redisplays.
    editor.setAddress(QStringLiteral("123.45.6.78"));
    editor.setSelection(4, 2);                    // "45"
    QTest::keyClick(&editor, Qt::Key_Delete);
    // Removing a whole octet keeps both its dots, so the later octets keep their places.
    QCOMPARE(editor.address(), QStringLiteral("123..6.78"));
}

// Without extra blanks around the dots, one key press still crosses a whole separator. From 6,
// Right passes the padding blank and the dot to 8. The blank opening " 6 " belongs to the field
// and takes a press of its own.
void TestLineEditIp::leftAndRightWalk()
{
    QLineEditIP editor;
    editor.setAddress(QStringLiteral("123.45.6.78"));
    editor.setCursorPosition(3);                  // just after 123
    QTest::keyClick(&editor, Qt::Key_Right);
    QCOMPARE(editor.cursorPosition(), 4);         // just before 45
    QTest::keyClick(&editor, Qt::Key_Left);
    QCOMPARE(editor.cursorPosition(), 3);
    editor.setCursorPosition(6);                  // just after 45
    QTest::keyClick(&editor, Qt::Key_Right);
    QCOMPARE(editor.cursorPosition(), 8);         // before the blank opening " 6 "
    QTest::keyClick(&editor, Qt::Key_Right);      // over that blank
    QCOMPARE(editor.cursorPosition(), 9);
    editor.end(false);
    QTest::keyClick(&editor, Qt::Key_Right);
    QCOMPARE(editor.cursorPosition(), editor.text().size());

    // A walk that reaches the start of the text stops there.
    editor.setAddress(QStringLiteral(".5"));
    QCOMPARE(editor.text(), QStringLiteral(". 5"));
    // Just before the 5, with only a blank and a dot to the left, so Left finds no digit to stop
    // at and ends at 0.
    editor.setCursorPosition(2);
    QTest::keyClick(&editor, Qt::Key_Left);
    QCOMPARE(editor.cursorPosition(), 0);
}

void TestLineEditIp::otherKeysAreSwallowed()
{
    QLineEditIP editor;
    editor.setAddress(QStringLiteral("10.0.0.1"));
    const QString shown = editor.text();
    // A different address on the clipboard makes a paste that got through visible, and later
    // proves that the copy replaced it.
    QGuiApplication::clipboard()->setText(QStringLiteral("9.9.9.9"));
    QTest::keyClicks(&editor, QStringLiteral("ab -,"));
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_Home);
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.text(), shown);
    // setAddress leaves the cursor at the end, so an unchanged position shows that Home was
    // swallowed too.
    QCOMPARE(editor.cursorPosition(), shown.size());

    // The copy shortcut works and copies the shown text.
    editor.selectAll();
    QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
}

void TestLineEditIp::pastedTextIsShownAndRedisplayedSafely()
{
    // Text put in with the mouse (the context menu's paste) is not filtered;
    // the next key redisplays it through the octet rule without running away.
    QLineEditIP editor;
    QGuiApplication::clipboard()->setText(QStringLiteral("12x45678.300"));
    editor.paste();
    QCOMPARE(editor.text(), QStringLiteral("12x45678.300"));
    // The dot makes the editor format the whole text again: 12x45678 isn't a number and is cut to
    // 12x, 300 is capped to 255, and the new dot goes at the end.
    QTest::keyClick(&editor, Qt::Key_Period);
    QCOMPARE(editor.text(), QStringLiteral("12x.255."));
    QTest::keyClick(&editor, Qt::Key_1);
    QCOMPARE(editor.address(), QStringLiteral("12x.255.1"));
    QCOMPARE(editor.text(), QStringLiteral("12x.255. 1"));
}

void TestLineEditIp::dialogShowsAndStores()
{
    // The dialog fills its fields from these globals when it is constructed, so they have to be
    // set before it.
    deviceIp = QStringLiteral("192.168.1.100");
    devicePort = QStringLiteral("8080");
    NetWorkDialog dialog;
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    // Equal minimum and maximum sizes mean the user can't resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.width() >= 255 && dialog.height() >= 120);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("网络设置"));
    auto *address = dialog.findChild<QLineEditIP *>(QStringLiteral("lineEdit_net"));
    auto *port = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_num"));
    QVERIFY(address && port);
    QCOMPARE(address->address(), QStringLiteral("192.168.1.100"));
    QCOMPARE(port->text(), QStringLiteral("8080"));
    QCOMPARE(address->font().pointSize(), port->font().pointSize());

    address->setAddress(QString());
    // The first dot is left out on purpose: the 4 opens the second octet, so the result is
    // 123.45.6.78.
    QTest::keyClicks(address, QStringLiteral("12345.6.78"));
    port->clear();
    QTest::keyClicks(port, QStringLiteral("12345678"));   // at most six, anything
    QCOMPARE(port->text(), QStringLiteral("123456"));

    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    // Accepting has to update both the globals and the settings file, so both are checked below.
    box->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(deviceIp, QStringLiteral("123.45.6.78"));
    QCOMPARE(devicePort, QStringLiteral("123456"));
    QString stored;
    QVERIFY(readConfig(settingsFilePath, QStringLiteral("IP"), stored));
    QCOMPARE(stored, QStringLiteral("123.45.6.78"));
    QVERIFY(readConfig(settingsFilePath, QStringLiteral("PORT"), stored));
    QCOMPARE(stored, QStringLiteral("123456"));
}

void TestLineEditIp::dialogCancelStoresNothing()
{
    deviceIp = QStringLiteral("10.0.0.2");
    devicePort = QStringLiteral("80");
    // Puts a known address in the file, since the preceding test stored another one there and the
    // last check reads it back.
    writeConfig(settingsFilePath, QStringLiteral("IP"), deviceIp);
    NetWorkDialog dialog;
    auto *address = dialog.findChild<QLineEditIP *>(QStringLiteral("lineEdit_net"));
    // Changes the field, so that Cancel has an edit to discard. With an untouched field, a dialog
    // that stored on Cancel would pass as well.
    QTest::keyClick(address, Qt::Key_Backspace);
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(deviceIp, QStringLiteral("10.0.0.2"));
    QString stored;
    readConfig(settingsFilePath, QStringLiteral("IP"), stored);
    QCOMPARE(stored, QStringLiteral("10.0.0.2"));
}

// In a QDialog, Return normally presses the default button and Escape rejects. The address field
// keeps both keys to itself, so the dialog stays open until Escape is pressed in the port field.
void TestLineEditIp::dialogReturnInAddressFieldDoesNothing()
{
    NetWorkDialog dialog;
    // The checks rely on isVisible(), which is true only after the dialog has been shown.
    dialog.show();
    auto *address = dialog.findChild<QLineEditIP *>(QStringLiteral("lineEdit_net"));
    auto *port = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_num"));
    QTest::keyClick(address, Qt::Key_Return);
    QTest::keyClick(address, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(port, Qt::Key_Escape);        // the port field keeps the dialog's keys
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Creates the application object that widgets and the clipboard need, then runs the private slots
// in the order they are declared. The moc include after it is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TestLineEditIp)
#include "tst_lineeditip.moc"
