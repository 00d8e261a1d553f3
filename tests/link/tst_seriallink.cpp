/*
 * Checks which serial ports count as a CH340 bridge, and how the link opens over one, falls back
 * to TCP and ends when the bridge vanishes. The port list comes from a source each test sets
 * through useBridge(), and cleanup() empties it again because the source outlives the test. A
 * pseudo-terminal pair stands in for the cable: the link opens the bridge end, while the fixture's
 * mixer or a plain QSerialPort sits on the device end. Without socat there is no pair, and the
 * tests that need one skip themselves.
 */
#include <QSerialPort>
#include <QtTest>

#include "ch340ports.h"
#include "handframes.h"
#include "linkfixture.h"
#include "ptypair.h"

namespace {

// An id of -1 means the port reports none: the flag stays false and qMax stores 0, where a bare
// cast to quint16 would give 0xFFFF.
SerialPortEntry entry(const QString &name, const QString &description,
                      int vendorId = -1, int productId = -1)
{
    SerialPortEntry port;
    port.portName = name;
    port.description = description;
    port.hasVendorId = vendorId >= 0;
    port.vendorId = quint16(qMax(0, vendorId));
    port.hasProductId = productId >= 0;
    port.productId = quint16(qMax(0, productId));
    return port;
}

} // namespace

class TestSerialLink : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests that leave the pair intact; pulledBridgeEndsTheLink() kills its pair and
    // so starts one of its own.
    PtyPair pty;
    QString bridgePath;    // empty without socat
    QString devicePath;

    void useBridge(const QList<SerialPortEntry> &ports)
    {
        // The list is captured by value, because the source may still be asked after the caller's
        // list is gone.
        setSerialPortSource([ports] { return ports; });
    }

private slots:
    void initTestCase()
    {
        // From here on the ports of the machine running the tests stay out of sight, so a real
        // bridge plugged into it cannot change a result.
        setSerialPortSource([] { return QList<SerialPortEntry>(); });
        // A plain return, not QSKIP: skipping in initTestCase() would skip the whole class, and
        // the filter and order tests need no socat.
        if (!PtyPair::available())
            return;
        QVERIFY(pty.start());
        bridgePath = pty.bridgePath;
        devicePath = pty.devicePath;
    }

    void cleanup()
    {
        setSerialPortSource([] { return QList<SerialPortEntry>(); });
    }

    // Either sign is enough: the description with CH340 in capitals, or the vendor and product ids
    // together. One id alone, or the right vendor with another product, is not.
    void ch340Filter_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("vendorId");
        QTest::addColumn<int>("productId");
        QTest::addColumn<bool>("bridge");
        QTest::newRow("description") << "USB-SERIAL CH340" << -1 << -1 << true;
        QTest::newRow("linux description, bridge ids") << "USB2.0-Serial" << 0x1A86 << 0x7523 << true;
        QTest::newRow("linux description, no ids") << "USB2.0-Serial" << -1 << -1 << false;
        QTest::newRow("lower case") << "usb-serial ch340" << -1 << -1 << false;
        QTest::newRow("CH341 ids") << "USB2.0-Serial" << 0x1A86 << 0x5523 << false;
        QTest::newRow("vendor only") << "" << 0x1A86 << -1 << false;
        QTest::newRow("other bridge") << "FT232R USB UART" << 0x0403 << 0x6001 << false;
    }

    void ch340Filter()
    {
        QFETCH(QString, description);
        QFETCH(int, vendorId);
        QFETCH(int, productId);
        QFETCH(bool, bridge);
        QCOMPARE(isCh340Port(entry(QStringLiteral("ttyUSB0"), description, vendorId, productId)), bridge);
    }

    // ttyUSB3 is listed before ttyUSB1 and must stay so: the names keep the order of the source
    // and are not sorted.
    void portNamesInSystemOrder()
    {
        useBridge({entry("ttyS0", "ttyS0"), entry("ttyUSB3", "USB-SERIAL CH340"),
                   entry("ttyACM0", "Arduino", 0x2341, 0x0043),
                   entry("ttyUSB1", "USB2.0-Serial", 0x1A86, 0x7523)});
        QCOMPARE(ch340PortNames(), QStringList({"ttyUSB3", "ttyUSB1"}));
    }

    void serialLinkCarriesFrames()
    {
        if (bridgePath.isEmpty())
            QSKIP("socat is not installed");
        LinkFixture f;
        // The mixer has to be on the device end before open(), which probes the port and takes it
        // only if it is answered.
        QVERIFY(f.mixer.serveSerialPort(devicePath));
        // The first entry passes the filter but cannot be opened, so the link has to go on to the
        // next bridge in the list.
        useBridge({entry(QStringLiteral("/dev/null-no-such-port"), "USB-SERIAL CH340"),
                   entry(bridgePath, "USB2.0-Serial", 0x1A86, 0x7523)});

        QCOMPARE(f.open(), int(LinkSerialOpen));
        QVERIFY(f.link->linkOpen);
        QCOMPARE(f.mixer.connectionCount(), 0);   // TCP was not tried

        f.setPollInterval(10);
        const QByteArray hello = handSystemFrame('0', 0x7F);
        f.write(QByteArray::fromHex("658230"), hello);
        QVERIFY(f.mixer.waitForFrames(1));
        QCOMPARE(f.mixer.frames().first(), hello);
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkSerialOpen, LinkAcknowledged}));
        QTRY_VERIFY(f.recorder.allRead().contains(QByteArray::fromHex("6582307f")));

        f.close();
        QVERIFY(!f.link->linkOpen);
    }

    // A bridge that does not answer the probe is given up for TCP.
    void silentBridgeFallsBackToNetwork()
    {
        if (bridgePath.isEmpty())
            QSKIP("socat is not installed");
        LinkFixture f;
        QSerialPort device(devicePath);
        QVERIFY(device.open(QIODevice::ReadWrite));
        int probes = 0;
        // Counts the 5A bytes and not the reads, since several probes may arrive in one read.
        connect(&device, &QIODevice::readyRead, [&] { probes += device.readAll().count(char(0x5A)); });
        useBridge({entry(bridgePath, "USB-SERIAL CH340")});

        QCOMPARE(f.open(), int(LinkNetworkOpen));
        QCOMPARE(probes, 5);
        QCOMPARE(f.mixer.connectionCount(), 1);

        // Frames now go over TCP only.
        const QByteArray fader = handParamFrame(2, 0x01, 190);
        f.write(handParamPattern(fader), fader);
        QVERIFY(f.mixer.waitForFrames(1));
        QTest::qWait(20);
        QCOMPARE(probes, 5);
    }

    void pulledBridgeEndsTheLink_data()
    {
        QTest::addColumn<int>("pollMs");   // the poll interval once the link is up; 0: no polls
        QTest::newRow("polled") << 10;
        QTest::newRow("not polled: the failing port wakes the link") << 0;
    }

    // A bridge pulled out while the link is open (its pseudo-terminals vanish
    // with socat): the link ends with the time-out status, at once and not
    // only at the next poll.
    void pulledBridgeEndsTheLink()
    {
        QFETCH(int, pollMs);
        if (bridgePath.isEmpty())
            QSKIP("socat is not installed");
        PtyPair pair;
        QVERIFY(pair.start());
        LinkFixture f;
        QVERIFY(f.mixer.serveSerialPort(pair.devicePath));
        useBridge({pair.bridgeEntry()});
        QCOMPARE(f.open(), int(LinkSerialOpen));
        // Polling runs until the hello is acknowledged, so both rows start the pull from the same
        // two statuses; only then does the row's own interval apply.
        f.setPollInterval(10);
        f.write(QByteArray::fromHex("658230"), handSystemFrame('0', 0x7F));
        QTRY_COMPARE(f.recorder.statuses, QList<int>({LinkSerialOpen, LinkAcknowledged}));
        f.setPollInterval(pollMs);

        pair.kill();
        QTRY_COMPARE(f.recorder.statuses,
                     QList<int>({LinkSerialOpen, LinkAcknowledged, LinkTimeout}));
        QVERIFY(!f.link->linkOpen);
        // Writes go nowhere now, and nothing more is reported.
        f.write(QByteArray::fromHex("658230"), handSystemFrame('0', 0x7F));
        // Leaves time for a late or repeated report to arrive, which would make the count 4.
        QTest::qWait(50);
        QCOMPARE(f.recorder.statuses.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
