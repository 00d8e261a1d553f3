#ifndef NETWORKDIALOG_H
#define NETWORKDIALOG_H

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QLineEditIP;
class QVBoxLayout;

// Edits the device's IPv4 address and TCP port; OK stores both in the model
// and in the settings file. Nothing is validated.
class NetWorkDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NetWorkDialog(QWidget *parent = nullptr);
    ~NetWorkDialog() override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_buttonBox_clicked(QAbstractButton *button);

private:
    void fitToFonts(const QFont &labelFont);

    struct Widgets
    {
        QVBoxLayout *verticalLayout;
        QHBoxLayout *horizontalLayout;
        QLabel *label_T_IP;
        QLineEditIP *lineEdit_net;
        QHBoxLayout *horizontalLayout_2;
        QLabel *label_T_PORT;
        QLineEdit *lineEdit_num;
        QDialogButtonBox *buttonBox;
    };
    Widgets *ui;
};

#endif // NETWORKDIALOG_H
