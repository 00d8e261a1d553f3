#ifndef WINDOWACTIVATION_H
#define WINDOWACTIVATION_H

class QWidget;

// Brings a top-level window to the front with the keyboard focus: a window
// that is only minimised is shown normal first.
void bringWindowToFront(QWidget *window);

#endif // WINDOWACTIVATION_H
