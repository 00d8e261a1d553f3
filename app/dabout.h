#ifndef DABOUT_H
#define DABOUT_H

#include <QDialog>

class QTextBrowser;
class QVBoxLayout;

// Fixed-size box showing the model name, version and date, sized to show
// them whole.
class DAbout : public QDialog
{
    Q_OBJECT
public:
    explicit DAbout(QWidget *parent = nullptr);
    ~DAbout() override;

private:
    void fitToText();

    struct Widgets
    {
        QVBoxLayout *verticalLayout;
        QTextBrowser *textBrowser;
    };
    Widgets *ui;
};

#endif // DABOUT_H
