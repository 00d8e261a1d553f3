#ifndef DLISTVIEW_H
#define DLISTVIEW_H

#include <QListView>

// Popup list of the combo boxes, with a slim styled vertical scroll bar whose
// arrows are drawn from the resource images.
class DListView : public QListView
{
    Q_OBJECT

public:
    explicit DListView(QWidget *parent = nullptr);
};

#endif // DLISTVIEW_H
