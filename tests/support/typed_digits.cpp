#include "typed_digits.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "real_display.h"
#include "ui_test_support.h"

QString Digits_Of(Keyboard::Layout layout, const QString& latin, bool decimal_point) {
    const char16_t zero = layout == Keyboard::Layout::Arabic_Digits ? u'\u0660'
                          : layout == Keyboard::Layout::Persian     ? u'\u06F0'
                                                                    : u'0';
    QString out;
    for (const QChar c : latin) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += QChar(char16_t(zero + (c.unicode() - u'0')));
        else if (decimal_point && c == QLatin1Char('.') && zero != u'0')
            out += QChar(u'\u066B');
        else
            out += c;
    }
    return out;
}

namespace {

// The control's text selected, as a click and a select-all, or the focus, leave it: a date or
// time box its first section.
void Select_Its_Text(QWidget* control) {
    auto* combo = qobject_cast<QComboBox*>(control);
    if (combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* box = qobject_cast<QLineEdit*>(control))
        box->selectAll();
    else if (auto* time = qobject_cast<QDateTimeEdit*>(control))
        time->setSelectedSection(time->sectionAt(0));
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
}

}  // namespace

void Type_Number(QWidget* control, Keyboard::Layout layout, const QString& text) {
    ASSERT_TRUE(Keyboard::Focus(control));
    // A list finds its entry by what is typed after the pause that ends the last search.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && !combo->lineEdit())
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
    Select_Its_Text(control);
    const Keyboard::Layout before = Keyboard::Layout_In_Use();
    Keyboard::Use_Layout(layout);
    Keyboard::Type(text);
    Keyboard::Use_Layout(before);
}

void Paste_Number(QWidget* control, const QString& text) {
    ASSERT_TRUE(Keyboard::Focus(control));
    // A paste replaces the whole text of a date or time box.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
    else
        Select_Its_Text(control);
    QGuiApplication::clipboard()->setText(text);
    Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
}

void Type_Into_Open_List(QComboBox* combo, bool by_click, Keyboard::Layout layout,
                         const QString& text) {
    ASSERT_TRUE(Keyboard::Focus(combo));
    // The open list finds its row by what is typed after the pause that ends the last search.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    if (by_click)
        ASSERT_TRUE(Real_Display::Click(combo));
    else
        Keyboard::Press(Qt::Key_F4);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(Wait_Until([list] { return list->isVisible(); })) << "the list did not open";
    const Keyboard::Layout before = Keyboard::Layout_In_Use();
    Keyboard::Use_Layout(layout);
    Keyboard::Type(text);
    Keyboard::Use_Layout(before);
    Keyboard::Press(Qt::Key_Return);
    ASSERT_TRUE(Wait_Until([list] { return !list->isVisible(); })) << "the list stayed open";
}

void Enter_Number(QWidget* control, Keyboard::Layout layout, const QString& latin, Brought how,
                  bool decimal_point) {
    const QString digits = Digits_Of(layout, latin, decimal_point);
    switch (how) {
        case Brought::Typed:
            Type_Number(control, layout, digits);
            break;
        case Brought::Pasted:
            Paste_Number(control, digits);
            break;
        case Brought::Into_List_Opened_By_F4:
        case Brought::Into_List_Opened_By_Click: {
            auto* combo = qobject_cast<QComboBox*>(control);
            ASSERT_TRUE(combo && !combo->isEditable()) << "no list box";
            Type_Into_Open_List(combo, how == Brought::Into_List_Opened_By_Click, layout, digits);
            break;
        }
    }
}

std::string Describe(Keyboard::Layout layout, Brought how) {
    const char* keyboard = layout == Keyboard::Layout::Arabic_Digits ? "Arabic keyboard"
                           : layout == Keyboard::Layout::Persian     ? "Persian keyboard"
                                                                     : "US keyboard";
    const char* way = how == Brought::Typed    ? ", typed"
                      : how == Brought::Pasted ? ", pasted"
                      : how == Brought::Into_List_Opened_By_F4
                          ? ", typed into its list opened by F4"
                          : ", typed into its list opened by a click";
    return std::string(keyboard) + way;
}
