/*
 * Estimates how long a synchronization will take and starts it by handing files to
 * Module_Call_Server. A timer runs the estimate once the window is visible: Get_Count adds up the
 * items and Timer1_Tick turns the number into minutes. Counting lets events through between its
 * steps, so closing the window ends it early. Sync_Now does not use the count; it queues the files
 * and closes the window if that succeeded.
 */
#include "sync_cloud/form_server_syn.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include "core/module_lng.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"
#include "sync_cloud/form_cloud_controls.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/module_gdi.h"
#include "users_settings/module_users.h"
#include "web_client/module_call_server.h"

using Module_LNG::Translate;

namespace {

constexpr int Window_Width = 600;
constexpr int Window_Height = 470;
const QColor Back = Module_GDI::Win_Color(0xFAFAFA);

}  // namespace

Form_Server_Syn::Form_Server_Syn(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_Server_Syn", QStringLiteral("Data sync"),
                              QSize(Window_Width, Window_Height), Back);
    using Cloud_Forms::Text;
    const QColor ink = Module_GDI::Win_Color(0x404040);

    Image1 = Cloud_Forms::Picture(this, "Image1", QRect(236, 24, 128, 128));
    Label1 = Text(this, "Label1", QStringLiteral("Synchronize data with server"),
                  QRect(30, 166, 540, 32), ink, false, Qt::AlignCenter);
    Cloud_Forms::Bold(Label1, 14);
    Label2 = Text(this, "Label2",
                  QStringLiteral("During the synchronization process you will not be able to "
                                 "use the program."),
                  QRect(30, 206, 540, 44), ink, true, Qt::AlignHCenter | Qt::AlignTop);
    Label3 = Text(this, "Label3",
                  QStringLiteral("The time required to complete the process varies depending on "
                                 "the quality of the internet connection and the number of "
                                 "patient profiles in the specified databases."),
                  QRect(30, 252, 540, 64), ink, true, Qt::AlignHCenter | Qt::AlignTop);
    Label_Time = Text(this, "Label_Time",
                      QStringLiteral("Estimated time to complete the process is 5 minutes."),
                      QRect(30, 324, 540, 28), ink, true, Qt::AlignCenter);
    Cloud_Forms::Bold(Label_Time);
    const Cloud_Forms::Drawn_Button button = Cloud_Forms::Make_Button(
        this, "Shape2", "Label5", "Label_Sync_Now_Over",
        QStringLiteral("Start the sync process now"), QRect(180, 380, 240, 44),
        Module_GDI::Win_Color(0x00C000), [this] { Sync_Now(); });
    Shape2 = button.Shape;
    Shape2->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border: 1px solid %2; "
                       "border-radius: 6px; }")
            .arg(Module_GDI::Win_Color(0x00C000).name(), Module_GDI::Win_Color(0x008000).name()));
    Label5 = button.Caption;
    Label_Sync_Now_Over = button.Over;

    Module_Fun::Load_Theme_Picture(QStringLiteral("server_sync"), Image1, Back);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The count runs from a timer and not from the constructor, so that the window can appear
    // first.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Form_Server_Syn::Timer1_Tick);
    Timer1->start();
}

void Form_Server_Syn::Timer1_Tick() {
    if (!isVisible()) return;
    // Stopped before counting: Get_Count processes events, and a running timer could enter this
    // method again in the middle of it.
    Timer1->stop();
    Cloud_Forms::Busy busy;
    Label_Time->setText(
        Translate(QStringLiteral("Estimated time to complete the process (calculating...)")));
    const int n = Get_Count();
    // Reckons five seconds per item and rounds down to whole minutes: 60 items give 300 / 60 = 5,
    // 30 items give 150 / 60 = 2, and 11 or fewer give 0.
    Label_Time->setText(Module_LNG::Translate_Count(
        n * 5 / 60, QStringLiteral("Estimated time to complete the process is %1 minute."),
        QStringLiteral("Estimated time to complete the process is %1 minutes.")));
}

// Processing events can repaint the window or close it in the middle of the count, so visibility
// has to be read after that and not before.
bool Form_Server_Syn::Still_Shown() {
    QCoreApplication::processEvents();
    return isVisible();
}

// Returns 0 when the window was closed along the way. With 2 databases and 3 users the count
// starts at 2 + 3 + 1 = 6, before patient files are added.
int Form_Server_Syn::Get_Count() {
    const int users = Module_Users::Users_Count();
    if (!Still_Shown()) return 0;
    const int dbs = Module_DB::DB_Count();
    if (!Still_Shown()) return 0;
    int n = dbs + users + 1;  // the 1 is the practice settings file
    const Current_Database& open = Module_DB::Current_DB();
    if (open.DB_Type != QLatin1String("local")) {
        // Entries are counted by the semicolons in the reply, so four of them add 4. A reply that
        // starts with "error:" adds nothing, and the estimate rests on the base count.
        const QString list = Module_Call_Server::Get_Cloud_List(open.DB_Pin);
        if (!list.startsWith(QLatin1String("error:"))) n += int(list.count(QLatin1Char(';')));
        return n;
    }
    for (int i = 0; i < dbs; ++i) {
        if (!Still_Shown()) return 0;
        // Finds the open database in the table by its pin, so that the folder of that entry is the
        // one whose patient files are counted.
        if (Module_DB::DB_Pin_By_Index(i) != open.DB_Pin) continue;
        const QString type = Module_DB::DB_Type_By_Index(i);
        if (type != QLatin1String("cloud") && type != QLatin1String("local")) continue;
        const QStringList pins = Module_Call_Server::Patient_File_PINs(
            Module_DB::DB_Root() + Module_DB::DB_Folder_By_Index(i));
        // Adds as much as pins.size() would; going one by one gives the window a chance to react
        // and to stop the count.
        for (qsizetype k = 0; k < pins.size(); ++k) {
            if (!Still_Shown()) return 0;
            ++n;
        }
    }
    return n;
}

bool Form_Server_Syn::Call_Server_Sync() {
    Module_Call_Server::Upload_All_Info_Files();
    // For a database that is not local no patient files are queued here, and that counts as
    // success.
    if (Module_DB::Current_DB().DB_Type != QLatin1String("local")) return true;
    return Call_Server_Sync_Upload_Patients();
}

bool Form_Server_Syn::Call_Server_Sync_Upload_Patients() {
    return Module_Call_Server::Queue_All_Patient_Files();
}

void Form_Server_Syn::Sync_Now() {
    bool queued = false;
    {
        Cloud_Forms::Busy busy;
        queued = Call_Server_Sync();
    }
    // On failure the window stays open, so the button can be pressed again; Busy has already ended
    // when the message opens.
    if (!queued) {
        Module_Forms::Show_Message(
            QStringLiteral("Error,"),
            {QStringLiteral("Some patient files could not be put in the upload queue.")}, 2);
        return;
    }
    accept();
}
