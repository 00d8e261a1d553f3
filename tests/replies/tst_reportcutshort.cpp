// The real main window against the fake mixer over 127.0.0.1 while the line
// cuts an effect report short by one or two bytes: what follows it (level
// reports, the answer to a change, or nothing) would complete it to its
// length, and none of it reaches the model. A whole report does, at once,
// also with junk or a reply that lost its first byte after it; only one
// that ends in 65 or 39 waits for the byte after it, or its time, and is
// given up when the two spell the start of a reply. The link's clock stands
// still unless the test moves it.

#include <QAbstractButton>
#include <QSignalSpy>
#include <QtTest>

#include "devicesession.h"
#include "drivenclock.h"
#include "mixermodel.h"
#include "replyfixture.h"
#include "replytable.h"
#include "selectview.h"

#include <memory>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Report data of in-range values first, first + 1, ... (a state report's
// foot switch 2 or 3): a report of another first value writes other bytes.
QByteArray reportData(const QByteArray &head, int size, int first)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((first + i) % 0x70);
    if (head.endsWith('\x2a'))
        data[0] = char(2 + first % 2);
    return data;
}

} // namespace

class TestReportCutShort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reportCutShortWritesNothing_data();
    void reportCutShortWritesNothing();

private:
    QPair<int, int> meters() const { return WindowParts::meters(s->window->findChild<SelectView *>()); }

    std::unique_ptr<DrivenClock> clock;
    std::unique_ptr<DeviceSession> s;
    int rows = 0;     // each row's report holds values of its own
    int levels = 0;   // each row's level reports move the meters somewhere new
};

void TestReportCutShort::initTestCase()
{
    clock = std::make_unique<DrivenClock>();
    s = std::make_unique<DeviceSession>();
    QVERIFY(s->isValid());
    QVERIFY(s->connectDevice());
}

void TestReportCutShort::cleanupTestCase()
{
    s.reset();
    clock.reset();
}

void TestReportCutShort::reportCutShortWritesNothing_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("size");         // data bytes
    QTest::addColumn<int>("cut");          // bytes the line lost at its end; 0: whole
    QTest::addColumn<char>("last");        // the whole report's last byte; 0: its own value
    QTest::addColumn<QString>("after");    // what the mixer sends next

    const struct {
        const char *name;
        QByteArray head;
        int size;
    } reports[] = {
        {"0C F6", hex("65820cf6"), 11},
        {"0D F7", hex("65820df7"), 8},
        {"0A 2A 2B", hex("65820a2a2b"), 43},
        {"0C 2A", hex("65820c2a"), 44},
    };
    for (const auto &r : reports) {
        for (int cut : {0, 1, 2}) {
            for (const char *after : {"level reports", "an answer", "nothing"}) {
                QTest::addRow("%s %s, %s after it", r.name,
                              cut ? qPrintable(QString("cut by %1").arg(cut)) : "whole", after)
                    << r.head << r.size << cut << char(0) << QString(after);
            }
        }
    }
    // Whole, with what can or cannot have been cut from the reply after it.
    const struct {
        const char *name;
        char byte;
    } endings[] = {{"", 0}, {" ending in 65", char(0x65)}, {" ending in 39", char(0x39)}};
    for (const auto &e : endings) {
        for (const char *after : {"a stray byte", "a hello that lost its first byte",
                                  "a level report that lost its first byte"}) {
            QTest::addRow("0D F7%s whole, %s after it", e.name, after)
                << hex("65820df7") << 8 << 0 << e.byte << QString(after);
        }
        if (e.byte) {
            for (const char *after : {"level reports", "nothing"}) {
                QTest::addRow("0D F7%s whole, %s after it", e.name, after)
                    << hex("65820df7") << 8 << 0 << e.byte << QString(after);
            }
        }
    }
}

void TestReportCutShort::reportCutShortWritesNothing()
{
    QFETCH(QByteArray, head);
    QFETCH(int, size);
    QFETCH(int, cut);
    QFETCH(char, last);
    QFETCH(QString, after);
    QSignalSpy effectChanges(s->window.get(), &MainWindow::FxModeChange);
    const EffectSnapshot before;
    QByteArray report = head + reportData(head, size, ++rows);
    if (last)
        report[report.size() - 1] = last;
    const QByteArray sent = report.left(report.size() - cut);
    const bool mayBeShort = cut == 0 && (report.endsWith('\x65') || report.endsWith('\x39'));
    // The line's bytes after the report, and whether they and its last byte
    // spell the start of a reply.
    bool spellsHead = false;

    // Levels each row shows anew, within what the meters' first segment shows.
    ++levels;
    const QPair<int, int> shown(1 + levels % 40, 41 + levels % 40);
    const QByteArray levelData = QByteArray(1, char(shown.first)) + char(shown.second);
    if (after == "level reports") {
        s->mixer.sendRaw(sent + hex("39b5") + levelData);
        QTRY_COMPARE(meters(), shown);
    } else if (after == "an answer") {
        s->mixer.sendRaw(sent);
        // The mute's answer follows the report: it is read, and the frame
        // behind the mute goes out.
        s->find<QAbstractButton>("toolButton_mute_CH1")->click();
        QVERIFY(s->sendMarker());
    } else if (after == "nothing") {
        s->mixer.sendRaw(sent);
        QVERIFY(clock->waitForPolls(3));
        if (mayBeShort) {
            // It waits for the byte after it, or its time.
            QVERIFY(EffectSnapshot() == before);
            clock->advance(ReplyWaitMs + 1);
        }
    } else if (after == "a stray byte") {
        s->mixer.sendRaw(sent + hex("00"));
    } else if (after == "a hello that lost its first byte") {
        spellsHead = report.endsWith('\x65');
        s->mixer.sendRaw(sent + hex("82307f"));
    } else {
        // The level report the report's last byte begins is shown.
        spellsHead = report.endsWith('\x39');
        s->mixer.sendRaw(sent + hex("b5") + levelData);
        if (spellsHead)
            QTRY_COMPARE(meters(), shown);
    }
    QVERIFY(clock->waitForPolls(3));

    if (cut > 0 || spellsHead) {
        QVERIFY(EffectSnapshot() == before);
        QCOMPARE(effectChanges.count(), 0);
    } else {
        QVERIFY(!(EffectSnapshot() == before));
        QCOMPARE(effectChanges.count(), 1);
    }
    QVERIFY(s->boxes.texts.isEmpty());
    // A level report, read whole, keeps the session alive for the next row.
    s->mixer.sendLevels(0, 0);
    QTRY_COMPARE(meters(), qMakePair(0, 0));
}

QTEST_MAIN(TestReportCutShort)
#include "tst_reportcutshort.moc"
