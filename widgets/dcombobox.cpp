#include "dcombobox.h"

#include <QWheelEvent>

DComboBox::DComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void DComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
