/*
 * Adjusts three event paths of QDoubleSpinBox and leaves parsing and range checks to it.
 */
#include "ddoublespinbox.h"

#include <QKeyEvent>
#include <QWheelEvent>

DDoubleSpinBox::DDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

bool DDoubleSpinBox::isEnterPressed() const
{
    return enterPressed;
}

void DDoubleSpinBox::stepBy(int steps)
{
    QDoubleSpinBox::stepBy(steps);
    emit editingFinished();
}

void DDoubleSpinBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void DDoubleSpinBox::keyPressEvent(QKeyEvent *event)
{
    // Set before the base class runs, because its Return handling emits editingFinished and slots
    // may ask isEnterPressed().
    enterPressed = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QDoubleSpinBox::keyPressEvent(event);
}
