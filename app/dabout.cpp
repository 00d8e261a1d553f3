#include "dabout.h"

#include "mixermodel.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

#include <memory>

namespace {

const QSize minimumBoxSize(255, 120);

} // namespace

DAbout::DAbout(QWidget *parent)
    : QDialog(parent), ui(new Widgets)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DAbout"));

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
    fitToText();
}

DAbout::~DAbout()
{
    delete ui;
}

// The box is 255 x 120 where its three lines fit; at 12 pt this platform's
// fonts may need more room (the date line would fall below the fold and a
// scroll bar would show), so the box grows to the text's unwrapped size and
// stays fixed at that.
void DAbout::fitToText()
{
    ensurePolished();   // the browser's frame as its sheet draws it
    std::unique_ptr<QTextDocument> text(ui->textBrowser->document()->clone());
    text->setTextWidth(-1);
    const QMargins margins = ui->verticalLayout->contentsMargins();
    const int frame = 2 * ui->textBrowser->frameWidth();
    const QSize needed(qCeil(text->size().width()) + frame + margins.left() + margins.right(),
                       qCeil(text->size().height()) + frame + margins.top() + margins.bottom());
    setFixedSize(minimumBoxSize.expandedTo(needed));
}
