// The all-channels page form on its own: the widget tree, names, classes,
// build values, sheets and texts as setupUi leaves them.

#include "ui_selectview.h"

#include <QLayout>
#include <QMap>
#include <QtTest>

namespace {

// The expected sheets are compared as whole strings in styleSheets(), so tabs, blank lines and
// leading newlines count as much as the rules. This one selects by object name: it paints the
// widget named SelectView and leaves its children alone, which is why the page's name matters to
// its look.
const char *const sheet1 =
    "QWidget#SelectView\n{\n\tbackground-color: rgb(60, 60, 60);\n}";
// Set on frame_OUT, yet it also carries QToolButton rules. A sheet applies to the descendants of
// its widget, so the selector buttons inside the frame get their look from here and need no sheet
// of their own.
const char *const sheet8 =
    "QFrame{\n\tbackground-color: rgb(40,40,40);\n\tborder:1px solid rgb(80,80,80);\n\tborder-bottom:0px;\n}\n\n\nQToolButton\n{\n\tborder: 1px solid rgb(50,50,50);\n    border-radius:4px;\n\tcolor: rgb(150,150, 150);\n\tbackground-color: rgb(0, 47, 83);\n}\n\nQToolButton:hover\n{\n\tbackground-color: rgb(0, 56, 100);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgb(0, 56, 100);\n}";
// The radii fit each other: the bar has a 7px outer radius and a 1px border, which leaves 6px for
// the chunk inside it. The bottom border is 0px, so the bar is open at its lower edge.
const char *const sheet11 =
    "QProgressBar {\n\t\ntext-align: center;\nborder: 1px solid grey;\nborder-top-right-radius: 7px;\nborder-top-left-radius: 7px;\nborder-bottom:0px;\nbackground-color: rgba(255, 0, 0,50);\n}\nQProgressBar::chunk\n{   \n\tbackground-color: rgb(220, 0, 0);\n\tborder-top-right-radius: 6px;\n   border-top-left-radius: 6px;\n}";
// QLabel derives from QFrame, so a QFrame rule in an ancestor's sheet reaches labels as well. This
// sheet takes such a box away again with an alpha of 0 and no border.
const char *const sheet14 =
    "QLabel{\n\tbackground-color: rgba(255, 255, 255,0);\n\tborder:0px;\n}";
// The groove is only 4px wide. The negative margins of the handle let it extend beyond the groove,
// where it would otherwise be confined.
const char *const sheet19 =
    "QSlider::groove:vertical {\n            width: 4px;\n            background: rgb(0,0,0);\n\t\t\tborder-radius:2px;\n\tmargin: 20 0px;\n}\n\nQSlider::handle:vertical\n{\n    height:40px;\n    width:10px;\n\tmargin: -20 -11px;\n\tborder-image: url(:/new/prefix1/image/Fader.png);\n }\n\nQSlider::handle:vertical:focus\n{\n\tborder-image: url(:/new/prefix1/image/Fader_hover .png);\n}\n\nQSlider::handle:vertical:hover\n{\n\tborder-image: url(:/new/prefix1/image/Fader_hover .png);\n}";
// Differs from sheet24 only in the background of the normal state, rgb(229, 74, 74) against
// rgb(180,58,58); hover and pressed are the same in both. Keep the two apart when editing, as
// styleSheets() checks each on a different button.
const char *const sheet23 =
    "QToolButton\n{\n\tborder: 1px solid gray;\n    border-radius: 3px;\n\tcolor: rgb(0, 0,0);\n\t\n\tbackground-color: rgb(229, 74, 74);\n}\n\nQToolButton:hover\n{\n\tbackground-color: rgb(255, 79, 79);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgba(221, 242, 255,0);\n}";
const char *const sheet24 =
    "QToolButton\n{\n\tborder: 1px solid gray;\n    border-radius: 3px;\n\tcolor: rgb(0, 0,0);\n\t\n\tbackground-color: rgb(180,58,58);\n}\n\nQToolButton:hover\n{\n\tbackground-color: rgb(255, 79, 79);\n}\n\nQToolButton:pressed\n{\n\tbackground-color: rgba(221, 242, 255,0);\n}";
// The border shorthand sets all four sides, so border-right:0px has to follow it again in the
// hover and pressed rules. Without that the right edge would appear as soon as the pointer enters
// the button.
const char *const sheet31 =
    "\nQToolButton\n{\n\tborder-radius: 3px;\n\tborder: 1px solid rgb(50,50,50);\n\tborder-right:0px;\n\tcolor: rgb(150,150,150);\n\tbackground-color: rgba(83, 26, 26,0);\n}\n\nQToolButton:hover\n{\n\tborder: 1px solid rgb(150,150,150);\n\tborder-right:0px;\n}\n\n\nQToolButton:pressed\n{\n\tborder: 1px solid rgb(150,150,150);\n\tborder-right:0px;\n}";

// Every strip: its frame, then the objects inside the frame (column layout,
// title, enter / mute / PFL, rows 5-7, value label, fader).
struct StripNames {
    // Object name of the strip's QFrame, looked up with findChild from the page; it also serves as
    // the failure message.
    const char *frame;
    // Object names separated by single blanks and split at run time. The adjacent literals are
    // joined by the compiler, so each piece but the last must end in a blank; without it two names
    // would merge into one that no object has.
    const char *inside;
};
// Rows 5-7 differ by kind of strip. CH strips have the 48V button, the L/R row and the pan pair;
// ST and digital strips put a label in place of 48V; EFF and AUX strips have an L/R row, a pair of
// labels and a single label; the main strip starts with the pan pair. Names are matched
// case-sensitively, so spellings such as enter_digital, PFL_Digital and DIGITAL_L must stay as
// they are.
const StripNames strips[] = {
    {"frame_3", "verticalLayout label_T_CH1 toolButton_enter_CH1 toolButton_mute_CH1 toolButton_PFL_CH1 "
                "toolButton_48V_CH1 horizontalLayout_38 toolButton_CH1_L toolButton_CH1_R "
                "verticalLayout_5 label_CH1_PAN horizontalSlider_CH1_Pan label_CH1 horizontalSlider_CH1"},
    {"frame_4", "verticalLayout_6 label_T_CH2 toolButton_enter_CH2 toolButton_mute_CH2 toolButton_PFL_CH2 "
                "toolButton_48V_CH2 horizontalLayout_37 toolButton_CH2_L toolButton_CH2_R "
                "verticalLayout_13 label_CH2_PAN horizontalSlider_CH2_Pan label_CH2 horizontalSlider_CH2"},
    {"frame_6", "verticalLayout_7 label_T_CH3 toolButton_enter_CH3 toolButton_mute_CH3 toolButton_PFL_CH3 "
                "toolButton_48V_CH3 horizontalLayout_36 toolButton_CH3_L toolButton_CH3_R "
                "verticalLayout_22 label_CH3_PAN horizontalSlider_CH3_Pan label_CH3 horizontalSlider_CH3"},
    {"frame_5", "verticalLayout_8 label_T_CH4 toolButton_enter_CH4 toolButton_mute_CH4 toolButton_PFL_CH4 "
                "toolButton_48V_CH4 horizontalLayout_35 toolButton_CH4_L toolButton_CH4_R "
                "verticalLayout_23 label_CH4_PAN horizontalSlider_CH4_Pan label_CH4 horizontalSlider_CH4"},
    {"frame_8", "verticalLayout_9 label_T_CH5 toolButton_enter_CH5 toolButton_mute_CH5 toolButton_PFL_CH5 "
                "toolButton_48V_CH5 horizontalLayout_34 toolButton_CH5_L toolButton_CH5_R "
                "verticalLayout_24 label_CH5_PAN horizontalSlider_CH5_Pan label_CH5 horizontalSlider_CH5"},
    {"frame_9", "verticalLayout_10 label_T_CH6 toolButton_enter_CH6 toolButton_mute_CH6 toolButton_PFL_CH6 "
                "toolButton_48V_CH6 horizontalLayout_20 toolButton_CH6_L toolButton_CH6_R "
                "verticalLayout_34 label_CH6_PAN horizontalSlider_CH6_Pan label_CH6 horizontalSlider_CH6"},
    {"frame_10", "verticalLayout_11 label_T_CH7 toolButton_enter_CH7 toolButton_mute_CH7 toolButton_PFL_CH7 "
                 "toolButton_48V_CH7 horizontalLayout_22 toolButton_CH7_L toolButton_CH7_R "
                 "verticalLayout_35 label_CH7_PAN horizontalSlider_CH7_Pan label_CH7 horizontalSlider_CH7"},
    {"frame_11", "verticalLayout_12 label_T_CH8 toolButton_enter_CH8 toolButton_mute_CH8 toolButton_PFL_CH8 "
                 "toolButton_48V_CH8 horizontalLayout_23 toolButton_CH8_L toolButton_CH8_R "
                 "verticalLayout_36 label_CH8_PAN horizontalSlider_CH8_Pan label_CH8 horizontalSlider_CH8"},
    {"frame_16", "verticalLayout_18 label_T_ST1 toolButton_enter_ST1 toolButton_mute_ST1 toolButton_PFL_ST1 "
                 "label_20 horizontalLayout_13 toolButton_ST1_L toolButton_ST1_R "
                 "verticalLayout_41 label_ST1_PAN horizontalSlider_ST1_Pan label_ST1 horizontalSlider_ST1"},
    {"frame_17", "verticalLayout_19 label_T_ST2 toolButton_enter_ST2 toolButton_mute_ST2 toolButton_PFL_ST2 "
                 "label_19 horizontalLayout_12 toolButton_ST2_L toolButton_ST2_R "
                 "verticalLayout_42 label_ST2_PAN horizontalSlider_ST2_Pan label_ST2 horizontalSlider_ST2"},
    {"frame_19", "verticalLayout_20 label_T_ST3 toolButton_enter_ST3 toolButton_mute_ST3 toolButton_PFL_ST3 "
                 "label_21 horizontalLayout_14 toolButton_ST3_L toolButton_ST3_R "
                 "verticalLayout_44 label_ST3_PAN horizontalSlider_ST3_Pan label_ST3 horizontalSlider_ST3"},
    {"frame_18", "verticalLayout_21 label_T_Digital toolButton_enter_digital toolButton_mute_digital "
                 "toolButton_PFL_Digital label_18 horizontalLayout_39 toolButton_DIGITAL_L "
                 "toolButton_DIGITAL_R verticalLayout_43 label_DIGITAL_PAN horizontalSlider_DIGITAL_Pan "
                 "label_digital horizontalSlider_Digital"},
    {"frame_20", "verticalLayout_25 label_T_Fx1 toolButton_enter_EFF1 toolButton_mute_EFF1 toolButton_PFL_EFF1 "
                 "horizontalLayout_41 label_DIGITAL_L_16 label_DIGITAL_L_15 verticalLayout_58 "
                 "label_DIGITAL_L_3 label_DIGITAL_L_5 label_32 label_EFF1 horizontalSlider_EFF1"},
    {"frame_21", "verticalLayout_62 label_T_Fx2 toolButton_enter_EFF2 toolButton_mute_EFF2 toolButton_PFL_EFF2 "
                 "horizontalLayout_42 label_DIGITAL_L_17 label_DIGITAL_L_18 verticalLayout_59 "
                 "label_DIGITAL_L_6 label_DIGITAL_L_7 label_33 label_EFF2 horizontalSlider_EFF2"},
    {"frame_22", "verticalLayout_3 label_T_MAIN toolButton_enter_Main toolButton_mute_Main toolButton_PFL_Main "
                 "verticalLayout_61 label_MAIN_PAN horizontalSlider_MAIN_Pan horizontalLayout_45 "
                 "label_DIGITAL_L_24 label_DIGITAL_L_25 label_34 label_Main horizontalSlider_Main"},
    {"frame_23", "verticalLayout_26 label_T_AUX1 toolButton_enter_AUX1 toolButton_mute_AUX1 toolButton_PFL_AUX1 "
                 "horizontalLayout_3 toolButton_SUB1_L toolButton_SUB1_R verticalLayout_65 "
                 "label_DIGITAL_L_13 label_DIGITAL_L_14 label_35 label_AUX1 horizontalSlider_AUX1"},
    {"frame_24", "verticalLayout_27 label_T_AUX2 toolButton_enter_AUX2 toolButton_mute_AUX2 toolButton_PFL_AUX2 "
                 "horizontalLayout_4 toolButton_SUB2_L toolButton_SUB2_R verticalLayout_66 "
                 "label_DIGITAL_L_26 label_DIGITAL_L_27 label_36 label_AUX2 horizontalSlider_AUX2"},
    {"frame_25", "verticalLayout_28 label_T_AUX3 toolButton_enter_AUX3 toolButton_mute_AUX3 toolButton_PFL_AUX3 "
                 "horizontalLayout_5 toolButton_SUB3_L toolButton_SUB3_R verticalLayout_67 "
                 "label_DIGITAL_L_28 label_DIGITAL_L_29 label_37 label_AUX3 horizontalSlider_AUX3"},
    {"frame_26", "verticalLayout_29 label_T_AUX4 toolButton_enter_AUX4 toolButton_mute_AUX4 toolButton_PFL_AUX4 "
                 "horizontalLayout_6 toolButton_SUB4_L toolButton_SUB4_R verticalLayout_68 "
                 "label_DIGITAL_L_30 label_DIGITAL_L_31 label_38 label_AUX4 horizontalSlider_AUX4"},
};

// The objects outside the strips: name and parent widget.
const char *const outerNames[][2] = {
    {"scrollArea", "SelectView"}, {"scrollAreaWidgetContents", nullptr},
    {"label_13", "scrollAreaWidgetContents"}, {"stackedWidget", "SelectView"},
    {"page_MAIN", nullptr}, {"page_AUX1", nullptr}, {"page_AUX2", nullptr},
    {"page_AUX3", nullptr}, {"page_AUX4", nullptr},
    {"frame_OUT", "SelectView"}, {"toolButton_MAIN_S", "frame_OUT"},
    {"toolButton_AUX1_S", "frame_OUT"}, {"toolButton_AUX2_S", "frame_OUT"},
    {"toolButton_AUX3_S", "frame_OUT"}, {"toolButton_AUX4_S", "frame_OUT"},
    {"frame_LR", "SelectView"}, {"progressBar_L", "frame_LR"}, {"progressBar_R", "frame_LR"},
    {"progressBar_L1", "progressBar_L"}, {"progressBar_L2", "progressBar_L"},
    {"progressBar_L3", "progressBar_L"}, {"progressBar_R1", "progressBar_R"},
    {"progressBar_R2", "progressBar_R"}, {"progressBar_R3", "progressBar_R"},
};

// Layouts outside the strips. These 4 horizontal and 9 vertical ones, added to the 19 horizontal
// and 38 vertical ones named in the strips, give the 23 and 47 that classCounts() expects.
const char *const layoutNames[] = {
    "horizontalLayout_7", "horizontalLayout", "horizontalLayout_2", "verticalLayout_2",
    "verticalLayout_4", "horizontalLayout_21", "verticalLayout_32", "verticalLayout_33",
    "verticalLayout_45", "verticalLayout_46", "verticalLayout_47", "verticalLayout_48",
    "verticalLayout_49",
};

// Derives the class from the name's prefix, so a strip entry needs no class of its own. The value
// is compared with the exact meta-object class name, and a subclass would therefore not pass for
// its base.
QString expectedClass(const QString &name)
{
    if (name.startsWith("frame_"))
        return "QFrame";
    if (name.startsWith("label_"))
        return "QLabel";
    if (name.startsWith("toolButton_"))
        return "QToolButton";
    if (name.startsWith("horizontalSlider_"))
        return "DSlider";
    // No underscore in this prefix, because the first strip's column is called plain
    // verticalLayout.
    if (name.startsWith("verticalLayout"))
        return "QVBoxLayout";
    // Whatever matches no prefix is taken for a horizontal layout. An object of a new kind in the
    // strips table needs its own branch above, or its class check fails.
    return "QHBoxLayout";
}

} // namespace

// Qt Test runs each test slot between init() and cleanup(), so each one starts from a newly built
// page and may change values, show the window or switch pages without affecting the next. A failed
// QCOMPARE or QVERIFY leaves the slot at once, and the checks after it do not run.
class TestSelectViewForm : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        page = new QWidget;
        ui.setupUi(page);
    }
    // Deleting the page deletes its child widgets and layouts too. Qt Test calls this after a
    // failed test as well, so an early return does not leak the page.
    void cleanup() { delete page; }

    // Counts the named widgets and layouts below the page by exact class and compares the whole
    // map, so a surplus object or an unexpected class fails just as a missing one does. The page
    // itself is not among its own children and is checked separately.
    void classCounts()
    {
        QMap<QString, int> counts;
        for (QObject *o : page->findChildren<QObject *>()) {
            const QString name = o->objectName();
            // Spacers are not QObjects and cannot turn up here. Other helper objects that are
            // neither widget nor layout are dropped by this test.
            const bool counted = o->isWidgetType() || qobject_cast<QLayout *>(o);
            // Qt creates inner parts of its own, such as the viewport of a scroll area; they are
            // unnamed or have names starting with qt_. Counting them would tie the numbers to Qt's
            // internals.
            if (counted && !name.isEmpty() && !name.startsWith("qt_"))
                ++counts[o->metaObject()->className()];
        }
        // The numbers follow from the name tables. Example for QToolButton: 8 CH strips with 6
        // give 48, 3 ST strips with 5 give 15, digital 5, two EFF strips with 3 give 6, main 3, 4
        // AUX strips with 5 give 20, plus 5 selectors: 102. The 23 QFrames are 19 strips,
        // frame_OUT, frame_LR and the holders progressBar_L and progressBar_R, which are not
        // QProgressBars despite their names.
        const QMap<QString, int> expected{
            {"QHBoxLayout", 23}, {"QVBoxLayout", 47}, {"QScrollArea", 1}, {"QWidget", 6},
            {"QFrame", 23}, {"QLabel", 81}, {"QToolButton", 102}, {"DSlider", 32},
            {"QStackedWidget", 1}, {"QProgressBar", 6}};
        QCOMPARE(counts, expected);
        QCOMPARE(page->objectName(), QString("SelectView"));
        QCOMPARE(page->size(), QSize(589, 653));
    }

    void stripNamesAndNesting()
    {
        for (const StripNames &s : strips) {
            auto *frame = page->findChild<QFrame *>(s.frame);
            QVERIFY2(frame, s.frame);
            for (const QString &name : QString(s.inside).split(' ')) {
                // The search is recursive and starts at the frame, so an object that exists in
                // another strip is not accepted.
                QObject *o = frame->findChild<QObject *>(name);
                QVERIFY2(o, qPrintable(name));
                QCOMPARE(QString(o->metaObject()->className()), expectedClass(name));
                // A widget put into a nested layout still has the frame as its parent widget,
                // since layouts do not own widgets. Layouts are left out here, because a nested
                // layout has another layout as its parent.
                if (auto *w = qobject_cast<QWidget *>(o))
                    QCOMPARE(w->parentWidget(), frame);
            }
        }
        for (const auto &outer : outerNames) {
            auto *w = page->findChild<QWidget *>(outer[0]);
            QVERIFY2(w, outer[0]);
            // A null parent means that only existence is checked. Qt places those widgets itself:
            // the scroll area moves its contents into its viewport, and the stacked widget takes
            // over its pages.
            if (outer[1])
                QCOMPARE(w->parentWidget()->objectName(), QString(outer[1]));
        }
        for (const char *name : layoutNames)
            QVERIFY2(page->findChild<QLayout *>(name), name);
    }

    void treeOrder()
    {
        // Scroll row, left to right, ending in the spacer.
        const QStringList row{"frame_3", "frame_4", "frame_6", "frame_5", "frame_8", "frame_9",
                              "frame_10", "frame_11", "frame_16", "frame_17", "frame_19",
                              "label_13", "frame_18", "frame_20", "frame_21"};
        // The spacer is the last item, so the count is one more than the 15 names. The count is
        // compared first because itemAt() returns null past the end, and the loop dereferences the
        // result.
        QLayout *scrollRow = ui.horizontalLayout;
        QCOMPARE(scrollRow->count(), row.size() + 1);
        for (int i = 0; i < row.size(); ++i)
            QCOMPARE(scrollRow->itemAt(i)->widget()->objectName(), row.at(i));
        QSpacerItem *spacer = scrollRow->itemAt(row.size())->spacerItem();
        QVERIFY(spacer);
        QCOMPARE(spacer->sizeHint(), QSize(40, 20));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

        const QStringList pages{"page_MAIN", "page_AUX1", "page_AUX2", "page_AUX3", "page_AUX4"};
        QCOMPARE(ui.stackedWidget->count(), 5);
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(ui.stackedWidget->widget(i)->objectName(), pages.at(i));

        const QStringList selectors{"toolButton_MAIN_S", "toolButton_AUX1_S", "toolButton_AUX2_S",
                                    "toolButton_AUX3_S", "toolButton_AUX4_S"};
        for (int i = 0; i < selectors.size(); ++i)
            QCOMPARE(ui.verticalLayout_4->itemAt(i)->widget()->objectName(), selectors.at(i));
        // A vertical layout fills from the top, so the segment with the highest range comes first
        // and the meter reads upwards from L1 to L3.
        const QStringList meter{"progressBar_L3", "progressBar_L2", "progressBar_L1"};
        for (int i = 0; i < meter.size(); ++i)
            QCOMPARE(ui.verticalLayout_32->itemAt(i)->widget()->objectName(), meter.at(i));
    }

    void buildValues()
    {
        QCOMPARE(ui.stackedWidget->currentWidget(), ui.page_AUX4);
        // isHidden() reports the strip's own hidden flag. isVisible() would be of no use, since
        // the page is not shown in this test and the strips on the stack's other pages have a
        // hidden parent.
        for (const StripNames &s : strips)
            QVERIFY2(!page->findChild<QFrame *>(s.frame)->isHidden(), s.frame);

        const auto sliders = page->findChildren<DSlider *>();
        QCOMPARE(sliders.size(), 32);
        for (DSlider *slider : sliders) {
            const QString name = slider->objectName();
            // The name prefix says horizontal for both kinds of slider; only the _Pan ending tells
            // the 13 real horizontal ones from the 19 vertical faders. The ending is
            // case-sensitive, and the labels use _PAN instead.
            const bool pan = name.endsWith("_Pan");
            QCOMPARE(slider->minimum(), 0);
            QCOMPARE(slider->maximum(), pan ? 200 : 250);
            QCOMPARE(slider->orientation(), pan ? Qt::Horizontal : Qt::Vertical);
            QCOMPARE(slider->focusPolicy(), Qt::WheelFocus);
            int start = 50;
            if (name == "horizontalSlider_CH1_Pan")
                start = 60;
            else if (name == "horizontalSlider_CH1" || name == "horizontalSlider_Main")
                start = 0;
            // Must come before the setValue() below, which overwrites the value that setupUi left.
            QCOMPARE(slider->value(), start);
            // The maximum is also the soft maximum: a key step reaches it.
            slider->setValue(slider->maximum() - 1);
            // One step up from the value just below the top: 199 to 200 for a pan slider, 249 to
            // 250 for a fader. A lower limit on user input would stop the key short of the
            // maximum.
            QTest::keyClick(slider, Qt::Key_Up);
            QCOMPARE(slider->value(), slider->maximum());
            if (!pan) {
                QCOMPARE(slider->tickPosition(), QSlider::TicksBothSides);
                QCOMPARE(slider->sizeIncrement(), QSize(20, 0));
            }
        }
        QCOMPARE(ui.horizontalSlider_Digital->minimumSize(), QSize(60, 296));
        QCOMPARE(ui.horizontalSlider_CH2->minimumSize(), QSize(60, 280));
        QCOMPARE(ui.horizontalSlider_CH2->maximumSize(), QSize(60, 296));
        QCOMPARE(ui.horizontalSlider_ST1_Pan->minimumSize(), QSize(50, 20));
        // 16777215 is Qt's default maximum size and means no limit, so only the width of this
        // frame is capped.
        QCOMPARE(ui.frame_21->maximumSize(), QSize(100, 16777215));
        QCOMPARE(ui.toolButton_CH1_L->maximumSize(), QSize(30, 24));
        // The same button in the first two strips is built differently: CH1 is capped at a width
        // of 30, while CH2 has no width limit and an expanding policy.
        QCOMPARE(ui.toolButton_CH2_L->maximumSize(), QSize(16777215, 24));
        QCOMPARE(ui.toolButton_CH2_L->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(ui.label_T_CH1->font().pointSize(), 10);
        QVERIFY(ui.label_T_CH1->font().bold());

        struct Segment { QProgressBar *bar; int min, max; };
        // The ranges of one side join without a gap: 0 to 90, 90 to 120, 120 to 127. Starting each
        // bar at its own minimum leaves all three empty.
        const Segment segments[] = {
            {ui.progressBar_L1, 0, 90}, {ui.progressBar_L2, 90, 120}, {ui.progressBar_L3, 120, 127},
            {ui.progressBar_R1, 0, 90}, {ui.progressBar_R2, 90, 120}, {ui.progressBar_R3, 120, 127}};
        for (const Segment &s : segments) {
            QCOMPARE(s.bar->minimum(), s.min);
            QCOMPARE(s.bar->maximum(), s.max);
            QCOMPARE(s.bar->value(), s.min);
            QCOMPARE(s.bar->orientation(), Qt::Vertical);
            QCOMPARE(s.bar->textDirection(), QProgressBar::BottomToTop);
            // An empty format keeps the bar from drawing text; the default format would show a
            // percentage.
            QCOMPARE(s.bar->format(), QString());
            QCOMPARE(s.bar->text(), QString());
        }
    }

    void rowMargins()
    {
        // L/R rows: spacing 0, 8 above and below; pan pairs: spacing 0.
        int left, top, right, bottom;
        // The call fills all four variables; just the vertical ones are compared.
        ui.horizontalLayout_38->getContentsMargins(&left, &top, &right, &bottom);
        QCOMPARE(top, 8);
        QCOMPARE(bottom, 8);
        QCOMPARE(ui.horizontalLayout_38->spacing(), 0);
        QCOMPARE(ui.verticalLayout_5->spacing(), 0);
        QCOMPARE(ui.verticalLayout->spacing(), 8);
        // QMargins takes left, top, right, bottom, so the strip's column keeps 7 at the sides and
        // 8 above and below.
        QCOMPARE(ui.verticalLayout->contentsMargins(), QMargins(7, 8, 7, 8));
        QCOMPARE(ui.horizontalLayout->spacing(), 2);
        QCOMPARE(ui.horizontalLayout_21->contentsMargins(), QMargins(8, 0, 8, 0));
    }

    // The scroll row and the stacked widget are two containers, so each has its own reference
    // height. In the scroll row one CH, one ST, the digital and both EFF strips stand for the
    // kinds of rows; on the stack AUX4 is compared with the main strip.
    void valueLabelsLineUp()
    {
        // Rows 5-7 take the same height in every kind of strip, so the value
        // labels of all strips of one container stand at the same height.
        page->resize(2400, 700);
        page->show();
        // Positions are meaningful only after the layouts have run for the shown window, hence the
        // wait before the first mapTo().
        QVERIFY(QTest::qWaitForWindowExposed(page));
        const QList<QLabel *> values{ui.label_CH1, ui.label_ST1, ui.label_digital, ui.label_EFF1,
                                     ui.label_EFF2};
        // mapTo() converts the label's own origin to page coordinates, which makes labels in
        // different parents comparable.
        const int y = ui.label_CH1->mapTo(page, QPoint()).y();
        for (QLabel *label : values)
            QCOMPARE(label->mapTo(page, QPoint()).y(), y);

        // Measured while page_AUX4 is still the current page, as built. The height is kept in a
        // variable because the next line switches the stack to page_MAIN, whose strip is laid out
        // when it becomes current.
        const int aux = ui.label_AUX4->mapTo(page, QPoint()).y();
        ui.stackedWidget->setCurrentIndex(0);
        QCOMPARE(ui.label_Main->mapTo(page, QPoint()).y(), aux);
    }

    void styleSheets()
    {
        QCOMPARE(page->styleSheet(), QString::fromUtf8(sheet1));
        QCOMPARE(ui.frame_OUT->styleSheet(), QString::fromUtf8(sheet8));
        QCOMPARE(ui.progressBar_R3->styleSheet(), QString::fromUtf8(sheet11));
        QCOMPARE(ui.label_T_AUX4->styleSheet(), QString::fromUtf8(sheet14));
        QCOMPARE(ui.horizontalSlider_EFF2->styleSheet(), QString::fromUtf8(sheet19));
        QCOMPARE(ui.toolButton_mute_Main->styleSheet(), QString::fromUtf8(sheet23));
        QCOMPARE(ui.toolButton_mute_ST3->styleSheet(), QString::fromUtf8(sheet24));
        QCOMPARE(ui.toolButton_CH2_L->styleSheet(), QString::fromUtf8(sheet31));
        // Empty on purpose: the selector buttons are styled through the sheet of frame_OUT, and a
        // sheet of their own could override it.
        QCOMPARE(ui.toolButton_AUX3_S->styleSheet(), QString());
        QCOMPARE(ui.page_MAIN->styleSheet(), QString());
        // From here on only equality between two objects is checked, so a change made to one of
        // them alone shows up even though the sheet text is not spelled out.
        QCOMPARE(ui.label_DIGITAL_L_31->styleSheet(), ui.label_20->styleSheet());
        QVERIFY(ui.toolButton_mute_ST1->styleSheet() == ui.toolButton_mute_CH3->styleSheet());
        QVERIFY(ui.toolButton_SUB4_R->styleSheet() == ui.toolButton_CH3_R->styleSheet());
    }

    void texts()
    {
        QCOMPARE(page->windowTitle(), QString("Form"));
        QCOMPARE(ui.label_T_CH8->text(), QString("通道8"));
        QCOMPARE(ui.label_T_ST3->text(), QString("立体声3"));
        QCOMPARE(ui.label_T_Digital->text(), QString("数字通道"));
        QCOMPARE(ui.label_T_Fx2->text(), QString("效果2"));
        QCOMPARE(ui.label_T_MAIN->text(), QString("主输出"));
        // The number in the object name is not the number on screen: AUX3 reads 3/4 and AUX4 reads
        // 5/6. The selector button of AUX4 follows the same numbering.
        QCOMPARE(ui.label_T_AUX3->text(), QString("辅助3/4"));
        QCOMPARE(ui.label_T_AUX4->text(), QString("辅助5/6"));
        QCOMPARE(ui.toolButton_enter_CH1->text(), QString("进入"));
        QCOMPARE(ui.toolButton_mute_digital->text(), QString("静音"));
        QCOMPARE(ui.toolButton_PFL_Digital->text(), QString("监听"));
        QCOMPARE(ui.toolButton_48V_CH8->text(), QString("48V"));
        QCOMPARE(ui.toolButton_SUB2_L->text(), QString("L"));
        QCOMPARE(ui.toolButton_DIGITAL_R->text(), QString("R"));
        QCOMPARE(ui.label_MAIN_PAN->text(), QString("L"));
        QCOMPARE(ui.toolButton_MAIN_S->text(), QString("主"));
        QCOMPARE(ui.toolButton_AUX4_S->text(), QString("辅5/6"));
        // The value labels are built without text, and so are the labels that only fill a place in
        // a row or in the scroll row.
        for (QLabel *empty : {ui.label_CH1, ui.label_AUX4, ui.label_DIGITAL_L_3, ui.label_38,
                              ui.label_13})
            QCOMPARE(empty->text(), QString());
    }

private:
    // Owns the whole widget tree; built in init() and deleted in cleanup().
    QWidget *page = nullptr;
    // Holds plain pointers into the tree of page. They dangle after cleanup() until setupUi() in
    // the next init() sets them again, so they must not be used outside a test slot.
    Ui_SelectView ui;
};

// Creates the application object that widgets need and then runs the slots. As the Q_OBJECT class
// is defined in a .cpp file, its moc output has to be included after it.
QTEST_MAIN(TestSelectViewForm)
#include "tst_selectview_form.moc"
