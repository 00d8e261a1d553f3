#include "dcombobox.h"

#include "pagedressing.h"

#include <QWheelEvent>

DComboBox::DComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void DComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void DComboBox::showPopup()
{
    // The popup list is dressed when it first opens: building it costs more
    // than the rest of the box, and most boxes are never opened in a session.
    if (!popupDressed) {
        dressComboPopup(this);
        popupDressed = true;
    }
    QComboBox::showPopup();
}
