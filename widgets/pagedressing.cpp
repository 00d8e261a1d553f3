/*
 * Restyles two parts of a page: a combo box's popup, by giving it a new list view and altering the
 * window around that, and a scroll area's horizontal bar, by a style sheet alone. The two
 * functions share no state.
 */
#include "pagedressing.h"

#include "dlistview.h"
#include "itemdelegate.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const char PopupListSheet[] =
    "QListView{border:1px solid rgb(0, 160, 230); background-color: rgba(0, 160, 230,230);"
    "color:rgb(255,255,255)}";

const char PageScrollBarSheet[] =
    "QScrollBar:horizontal {border: opx;background-color: rgb(60, 60,60);height: 12px;}"
    "QScrollBar::handle:horizontal {background: rgba(0, 0, 0,80);margin: 1px 0px 0px 0px;border-radius:5px;min-width: 20px;}"
    "QScrollBar::handle:horizontal:hover{background: rgba(0,0,0,100);}"
    "QScrollBar::add-line:horizontal {border: 0px;background-color: rgba(255, 255, 255,0);width: 10px;subcontrol-position: right;subcontrol-origin: margin;}"
    "QScrollBar::sub-line:horizontal {border:0px;background-color: rgba(255, 255, 255,0);width: 20px;subcontrol-position: left;subcontrol-origin: margin;}"
    "QScrollBar:left-arrow:horizontal, QScrollBar::right-arrow:horizontal {border: 0px;width: 3px;height: 3px;}"
    "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {background: none;}";

} // namespace

void dressComboPopup(QComboBox *box)
{
    auto *list = new DListView;
    box->setView(list);
    // The list gets this parent, the box's popup container, only through setView, so the order
    // matters. The sheet's alpha of 230 lets the page show through only because this window is
    // translucent.
    QWidget *popup = list->parentWidget();
    popup->setAttribute(Qt::WA_TranslucentBackground);
    // This replaces all the window flags, so Popup has to be named again.
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    list->setStyleSheet(QString::fromLatin1(PopupListSheet));
    list->setItemDelegate(new ItemDelegate(box));
}

void dressPageScrollBar(QScrollArea *area)
{
    area->horizontalScrollBar()->setStyleSheet(QString::fromLatin1(PageScrollBarSheet));
}
