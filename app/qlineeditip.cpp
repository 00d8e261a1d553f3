#include "qlineeditip.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>

namespace {

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// The decimal value of an octet text, capped at 1000 so that long runs of
// digits cannot overflow; a text that is not a number counts as 0.
int octetValue(const QString &octet)
{
    int value = 0;
    for (const QChar ch : octet) {
        if (!ch.isDigit())
            return 0;
        value = qMin(value * 10 + ch.digitValue(), 1000);
    }
    return value;
}

bool isSeparatorChar(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('.');
}

QChar widestDigit(const QFontMetricsF &metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    return widest;
}

// The blank QLineEdit keeps between its text area and the text, on each side.
const int lineEditInnerMargin = 2;

// The pixels a shown text takes in a line editor: its advance and the cursor.
int textWidth(const QString &shown, const QFontMetricsF &metrics)
{
    return qCeil(metrics.horizontalAdvance(shown)) + 1;
}

// Four three-digit fields of the font's widest digit, with the given number
// of blanks on each side of every dot.
QString widestAddress(const QFontMetricsF &metrics, int blanks)
{
    const QString octet(3, widestDigit(metrics));
    const QString pad(blanks, QLatin1Char(' '));
    const QString separator = pad + QLatin1Char('.') + pad;
    return octet + separator + octet + separator + octet + separator + octet;
}

// The editor's font is not made smaller than this.
const int smallestPointSize = 7;

} // namespace

QLineEditIP::QLineEditIP(QWidget *parent)
    : QLineEdit(parent)
{
}

void QLineEditIP::setIpFont(QFont &font)
{
    setFont(font);
    while (textWidth(widestAddress(metricsOf(font), 0), metricsOf(font)) > textRoom()
           && font.pointSize() > smallestPointSize) {
        font.setPointSize(font.pointSize() - 1);
        setFont(font);
    }
    // Each of the four fields gets a quarter of the room the dots leave; what
    // its three digits do not fill goes to the blanks on either side of a dot.
    const QFontMetricsF metrics = metricsOf(font);
    const int dot = qCeil(metrics.horizontalAdvance(QLatin1Char('.')));
    const int digit = qCeil(metrics.horizontalAdvance(widestDigit(metrics)));
    const int blank = qMax(1, qCeil(metrics.horizontalAdvance(QLatin1Char(' '))));
    const int field = (textRoom() - 3 * dot) / 4;
    int blanks = (field - 3 * digit) / blank / 2;
    while (blanks > 0 && textWidth(widestAddress(metrics, blanks), metrics) > textRoom())
        --blanks;
    if (blanks > 0)
        padText.append(QString(blanks, QLatin1Char(' ')));
}

int QLineEditIP::widthForAddresses(const QFont &font) const
{
    const QFontMetricsF metrics = metricsOf(font);
    return width() - textRoom() + textWidth(widestAddress(metrics, 0), metrics);
}

// A font's metrics as this editor draws it, at its screen's resolution.
QFontMetricsF QLineEditIP::metricsOf(const QFont &font) const
{
    return QFontMetricsF(font, this);
}

// The area the line editor draws its text in: inside the frame and the text
// margins, less the blank it keeps on either side. A text wider than that
// (with the cursor) is scrolled and cut at one side.
int QLineEditIP::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * lineEditInnerMargin;
}

void QLineEditIP::setAddress(const QString &address)
{
    setText(formatAddress(address));
}

QString QLineEditIP::address() const
{
    return withoutBlanks(text());
}

QString QLineEditIP::padOctet(const QString &octet)
{
    if (octetValue(octet) >= 256)
        return QStringLiteral("255");
    switch (octet.size()) {
    case 0:
        return QString();
    case 1:
        return QLatin1Char(' ') + octet + QLatin1Char(' ');
    case 2:
        return octet + QLatin1Char(' ');
    case 3:
        return octet;
    default:
        break;
    }
    QString field = octet;
    while (field.size() > 3 && field.startsWith(QLatin1Char('0')))
        field.remove(0, 1);
    // Only pasted text reaches here with more than three characters left.
    return field.left(3);
}

QString QLineEditIP::formatAddress(const QString &address) const
{
    if (address.isEmpty())
        return QString();
    const QStringList parts = address.split(QLatin1Char('.'));
    QString shown;
    for (int i = 0; i < parts.size() && i < 4; ++i) {
        const QString field = padOctet(parts.at(i));
        if (i == 0) {
            if (!field.isEmpty())
                shown += field.startsWith(QLatin1Char(' ')) ? field.mid(1) : field;
        } else {
            shown += padText + QLatin1Char('.') + padText + field;
        }
    }
    if (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    return shown;
}

int QLineEditIP::editCursorPosition(const QString &left, const QString &typed,
                                    const QString &right) const
{
    if (left.isEmpty())
        return 1;
    const QStringList parts = left.split(QLatin1Char('.'));
    const int separator = 2 * padText.size() + 1;
    int position = 0;
    for (int i = 0; i < parts.size() - 1; ++i) {
        const QString field = padOctet(parts.at(i));
        if (i == 0) {
            if (!field.isEmpty())
                position += (field.startsWith(QLatin1Char(' ')) ? field.size() - 1 : field.size())
                        + separator;
        } else if (i < 3) {
            position += field.size() + separator;
        } else if (i == 3) {
            position += field.size();
        }
    }
    const int typedLength = (parts.last() + typed).size();
    if (right.startsWith(QLatin1Char('.')) && typedLength > 2)
        return position + 2 * padText.size() + 4;
    return typedLength == 1 ? position + 2 : position + typedLength;
}

void QLineEditIP::redisplay(const QString &address)
{
    setText(formatAddress(withoutBlanks(address)));
}

void QLineEditIP::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->matches(QKeySequence::Copy)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString shown = text();
    const int cursor = cursorPosition();
    const bool atEnd = cursor >= shown.size();
    const bool selection = hasSelectedText();
    const bool dotSelected = selection && selectedText() == QLatin1String(".");

    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128) {
        if (dotSelected)
            return;
        if (selection || !atEnd)
            typeDigit(typed);
        else
            typeAtEnd(typed);
        return;
    }
    if (typed == QLatin1String(".")) {
        workText = withoutBlanks(shown);
        if (workText.count(QLatin1Char('.')) >= 3 || !atEnd)
            return;
        closeOctet();
        return;
    }

    switch (event->key()) {
    case Qt::Key_Backspace:
        if (dotSelected)
            return;
        if (selection)
            removeSelection();
        else if (cursor > 0 && !isSeparatorChar(shown.at(cursor - 1)))
            QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Delete:
        if (dotSelected)
            return;
        if (selection)
            removeSelection();
        else if (!atEnd && !isSeparatorChar(shown.at(cursor)))
            QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Left:
        if (cursor <= 1 || !isSeparatorChar(shown.at(cursor - 1)))
            QLineEdit::keyPressEvent(event);
        else
            leftWalk();
        return;
    case Qt::Key_Right:
        if (atEnd || !isSeparatorChar(shown.at(cursor)))
            QLineEdit::keyPressEvent(event);
        else
            skipToDigit();
        return;
    default:
        return;   // every other key is consumed without effect
    }
}

void QLineEditIP::typeDigit(const QString &digit)
{
    const QString shown = text();
    int start = cursorPosition();
    int end = start;
    if (hasSelectedText()) {
        start = selectionStart();
        end = start + selectedText().size();
    }
    const QString left = withoutBlanks(shown.left(start));
    const QString right = withoutBlanks(shown.mid(end));
    workText = left + digit + right;
    redisplay(workText);
    setCursorPosition(editCursorPosition(left, digit, right));
}

void QLineEditIP::typeAtEnd(const QString &digit)
{
    workText = withoutBlanks(text());
    const QStringList parts = workText.split(QLatin1Char('.'));
    const QString octet = parts.last();
    const bool roomForOctet = parts.size() < 4;
    const int value = octetValue(octet + digit);
    if ((value > 255 || octet.size() >= 3) && roomForOctet)
        workText += QLatin1Char('.') + digit;
    else
        workText += digit;
    redisplay(workText);
    end(false);
}

void QLineEditIP::closeOctet()
{
    const QStringList parts = workText.split(QLatin1Char('.'));
    QString closed;
    for (int i = 0; i < parts.size(); ++i) {
        if (i == 0) {
            if (!parts.at(0).isEmpty())
                closed += parts.at(0) + QLatin1Char('.');
        } else {
            closed += (parts.at(i).isEmpty() ? QStringLiteral("0") : parts.at(i)) + QLatin1Char('.');
        }
    }
    workText = closed;
    redisplay(workText);
    end(false);
}

void QLineEditIP::removeSelection()
{
    const QString shown = text();
    const int start = selectionStart();
    const QString left = withoutBlanks(shown.left(start));
    const QString right = withoutBlanks(shown.mid(start + selectedText().size()));
    workText = left + right;
    redisplay(workText);
    setCursorPosition(editCursorPosition(left, QString(), right));
}

// Left over a separator: to just right of the previous digit, or past the
// blanks in front of the dot once a dot was passed.
void QLineEditIP::leftWalk()
{
    const QString shown = text();
    const int cursor = cursorPosition();
    bool dotPassed = false;
    for (int i = 0; cursor - 1 - i >= 0; ++i) {
        const int at = cursor - 1 - i;
        const QChar ch = shown.at(at);
        if (!isSeparatorChar(ch)) {
            setCursorPosition(cursor - i);
            return;
        }
        if (dotPassed) {
            setCursorPosition(qMax(0, cursor - (i + padText.size())));
            return;
        }
        if (ch == QLatin1Char('.'))
            dotPassed = true;
        if (at == 0) {
            setCursorPosition(0);
            return;
        }
    }
}

// The mirror image of leftWalk.
void QLineEditIP::skipToDigit()
{
    const QString shown = text();
    const int cursor = cursorPosition();
    const int count = shown.size() - cursor;
    bool dotPassed = false;
    for (int i = 0; i < count; ++i) {
        const QChar ch = shown.at(cursor + i);
        if (!isSeparatorChar(ch)) {
            setCursorPosition(cursor + i);
            return;
        }
        if (dotPassed) {
            setCursorPosition(i + padText.size() >= count ? shown.size()
                                                          : cursor + i + padText.size());
            return;
        }
        if (ch == QLatin1Char('.'))
            dotPassed = true;
        if (i == count - 1) {
            setCursorPosition(shown.size());
            return;
        }
    }
}
