#include "users_settings/form_db_set_common.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_lng.h"
#include "patient_db/module_db_create.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "users_settings/module_users.h"

Form_DB_Set_Common::Form_DB_Set_Common(const QString& type, QWidget* parent)
    : QDialog(parent), Save_Type(type) {
    setModal(true);
    static const struct {
        const char* type;
        const char* title;
    } titles[] = {{"local", "Local database settings"},
                  {"cloud", "Cloud database settings"},
                  {"related", "Remote database settings"}};
    for (const auto& t : titles)
        if (type == QLatin1String(t.type)) Title_Text = QString::fromLatin1(t.title);

    Grid = new QGridLayout(this);
    Grid->setContentsMargins(16, 16, 16, 16);
    Grid->setHorizontalSpacing(12);
    Text_Name = new QLineEdit(this);
    Text_Name->setObjectName(QStringLiteral("Text_Name"));
    const auto value = [this](const char* name) {
        return Module_Users::Make_Value_Label(this, QString::fromLatin1(name));
    };
    Label_Type = value("Label_Type");
    Label_IN = value("Label_IN");
    Label_Owner = value("Label_Owner");
    List_Users_Show = new QListWidget(this);
    List_Users_Show->setObjectName(QStringLiteral("List_Users_Show"));
    List_Users_Show->setMinimumHeight(90);

    Grid->addWidget(Caption("Name:"), 0, 0);
    Grid->addWidget(Text_Name, 0, 1);
    Grid->addWidget(Caption("Type:"), 1, 0);
    Grid->addWidget(Label_Type, 1, 1);
    Grid->addWidget(Caption("Identification Number:"), 2, 0);
    Grid->addWidget(Label_IN, 2, 1);
    Grid->addWidget(Label_Owner, 3, 1);
    Grid->addWidget(Caption("Users permissions:"), 5, 0, Qt::AlignTop);
    Grid->addWidget(List_Users_Show, 5, 1);

    Ok_Button = Module_Users::Make_Ok_Button(this, QStringLiteral("Save"));
    Label_Ok = Ok_Button.Label;
    Translated(Label_Ok, "Save");
    connect(Label_Ok, &QPushButton::clicked, this, &Form_DB_Set_Common::Save);
    Grid->addWidget(Ok_Button.Shape, 20, 0, 1, 2, Qt::AlignHCenter);
}

QLabel* Form_DB_Set_Common::Caption(const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    label->setTextFormat(Qt::PlainText);
    Captions.append({label, QString::fromLatin1(text)});
    return label;
}

QLabel* Form_DB_Set_Common::Picture(const char* object, const char* theme, const QColor& back,
                                    int size, std::function<void()> click) {
    QLabel* picture = Module_Users::Make_Picture(this, QString::fromLatin1(object),
                                                 QString::fromLatin1(theme), back, size);
    On_Click(picture, std::move(click));
    return picture;
}

void Form_DB_Set_Common::On_Click(QWidget* control, std::function<void()> click) {
    Clicks.insert(control, std::move(click));
    control->installEventFilter(this);
}

bool Form_DB_Set_Common::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const auto found = Clicks.constFind(watched);
        if (found != Clicks.constEnd()) {
            QTimer::singleShot(0, this, *found);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form_DB_Set_Common::Translated(QAbstractButton* button, const char* text) {
    button->setText(QString::fromLatin1(text));
    Captions.append({button, QString::fromLatin1(text)});
}

void Form_DB_Set_Common::Translate_Form() {
    using Module_LNG::Translate;
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(Title_Text));
    for (const auto& [widget, text] : Captions) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(Translate(text));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(Translate(text));
    }
}

void Form_DB_Set_Common::Load_DB_Set(int index) {
    DB = Module_DB_Set::Load_DB_Settings(index);
    if (!Module_DB::Has_DB_Permission(DB.ID, State().User.PIN))
        Module_Fun::Show_Plain_Message(QStringLiteral("need permission"));
    if (!DB.Problem.isEmpty())
        Module_Users::Show_Message(QStringLiteral("Error,"), {DB.Problem}, 2);
    else if (!DB.Seal_Problem.isEmpty())
        Module_Fun::Show_Plain_Message(DB.Seal_Problem);
    // The kind is stored in English ("local", "cloud"); it reads in the user's language.
    Label_Type->setText(Module_LNG::Translate(DB.Type));
    Label_IN->setText(DB.Pin);
    Label_Owner->setText(DB.Owner);
    Text_Name->setText(DB.Name);
    List_Users_Show->clear();
    for (const Module_DB_Set::User_Entry& user : DB.Users)
        List_Users_Show->addItem(Module_DB_Set::User_Row_Text(user));
    Load_Own();
}

bool Form_DB_Set_Common::Refused() const {
    if (DB.Problem.isEmpty()) return false;
    Module_Users::Show_Message(QStringLiteral("Error,"), {DB.Problem}, 2);
    return true;
}

void Form_DB_Set_Common::Save() {
    if (Refused()) return;
    Module_DB_Set::DB_Settings changed = DB;
    changed.Name = Text_Name->text();
    QString refusal = Module_DB_Set::Check_Name(changed.Name);
    if (!refusal.isEmpty()) {
        Module_Users::Show_Message(QStringLiteral("Invalid name"), {refusal}, 2);
        return;
    }
    refusal = Take_Own(changed);
    if (!refusal.isEmpty()) {
        Module_Users::Show_Message(QStringLiteral("Invalid value"), {refusal}, 2);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString answer =
        Module_DB_Set::Save_Info(DB.ID, Module_DB_Set::Info_Text(changed, Save_Type));
    QApplication::restoreOverrideCursor();
    if (answer != QLatin1String("0")) {
        Module_DB::Failed_DB_Info(answer);
        return;
    }
    DB = changed;
    if (Module_DB::DB_Info_Upload_Waits(DB.ID))
        Module_Users::Show_Upload_Waiting(
            QStringLiteral("The database settings are saved on this computer."));
    accept();
}

void Form_DB_Set_Common::Export() {
    QString path = Module_CommonDialogue::Open_Save_Dialog(
        this, Module_CommonDialogue::Dialog_Kind::Backups_Exports, true,
        Module_LNG::Translate(QStringLiteral("Vostrika database")),
        QStringLiteral("Vostrika database file|*.qb1*"), QString(), QStringLiteral("qb1"));
    if (path.isEmpty()) return;
    path = Module_DB_Set::Export_Path(path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = Module_DB_Set::Export(DB.ID, path);
    QApplication::restoreOverrideCursor();
    if (result == Module_DB_Set::Export_Busy)
        Module_Users::Show_Message(
            QStringLiteral("Error,"),
            {QStringLiteral("The database is being loaded. Try again later.")}, 2);
}
