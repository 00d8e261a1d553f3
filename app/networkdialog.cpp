#include "networkdialog.h"

#include "deviceaddress.h"
#include "mixermodel.h"
#include "qlineeditip.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QSize dialogSize(255, 120);

} // namespace

NetWorkDialog::NetWorkDialog(QWidget *parent)
    : QDialog(parent), ui(new Widgets)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NetWorkDialog"));

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    QFont labelFont;
    labelFont.setPointSize(9);

    ui->horizontalLayout = new QHBoxLayout;
    ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui->label_T_IP = new QLabel(this);
    ui->label_T_IP->setObjectName(QStringLiteral("label_T_IP"));
    ui->label_T_IP->setFont(labelFont);
    ui->horizontalLayout->addWidget(ui->label_T_IP);
    ui->lineEdit_net = new QLineEditIP(this);
    ui->lineEdit_net->setObjectName(QStringLiteral("lineEdit_net"));
    ui->lineEdit_net->setAlignment(Qt::AlignCenter);
    ui->horizontalLayout->addWidget(ui->lineEdit_net);
    ui->verticalLayout->addLayout(ui->horizontalLayout);

    ui->horizontalLayout_2 = new QHBoxLayout;
    ui->horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui->label_T_PORT = new QLabel(this);
    ui->label_T_PORT->setObjectName(QStringLiteral("label_T_PORT"));
    ui->label_T_PORT->setFont(labelFont);
    ui->horizontalLayout_2->addWidget(ui->label_T_PORT);
    ui->lineEdit_num = new QLineEdit(this);
    ui->lineEdit_num->setObjectName(QStringLiteral("lineEdit_num"));
    ui->lineEdit_num->setStyleSheet(QString());
    ui->lineEdit_num->setMaxLength(6);
    ui->lineEdit_num->setAlignment(Qt::AlignCenter);
    ui->horizontalLayout_2->addWidget(ui->lineEdit_num);
    ui->verticalLayout->addLayout(ui->horizontalLayout_2);

    ui->buttonBox = new QDialogButtonBox(this);
    ui->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    ui->buttonBox->setOrientation(Qt::Horizontal);
    ui->buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ui->verticalLayout->addWidget(ui->buttonBox);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QMetaObject::connectSlotsByName(this);

    setWindowTitle(QCoreApplication::translate("NetWorkDialog", "网络设置"));
    ui->label_T_IP->setText(QCoreApplication::translate("QLabel", "目标IP地址："));
    ui->label_T_PORT->setText(QCoreApplication::translate("QLabel", "目标端口号："));

    fitToFonts(labelFont);

    ui->lineEdit_net->setAddress(deviceIp);
    ui->lineEdit_num->setText(devicePort);
}

NetWorkDialog::~NetWorkDialog()
{
    delete ui;
}

// The dialog is 255 x 120 where its rows fit. With this platform's fonts the
// labels and addresses may need more: the dialog widens to give the address
// editor room for the widest address at the labels' size, the editor then
// fits its 12-point font to the width it gets (the port field takes the same
// font), and the dialog is made as high as its rows in that font need. It
// stays fixed in size.
void NetWorkDialog::fitToFonts(const QFont &labelFont)
{
    ensurePolished();   // sizes as the style sheets draw them
    ui->lineEdit_net->setMinimumWidth(ui->lineEdit_net->widthForAddresses(labelFont));
    setFixedSize(dialogSize.expandedTo(ui->verticalLayout->totalMinimumSize()));
    ui->verticalLayout->activate();

    QFont fieldFont;
    fieldFont.setPointSize(12);
    ui->lineEdit_net->setIpFont(fieldFont);
    ui->lineEdit_num->setFont(fieldFont);
    setFixedHeight(qMax(dialogSize.height(), ui->verticalLayout->totalMinimumSize().height()));
}

void NetWorkDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        return;   // built anew on every opening, so it keeps the texts it was built with
    QDialog::changeEvent(event);
}

void NetWorkDialog::on_buttonBox_clicked(QAbstractButton *button)
{
    if (ui->buttonBox->buttonRole(button) != QDialogButtonBox::AcceptRole)
        return;
    // A complete address is kept in its plain form ("010" as 10), the form the
    // link reads; anything else as typed, for the link to refuse.
    const QString typed = ui->lineEdit_net->address();
    QHostAddress address;
    deviceIp = parseDeviceIp(typed, address) ? address.toString() : typed;
    devicePort = ui->lineEdit_num->text();
    writeConfig(settingsFilePath, QStringLiteral("IP"), deviceIp);
    writeConfig(settingsFilePath, QStringLiteral("PORT"), devicePort);
}
