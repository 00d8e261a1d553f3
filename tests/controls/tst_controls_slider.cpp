// Mouse events go through the window system layer, so that
// QGuiApplication::mouseButtons() follows the test's presses as it does on a desktop.
#define QTEST_QPA_MOUSE_HANDLING

#include "dslider.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QtTest>

namespace {

// Exposes the slider's style geometry so tests can aim presses at values.
class SliderProbe : public DSlider
{
public:
    using DSlider::DSlider;

    // Geometry reflects the slider's present size, value, orientation and style, so a handle
    // rectangle is out of date once the value changes.
    QRect subRect(QStyle::SubControl sc) const
    {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return style()->subControlRect(QStyle::CC_Slider, &opt, sc, this);
    }

    // A point on the groove that this slider's press handling maps to value v.
    QPoint groovePointFor(int v) const
    {
        // Works out where the handle would start for value v and adds half a handle, because press
        // handling takes that half off again. With a groove from 0 to 319 and a 20 pixel handle,
        // the span is 319 - 20 + 1 - 0 = 300; value 90 of 0-100 sits at 270, and adding 9 gives
        // 279. Passing opt.upsideDown keeps this right for vertical sliders, whose larger values
        // lie at the top by default.
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect groove = subRect(QStyle::SC_SliderGroove);
        const QRect handle = subRect(QStyle::SC_SliderHandle);
        const bool horizontal = orientation() == Qt::Horizontal;
        const int start = horizontal ? groove.x() : groove.y();
        const int span = horizontal ? groove.right() - handle.width() + 1 - start
                                    : groove.bottom() - handle.height() + 1 - start;
        const int pos = start + QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, opt.upsideDown)
            + halfHandle();
        return horizontal ? QPoint(pos, groove.center().y()) : QPoint(groove.center().x(), pos);
    }

    QPoint handleCentre() const { return subRect(QStyle::SC_SliderHandle).center(); }
    // Picks the coordinate that runs along the slider, so the same arithmetic serves both
    // orientations.
    int along(QPoint p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }
    int halfHandle() const
    {
        // Uses the integer centre of the rectangle, as groovePointFor and the round-trip check in
        // groovePressAboveSteps must agree to the pixel: a 20 pixel handle gives 9, not 10.
        const QRect handle = subRect(QStyle::SC_SliderHandle);
        return along(handle.center()) - along(handle.topLeft());
    }
};

QImage render(QWidget *w)
{
    // RGB32 pixels read back as fully opaque, so they compare equal to qRgb() values. Drawing
    // without the window background flag leaves the white fill behind whatever the slider paints.
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool rowHas(const QImage &image, int y, QRgb colour)
{
    // The match is exact, so a line blended with its background by antialiasing would not count.
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == colour)
            return true;
    }
    return false;
}

} // namespace

// Every test row gets a fresh window and slider from init(), and cleanup() destroys them even when
// a check has ended the test early. Tests that need another orientation delete the window and call
// makeSlider() again. Presses made with QTest go through the window system layer and update the
// global button state, while sendMouse() goes straight to the slider and does not; several tests
// rely on that difference.
class TestSlider : public QObject
{
    Q_OBJECT

private:
    // Owns the slider as its child, so deleting the window deletes both. After such a delete,
    // makeSlider() has to run before either pointer is used again.
    QWidget *window = nullptr;
    SliderProbe *slider = nullptr;

    // A 0-100 slider at 40 with page step 10 in a shown window.
    void makeSlider(Qt::Orientation orientation)
    {
        // Overwrites both pointers without deleting anything, so a caller must delete the old
        // window first. Waiting for exposure matters because the simulated presses are delivered
        // through the shown window.
        window = new QWidget;
        window->resize(400, 400);
        slider = new SliderProbe(window);
        slider->setOrientation(orientation);
        slider->setMaximum(100);
        slider->setPageStep(10);
        slider->setValue(40);
        slider->setGeometry(orientation == Qt::Horizontal ? QRect(20, 20, 320, 30) : QRect(20, 20, 30, 320));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Found by object name among the slider's children, which gives the tests access to the timer
    // without an accessor. Renaming the timer or giving it another parent breaks this lookup.
    QTimer *repeatTimer() const { return slider->findChild<QTimer *>(QStringLiteral("repeatTimer")); }

    void sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // Delivered directly to the slider, so QGuiApplication::mouseButtons() keeps its old value
        // whatever the buttons argument says.
        QMouseEvent event(type, pos, slider->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    }

    void sendWheel(QPoint angle)
    {
        // The angle has both axes, so a test can send a vertical turn, a horizontal one or an
        // empty one.
        const QPoint pos = slider->rect().center();
        QWheelEvent event(pos, slider->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &event);
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void init() { makeSlider(Qt::Horizontal); }

    void cleanup()
    {
        // A test may end with the button held, by a failed check or by design as in repeatStops().
        // The button state belongs to the application and would leak into the next test. The
        // window and slider are enabled and shown first so that the release can be delivered.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
            window->setEnabled(true);
            window->show();
            slider->show();
            QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());
        }
        delete window;
        window = nullptr;
        slider = nullptr;
    }

    void softMaximumStartsAtMaximum()
    {
        DSlider fresh;
        // Starting one below the maximum shows the soft limit through a key step: had it begun
        // lower than the maximum, Up would end at that lower limit instead.
        fresh.setValue(fresh.maximum() - 1);
        QTest::keyClick(&fresh, Qt::Key_Up);
        QCOMPARE(fresh.value(), fresh.maximum());
    }

    void setMaximumSetsBothLimits()
    {
        slider->setSoftMaximum(30);
        // Must lift the soft limit from 30 to 80 as well. If 30 stayed in force, the Up key below
        // would pull 79 down to 30 instead of reaching 80.
        slider->setMaximum(80);
        QCOMPARE(slider->maximum(), 80);
        slider->setValue(79);
        QTest::keyClick(slider, Qt::Key_Up);
        QCOMPARE(slider->value(), 80);

        // Lowering the maximum below the current 80 brings the value down with it.
        slider->setMaximum(50);
        QCOMPARE(slider->value(), 50);
    }

    void setSoftMaximumLeavesValueAndMaximum()
    {
        slider->setValue(50);
        slider->setSoftMaximum(30);
        QCOMPARE(slider->value(), 50);
        QCOMPARE(slider->maximum(), 100);
        // The soft limit restrains the user's steps and drags, not setValue(), so 90 is accepted
        // although the limit is 30.
        slider->setValue(90);
        QCOMPARE(slider->value(), 90);
    }

    void wheel_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("softMaximum");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<int>("expected");
        QTest::newRow("up one") << 50 << 100 << QPoint(0, 120) << 51;
        QTest::newRow("big turn still one") << 50 << 100 << QPoint(0, 960) << 51;
        QTest::newRow("horizontal wheel") << 50 << 100 << QPoint(120, 0) << 51;
        QTest::newRow("up at soft maximum") << 60 << 60 << QPoint(0, 120) << 60;
        // The limit is applied to the result of the step, so a value already above it is pulled
        // down: the smaller of 51 and 30 is 30.
        QTest::newRow("up above soft maximum") << 50 << 30 << QPoint(0, 120) << 30;
        // Anything that is not a turn upwards counts as down, including an event with no angle at
        // all.
        QTest::newRow("zero delta steps down") << 50 << 100 << QPoint(0, 0) << 49;
        QTest::newRow("down one") << 50 << 100 << QPoint(0, -120) << 49;
        QTest::newRow("down at minimum") << 0 << 100 << QPoint(0, -120) << 0;
    }

    void wheel()
    {
        QFETCH(int, start);
        QFETCH(int, softMaximum);
        QFETCH(QPoint, angle);
        QFETCH(int, expected);
        // A single step of 5 shows that the wheel ignores this setting: the rows expect a move of
        // 1, even for a turn of eight notches.
        slider->setSingleStep(5);
        slider->setValue(start);
        slider->setSoftMaximum(softMaximum);
        sendWheel(angle);
        QCOMPARE(slider->value(), expected);
    }

    void keys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("softMaximum");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("up") << 50 << 100 << int(Qt::Key_Up) << 51;
        QTest::newRow("right") << 50 << 100 << int(Qt::Key_Right) << 51;
        QTest::newRow("up at soft maximum") << 60 << 60 << int(Qt::Key_Up) << 60;
        QTest::newRow("up above soft maximum") << 50 << 30 << int(Qt::Key_Up) << 30;
        QTest::newRow("right above soft maximum") << 50 << 30 << int(Qt::Key_Right) << 30;
        QTest::newRow("down") << 50 << 100 << int(Qt::Key_Down) << 49;
        QTest::newRow("left") << 50 << 100 << int(Qt::Key_Left) << 49;
        // Page Up and End are not held by the soft limit: 55 + 10 = 65 passes 60, and End goes on
        // to 100. Only the single-step keys in this table stop at it.
        QTest::newRow("page up passes soft maximum") << 55 << 60 << int(Qt::Key_PageUp) << 65;
        QTest::newRow("end reaches maximum") << 55 << 60 << int(Qt::Key_End) << 100;
        QTest::newRow("home") << 55 << 60 << int(Qt::Key_Home) << 0;
    }

    void keys()
    {
        QFETCH(int, start);
        QFETCH(int, softMaximum);
        QFETCH(int, key);
        QFETCH(int, expected);
        slider->setSingleStep(1);
        slider->setValue(start);
        // Set after the value, and it leaves the value alone, so a row can start above its soft
        // limit.
        slider->setSoftMaximum(softMaximum);
        QTest::keyClick(slider, Qt::Key(key));
        QCOMPARE(slider->value(), expected);
    }

    void groovePressAboveSteps_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("softMaximum");
        QTest::addColumn<int>("pressAt");
        QTest::addColumn<QList<int>>("values"); // after the press, then after each repeat
        QTest::newRow("stops at soft maximum") << int(Qt::Horizontal) << 40 << 60 << 90 << QList<int>{50, 60, 60};
        QTest::newRow("vertical") << int(Qt::Vertical) << 40 << 60 << 90 << QList<int>{50, 60, 60};
        // Each step adds the page step of 10 but ends at the nearer of the soft limit and the
        // pressed value: 40, 50, 60, then 65 instead of 70.
        QTest::newRow("stops at pressed value") << int(Qt::Horizontal) << 40 << 100 << 65
                                                << QList<int>{50, 60, 65, 65};
        // With the limit at 30, the first step from 50 lands on 30 although the press was above
        // the handle, and repeats stay there.
        QTest::newRow("pulls value down to soft maximum") << int(Qt::Horizontal) << 50 << 30 << 90
                                                          << QList<int>{30, 30};
    }

    void groovePressAboveSteps()
    {
        QFETCH(int, orientation);
        QFETCH(int, start);
        QFETCH(int, softMaximum);
        QFETCH(int, pressAt);
        QFETCH(QList<int>, values);
        // init() has already built a horizontal slider, which is replaced so that each row gets
        // its own orientation.
        delete window;
        makeSlider(Qt::Orientation(orientation));
        slider->setValue(start);
        slider->setSoftMaximum(softMaximum);
        const QPoint at = slider->groovePointFor(pressAt);
        // Checks the aim before the press: the point must map back to the wanted value through the
        // slider's own conversion. A failure here means the geometry is off, not the stepping.
        QCOMPARE(slider->pixelPosToValue(slider->along(at) - slider->halfHandle()), pressAt);
        QSignalSpy pressed(slider, &QSlider::sliderPressed);

        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        // The repeat depends on the global button state, so the later timerRead() calls would stop
        // the timer instead of stepping if the press had not registered.
        QVERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
        QCOMPARE(slider->value(), values.first());
        QVERIFY(repeatTimer()->isActive());
        QCOMPARE(repeatTimer()->interval(), 100);
        // A press on the groove does not take hold of the handle, so the slider is not down and no
        // sliderPressed is emitted.
        QVERIFY(!slider->isSliderDown());
        QCOMPARE(pressed.count(), 0);
        for (int i = 1; i < values.size(); ++i) {
            // Called directly to advance one repeat at a time, so the test does not depend on real
            // time passing.
            slider->timerRead();
            QCOMPARE(slider->value(), values.at(i));
        }
        // Reaching the limit does not end the repeat; the timer runs on until the release.
        QVERIFY(repeatTimer()->isActive());

        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        QVERIFY(!repeatTimer()->isActive());
        QCOMPARE(slider->value(), values.last());
    }

    void repeatTimerDrivesSteps()
    {
        QTest::mousePress(slider, Qt::LeftButton, {}, slider->groovePointFor(90));
        QCOMPARE(slider->value(), 50);
        // The timeout signal is private to QTimer, so it is raised by name. Unlike a direct
        // timerRead() call, this also proves that the timer is connected to the stepping.
        QVERIFY(QMetaObject::invokeMethod(repeatTimer(), "timeout"));
        QCOMPARE(slider->value(), 60);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->groovePointFor(90));
    }

    void groovePressBelowIsStandard()
    {
        QSlider reference(window);
        // Same size and settings as the tested slider but 60 pixels lower, so they do not overlap
        // and one local point means the same value on both.
        reference.setGeometry(slider->geometry().translated(0, 60));
        reference.setOrientation(Qt::Horizontal);
        reference.show();
        reference.setRange(0, 100);
        reference.setPageStep(10);
        reference.setValue(40);
        const QPoint at = slider->groovePointFor(10);
        // Below the start value of 40 on purpose: a downward press must still take a plain page
        // step to 30 and not jump to the limit of 20.
        slider->setSoftMaximum(20);

        QTest::mousePress(&reference, Qt::LeftButton, {}, at);
        // Released before the other slider is pressed, so that the two presses do not overlap in
        // the global button state.
        QTest::mouseRelease(&reference, Qt::LeftButton, {}, at);
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QCOMPARE(slider->value(), 30);
        QCOMPARE(slider->value(), reference.value());
        QVERIFY(!repeatTimer()->isActive());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
    }

    void dragHoldsAtSoftMaximum()
    {
        slider->setSoftMaximum(60);
        QSignalSpy moved(slider, &QSlider::sliderMoved);
        const QPoint grab = slider->handleCentre();
        QTest::mousePress(slider, Qt::LeftButton, {}, grab);
        QVERIFY(slider->isSliderDown());
        QCOMPARE(slider->value(), 40);

        // The pointer goes to the far right end, which would mean 100 without the soft limit; the
        // value must hold at 60.
        sendMouse(QEvent::MouseMove, QPoint(slider->width() - 1, grab.y()), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(slider->value(), 60);
        // Moves the grab point by the distance between two values instead of aiming at 20
        // directly. This keeps the pointer's offset inside the handle, so the result is exactly
        // 20.
        const QPoint to20 = grab + (slider->groovePointFor(20) - slider->groovePointFor(40));
        sendMouse(QEvent::MouseMove, to20, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(slider->value(), 20);
        QVERIFY(moved.count() >= 2);

        QTest::mouseRelease(slider, Qt::LeftButton, {}, to20);
        QVERIFY(!slider->isSliderDown());
        // End reaching 100 shows that the drag has not left the real maximum lowered to 60.
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(slider->value(), 100);
    }

    void moveAfterPressOutsideHandle_data()
    {
        QTest::addColumn<int>("pressAt");
        QTest::addColumn<int>("afterPress");
        QTest::newRow("groove above") << 90 << 50;
        QTest::newRow("groove below") << 10 << 30;
    }

    void moveAfterPressOutsideHandle()
    {
        QFETCH(int, pressAt);
        QFETCH(int, afterPress);
        const QPoint at = slider->groovePointFor(pressAt);
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QCOMPARE(slider->value(), afterPress);
        // Both ends and the middle are tried, so a slider that wrongly followed the pointer would
        // change its value at one of them at least.
        for (int x : {0, slider->width() / 2, slider->width() - 1}) {
            // Built here instead of through sendMouse() because the test must read afterwards
            // whether the slider accepted the event.
            QMouseEvent move(QEvent::MouseMove, QPoint(x, at.y()), slider->mapToGlobal(QPoint(x, at.y())),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(slider, &move);
            QVERIFY(!move.isAccepted());
            QCOMPARE(slider->value(), afterPress);
        }
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
    }

    // The release that ends the repeat can be lost; each of these must stop it too.
    void repeatStops_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("release") << "release";
        QTest::newRow("slider hidden") << "hideSlider";
        QTest::newRow("window hidden") << "hideWindow";
        QTest::newRow("slider disabled") << "disableSlider";
        QTest::newRow("window disabled") << "disableWindow";
    }

    void repeatStops()
    {
        QFETCH(QString, how);
        const QPoint at = slider->groovePointFor(90);
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QCOMPARE(slider->value(), 50);
        QVERIFY(repeatTimer()->isActive());

        // The window rows act on the parent alone: the slider has to notice being hidden or
        // disabled through it. These four rows leave the button held, and cleanup() releases it.
        if (how == "release")
            QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        else if (how == "hideSlider")
            slider->hide();
        else if (how == "hideWindow")
            window->hide();
        else if (how == "disableSlider")
            slider->setEnabled(false);
        else if (how == "disableWindow")
            window->setEnabled(false);

        QVERIFY(!repeatTimer()->isActive());
        // Stopping keeps the step already made by the press; it neither undoes it nor adds
        // another.
        QCOMPARE(slider->value(), 50);
    }

    void repeatStopsWhenButtonNoLongerDown()
    {
        // The press reaches the slider, but the window system no longer
        // reports the button as held (its release went elsewhere).
        const QPoint at = slider->groovePointFor(90);
        sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(!(QGuiApplication::mouseButtons() & Qt::LeftButton));
        QCOMPARE(slider->value(), 50);
        QVERIFY(repeatTimer()->isActive());
        // The button check must come before the step: the timer stops and the value stays at 50
        // instead of going to 60.
        slider->timerRead();
        QVERIFY(!repeatTimer()->isActive());
        QCOMPARE(slider->value(), 50);
    }

    void repeatFollowsPressingButton()
    {
        // A right-button press on the groove steps too; the left button being
        // up does not stop a repeat held by the right one.
        const QPoint at = slider->groovePointFor(90);
        QTest::mousePress(slider, Qt::RightButton, {}, at);
        QCOMPARE(slider->value(), 50);
        slider->timerRead();
        QCOMPARE(slider->value(), 60);
        QVERIFY(repeatTimer()->isActive());
        QTest::mouseRelease(slider, Qt::RightButton, {}, at);
        QVERIFY(!repeatTimer()->isActive());
    }

    void scaleLines_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("majorRows");
        // Nine lines run from row 20 to 20 rows above the bottom edge, spaced (height - 40) / 8
        // apart: (200 - 40) / 8 = 20.
        QTest::newRow("both sides") << int(QSlider::TicksBothSides) << 200
                                    << QList<int>{20, 40, 60, 80, 100, 120, 140, 160, 180};
        // The spacing is 70 / 8 = 8.75 and positions are cut to whole rows, not rounded: 28.75
        // gives 28, 37.5 gives 37, 46.25 gives 46.
        QTest::newRow("both sides, odd spacing") << int(QSlider::TicksBothSides) << 110
                                                 << QList<int>{20, 28, 37, 46, 55, 63, 72, 81, 90};
        // At 40 pixels the spacing is 0, so all nine lines fall on row 20.
        QTest::newRow("both sides, 40 px") << int(QSlider::TicksBothSides) << 40 << QList<int>{20};
        QTest::newRow("left only") << int(QSlider::TicksLeft) << 200 << QList<int>{};
        QTest::newRow("none") << int(QSlider::NoTicks) << 200 << QList<int>{};
    }

    void scaleLines()
    {
        QFETCH(int, ticks);
        QFETCH(int, height);
        QFETCH(QList<int>, majorRows);
        delete window;
        makeSlider(Qt::Vertical);
        slider->setTickPosition(QSlider::TickPosition(ticks));
        slider->setTickInterval(1000); // keep the style's own tick marks off the rows under test
        slider->setGeometry(20, 20, 60, height);
        verifyScale(majorRows);
    }

    // The scale is drawn once and kept: a slider whose height changes, or
    // whose groove moves, shows the scale of its new geometry.
    void scaleFollowsSizeAndGroove()
    {
        delete window;
        makeSlider(Qt::Vertical);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(1000);
        slider->setGeometry(20, 20, 60, 200);
        verifyScale({20, 40, 60, 80, 100, 120, 140, 160, 180});
        slider->setGeometry(20, 20, 60, 110);
        verifyScale({20, 28, 37, 46, 55, 63, 72, 81, 90});
        const QRect before = slider->subRect(QStyle::SC_SliderGroove);
        // Shifts the groove sideways while the height stays the same. The major rows must not
        // change, but the inner ends of the minor lines have to follow the groove.
        slider->setStyleSheet(QStringLiteral("QSlider::groove:vertical { background: black; width: 4px; margin: 0 4px 0 24px; }"));
        // Makes sure the style sheet really moved the groove; otherwise the last check would pass
        // with the old scale.
        QVERIFY(slider->subRect(QStyle::SC_SliderGroove).left() != before.left());
        verifyScale({20, 28, 37, 46, 55, 63, 72, 81, 90});
    }

private:
    // The slider shows major lines on exactly these rows and, when there are
    // two or more, minor lines that stop short of the groove on both sides.
    void verifyScale(const QList<int> &majorRows)
    {
        // Being outside the slots section, this helper is not run as a test. Its failed checks
        // return from here only, so a caller goes on to its next statement.
        const QImage image = render(slider);
        const QRgb major = qRgb(150, 150, 150);
        const QRgb minor = qRgb(100, 100, 100);

        QList<int> found;
        for (int y = 0; y < image.height(); ++y) {
            if (rowHas(image, y, major))
                found << y;
        }
        QCOMPARE(found, majorRows);
        // With fewer than two major rows there is no gap to hold minor lines. An empty list also
        // demands that no minor colour appears anywhere, so the scale must be absent altogether.
        if (majorRows.size() < 2) {
            if (majorRows.isEmpty()) {
                for (int y = 0; y < image.height(); ++y)
                    QVERIFY(!rowHas(image, y, minor));
            }
            return;
        }
        const QRect groove = slider->subRect(QStyle::SC_SliderGroove);
        for (int y : majorRows) {
            // Major lines are probed near both outer edges, which shows that they are drawn on
            // each side of the groove.
            QCOMPARE(image.pixel(1, y), major);
            QCOMPARE(image.pixel(slider->width() - 1, y), major);
        }
        const double s = (slider->height() - 40) / 8.0;
        // Picks the second of four subdivisions between the second and third major lines. Height
        // 200 gives 20 + 20 + 10 = 50; height 110 gives 20 + 8.75 + 4.375, cut to 33, which lies
        // between the major rows 28 and 37.
        const int minorRow = int(20 + s + 2 * s / 4);
        QCOMPARE(image.pixel(1, minorRow), minor);
        // Tests the last coloured column and the first free one on each side. The offsets differ
        // by one, 10 on the left and 11 on the right, because QRect::right() is the last column
        // inside the groove and not the one after it.
        QCOMPARE(image.pixel(groove.left() - 10, minorRow), minor);
        QVERIFY(image.pixel(groove.left() - 9, minorRow) != minor);
        QVERIFY(image.pixel(groove.right() + 10, minorRow) != minor);
        QCOMPARE(image.pixel(groove.right() + 11, minorRow), minor);
        QCOMPARE(image.pixel(slider->width() - 1, minorRow), minor);
    }
};

QTEST_MAIN(TestSlider)
#include "tst_controls_slider.moc"
