#include "textroom.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

#include <algorithm>

namespace {

// One text of a widget, in the widget's own coordinates: aligned in box as
// the style draws it, to be drawn whole within room.
struct Text
{
    QString text;
    QFont font;
    QRect box;
    Qt::Alignment alignment;
    bool heightCounts;
    QRect room = box;
    QRect fixedInk = QRect();   // where the widget draws it, when not placed by alignment
};

// The pixels the glyphs cover more than half, with the text aligned in its
// box as the styles draw it; a first glyph's overhang to the left of its pen
// position is left out.
QRect inkIn(const Text &t)
{
    const QFontMetricsF fm(t.font);
    const QRectF box(t.box);
    const qreal width = fm.horizontalAdvance(t.text);
    qreal x = box.left();
    if (t.alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (t.alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    qreal y = box.top() + (box.height() - fm.height()) / 2;
    if (t.alignment & Qt::AlignTop)
        y = box.top();
    else if (t.alignment & Qt::AlignBottom)
        y = box.bottom() - fm.height();
    QRectF ink = fm.tightBoundingRect(t.text).translated(x, y + fm.ascent());
    ink.setLeft(std::max(ink.left(), x));
    return QRect(QPoint(qRound(ink.left()), qRound(ink.top())),
                 QPoint(qRound(ink.right()) - 1, qRound(ink.bottom()) - 1));
}

// A plain-text label draws in its contents less margin and, when framed
// without an indent of its own, half an 'x' on its aligned side.
Text labelText(const QLabel *label)
{
    QRect room = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
    if (indent > 0) {
        const Qt::Alignment a = label->alignment();
        if (a & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (a & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (a & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return {label->text(), label->font(), room, label->alignment(), true};
}

// Buttons centre their text in the contents their sheet (or style) leaves;
// check and radio boxes put it left, beside their indicator.
Text buttonText(const QAbstractButton *button)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        contents = qobject_cast<const QCheckBox *>(button) ? QStyle::SE_CheckBoxContents
                                                           : QStyle::SE_RadioButtonContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    const QRect room = button->style()->subElementRect(contents, &opt, button);
    return {button->text(), button->font(), room, alignment, true};
}

// A line edit draws its text within the area inside its frame and text
// margins, less two pixels on either side, placed by its alignment; a text
// that does not fit there with the cursor is scrolled and cut at one side.
Text lineEditText(const QLineEdit *edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->contentsRect();
    opt.lineWidth = edit->hasFrame()
        ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins margins = edit->textMargins() + QMargins(2, 0, 2, 0);
    const QRect area = edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &opt, edit).marginsRemoved(margins);
    Text t{edit->displayText(), edit->font(), area, edit->alignment(), true};

    const int width = qCeil(QFontMetricsF(edit->font()).horizontalAdvance(t.text)) + 1;
    int x = area.left();
    if (t.alignment & Qt::AlignRight)
        x = area.left() + area.width() - width;
    else if (t.alignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    const QRect glyphs = inkIn(t);
    t.fixedInk = QRect(x, glyphs.top(), width, glyphs.height());
    return t;
}

// A text edit shows its document in the viewport and scrolls what does not
// fit; the document's margins are part of what must fit.
Text textEditText(const QTextEdit *edit)
{
    const QRect viewport = edit->viewport()->geometry();
    Text t{edit->toPlainText(), edit->font(), viewport, Qt::AlignLeft | Qt::AlignTop, true};
    t.fixedInk = QRect(viewport.topLeft(), edit->document()->size().toSize());
    return t;
}

// Any item of a combo box may become the one shown in its edit field, left of
// the arrow.
QVector<Text> comboTexts(const QComboBox *combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                       QStyle::SC_ComboBoxEditField, combo);
    QVector<Text> texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append({combo->itemText(i), combo->font(), field.adjusted(1, 0, -1, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, true, field});
    return texts;
}

// The title sits where the style puts its label; it must stay inside the box.
Text groupBoxTitle(const QGroupBox *box)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.textAlignment = box->alignment();
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt,
                                                     QStyle::SC_GroupBoxLabel, box);
    // The label's rectangle is sized to the text: the room is the box's width.
    return {box->title(), box->font(), label, Qt::AlignCenter, false, box->rect()};
}

// Every tab caption, in the bold face that the selected and hovered tabs take,
// within its tab's text area; a tab only partly inside the bar is cut.
QVector<Text> tabTexts(const QTabBar *bar)
{
    QFont bold = bar->font();
    bold.setBold(true);
    QVector<Text> texts;
    for (int i = 0; i < bar->count(); ++i) {
        QStyleOptionTab opt;
        opt.initFrom(bar);
        opt.rect = bar->tabRect(i);
        opt.text = bar->tabText(i);
        opt.shape = bar->shape();
        if (i == bar->currentIndex())
            opt.state |= QStyle::State_Selected;
        const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
        texts.append({bar->tabText(i), bold, text, Qt::AlignCenter, false,
                      text.intersected(bar->rect())});
    }
    return texts;
}

QVector<Text> textsOf(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty() || label->wordWrap())
            return {};
        return {labelText(label)};
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text().isEmpty() ? QVector<Text>() : QVector<Text>{buttonText(button)};
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return comboTexts(combo);
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text().isEmpty() ? QVector<Text>() : QVector<Text>{lineEditText(edit)};
    if (const auto *edit = qobject_cast<const QTextEdit *>(w))
        return edit->document()->isEmpty() ? QVector<Text>() : QVector<Text>{textEditText(edit)};
    if (const auto *box = qobject_cast<const QGroupBox *>(w))
        return box->title().isEmpty() ? QVector<Text>() : QVector<Text>{groupBoxTitle(box)};
    if (const auto *bar = qobject_cast<const QTabBar *>(w))
        return tabTexts(bar);
    return {};
}

bool isScrollContent(const QWidget *w)
{
    const QWidget *viewport = w->parentWidget();
    return viewport && qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget())
        && static_cast<const QAbstractScrollArea *>(viewport->parentWidget())->viewport()
               == viewport;
}

class Walk
{
public:
    explicit Walk(QWidget *root) : root(root) {}

    void visit(QWidget *w)
    {
        if (!w->isVisible())
            return;
        collect(w);
        if (auto *stack = qobject_cast<QStackedWidget *>(w)) {
            visitPages(stack);
            return;
        }
        for (QObject *child : w->children()) {
            auto *cw = qobject_cast<QWidget *>(child);
            if (cw && !cw->isWindow())
                visit(cw);
        }
    }

    ShownForm form;

private:
    // Each page of the stack in turn, through its tab widget where it has one.
    void visitPages(QStackedWidget *stack)
    {
        auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            show(stack, tabs, i);
            pages.append({stack, i});
            visit(stack->widget(i));
            pages.removeLast();
        }
        show(stack, tabs, shown);
    }

    static void show(QStackedWidget *stack, QTabWidget *tabs, int index)
    {
        if (tabs)
            tabs->setCurrentIndex(index);
        else
            stack->setCurrentIndex(index);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    void collect(const QWidget *w)
    {
        const QVector<Text> own = textsOf(w);
        const bool box = qobject_cast<const QGroupBox *>(w);
        if (own.isEmpty() && !box)
            return;
        // The space is the page or the scroll content; every ancestor below
        // it cuts what lies outside it.
        const QWidget *space = w;
        QRect visible = w->rect();
        while (space != root && !isScrollContent(space)) {
            visible.translate(space->pos());
            space = space->parentWidget();
            visible = visible.intersected(space->rect());
        }
        const QPoint offset = w->mapTo(space, QPoint(0, 0));
        if (box && visible != w->rect().translated(offset))
            form.cutBoxes << w->objectName();
        for (const Text &t : own) {
            const QRect ink = t.fixedInk.isNull() ? inkIn(t) : t.fixedInk;
            form.texts.append({w, t.text, space, ink.translated(offset),
                               t.room.translated(offset).intersected(visible), visible,
                               t.heightCounts, pages});
        }
    }

    QWidget *root;
    QVector<QPair<const QStackedWidget *, int>> pages;
};

bool shownTogether(const ShownText &a, const ShownText &b)
{
    if (a.widget == b.widget || a.space != b.space)
        return false;
    for (const auto &p : a.pages) {
        for (const auto &q : b.pages) {
            if (p.first == q.first && p.second != q.second)
                return false;
        }
    }
    return true;
}

QString describe(const ShownText &t)
{
    return QStringLiteral("%1 \"%2\"").arg(t.widget->objectName(), t.text);
}

// How much of the span of ink [inkFirst, inkLast] lies in the room's span; the
// room's own length where the ink is the longer, which is the room it has.
int roomFor(int inkFirst, int inkLast, int roomFirst, int roomLast)
{
    const int length = inkLast - inkFirst + 1;
    const int room = std::max(0, roomLast - roomFirst + 1);
    if (length > room)
        return room;
    return std::max(0, std::min(inkLast, roomLast) - std::max(inkFirst, roomFirst) + 1);
}

void addCutTexts(const QVector<ShownText> &texts, QStringList &faults)
{
    for (const ShownText &t : texts) {
        const int across = roomFor(t.ink.left(), t.ink.right(), t.room.left(), t.room.right());
        const int down = roomFor(t.ink.top(), t.ink.bottom(), t.room.top(), t.room.bottom());
        if (across < t.ink.width()) {
            faults << QStringLiteral("%1 needs %2 px wide, has %3")
                          .arg(describe(t)).arg(t.ink.width()).arg(across);
        } else if (t.heightCounts && down < t.ink.height()) {
            faults << QStringLiteral("%1 needs %2 px high, has %3")
                          .arg(describe(t)).arg(t.ink.height()).arg(down);
        }
    }
}

void addOverlappingTexts(const QVector<ShownText> &texts, QStringList &faults)
{
    for (int i = 0; i < texts.size(); ++i) {
        const QRect a = texts[i].ink.intersected(texts[i].painted);
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRect b = texts[j].ink.intersected(texts[j].painted);
            if (shownTogether(texts[i], texts[j]) && a.intersects(b)) {
                faults << QStringLiteral("%1 overlaps %2 by %3 px")
                              .arg(describe(texts[i]), describe(texts[j]))
                              .arg(a.intersected(b).width());
            }
        }
    }
}

} // namespace

ShownForm walkForm(QWidget *root)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    Walk walk(root);
    walk.visit(root);
    return walk.form;
}

QStringList formFaults(const ShownForm &form)
{
    QStringList faults;
    for (const QString &box : form.cutBoxes)
        faults << QStringLiteral("%1 has its frame cut off").arg(box);
    addCutTexts(form.texts, faults);
    addOverlappingTexts(form.texts, faults);
    return faults;
}
