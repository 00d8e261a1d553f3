/*
 * Adjusts a copy of the style option and lets QItemDelegate do the drawing.
 */
#include "itemdelegate.h"

#include <QDebug>

ItemDelegate::ItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

ItemDelegate::~ItemDelegate()
{
    qDebug("delegate is not existed");
}

void ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyleOptionViewItem look(option);
    // QItemDelegate draws its focus frame only when this flag is set, so clearing it removes the
    // frame.
    look.state &= ~QStyle::State_HasFocus;
    look.palette.setBrush(QPalette::All, QPalette::Highlight, QBrush(QColor(0, 0, 0, 90)));
    look.palette.setBrush(QPalette::All, QPalette::Text, QBrush(QColor(0, 0, 0)));
    QItemDelegate::paint(painter, look, index);
}
