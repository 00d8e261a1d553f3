#ifndef DDOUBLESPINBOX_H
#define DDOUBLESPINBOX_H

#include <QDoubleSpinBox>

// Q box of the channel pages: ignores the wheel, remembers whether the last
// key was Return/Enter, and reports every step as a finished edit.
class DDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DDoubleSpinBox(QWidget *parent = nullptr);

    // True when the last key pressed in the box was Return or keypad Enter.
    bool isEnterPressed() const;

    void stepBy(int steps) override;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool enterPressed = false;
};

#endif // DDOUBLESPINBOX_H
