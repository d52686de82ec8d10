#include "typed_dates.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QColor>
#include <QDateEdit>
#include <QLineEdit>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include "keyboard.h"
#include "qt_print.h"

QList<Typed_Date> Typed_Dates() {
    return {
        {QStringLiteral("25/07/2026"), QDate(2026, 7, 25)},
        {QStringLiteral("5/7/2026"), QDate(2026, 7, 5)},
        {QStringLiteral("05/07/2026"), QDate(2026, 7, 5)},
        {QString::fromUtf8("٢٥/٠٧/٢٠٢٦"), QDate(2026, 7, 25)},
        {QString::fromUtf8("۵/۷/۲۰۲۶"), QDate(2026, 7, 5)},
        {QStringLiteral("29/02/2028"), QDate(2028, 2, 29)},
        {QStringLiteral("25/07/20277\b\b6"), QDate(2026, 7, 25)},
        {QStringLiteral("31/02/2027"), QDate()},
        {QStringLiteral("29/02/2027"), QDate()},
        {QStringLiteral("7"), QDate()},
        {QString(), QDate()},
        {QStringLiteral("abc"), QDate()},
        {QStringLiteral("25/07"), QDate()},
        {QStringLiteral("25/07/26"), QDate()},
    };
}

namespace {
QString Day(const QDate& day) {
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

// The keyboard types into the window in front: the window is brought there first. A list or
// calendar of its own holds the keyboard while it is open.
void In_Front(QWidget* window) {
    EXPECT_TRUE(Keyboard::Activate(window)) << "the window did not come in front";
}

void Key(QWidget* window, Qt::Key key) {
    In_Front(window);
    Keyboard::Press(key);
}

// The keyboard whose keys type the text's digits: the Arabic one for Arabic digits, the
// Persian one for Persian digits, otherwise the one in use.
Keyboard::Layout Layout_For(const QString& text) {
    for (const QChar c : text) {
        if (c >= QChar(0x0660) && c <= QChar(0x0669)) return Keyboard::Layout::Arabic_Digits;
        if (c >= QChar(0x06F0) && c <= QChar(0x06F9)) return Keyboard::Layout::Persian;
    }
    return Keyboard::Layout_In_Use();
}
}  // namespace

void Type_Keys(QWidget* window, const QString& text) {
    In_Front(window);
    // A hand starts typing after the program has done what the focus given to a box brought
    // (the box selecting its text).
    QTest::qWait(1);
    const Keyboard::Layout before = Keyboard::Layout_In_Use();
    const Keyboard::Layout layout = Layout_For(text);
    if (layout != before) Keyboard::Use_Layout(layout);
    for (const QChar c : text) {
        if (c == QLatin1Char('\b'))
            Keyboard::Press(Qt::Key_Backspace);
        else
            Keyboard::Type(QString(c));
    }
    if (layout != before) Keyboard::Use_Layout(before);
}

void Type_Date_Into(QCalendarWidget* calendar, const Typed_Date& typed) {
    const QDate before = calendar->selectedDate();
    QWidget* window = calendar->window();
    ASSERT_TRUE(Keyboard::Focus(calendar));
    Type_Keys(window, typed.Text);
    Key(window, Qt::Key_Return);
    const auto* box = calendar->findChild<QLineEdit*>(QStringLiteral("Text_Typed_Date"));
    // Enter picks the day typed, or with nothing typed the day the grid shows.
    if (typed.Gives.isValid() || typed.Text.isEmpty()) {
        EXPECT_EQ(Day(calendar->selectedDate()), Day(typed.Gives.isValid() ? typed.Gives : before));
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(box && !box->isVisible());
        return;
    }
    EXPECT_EQ(Day(calendar->selectedDate()), Day(before));
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), typed.Text);
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(139, 0, 0));
    EXPECT_EQ(box->layoutDirection(), calendar->layoutDirection());
    EXPECT_EQ(box->alignment() & (Qt::AlignLeft | Qt::AlignRight),
              calendar->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    Key(window, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Day(calendar->selectedDate()), Day(before));
    Key(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

void Open_Calendar(QDateEdit* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

namespace {
QLineEdit* Typing_Box(QCalendarWidget* calendar) {
    return calendar->findChild<QLineEdit*>(QStringLiteral("Text_Typed_Date"));
}

// A date box's calendar is a window of its own, which closes once it has given its day.
bool Own_Window(const QCalendarWidget* calendar) {
    return calendar->window()->windowType() == Qt::Popup;
}
}  // namespace

const char* Name_Of(Left_By way) {
    switch (way) {
        case Left_By::Press_Outside:
            return "a press outside";
        case Left_By::Escape:
            return "Escape";
        case Left_By::Other_Day:
            return "a click on another day";
    }
    return "";
}

void Type_And_Leave(QCalendarWidget* calendar, const QString& text, Left_By way, QWidget* outside) {
    QWidget* window = calendar->window();
    ASSERT_TRUE(Keyboard::Focus(calendar));
    Type_Keys(window, text);
    QLineEdit* box = Typing_Box(calendar);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(box->text(), text);
    switch (way) {
        case Left_By::Press_Outside:
            ASSERT_NE(outside, nullptr);
            if (Own_Window(calendar)) {
                // A calendar of its own holds the pointer while it is open: the press outside
                // it is its own, and it closes.
                const QPoint at =
                    window->mapFromGlobal(outside->mapToGlobal(outside->rect().center()));
                EXPECT_FALSE(window->rect().contains(at));
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
            } else {
                QTest::mouseClick(outside, Qt::LeftButton, Qt::NoModifier,
                                  outside->rect().center());
            }
            break;
        case Left_By::Escape:
            Key(window, Qt::Key_Escape);
            if (Own_Window(calendar) && window->isVisible()) Key(window, Qt::Key_Escape);
            break;
        case Left_By::Other_Day: {
            auto* grid =
                calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
            ASSERT_NE(grid, nullptr);
            const QModelIndex selected = grid->currentIndex();
            ASSERT_TRUE(selected.isValid());
            const QModelIndex below = grid->model()->index(selected.row() + 1, selected.column());
            const QDate before = calendar->selectedDate();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grid->visualRect(below).center());
            EXPECT_EQ(Day(calendar->selectedDate()), Day(before.addDays(7)));
            break;
        }
    }
    if (Own_Window(calendar)) {
        EXPECT_FALSE(window->isVisible());
    }
}

QDate Pick_Beside(QCalendarWidget* calendar) {
    QWidget* window = calendar->window();
    EXPECT_TRUE(calendar->isVisible());
    const QDate shown = calendar->selectedDate();
    QLineEdit* box = Typing_Box(calendar);
    EXPECT_TRUE(box && !box->isVisible());
    EXPECT_TRUE(box && box->text().isEmpty());
    // The keys of a calendar in a window of its own go where its focus is; a calendar in a
    // window takes them once it is given the focus.
    if (!calendar->isAncestorOf(QApplication::focusWidget())) {
        EXPECT_TRUE(Keyboard::Focus(calendar));
    }
    Key(window, Qt::Key_Right);
    // Right moves towards the next day in a grid that reads left to right, back in one that
    // reads right to left.
    EXPECT_EQ(Day(calendar->selectedDate()),
              Day(shown.addDays(calendar->isRightToLeft() ? -1 : 1)));
    const QDate picked = calendar->selectedDate();
    Key(window, Qt::Key_Return);
    return picked;
}
