/*
 * Lists the payers, both patients and external ones, beside the selected payer's amounts and
 * related patients. Load_Payer is the central refresh: it rebuilds the rows, switches the splash
 * and passes the row to Show_Details, which gets the figures from Module_Payers. List_PIN and
 * List_Type run parallel to List1, and List_PID to List2, so each must be refilled together with
 * its widget. The commands that open other windows finish with Load_Payer, since the payers or
 * their amounts may have changed meanwhile.
 */
#include "visits/form_payer_all.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"
#include "ui_common/launchers.h"
#include "ui_common/window_launchers.h"
#include "visits/form_payer.h"
#include "visits/form_visits_common.h"
#include "visits/module_payers.h"
#include "visits/visits_state.h"

using Module_LNG::Translate;

namespace {
// These texts are also the keys for Translate. The order matters: the first four stand beside the
// value labels of the same index, and the fifth heads List2.
const char* const Caption_Texts[] = {"Details for:", "Total amount due:", "Total amounts paid:",
                                     "Remaining amounts:", "Related patients:"};
}

Form_Payer_All::Form_Payer_All(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Payer_All"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(640, 440);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFixedWidth(220);
    List1->setStyleSheet(QStringLiteral("QListWidget { background: #F0F4F8; }"));
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    auto* details = new QGridLayout;
    // Holds the addresses of the member pointers, so the loop can create each label straight into
    // its member. For i = 2 it makes the caption Label3, "Total amounts paid:", and puts
    // Label_Paid beside it in grid row 2.
    QLabel** values[] = {&Label_Name, &Label_Due, &Label_Paid, &Label_Remain};
    const char* names[] = {"Label_Name", "Label_Due", "Label_Paid", "Label_Remain"};
    for (int i = 0; i < 5; ++i) {
        auto* c = new QLabel(QString::fromLatin1(Caption_Texts[i]), this);
        c->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        c->setStyleSheet(QStringLiteral("color: #404040;"));
        Captions << c;
        // The fifth caption has no value and is placed above List2 further down. Plain text format
        // keeps QLabel from reading a payer name with angle brackets as markup.
        if (i < 4) {
            *values[i] = new QLabel(this);
            (*values[i])->setObjectName(QString::fromLatin1(names[i]));
            (*values[i])->setTextFormat(Qt::PlainText);
            details->addWidget(c, i, 0);
            details->addWidget(*values[i], i, 1);
        }
    }
    details->setColumnStretch(2, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(details);
    right->addWidget(Captions[4]);
    right->addWidget(List2, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(List1);
    body->addLayout(right, 1);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setStyleSheet(QStringLiteral("#Picture1 { background: white; }"));
    auto* strip_layout = new QHBoxLayout(strip);
    strip_layout->setContentsMargins(8, 4, 8, 4);
    Image_Add = Module_Visits::Picture_Button(strip, "Image_Add", "add");
    strip_layout->addWidget(Image_Add);
    strip_layout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(strip);
    // The splash covers the window while there is no payer.
    Picture_Splash = new QWidget(this);
    Picture_Splash->setObjectName(QStringLiteral("Picture_Splash"));
    Picture_Splash->setAutoFillBackground(true);
    Image_Splash = new QLabel(Picture_Splash);
    Image_Splash->setObjectName(QStringLiteral("Image_Splash"));
    Image_Splash->setFixedSize(128, 128);
    Image_Splash->setCursor(Qt::PointingHandCursor);
    Label_No = new QLabel(QStringLiteral("No payers, click to add"), Picture_Splash);
    Label_No->setObjectName(QStringLiteral("Label_No"));
    Label_No->setAlignment(Qt::AlignCenter);
    MNU_Fast = new QMenu(this);
    MNU_Fast->setObjectName(QStringLiteral("MNU_Fast"));
    MNU_Fast_Patient = MNU_Fast->addAction(QStringLiteral("Add patient as payer..."));
    MNU_Fast_Patient->setObjectName(QStringLiteral("MNU_Fast_Patient"));
    MNU_Fast_External = MNU_Fast->addAction(QStringLiteral("Add/Remove external payers"));
    MNU_Fast_External->setObjectName(QStringLiteral("MNU_Fast_External"));
    connect(MNU_Fast_Patient, &QAction::triggered, this, &Form_Payer_All::Add_Patient_Payer);
    connect(MNU_Fast_External, &QAction::triggered, this, &Form_Payer_All::Edit_External);
    connect(List1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Show_Details(List1->row(item)); });
    connect(List2, &QListWidget::itemDoubleClicked, this, &Form_Payer_All::Open_Related);
    const auto menu = [this] { MNU_Fast->popup(QCursor::pos()); };
    Module_Visits::On_Click(Image_Add, menu);
    Module_Visits::On_Click(Image_Splash, menu);
    Module_Fun::Key_Preview(this, [this](QWidget*, QKeyEvent* e) {
        if (e->key() == Qt::Key_F5) {
            // Rereads the payers and stays on the current row. With no current row this passes -1,
            // which selects the first payer if there is one.
            Load_Payer(List1->currentRow());
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("payer"), Image_Splash,
                                   Picture_Splash->palette().color(QPalette::Window));
    Module_Visits::Fill_List(List1, {});
    Module_Visits::Fill_List(List2, {});
    // Comes last because it uses both lists, the splash and the value labels. The -1 asks for the
    // first payer.
    Load_Payer(-1);
}

void Form_Payer_All::Translate_Form() {
    Module_Visits::Translate_Window(this, QStringLiteral("All payers"));
    // Qt mirrors left and right alignment by itself in a right-to-left layout. The side is already
    // chosen here from the language, so AlignAbsolute is needed to keep Qt from swapping it a
    // second time.
    const bool rtl = Module_LNG::LNG_Right_To_Left();
    for (int i = 0; i < Captions.size(); ++i) {
        Captions[i]->setText(Translate(QString::fromLatin1(Caption_Texts[i])));
        // The captions stand against their values, on either side.
        if (i < 4)
            Captions[i]->setAlignment((rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute |
                                      Qt::AlignVCenter);
    }
    Label_No->setText(Translate(QStringLiteral("No payers, click to add")));
    MNU_Fast_Patient->setText(Translate(QStringLiteral("Add patient as payer...")));
    MNU_Fast_External->setText(Translate(QStringLiteral("Add/Remove external payers")));
}

void Form_Payer_All::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The splash is in no layout, so it has to be sized by hand. Qt holds back a hidden window's
    // resize event until it is shown, so the splash widgets exist by then although setFixedSize
    // runs before they are created.
    Picture_Splash->setGeometry(rect());
    const QRect r = rect();
    Image_Splash->move((r.width() - Image_Splash->width()) / 2,
                       (r.height() - Image_Splash->height()) / 2 - 20);
    // bottom() is the last pixel row inside the picture, so adding 9 leaves a gap of 8. At 640 by
    // 440 the picture sits at 256, 136, its bottom is 263 and the text starts at 272.
    Label_No->setGeometry(0, Image_Splash->geometry().bottom() + 9, r.width(), 24);
}

// Rebuilds the payer rows and then shows the given one. The row is a position and not a key, so
// after an addition or removal the same number can stand for another payer.
void Form_Payer_All::Load_Payer(int row) {
    QStringList names;
    List_PIN.clear();
    List_Type.clear();
    for (const Module_Payers::Payer_Row& p : Module_Payers::Payer_Rows()) {
        names << p.Name;
        List_PIN << p.Key;
        // Show_Details turns this mark back into Is_Patient, so the two letters must agree in both
        // places.
        List_Type << (p.Is_Patient ? QStringLiteral("p") : QStringLiteral("o"));
    }
    Module_Visits::Fill_List(List1, names);
    // The related patients belong to the previous selection; widget and indexes are emptied
    // together so that Open_Related can't pair an old index with a new row.
    List2->clear();
    List_PID.clear();
    Picture_Splash->setVisible(names.isEmpty());
    if (names.isEmpty())
        Picture_Splash->raise();
    else
        Picture_Splash->lower();
    // -1 stands for "no particular row" and becomes the first one. A row past the end, such as 3
    // when only three payers are left, stops at the next test.
    if (row == -1 && !names.isEmpty()) row = 0;
    if (row < 0 || row >= names.size()) return;
    List1->setCurrentRow(row);
    // Needed because setCurrentRow doesn't emit itemClicked, the signal that otherwise brings up
    // the details.
    Show_Details(row);
}

void Form_Payer_All::Show_Details(int row) {
    if (row < 0 || row >= List_PIN.size()) return;
    Label_Name->setText(List1->item(row)->text());
    // Only the key and the kind are filled in for the lookup; Name keeps its default value.
    Module_Payers::Payer_Row payer;
    payer.Key = List_PIN[row];
    payer.Is_Patient = List_Type[row] == QLatin1String("p");
    const Module_Payers::Payer_Details d = Module_Payers::Details(payer);
    Module_Visits::Fill_List(List2, d.Names);
    // Row n of List2 belongs to entry n here, which Open_Related uses to find the patient.
    List_PID = d.Indexes;
    Label_Due->setText(Module_Fun::Format_Money(d.Due));
    Label_Paid->setText(Module_Fun::Format_Money(d.Paid));
    Label_Remain->setText(Module_Fun::Format_Money(d.Remain));
}

void Form_Payer_All::Open_Related() {
    const int row = Module_Visits::Selected_Row(List2);
    const auto& open = Launchers().Open_Patient_Profile;
    if (row < 0 || row >= List_PID.size() || !open) return;
    const Class_Patient_Info* p = Module_Profile::Patient(List_PID[row]);
    // The stored index may no longer lead to a patient, in which case nothing is opened. The
    // pointer is used just to read the PIN for the call and not after it, when the record may have
    // changed.
    if (!p) return;
    open(p->Patient_PIN, QStringLiteral("-1"), false, false);
    Load_Payer(List1->currentRow());
}

void Form_Payer_All::Add_Patient_Payer() {
    const QString pin = Module_Fun::Select_Patient();
    if (pin == QLatin1String("-1")) return;
    const Module_Payers::Fin_Result r = Module_Payers::Make_Payer(pin);
    // An empty list means there is nothing to tell the user. Otherwise the first entry is the
    // title and the rest are the message lines. The reload below runs in either case.
    const QStringList m = Module_Payers::Fin_Message(r);
    if (!m.isEmpty()) Module_Visits::Show_Message(m[0], m.mid(1), 2);
    Load_Payer(List1->currentRow());
}

void Form_Payer_All::Edit_External() {
    Form_Payer payers(this);
    payers.exec();
    // Reloads however the dialog was closed, because additions and removals there take effect at
    // once and don't wait for Ok. The choice that Ok stores is not used here.
    Load_Payer(List1->currentRow());
}
