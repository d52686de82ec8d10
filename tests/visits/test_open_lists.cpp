#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "real_display.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "visits/form_patient_deal.h"
#include "visits/form_patient_visit.h"
#include "visits/form_sel_proc.h"
#include "visits/visits_state.h"
#include "visits_fixture.h"

namespace {

// The same colour, give or take the shading of a style.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 16 && std::abs(qGreen(a) - qGreen(b)) <= 16 &&
           std::abs(qBlue(a) - qBlue(b)) <= 16;
}

// The rows the list draws in its highlight colour over most of what shows of them.
QList<int> Highlighted_Rows(QAbstractItemView* list) {
    const QImage drawn = list->viewport()->grab().toImage();
    const QRgb highlight = list->palette().color(QPalette::Highlight).rgb();
    QList<int> rows;
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        const QRect band =
            list->visualRect(list->model()->index(row, 0, list->rootIndex())) & drawn.rect();
        if (band.isEmpty()) continue;
        int lit = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (Near(drawn.pixel(x, y), highlight)) ++lit;
        if (lit * 2 > band.width() * band.height()) rows << row;
    }
    return rows;
}

// What a user sees of the box's open list: the row it highlights, and the one Enter takes.
std::string Seen(QAbstractItemView* list) {
    QStringList selected;
    for (const QModelIndex& i : list->selectionModel()->selectedIndexes())
        selected << QString::number(i.row());
    QStringList lit;
    for (int row : Highlighted_Rows(list)) lit << QString::number(row);
    return QStringLiteral("current %1, selected [%2], drawn highlighted [%3]")
        .arg(list->currentIndex().row())
        .arg(selected.join(u','), lit.join(u','))
        .toStdString();
}

bool Shows_Current(QAbstractItemView* list) {
    const int current = list->currentIndex().row();
    return current >= 0 && Highlighted_Rows(list) == QList<int>{current} &&
           list->selectionModel()->isSelected(list->currentIndex());
}

// Opens the box's list from the keyboard, moves down and up in it, the highlight on the row
// that Enter would take at every step, and closes it with the key: Enter picks the row shown,
// Escape keeps the box as it was.
void Walk_The_List(QComboBox* box, Qt::Key close, const std::string& where) {
    SCOPED_TRACE(where + " " + box->objectName().toStdString());
    const int before = box->currentIndex();
    Keyboard::Focus(box);
    ASSERT_EQ(QApplication::focusWidget(), box);
    Keyboard::Press(Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(Wait_Until([list] { return list->isVisible(); })) << "the list did not open";
    QTest::qWait(20);
    EXPECT_TRUE(Shows_Current(list)) << "opened: " << Seen(list);
    // Down as far as the list goes, then up to its first row: every row the keys pass.
    const int last = box->count() - 1;
    for (const auto& [key, steps] : {std::pair{Qt::Key_Down, last}, {Qt::Key_Up, last}}) {
        for (int i = 0; i < steps && list->isVisible(); ++i) {
            Keyboard::Press(key);
            EXPECT_TRUE(Wait_Until([list] { return Shows_Current(list); }))
                << (key == Qt::Key_Down ? "Down: " : "Up: ") << Seen(list);
        }
    }
    Keyboard::Press(Qt::Key_Down);
    ASSERT_TRUE(Wait_Until([list] { return Shows_Current(list); })) << Seen(list);
    const int shown = list->currentIndex().row();
    Keyboard::Press(close);
    ASSERT_TRUE(Wait_Until([list] { return !list->isVisible(); })) << "the list stayed open";
    EXPECT_EQ(box->currentIndex(), close == Qt::Key_Escape ? before : shown);
    EXPECT_TRUE(box->window()->isVisible()) << "the key closed the window, not only the list";
}

struct Window_Case {
    const char* Name;
    std::function<QDialog*(const QString& pin)> Open;
    // Brings out the lists the window shows only on the way (none where empty).
    std::function<void(QDialog*)> Reveal;
};

class Open_Lists : public Visits_Test {
  protected:
    Open_Lists() : Visits_Test(1) {
        Set_Catalogue({"Cleaning", "111", "Crown", "111", "Filling", "111", "Implant", "111"});
        Visits().Sel_Proc_Kind = "visit";
        Class_Patient_Info& r = Patient(0);
        r.Set_Visit_Next(0, "2030/05/08");
        r.Set_Visit_Next_Time(0, "09:00:00");
        r.Set_Visit_Next_Period(0, "30");
        Pin = r.Patient_PIN.Get();
    }
    QString Pin;
};

const Window_Case Windows[] = {
    {"visit editor",
     [](const QString& pin) -> QDialog* {
         auto* w = new Form_Patient_Visit;
         Window_Launchers::New_Visit_Values values;
         if (!w->Open_Visit(pin, QStringLiteral("0"), false, values)) {
             delete w;
             return nullptr;
         }
         return w;
     },
     [](QDialog* window) {
         // A call note typed switches to on call, which shows the call's status list.
         auto* w = static_cast<Form_Patient_Visit*>(window);
         Keyboard::Focus(w->Text_OnCall_Note);
         Keyboard::Type(QStringLiteral("c"));
         EXPECT_TRUE(Wait_Until([w] { return w->Combo_Next_Oncall_Status->isVisible(); }));
     }},
    {"agreement editor",
     [](const QString& pin) -> QDialog* {
         auto* w = new Form_Patient_Deal;
         w->Start_New(pin);
         return w;
     },
     {}},
    {"procedure picker", [](const QString&) -> QDialog* { return new Form_Sel_Proc; }, {}},
};

}  // namespace

// Every drop-down list of the three windows, in English and in a language that reads right to
// left, highlights the row the keyboard moves to, the one Enter then picks; Escape closes the
// list alone and keeps the box's row.
TEST_F(Open_Lists, Every_List_Highlights_The_Row_Enter_Picks_In_Both_Directions) {
    Real_Display::Also_On_Display(240000);
    for (const bool right_to_left : {false, true}) {
        if (right_to_left) Use_Language({"Visit details", "تفاصيل الزيارة"});
        for (const Window_Case& c : Windows) {
            const std::string where =
                std::string(c.Name) + (right_to_left ? " right to left" : " left to right");
            SCOPED_TRACE(where);
            std::unique_ptr<QDialog> window(c.Open(Pin));
            ASSERT_TRUE(window);
            window->show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            QList<QComboBox*> walked;
            const auto walk_shown = [&] {
                for (QComboBox* box : window->findChildren<QComboBox*>()) {
                    if (walked.contains(box) || !box->isVisible() || !box->isEnabled() ||
                        box->count() < 2)
                        continue;
                    for (const Qt::Key close : {Qt::Key_Return, Qt::Key_Escape})
                        Walk_The_List(box, close, where);
                    walked << box;
                }
            };
            walk_shown();
            if (c.Reveal) {
                c.Reveal(window.get());
                walk_shown();
            }
            EXPECT_FALSE(walked.isEmpty()) << "no list to open";
            window->reject();
        }
    }
}
