/*
 * Builds and runs a modal dialog that edits one laboratory order through labels, ticks and text
 * boxes. Values enter through Load_Order, called directly or by Load_LAB_Proc, which first reads
 * them from a patient record. Clicks on plain labels reach the dialog through its event filter,
 * which turns them into actions. Nothing is written to the record here: Ok gathers the widgets
 * into Result, raises the shared LAB_Proc_OK flag and accepts. A load must come before a message
 * is sent to the lab, because the message uses the patient and visit indexes that the load stores.
 */
#include "procedures/form_patient_visit_proc_lab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_fun_template.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "procedures/form_sel_lab.h"
#include "procedures/module_labs.h"
#include "procedures/module_procedures.h"
#include "procedures/procedures_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/window_launchers.h"

using Module_LNG::Translate;

namespace {
// One caption for each grid row, top to bottom. The constructor's row counter and Translate_Form
// both go by position, so a new grid row needs its caption at the same place here.
const char* const Row_Captions[] = {"Procedure:",
                                    "Procedure date (visit date):",
                                    "Teeth:",
                                    "LAB name:",
                                    "Procedure required from LAB:",
                                    "Price:",
                                    "Send on:",
                                    "Recieved on:",
                                    "Done on:",
                                    "Note for LAB:"};
}  // namespace

Form_Patient_Visit_Proc_LAB::Form_Patient_Visit_Proc_LAB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Patient_Visit_Proc_LAB"));
    setModal(true);
    // PlainText makes a name or note containing angle brackets appear as typed instead of being
    // read as rich text. A QLabel has no clicked signal, so the clickable ones send their events
    // through eventFilter.
    const auto label = [this](const char* name, bool clickable) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        if (clickable) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
        }
        return l;
    };
    Label_Proc = label("Label_Proc", false);
    Label_Proc_Date = label("Label_Proc_Date", false);
    Label_Teeth = label("Label_Teeth", true);
    Label_LAB_Name = label("Label_LAB_Name", true);
    Label_LAB_IN = label("Label_LAB_IN", false);
    // Serves as storage for the lab's id beside the visible name; Ok and Send_To_LAB read it back
    // from here.
    Label_LAB_IN->hide();
    Combo_Proc = new QComboBox(this);
    Combo_Proc->setObjectName(QStringLiteral("Combo_Proc"));
    Text_Price = new QLineEdit(this);
    Text_Price->setObjectName(QStringLiteral("Text_Price"));
    Module_Fun::Number_Box(Text_Price, Module_Fun::Box_Reads::Decimals);
    Check_Paid = new QCheckBox(this);
    Check_Paid->setObjectName(QStringLiteral("Check_Paid"));
    Label13 = label("Label13", true);
    Label_Send = label("Label_Send", true);
    Image_Remove_Send = label("Image_Remove_Send", true);
    Label_Recieve = label("Label_Recieve", true);
    Image_Remove_Receive = label("Image_Remove_Receive", true);
    Check_Done = new QCheckBox(this);
    Check_Done->setObjectName(QStringLiteral("Check_Done"));
    Label_Done = label("Label_Done", true);
    Text_Note = new QLineEdit(this);
    Text_Note->setObjectName(QStringLiteral("Text_Note"));
    Image_Send_LAB = label("Image_Send_LAB", true);
    Label_Ok = new QPushButton(this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    // Enter and Escape do nothing special here.
    Label_Ok->setAutoDefault(false);
    for (QLabel* l : {Image_Remove_Send, Image_Remove_Receive, Image_Send_LAB})
        l->setFixedSize(16, 16);
    // These labels can be empty, and an empty label would shrink to almost nothing; the minimum
    // width keeps a place to click.
    for (QLabel* l : {Label_Teeth, Label_LAB_Name, Label_Send, Label_Recieve, Label_Done})
        l->setMinimumWidth(160);

    for (const char* caption : Row_Captions)
        Captions << new QLabel(QString::fromLatin1(caption), this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Puts the next caption and its field on one row. The row counter must advance once per
    // caption, so the price and done rows, which hold nested layouts, repeat these steps by hand.
    // The price row, for example, is row 5 and takes Captions[5].
    const auto add = [&](QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(Captions[row], row, 0);
        grid->addWidget(a, row, 1);
        if (b) grid->addWidget(b, row, 2);
        ++row;
    };
    add(Label_Proc);
    add(Label_Proc_Date);
    add(Label_Teeth);
    add(Label_LAB_Name, Image_Send_LAB);
    add(Combo_Proc);
    auto* paid = new QHBoxLayout;
    paid->addWidget(Text_Price, 1);
    paid->addWidget(Check_Paid);
    paid->addWidget(Label13);
    grid->addWidget(Captions[row], row, 0);
    grid->addLayout(paid, row, 1);
    ++row;
    add(Label_Send, Image_Remove_Send);
    add(Label_Recieve, Image_Remove_Receive);
    auto* done = new QHBoxLayout;
    done->addWidget(Check_Done);
    done->addWidget(Label_Done, 1);
    grid->addWidget(Captions[row], row, 0);
    grid->addLayout(done, row, 1);
    ++row;
    add(Text_Note);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Label_Ok, 0, Qt::AlignRight);

    connect(Label_Ok, &QPushButton::clicked, this, &Form_Patient_Visit_Proc_LAB::Ok);
    // Only the user's click stamps or clears the done date.
    connect(Check_Done, &QCheckBox::clicked, this,
            [this](bool on) { Label_Done->setText(on ? Module_Date::Today_YMD() : QString()); });
    // Has to follow the creation of the captions and buttons, since it writes through their
    // pointers.
    Translate_Form();
    const QColor back = palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_cross"), Image_Remove_Send, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_cross"), Image_Remove_Receive, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_msg"), Image_Send_LAB, back);
    Image_Send_LAB->setEnabled(bool(Launchers().Open_Message_Window));

    const Practice_Settings& s = State().Settings;
    // Each entry shows the translated name and carries the catalogue name as its data, so what Ok
    // stores does not depend on the interface language.
    for (int i = 0; i < s.Proc_Name_List.ListCount(); ++i)
        if (Module_Procedures::Offered_In(s.Proc_Show_In_List.List(i),
                                          Module_Procedures::Offer_List::Lab))
            Combo_Proc->addItem(Translate(s.Proc_Name_List.List(i)), s.Proc_Name_List.List(i));
}

// Sets the fixed texts only. The entries of Combo_Proc are translated when they are added and are
// not renewed here.
void Form_Patient_Visit_Proc_LAB::Translate_Form() {
    Module_Forms::Translate_Window(this, QStringLiteral("LAB details"));
    for (int i = 0; i < Captions.size(); ++i)
        Captions[i]->setText(Translate(QString::fromLatin1(Row_Captions[i])));
    Label13->setText(Translate(QStringLiteral("Paid")));
    Label_Ok->setText(Translate(QStringLiteral("Ok")));
    Image_Send_LAB->setToolTip(Translate(QStringLiteral("Send message")));
}

void Form_Patient_Visit_Proc_LAB::Load_LAB_Proc(int patient_index, int visit_index,
                                                int proc_index) {
    // Stands in when there is no patient at the index, so the getters below still have an object
    // to read and the dialog opens with an empty record's values.
    static const Class_Patient_Info none;
    const Class_Patient_Info* found = Module_Profile::Patient(patient_index);
    const Class_Patient_Info& r = found ? *found : none;
    const int v = visit_index, p = proc_index;
    Load_Order(r.Get_Visit_Proc_Name(v, p), r.Get_Visit_Proc_note(v, p), r.Get_Visit_Date(v),
               Module_Lab_Orders::Read_Lab_Order(r, v, p), r.Get_Visit_Proc_Lab_Name(v, p),
               patient_index, visit_index);
    Proc_Index = proc_index;
}

// Changes the widgets and the two indexes but not Result, so Order() does not reflect a loaded
// order until Ok has run.
void Form_Patient_Visit_Proc_LAB::Load_Order(const QString& proc_name, const QString& proc_note,
                                             const QString& visit_date,
                                             const Module_Lab_Orders::Lab_Order& o,
                                             const QString& lab_name, int patient_index,
                                             int visit_index) {
    Patient_Index = patient_index;
    Visit_Index = visit_index;
    QString proc = Translate(proc_name);
    // A procedure "Crown" with the note "upper" shows as "Crown (upper)"; without a note the
    // brackets are left out.
    if (!proc_note.isEmpty()) proc += QStringLiteral(" (") + proc_note + QLatin1Char(')');
    Label_Proc->setText(proc);
    Label_Proc_Date->setText(visit_date);
    Label_Teeth->setText(o.Teeth);
    Set_LAB_IN(o.Lab_ID, lab_name);
    int chosen = -1;
    // Stored as the catalogue names it; a name stored translated by an older build still
    // finds its entry.
    for (int i = 0; i < Combo_Proc->count() && chosen < 0; ++i)
        if (Combo_Proc->itemData(i).toString() == o.Lab_Proc ||
            Combo_Proc->itemText(i) == o.Lab_Proc)
            chosen = i;
    // A procedure the list does not offer gets an entry of its own, so opening the order and
    // pressing Ok keeps its name. With 5 entries and no match, the new one is added at index 5 and
    // selected.
    if (chosen < 0) {
        Combo_Proc->addItem(Translate(o.Lab_Proc), o.Lab_Proc);
        chosen = Combo_Proc->count() - 1;
    }
    Combo_Proc->setCurrentIndex(chosen);
    Text_Price->setText(o.Price);
    // Only the exact text "1" counts as paid. Ok writes "1" or "0", so an empty flag comes back as
    // "0".
    Check_Paid->setChecked(o.Payed == QLatin1String("1"));
    Label_Send->setText(o.Send);
    Label_Recieve->setText(o.Recieve);
    // setChecked does not raise clicked, so the handler that stamps today's date stays out of the
    // way while loading.
    Check_Done->setChecked(o.IsDone == QLatin1String("1"));
    // Shown whatever the flag, so Ok never drops a stored date.
    Label_Done->setText(o.Done_Date);
    Text_Note->setText(o.Note);
}

// Sets id and name together so the hidden id and the visible name cannot drift apart.
void Form_Patient_Visit_Proc_LAB::Set_LAB_IN(const QString& id, const QString& default_name) {
    Label_LAB_IN->setText(id);
    Label_LAB_Name->setText(Module_Fun::Get_LAB_Name(id, default_name));
}

bool Form_Patient_Visit_Proc_LAB::eventFilter(QObject* watched, QEvent* event) {
    // Actions run on the release of a mouse button. A handled release returns true and goes no
    // further; everything else takes the base class's path.
    if (event->type() != QEvent::MouseButtonRelease) return QDialog::eventFilter(watched, event);
    if (watched == Label_LAB_Name) {
        Choose_LAB();
    } else if (watched == Label_Teeth) {
        Change_Teeth();
    } else if (watched == Label_Send || watched == Label_Recieve || watched == Label_Done) {
        // The cast holds because watched has just been matched against three QLabel members.
        Date_Click(static_cast<QLabel*>(watched));
    } else if (watched == Image_Remove_Send) {
        Label_Send->clear();
    } else if (watched == Image_Remove_Receive) {
        Label_Recieve->clear();
    } else if (watched == Label13) {
        Check_Paid->setChecked(!Check_Paid->isChecked());
    } else if (watched == Image_Send_LAB) {
        Send_To_LAB();
    } else {
        return QDialog::eventFilter(watched, event);
    }
    return true;
}

void Form_Patient_Visit_Proc_LAB::Choose_LAB() {
    const QString id = Module_Fun::Select_LAB();
    // An empty id means nothing was chosen, and the present lab stays.
    if (id.isEmpty()) return;
    // The former name belongs to the former lab, so no default name is passed on.
    Set_LAB_IN(id, QString());
}

void Form_Patient_Visit_Proc_LAB::Change_Teeth() {
    // "-1" is the value that means no change. An empty result differs from it and therefore clears
    // the teeth.
    const QString teeth =
        Module_Fun::Select_Teeth(Label_Teeth->text(), false, QStringLiteral("-1"));
    if (teeth != QLatin1String("-1")) Label_Teeth->setText(teeth);
}

// The first click on an empty row fills in today's date; a click on a filled row opens the picker
// at that date. An empty answer from the picker keeps the old date. Check_Done is not touched,
// even when the row is Label_Done.
void Form_Patient_Visit_Proc_LAB::Date_Click(QLabel* row) {
    if (row->text().isEmpty()) {
        row->setText(Module_Date::Today_YMD());
        return;
    }
    const QString picked = Module_Date::Pick_Date(row->text());
    if (!picked.isEmpty() && picked != row->text()) row->setText(picked);
}

void Form_Patient_Visit_Proc_LAB::Send_To_LAB() {
    const auto& open = Launchers().Open_Message_Window;
    if (!open) return;
    const Practice_Settings& s = State().Settings;
    // One index serves both the phone list and the message list, and it comes from the lab now
    // shown in the dialog, whether or not Ok has stored it.
    const int i = Module_Fun::Get_LAB_Index(Label_LAB_IN->text());
    const QString recipient = s.LAB_Phone_List.List(i);
    const QString text =
        Module_Fun::Fill_Template(s.LAB_MSG_List.List(i), Patient_Index, Visit_Index);
    open(QStringLiteral("-1"), Visit_Index, recipient, text, false);
}

// The price is tested before anything is written, so a refusal leaves Result and the flag as they
// were and the dialog open.
void Form_Patient_Visit_Proc_LAB::Ok() {
    // The price lies unencoded in the patient file's procedure list.
    if (Module_Labs::Has_List_Separator(Text_Price->text())) {
        Module_Forms::Show_Message(QStringLiteral("LAB details"),
                                   {QStringLiteral("The price may not contain # ; < or >.")}, 4);
        return;
    }
    // The three dates are converted at this one point, whether their text came from the load, from
    // today's date or from the picker.
    const auto ymd = [](const QLabel* l) { return Record_Values::Date_To_YMD(l->text()); };
    Result.Teeth = Label_Teeth->text();
    Result.Lab_ID = Label_LAB_IN->text();
    // Takes the entry's data, the catalogue name, and not the translated text on display.
    Result.Lab_Proc =
        Combo_Proc->currentIndex() >= 0 ? Combo_Proc->currentData().toString() : QString();
    Result.Price = Text_Price->text();
    Result.Payed = Check_Paid->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    Result.Send = ymd(Label_Send);
    Result.Recieve = ymd(Label_Recieve);
    Result.IsDone = Check_Done->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Stored independently of IsDone: an unticked order can still carry a done date.
    Result.Done_Date = ymd(Label_Done);
    Result.Note = Text_Note->text();
    // Set before accept so that it is already true when exec returns to the caller. This class
    // never lowers it, so a true value from an earlier run outlasts a cancel unless it is cleared
    // elsewhere.
    Procedures().LAB_Proc_OK = true;
    accept();
}
