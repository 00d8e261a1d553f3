#ifndef PAGEDRESSING_H
#define PAGEDRESSING_H

// The looks every page gives its combo-box popups and its sideways scroll bar.

class QComboBox;
class QScrollArea;
class QWidget;

// Gives the box a styled popup list (translucent, frameless, blue) whose
// items are drawn without a focus frame.
void dressComboPopup(QComboBox *box);
// Dresses every combo box below root.
void dressComboPopups(QWidget *root);
// The dark horizontal scroll bar of the pages' scrolling panel rows.
void dressPageScrollBar(QScrollArea *area);

#endif // PAGEDRESSING_H
