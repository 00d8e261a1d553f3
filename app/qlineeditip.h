#ifndef QLINEEDITIP_H
#define QLINEEDITIP_H

#include <QLineEdit>

class QFontMetricsF;

// One-line IPv4 address editor. Shows up to four octets in fixed-width fields
// padded with blanks ("123.45 . 6 .78") and decides every key press itself:
// digits, ".", Backspace, Delete, Left, Right and the copy shortcut; every
// other key is swallowed. address() is the shown text without blanks.
class QLineEditIP : public QLineEdit
{
    Q_OBJECT
public:
    explicit QLineEditIP(QWidget *parent = nullptr);

    // Gives the editor the font, shrinking it until the widest address shows
    // whole at the editor's current width, and sizes the blanks around each
    // dot to the room left. Call it once the editor has its final width. The
    // caller's font is changed to the one used.
    void setIpFont(QFont &font);
    // The width at which the widest address shows whole in the given font.
    int widthForAddresses(const QFont &font) const;
    void setAddress(const QString &address);
    QString address() const;

    // The display rules, public for the key handling's tests.
    static QString padOctet(const QString &octet);
    QString formatAddress(const QString &address) const;
    int editCursorPosition(const QString &left, const QString &typed, const QString &right) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int textRoom() const;
    QFontMetricsF metricsOf(const QFont &font) const;
    void redisplay(const QString &address);
    void typeDigit(const QString &digit);
    void typeAtEnd(const QString &digit);
    void closeOctet();
    void removeSelection();
    void leftWalk();
    void skipToDigit();

    QString workText;   // blank-free copy of the shown text while a key is handled
    QString padText;    // blanks put on each side of every separator dot
};

#endif // QLINEEDITIP_H
