// The main level meter shared by both overview pages: the one mapping of a
// level onto its three bars, and bars that draw at most once per display frame
// however many levels arrive.

#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <climits>

#include "levelmeter.h"

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestLevelMeter : public QObject
{
    Q_OBJECT

    QWidget *window = nullptr;
    QProgressBar *bars[3] = {};
    PaintCounter counter;

    QList<int> shown() const { return {bars[0]->value(), bars[1]->value(), bars[2]->value()}; }
    void show(int level) { showMeterLevel(level, bars[0], bars[1], bars[2]); }

private slots:
    void init()
    {
        // As the pages' forms build them: the top bar first, every bar vertical.
        window = new QWidget;
        auto *column = new QVBoxLayout(window);
        const int ranges[3][2] = {{0, 90}, {90, 120}, {120, 127}};
        for (int i = 2; i >= 0; --i) {
            bars[i] = new QProgressBar(window);
            bars[i]->setOrientation(Qt::Vertical);
            bars[i]->setRange(ranges[i][0], ranges[i][1]);
            bars[i]->setValue(ranges[i][0]);
            bars[i]->setTextVisible(false);
            bars[i]->setFixedSize(15, 100);
            bars[i]->installEventFilter(&counter);
            column->addWidget(bars[i]);
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(50);
        counter.paints = 0;
    }

    void cleanup()
    {
        delete window;
    }

    void segments_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<int>>("segments");   // empty: the meter stays as it was
        QTest::newRow("0 empties") << 0 << QList<int>{0, 90, 120};
        QTest::newRow("90") << 90 << QList<int>{90, 90, 120};
        QTest::newRow("91") << 91 << QList<int>{90, 91, 120};
        QTest::newRow("120") << 120 << QList<int>{90, 120, 120};
        QTest::newRow("121") << 121 << QList<int>{90, 120, 121};
        QTest::newRow("127 full") << 127 << QList<int>{90, 120, 127};
        QTest::newRow("128 no level") << 128 << QList<int>();
        QTest::newRow("255 no level") << 255 << QList<int>();
        QTest::newRow("INT_MAX no level") << INT_MAX << QList<int>();
        QTest::newRow("-1 shows 0") << -1 << QList<int>{0, 90, 120};
        QTest::newRow("INT_MIN shows 0") << INT_MIN << QList<int>{0, 90, 120};
    }

    // The mapping itself, and the bars of a meter that showed 100 before.
    void segments()
    {
        QFETCH(int, level);
        QFETCH(QList<int>, segments);
        const auto mapped = meterSegments(level);
        QCOMPARE(bool(mapped), !segments.isEmpty());
        if (mapped) {
            const QList<int> values{(*mapped)[0], (*mapped)[1], (*mapped)[2]};
            QCOMPARE(values, segments);
        }

        show(100);
        show(level);
        const QList<int> unchanged{90, 100, 120};
        QCOMPARE(shown(), segments.isEmpty() ? unchanged : segments);
    }

    // A burst of levels sets the values at once without drawing anything;
    // the bars are drawn once a frame later, with the last level.
    void burstDrawsOnceAFrameLater()
    {
        for (int i = 0; i < 1000; ++i)
            show(i % 128);
        QCOMPARE(counter.paints, 0);
        QCOMPARE(shown(), (QList<int>{90, 103, 120}));   // 999 % 128 = 103
        QTRY_VERIFY(counter.paints > 0);
        QTest::qWait(100);
        QVERIFY2(counter.paints <= 3, qPrintable(QString::number(counter.paints)));
        QVERIFY(bars[1]->updatesEnabled());
        // Nothing changed, nothing drawn.
        counter.paints = 0;
        show(103);
        QTest::qWait(100);
        QCOMPARE(counter.paints, 0);
    }

    // Levels that keep coming are drawn at most once per display frame.
    void steadyStreamDrawsAtMostOncePerFrame()
    {
        const int frameMs = qCeil(1000 / window->screen()->refreshRate());
        QElapsedTimer clock;
        clock.start();
        int level = 0;
        while (clock.elapsed() < 300) {
            show(91 + level++ % 29);   // the middle bar changes every time
            QCoreApplication::processEvents();
        }
        const int frames = int(clock.elapsed() / frameMs) + 1;
        QVERIFY2(counter.paints <= frames,
                 qPrintable(QStringLiteral("%1 paints in %2 frames").arg(counter.paints).arg(frames)));
        QVERIFY(counter.paints > 0);
    }
};

QTEST_MAIN(TestLevelMeter)
#include "tst_levelmeter.moc"
