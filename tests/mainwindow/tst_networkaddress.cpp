// The device address from the settings file and the network dialog reaches
// only the host it names: fake mixers wait on the loopback addresses that a
// misreading ("010" as octal 8, "127.1" as 127.0.0.1) would reach instead.

#include <QAction>
#include <QDialogButtonBox>
#include <QHostAddress>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <map>
#include <memory>

#include "ch340ports.h"
#include "fakemixer.h"
#include "mainwindow.h"
#include "mixermodel.h"
#include "modalanswerer.h"
#include "networkdialog.h"
#include "qlineeditip.h"
#include "settings.h"
#include "workdir.h"

namespace {

const QString connectionError = QStringLiteral("连接出错，请检查相应的接口、IP地址或端口号!");
const int linkAttemptMs = 15000;   // three connection waits and five checks, on a busy machine

// Fake mixers on several loopback addresses, all on one port.
struct LoopbackMixers
{
    // Listens on every address; false when no common free port was found.
    bool listen(const QStringList &addresses)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            mixers.clear();
            quint16 port = 0;
            bool all = true;
            for (const QString &address : addresses) {
                auto mixer = std::make_unique<FakeMixer>();
                all = mixer->listen(QHostAddress(address), port);
                if (!all)
                    break;
                port = mixer->port();
                mixers[address] = std::move(mixer);
            }
            if (all)
                return true;
        }
        return false;
    }

    quint16 port() const { return mixers.begin()->second->port(); }

    // The addresses that accepted a connection.
    QStringList reached() const
    {
        QStringList list;
        for (const auto &entry : mixers) {
            if (entry.second->connectionCount() > 0)
                list << entry.first;
        }
        return list;
    }

    std::map<QString, std::unique_ptr<FakeMixer>> mixers;
};

} // namespace

class TestNetworkAddress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Never probe the serial ports of the machine running the tests.
        setSerialPortSource([] { return QList<SerialPortEntry>(); });
    }

    void settingsAddressReachesOnlyItsHost_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QStringList>("listening");
        QTest::addColumn<QString>("reached");   // empty: the connection error, nobody reached
        const QStringList misread{ "127.0.0.1", "127.0.0.8" };
        const QStringList all = misread + QStringList{ "127.0.0.10" };
        QTest::newRow("010 is not octal 8") << "127.0.0.010" << misread << "";
        QTest::newRow("010 is 10") << "127.0.0.010" << all << "127.0.0.10";
        QTest::newRow("three-digit octets") << "127.000.000.010" << all << "127.0.0.10";
        QTest::newRow("two parts") << "127.1" << all << "";
        QTest::newRow("three parts") << "127.0.1" << all << "";
        QTest::newRow("one number") << "2130706433" << all << "";
        QTest::newRow("hex octet") << "127.0.0.0x8" << all << "";
        // Connecting to "this host" would reach the mixer listening here.
        QTest::newRow("0.0.0.0 is no device") << "0.0.0.0" << misread << "";
    }

    void settingsAddressReachesOnlyItsHost()
    {
        QFETCH(QString, ip);
        QFETCH(QStringList, listening);
        QFETCH(QString, reached);
        LoopbackMixers mixers;
        QVERIFY(mixers.listen(listening));
        TemporaryWorkDir dir;
        QVERIFY(dir.isValid());
        {
            QSettings ini(settingsFilePath, QSettings::IniFormat);
            ini.setValue(QStringLiteral("config/IP"), ip);
            ini.setValue(QStringLiteral("config/PORT"), QString::number(mixers.port()));
        }
        ModalAnswerer boxes;
        MainWindow window;
        window.findChild<QAction *>(QStringLiteral("action_C"))->trigger();

        // The attempt ends in the connection error or in a connection.
        QVERIFY(QTest::qWaitFor([&] {
            return boxes.texts.contains(connectionError) || !mixers.reached().isEmpty();
        }, linkAttemptMs));
        QCOMPARE(mixers.reached(), reached.isEmpty() ? QStringList() : QStringList{ reached });
        QCOMPARE(boxes.texts.contains(connectionError), reached.isEmpty());
    }

    // A complete address is saved in its plain form, the form the link reads;
    // an incomplete one as typed, for the link to refuse.
    void dialogSavesPlainAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("three-digit octets") << "192.168.001.010" << "192.168.1.10";
        QTest::newRow("leading zeros everywhere") << "010.000.000.001" << "10.0.0.1";
        QTest::newRow("plain") << "192.168.1.100" << "192.168.1.100";
        QTest::newRow("incomplete") << "127.1" << "127.1";
    }

    void dialogSavesPlainAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        TemporaryWorkDir dir;
        QVERIFY(dir.isValid());
        deviceIp = QString();
        NetWorkDialog dialog;
        auto *address = dialog.findChild<QLineEditIP *>(QStringLiteral("lineEdit_net"));
        QVERIFY(address);
        QTest::keyClicks(address, typed);
        QCOMPARE(address->address(), typed);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(deviceIp, saved);
        QString stored;
        QVERIFY(readConfig(settingsFilePath, QStringLiteral("IP"), stored));
        QCOMPARE(stored, saved);
    }
};

QTEST_MAIN(TestNetworkAddress)
#include "tst_networkaddress.moc"
