#ifndef TEXTROOM_H
#define TEXTROOM_H

// The texts a widget tree shows and the room each one gets. One walk over the
// visible widgets collects every label, button, check and radio box text,
// every combo item, group-box title, tab caption, line edit text and text
// edit document with where its ink falls (the widget's own font, alignment
// and style) and the part of the widget it may be drawn in; the faults are
// the texts that do not fit their room, texts of different widgets that are
// shown at once and overlap, and group boxes whose frame is cut off.

#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

class QStackedWidget;
class QWidget;

struct ShownText
{
    const QWidget *widget;
    QString text;
    // The coordinates of the rectangles: the page, or the content of the
    // scroll area the widget sits in (scrolling brings all of it into view).
    const QWidget *space;
    QRect ink;        // where the text's ink falls
    QRect room;       // the widget's text area, less what its ancestors cut off
    QRect painted;    // the widget's part that is drawn at all
    bool heightCounts;
    // The stacked pages the widget sits on: shown at once with another text
    // only where both sit on the same page of every stack they share.
    QVector<QPair<const QStackedWidget *, int>> pages;
};

struct ShownForm
{
    QVector<ShownText> texts;
    QStringList cutBoxes;   // group boxes whose frame an ancestor cuts off
};

// Every text shown in root; walks each page of every stack and tab widget.
ShownForm walkForm(QWidget *root);

// One line per text cut by its room, per pair of overlapping texts and per
// box cut off.
QStringList formFaults(const ShownForm &form);

#endif // TEXTROOM_H
