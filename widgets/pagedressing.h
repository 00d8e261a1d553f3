#ifndef PAGEDRESSING_H
#define PAGEDRESSING_H

// The looks every page gives its combo-box popups and its sideways scroll bar.

class QComboBox;
class QScrollArea;
class QWidget;

// Gives the box a styled popup list (translucent, frameless, blue) whose
// items are drawn without a focus frame. DComboBox does it on its first popup.
void dressComboPopup(QComboBox *box);
// The dark horizontal scroll bar of the pages' scrolling panel rows.
void dressPageScrollBar(QScrollArea *area);

#endif // PAGEDRESSING_H
