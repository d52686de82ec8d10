#include "users_settings/form_sel_db.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <memory>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/launchers.h"
#include "users_settings/form_db_set_local.h"
#include "users_settings/form_db_set_remote.h"
#include "users_settings/form_users_common.h"
#include "users_settings/module_db_set.h"
#include "users_settings/module_users.h"
#include "users_settings/users_launchers.h"
#include "users_settings/users_state.h"
#include "web_client/module_call_server.h"

namespace {
constexpr int List_Width = 380;
constexpr int List_Height = 420;
constexpr int Icon_Size = 48;
constexpr int Name_Height = 18;

using Module_LNG::Translate;

// The wait pointer for as long as it lives.
struct Wait_Cursor {
    Wait_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Wait_Cursor() { QApplication::restoreOverrideCursor(); }
    Wait_Cursor(const Wait_Cursor&) = delete;
    Wait_Cursor& operator=(const Wait_Cursor&) = delete;
};

// The id of the new database, "" when not known.
void Created(const QString& id) {
    QStringList lines = {QStringLiteral("The database has been created successfully")};
    // Offline a local database is written here; the notice then stays until it is read.
    const bool waits = !id.isEmpty() && Module_DB::DB_Info_Upload_Waits(id);
    if (waits) lines << Module_Call_Server::Info_Waiting_Text();
    Module_Users::Show_Message(QStringLiteral("Done,"), lines, 1,
                               waits ? 0 : State().Settings.msg_auto_hide_delay);
}
}  // namespace

Form_Sel_DB::Form_Sel_DB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_DB"));
    setModal(true);
    setFixedSize(List_Width + 32, List_Height + 32);

    const Module_Users::Create_Strip strip = Module_Users::Make_Create_Strip(
        this, List_Width, QStringLiteral("Create new database..."), this);
    Picture_New = strip.Picture_New;
    Image_New_Ico = strip.Image_New_Ico;
    Label_New_Name = strip.Label_New_Name;
    Module_Users::Lead_Align(Label_New_Name);
    const Module_Users::List_Area list =
        Module_Users::Make_List_Area(this, 16, 16, List_Width, List_Height,
                                     QStringLiteral("Picture_Frame"), [this] { Scroll_Rows(); });
    Picture_Back = list.Picture_Back;
    Picture_Frame = list.Picture_Frame;
    Scroll1 = list.Scroll1;

    Add_Row(0);
    Translate_Form();
    Module_Users::Mirror_Design(this);
}

void Form_Sel_DB::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(QStringLiteral("Select database")));
    Label_New_Name->setText(Translate(QStringLiteral("Create new database...")));
}

void Form_Sel_DB::Show_New() {
    Picture_New->move(Picture_Back->x(), 16);
    Picture_New->show();
    const int top = Picture_New->y() + Picture_New->height();
    Picture_Back->setGeometry(Picture_Back->x(), top, Picture_Back->width(),
                              Picture_Back->height() - Picture_New->height());
    Scroll1->setFixedHeight(Picture_Back->height());
}

void Form_Sel_DB::Add_Row(int index) {
    const int top = index == 0 ? 8 : Image_Ico.back()->y() + Image_Ico.back()->height() + 8;
    // Later rows take the places of the first, mirrored or not.
    const bool first = Image_Ico.empty();
    const int icon_left = first ? 8 : Image_Ico[0]->x();
    const int text_left = first ? Icon_Size + 16 : Label_Name[0]->x();
    const int text_width = Picture_Frame->width() - Icon_Size - 24;
    auto* icon = new QLabel(Picture_Frame);
    icon->setObjectName(QStringLiteral("Image_Ico"));
    icon->setGeometry(icon_left, top, Icon_Size, Icon_Size);
    auto* name = new QLabel(Picture_Frame);
    name->setObjectName(QStringLiteral("Label_Name"));
    name->setTextFormat(Qt::PlainText);
    name->setGeometry(text_left, top + 8, text_width, Name_Height);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* note = new QLabel(Picture_Frame);
    note->setObjectName(QStringLiteral("Label_Note"));
    note->setTextFormat(Qt::PlainText);
    note->setGeometry(text_left, name->y() + name->height() + 4, text_width, Name_Height);
    Module_Users::Lead_Align(name);
    Module_Users::Lead_Align(note);
    auto* over = new QLabel(Picture_Frame);
    over->setObjectName(QStringLiteral("Label_Over"));
    over->setGeometry(0, top, Picture_Frame->width(), Icon_Size);
    over->setCursor(Qt::PointingHandCursor);
    over->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(icon), static_cast<QWidget*>(name),
                       static_cast<QWidget*>(note), static_cast<QWidget*>(over)})
        w->hide();
    Image_Ico.push_back(icon);
    Label_Name.push_back(name);
    Label_Note.push_back(note);
    Label_Over.push_back(over);
}

void Form_Sel_DB::Load_DB_List() {
    Scroll1->hide();
    // Row 0 belongs to the window; the rows of an earlier build go.
    while (Image_Ico.size() > 1) {
        delete Image_Ico.back();
        delete Label_Name.back();
        delete Label_Note.back();
        delete Label_Over.back();
        Image_Ico.pop_back();
        Label_Name.pop_back();
        Label_Note.pop_back();
        Label_Over.pop_back();
    }
    for (QWidget* w : {static_cast<QWidget*>(Image_Ico[0]), static_cast<QWidget*>(Label_Name[0]),
                       static_cast<QWidget*>(Label_Note[0]), static_cast<QWidget*>(Label_Over[0])})
        w->hide();
    Image_Ico[0]->clear();
    Image_Ico[0]->setToolTip(QString());
    Label_Note[0]->clear();

    const int count = Module_DB::DB_Count();
    const QColor back = palette().color(QPalette::Window);
    const QString user = State().User.PIN;
    for (int i = 0; i < count; ++i) {
        if (i > 0) Add_Row(i);
        const auto r = static_cast<size_t>(i);
        Label_Over[r]->setGeometry(0, Image_Ico[r]->y(), Picture_Frame->width(),
                                   Image_Ico[r]->height());
        Label_Over[r]->raise();
        const Module_DB_Set::Picker_Row row = Module_DB_Set::DB_Picker_Row(i, user);
        Label_Name[r]->setText(row.Name);
        if (!row.Access_Text.isEmpty()) {
            Label_Note[r]->setText(Translate(row.Access_Text));
            QPalette colours = Label_Note[r]->palette();
            colours.setColor(QPalette::WindowText, row.Access_Colour);
            Label_Note[r]->setPalette(colours);
        }
        if (!row.Icon_File.isEmpty()) {
            Module_Users::Load_Icon(Image_Ico[r], row.Icon_File, back);
            Image_Ico[r]->setToolTip(Translate(row.Tip));
        }
        const QLabel* last = Image_Ico[r];
        const int height = last->y() + last->height() + 8;
        Picture_Frame->setGeometry(0, 0, Picture_Frame->width(), height);
        if (height > Picture_Back->height()) {
            Scroll1->Set_Max(height - Picture_Back->height());
            Scroll1->Set_Value(0);
            Scroll1->show();
        } else {
            Scroll1->hide();
        }
        for (QWidget* w :
             {static_cast<QWidget*>(Image_Ico[r]), static_cast<QWidget*>(Label_Name[r]),
              static_cast<QWidget*>(Label_Note[r]), static_cast<QWidget*>(Label_Over[r])})
            w->show();
    }
    if (count == 0) Picture_Frame->move(Picture_Frame->x(), 0);
}

void Form_Sel_DB::Scroll_Rows() {
    if (Scroll1->isVisible()) Picture_Frame->move(Picture_Frame->x(), -Scroll1->Value());
}

bool Form_Sel_DB::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (size_t i = 0; i < Label_Over.size(); ++i) {
            if (watched != Label_Over[i]) continue;
            Module_Users::Users().Selected_DB_Index = static_cast<int>(i);
            accept();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == Picture_New || watched == Label_New_Name || watched == Image_New_Ico)) {
        QTimer::singleShot(0, this, [this] { Create_DB(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Form_Sel_DB::Create_DB() {
    if (!Module_Users::Admin_Password_Passed()) return;
    const QString type = Module_Users::Select_DB_Type();
    if (type.isEmpty()) return;
    const QString user = State().User.PIN;
    if (type == QLatin1String("import")) {
        const QString path = Module_CommonDialogue::Open_Save_Dialog(
            this, Module_CommonDialogue::Dialog_Kind::Imports, false,
            Translate(QStringLiteral("Vostrika database")),
            // The exports, and the backup containers of files/upload/ and the backup folder.
            QStringLiteral("Vostrika database file|*.qb1*|Vostrika backup file|db_*.kv1"));
        if (path.isEmpty()) return;
        int result = 0;
        {
            const Wait_Cursor wait;
            // The create strip counts the patients while they are written.
            result = Module_DB::Import_DB(path, [this](int done, int total) {
                if (done % 100 != 0 && done != total) return;
                Label_New_Name->setText(Translate(QStringLiteral("Importing patients")) +
                                        QLatin1Char(' ') + QString::number(done) +
                                        QLatin1Char('/') + QString::number(total));
                Label_New_Name->repaint();
            });
            Translate_Form();  // the strip's own caption again
        }
        if (result == Module_DB::Import_Done) {
            Created(QString());
        } else {
            Module_Users::Show_Message(QStringLiteral("An unexpected error occurred.,"),
                                       {QStringLiteral("The database was not imported."),
                                        Translate(QStringLiteral("Error code:")) +
                                            QLatin1Char(' ') + QString::number(result)},
                                       2, State().Settings.msg_auto_hide_delay);
        }
        Load_DB_List();
        return;
    }
    static const struct {
        const char* type;
        const char* title;
    } titles[] = {{"local", "Local database name"},
                  {"cloud", "Cloud database name"},
                  {"remote", "Remote database name"}};
    QString title;
    for (const auto& t : titles)
        if (type == QLatin1String(t.type)) title = QString::fromLatin1(t.title);
    if (title.isEmpty()) return;
    QStringList lines;
    for (const char* line :
         {"Enter a name for the new database.", "The name must be in English exclusively",
          "Allows the use of numbers and the _ symbol.",
          "The use of other symbols or signals is not permitted."})
        lines << Translate(QString::fromLatin1(line));
    const QString name = Module_Fun::Show_Input_Box(
        QApplication::activeWindow(), Translate(title), lines.join(QStringLiteral("\r\n")),
        QString(), QString(), Translate(QStringLiteral("Input")), Translate(QStringLiteral("Ok")),
        Translate(QStringLiteral("Cancel")), 73);
    if (name.isEmpty()) return;
    if (!Module_Fun::Is_Valid_Identifier(name)) {
        Module_Users::Show_Message(
            QStringLiteral("Invalid name"),
            {QStringLiteral("The name you entered does not meet the required standards."),
             QStringLiteral("Try again.")},
            2);
        return;
    }
    QString id;
    {
        const Wait_Cursor wait;
        if (type == QLatin1String("local"))
            id = Module_DB::Create_Local_DB(name, user);
        else if (type == QLatin1String("cloud"))
            id = Module_DB::Create_Cloud_DB(name, user);
        else
            id = Module_DB::Create_Related_DB(name, user, QString(), QString(), QString(),
                                              QString());
    }
    if (!id.isEmpty()) Created(id);
    Load_DB_List();
}

namespace Module_Users {

int Show_Sel_DB(bool show_new) {
    Users().Selected_DB_Index = -1;
    Form_Sel_DB window(QApplication::activeWindow());
    if (show_new) window.Show_New();
    window.Load_DB_List();
    window.exec();
    return Users().Selected_DB_Index;
}

void Show_DB_Properties(int index) {
    const QString type = Module_DB::DB_Type_By_Index(index);
    std::unique_ptr<Form_DB_Set_Common> window;
    if (type == QLatin1String("local"))
        window = std::make_unique<Form_DB_Set_Local>(QApplication::activeWindow());
    else if (type == QLatin1String("cloud"))
        window = std::make_unique<Form_DB_Set_Cloud>(QApplication::activeWindow());
    else if (type == QLatin1String("related"))
        window = std::make_unique<Form_DB_Set_Remote>(QApplication::activeWindow());
    if (!window) return;
    window->Load_DB_Set(index);
    window->exec();
}

}  // namespace Module_Users
