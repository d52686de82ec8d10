#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateEdit>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/module_lng.h"
#include "keyboard.h"
#include "qt_print.h"
#include "real_display.h"
#include "temp_data_root.h"
#include "typed_digits.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_sel_date_between2.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/launchers.h"
#include "ui_common/ui_state.h"
#include "ui_test_support.h"

namespace {
void Wheel(QWidget* target, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &e);
}

bool Wait_For_Value(ucScrollbar& bar, int value) {
    for (int i = 0; i < 300 && bar.Value() != value; ++i) QTest::qWait(5);
    return bar.Value() == value;
}
}  // namespace

TEST(Scrollbar, Max_And_Value_Rules) {
    ucScrollbar bar;
    QSignalSpy change(&bar, &ucScrollbar::Change);
    QSignalSpy scroll(&bar, &ucScrollbar::Scroll);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    bar.Set_Value(60);
    bar.Set_Value(60);
    EXPECT_EQ(change.count(), 1);
    bar.Set_Value(500);
    EXPECT_EQ(bar.Value(), 100);
    bar.Set_Value(-3);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(change.count(), 3);
    // A lower maximum pulls the value down without a change notification.
    bar.Set_Value(80);
    change.clear();
    bar.Set_Max(50);
    EXPECT_EQ(bar.Value(), 50);
    EXPECT_EQ(change.count(), 0);
    bar.Set_Max(-10);
    EXPECT_EQ(bar.Max(), 0);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(scroll.count(), 0);
}

TEST(Scrollbar, Smooth_Scroll_And_Wheel_Tracking) {
    ucScrollbar bar;
    bar.resize(12, 200);
    bar.Set_Max(1000);
    QSignalSpy change(&bar, &ucScrollbar::Change);
    bar.ScrollToValue(300);
    ASSERT_TRUE(Wait_For_Value(bar, 300));
    EXPECT_GT(change.count(), 3);
    change.clear();
    bar.ScrollToValue(5000);
    ASSERT_TRUE(Wait_For_Value(bar, 1000));

    // The wheel over the tracked window moves the bar: towards the user, to the end.
    QWidget content;
    content.resize(100, 100);
    bar.WheelChange = 40;
    bar.Set_Value(500);
    bar.TrackMouseWheelOnHwnd(&content);
    Wheel(&content, -1);
    EXPECT_TRUE(Wait_For_Value(bar, 540));
    Wheel(&content, 2);
    EXPECT_TRUE(Wait_For_Value(bar, 460));
    // Wheel over the bar itself too.
    Wheel(&bar, 1);
    EXPECT_TRUE(Wait_For_Value(bar, 420));
    bar.TrackMouseWheelOnHwndStop();
    Wheel(&content, 1);
    QTest::qWait(100);
    EXPECT_EQ(bar.Value(), 420);

    // Shift sends the wheel to the attached horizontal bar.
    ucScrollbar across;
    across.Set_Orientation(1);
    across.Set_Max(200);
    bar.Set_Attached_Bar(&across);
    bar.TrackMouseWheelOnHwnd(&content);
    Wheel(&content, -1, Qt::ShiftModifier);
    EXPECT_TRUE(Wait_For_Value(across, 40));
    EXPECT_EQ(bar.Value(), 420);
}

TEST(Scrollbar, Buttons_Pages_And_Dragging) {
    ucScrollbar bar;
    bar.resize(12, 212);
    bar.Set_Max(100);
    bar.SmallChange = 10;
    bar.LargeChange = 40;
    bar.show();
    QSignalSpy scroll(&bar, &ucScrollbar::Scroll);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(6, 206));
    EXPECT_EQ(bar.Value(), 10);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(6, 4));
    EXPECT_EQ(bar.Value(), 0);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(6, 190));
    EXPECT_EQ(bar.Value(), 40);
    EXPECT_EQ(scroll.count(), 0);
    // Drag the thumb to the end.
    bar.Set_Value(0);
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(6, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 300), bar.mapToGlobal(QPointF(6, 300)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(6, 300));
    EXPECT_EQ(bar.Value(), 100);
    EXPECT_EQ(scroll.count(), 1);
}

TEST(Controls, Sort_List_Keeps_Item_Data) {
    Temp_Data_Root root;
    QListWidget list;
    for (const char* t : {"Crown", "Bridge", "Root canal 2", "Root canal 10"}) list.addItem(t);
    list.item(0)->setData(Qt::UserRole, 7);
    Module_Arrange::Sort_List(&list, 0);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(0)->text(), "Bridge");
    EXPECT_EQ(list.item(1)->text(), "Crown");
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toInt(), 7);

    QComboBox combo;
    combo.addItem("b", 2);
    combo.addItem("a", 1);
    combo.addItem("c", 3);
    Module_Arrange::Sort_List(&combo, 1);
    EXPECT_EQ(combo.itemText(0), "c");
    EXPECT_EQ(combo.itemData(2).toInt(), 1);
}

TEST(Controls, Fit_And_Wheel) {
    QWidget frame, source, inner(&frame);
    frame.resize(200, 100);
    source.resize(400, 100);
    Module_FitPicToPic::Fit_Pic_To_Pic(&source, &inner, &frame, false, false);
    EXPECT_EQ(inner.geometry(), QRect(0, 25, 200, 50));

    QWidget area;
    area.resize(50, 50);
    int up = 0, down = 0;
    Module_MouseWheel::Wheel_Start(
        &area, [&up] { ++up; }, [&down] { ++down; });
    Module_MouseWheel::Wheel_Start(
        &area, [&up] { up += 10; }, [&down] { down += 10; });
    Wheel(&area, 1);
    Wheel(&area, -1);
    EXPECT_EQ(up, 10);
    EXPECT_EQ(down, 10);
}

TEST(Controls, A_Cut_Label_Keeps_Its_Box_And_Tells_Its_Whole_Text) {
    QWidget window;
    window.resize(300, 60);
    QLabel chip(&window);
    chip.setGeometry(10, 10, 70, 17);
    chip.setAlignment(Qt::AlignCenter);
    const QString long_name = QStringLiteral("Orthodontics and implants");
    // A text holding a break shows as one line, its breaks at the ends gone and blanks inside.
    const struct {
        QString Text;
        bool Cut;
        QString Line = {};
    } cases[] = {{"VIP", false},
                 {long_name, true},
                 // An Arabic name too wide for the chip.
                 {QString::fromUtf8("تقويم الأسنان والزراعة"), true},
                 {"", false},
                 {"VIP\u2028", false, "VIP"},
                 {"\u2029VIP\u0085Gold", false, "VIP Gold"},
                 {"\nVIP\r\n", false, "VIP"},
                 {"Orthodontics\u2028and implants", true, long_name}};
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        Module_Fun::Show_Fitted_Text(&chip, c.Text);
        EXPECT_EQ(chip.size(), QSize(70, 17));
        // What the label draws is one line of the chip's height.
        EXPECT_LE(chip.fontMetrics()
                      .boundingRect(chip.contentsRect(), int(chip.alignment()), chip.text())
                      .height(),
                  17)
            << chip.text().toStdString();
        const QString line = c.Line.isNull() ? c.Text : c.Line;
        if (!c.Cut) {
            EXPECT_EQ(chip.text(), line);
            EXPECT_EQ(chip.toolTip(), "");
            continue;
        }
        EXPECT_EQ(Shown_Tool_Tip(&chip, QPoint(30, 8)), c.Text);
        EXPECT_TRUE(chip.text().endsWith(QChar(0x2026))) << chip.text().toStdString();
        EXPECT_TRUE(chip.text().startsWith(line.left(4))) << chip.text().toStdString();
        EXPECT_LE(chip.fontMetrics().horizontalAdvance(chip.text()), 70);
    }
    // A text that looks like markup is shown as written.
    Module_Fun::Show_Fitted_Text(&chip, "<b>Orthodontics</b> <i>and more</i>");
    EXPECT_EQ(Shown_Tool_Tip(&chip, QPoint(30, 8)), "<b>Orthodontics</b> <i>and more</i>");
}

TEST(Controls, A_Cover_Lets_The_Tips_Of_What_It_Covers_Through) {
    QWidget window;
    window.resize(400, 60);
    QLabel name(&window), phone(&window), cover(&window);
    name.setGeometry(10, 10, 120, 20);
    phone.setGeometry(200, 10, 150, 20);
    cover.setGeometry(0, 0, 400, 60);
    Module_Fun::Tips_Under_Cover(&cover);
    Module_Fun::Tips_Under_Cover(&cover);
    window.show();
    const QString long_name = Long_Names::Sixty_Name();
    Module_Fun::Show_Fitted_Text(&name, long_name);
    Module_Fun::Show_Fitted_Text(&phone, "0501234567");
    EXPECT_EQ(Fitted_Fault(&name, long_name), "");
    EXPECT_EQ(Fitted_Fault(&phone, "0501234567"), "");
    // Over the phone, which fits, and over nothing: no tip.
    EXPECT_EQ(Shown_Tool_Tip_At(&window, QPoint(250, 20)), "");
    EXPECT_EQ(Shown_Tool_Tip_At(&window, QPoint(160, 45)), "");
    // A tip of the cover's own goes first.
    cover.setToolTip("cover");
    EXPECT_EQ(Shown_Tool_Tip_At(&window, QPoint(20, 20)), "cover");
}

TEST(Controls, A_Long_Tip_Stays_On_The_Screen_And_Shows_As_Typed) {
    QWidget window;
    window.resize(200, 40);
    QLabel chip(&window);
    chip.setGeometry(0, 0, 100, 20);
    window.show();
    const QString plain = Long_Names::Two_Hundred();
    const QString markup = "<b>" + plain.left(180) + "</b>";
    const int screen = window.screen()->availableGeometry().width();
    for (const QString& text : {plain, markup}) {
        Module_Fun::Show_Fitted_Text(&chip, text);
        QToolTip::showText(chip.mapToGlobal(QPoint(5, 5)), chip.toolTip(), &chip);
        QWidget* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "qtooltip_label" && w->isVisible()) tip = w;
        ASSERT_NE(tip, nullptr);
        EXPECT_LE(tip->width(), screen) << text.toStdString();
        QToolTip::hideText();
        EXPECT_EQ(Shown_Tool_Tip(&chip, QPoint(5, 5)), text);
    }
}

TEST(Controls, A_Cut_List_Row_Tells_Its_Whole_Text) {
    QListWidget list;
    list.resize(120, 120);
    list.addItem("Lab A");
    list.addItem("Smile Dental Laboratory of the North");
    Module_Fun::Tip_Cut_Rows(&list);
    Module_Fun::Tip_Cut_Rows(&list);
    list.show();
    const auto tip_of = [&list](int row) {
        // The tip of the row before has gone.
        QToolTip::hideText();
        EXPECT_TRUE(Wait_Until([] { return !QToolTip::isVisible(); }, 3000));
        const QRect at = list.visualItemRect(list.item(row));
        return Shown_Tool_Tip(list.viewport(), QPoint(at.left() + 20, at.center().y()));
    };
    EXPECT_EQ(tip_of(0), "");
    EXPECT_EQ(tip_of(1), "Smile Dental Laboratory of the North");
    // A row added later, and one that fits once the list is wider.
    list.addItem("Another laboratory with a long name");
    EXPECT_EQ(tip_of(2), "Another laboratory with a long name");
    list.resize(600, 120);
    EXPECT_EQ(tip_of(1), "");
    // A row's own tip stays.
    list.resize(120, 120);
    list.item(1)->setToolTip("own tip");
    EXPECT_EQ(tip_of(1), "own tip");
}

TEST(Controls, A_Caption_Stays_Inside_Its_Window) {
    QWidget window;
    window.resize(300, 120);
    QLabel caption("Add attachment to the patient", &window);
    caption.setAlignment(Qt::AlignCenter);
    // At the right edge, narrower than its text.
    caption.setGeometry(200, 90, 100, 20);
    Module_Fun::Fit_Label_In_Parent(&caption);
    const int needed = caption.fontMetrics().horizontalAdvance(caption.text());
    EXPECT_GE(caption.width(), needed);
    EXPECT_LE(caption.geometry().right(), 300 - 4);
    EXPECT_GE(caption.x(), 4);
    EXPECT_EQ(caption.text(), "Add attachment to the patient");
    EXPECT_EQ(caption.y(), 90);
    EXPECT_EQ(caption.height(), 20);
    // With room on both sides it stays centred where it was.
    QLabel middle("Add attachment to the patient", &window);
    middle.setGeometry(110, 10, 80, 20);
    Module_Fun::Fit_Label_In_Parent(&middle);
    EXPECT_NEAR(middle.geometry().center().x(), 150, 1);
    // Wider than the window: the window's width, cut, the whole text in its tip.
    QLabel wide(QString(80, 'W'), &window);
    wide.setGeometry(100, 50, 100, 20);
    Module_Fun::Fit_Label_In_Parent(&wide);
    EXPECT_EQ(wide.geometry(), QRect(4, 50, 292, 20));
    EXPECT_EQ(wide.toolTip(), QString(80, 'W'));
    // A caption that fits is left alone.
    QLabel fits("Add", &window);
    fits.setGeometry(100, 70, 100, 20);
    Module_Fun::Fit_Label_In_Parent(&fits);
    EXPECT_EQ(fits.geometry(), QRect(100, 70, 100, 20));
}

namespace {
// A one-line box and the control that takes the focus for it: the combo box for its own box.
struct Box {
    QLineEdit* box;
    QWidget* focus;
};

// A window with a box of each kind: plain, password and an editable combo box's, not shown yet.
struct Box_Kinds {
    QWidget Window;
    QLineEdit* Plain = new QLineEdit(&Window);
    QLineEdit* Password = new QLineEdit(&Window);
    QComboBox* Combo = new QComboBox(&Window);
    Box_Kinds() {
        Password->setEchoMode(QLineEdit::Password);
        Combo->setEditable(true);
        auto* layout = new QVBoxLayout(&Window);
        for (QWidget* w : {static_cast<QWidget*>(Plain), static_cast<QWidget*>(Password),
                           static_cast<QWidget*>(Combo)})
            layout->addWidget(w);
    }
    QList<Box> Boxes() const {
        return {{Plain, Plain}, {Password, Password}, {Combo->lineEdit(), Combo}};
    }
};
}  // namespace

// Every one-line box of the program (installed at the tests' start as at the program's) holds
// what it shows: a pasted or set line break goes at either end and is a blank inside.
TEST(Controls, A_One_Line_Box_Holds_What_It_Shows) {
    Box_Kinds kinds;
    QLineEdit *plain = kinds.Plain, *password = kinds.Password;
    QComboBox* combo = kinds.Combo;
    // Set before the window is first shown: one line by then.
    plain->setText("0912345678\r\n");
    kinds.Window.show();
    EXPECT_EQ(plain->text(), "0912345678");

    // A spreadsheet cell pasted at the end and in the middle: the caret stays after it.
    for (const Box& b : kinds.Boxes()) {
        QLineEdit* box = b.box;
        ASSERT_TRUE(Keyboard::Focus(b.focus));
        box->setText("0123789");
        box->setModified(false);
        box->setCursorPosition(4);
        QGuiApplication::clipboard()->setText("456\n");
        Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "0123456 789");
        EXPECT_EQ(box->cursorPosition(), 8);
        EXPECT_TRUE(box->isModified());
        box->end(false);
        QGuiApplication::clipboard()->setText("\r\n0\r");
        Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "0123456 789 0");
        EXPECT_EQ(box->cursorPosition(), 13);
    }
    EXPECT_EQ(combo->currentText(), "0123456 789 0");
    password->setText("\nsecret\r\n");
    EXPECT_EQ(password->text(), "secret");
    EXPECT_FALSE(password->isModified());
}

namespace {

// What one box sent while something entered it.
struct Sent_Texts {
    QStringList Edited, Changed;
};

Sent_Texts While(QLineEdit* box, const std::function<void()>& act) {
    Sent_Texts sent;
    const auto edited =
        QObject::connect(box, &QLineEdit::textEdited, [&](const QString& t) { sent.Edited << t; });
    const auto changed = QObject::connect(box, &QLineEdit::textChanged,
                                          [&](const QString& t) { sent.Changed << t; });
    act();
    QObject::disconnect(edited);
    QObject::disconnect(changed);
    return sent;
}

// The Paste of the box's own menu, opened as a right click opens it.
void Menu_Paste(QLineEdit* box) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(box, &click);
    QMenu* menu = nullptr;
    for (QMenu* m : box->findChildren<QMenu*>())
        if (m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    // Staff choose from a menu they see: on the display, one closed before it is up leaves the
    // window without the keyboard.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith("&Paste")) paste = a;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
}

// Drags the text in over the box's end and drops it there. The drag comes in first: the
// application hands a drop to the widget that took it. A box that refused the drag gets the
// drop all the same, and then nothing may enter; false where the box refused either.
bool Drop_At_End(QLineEdit* box, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    const QPoint at(box->width() - 3, box->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Each way a paste enters; the keys go to the control with the focus (for an editable combo box,
// the combo box).
struct Paste_Way {
    const char* name;
    std::function<void(QLineEdit*)> paste;
};
const std::vector<Paste_Way>& Paste_Ways() {
    static const std::vector<Paste_Way> ways = {
        {"Ctrl+V", [](QLineEdit*) { Keyboard::Press(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QLineEdit*) { Keyboard::Press(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"menu", [](QLineEdit* box) { Menu_Paste(box); }},
    };
    return ways;
}

}  // namespace

// What staff paste or drop into a one-line box enters as one line, in one edit: one textEdited
// and one textChanged, each with what the box then shows, as a paste without a break sends.
// Every way in counts; the box's own text around it stays, and an undo takes the paste back.
TEST(Controls, What_Staff_Paste_Enters_A_One_Line_Box_As_One_Edit) {
    Real_Display::Also_On_Display(120000);
    Box_Kinds kinds;
    QLineEdit* plain = kinds.Plain;
    QComboBox* combo = kinds.Combo;
    kinds.Window.resize(400, 120);
    kinds.Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kinds.Window));
    QClipboard* clipboard = QGuiApplication::clipboard();

    const std::vector<Paste_Way>& ways = Paste_Ways();
    const QList<Box> boxes = kinds.Boxes();
    for (const Paste_Way& way : ways) {
        for (const Box& b : boxes) {
            SCOPED_TRACE(std::string(way.name) + " " + b.box->metaObject()->className() +
                         (b.box->echoMode() == QLineEdit::Password ? " password" : ""));
            ASSERT_TRUE(Keyboard::Focus(b.focus));
            // A spreadsheet cell in the middle, then breaks alone at the end, text from a web
            // page or a PDF file (line and paragraph separators, NEXT LINE), then, as the
            // control, a paste without a break.
            const struct {
                const char *clip, *now;
                int cursor;
                const char* shown;
                int after;
            } pastes[] = {
                {"456\n", "0123789", 4, "0123456 789", 8},
                {"\r\n\r", "0123", 4, nullptr, 4},
                {"\r\n0\r", "0123", 4, "0123 0", 6},
                {"\r7", "", 0, "7", 1},
                {"456\u2028", "0123789", 4, "0123456 789", 8},
                {"\u2029\u0085", "0123", 4, nullptr, 4},
                {"\u2028Rana\u2029Aziz\u0085", "", 0, "Rana Aziz", 9},
                {"\v0\f", "0123", 4, "0123 0", 6},
                {"456", "0123789", 4, "0123456789", 7},
            };
            for (const auto& p : pastes) {
                b.box->setText(p.now);
                b.box->setCursorPosition(p.cursor);
                b.box->setModified(false);
                clipboard->setText(QString::fromUtf8(p.clip));
                const Sent_Texts sent = While(b.box, [&] { way.paste(b.box); });
                const QStringList once =
                    p.shown ? QStringList{QString::fromLatin1(p.shown)} : QStringList{};
                EXPECT_EQ(sent.Edited, once) << p.clip;
                EXPECT_EQ(sent.Changed, once) << p.clip;
                EXPECT_EQ(b.box->text(), p.shown ? p.shown : p.now) << p.clip;
                EXPECT_EQ(b.box->isModified(), p.shown != nullptr) << p.clip;
                EXPECT_EQ(b.box->cursorPosition(), p.after) << p.clip;
            }
        }
    }

    // One undo takes back the paste whole and only the paste: what was typed before stays,
    // and a selection the paste replaced comes back.
    for (QWidget* focus : {static_cast<QWidget*>(plain), static_cast<QWidget*>(combo)}) {
        QLineEdit* box = focus == combo ? combo->lineEdit() : plain;
        ASSERT_TRUE(Keyboard::Focus(focus));
        box->setText("0123");
        box->end(false);
        Keyboard::Type("9");
        clipboard->setText("45\r\n6\r\n");
        Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "0123945 6");
        Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "01239");
        Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "0123");
        // Over a selection typed after the paste, and typing after it is a step of its own.
        box->setText("0123789");
        box->setSelection(4, 3);
        clipboard->setText("\n456\n");
        Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "0123 456");
        Keyboard::Type("0");
        Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "0123 456");
        Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "0123789");
        EXPECT_EQ(box->selectedText(), "789");

        // Whatever state the paste finds the box in, a first undo takes back only the paste
        // and a second what came before it, as Qt's own paste (the same number without the
        // break, the control) does. Qt's has no blank for the break.
        const struct {
            const char* state;
            std::function<void()> bring;
            const char *pasted, *undone, *undone_twice;
        } states[] = {
            {"cleared by select-all and Backspace",
             [&] {
                 box->setText("0123");
                 Keyboard::Press(Qt::Key_A, Qt::ControlModifier);
                 Keyboard::Press(Qt::Key_Backspace);
             },
             "0912345678", "", "0123"},
            {"cleared by Ctrl+X",
             [&] {
                 box->setText("0123");
                 Keyboard::Press(Qt::Key_A, Qt::ControlModifier);
                 Keyboard::Press(Qt::Key_X, Qt::ControlModifier);
             },
             "0912345678", "", "0123"},
            {"empty from the start", [&] { box->setText(""); }, "0912345678", "", ""},
            {"all selected",
             [&] {
                 box->setText("0123");
                 Keyboard::Press(Qt::Key_A, Qt::ControlModifier);
             },
             "0912345678", "0123", "0123"},
            {"all selected, caret at the start",
             [&] {
                 box->setText("0123");
                 Keyboard::Press(Qt::Key_Home, Qt::ShiftModifier);
             },
             "0912345678", "0123", "0123"},
            {"caret at the end of what was typed",
             [&] {
                 box->setText("");
                 Keyboard::Type("0123");
             },
             "01230912345678", "0123", ""},
            {"caret at the start of what was typed",
             [&] {
                 box->setText("");
                 Keyboard::Type("0123");
                 Keyboard::Press(Qt::Key_Home);
             },
             "0912345678 0123", "0123", ""},
        };
        for (const auto& s : states) {
            for (const bool with_break : {true, false}) {
                SCOPED_TRACE(std::string(s.state) + (with_break ? " with a break" : " (Qt's)"));
                s.bring();
                clipboard->setText(with_break ? "0912345678\n" : "0912345678");
                const QString pasted =
                    with_break ? QString(s.pasted) : QString(s.pasted).remove(' ');
                const Sent_Texts sent =
                    While(box, [&] { Keyboard::Press(Qt::Key_V, Qt::ControlModifier); });
                EXPECT_EQ(sent.Edited, QStringList{pasted});
                EXPECT_EQ(sent.Changed, QStringList{pasted});
                EXPECT_EQ(box->text(), pasted);
                Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(box->text(), QString(s.undone));
                Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(box->text(), QString(s.undone_twice));
            }
        }
    }

    // A drop lands as one line where it falls.
    plain->setText("0123789");
    Sent_Texts sent = While(plain, [&] { EXPECT_TRUE(Drop_At_End(plain, "\r\n456\r\n")); });
    EXPECT_EQ(sent.Edited, QStringList{"0123789 456"});
    EXPECT_EQ(sent.Changed, QStringList{"0123789 456"});
    sent = While(plain, [&] { EXPECT_TRUE(Drop_At_End(plain, "0")); });
    EXPECT_EQ(sent.Edited, QStringList{"0123789 4560"});

    // The middle button pastes the selection where the platform keeps one (on the display),
    // into a box that takes text: a disabled one takes nothing, as Qt's own box does with a
    // selection without a break (the control).
    if (clipboard->supportsSelection()) {
        for (const Box& b : boxes) {
            for (const bool enabled : {true, false}) {
                for (const bool with_breaks : {true, false}) {
                    SCOPED_TRACE(std::string(b.box->metaObject()->className()) +
                                 (enabled ? " enabled" : " disabled") +
                                 (with_breaks ? " with breaks" : " without"));
                    b.box->setText("0123789");
                    b.focus->setEnabled(enabled);
                    clipboard->setText(with_breaks ? "\n456\n" : "456", QClipboard::Selection);
                    sent = While(b.box, [&] {
                        QTest::mouseClick(b.box, Qt::MiddleButton, Qt::NoModifier,
                                          QPoint(b.box->width() - 3, b.box->height() / 2));
                    });
                    b.focus->setEnabled(true);
                    const QString shown = !enabled      ? QString("0123789")
                                          : with_breaks ? QString("0123789 456")
                                                        : QString("0123789456");
                    const QStringList once = enabled ? QStringList{shown} : QStringList{};
                    EXPECT_EQ(sent.Edited, once);
                    EXPECT_EQ(sent.Changed, once);
                    EXPECT_EQ(b.box->text(), shown);
                }
            }
        }
    }
}

// A box's own check judges the line that enters as it would the paste: a number pasted with its
// break fills an empty masked box in one edit, which one undo takes back; a line the validator
// refuses changes nothing and sends nothing.
TEST(Controls, A_Box_Checks_The_Line_As_It_Would_The_Paste) {
    QWidget window;
    auto* masked = new QLineEdit(&window);
    masked->setInputMask("9999999999");
    auto* digits = new QLineEdit(&window);
    digits->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), digits));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(masked);
    layout->addWidget(digits);
    window.show();
    const struct {
        QLineEdit* box;
        const char *clip, *shown;
    } pastes[] = {
        {masked, "0912345678\n", "0912345678"},
        {digits, "0912345678\n", "0912345678"},
        {digits, "09x\n", ""},
    };
    for (const auto& p : pastes) {
        SCOPED_TRACE(std::string(p.box == masked ? "masked " : "digits ") + p.shown);
        // The caret where a click into the empty box puts it.
        p.box->setText("");
        p.box->home(false);
        ASSERT_TRUE(Keyboard::Focus(p.box));
        QGuiApplication::clipboard()->setText(p.clip);
        const Sent_Texts sent =
            While(p.box, [] { Keyboard::Press(Qt::Key_V, Qt::ControlModifier); });
        const QStringList once = *p.shown ? QStringList{p.shown} : QStringList{};
        EXPECT_EQ(sent.Edited, once);
        EXPECT_EQ(sent.Changed, once);
        EXPECT_EQ(p.box->text(), QString(p.shown));
        Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(p.box->text(), "");
    }
}

// A box that holds a note's lines keeps what the program sets into it as it is; what staff
// paste or drop enters as one line, as everywhere, and the note's own lines stay.
TEST(Controls, A_Box_That_Holds_Lines_Keeps_Them) {
    QWidget window;
    auto* note = new QLineEdit(&window);
    Module_Fun::Keep_Lines(note);
    const QString stored = "Arrived early\r\nneeds an X-ray first\n";
    note->setText(stored);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(note);
    window.show();
    EXPECT_EQ(note->text(), stored);
    note->setText("a\rb\n\n");
    EXPECT_EQ(note->text(), "a\rb\n\n");
    note->setText(stored);
    ASSERT_TRUE(Keyboard::Focus(note));
    note->end(false);
    QGuiApplication::clipboard()->setText("then the filling\r\n");
    const Sent_Texts sent = While(note, [] { Keyboard::Press(Qt::Key_V, Qt::ControlModifier); });
    EXPECT_EQ(sent.Edited, QStringList{stored + "then the filling"});
    EXPECT_EQ(note->text(), stored + "then the filling");
    note->setText("a\r\nb");
    EXPECT_TRUE(Drop_At_End(note, "\nc\n"));
    EXPECT_EQ(note->text(), "a\r\nb c");
}

// A date box keeps its sections in the order of its format, and moves through them so, whatever
// direction the application takes when the box takes its format and after it turns either way:
// a box in a window that follows the language, and one that is a window of its own, which Qt
// gives its format again as the application turns. Its calendar reads in the application's
// direction.
TEST(Controls, A_Date_Box_Reads_In_The_Order_Of_Its_Format) {
    for (const bool own_window : {false, true}) {
        for (const Qt::LayoutDirection start : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(std::string(own_window ? "a window of its own" : "in a window") +
                         (start == Qt::RightToLeft ? ", from right to left" : ""));
            QApplication::setLayoutDirection(start);
            QWidget window;
            auto* box = new QDateEdit(own_window ? nullptr : &window);
            const std::unique_ptr<QDateEdit> owned(own_window ? box : nullptr);
            box->setCalendarPopup(true);
            Module_Fun::Keep_Format_Order(box, QStringLiteral("yyyy/MM/dd"));
            box->setDate(QDate(2024, 12, 3));
            QWidget* shown = own_window ? static_cast<QWidget*>(box) : &window;
            shown->show();
            shown->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
            for (const Qt::LayoutDirection turned :
                 {start, start == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft, start}) {
                SCOPED_TRACE(turned == Qt::RightToLeft ? "right to left" : "left to right");
                QApplication::setLayoutDirection(turned);
                // The window as the language's translation pass turns it.
                window.setLayoutDirection(turned);
                EXPECT_EQ(box->text(), "2024/12/03");
                EXPECT_EQ(box->sectionAt(0), QDateTimeEdit::YearSection);
                EXPECT_EQ(box->calendarWidget()->layoutDirection(), turned);
                // Tab into the box starts on the year; Tab goes on to the month.
                box->clearFocus();
                box->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), box);
                EXPECT_EQ(box->currentSection(), QDateTimeEdit::YearSection);
                Keyboard::Press(Qt::Key_Tab);
                EXPECT_EQ(box->currentSection(), QDateTimeEdit::MonthSection);
                EXPECT_EQ(box->date(), QDate(2024, 12, 3));
            }
            // Another format for the same box.
            Module_Fun::Keep_Format_Order(box, QStringLiteral("dd/MM"));
            EXPECT_EQ(box->text(), "03/12");
            EXPECT_EQ(box->sectionAt(0), QDateTimeEdit::DaySection);
        }
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

namespace {

// A window with a control of each kind that reads a number, and a box of free text, not shown
// yet: whole digits, decimals, an editable combo box, one whose items are found by their
// digits, a spin box and a time box.
struct Number_Kinds {
    QWidget Window;
    QLineEdit* Digits = new QLineEdit(&Window);
    QLineEdit* Decimals = new QLineEdit(&Window);
    QComboBox* Editable = new QComboBox(&Window);
    QComboBox* Listed = new QComboBox(&Window);
    QSpinBox* Count = new QSpinBox(&Window);
    QTimeEdit* Time = new QTimeEdit(&Window);
    QLineEdit* Free = new QLineEdit(&Window);
    Number_Kinds() {
        Module_Fun::Number_Box(Digits);
        Module_Fun::Number_Box(Decimals, Module_Fun::Box_Reads::Decimals);
        // Marked before it is made editable, as after.
        Module_Fun::Number_Box(Editable);
        Editable->setEditable(true);
        Module_Fun::Number_Box(Listed);
        for (const int minutes : {15, 30, 45, 60}) Listed->addItem(QString::number(minutes));
        Count->setRange(0, 999);
        Module_Fun::Keep_Format_Order(Time, QStringLiteral("HH:mm:ss"));
        Time->setTime(QTime(9, 30, 15));
        auto* layout = new QVBoxLayout(&Window);
        for (QWidget* w :
             std::initializer_list<QWidget*>{Digits, Decimals, Editable, Listed, Count, Time, Free})
            layout->addWidget(w);
    }
    // The text a control shows.
    static QString Shown(QWidget* control) {
        if (auto* box = qobject_cast<QLineEdit*>(control)) return box->text();
        if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
        return static_cast<QAbstractSpinBox*>(control)->text();
    }
};

}  // namespace

// Into a control that reads a number, the digits of the Arabic and Persian keyboards enter as
// the digits 0-9, mixed with Latin ones too; the decimal separator becomes the point where
// decimals are read, and elsewhere, as the thousands separator everywhere, stays for the box's
// reader to refuse as it refuses a letter. A spin or time box takes them as its own digits, and
// a list finds its item by them. A box of free text keeps what was typed.
TEST(Controls, Digits_Of_Any_Script_Enter_A_Number_Box_As_Latin_Digits) {
    Real_Display::Also_On_Display(120000);
    Number_Kinds kinds;
    kinds.Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kinds.Window));
    using L = Keyboard::Layout;
    const struct Case {
        const char* name;
        QWidget* control;
        L layout;
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {"Arabic digits", kinds.Digits, L::Arabic_Digits, u"\u0665\u0660", u"50"},
        {"Persian digits", kinds.Digits, L::Persian, u"\u06F1\u06F4", u"14"},
        {"a sign", kinds.Decimals, L::Arabic_Digits, u"-\u0665\u0660", u"-50"},
        {"Arabic decimals", kinds.Decimals, L::Arabic_Digits, u"\u0661\u0662\u066B\u0665", u"12.5"},
        {"Persian decimals", kinds.Decimals, L::Persian, u"\u06F1\u06F2\u066B\u06F5", u"12.5"},
        {"a separator where no decimals are read", kinds.Digits, L::Arabic_Digits,
         u"\u0661\u066B\u0665", u"1\u066B5"},
        {"the thousands separator", kinds.Decimals, L::Persian, u"\u06F3\u066C\u06F0\u06F0\u06F0",
         u"3\u066C000"},
        {"a letter", kinds.Digits, L::Arabic_Digits, u"\u0665\u0633", u"5\u0633"},
        {"an editable combo box", kinds.Editable, L::Arabic_Digits, u"\u0667", u"7"},
        {"a list", kinds.Listed, L::Persian, u"\u06F4\u06F5", u"45"},
        {"a spin box", kinds.Count, L::Arabic_Digits, u"\u0664\u0662", u"42"},
        {"a time box", kinds.Time, L::Arabic_Digits, u"\u0661\u0661\u0660\u0660", u"11:00:15"},
        {"a time box, Persian", kinds.Time, L::Persian, u"\u06F0\u06F8\u06F4\u06F5", u"08:45:15"},
        {"free text", kinds.Free, L::Arabic_Digits, u"\u0665\u0660", u"\u0665\u0660"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kinds.Time->setTime(QTime(9, 30, 15));
        Keyboard::Use_Layout(c.layout);
        ASSERT_TRUE(Keyboard::Focus(c.control));
        // Typing replaces what the box holds, as in a box that selects it on the focus.
        if (auto* box = qobject_cast<QLineEdit*>(c.control)) box->selectAll();
        if (auto* combo = qobject_cast<QComboBox*>(c.control); combo && combo->isEditable())
            combo->lineEdit()->selectAll();
        if (c.control == kinds.Count) kinds.Count->selectAll();
        // The hours, as a click on them takes them.
        if (c.control == kinds.Time) kinds.Time->setSelectedSection(QDateTimeEdit::HourSection);
        Keyboard::Type(QString::fromUtf16(c.typed));
        EXPECT_EQ(Number_Kinds::Shown(c.control), QString::fromUtf16(c.shown));
    }
    EXPECT_EQ(kinds.Count->value(), 42);
    EXPECT_EQ(kinds.Listed->currentIndex(), 2);

    // A value typed on two keyboards in turn; each key is the key of its Latin digit.
    kinds.Digits->clear();
    ASSERT_TRUE(Keyboard::Focus(kinds.Digits));
    QStringList keys;
    Keyboard::Use_Layout(L::US);
    Keyboard::Type("5");
    Keyboard::Use_Layout(L::Arabic_Digits);
    const QMetaObject::Connection edited = QObject::connect(
        kinds.Digits, &QLineEdit::textEdited, [&keys](const QString& t) { keys << t; });
    Keyboard::Type(QString::fromUtf16(u"\u0660"));
    QObject::disconnect(edited);
    EXPECT_EQ(kinds.Digits->text(), "50");
    EXPECT_EQ(keys, QStringList{"50"});

    // An input method's text enters the same way.
    kinds.Digits->clear();
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf16(u"\u0663\u0660\u0660"));
    QCoreApplication::sendEvent(kinds.Digits, &composed);
    EXPECT_EQ(kinds.Digits->text(), "300");
    QInputMethodEvent free_text;
    free_text.setCommitString(QString::fromUtf16(u"\u0663\u0660\u0660"));
    QCoreApplication::sendEvent(kinds.Free, &free_text);
    EXPECT_EQ(kinds.Free->text(), QString::fromUtf16(u"\u0665\u0660\u0663\u0660\u0660"));
}

// Digits of any script that staff paste or drop into a control that reads a number enter as the
// digits 0-9, in one edit that one undo takes back, by every way in, with a break too; in a spin
// or time box as its own check takes them. A box of free text keeps them, and a number box that
// is read-only or disabled takes nothing, as Qt's own box.
TEST(Controls, Digits_Of_Any_Script_Pasted_Into_A_Number_Box_Enter_As_Latin_Digits) {
    Real_Display::Also_On_Display(120000);
    Number_Kinds kinds;
    kinds.Window.resize(400, 300);
    kinds.Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kinds.Window));
    QClipboard* clipboard = QGuiApplication::clipboard();
    const std::vector<Paste_Way>& ways = Paste_Ways();
    const struct {
        QLineEdit* box;
        QWidget* focus;
        const char16_t *clip, *shown;
    } boxes[] = {
        {kinds.Digits, kinds.Digits, u"\u0665\u0660", u"012350"},
        {kinds.Digits, kinds.Digits, u"\u096B\u0966\n", u"012350"},
        {kinds.Digits, kinds.Digits, u"5\u06F0", u"012350"},
        {kinds.Decimals, kinds.Decimals, u"\u0665\u066B\u0665", u"01235.5"},
        {kinds.Decimals, kinds.Decimals, u"\u0665\u066C\u0665", u"01235\u066C5"},
        {kinds.Editable->lineEdit(), kinds.Editable, u"\u0665\u0660", u"012350"},
        {kinds.Free, kinds.Free, u"\u0665\u0660", u"0123\u0665\u0660"},
    };
    for (const Paste_Way& way : ways) {
        for (const auto& b : boxes) {
            const QString clip = QString::fromUtf16(b.clip);
            SCOPED_TRACE(std::string(way.name) + " " + b.focus->metaObject()->className() + " " +
                         clip.toStdString());
            ASSERT_TRUE(Keyboard::Focus(b.focus));
            b.box->setText("0123");
            b.box->end(false);
            clipboard->setText(clip);
            const Sent_Texts sent = While(b.box, [&] { way.paste(b.box); });
            const QString shown = QString::fromUtf16(b.shown);
            EXPECT_EQ(sent.Edited, QStringList{shown});
            EXPECT_EQ(sent.Changed, QStringList{shown});
            EXPECT_EQ(b.box->text(), shown);
            Keyboard::Press(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(b.box->text(), "0123");
        }
    }

    // A spin box and a time box by their keys and their menu, which the box runs as a loop of
    // its own.
    const auto spin_menu_paste = [](QAbstractSpinBox* spin) {
        bool pasted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* menu = qobject_cast<QMenu*>(w);
                if (!menu || !menu->isVisible()) continue;
                poll.stop();
                for (QAction* a : menu->actions())
                    if (a->text().startsWith("&Paste")) {
                        a->trigger();
                        pasted = true;
                    }
                menu->close();
            }
        });
        poll.start(10);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                                spin->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(spin, &click);
        EXPECT_TRUE(pasted);
    };
    const struct {
        const char* name;
        std::function<void(QAbstractSpinBox*)> paste;
    } spin_ways[] = {
        {"Ctrl+V", [](QAbstractSpinBox*) { Keyboard::Press(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](QAbstractSpinBox*) { Keyboard::Press(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"menu", spin_menu_paste},
    };
    for (const auto& way : spin_ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(Keyboard::Focus(kinds.Count));
        kinds.Count->setValue(0);
        kinds.Count->selectAll();
        clipboard->setText(QString::fromUtf16(u"\u0664\u0662"));
        way.paste(kinds.Count);
        EXPECT_EQ(kinds.Count->value(), 42);
        ASSERT_TRUE(Keyboard::Focus(kinds.Time));
        kinds.Time->setTime(QTime(9, 30, 15));
        kinds.Time->selectAll();
        clipboard->setText(QString::fromUtf16(u"\u0661\u0661:\u0660\u0660:\u0660\u0665"));
        way.paste(kinds.Time);
        EXPECT_EQ(kinds.Time->time(), QTime(11, 0, 5));
    }

    // A drop lands in Latin digits where it falls.
    kinds.Digits->setText("0123");
    Sent_Texts sent = While(kinds.Digits, [&] {
        EXPECT_TRUE(Drop_At_End(kinds.Digits, QString::fromUtf16(u"\u0665\u0660")));
    });
    EXPECT_EQ(sent.Edited, QStringList{"012350"});
    kinds.Free->setText("0123");
    EXPECT_TRUE(Drop_At_End(kinds.Free, QString::fromUtf16(u"\u0665")));
    EXPECT_EQ(kinds.Free->text(), QString::fromUtf16(u"0123\u0665"));

    // The middle button, where the platform keeps a selection (on the display).
    if (clipboard->supportsSelection()) {
        kinds.Digits->setText("0123");
        clipboard->setText(QString::fromUtf16(u"\u0665\u0660"), QClipboard::Selection);
        sent = While(kinds.Digits, [&] {
            QTest::mouseClick(kinds.Digits, Qt::MiddleButton, Qt::NoModifier,
                              QPoint(kinds.Digits->width() - 3, kinds.Digits->height() / 2));
        });
        EXPECT_EQ(sent.Edited, QStringList{"012350"});
    }

    // A read-only number box takes no digit, typed or pasted, as Qt's own box.
    kinds.Digits->setText("0123");
    kinds.Digits->setReadOnly(true);
    ASSERT_TRUE(Keyboard::Focus(kinds.Digits));
    Keyboard::Use_Layout(Keyboard::Layout::Arabic_Digits);
    Keyboard::Type(QString::fromUtf16(u"\u0665"));
    clipboard->setText(QString::fromUtf16(u"\u0665"));
    Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(kinds.Digits->text(), "0123");
}

namespace {

// The box inside a spin, date or time box, that shows its text.
QLineEdit* Text_Of(QAbstractSpinBox* spin) {
    return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// Each way staff bring a text into a control without typing it: by the paste keys, a drop at
// the end of its box, and the middle button where the platform keeps a selection (on the
// display).
struct Bring_Way {
    const char* name;
    std::function<void(QLineEdit* box, const QString& text)> bring;
};
std::vector<Bring_Way> Bring_Ways() {
    std::vector<Bring_Way> ways = {
        {"Ctrl+V",
         [](QLineEdit*, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert",
         [](QLineEdit*, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             Keyboard::Press(Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"a drop", [](QLineEdit* box, const QString& text) { (void)Drop_At_End(box, text); }},
    };
    if (QGuiApplication::clipboard()->supportsSelection())
        ways.push_back({"the middle button", [](QLineEdit* box, const QString& text) {
                            QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
                            QTest::mouseClick(box, Qt::MiddleButton, Qt::NoModifier,
                                              QPoint(box->width() / 2, box->height() / 2));
                        }});
    return ways;
}

}  // namespace

// The date range's day boxes take a day from their calendars alone: a date pasted by its keys,
// dropped, or pasted by the middle button (on the display) changes neither box, in the digits of
// any script, a day February lacks too, in English and in Arabic; nor does a paste of 10,000
// digits, or one with a break or a tab.
TEST(Controls, The_Date_Ranges_Days_Take_Nothing_Pasted_Or_Dropped) {
    Real_Display::Also_On_Display(240000);
    Temp_Data_Root root;
    Install_Shipped(root, QStringLiteral("lng"));
    using L = Keyboard::Layout;
    QStringList texts;
    for (const L layout : {L::US, L::Arabic_Digits, L::Persian})
        for (const char* day : {"2026/07/25", "2026/02/31"})
            texts << Digits_Of(layout, QString::fromLatin1(day));
    const QString arabic = Digits_Of(L::Arabic_Digits, QStringLiteral("2026/07/25"));
    texts << arabic + "\n"
          << "\r\n" + arabic << QString(arabic).replace('/', '\t')
          << QString(10000, arabic.front());
    const QDate first(2024, 3, 13), last(2028, 10, 16);
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(code)), 0);
        When_Modal(
            [&](QWidget* w) {
                auto* range = static_cast<Form_Sel_Date_Between2*>(w);
                range->Date_From->setDate(first);
                range->Date_To->setDate(last);
                for (QDateEdit* day : {range->Date_From, range->Date_To}) {
                    const QString held = day->date().toString(Qt::ISODate);
                    const QString shown = day->text();
                    for (const Bring_Way& way : Bring_Ways()) {
                        for (const QString& text : texts) {
                            SCOPED_TRACE(day->objectName().toStdString() + ", " + way.name + ": " +
                                         text.left(12).toStdString());
                            ASSERT_TRUE(Keyboard::Focus(day));
                            // As a paste over the whole date.
                            day->selectAll();
                            way.bring(Text_Of(day), text);
                            EXPECT_EQ(day->date().toString(Qt::ISODate), held);
                            EXPECT_EQ(day->text(), shown);
                        }
                    }
                }
                QTest::mouseClick(range->Label_Ok, Qt::LeftButton);
            },
            "Form_Sel_Date_Between2");
        Module_Date::Pick_Date_Range(QString(), QString());
        EXPECT_EQ(Ui_State().Selected_Date_From, "2024/03/13");
        EXPECT_EQ(Ui_State().Selected_Date_To, "2028/10/16");
    }
}

// What staff bring into a box that reads a number, a spin box and a time box, 10,000 digits long
// or with a break or a tab, enters at once as the box takes it by every way in: a box as one
// line in Latin digits, a spin or time box as its own check takes it or refuses it.
TEST(Controls, A_Long_Or_Broken_Number_Enters_As_Its_Box_Takes_It) {
    Real_Display::Also_On_Display(240000);
    Number_Kinds kinds;
    kinds.Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kinds.Window));
    const QString long_arabic(10000, QChar(u'\u0665'));
    const struct {
        QWidget* control;
        QString text, shown;
    } cases[] = {
        {kinds.Digits, long_arabic, QString(10000, '5')},
        {kinds.Digits, QString::fromUtf16(u"\u0664\n\u0662"), "4 2"},
        {kinds.Digits, QString::fromUtf16(u"\u0664\t\u0662"), "4\t2"},
        {kinds.Count, long_arabic, "7"},
        {kinds.Count, QString::fromUtf16(u"\u0664\n\u0662"), "7"},
        {kinds.Count, QString::fromUtf16(u"\u0664\t\u0662"), "7"},
        {kinds.Time, long_arabic, "09:30:15"},
        {kinds.Time, QString::fromUtf16(u"\u0661\u0661:\u0660\u0660:\u0660\u0665\n"), "09:30:15"},
        {kinds.Time, QString::fromUtf16(u"\u0661\u0661:\u0660\u0660\t:\u0660\u0665"), "09:30:15"},
    };
    for (const Bring_Way& way : Bring_Ways()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + " " + c.control->metaObject()->className() + " " +
                         c.text.left(12).toStdString());
            kinds.Digits->setText("");
            kinds.Count->setValue(7);
            kinds.Time->setTime(QTime(9, 30, 15));
            ASSERT_TRUE(Keyboard::Focus(c.control));
            auto* spin = qobject_cast<QAbstractSpinBox*>(c.control);
            if (spin) spin->selectAll();
            QLineEdit* box = spin ? Text_Of(spin) : kinds.Digits;
            QElapsedTimer clock;
            clock.start();
            way.bring(box, c.text);
            EXPECT_LT(clock.elapsed(), 3000);
            const QString shown = Number_Kinds::Shown(c.control);
            EXPECT_TRUE(shown == c.shown) << shown.size() << " " << shown.left(12).toStdString();
        }
    }
}
