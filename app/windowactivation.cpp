/*
 * Restores, raises and focuses a window.
 */
#include "windowactivation.h"

#include <QWidget>
#include <QWindow>

void bringWindowToFront(QWidget *window)
{
    // An exact match: minimised plus maximised skips showNormal(), which would drop the maximised
    // state.
    if (window->windowState() == Qt::WindowMinimized)
        window->showNormal();
    window->raise();
    window->activateWindow();
    // Null before the native window exists.
    if (QWindow *handle = window->windowHandle())
        handle->requestActivate();
}
