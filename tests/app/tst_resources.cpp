#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QtTest>

#include "translation.h"

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void imageLoads_data()
    {
        QTest::addColumn<QString>("path");
        const char *const names[] = {
            "Z31.ico", "Wifi-128.png", "ic_usb.png", "up.png", "down.png", "STGEQ_Fader_H.png",
            "STGEQ_Fader_Red.png", "Fader.png", "Fader_hover .png", "arrow_sans_down_black.png",
            "button2.png"
        };
        for (const char *name : names)
            QTest::newRow(name) << QStringLiteral(":/new/prefix1/image/") + QLatin1String(name);
    }

    void imageLoads()
    {
        QFETCH(QString, path);
        QVERIFY(QFile::exists(path));
        QPixmap pixmap(path);
        QVERIFY2(!pixmap.isNull(), qPrintable(path));
    }

    void translationLoads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // The Chinese file holds only the texts shown differently from their source.
        QTest::newRow("ch") << ChineseQm << QStringLiteral("正在操作48V？")
                            << QStringLiteral("正在操作48V!");
        QTest::newRow("en") << EnglishQm << QStringLiteral("请连接后再操作!")
                            << QStringLiteral("Please connect before operating!");
    }

    void translationLoads()
    {
        QFETCH(QString, path);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        InstalledTranslation translation(path);
        QVERIFY(translation.isInstalled());
        QCOMPARE(QLabel::tr(source.toUtf8().constData()), expected);
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
