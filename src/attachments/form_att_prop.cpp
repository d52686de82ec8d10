/*
 * Builds the modal dialog that shows and edits one attachment of one patient. Show_Att_Prop
 * creates it, loads the record into its fields and runs it; loading must succeed before the dialog
 * is shown, because the buttons work from what loading stored. The patient's PIN and the
 * attachment's IN are the lasting keys: saving and removing look the record up again through them
 * instead of relying on the slot and position seen at loading. Both close the dialog only when the
 * change was saved, while opening and sharing leave it open.
 */
#include "attachments/form_att_prop.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "attachments/att_controls.h"
#include "attachments/module_att.h"
#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_common.h"
#include "patient_file/module_profile_ops.h"
#include "patient_file/profile_panels.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/module_support.h"
#include "ui_common/window_launchers.h"

using Module_LNG::Translate;

namespace {

// Shown as written; stored in lower case.
const char* const Types[] = {"periapical",
                             "bitewing",
                             "occlusal",
                             "panoramic",
                             "cephalometric",
                             "cbct",
                             "oblique Lateral",
                             "posteroanterior (pa)",
                             "occipitomental (OM)",
                             "tomograms",
                             "sialography",
                             "intraoral camera",
                             "photograph",
                             "Laboratory test",
                             "other"};

// Holds a value as text without showing it: the slot, PIN, position and file path live in such
// labels between loading and the button actions. The parent owns the label.
QLabel* Hidden(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->hide();
    return l;
}

QLineEdit* Edit(const QString& name, QWidget* parent, bool read_only) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(read_only);
    return e;
}

QPushButton* Button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a text field could
    // press whichever comes first. Only the save button turns this back on.
    b->setAutoDefault(false);
    return b;
}

// Takes the untranslated English text, since the translation happens here.
void Plain_Box(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    Patient_Forms::Plain_Box(owner, icon, Translate(text));
}

}  // namespace

Form_Att_Prop::Form_Att_Prop(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Att_Prop"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    QPalette pal = palette();
    // The same grey is passed to Load_Theme_Picture for the button icons below; change both
    // together.
    pal.setColor(QPalette::Window, QColor(247, 247, 247));
    setPalette(pal);
    Label_PID = Hidden(QStringLiteral("Label_PID"), this);
    Label_PIN = Hidden(QStringLiteral("Label_PIN"), this);
    Label_Att_Indx = Hidden(QStringLiteral("Label_Att_Indx"), this);
    Label_FN = Hidden(QStringLiteral("Label_FN"), this);

    Text_Title = Edit(QStringLiteral("Text_Title"), this, false);
    Text_Note = Edit(QStringLiteral("Text_Note"), this, false);
    // The note's lines, from the file or the pen's editor.
    Module_Fun::Keep_Lines(Text_Note);
    Image_DescEdit = Button(QStringLiteral("Image_DescEdit"), QStringLiteral("..."), this);
    Combo_Type = new QComboBox(this);
    Combo_Type->setObjectName(QStringLiteral("Combo_Type"));
    Label_TeethVisible = Button(QStringLiteral("Label_TeethVisible"), QString(), this);
    Label_TeethTarget = Button(QStringLiteral("Label_TeethTarget"), QString(), this);
    Text_Date = Edit(QStringLiteral("Text_Date"), this, true);
    Text_User = Edit(QStringLiteral("Text_User"), this, true);
    Text_FileName = Edit(QStringLiteral("Text_FileName"), this, true);

    auto* note = new QHBoxLayout;
    note->addWidget(Text_Note, 1);
    note->addWidget(Image_DescEdit);
    auto* form = new QFormLayout;
    const auto caption = [this](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        // Translate_Form later replaces the text but not the format, so a translation containing
        // markup characters is still shown literally.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    form->addRow(caption("Title:"), Text_Title);
    form->addRow(caption("Note:"), note);
    form->addRow(caption("Type:"), Combo_Type);
    form->addRow(caption("Visible teeth:"), Label_TeethVisible);
    form->addRow(caption("Target teeth:"), Label_TeethTarget);
    form->addRow(caption("Date:"), Text_Date);
    form->addRow(caption("User:"), Text_User);
    form->addRow(caption("File name:"), Text_FileName);

    Label_Open_Over = Button(QStringLiteral("Label_Open_Over"), QStringLiteral("Open"), this);
    Label_OpenWith_Over =
        Button(QStringLiteral("Label_OpenWith_Over"), QStringLiteral("Open with"), this);
    Label_Remove_Over = Button(QStringLiteral("Label_Remove_Over"), QStringLiteral("Remove"), this);
    Label_Share_Over = Button(QStringLiteral("Label_Share_Over"), QStringLiteral("Share"), this);
    auto* actions = new QHBoxLayout;
    const std::pair<QPushButton*, const char*> pictures[] = {{Label_Open_Over, "open"},
                                                             {Label_OpenWith_Over, "open_with"},
                                                             {Label_Remove_Over, "remove"},
                                                             {Label_Share_Over, "share"}};
    for (const auto& [button, picture] : pictures) {
        // The picture loader draws into a label, so an unshown 32 by 32 one receives each picture
        // and the button takes its pixmap as an icon. Without a picture the button keeps only its
        // text.
        QLabel probe;
        probe.resize(32, 32);
        Module_Fun::Load_Theme_Picture(QString::fromLatin1(picture), &probe, QColor(247, 247, 247));
        if (!probe.pixmap().isNull()) {
            button->setIcon(QIcon(probe.pixmap()));
            button->setIconSize(QSize(32, 32));
        }
        actions->addWidget(button);
    }
    // The launcher is looked up once here, so it has to be set before the dialog is built for the
    // button to be enabled.
    Label_Share_Over->setEnabled(bool(Launchers().Form_Att_Share));

    Label_Ok = Button(QStringLiteral("Label_Ok"), QStringLiteral("Save"), this);
    Label_Ok->setDefault(true);
    Label_Ok->setAutoDefault(true);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(actions);
    main->addWidget(Label_Ok);
    setMinimumWidth(460);

    connect(Label_Ok, &QPushButton::clicked, this, &Form_Att_Prop::Save);
    connect(Label_Open_Over, &QPushButton::clicked, this, [this] { Open(false); });
    connect(Label_OpenWith_Over, &QPushButton::clicked, this, [this] { Open(true); });
    connect(Label_Remove_Over, &QPushButton::clicked, this, &Form_Att_Prop::Remove);
    connect(Label_Share_Over, &QPushButton::clicked, this, &Form_Att_Prop::Share);
    // The lambda copies the pointer, so each button edits its own text. The selector gets the text
    // now on the button, and its trimmed result replaces the padded text that loading put there.
    for (QPushButton* teeth : {Label_TeethVisible, Label_TeethTarget})
        connect(teeth, &QPushButton::clicked, this, [teeth] {
            const QString shown = teeth->text();
            teeth->setText(Module_Fun::Select_Teeth(shown, false, shown).trimmed());
        });
    connect(Image_DescEdit, &QPushButton::clicked, this, [this] {
        Text_Note->setText(Module_Fun::Show_Text_Editor(Text_Note->text(), this, 0));
    });

    // Must come after all captions exist, and while the hidden labels and the teeth buttons are
    // still empty, so that only fixed wording is translated. The type list is filled afterwards
    // and translates its own entries.
    Translate_Form();
    // Shown in the user's language; the item keeps the stored word, in small letters.
    for (const char* type : Types)
        Combo_Type->addItem(Translate(QString::fromLatin1(type)),
                            QString::fromLatin1(type).toLower());
    Combo_Type->setCurrentIndex(Combo_Type->count() - 1);
}

// Replaces each text by its translation, using the current text as the key. After loading, labels
// and buttons also hold record data such as the PIN and the teeth, which would go through
// Translate as well, so call it before Load_Att_Prop.
void Form_Att_Prop::Translate_Form() {
    Att_Forms::Translate_Window(this, QStringLiteral("Attachment properties"));
    for (QLabel* l : findChildren<QLabel*>())
        if (!l->text().isEmpty()) l->setText(Translate(l->text()));
    for (QPushButton* b : findChildren<QPushButton*>())
        if (!b->text().isEmpty()) b->setText(Translate(b->text()));
}

// Fills the fields from the record at that slot and returns false, after telling the user, when
// the patient or the attachment is not there. The message belongs to the parent window because
// this dialog is not visible yet.
bool Form_Att_Prop::Load_Att_Prop(const QString& slot, const QString& in) {
    const Class_Patient_Info* p = Module_Profile::Patient(slot.toInt());
    Label_PID->setText(slot);
    Label_PIN->setText(p ? QString(p->Patient_PIN) : QString());
    IN = in;
    const int i = p ? p->Get_Att_Index_By_IN(in) : -1;
    if (i < 0) {
        Plain_Box(parentWidget(), QMessageBox::Critical,
                  QStringLiteral("Cann't find this attachment!"));
        return false;
    }
    Label_Att_Indx->setText(QString::number(i));
    Ext = p->Get_Att_Ext(i);
    // Lower case matches the data of the list items, which the search below compares exactly.
    Type = p->Get_Att_Type(i).toLower();
    Label_FN->setText(Module_Profile::Resolve_Link_File(Module_Att::Stored_File(in, Ext)));
    Text_Date->setText(p->Get_Att_Date(i));
    Text_FileName->setText(p->Get_Att_Original_Name(i));
    Text_Note->setText(p->Get_Att_Note(i));
    Text_Title->setText(p->Get_Att_Title(i));
    Text_User->setText(p->Get_Att_UserName(i));
    // The padding means that a record without teeth gives four spaces, not an empty text, so Save
    // trims before it tests or stores the value.
    Label_TeethVisible->setText(QStringLiteral("  ") + p->Get_Att_Teeth_Visible(i) +
                                QStringLiteral("  "));
    Label_TeethTarget->setText(QStringLiteral("  ") + p->Get_Att_Teeth_Target(i) +
                               QStringLiteral("  "));
    // Starts from the last entry, "other", so an empty or unknown type ends there, and saving then
    // stores "other". A stored "CBCT" has become "cbct" and selects index 5.
    Combo_Type->setCurrentIndex(Combo_Type->count() - 1);
    for (int t = 0; t < Combo_Type->count(); ++t) {
        if (Combo_Type->itemData(t).toString() == Type) {
            Combo_Type->setCurrentIndex(t);
            break;
        }
    }
    return true;
}

// Returns the attachment's present position, or -1 after telling the user. Callers must use this
// result and not Label_Att_Indx, which keeps the position from loading.
int Form_Att_Prop::Find_Again() {
    const QString slot = Module_Profile::Patient_Index_By_PIN(Label_PIN->text());
    const Class_Patient_Info* p = Module_Profile::Patient(slot.toInt());
    // A slot of "-1" means that no patient has this PIN; it is ruled out before the record is
    // used.
    const int i = slot != QLatin1String("-1") && p ? p->Get_Att_Index_By_IN(IN) : -1;
    if (i < 0)
        Plain_Box(this, QMessageBox::Critical, QStringLiteral("Cann't find this attachment!"));
    return i;
}

void Form_Att_Prop::Save() {
    // The item data is the stored English word, whatever language the list shows.
    const QString type = Combo_Type->currentData().toString();
    // These two types need both visible and target teeth; the other types may be saved without
    // them.
    if ((type == QLatin1String("periapical") || type == QLatin1String("bitewing")) &&
        (Label_TeethVisible->text().trimmed().isEmpty() ||
         Label_TeethTarget->text().trimmed().isEmpty())) {
        Plain_Box(this, QMessageBox::Warning,
                  QStringLiteral("Must select visible and target teeth"));
        return;
    }
    const int i = Find_Again();
    if (i < 0) return;
    // Override cursors stack, so every way out below has to restore this one exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto result = Module_Profile::Save_Patient_Change(
        Label_PIN->text(), QStringLiteral("att_change_prop_") + QString::number(i),
        [&](Class_Patient_Info& r) {
            r.Set_Att_Note(i, Text_Note->text());
            r.Set_Att_Title(i, Text_Title->text());
            r.Set_Att_Teeth_Target(i, Label_TeethTarget->text().trimmed());
            r.Set_Att_Teeth_Visible(i, Label_TeethVisible->text().trimmed());
            r.Set_Att_Type(i, type);
            return true;
        });
    // Any other result keeps the dialog open with the user's entries intact.
    if (result != Module_Profile::Change_Result::Saved) {
        QApplication::restoreOverrideCursor();
        return;
    }
    // The thumbnail is made again only after the record is saved, from the file path resolved at
    // loading.
    Module_Att::Att_Create_Thmb(Label_FN->text(), Module_Att::Thumb_File(IN));
    QApplication::restoreOverrideCursor();
    accept();
}

void Form_Att_Prop::Open(bool with_other_program) {
    // Resolved and checked at each click, as the file may have gone since loading.
    const QString path = Module_Profile::Resolve_Link_File(Label_FN->text());
    if (!Module_Fun::File_Exists(path)) {
        Plain_Box(this, QMessageBox::Critical, QStringLiteral("File not found"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (with_other_program) {
        (void)Module_Fun::Open_With_Program(path);
    } else {
        // With no user PIN set, the viewer gets "0" in its place. The type it gets is the loaded
        // one, not an unsaved choice in the list.
        const QString user = State().User.PIN.isEmpty() ? QStringLiteral("0") : State().User.PIN;
        Profile_Panels::Start_Image_Viewer(
            Profile_Panels::Viewer_Argument(Label_PIN->text(), IN, Ext,
                                            Module_DB::Current_DB().DB_Pin, user, Type),
            path);
    }
    // Keeps the wait cursor up for another 0.6 seconds after the launch call returns.
    Module_Date::Wait_Seconds(0.6, true);
    QApplication::restoreOverrideCursor();
}

void Form_Att_Prop::Remove() {
    if (QMessageBox::question(this, QStringLiteral("Vostrika"),
                              Translate(QStringLiteral("Remove this attachment?")),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Looked up after the question, not before it, because the record could change while the box
    // is open.
    const int i = Find_Again();
    if (i < 0) return;
    const auto result = Module_Profile::Save_Patient_Change(
        Label_PIN->text(), QStringLiteral("att_remove_") + QString::number(i),
        [i](Class_Patient_Info& r) {
            r.Remove_Att(i);
            return true;
        });
    if (result != Module_Profile::Change_Result::Saved) return;
    // The selection is shared beyond this dialog and must not go on naming an attachment that has
    // been removed.
    Module_Att::Att().Selected_Att_IN.clear();
    accept();
}

void Form_Att_Prop::Share() {
    const auto& share = Launchers().Form_Att_Share;
    // An empty launcher cannot be called, so this check stands even though the button is disabled
    // in that case.
    if (!share) return;
    share(this, IN, Ext, Module_Profile::Resolve_Link_File(Label_FN->text()));
}

namespace Module_Fun {

// The first IN wins and the second is used only when the first is empty; with both empty nothing
// opens. The call blocks until the dialog closes and does not report whether anything was saved or
// removed.
void Show_Att_Prop(QWidget* owner, const QString& slot, const QString& in, const QString& in2) {
    const QString chosen = in.isEmpty() ? in2 : in;
    if (chosen.isEmpty()) return;
    Form_Att_Prop dialog(owner);
    // Loading has already shown the message, so nothing more is said here.
    if (!dialog.Load_Att_Prop(slot, chosen)) return;
    dialog.exec();
}

}  // namespace Module_Fun
