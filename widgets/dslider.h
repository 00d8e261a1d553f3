#ifndef DSLIDER_H
#define DSLIDER_H

#include <QPixmap>
#include <QSlider>

class QPainter;
class QTimer;

// Slider of the page forms: a soft upper limit below the real maximum, its own
// click-to-step with auto-repeat on the groove above the value, single steps
// for the wheel and the Up/Right keys, and its own scale lines when the ticks
// are on both sides.
class DSlider : public QSlider
{
    Q_OBJECT

public:
    explicit DSlider(QWidget *parent = nullptr);

    // Sets the soft maximum and the real maximum together.
    void setMaximum(int m);
    // Limits what the user's own moves can reach; value and maximum stay.
    void setSoftMaximum(int m);
    // Slider value for a pixel coordinate along the slider's axis.
    int pixelPosToValue(int pos) const;

public slots:
    // One auto-repeat step of click-to-step.
    void timerRead();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int pick(const QPoint &p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }
    void stepUpTo(int target);
    const QPixmap &scale();
    void paintScale(QPainter &painter, const QRect &groove) const;

    int softMaximum;
    int clickOffset = 0;
    int stepTarget = 0;
    int pressedPart = 0;
    Qt::MouseButton repeatButton = Qt::NoButton;
    QTimer *repeatTimer;
    QPixmap scaleCache;
    QSize scaleSize;
    QRect scaleGroove;
};

#endif // DSLIDER_H
