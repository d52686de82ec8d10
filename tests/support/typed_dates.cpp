#include "typed_dates.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QColor>
#include <QDateEdit>
#include <QLineEdit>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWidget>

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

void Key(QWidget* window, Qt::Key key, const QString& text = QString()) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::sendKeyEvent(QTest::Click, target, key, text, Qt::NoModifier);
}
}  // namespace

void Type_Keys(QWidget* window, const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\b'))
            Key(window, Qt::Key_Backspace);
        else
            Key(window, Qt::Key(c.toUpper().unicode()), QString(c));
    }
}

void Type_Date_Into(QCalendarWidget* calendar, const Typed_Date& typed) {
    const QDate before = calendar->selectedDate();
    QWidget* window = calendar->window();
    calendar->setFocus();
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
