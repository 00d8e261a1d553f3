// The real main window against the fake mixer over 127.0.0.1 while the line
// cuts an effect report short by one or two bytes: what follows it (level
// reports, the answer to a change, or nothing) would complete it to its
// length, and none of it reaches the model. A whole report does, also with
// nothing after it once its time is up. The link's clock stands still unless
// the test moves it.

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
    int levels = 0;   // each row's level report moves the meters somewhere new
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
                    << r.head << r.size << cut << QString(after);
            }
        }
    }
}

void TestReportCutShort::reportCutShortWritesNothing()
{
    QFETCH(QByteArray, head);
    QFETCH(int, size);
    QFETCH(int, cut);
    QFETCH(QString, after);
    QSignalSpy effectChanges(s->window.get(), &MainWindow::FxModeChange);
    const EffectSnapshot before;
    const QByteArray report = head + reportData(head, size, ++rows);
    const QByteArray sent = report.left(report.size() - cut);

    if (after == "level reports") {
        ++levels;
        s->mixer.sendRaw(sent + hex("39b5") + char(levels) + char(50 + levels));
        QTRY_COMPARE(meters(), qMakePair(levels, 50 + levels));
    } else if (after == "an answer") {
        s->mixer.sendRaw(sent);
        // The mute's answer follows the report: it is read, and the frame
        // behind the mute goes out.
        s->find<QAbstractButton>("toolButton_mute_CH1")->click();
        QVERIFY(s->sendMarker());
    } else {
        s->mixer.sendRaw(sent);
        QVERIFY(clock->waitForPolls(3));
        // Even whole, a report waits for the byte after it, or its time.
        QVERIFY(EffectSnapshot() == before);
        clock->advance(ReplyWaitMs + 1);
    }
    QVERIFY(clock->waitForPolls(3));

    if (cut > 0) {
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
