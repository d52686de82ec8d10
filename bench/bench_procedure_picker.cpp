// Opening the procedure picker on a catalogue of 30,001 generated procedures and typing a
// name letter by letter, against its floor: filtering, translating and sorting the same
// names, and a prefix scan of the sorted names per letter.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "core/practice_settings.h"
#include "procedures/module_procedures.h"
#include "ui_common/module_arrange.h"
#include "visits/form_sel_proc.h"
#include "visits/visits_state.h"

namespace {

constexpr int Procedures = 30001;
constexpr int Rounds = 5;
// Letters only: two digits typed in the box are a tooth number.
const QString Typed = QStringLiteral("Zirconia crown");

void Generate() {
    Practice_Settings& s = State().Settings;
    const char* words[] = {"Filling", "Crown",   "Bridge", "Implant",       "Scaling",
                           "Veneer",  "Extract", "Inlay",  "Zirconia crown"};
    const char* codes[] = {"111", "110", "101", "100", "11", "10", "1", "0"};
    quint32 seed = 4711;
    for (int i = 0; i < Procedures; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const QString name =
            QStringLiteral("%1 %2").arg(QLatin1String(words[(seed >> 8) % 9])).arg(i);
        (void)s.Proc_Name_List.AddItem(name);
        (void)s.Proc_Show_In_List.AddItem(QLatin1String(codes[(seed >> 16) % 8]));
        for (Class_My_List* c : {&s.Proc_Price_List, &s.Proc_Price_For_All_List, &s.Proc_LAB_List,
                                 &s.Proc_LAB_Way_List, &s.Proc_LAB_ID_List, &s.Proc_LAB_Price_List,
                                 &s.Proc_LAB_For_All_List})
            (void)c->AddItem(QString());
    }
}

// What a key gives the box: the character, then its release.
void Type_Key(QLineEdit* edit, QChar c) {
    const int key = c.isLetter()  ? int(Qt::Key_A) + (c.toUpper().unicode() - 'A')
                    : c.isDigit() ? int(Qt::Key_0) + c.digitValue()
                                  : int(Qt::Key_Space);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &release);
}

qint64 Ours(QString& result) {
    QElapsedTimer t;
    t.start();
    Visits().Sel_Proc_Kind = QStringLiteral("visit");
    Form_Sel_Proc picker;
    picker.show();
    QApplication::processEvents();
    QLineEdit* edit = picker.Combo_Proc->lineEdit();
    for (QChar c : Typed) Type_Key(edit, c);
    result = edit->text();
    return t.nsecsElapsed();
}

qint64 Floor(QString& result) {
    QElapsedTimer t;
    t.start();
    const Practice_Settings& s = State().Settings;
    QStringList names;
    for (int i = 0; i < s.Proc_Name_List.ListCount(); ++i)
        if (Module_Procedures::Offered_In(s.Proc_Show_In_List.List(i),
                                          Module_Procedures::Offer_List::Visit))
            names << Module_LNG::Translate(s.Proc_Name_List.List(i));
    QStringList sorted;
    for (int i : Module_Arrange::Sort_Order(names, 0)) sorted << names[i];
    for (int n = 1; n <= Typed.size(); ++n) {
        const QString prefix = Typed.left(n);
        for (const QString& name : sorted)
            if (name.startsWith(prefix, Qt::CaseInsensitive)) {
                result = name;
                break;
            }
    }
    return t.nsecsElapsed();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir root;
    State().Data_Root = root.path() + QLatin1Char('/');
    {
        // The font database and the style are set up once per program, long before any
        // picker opens: not part of the measure.
        Form_Sel_Proc warm_up;
        warm_up.show();
        QApplication::processEvents();
    }
    Generate();
    QString ours_text, floor_text;
    qint64 floor = -1, ours = -1, first = -1, first_floor = -1;
    for (int round = 0; round < Rounds; ++round) {
        const qint64 f = Floor(floor_text);
        const qint64 o = Ours(ours_text);
        if (round == 0) {
            first = o;
            first_floor = f;
        }
        floor = floor < 0 ? f : std::min(floor, f);
        ours = ours < 0 ? o : std::min(ours, o);
    }
    // The picker keeps its sorted catalogue from one opening to the next: the first opening
    // after the catalogue or the language changed also sorts it.
    std::printf("first opening after a change: %.1f ms, floor %.1f ms, ratio %.2f\n",
                double(first) / 1e6, double(first_floor) / 1e6,
                double(first) / double(first_floor));
    std::printf("procedures: %d, typed \"%s\": picker shows \"%s\", floor finds \"%s\"\n",
                Procedures, qPrintable(Typed), qPrintable(ours_text), qPrintable(floor_text));
    std::printf("picker: %.1f ms, floor: %.1f ms (best of %d)\n", double(ours) / 1e6,
                double(floor) / 1e6, Rounds);
    std::printf("procedure_picker ratio: %.2f\n", double(ours) / double(floor));
    return 0;
}
