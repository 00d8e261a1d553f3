/*
 * Gives a list view its scroll bar look and policies, all in the constructor.
 */
#include "dlistview.h"

#include <QScrollBar>

namespace {
// A 14 px transparent track with room for the arrow images at both ends and a
// translucent black handle; line buttons and page areas are invisible.
const char scrollBarSheet[] =
    "QScrollBar:vertical    {        width:14px;        background:rgba(68,68,68,0%);        margin:0px 0px 0px 0px ;        padding-top:14px;        padding-bottom:14px;    }"
    "    QScrollBar::handle:vertical    {        width:10px;background:rgba(0,0,0,25%);        margin:0px 2px;        border-radius:4px;        min-height:20;    }"
    "    QScrollBar::handle:vertical:hover    {        background:rgba(0,0,0,50%);     }"
    "    QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical    {        border:2px solid rgba(255,255,255,0);        background-color: rgba(255,255,255,0);    }"
    "    QScrollBar::add-line:vertical:hover,QScrollBar::sub-line:vertical:hover    {        border:1px solid rgba(255,255,255,0);    }"
    "    QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical    {        background:rgba(0,0,0,0%);        border-radius:5px;    }"
    "    QScrollBar::handle:vertical:pressed    {         background:rgba(0,0,0,50%)    }"
    "    QScrollBar::up-arrow:vertical    {        border-image: url(:/new/prefix1/image/up.png);        subcontrol-position:top;    }"
    "    QScrollBar::down-arrow:vertical    {        border-image: url(:/new/prefix1/image/down.png);        subcontrol-position:bottom;     }";
}

// Everything is set once here; later changes to the sheet constant reach only lists built
// afterwards.
DListView::DListView(QWidget *parent)
    : QListView(parent)
{
    // The sheet goes on the scroll bar and not on the list, so the items keep their own style. Its
    // arrow images are loaded from resource paths, which must be built into the program.
    verticalScrollBar()->setStyleSheet(QString::fromLatin1(scrollBarSheet));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Items wider than the list run past its right edge, with no bar to reach them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
