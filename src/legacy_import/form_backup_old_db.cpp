/*
 * Builds a modal window that imports one database of an older installation into the open one. A
 * root goes into List1 and Combo_Path, its databases into List_DB and Combo_DB, and rows match by
 * index, so a list and its combo must change together. Picking another root or code page rebuilds
 * the databases, which ends in Update_Button, where it is decided whether an import can start.
 * Import_Click hands the chosen folder to Import_Database with hooks for progress, closing and the
 * question about earlier imports; Running blocks a second start meanwhile.
 */
#include "legacy_import/form_backup_old_db.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include "core/module_cmd.h"
#include "core/module_lng.h"
#include "legacy_import/module_old_import.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/show_msg.h"
#include "ui_common/translate_form.h"

using Module_LNG::Translate;
using Module_Old_Fun::Code_Page;

namespace {

constexpr int Window_Width = 560;
constexpr int Window_Height = 440;
// Shared by the frame, its caption and the clickable button, which lie exactly on top of each
// other.
const QRect Button_Place(20, 236, 520, 44);

// The parent owns the label. Plain text format keeps characters such as "<" in a message from
// being read as markup.
QLabel* Make_Label(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(place);
    return l;
}

QComboBox* Make_Combo(QWidget* parent, const char* name, const QRect& place) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(place);
    return c;
}

}  // namespace

Form_Backup_Old_DB::Form_Backup_Old_DB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Backup_Old_DB"));
    setWindowTitle(QStringLiteral("Import from old version"));
    setModal(true);
    setFixedSize(Window_Width, Window_Height);

    Label1 = Make_Label(this, "Label1", QStringLiteral("Locate the first version of Vostrika:"),
                        {20, 16, 520, 22});
    Combo_Path = Make_Combo(this, "Combo_Path", {20, 42, 390, 28});
    Button_Choose_Folder = new QPushButton(QStringLiteral("Choose folder..."), this);
    Button_Choose_Folder->setObjectName(QStringLiteral("Button_Choose_Folder"));
    Button_Choose_Folder->setGeometry(420, 42, 120, 28);
    Label3 = Make_Label(this, "Label3", QStringLiteral("Code page of the old files:"),
                        {20, 84, 520, 22});
    Combo_Code_Page = Make_Combo(this, "Combo_Code_Page", {20, 110, 520, 28});
    // The row order matters: Chosen_Code_Page takes row 1 as Windows-1256 and anything else as
    // Windows-1252.
    Combo_Code_Page->addItem(Translate(QStringLiteral("Windows-1252 (Western European)")));
    Combo_Code_Page->addItem(Translate(QStringLiteral("Windows-1256 (Arabic)")));
    Label2 = Make_Label(this, "Label2", QStringLiteral("Select database:"), {20, 152, 520, 22});
    Combo_DB = Make_Combo(this, "Combo_DB", {20, 178, 520, 28});

    // Siblings made later lie on top, so the order frame, caption, button puts the button where it
    // gets the clicks.
    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(Button_Place);
    Label4 =
        Make_Label(this, "Label4", QStringLiteral("Import data and add to this DB"), Button_Place);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("color: white; font-size: 12pt;"));
    // The clickable surface over the frame.
    Label_Download_Now_Over = new QPushButton(this);
    Label_Download_Now_Over->setObjectName(QStringLiteral("Label_Download_Now_Over"));
    Label_Download_Now_Over->setGeometry(Button_Place);
    Label_Download_Now_Over->setFlat(true);
    Label_Download_Now_Over->setCursor(Qt::PointingHandCursor);
    Label_Download_Now_Over->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; }"));

    // Why the button is off, while it is.
    Label_Reason = Make_Label(this, "Label_Reason", QString(), {20, 288, 520, 56});
    Label_Reason->setWordWrap(true);
    Label_Reason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_Reason->setStyleSheet(QStringLiteral("color: #B71C1C;"));

    Scroll_Stat = new QScrollArea(this);
    Scroll_Stat->setObjectName(QStringLiteral("Scroll_Stat"));
    Scroll_Stat->setGeometry(20, 348, 520, 76);
    Scroll_Stat->setFrameShape(QFrame::NoFrame);
    Scroll_Stat->setWidgetResizable(true);
    Label_Stat = new QLabel(Scroll_Stat);
    Label_Stat->setObjectName(QStringLiteral("Label_Stat"));
    Label_Stat->setTextFormat(Qt::PlainText);
    Label_Stat->setWordWrap(true);
    Label_Stat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Scroll_Stat->setWidget(Label_Stat);

    // Connected only after the code pages are filled in, so adding them starts no listing. A new
    // code page lists the databases again because their files are read with it.
    connect(Combo_Path, &QComboBox::currentIndexChanged, this, [this] { List_Databases(); });
    connect(Combo_Code_Page, &QComboBox::currentIndexChanged, this, [this] { List_Databases(); });
    connect(Combo_DB, &QComboBox::currentIndexChanged, this, [this] { Update_Button(); });
    connect(Button_Choose_Folder, &QPushButton::clicked, this, [this] { Choose_Folder(); });
    connect(Label_Download_Now_Over, &QPushButton::clicked, this, [this] { Import_Click(); });

    Translate_Form();
    Find_Installations();
}

void Form_Backup_Old_DB::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

Code_Page Form_Backup_Old_DB::Chosen_Code_Page() const {
    return Combo_Code_Page->currentIndex() == 1 ? Code_Page::Windows_1256 : Code_Page::Windows_1252;
}

int Form_Backup_Old_DB::Add_Root(const QString& root) {
    const int known = int(List1.indexOf(root));
    if (known >= 0) return known;
    List1 << root;
    // Adding the first item to an empty combo selects it. Blocked, this does not start
    // List_Databases, so the callers list the databases themselves.
    const QSignalBlocker quiet(Combo_Path);
    Combo_Path->addItem(root);
    return int(List1.size()) - 1;
}

void Form_Backup_Old_DB::Find_Installations() {
    {
        // Clearing the combos would otherwise run the slots while List1 and List_DB still hold the
        // old rows.
        const QSignalBlocker quiet_db(Combo_DB), quiet_path(Combo_Path);
        Combo_DB->clear();
        Combo_Path->clear();
    }
    List1.clear();
    List_DB.clear();
    const QStringList stored = Module_Old_Import::Stored_Roots();
    for (const QString& part : stored) {
        // A stored path that is no installation gives an empty root and is passed over; two paths
        // that resolve to the same root give one row.
        const QString root = Module_Old_Import::Installation_Root(part);
        if (!root.isEmpty()) (void)Add_Root(root);
    }
    // The window stays, so a root can still be chosen by hand.
    if (!stored.isEmpty() && List1.isEmpty())
        Module_Fun::Show_Plain_Message(QStringLiteral("Cann't find old 'Vostrika' version!"));
    if (!List1.isEmpty()) Combo_Path->setCurrentIndex(0);
    // Row 0 became current while the signals were blocked, so the line above emits no change. With
    // no root at all this call still sets the button and its reason.
    List_Databases();
}

void Form_Backup_Old_DB::List_Databases() {
    {
        // Blocked until both lists are complete, so Update_Button runs once, after the block,
        // instead of on half-filled rows.
        const QSignalBlocker quiet(Combo_DB);
        Combo_DB->clear();
        List_DB.clear();
        const int chosen = Combo_Path->currentIndex();
        // With nothing chosen the index is -1 and the database list stays empty.
        if (chosen >= 0 && chosen < List1.size()) {
            for (const Module_Old_Import::Old_Database& d :
                 Module_Old_Import::Old_Databases(List1[chosen], Chosen_Code_Page())) {
                List_DB << d.Folder;
                Combo_DB->addItem(d.Name);
            }
        }
        if (Combo_DB->count() > 0) Combo_DB->setCurrentIndex(0);
    }
    Update_Button();
}

void Form_Backup_Old_DB::Choose_Folder() {
    const QString folder = Module_CommonDialogue::Browse_Folder(
        this, Module_CommonDialogue::Dialog_Kind::Imports,
        Translate(QStringLiteral("Locate the first version of Vostrika:")));
    if (folder.isEmpty()) return;
    const QString root = Module_Old_Import::Installation_Root(folder);
    if (root.isEmpty()) {
        Module_Fun::Show_Plain_Message(QStringLiteral("Cann't find old 'Vostrika' version!"));
        return;
    }
    // The new row may be current already (the first root added becomes row 0), and then no signal
    // comes, so the list is built by the call below. When the signal does come, the second listing
    // only rebuilds the same rows.
    Combo_Path->setCurrentIndex(Add_Root(root));
    List_Databases();
}

QString Form_Backup_Old_DB::Button_Off_Reason() const {
    if (Running) return {};
    // Reasons can add up: with no database open and no installation found, two lines come back. A
    // missing installation hides the line about missing databases, which would only follow from
    // it.
    QStringList reasons;
    if (Module_DB::Current_DB().DB_Pin.isEmpty())
        reasons << Translate(
            QStringLiteral("No database is open: first open the one the patients are to join."));
    if (List1.isEmpty())
        reasons << Translate(QStringLiteral(
            "No older installation was found: choose its folder with \"Choose folder...\"."));
    else if (List_DB.isEmpty())
        reasons << Translate(QStringLiteral("This installation has no database to import."));
    return reasons.join(QLatin1Char('\n'));
}

void Form_Backup_Old_DB::Update_Button() {
    // Has to be worked out again after a change of Running or List_DB. During a run the button is
    // grey and the reason is empty.
    const bool ready = !Running && Combo_DB->currentIndex() >= 0 &&
                       Combo_DB->currentIndex() < List_DB.size() &&
                       !Module_DB::Current_DB().DB_Pin.isEmpty();
    Label_Download_Now_Over->setEnabled(ready);
    Label_Reason->setText(ready ? QString() : Button_Off_Reason());
    Shape2->setStyleSheet(ready ? QStringLiteral("background: #1976D2; border-radius: 4px;")
                                : QStringLiteral("background: #9E9E9E; border-radius: 4px;"));
}

void Form_Backup_Old_DB::Import_Click() {
    const int chosen = Combo_DB->currentIndex();
    if (Running || chosen < 0 || chosen >= List_DB.size()) return;
    // Copied, because the run handles events and the lists may be rebuilt in the meantime.
    const QString folder = List_DB[chosen];
    Running = true;
    Update_Button();
    // The window may be gone when the run returns, so the hooks and the code after the run ask
    // this pointer before touching a member.
    QPointer<Form_Backup_Old_DB> self(this);
    Module_Old_Import::Run_Hooks hooks;
    hooks.Progress = [self](const QString& text) {
        if (self) self->Label_Stat->setText(text);
    };
    // Closing a dialog normally only hides it, so a hidden window counts as closed too.
    hooks.Closed = [self] { return !self || !self->isVisible(); };
    hooks.Ask_Reimport = [] {
        const int answer = Module_Fun::Show_MSG(
            Translate(QStringLiteral("Import from old version,")),
            Translate(QStringLiteral(
                "Patients of this old database were imported into the open database before.")),
            5, QStringLiteral("Vostrika"), QString(), QString(), QColor(0, 0, 128), 0,
            Translate(QStringLiteral("Skip imported")), QColor(0, 0, 192), Qt::white,
            Translate(QStringLiteral("Import again")), QColor(0, 0, 192), Qt::white,
            Translate(QStringLiteral("Cancel")));
        // 1 is "Skip imported" and 2 is "Import again"; any other answer cancels, so an unclear
        // one imports nothing.
        if (answer == 1) return Module_Old_Import::Reimport::Skip_Imported;
        if (answer == 2) return Module_Old_Import::Reimport::Import_Again;
        return Module_Old_Import::Reimport::Cancel;
    };
    const Module_Old_Import::Run_Result result =
        Module_Old_Import::Import_Database(folder, Chosen_Code_Page(), hooks);
    if (!self) return;
    Running = false;
    // A closed run brings no text of its own, so the last progress line is left as it is.
    if (result.End != Module_Old_Import::Run_End::Closed) Label_Stat->setText(result.Text);
    Update_Button();
    if (result.End == Module_Old_Import::Run_End::Failed)
        Module_Fun::Show_MSG(Translate(QStringLiteral("Error,")), result.Text, 2);
}
