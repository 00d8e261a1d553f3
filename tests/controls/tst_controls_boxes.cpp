/*
 * Checks a spin box, a combo box, its popup list and its item delegate through real widget events
 * and off-screen painting. Data-driven tests pair a slot with a "_data" slot that fills its rows,
 * and Qt Test runs the slot once per row. Input tests set a widget to a mid-range value, attach a
 * spy or lambda, send the event and compare both the value and the signals. Delegate tests paint
 * one item into an image and compare pixels, so they need no window. The popup tests show real
 * windows and wait for exposure before reading visibility or flags.
 */
#include "dcombobox.h"
#include "ddoublespinbox.h"
#include "dlistview.h"
#include "itemdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionSpinBox>
#include <QtTest>

namespace {

// Exposes the spin box's style option so a test can click its arrow buttons.
class SpinProbe : public DDoubleSpinBox
{
public:
    using DDoubleSpinBox::DDoubleSpinBox;

    // The rectangle comes from the style for the box's current size, so resize the box before
    // calling this. The result is in the box's own coordinates, as QTest::mouseClick expects.
    QPoint buttonCentre(QStyle::SubControl button) const
    {
        QStyleOptionSpinBox opt;
        initStyleOption(&opt);
        return style()->subControlRect(QStyle::CC_SpinBox, &opt, button, this).center();
    }
};

void sendWheel(QWidget *w, int delta)
{
    // A delta of 120 is one notch of a common wheel. The event must come back unaccepted, which
    // leaves it free for a scrolling parent. QVERIFY returns from this helper alone, so the
    // calling test carries on to its own checks after a failure here.
    const QPoint pos = w->rect().center();
    QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
    QVERIFY(!event.isAccepted());
}

// One popup item painted by a delegate onto white.
QImage paintItem(const QAbstractItemDelegate &delegate, const QModelIndex &index, QStyle::State state,
                 const QPalette &palette = QApplication::palette())
{
    // Size, font and palette are fixed here, so two calls that differ in one state flag give
    // images that differ only through that flag. Enabled and Active are added to each state so
    // that the delegate picks the palette's normal colours.
    QImage image(120, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled | QStyle::State_Active | state;
    option.palette = palette;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

} // namespace

class TestBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Arrow button positions and painted pixels depend on the style, so one style is set for
        // the whole run instead of the desktop's own.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void wheelChangesNothing_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("delta");
        QTest::newRow("spin box up") << "spin" << 120;
        QTest::newRow("spin box down") << "spin" << -120;
        QTest::newRow("combo box up") << "combo" << 120;
        QTest::newRow("combo box down") << "combo" << -120;
    }

    void wheelChangesNothing()
    {
        QFETCH(QString, widget);
        QFETCH(int, delta);
        QWidget page;
        if (widget == "spin") {
            auto *box = new DDoubleSpinBox(&page);
            // 5.0 lies well inside the range, so a wheel step in either direction would show. At a
            // limit, one direction could not move the value anyway.
            box->setRange(0.3, 15.0);
            box->setValue(5.0);
            QSignalSpy finished(box, &QAbstractSpinBox::editingFinished);
            sendWheel(box, delta);
            QCOMPARE(box->value(), 5.0);
            QCOMPARE(finished.count(), 0);
        } else {
            auto *box = new DComboBox(&page);
            box->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            box->setCurrentIndex(1);
            // The spy is made after the setup because filling an empty combo box and choosing
            // index 1 both change the current index. Index 1 of three leaves room to move both
            // ways.
            QSignalSpy changed(box, QOverload<int>::of(&QComboBox::currentIndexChanged));
            sendWheel(box, delta);
            QCOMPARE(box->currentIndex(), 1);
            QCOMPARE(changed.count(), 0);
        }
    }

    void keyStepReportsFinishedEdit_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("expected");
        // Arrow keys move by the single step of 0.1 and page keys by ten of them: 5.0 + 10 * 0.1 =
        // 6.0.
        QTest::newRow("up") << int(Qt::Key_Up) << 5.1;
        QTest::newRow("down") << int(Qt::Key_Down) << 4.9;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 6.0;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 4.0;
    }

    void keyStepReportsFinishedEdit()
    {
        QFETCH(int, key);
        QFETCH(double, expected);
        DDoubleSpinBox box(nullptr);
        box.setDecimals(1);
        box.setRange(0.3, 15.0);
        box.setSingleStep(0.1);
        box.setValue(5.0);
        QList<double> reported;
        // The value is read inside the handler, so the test also shows that the step is already
        // applied when editingFinished arrives.
        connect(&box, &QAbstractSpinBox::editingFinished, [&] { reported << box.value(); });
        QTest::keyClick(&box, Qt::Key(key));
        // The count is compared first because first() must not be called on an empty list; a
        // failed compare leaves the test.
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first(), expected);
        QVERIFY(!box.isEnterPressed());
    }

    void arrowClickReportsEveryStep_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("up") << int(QStyle::SC_SpinBoxUp) << QList<double>{1.5, 2.0, 2.5};
        // From 1.0 in steps of 0.5, the second step down would reach 0.0 and is held at the
        // minimum of 0.3.
        QTest::newRow("down") << int(QStyle::SC_SpinBoxDown) << QList<double>{0.5, 0.3};
    }

    void arrowClickReportsEveryStep()
    {
        QFETCH(int, button);
        QFETCH(QList<double>, values);
        SpinProbe box(nullptr);
        box.resize(100, 30);
        box.setDecimals(1);
        box.setRange(0.3, 15.0);
        box.setSingleStep(0.5);
        box.setValue(1.0);
        QList<double> reported;
        connect(&box, &QAbstractSpinBox::editingFinished, [&] { reported << box.value(); });
        const QPoint at = box.buttonCentre(QStyle::SubControl(button));
        // One click is made per expected value, so comparing the lists catches a missing signal, a
        // doubled one and a stale value alike.
        for (int i = 0; i < values.size(); ++i)
            QTest::mouseClick(&box, Qt::LeftButton, {}, at);
        QCOMPARE(reported, values);
    }

    void enterPressed_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("expected");
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("digit") << int(Qt::Key_5) << false;
        QTest::newRow("up arrow") << int(Qt::Key_Up) << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    }

    void enterPressed()
    {
        QFETCH(int, key);
        QFETCH(bool, expected);
        DDoubleSpinBox box(nullptr);
        QVERIFY(!box.isEnterPressed());
        // Return sets the flag before the key under test is sent. The rows that expect false
        // therefore show the flag being cleared, not merely never set.
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(box.isEnterPressed());
        QTest::keyClick(&box, Qt::Key(key));
        QCOMPARE(box.isEnterPressed(), expected);
    }

    void enterSurvivesArrowClick()
    {
        SpinProbe box(nullptr);
        box.resize(100, 30);
        box.setRange(0.3, 15.0);
        box.setValue(1.0);
        QTest::keyClick(&box, Qt::Key_Return);
        // Created after the Return key so that the count covers the click alone. The click
        // finishes an edit yet leaves the flag set, and the next typed digit clears it.
        QSignalSpy finished(&box, &QAbstractSpinBox::editingFinished);
        QTest::mouseClick(&box, Qt::LeftButton, {}, box.buttonCentre(QStyle::SC_SpinBoxUp));
        QCOMPARE(finished.count(), 1);
        QVERIFY(box.isEnterPressed());
        QTest::keyClick(&box, Qt::Key_7);
        QVERIFY(!box.isEnterPressed());
    }

    void delegateDrawsNoFocusFrame_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected") << true;
        QTest::newRow("not selected") << false;
    }

    void delegateDrawsNoFocusFrame()
    {
        QFETCH(bool, selected);
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("Hall 1")));
        const QModelIndex index = model.index(0, 0);
        const QStyle::State base = selected ? QStyle::State_Selected : QStyle::State_None;

        // The plain delegate frames the focused item: the comparison below can see a frame.
        QItemDelegate plain;
        QVERIFY(paintItem(plain, index, base | QStyle::State_HasFocus) != paintItem(plain, index, base));

        ItemDelegate delegate;
        // Same comparison as above, but here the focus flag must make no difference to any pixel,
        // whether the item is selected or not.
        QCOMPARE(paintItem(delegate, index, base | QStyle::State_HasFocus), paintItem(delegate, index, base));
    }

    void delegateHighlightIsTranslucentBlack()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral(" ")));
        ItemDelegate delegate;
        const QImage selected = paintItem(delegate, model.index(0, 0), QStyle::State_Selected);
        // Black at alpha 90 over white.
        // Inside the text cell, which a blank text leaves free of glyph pixels.
        const QPoint inside(1, selected.height() / 2);
        const QColor centre = selected.pixelColor(inside);
        // Black at alpha 90 leaves 255 * (255 - 90) / 255 = 165 of the white. One level of
        // difference is allowed for rounding, and equal channels show that the tint has no hue.
        QVERIFY2(qAbs(centre.red() - 165) <= 1 && centre.red() == centre.green() && centre.green() == centre.blue(),
                 qPrintable(centre.name()));
        // The same pixel without selection stays white, which ties the grey to the highlight.
        const QImage plain = paintItem(delegate, model.index(0, 0), QStyle::State_None);
        QCOMPARE(plain.pixelColor(inside), QColor(Qt::white));
    }

    void delegateTextIsBlack()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("HHHH")));
        QPalette red = QApplication::palette();
        // A red text colour in the palette makes the delegate's own choice visible: text painted
        // from the palette would be red here.
        red.setColor(QPalette::Text, Qt::red);
        ItemDelegate delegate;
        const QImage image = paintItem(delegate, model.index(0, 0), QStyle::State_None, red);
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pure red has a red-green difference of 255, while black, white and the greys
                // between them have 0.
                QVERIFY2(c.red() - c.green() < 30, "text keeps the palette's colour");
                darkest = qMin(darkest, c.red());
            }
        }
        // A blank image would pass the colour check too, so a dark pixel must prove that text was
        // drawn.
        QVERIFY(darkest < 64);
    }

    void delegateReportsDestruction()
    {
        auto *delegate = new ItemDelegate;
        // Must be registered before the delete. Qt Test fails the test if the announced message
        // does not appear.
        QTest::ignoreMessage(QtDebugMsg, "delegate is not existed");
        delete delegate;
    }

    void popupListScrollBar()
    {
        QVERIFY(!QPixmap(QStringLiteral(":/new/prefix1/image/up.png")).isNull());
        QVERIFY(!QPixmap(QStringLiteral(":/new/prefix1/image/down.png")).isNull());

        DListView view(nullptr);
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QStandardItemModel model;
        // Forty rows cannot fit into 120 pixels of height, and the text is wider than 80 pixels.
        // Both directions overflow, yet only the vertical bar may show.
        for (int i = 0; i < 40; ++i)
            model.appendRow(new QStandardItem(QStringLiteral("Item %1 with a long name to overflow").arg(i)));
        view.setModel(&model);
        view.resize(80, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollBar *bar = view.verticalScrollBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->width(), 14);
        QVERIFY(!view.horizontalScrollBar()->isVisible());
    }

    // The program's popup look arrives with the first popup and stays.
    void comboPopupDressedWhenOpened()
    {
        DComboBox box;
        box.addItems({QStringLiteral("Bypass"), QStringLiteral("Bworth-12dB")});
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        auto *list = qobject_cast<DListView *>(box.view());
        // Guards the uses of the list below; the cast gives null if the combo box shows another
        // kind of view.
        QVERIFY(list);
        QVERIFY(list->styleSheet().contains(QStringLiteral("rgba(0, 160, 230,230)")));
        QVERIFY(dynamic_cast<ItemDelegate *>(list->itemDelegate()));
        // The view's parent is the popup container, so the window attribute and flags are read
        // there and not from the list.
        QWidget *popup = list->parentWidget();
        QVERIFY(popup->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
        box.hidePopup();
        box.showPopup();
        // A second opening must reuse the same list, not build and dress a new one.
        QCOMPARE(box.view(), list);
        box.hidePopup();
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBoxes)
#include "tst_controls_boxes.moc"
