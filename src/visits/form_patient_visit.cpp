/*
 * Edits one visit of a patient in a modal window. The window works on a draft, Work: Open_Visit
 * makes or loads it, Load_Visit_Info fills the controls from it, and Capture copies the controls
 * back. A change of the attachments or a newly added procedure goes into the draft first and then
 * through Refill, which captures and fills again. Hidden labels hold the raw date, prescription
 * and indexes behind the texts on show. Two timers run beside the user: one applies the rules of
 * the chosen appointment mode, the other moves a new visit's end with the clock. Open_Visit must
 * succeed before the window is shown; Save_Click alone hands the draft to Save_Draft.
 */
#include "visits/form_patient_visit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/current_user.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_fun_template.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "procedures/form_patient_visit_proc_lab.h"
#include "procedures/module_lab_orders.h"
#include "procedures/procedures_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/key_preview.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/theme_run_script.h"
#include "ui_common/ui_state.h"
#include "users_settings/module_users.h"
#include "visits/visit_procedure_pick.h"
#include "visits/visit_times.h"
#include "visits/visits_state.h"

using Module_LNG::Translate;
using Visit_Editor::Next_Mode;
using Column = Class_Patient_Info::Proc_Column;

namespace {

// Shown in place of an empty prescription. It is kept untranslated and goes through Translate at
// each use, so it follows the current language.
const QString Prompt = QStringLiteral("Click to add a prescription");

// Shows a message and waits until it is closed. The plain format matters because QMessageBox
// otherwise guesses the format, and text that looks like markup would be rendered instead of shown
// as it is.
void Plain_Box(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QStringLiteral("Vostrika"), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Sets only the hand cursor. A QLabel has no click signal, so a label marked here also needs its
// row in the click table of eventFilter.
QLabel* Clickable(QLabel* l) {
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

}  // namespace

// The order counts: Build creates the controls, then the filters are put on them, then the texts,
// pictures and combo entries are filled in. The draft is still empty at the end; Open_Visit
// supplies it.
Form_Patient_Visit::Form_Patient_Visit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Patient_Visit"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Build();
    // Every key reaches the window's rules before the focused control.
    Module_Fun::Key_Preview(this, [this](QWidget* target, QKeyEvent* key) {
        // The result tells whether Key has dealt with the key; on false the focused control still
        // gets it.
        return Key(target, key->key(), key->modifiers());
    });
    // The focus and click rules of its controls.
    installEventFilter(this);
    // findChildren goes through all levels but sees just the controls that exist now. The
    // thumbnails of the attachment strip are made later, so Layout_Strip installs the filter on
    // each of them itself.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // Build leaves the captions empty; this call gives them their first text.
    Translate_Form();
    Module_Theme::Theme_Run_Script(this, QStringLiteral("load"));
    const QColor back(0xFA, 0xFA, 0xFA);
    // These pictures are drawn against the same #FAFAFA that Build sets as the window's
    // background, so the two colours must be changed together.
    const std::pair<const char*, QLabel*> pictures[] = {{"16_add", Image_Add_Proc},
                                                        {"16_delete", Image_RemoveProc},
                                                        {"16_error", Image_Holiday},
                                                        {"16_error", Image_Conflict},
                                                        {"32_rx", Image_Rx},
                                                        {"gears", Image_Proc_LAB},
                                                        {"payment_method", Image_PaymentMethod}};
    for (const auto& [name, control] : pictures)
        Module_Fun::Load_Theme_Picture(QString::fromLatin1(name), control, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_att_add"), Image_Att_Add, Qt::white);
    // The first entry moves the combo's index from -1 to 0 and so calls Conflict_Check, which
    // returns at once because the window is not visible yet.
    Combo_Next_Per->addItems(Visit_Editor::Period_Items());
    for (const QString& s : Visit_Editor::Status_Items())
        Combo_Next_Oncall_Status->addItem(Translate(s));
    Combo_Next_Oncall_Status->setCurrentIndex(0);
    Label_LocalCurrency->setText(Translate(State().Settings.currency));
    // The wheel then scrolls over the strip's panel as well as over the bar itself. The destructor
    // ends this tracking.
    Scroll1->TrackMouseWheelOnHwnd(Picture_Att_Back);

    // Windows not there yet leave their entries disabled.
    const Window_Launchers& l = Launchers();
    // eventFilter passes over disabled controls, so the enabled state set here decides whether a
    // click on these labels and pictures does anything.
    Label_Pay_Method->setEnabled(bool(l.Form_Sel_PayMethod));
    Image_PaymentMethod->setEnabled(bool(l.Form_Sel_PayMethod));
    Label_Persc_Show->setEnabled(bool(l.Form_Presc));
    Image_Att_Add->setEnabled(bool(l.Select_Att));
    Image_Add_Proc->setEnabled(Visit_Editor::Can_Pick_Procedure());

    // Ticks until the window is on screen, then stops itself. Focus is set there because the list
    // can take it only in a visible window.
    Timer_Splash = new QTimer(this);
    Timer_Splash->setInterval(1);
    connect(Timer_Splash, &QTimer::timeout, this, [this] {
        // Not shown yet: leave the timer running and look again at the next tick.
        if (!isVisible()) return;
        Timer_Splash->stop();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        List_Proc->setFocus();
    });
    Timer_Splash->start();
    // Runs for the window's whole life. Label texts have no change signal, so the mode rules are
    // applied by looking at the controls ten times a second.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Form_Patient_Visit::Mode_Tick);
    Timer1->start();
    // Created but not started: Open_Visit starts it for a new visit only. Time_To_Click and
    // Save_Click also read its running state as the sign of a new visit.
    Timer_New = new QTimer(this);
    Timer_New->setInterval(100);
    connect(Timer_New, &QTimer::timeout, this, &Form_Patient_Visit::New_Tick);
}

// The wheel tracking is stopped while Scroll1 still exists; the base class deletes the child
// widgets only after this body.
Form_Patient_Visit::~Form_Patient_Visit() {
    Scroll1->TrackMouseWheelOnHwndStop();
}

// Creates the controls, lays them out in three columns between header and footer, and connects
// most signals last. That order keeps starting values, such as "0" in the days box, from running
// the change handlers on a half-built window.
void Form_Patient_Visit::Build() {
    setFixedSize(1104, 568);
    setStyleSheet(QStringLiteral("Form_Patient_Visit { background: #FAFAFA; }"));
    // Labels show stored text such as times and prescriptions, so the plain format keeps
    // characters like < from being read as markup.
    const auto label = [this](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    // Makes a label without text and stores its source text at the same position of a second list.
    // Translate_Form pairs the two by index, so both must grow together.
    const auto caption = [this](const char* text) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        Captions << l;
        Caption_Texts << QString::fromLatin1(text);
        return l;
    };
    const auto line = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    const auto box = [this](const char* name) {
        auto* e = new QPlainTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // Tab moves on to the next control here instead of putting a tab character into the note.
        e->setTabChangesFocus(true);
        return e;
    };
    const auto icon = [&](const char* name, int size) {
        QLabel* l = Clickable(label(name));
        l->setFixedSize(size, size);
        l->setScaledContents(true);
        return l;
    };

    // These labels serve as storage and stay hidden. "-1" stands for no patient or visit yet;
    // Label_New is "0" until the first New_Tick has done its one-time work and sets it to "1".
    Label_PIN = label("Label_PIN", QStringLiteral("-1"));
    Label_PID = label("Label_PID", QStringLiteral("-1"));
    Label_VIn = label("Label_VIn", QStringLiteral("-1"));
    Label_New = label("Label_New", QStringLiteral("0"));
    Label_Date = label("Label_Date");
    Label_Persc = label("Label_Persc");
    Label_Next_Date = label("Label_Next_Date");
    for (QLabel* hidden :
         {Label_PIN, Label_PID, Label_VIn, Label_New, Label_Date, Label_Persc, Label_Next_Date})
        hidden->hide();

    // Header band.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("Picture_Header"));
    header->setFixedHeight(81);
    // A plain child widget does not paint its palette's window colour unless this is switched on;
    // without it the dark band behind the white date would be missing.
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, QColor(0x00, 0x00, 0x40));
    header->setPalette(hp);
    Label_Date_Show = Clickable(label("Label_Date_Show"));
    Label_Date_Show->setStyleSheet(QStringLiteral("color: white; font-size: 16pt;"));
    Label_Time_From = Clickable(label("Label_Time_From"));
    Label_Time_Show = label("Label_Time_Show", QStringLiteral(">"));
    Label_Time_To = Clickable(label("Label_Time_To"));
    Label_Time_Period = label("Label_Time_Period", QStringLiteral("(0 min)"));
    for (QLabel* l : {Label_Time_From, Label_Time_Show, Label_Time_To, Label_Time_Period})
        l->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    auto* hl = new QVBoxLayout(header);
    hl->addWidget(Label_Date_Show);
    auto* times = new QHBoxLayout;
    for (QLabel* l : {Label_Time_From, Label_Time_Show, Label_Time_To, Label_Time_Period})
        times->addWidget(l);
    times->addStretch(1);
    hl->addLayout(times);

    // Left column: the attachment strip.
    Picture_Att_Back = new QWidget(this);
    Picture_Att_Back->setObjectName(QStringLiteral("Picture_Att_Back"));
    Picture_Att_Back->setFixedSize(105, Visit_Editor::Strip_Panel_Height);
    // The frame is a child of the fixed-height panel, which clips it. It can therefore be taller
    // than the panel, and scrolling just moves it.
    Picture_Att_Frame = new QWidget(Picture_Att_Back);
    Picture_Att_Frame->setObjectName(QStringLiteral("Picture_Att_Frame"));
    Picture_Att_Frame->setAutoFillBackground(true);
    Picture_Att_Frame->setGeometry(0, 0, 105, 0);
    Picture_Att_Frame->hide();
    Scroll1 = new ucScrollbar(this);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->setFixedSize(17, 432);
    Scroll1->hide();
    connect(Scroll1, &ucScrollbar::Change, this, [this] {
        // Scrolling down is a move upwards: a value of 150 puts the frame's top at -150. While the
        // bar is hidden the frame's place is left to Layout_Strip.
        if (Scroll1->isVisible()) Picture_Att_Frame->move(0, -Scroll1->Value());
    });
    Image_Att_Add = icon("Image_Att_Add", 33);
    MNU_Att_Fast = new QMenu(this);
    MNU_Att_Fast->setObjectName(QStringLiteral("MNU_Att_Fast"));
    QAction* remove = MNU_Att_Fast->addAction(QStringLiteral("Remove from list"));
    remove->setObjectName(QStringLiteral("MNU_Remove_From_List"));
    connect(remove, &QAction::triggered, this, &Form_Patient_Visit::Remove_From_List_Click);

    // Middle column.
    Text_Complain = line("Text_Complain");
    Text_Pay = line("Text_Pay");
    Module_Fun::Number_Box(Text_Pay, Module_Fun::Box_Reads::Decimals);
    Label_LocalCurrency = label("Label_LocalCurrency", QStringLiteral("$"));
    Label_Pay_Method = Clickable(label("Label_Pay_Method", QStringLiteral("cash")));
    Image_PaymentMethod = icon("Image_PaymentMethod", 24);
    Text_Pay_Note = line("Text_Pay_Note");
    List_Proc = new QListWidget(this);
    List_Proc->setObjectName(QStringLiteral("List_Proc"));
    Image_Add_Proc = icon("Image_Add_Proc", 16);
    Image_RemoveProc = icon("Image_RemoveProc", 16);
    Image_Proc_LAB = icon("Image_Proc_LAB", 16);
    Text_Note = box("Text_Note");
    Image_Rx = label("Image_Rx");
    Image_Rx->setFixedSize(32, 32);
    Image_Rx->setScaledContents(true);
    Label_Persc_Show = Clickable(label("Label_Persc_Show", QStringLiteral("...")));
    for (QLabel* l : {Label_Pay_Method, Label_Persc_Show})
        l->setStyleSheet(QStringLiteral("color: #000080;"));

    auto* middle = new QVBoxLayout;
    middle->addWidget(caption("chief complaint"));
    middle->addWidget(Text_Complain);
    auto* pay = new QHBoxLayout;
    pay->addWidget(caption("Pay:"));
    pay->addWidget(Text_Pay, 1);
    pay->addWidget(Label_LocalCurrency);
    pay->addWidget(Image_PaymentMethod);
    pay->addWidget(Label_Pay_Method, 1);
    middle->addLayout(pay);
    middle->addWidget(caption("Note about this payment:"));
    middle->addWidget(Text_Pay_Note);
    auto* procs = new QHBoxLayout;
    procs->addWidget(caption("Procedures:"), 1);
    procs->addWidget(Image_Add_Proc);
    procs->addWidget(Image_RemoveProc);
    procs->addWidget(Image_Proc_LAB);
    middle->addLayout(procs);
    middle->addWidget(List_Proc, 2);
    middle->addWidget(caption("Note about visit:"));
    middle->addWidget(Text_Note, 1);
    auto* rx = new QHBoxLayout;
    rx->addWidget(Image_Rx);
    rx->addWidget(Label_Persc_Show, 1);
    middle->addLayout(rx);

    // Right column: what follows the visit.
    Option_Appointment_NO = new QRadioButton(this);
    Option_Appointment_NO->setObjectName(QStringLiteral("Option_Appointment_NO"));
    Option_Appointment = new QRadioButton(this);
    Option_Appointment->setObjectName(QStringLiteral("Option_Appointment"));
    Option_OnCall = new QRadioButton(this);
    Option_OnCall->setObjectName(QStringLiteral("Option_OnCall"));
    // Radio buttons with the same parent exclude each other, so checking one clears the other two.
    // They start with none checked, and this gives the group its first choice. Mode reads the
    // result.
    Option_Appointment_NO->setChecked(true);
    Label_Next_No_App = Clickable(label("Label_Next_No_App"));
    Label_Next_Date_Show = Clickable(label("Label_Next_Date_Show"));
    Label_Next_Date_Show->setMinimumWidth(160);
    Text_Next_After = line("Text_Next_After");
    Module_Fun::Number_Box(Text_Next_After);
    // Set before textChanged is connected below, so Days_Changed does not run for it.
    Text_Next_After->setText(QStringLiteral("0"));
    Text_Next_After->setFixedWidth(60);
    Image_Holiday = icon("Image_Holiday", 16);
    Image_Holiday->hide();
    Check_Time = new QCheckBox(this);
    Check_Time->setObjectName(QStringLiteral("Check_Time"));
    Label_Next_Time = Clickable(label("Label_Next_Time"));
    Label_Next_Time->setMinimumWidth(70);
    Combo_Next_Per = new QComboBox(this);
    Combo_Next_Per->setObjectName(QStringLiteral("Combo_Next_Per"));
    Module_Fun::Number_Box(Combo_Next_Per);
    Image_Conflict = icon("Image_Conflict", 16);
    Image_Conflict->hide();
    Text_Next_Note = box("Text_Next_Note");
    Text_OnCall_Note = line("Text_OnCall_Note");
    Combo_Next_Oncall_Status = new QComboBox(this);
    Combo_Next_Oncall_Status->setObjectName(QStringLiteral("Combo_Next_Oncall_Status"));
    for (QLabel* l : {Label_Next_Date_Show, Label_Next_Time})
        l->setStyleSheet(QStringLiteral("color: #000080;"));

    auto* right = new QVBoxLayout;
    right->addWidget(caption("Next appointment:"));
    auto* no_app = new QHBoxLayout;
    no_app->addWidget(Option_Appointment_NO);
    no_app->addWidget(Label_Next_No_App, 1);
    right->addLayout(no_app);
    auto* on = new QHBoxLayout;
    on->addWidget(Option_Appointment);
    on->addWidget(caption("On:"));
    on->addWidget(Label_Next_Date_Show, 1);
    on->addWidget(Image_Holiday);
    right->addLayout(on);
    auto* after = new QHBoxLayout;
    after->addSpacing(24);
    after->addWidget(caption("After:"));
    after->addWidget(Text_Next_After);
    after->addWidget(caption("Days"));
    after->addStretch(1);
    right->addLayout(after);
    auto* time = new QHBoxLayout;
    time->addSpacing(24);
    time->addWidget(Check_Time);
    time->addWidget(caption("Time:"));
    time->addWidget(Label_Next_Time);
    time->addWidget(caption("period:"));
    time->addWidget(Combo_Next_Per);
    time->addWidget(caption("minutes"));
    time->addWidget(Image_Conflict);
    time->addStretch(1);
    right->addLayout(time);
    auto* call = new QHBoxLayout;
    call->addWidget(Option_OnCall);
    call->addWidget(caption("On call"));
    call->addWidget(Combo_Next_Oncall_Status);
    call->addStretch(1);
    right->addLayout(call);
    right->addWidget(caption("Call note:"));
    right->addWidget(Text_OnCall_Note);
    right->addWidget(caption("Note about appointment:"));
    right->addWidget(Text_Next_Note, 1);

    auto* left = new QGridLayout;
    left->addWidget(Picture_Att_Back, 0, 0);
    left->addWidget(Scroll1, 0, 1);
    left->addWidget(Image_Att_Add, 1, 0, Qt::AlignHCenter);
    left->setRowStretch(2, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(middle, 3);
    body->addSpacing(12);
    body->addLayout(right, 2);

    // Footer band with "Save".
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("Shape1"));
    footer->setFixedHeight(56);
    footer->setAutoFillBackground(true);
    QPalette fp = footer->palette();
    fp.setColor(QPalette::Window, Qt::white);
    footer->setPalette(fp);
    Label_Ok = new QPushButton(QStringLiteral("Save"), footer);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    // A button in a dialog is otherwise a candidate for Enter. Key handles Enter for the whole
    // window and leaves it to the two large note boxes as a line break.
    Label_Ok->setAutoDefault(false);
    Label_Ok->setMinimumWidth(120);
    auto* fl = new QHBoxLayout(footer);
    fl->addStretch(1);
    fl->addWidget(Label_Ok);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(header);
    // The controls were created as children of the window; giving the layout to this box makes the
    // box their parent. The three radio buttons move together, so they remain one group.
    auto* body_box = new QWidget(this);
    body_box->setLayout(body);
    root->addWidget(body_box, 1);
    root->addWidget(footer);

    connect(Label_Ok, &QPushButton::clicked, this, &Form_Patient_Visit::Save_Click);
    // The double click has already made the row current, and Change_Proc_Click reads the current
    // row, so the item passed by the signal is dropped.
    connect(List_Proc, &QListWidget::itemDoubleClicked, this, [this] { Change_Proc_Click(); });
    // clicked comes from the user's action and not from setChecked, so Mode_Tick and
    // Next_Time_Click can set the box without starting this handler.
    connect(Check_Time, &QCheckBox::clicked, this, &Form_Patient_Visit::Check_Time_Click);
    // Choosing the appointment by hand asks for its date at once. Code that checks the button with
    // setChecked does not come here, and neither the days box nor the period combo is interrupted
    // by the date window while it has the focus.
    connect(Option_Appointment, &QRadioButton::clicked, this, [this] {
        QWidget* f = QApplication::focusWidget();
        if (isVisible() && Option_Appointment->isChecked() && f != Text_Next_After &&
            f != Combo_Next_Per)
            Next_Date_Show_Click();
    });
    // textChanged also fires for setText. Next_Date_Changed relies on that: it writes the day
    // count and leaves the rest to Days_Changed.
    connect(Text_Next_After, &QLineEdit::textChanged, this, [this] { Days_Changed(); });
    connect(Combo_Next_Per, &QComboBox::currentIndexChanged, this,
            &Form_Patient_Visit::Conflict_Check);
    // activated also fires when the entry already chosen is picked again, so the conflict check
    // can be repeated without a change of index.
    connect(Combo_Next_Per, &QComboBox::activated, this, &Form_Patient_Visit::Conflict_Check);
    // Only the user's typing switches to on call: a fill from the draft does not.
    connect(Text_OnCall_Note, &QLineEdit::textEdited, this, [this] {
        if (!Option_OnCall->isChecked()) Option_OnCall->setChecked(true);
    });
}

void Form_Patient_Visit::Translate_Form() {
    Module_Visits::Translate_Window(this, QStringLiteral("Visit details"));
    // Translates the stored source text and not the text on show, so the method can be called
    // again after a change of language.
    for (int i = 0; i < Captions.size(); ++i) Captions[i]->setText(Translate(Caption_Texts[i]));
    Label_Next_No_App->setText(Translate(QStringLiteral("Without appointment")));
    Label_Ok->setText(Translate(QStringLiteral("Save")));
    MNU_Att_Fast->actions().first()->setText(Translate(QStringLiteral("Remove from list")));
}

// Looks the patient up by PIN at each call instead of keeping an index, so the result follows the
// patient if the table changes while the window is open.
int Form_Patient_Visit::Patient_Slot() const {
    return Module_Profile::Patient_Index_By_PIN(Work.PIN).toInt();
}

// Prepares the window and returns false if it must not be shown: the patient is not found, a
// stored visit's index is not valid, or a new visit comes without its IN. For a new visit the
// index text is stored but not checked. The hidden labels are already overwritten when it returns
// false.
bool Form_Patient_Visit::Open_Visit(const QString& pin, const QString& visit, bool new_visit,
                                    const Window_Launchers::New_Visit_Values& values) {
    Label_PIN->setText(pin);
    Label_VIn->setText(visit);
    Label_PID->setText(Module_Profile::Patient_Index_By_PIN(pin));
    const Class_Patient_Info* r = Module_Profile::Patient(Label_PID->text().toInt());
    if (!r || Label_PID->text() == QLatin1String("-1")) return false;
    bool ok = false;
    const int v = visit.toInt(&ok);
    if (new_visit) {
        if (values.IN.isEmpty()) return false;
        Work = Visit_Editor::New_Draft(r->Patient_PIN.Get(), values);
    } else {
        // The index must be a number within the record's visits: with 3 visits "0" to "2" pass,
        // while "3", "-1" and an empty text are refused.
        if (!ok || v < 0 || v >= r->Get_Visit_Count().toInt()) return false;
        Work = Visit_Editor::Load_Draft(*r, v);
    }
    Load_Visit_Info();
    // Started after the fill, because New_Tick replaces the end time and the payment method that
    // the fill has just shown.
    if (new_visit) Timer_New->start();
    return true;
}

// Fills every control from the draft and overwrites what is in them. Text typed since the last
// Capture is lost, so code that changes the draft in an open window calls Refill instead.
void Form_Patient_Visit::Load_Visit_Info() {
    // Setting the controls fires their change handlers. The flag keeps those from showing the
    // holiday reminder, switching the mode to appointment or checking conflicts with half the
    // values still old.
    Filling = true;
    Label_PID->setText(Module_Profile::Patient_Index_By_PIN(Label_PIN->text()));
    const Visit_Editor::Visit_Values& x = Work.Values;
    // The visit's date has to be in place before Set_Next_Date below, which counts the days from
    // this label.
    Label_Date->setText(x.Date);
    Label_Date_Show->setText(Visit_Editor::Date_Show(x.Date));
    Label_Time_From->setText(x.Time_From);
    Label_Time_To->setText(x.Time_To);
    Times_Changed();
    Text_Complain->setText(x.Complain);
    Text_Pay->setText(x.Pay);
    Label_Pay_Method->setText(Translate(x.Pay_Method));
    Text_Pay_Note->setText(x.Pay_Note);
    Text_Note->setPlainText(x.Note);
    switch (x.Mode) {
        case Next_Mode::None:
            Option_Appointment_NO->setChecked(true);
            break;
        case Next_Mode::Appointment:
            Option_Appointment->setChecked(true);
            break;
        case Next_Mode::On_Call:
            Option_OnCall->setChecked(true);
            break;
    }
    Label_Next_Time->setText(x.Next_Time);
    Combo_Next_Per->setCurrentIndex(x.Period_Index);
    Text_Next_Note->setPlainText(x.Next_Note);
    Set_Next_Date(x.Next_Date);
    Text_OnCall_Note->setText(x.OnCall_Note);
    // A negative status leaves the combo on its present entry; an index of -1 would leave it with
    // none.
    if (x.OnCall_Status >= 0) Combo_Next_Oncall_Status->setCurrentIndex(x.OnCall_Status);
    Combo_Next_Oncall_Status->setVisible(x.Status_Known);
    Label_Persc->setText(x.Presc);
    Label_Persc_Show->setText(x.Presc_Show.isEmpty() ? Translate(Prompt) : x.Presc_Show);
    Show_proc();
    Layout_Strip();
    // Cleared before the last call, since Conflict_Check returns at once while the flag is set.
    Filling = false;
    Conflict_Check();
}

// On call and appointment are asked for; whatever else is checked, or nothing at all, counts as no
// appointment.
Next_Mode Form_Patient_Visit::Mode() const {
    if (Option_Appointment->isChecked()) return Next_Mode::Appointment;
    return Option_OnCall->isChecked() ? Next_Mode::On_Call : Next_Mode::None;
}

// The reverse of Load_Visit_Info for the values that live in controls. Procedures and attachments
// are not read here, because their handlers change the draft directly.
void Form_Patient_Visit::Capture() {
    Visit_Editor::Visit_Values& x = Work.Values;
    x.Date = Label_Date->text();
    x.Time_From = Label_Time_From->text();
    x.Time_To = Label_Time_To->text();
    x.Complain = Text_Complain->text();
    x.Pay = Text_Pay->text();
    x.Pay_Note = Text_Pay_Note->text();
    x.Note = Text_Note->toPlainText();
    x.Mode = Mode();
    x.Next_Date = Label_Next_Date->text();
    x.Next_Time = Label_Next_Time->text();
    x.Period_Index = Combo_Next_Per->currentIndex();
    x.Next_Note = Text_Next_Note->toPlainText();
    x.OnCall_Note = Text_OnCall_Note->text();
    x.OnCall_Status = Combo_Next_Oncall_Status->currentIndex();
    // The combo's visibility follows the mode only at the next Mode_Tick, up to about 100 ms
    // later. Asking for the mode as well keeps the status of someone who chooses on call and saves
    // immediately.
    x.Status_Known = Combo_Next_Oncall_Status->isVisible() || x.Mode == Next_Mode::On_Call;
    x.Presc = Label_Persc->text();
    // Pay_Method and Presc_Show are kept in the draft as they were chosen.
}

// Capture has to come first: it brings typed text into the draft, and the fill would otherwise put
// the older values back over it.
void Form_Patient_Visit::Refill() {
    Capture();
    Load_Visit_Info();
}

// Rebuilds the list from the draft. Row k, entry k of the four lists and Work.Procs[k] are the
// same procedure, and the handlers below depend on this, so a change of Work.Procs must be
// followed by this call.
void Form_Patient_Visit::Show_proc() {
    List_Proc->clear();
    List_Proc_IN.clear();
    List_Proc_Name.clear();
    List_Proc_Teeth.clear();
    List_Proc_Note.clear();
    for (const Visit_Editor::Draft_Proc& p : Work.Procs) {
        List_Proc_IN << p[size_t(Column::IN)];
        List_Proc_Name << p[size_t(Column::Name)];
        List_Proc_Teeth << p[size_t(Column::Teeth)];
        List_Proc_Note << p[size_t(Column::note)];
    }
    for (int i = 0; i < List_Proc_IN.size(); ++i)
        List_Proc->addItem(
            Visit_Editor::Proc_Line(List_Proc_Name[i], List_Proc_Teeth[i], List_Proc_Note[i]));
    // Leaves no row chosen, so a handler that needs one has to set it again after a rebuild, as
    // Add_Proc_Click and Lab_Click do.
    List_Proc->setCurrentRow(-1);
    List_Proc->clearSelection();
}

// Rebuilds the thumbnails from the draft's attachments and sizes the frame and scrollbar to match.
// Visit_Editor computes the positions; this method only applies them.
void Form_Patient_Visit::Layout_Strip() {
    // The old labels are deleted at once, so this must not run inside a mouse event of one of
    // them. eventFilter therefore defers the handling of a press.
    qDeleteAll(Image_Att_Item);
    Image_Att_Item.clear();
    const Visit_Editor::Strip_Layout s = Visit_Editor::Layout_Strip(int(Work.Atts.size()));
    if (!s.Visible) {
        Picture_Att_Frame->hide();
        Scroll1->hide();
        return;
    }
    const Class_Patient_Info* r = Module_Profile::Patient(Patient_Slot());
    for (size_t i = 0; i < Work.Atts.size(); ++i) {
        auto* item = new QLabel(Picture_Att_Frame);
        item->setObjectName(QStringLiteral("Image_Att_Item"));
        item->setCursor(Qt::PointingHandCursor);
        item->setGeometry(0, s.Tops[i], Visit_Editor::Strip_Item_Width,
                          Visit_Editor::Strip_Item_Height);
        item->setAlignment(Qt::AlignCenter);
        const QString in = Work.Atts[i];
        // -1 if the patient or the attachment cannot be found. The entry then keeps its place with
        // a general file picture and no tool tip, so it can still be removed from the list.
        const int a = r ? r->Get_Att_Index_By_IN(in) : -1;
        if (a >= 0) {
            int w = Visit_Editor::Strip_Item_Width, h = Visit_Editor::Strip_Item_Height;
            Module_Fun::Att_Thumb_Picture(item, in, r->Get_Att_Ext(a), Qt::white, w, h);
            item->setToolTip(Module_Fun::Plain_Tool_Tip(r->Get_Att_Title(a)));
        } else {
            Module_Fun::Load_Theme_Picture(QStringLiteral("144_file"), item, Qt::white);
            item->setToolTip(QString());
        }
        // The click handlers read the attachment from this property, so they do not have to map a
        // position in the strip back to the draft.
        item->setProperty("Att_IN", in);
        // The constructor's loop ran before this label existed; without its own filter the label
        // would not react to the mouse.
        item->installEventFilter(this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        item->show();
        Image_Att_Item << item;
    }
    Picture_Att_Frame->setGeometry(0, 0, 105, s.Height);
    if (s.Scroll) {
        // The range is set before the value, and the value 0 matches the frame's return to the top
        // below.
        Scroll1->Set_Max(s.Scroll_Max);
        Scroll1->Set_Value(0);
        Scroll1->show();
    } else {
        Scroll1->hide();
    }
    Picture_Att_Frame->move(0, 0);
    Picture_Att_Frame->show();
}

// ---- procedures ----

void Form_Patient_Visit::Add_Proc_Click() {
    QString name, teeth, note;
    // A cancelled choice ends here, with the draft and the typed text untouched.
    if (!Visit_Editor::Pick_Procedure(name, teeth, note)) return;
    // False means the list has no room: the user is told and nothing is added.
    if (!Visit_Editor::Add_Proc(Work, name, teeth, note)) {
        Module_Visits::Show_Message(QStringLiteral("Error,"),
                                    {Class_Patient_Info::Full_List_Text()}, 2);
        return;
    }
    Refill();
    // The new procedure is the last row. It must be current before Lab_Click runs, because that
    // method works on the current row, and the refill has just cleared it.
    List_Proc->setCurrentRow(List_Proc->count() - 1);
    List_Proc->setFocus();
    // For a flagged procedure the laboratory window follows without a further click.
    if (Module_Fun::Proc_Flag(name)) Lab_Click();
}

void Form_Patient_Visit::Change_Proc_Click() {
    const int k = List_Proc->currentRow();
    if (k < 0 || k >= List_Proc_Name.size()) return;
    // Copies that the picker starts from and overwrites. The draft is changed only after the
    // picker has been accepted.
    QString name = List_Proc_Name[k], teeth = List_Proc_Teeth[k], note = List_Proc_Note[k];
    if (!Visit_Editor::Pick_Procedure(name, teeth, note)) return;
    Visit_Editor::Change_Proc(Work, k, name, teeth, note);
    // Only the list is rebuilt. The other controls are not touched, so no Capture is needed to
    // protect typed text.
    Show_proc();
}

void Form_Patient_Visit::Remove_Proc_Click() {
    const int k = List_Proc->currentRow();
    // A list can have a current row that is not selected. Both are required, so that nothing is
    // removed unless the user sees it marked.
    if (k < 0 || List_Proc->selectedItems().isEmpty()) return;
    Visit_Editor::Remove_Proc(Work, k);
    Show_proc();
}

void Form_Patient_Visit::Lab_Click() {
    // The flag is shared outside this window. Clearing it first keeps an acceptance left over from
    // an earlier order from counting for this one.
    Procedures().LAB_Proc_OK = false;
    const int k = List_Proc->currentRow();
    // The window also opens without a chosen procedure, with empty values from none. There is then
    // no entry to hold an order, so the result is dropped below.
    const bool exists = k >= 0 && size_t(k) < Work.Procs.size();
    const Visit_Editor::Draft_Proc none{};
    const Visit_Editor::Draft_Proc& p = exists ? Work.Procs[size_t(k)] : none;
    // The laboratory's message fills the visit's codes from the stored visit; a new visit
    // is not stored yet and has none.
    const int slot = Patient_Slot();
    const Class_Patient_Info* r = Module_Profile::Patient(slot);
    const int visit = r && !Work.Is_New ? r->Get_Visit_Index_By_IN(Work.Visit_IN) : -1;
    Form_Patient_Visit_Proc_LAB dialog(this);
    dialog.Load_Order(p[size_t(Column::Name)], p[size_t(Column::note)], Label_Date->text(),
                      Visit_Editor::Lab_Order_Of(p), p[size_t(Column::Lab_Name)], slot, visit);
    dialog.exec();
    if (!Procedures().LAB_Proc_OK || !exists) return;
    Visit_Editor::Set_Lab_Order(Work.Procs[size_t(k)], dialog.Order());
    // Refill clears the current row, so the next line chooses the same procedure again; its index
    // has not changed.
    Refill();
    List_Proc->setCurrentRow(k);
}

// ---- payment, prescription, attachments ----

void Form_Patient_Visit::Pay_Method_Click() {
    // The choice goes straight into the draft. Capture does not read the payment caption, so
    // changing only the label would not be saved.
    const auto& pick = Launchers().Form_Sel_PayMethod;
    if (!pick) return;
    // The method stays the stored key; only its caption is translated.
    Work.Values.Pay_Method = pick(Work.Values.Pay_Method, false);
    Label_Pay_Method->setText(Translate(Work.Values.Pay_Method));
}

void Form_Patient_Visit::Presc_Click() {
    const auto& open = Launchers().Form_Presc;
    const Class_Patient_Info* r = Module_Profile::Patient(Patient_Slot());
    // Both are needed: the launcher to open the window and the patient's record for the birthday
    // and weight passed to it.
    if (!open || !r) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // No birth date is no age (0 here): the prescription checks then say so.
    const int years = Record_Values::Age_From_Birth(r->Patient_ID_Birthday.Get());
    const QString age = years == 0 ? QString() : QString::number(years);
    const std::optional<QString> result =
        open(this, QString::number(Patient_Slot()), Label_VIn->text(), Work.Values.Date, age,
             r->Health_Weight.Get(), Label_Persc->text());
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // No value means the prescription stays as it was. An empty text is a value and replaces it.
    if (!result) return;
    Label_Persc->setText(*result);
    Work.Values.Presc = *result;
    // The readable list is derived from the prescription and stored with it. Capture copies only
    // the raw text, so the two have to be changed together here.
    Work.Values.Presc_Show = Module_Fun::Proc_List_Text(*result, QString());
    Label_Persc_Show->setText(Work.Values.Presc_Show.isEmpty() ? Translate(Prompt)
                                                               : Work.Values.Presc_Show);
}

void Form_Patient_Visit::Att_Add_Click() {
    const auto& pick = Launchers().Select_Att;
    if (!pick) return;
    const QString in = pick(this, QString::number(Patient_Slot()));
    // The record is fetched after the picker has closed, so no pointer to it is held while another
    // window runs.
    const Class_Patient_Info* r = Module_Profile::Patient(Patient_Slot());
    // Stops on an empty choice, on a missing patient and on an attachment that the patient's
    // record does not contain.
    if (in.isEmpty() || !r || !r->Get_Att_Exist(in)) return;
    if (!Visit_Editor::Add_Att(Work, in)) {
        Module_Visits::Show_Message(QStringLiteral("Error,"),
                                    {Class_Patient_Info::Full_List_Text()}, 2);
        return;
    }
    Refill();
}

// The left button opens the attachment's properties, any other button the menu. The call arrives
// after the press has been handled, when the strip may have been rebuilt, so the index is checked
// again.
void Form_Patient_Visit::Att_Item_Pressed(int index, Qt::MouseButton button) {
    if (index < 0 || index >= Image_Att_Item.size()) return;
    if (button == Qt::LeftButton) {
        const auto& show = Launchers().Show_Att_Prop;
        if (!show) return;
        show(this, QString::number(Patient_Slot()),
             Image_Att_Item[index]->property("Att_IN").toString());
        // The properties window may have changed the attachment; the refill draws the strip anew
        // from the record.
        Refill();
        return;
    }
    // popup returns at once, before anything is chosen, so the index is kept for
    // Remove_From_List_Click.
    Att_Menu_Index = index;
    MNU_Att_Fast->popup(QCursor::pos());
}

void Form_Patient_Visit::Remove_From_List_Click() {
    if (Att_Menu_Index < 0 || Att_Menu_Index >= Image_Att_Item.size()) return;
    const QString in = Image_Att_Item[Att_Menu_Index]->property("Att_IN").toString();
    // Takes the attachment off this visit's draft, not out of the patient's record.
    Visit_Editor::Remove_Att(Work, in);
    Refill();
}

// ---- dates and times ----

void Form_Patient_Visit::Date_Show_Click() {
    // The hidden label keeps the date in the form that Capture stores; the visible one next to it
    // gets the form for reading.
    Label_Date->setText(Visit_Editor::Date_Part(Module_Date::Pick_Date(Label_Date->text())));
    Label_Date_Show->setText(Visit_Editor::Date_Show(Label_Date->text()));
}

void Form_Patient_Visit::Time_From_Click() {
    Label_Time_From->setText(Module_Date::Pick_Time(Label_Time_From->text()));
    // Labels send no signal when their text changes, so code that sets a time has to call this
    // itself.
    Times_Changed();
}

void Form_Patient_Visit::Time_To_Click() {
    // A new visit's end follows the clock.
    if (Timer_New->isActive()) return;
    Label_Time_To->setText(Module_Date::Pick_Time(Label_Time_To->text()));
    Times_Changed();
}

// The separator and the duration make sense only between two times. If either time is empty, both
// are hidden and the old duration text is left alone.
void Form_Patient_Visit::Times_Changed() {
    const QString period =
        Visit_Editor::Period_Text(Label_Time_From->text(), Label_Time_To->text());
    const bool both = !Label_Time_From->text().isEmpty() && !Label_Time_To->text().isEmpty();
    Label_Time_Show->setVisible(both);
    Label_Time_Period->setVisible(both);
    if (both) Label_Time_Period->setText(period);
}

void Form_Patient_Visit::Set_Next_Date(const QString& date) {
    Label_Next_Date->setText(date);
    Next_Date_Changed();
}

// Carries a new date over to the day count. With a visit on 10 May and 17 May as the next date,
// "7" goes into the box; that starts Days_Changed, which computes 17 May again, finds the date
// unchanged and only looks for a holiday. If the box already shows the right count no signal
// comes, so during a fill the mark is set here.
void Form_Patient_Visit::Next_Date_Changed() {
    const QString date = Label_Next_Date->text();
    Label_Next_Date_Show->setText(Module_Date::Format_User_Date(date, false));
    const QString days = Visit_Editor::Days_Between(Label_Date->text(), date);
    if (!days.isEmpty() && days != Text_Next_After->text()) {
        Text_Next_After->setText(days);
    } else if (Filling) {
        // The fill marks a holiday without its reminder.
        Image_Holiday->setVisible(!date.isEmpty() && Module_Users::Is_Holiday(date));
    }
}

void Form_Patient_Visit::Days_Changed() {
    // While the reminder below is open, Mode_Tick goes on and can change the days box, which calls
    // this method again. The guard ends that inner call.
    if (In_Days) return;
    In_Days = true;
    // A count staff type makes the visit an appointment before the reminder of a holiday shows:
    // the mode tick, which runs while the reminder is read, clears the count of a visit without.
    if (QApplication::focusWidget() == Text_Next_After && !Filling)
        Option_Appointment->setChecked(true);
    // Counts from the visit's date: 10 May and "7" give 17 May. An empty result leaves the date
    // and the holiday mark as they were.
    const QString next = Visit_Editor::Next_Date_After(Label_Date->text(), Text_Next_After->text());
    if (!next.isEmpty()) {
        if (next != Label_Next_Date->text()) {
            // Set directly and not through Set_Next_Date, which would write a count back into the
            // box someone may be typing in.
            Label_Next_Date->setText(next);
            Label_Next_Date_Show->setText(Module_Date::Format_User_Date(next, false));
        }
        // Hidden first, so a mark left by the previous date does not stay on a working day.
        Image_Holiday->hide();
        if (Module_Users::Is_Holiday(next)) {
            Image_Holiday->show();
            // The reminder is for a change made in the open window. A fill or a window not yet
            // shown sets just the mark.
            if (isVisible() && !Filling)
                Module_Visits::Show_Message(
                    QStringLiteral("This day will be a holiday!"),
                    {QStringLiteral(
                         "This message is just a reminder, you can choose this date anyway."),
                     QStringLiteral("Click 'Ok' to continue.")},
                    3);
        }
    }
    In_Days = false;
}

void Form_Patient_Visit::Next_Date_Show_Click() {
    // The mode is switched before the date window opens, because Mode_Tick keeps running meanwhile
    // and would apply the rules of the former mode.
    if (!Option_Appointment->isChecked()) Option_Appointment->setChecked(true);
    const QString picked = Visit_Editor::Date_Part(Module_Date::Pick_Date(Label_Next_Date->text()));
    // Without a choice the old date stays, but the visit remains set to an appointment.
    if (picked.isEmpty()) return;
    if (picked != Label_Next_Date->text()) {
        Set_Next_Date(picked);
        Option_Appointment->setChecked(true);
    }
    Label_Next_Date_Show->setText(Module_Date::Format_User_Date(Label_Next_Date->text(), false));
}

void Form_Patient_Visit::Check_Time_Click() {
    // Ticking the box without a time asks for one; with a time already there nothing more is
    // needed.
    if (Check_Time->isChecked() && Label_Next_Time->text().isEmpty()) Next_Time_Click();
    if (!Check_Time->isChecked()) {
        Label_Next_Time->clear();
        Combo_Next_Per->setCurrentIndex(0);
        // Called explicitly because clearing a label sends no signal, and the combo sends none if
        // its index was already 0.
        Conflict_Check();
    }
}

void Form_Patient_Visit::Next_Time_Click() {
    const QString picked = Module_Date::Pick_Time(Label_Next_Time->text());
    if (picked.isEmpty()) return;
    // A warning only: a time outside working hours is still taken.
    if (!Module_Users::Is_Work_Time(picked))
        Plain_Box(this, QMessageBox::Warning,
                  Translate(QStringLiteral("The time you set is outside of working hours!")));
    // The same time again changes nothing, so the mode and the conflict mark are left alone.
    if (picked == Label_Next_Time->text()) return;
    Label_Next_Time->setText(picked);
    Check_Time->setChecked(true);
    Option_Appointment->setChecked(true);
    Conflict_Check();
}

// Compares the appointment on show with others and sets the warning picture. In another mode the
// list stays empty, which clears the mark. While the controls are being filled or the window is
// hidden, the mark is left as it is.
void Form_Patient_Visit::Conflict_Check() {
    if (Filling) return;
    QStringList lines;
    if (isVisible() && Option_Appointment->isChecked())
        lines =
            Visit_Editor::Conflict_Lines(Label_PIN->text(), Label_Next_Date->text(),
                                         Label_Next_Time->text(), Combo_Next_Per->currentText());
    else if (!isVisible())
        return;
    // Kept for Conflict_Click, which shows this text when the picture is clicked.
    Conflict_Tag = Visit_Editor::Conflict_Text(lines);
    Image_Conflict->setVisible(!lines.isEmpty());
}

void Form_Patient_Visit::Conflict_Click() {
    Plain_Box(this, QMessageBox::Warning, Conflict_Tag);
}

// ---- timers ----

void Form_Patient_Visit::Mode_Tick() {
    // Copies the controls into a plain structure, lets Apply_Mode_Rules correct it for the chosen
    // mode, and writes back the differences. Keeping the rules out of the window means a new rule
    // normally belongs there and not here.
    Visit_Editor::Mode_Controls c;
    c.Mode = Mode();
    c.Next_Date = Label_Next_Date->text();
    c.Next_Time = Label_Next_Time->text();
    c.Days = Text_Next_After->text();
    c.Period_Index = Combo_Next_Per->currentIndex();
    c.Check_Time = Check_Time->isChecked();
    Visit_Editor::Apply_Mode_Rules(c);
    if (c.Next_Time != Label_Next_Time->text()) {
        Label_Next_Time->setText(c.Next_Time);
        // The label does not announce its new text, so the check is called here. The period combo
        // below does so itself through its signal.
        Conflict_Check();
    }
    if (c.Period_Index != Combo_Next_Per->currentIndex())
        Combo_Next_Per->setCurrentIndex(c.Period_Index);
    // setChecked does not send clicked, so Check_Time_Click stays out of this.
    Check_Time->setChecked(c.Check_Time);
    if (c.Next_Date != Label_Next_Date->text()) {
        // The label is set without Set_Next_Date, because the matching day count is already in the
        // structure and is written next.
        Label_Next_Date->setText(c.Next_Date);
        Label_Next_Date_Show->setText(Module_Date::Format_User_Date(c.Next_Date, false));
    }
    // Compared first because setText moves the cursor to the end and drops the selection; done at
    // each tick, it would disturb someone typing here.
    if (c.Days != Text_Next_After->text()) Text_Next_After->setText(c.Days);
    // Taken together, the two tests hide the holiday mark only when there is no date and the mode
    // is not an appointment. An appointment still waiting for its date keeps the mark as it is.
    if (!c.Next_Date.isEmpty() || c.Mode != Next_Mode::Appointment) {
        if (c.Next_Date.isEmpty()) Image_Holiday->hide();
    }
    Combo_Next_Oncall_Status->setVisible(c.Status_Visible);
}

void Form_Patient_Visit::New_Tick() {
    // Overwrites the end at each tick, which is why Time_To_Click refuses a manual choice while
    // this timer runs.
    Label_Time_To->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    Times_Changed();
    // What follows is done once per window; later ticks stop here after moving the clock.
    if (Label_New->text() != QLatin1String("0")) return;
    // The draft keeps the default method, so refills show it too.
    Work.Values.Pay_Method = State().User.Default_Payment_Method;
    Label_Pay_Method->setText(Translate(Work.Values.Pay_Method));
    // Marked as done before the picker opens, so no later tick sets the default method over the
    // user's choice or opens the picker again.
    Label_New->setText(QStringLiteral("1"));
    Add_Proc_Click();
}

// ---- save ----

void Form_Patient_Visit::Save_Click() {
    // Without this the check and the save would work on the values of the last fill and miss what
    // has been typed since.
    Capture();
    // Read before the save, so the messages below do not depend on what the save leaves in the
    // draft.
    const bool was_new = Timer_New->isActive() && Work.Is_New;
    const Visit_Editor::Save_Check check = Visit_Editor::Check_Values(Work.Values);
    // The check works on the draft's own values; writing the pay back shows the user the text that
    // was checked, also when the check fails.
    Text_Pay->setText(Work.Values.Pay);
    if (check != Visit_Editor::Save_Check::Ok) {
        Plain_Box(this, QMessageBox::Critical, Translate(Visit_Editor::Check_Text(check)));
        if (check == Visit_Editor::Save_Check::Pay_Not_Numeric) Text_Pay->setFocus();
        return;
    }
    // If the save does not succeed the window stays open with its draft, so the user can correct
    // it and try again. A result without a message returns silently.
    const Visit_Editor::Save_Outcome out = Visit_Editor::Save_Draft(Work);
    if (out.Result != Visit_Editor::Save_Outcome::Saved) {
        if (!out.Message.isEmpty())
            Module_Visits::Show_Message(QStringLiteral("Error,"), {out.Message}, 2);
        return;
    }
    // The save decides the visit's index in the record; the label held the caller's text until
    // now.
    Label_VIn->setText(QString::number(out.Visit));
    const auto& open = Launchers().Open_Message_Window;
    if (was_new && open) {
        // Done after the save, because the templates are filled by patient and visit index and a
        // new visit has its index only now. An old visit that is saved again opens no messages.
        for (const QString& text : Visit_Editor::Auto_Message_Templates(Work.Values))
            open(QString::number(out.Patient), out.Visit, QString(),
                 Module_Fun::Fill_Template(text, out.Patient, out.Visit), false);
    }
    accept();
}

// ---- keys and clicks ----

bool Form_Patient_Visit::Key(QObject* focus, int key, Qt::KeyboardModifiers modifiers) {
    // Escape closes without a save, and the changes held in the draft go with the window.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // In these two boxes Enter starts a new line; anywhere else in the window it saves.
        if (focus == Text_Note || focus == Text_Next_Note) return false;
        Save_Click();
        return true;
    }
    // The plus of the number pad opens the procedure picker, except in the boxes listed, where it
    // stays an ordinary character. The plus of the main keyboard lacks the keypad modifier and is
    // not affected.
    if (key == Qt::Key_Plus && (modifiers & Qt::KeypadModifier)) {
        const QObject* boxes[] = {Text_Pay,       Text_Pay_Note,   Text_Note,
                                  Text_Next_Note, Text_Next_After, Text_OnCall_Note};
        for (const QObject* b : boxes)
            if (focus == b) return false;
        Add_Proc_Click();
    }
    return false;
}

// Sees the events of the window and its controls before they do. Returning true ends the event
// here; the rest go on to the base class and then to the control.
bool Form_Patient_Visit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn: {
            if (watched == Text_Pay || watched == Text_OnCall_Note) {
                auto* e = static_cast<QLineEdit*>(watched);
                // Selecting is put off until the current event is over. If a mouse press brought
                // the focus, the rest of that press would place the cursor and drop a selection
                // made now. With the box as context the call is cancelled if the box is deleted.
                QTimer::singleShot(0, e, [e] { e->selectAll(); });
            } else if (watched == Text_Note || watched == Text_Next_Note) {
                auto* e = static_cast<QPlainTextEdit*>(watched);
                QTimer::singleShot(0, e, [e] { e->selectAll(); });
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(event);
            // The cast gives null for anything but a label, and the strip's list holds no null, so
            // other controls come out as -1.
            const int item = int(Image_Att_Item.indexOf(qobject_cast<QLabel*>(watched)));
            if (item >= 0) {
                // The event object is gone by the time the deferred call runs, so the button is
                // copied now.
                const Qt::MouseButton button = m->button();
                // After the press is handled: the handler opens modal windows.
                QTimer::singleShot(0, this,
                                   [this, item, button] { Att_Item_Pressed(item, button); });
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            if (static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            QWidget* w = qobject_cast<QWidget*>(watched);
            // The filter is called before a disabled widget discards the event, so the state has
            // to be tested here.
            if (!w || !w->isEnabled()) break;
            // The click table: one row per control, and two controls may share a handler. The
            // handlers take no arguments and read what they need from the controls and the draft.
            const std::pair<QObject*, void (Form_Patient_Visit::*)()> clicks[] = {
                {Label_Date_Show, &Form_Patient_Visit::Date_Show_Click},
                {Label_Time_From, &Form_Patient_Visit::Time_From_Click},
                {Label_Time_To, &Form_Patient_Visit::Time_To_Click},
                {Label_Next_Date_Show, &Form_Patient_Visit::Next_Date_Show_Click},
                {Label_Next_Time, &Form_Patient_Visit::Next_Time_Click},
                {Image_Conflict, &Form_Patient_Visit::Conflict_Click},
                {Label_Pay_Method, &Form_Patient_Visit::Pay_Method_Click},
                {Image_PaymentMethod, &Form_Patient_Visit::Pay_Method_Click},
                {Label_Persc_Show, &Form_Patient_Visit::Presc_Click},
                {Image_Att_Add, &Form_Patient_Visit::Att_Add_Click},
                {Image_Add_Proc, &Form_Patient_Visit::Add_Proc_Click},
                {Image_RemoveProc, &Form_Patient_Visit::Remove_Proc_Click},
                {Image_Proc_LAB, &Form_Patient_Visit::Lab_Click},
            };
            for (const auto& [control, handler] : clicks)
                if (watched == control) {
                    // Run after the release has been handled, as the handlers open modal windows
                    // with an event loop of their own.
                    QTimer::singleShot(0, this, handler);
                    return true;
                }
            // Opens no window, so it is done on the spot. Mode_Tick then applies the rules of a
            // visit without an appointment.
            if (watched == Label_Next_No_App) {
                Option_Appointment_NO->setChecked(true);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}
