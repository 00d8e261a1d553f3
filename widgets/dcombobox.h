#ifndef DCOMBOBOX_H
#define DCOMBOBOX_H

#include <QComboBox>

// Combo box of the page forms: the mouse wheel never changes the current item.
class DComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DComboBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

#endif // DCOMBOBOX_H
