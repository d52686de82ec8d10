#include "users_settings/form_db_set_local.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_db/module_db_create.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/show_msg.h"
#include "users_settings/module_users.h"

namespace {
using Module_LNG::Translate;
const QColor Action_Back(0xF7, 0xF7, 0xF7);
}  // namespace

namespace Module_Users {

void Copy_Text(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Module_Date::Wait_Seconds(0.5, false);
    QApplication::restoreOverrideCursor();
}

}  // namespace Module_Users

Form_DB_Set_Local::Form_DB_Set_Local(bool cloud, QWidget* parent)
    : Form_DB_Set_Common(cloud ? QStringLiteral("cloud") : QStringLiteral("local"), parent) {
    setObjectName(cloud ? QStringLiteral("Form_DB_Set_Cloud")
                        : QStringLiteral("Form_DB_Set_Local"));
    const QColor back = palette().color(QPalette::Window);
    Image_Copy_ID = Picture("Image_Copy_ID", "16_copy", back, 16,
                            [this] { Module_Users::Copy_Text(Label_IN->text()); });
    Grid->addWidget(Image_Copy_ID, 2, 2);
    Label_VostID = new QLabel(State().Settings.vostid, this);
    Label_VostID->setObjectName(QStringLiteral("Label_VostID"));
    Label_VostID->setTextFormat(Qt::PlainText);
    Grid->addWidget(Caption("Vostrika ID:"), 4, 0);
    Grid->addWidget(Label_VostID, 4, 1);
    Image_Copy_VostID = Picture("Image_Copy_VostID", "16_copy", back, 16,
                                [this] { Module_Users::Copy_Text(Label_VostID->text()); });
    Grid->addWidget(Image_Copy_VostID, 4, 2);

    List_RA_Show = new QListWidget(this);
    List_RA_Show->setObjectName(QStringLiteral("List_RA_Show"));
    List_RA_Show->setMinimumHeight(70);
    connect(List_RA_Show, &QListWidget::itemDoubleClicked, this,
            [this] { QTimer::singleShot(0, this, [this] { Show_Remote_Access(); }); });
    Grid->addWidget(Caption("Remote access:"), 6, 0, Qt::AlignTop);
    Grid->addWidget(List_RA_Show, 6, 1);
    Image_Remote_Add =
        Picture("Image_Remote_Add", "16_add", back, 16, [this] { Add_Remote_Access(); });
    Grid->addWidget(Image_Remote_Add, 6, 2, Qt::AlignTop);

    if (cloud) {
        Label_Export = Module_Users::Make_Link(this, QStringLiteral("Label_Export"),
                                               QStringLiteral("Export databse to file..."));
        Translated(Label_Export, "Export databse to file...");
        connect(Label_Export, &QPushButton::clicked, this, &Form_DB_Set_Local::Export);
        Grid->addWidget(Label_Export, 7, 1);
    } else {
        auto* strip = new QHBoxLayout;
        const struct {
            const char* picture;
            const char* theme;
            const char* over;
            const char* caption;
            QLabel** picture_control;
            QLabel** over_control;
            void (Form_DB_Set_Local::*action)();
        } actions[] = {
            {"Image_Remove", "remove", "Label_Remove_Over", "Remove", &Image_Remove,
             &Label_Remove_Over, &Form_DB_Set_Local::Remove},
            {"Image_Sync", "sync", "Label_Sync_Over", "Synchorize", &Image_Sync, &Label_Sync_Over,
             &Form_DB_Set_Local::Sync},
            {"Image_Export", "database_export", "Label_Export_Over", "Export", &Image_Export,
             &Label_Export_Over, &Form_DB_Set_Local::Export},
        };
        for (const auto& a : actions) {
            auto* cell = new QWidget(this);
            cell->setAutoFillBackground(true);
            QPalette colours = cell->palette();
            colours.setColor(QPalette::Window, Action_Back);
            cell->setPalette(colours);
            cell->setFixedSize(96, 72);
            auto* column = new QVBoxLayout(cell);
            column->setContentsMargins(4, 4, 4, 4);
            auto* picture = new QLabel(cell);
            picture->setObjectName(QString::fromLatin1(a.picture));
            picture->setFixedSize(32, 32);
            Module_Fun::Load_Theme_Picture(QString::fromLatin1(a.theme), picture, Action_Back);
            column->addWidget(picture, 0, Qt::AlignHCenter);
            QLabel* caption = Caption(a.caption);
            caption->setParent(cell);
            caption->setAlignment(Qt::AlignHCenter);
            column->addWidget(caption);
            auto* over = new QLabel(cell);
            over->setObjectName(QString::fromLatin1(a.over));
            over->setGeometry(0, 0, cell->width(), cell->height());
            over->setCursor(Qt::PointingHandCursor);
            over->raise();
            const auto action = a.action;
            On_Click(over, [this, action] { (this->*action)(); });
            *a.picture_control = picture;
            *a.over_control = over;
            strip->addWidget(cell);
        }
        strip->addStretch();
        Grid->addLayout(strip, 7, 0, 1, 3);

        // The connection panel of the hidden "Sync" button.
        Picture_Sync = new QWidget(this);
        Picture_Sync->setObjectName(QStringLiteral("Picture_Sync"));
        Picture_Sync->setAutoFillBackground(true);
        auto* panel = new QVBoxLayout(Picture_Sync);
        auto* sync_picture = new QLabel(Picture_Sync);
        sync_picture->setFixedSize(64, 64);
        Module_Fun::Load_Theme_Picture(QStringLiteral("sync"), sync_picture, back);
        panel->addWidget(sync_picture, 0, Qt::AlignHCenter);
        Label_Sync = Caption("No patient profiles were found that could be retrieved");
        Label_Sync->setParent(Picture_Sync);
        Label_Sync->setObjectName(QStringLiteral("Label_Sync"));
        panel->addWidget(Label_Sync, 0, Qt::AlignHCenter);
        Picture_Sync->hide();
        Command1 = new QPushButton(Translate(QStringLiteral("Sync")), this);
        Command1->setObjectName(QStringLiteral("Command1"));
        Command1->setGeometry(-200, -200, 80, 24);
        connect(Command1, &QPushButton::clicked, this, [this] {
            Picture_Sync->setGeometry(rect());
            Picture_Sync->show();
            Picture_Sync->raise();
            Label_Sync->setText(Translate(QStringLiteral("Conntecting to server...")));
        });
    }
    Translate_Form();
}

void Form_DB_Set_Local::Load_Own() {
    List_RA_Show->clear();
    for (const Module_DB_Set::Remote_Entry& r : DB.Remote) List_RA_Show->addItem(r.DB_IN);
}

void Form_DB_Set_Local::Add_Remote_Access() {
    if (Refused()) return;
    const QString id = Module_Fun::Show_Input_Box(
        this, Translate(QStringLiteral("Enter the remote database identification number")),
        Translate(QStringLiteral("In order for the remote party to access the database, some "
                                 "codes must be exchanged for security reasons.")) +
            QStringLiteral("\r\n") +
            Translate(QStringLiteral("On the remote computer, click Database Properties and copy "
                                     "its identification number.")),
        QString(), QString(),
        Translate(QStringLiteral("Connecting the database to a remote database")),
        Translate(QStringLiteral("Enter")), Translate(QStringLiteral("Cancel")), 73,
        Module_Fun::Box_Reads::Digits);
    if (id.isEmpty()) return;
    if (!Module_DB_Set::Is_Remote_ID(id)) {
        Module_Users::Show_Message(
            QStringLiteral("Invalid identification number"),
            {QStringLiteral("The identification number of a database is made of digits only.")}, 2);
        return;
    }
    DB.Remote.push_back({id, QStringLiteral("1")});
    List_RA_Show->addItem(id);
    List_RA_Show->setCurrentRow(List_RA_Show->count() - 1);
    Show_Remote_Access();
}

void Form_DB_Set_Local::Show_Remote_Access() {
    const int row = List_RA_Show->currentRow();
    if (row < 0 || row >= static_cast<int>(DB.Remote.size())) return;
    const QString remote = DB.Remote[static_cast<size_t>(row)].DB_IN;
    Form_DB_Set_Local_Remote window(this);
    window.Label_ID->setText(remote);
    window.Label_Code->setText(Module_DB::DB_Code(DB.ID, remote));
    window.exec();
}

void Form_DB_Set_Local::Remove() {
    if (Refused()) return;
    const int answer =
        Module_Fun::Show_MSG(Translate(QStringLiteral("Remove database,")),
                             Translate(QStringLiteral("Remove")) + QLatin1Char(' ') +
                                 Text_Name->text() + QLatin1Char('?'),
                             5, QStringLiteral("Vostrika"), QString(), QString(), QColor(0, 0, 128),
                             0, Translate(QStringLiteral("Remove")), QColor(255, 255, 255),
                             QColor(192, 0, 0), Translate(QStringLiteral("Cancel")));
    if (answer != 1) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString failure = Module_DB_Set::Remove_DB(DB.ID);
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        Module_Users::Show_Message(QStringLiteral("Error,"), {failure}, 2);
        return;
    }
    accept();
}

void Form_DB_Set_Local::Sync() {
    if (Refused()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Module_DB_Set::Sync_Result result = Module_DB_Set::Sync_DB(DB.ID);
    QApplication::restoreOverrideCursor();
    if (!result.Error.isEmpty()) {
        Module_Users::Show_Message(QStringLiteral("Unexpected error,"), {result.Error}, 2);
    } else if (result.Queued > 0) {
        Module_Users::Show_Message(
            QStringLiteral("Done,"),
            {Module_LNG::Translate_Count(
                result.Queued, QStringLiteral("%1 file is queued to be sent to the server."),
                QStringLiteral("%1 files are queued to be sent to the server."))},
            3);
    }
}

Form_DB_Set_Local_Remote::Form_DB_Set_Local_Remote(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_DB_Set_Local_Remote"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    const QColor back = palette().color(QPalette::Window);
    const auto caption = [this](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        Captions.append({label, QString::fromLatin1(text)});
        return label;
    };
    const auto value = [this](const char* name) {
        return Module_Users::Make_Value_Label(this, QString::fromLatin1(name));
    };
    const auto copy = [this, back](const char* name) {
        QLabel* picture = Module_Users::Make_Picture(this, QString::fromLatin1(name),
                                                     QStringLiteral("16_copy"), back, 16);
        picture->installEventFilter(this);
        return picture;
    };
    Label_ID = value("Label_ID");
    Label_Code = value("Label_Code");
    Image_Copy_ID = copy("Image_Copy_ID");
    Image_Copy_AC = copy("Image_Copy_AC");
    grid->addWidget(caption("Identification number:"), 0, 0);
    grid->addWidget(Label_ID, 0, 1);
    grid->addWidget(Image_Copy_ID, 0, 2);
    grid->addWidget(caption("Access code:"), 1, 0);
    grid->addWidget(Label_Code, 1, 1);
    grid->addWidget(Image_Copy_AC, 1, 2);
    Check1 = new QCheckBox(QStringLiteral("Send note"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Captions.append({Check1, QStringLiteral("Send note")});
    grid->addWidget(Check1, 2, 1);
    Translate_Form();
}

void Form_DB_Set_Local_Remote::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(QStringLiteral("Remote")));
    for (const auto& [widget, text] : Captions) {
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(Translate(text));
        if (auto* box = qobject_cast<QCheckBox*>(widget)) box->setText(Translate(text));
    }
}

bool Form_DB_Set_Local_Remote::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == Image_Copy_ID || watched == Image_Copy_AC)) {
        Module_Users::Copy_Text(watched == Image_Copy_ID ? Label_ID->text() : Label_Code->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
