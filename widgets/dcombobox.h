#ifndef DCOMBOBOX_H
#define DCOMBOBOX_H

#include <QComboBox>

// Combo box of the page forms: the mouse wheel never changes the current
// item, and the popup list has the program's look.
class DComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DComboBox(QWidget *parent = nullptr);
    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    bool popupDressed = false;
};

#endif // DCOMBOBOX_H
