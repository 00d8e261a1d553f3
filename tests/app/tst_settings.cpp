#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include "settings.h"
#include "workdir.h"

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dir.reset(new TemporaryWorkDir);
        QVERIFY(dir->isValid());
    }

    void cleanup() { dir.reset(); }

    void emptyPathOrKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty key") << settingsFilePath << QString();
        QTest::newRow("empty path") << QString() << QStringLiteral("IP");
    }

    void emptyPathOrKey()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QVERIFY(!writeConfig(path, key, QStringLiteral("1")));
        QVERIFY(!QFile::exists(settingsFilePath));
        QString value = QStringLiteral("stale");
        QVERIFY(!readConfig(path, key, value));
        QCOMPARE(value, QString());
    }

    void missingKeyReadsEmpty()
    {
        QVERIFY(writeConfig(settingsFilePath, QStringLiteral("PORT"), QStringLiteral("8080")));
        QString value = QStringLiteral("stale");
        QVERIFY(readConfig(settingsFilePath, QStringLiteral("language"), value));
        QCOMPARE(value, QString());
    }

    void writtenValueIsInTheFileAtOnce()
    {
        QVERIFY(writeConfig(settingsFilePath, QStringLiteral("IP"), QStringLiteral("127.0.0.1")));
        // A second reader, as a program started right afterwards would be.
        QSettings other(settingsFilePath, QSettings::IniFormat);
        QCOMPARE(other.value(QStringLiteral("config/IP")).toString(), QStringLiteral("127.0.0.1"));
        QFile file(settingsFilePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("[config]"));
        QVERIFY(text.contains("IP=127.0.0.1"));
    }

    void valuesStayText()
    {
        QVERIFY(writeConfig(settingsFilePath, QStringLiteral("language"), QStringLiteral("1")));
        QString value;
        QVERIFY(readConfig(settingsFilePath, QStringLiteral("language"), value));
        QCOMPARE(value, QStringLiteral("1"));
    }

private:
    QScopedPointer<TemporaryWorkDir> dir;
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
