// The one reading of a device address text that the link and the network
// dialog share: four decimal octets, nothing the system's parsers also take.

#include <QHostAddress>
#include <QtTest>

#include "deviceaddress.h"

// Runs each address text through parseDeviceIp and then parseDeviceAddress, and checks that both
// accept or refuse it alike. Qt Test calls ipText once for each row that ipText_data adds, and the
// two share only the row's columns. An empty second column marks a refusal, for which the outputs
// must keep the values they had before the call.
class TestDeviceAddress : public QObject
{
    Q_OBJECT

private slots:
    void ipText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");   // the address read; empty: refused
        QTest::newRow("plain") << "192.168.1.100" << "192.168.1.100";
        // Parsers that follow the C convention take a leading zero as octal, so 010 would give 8;
        // here it must give 10.
        QTest::newRow("leading zero is decimal") << "127.0.0.010" << "127.0.0.10";
        QTest::newRow("three-digit octets") << "192.168.001.010" << "192.168.1.10";
        QTest::newRow("08 and 09") << "10.08.09.1" << "10.8.9.1";
        // The value of an octet is limited, not its number of digits.
        QTest::newRow("many zeros") << "0000000010.0.0.1" << "10.0.0.1";
        QTest::newRow("last below broadcast") << "255.255.255.254" << "255.255.255.254";
        QTest::newRow("below multicast") << "223.255.255.255" << "223.255.255.255";
        QTest::newRow("above multicast") << "240.0.0.1" << "240.0.0.1";
        // No device: this host, the limited broadcast, multicast groups.
        QTest::newRow("this host") << "0.0.0.0" << "";
        QTest::newRow("this host, leading zeros") << "000.000.000.000" << "";
        // A first octet of 0 is enough for refusal, whatever the other three hold.
        QTest::newRow("this network") << "0.1.2.3" << "";
        QTest::newRow("broadcast") << "255.255.255.255" << "";
        QTest::newRow("first multicast") << "224.0.0.0" << "";
        QTest::newRow("multicast") << "224.0.0.251" << "";
        QTest::newRow("last multicast") << "239.255.255.255" << "";
        QTest::newRow("blanks around") << " 10.0.0.1 " << "10.0.0.1";
        QTest::newRow("three parts") << "192.168.1" << "";
        QTest::newRow("two parts") << "127.1" << "";
        QTest::newRow("one number") << "2130706433" << "";
        QTest::newRow("five parts") << "1.2.3.4.5" << "";
        QTest::newRow("hex octet") << "0x7f.0.0.1" << "";
        QTest::newRow("hex last octet") << "127.0.0.0x8" << "";
        QTest::newRow("octet above 255") << "127.0.0.256" << "";
        // Too large even for 64 bits, so an overflowing conversion must end in refusal, not in a
        // wrapped value.
        QTest::newRow("long octet above 255") << "127.0.0.99999999999999999999" << "";
        QTest::newRow("empty octet") << "127..0.1" << "";
        QTest::newRow("trailing dot") << "127.0.0.1." << "";
        QTest::newRow("leading dot") << ".127.0.0.1" << "";
        QTest::newRow("sign") << "127.0.0.+1" << "";
        QTest::newRow("blank inside") << "127.0. 0.1" << "";
        QTest::newRow("other script's digits") << QString::fromUtf8("١٢٧.0.0.1") << "";
        QTest::newRow("with port") << "127.0.0.1:8080" << "";
        QTest::newRow("host name") << "localhost" << "";
        QTest::newRow("ipv6") << "::1" << "";
        QTest::newRow("mapped ipv6") << "::ffff:127.0.0.1" << "";
        QTest::newRow("empty") << "" << "";
    }

    void ipText()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        // No row expects this address, so a refused text that still wrote to the output would
        // show.
        const QHostAddress untouched(QStringLiteral("127.0.0.99"));
        QHostAddress address = untouched;
        QCOMPARE(parseDeviceIp(text, address), !plain.isEmpty());
        QCOMPARE(address.toString(), plain.isEmpty() ? untouched.toString() : plain);

        // The link reads the address by the same rule.
        address = untouched;
        // Differs from the 8080 passed below, so the last check can tell a port that was set from
        // one left alone.
        quint16 port = 1;
        QCOMPARE(parseDeviceAddress(text, QStringLiteral("8080"), address, port), !plain.isEmpty());
        QCOMPARE(address.toString(), plain.isEmpty() ? untouched.toString() : plain);
        QCOMPARE(int(port), plain.isEmpty() ? 1 : 8080);
    }
};

QTEST_GUILESS_MAIN(TestDeviceAddress)
#include "tst_deviceaddress.moc"
