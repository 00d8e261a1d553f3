#include "dabout.h"

#include "mixermodel.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QVBoxLayout>

DAbout::DAbout(QWidget *parent)
    : QDialog(parent), ui(new Widgets)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DAbout"));
    resize(255, 120);
    setMinimumSize(255, 120);
    setMaximumSize(255, 120);

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->textBrowser = new QTextBrowser(this);
    ui->textBrowser->setObjectName(QStringLiteral("textBrowser"));
    QFont font;
    font.setPointSize(12);
    font.setWeight(50);
    font.setKerning(true);
    ui->textBrowser->setFont(font);
    ui->textBrowser->setStyleSheet(QStringLiteral(
            "QTextBrowser\n{\n\tbackground-color: rgba(255, 255, 255,0);\n\tborder:0px;\n}"));
    ui->verticalLayout->addWidget(ui->textBrowser);

    ui->textBrowser->setPlainText(
            QCoreApplication::translate("QLabel", "型号：") + QStringLiteral("Ostrell Zuvidez\n\n")
            + QCoreApplication::translate("QLabel", "版本：") + versionText + QStringLiteral("\n\n")
            + QCoreApplication::translate("QLabel", "日期：") + dateText);
}

DAbout::~DAbout()
{
    delete ui;
}
