/*
 * Builds the surroundings a program start needs and drives that start for the tests. The
 * constructor installs the program's services, fills the temporary data root and points the shared
 * state at the service double; only then may a test write settings or a demo practice and start a
 * window. Starting keeps the start window in Start and the main window in Main, and the waits poll
 * the main window's widgets until login or the end of the splash is reached. The free functions
 * place executable scripts below the data root and look up processes.
 */
#include "start_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "main_window/form_services.h"
#include "main_window/main_window_state.h"
#include "main_window/module_new_install.h"
#include "main_window/module_noti.h"
#include "patient_db/module_db.h"
#include "platform/settings_store.h"
#include "web_client/web_client_state.h"

namespace {

// The permissions are set after the file exists and replace the old ones; without the owner's
// execute bit the script could not be started as a program.
void Put_Script(const Temp_Data_Root& root, const QString& relative, const QByteArray& script) {
    root.Put(relative, script);
    QFile::setPermissions(root.File(relative),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

void Put_Tool(const Temp_Data_Root& root, const QString& relative) {
    Put_Script(root, relative, "#!/bin/sh\nexit 0\n");
}

void Put_Real_Transfer_Tool(const Temp_Data_Root& root) {
    Put_Script(root, "files/curl/curl", "#!/bin/sh\nexec curl \"$@\"\n");
}

void Put_Agent(const Temp_Data_Root& root) {
    // The marker goes to the working directory, so it lands in the data root only when the agent
    // is started from there. The endless loop keeps the process alive until it is killed.
    Put_Script(root, "vostrika_svr2",
               "#!/bin/sh\necho started > \"$PWD/agent_started\"\n"
               "while true; do sleep 0.1; done\n");
}

bool Process_Gone(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    // The state letter follows the program name, which stands in brackets and may hold brackets
    // itself, so the last one counts: in "42 (a) b) Z 1" the text two places after it is "Z". Text
    // without a bracket, such as an empty read, counts as gone.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

Start_Test::Start_Test() {
    Module_Start::Install_Program_Services();
    State().Plain_Message = [this](const QString& text) { Plain << text; };
    Main_Window_State& ms = Main_State();
    ms.Shipped_Data = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
    ms.Wait_Scale = 0.05;
    // An empty directory as search path, so tools installed on the machine are not picked up
    // through it.
    ms.Tool_Search_Path = {Empty_Path.path()};
    Module_New_Install::Install_Shipped_Data(ms.Shipped_Data, Root.Path());
    for (const char* tool :
         {"files/curl/curl", "files/ffmpeg/vostrika2_ffmpeg", "files/dcm/dcm2pnm"})
        Put_Tool(Root, tool);
    Service.Use_As_Server();
    const QString store = QStringLiteral("Vostrika2");
    Settings_Store::Save_Setting(store, store, "server_url", Service.Base_Url());
    Web_State().Probe_Address = Service.Base_Url();
    State().Settings.http_connect = 3000;
    State().Settings.http_receive = 3000;
}

Start_Test::~Start_Test() {
    // Main turns null by itself when the window has already been deleted, so it is not deleted
    // twice. Pending events run here while Service and Root still exist, as members go only after
    // this body.
    if (Main) delete Main.data();
    Start.reset();
    QApplication::processEvents();
}

void Start_Test::Write_Settings(bool with_account) {
    Practice_Settings& s = State().Settings;
    if (with_account) {
        const Web_Service_Double::Service_State account = Service.Snapshot();
        s.vostid = account.Vostid;
        s.upload_pw = account.Upload_PW;
    }
    s.name = "Dental Practice";
    ASSERT_TRUE(Module_Fun::Save_Info_Settings());
}

Form_Main* Start_Test::Start_Program() {
    Start = std::make_unique<Form_Main_Start>();
    // Connected before Start() so that an end during the start-up itself is noted in Ended.
    QObject::connect(Start.get(), &Form_Main_Start::Program_Ended, [this] { Ended = true; });
    Start->Start();
    Main = Start->Main_Window();
    return Main;
}

Form_Main* Start_Test::Show_Main_Window() {
    Main = new Form_Main;
    Main->show();
    return Main;
}

void Start_Test::Put_Demo_Practice(int patients) {
    Demo_Data::Options o;
    o.Root = Root.Path();
    o.Patients = patients;
    o.Shipped_Data = Main_State().Shipped_Data;
    Demo = Demo_Data::Build(o);
    ASSERT_TRUE(Demo.Ok) << Demo.Error.toStdString();
    // The demo practice's account on the service double.
    Service.Edit([](Web_Service_Double::Service_State& s) { s.Upload_PW.clear(); });
    Module_DB::Clear_DB();
    State().User = Current_User();
}

Form_Main* Start_Test::Start_Logged_In() {
    // Without a main window the wait is skipped; a wait that runs out also gives nullptr.
    return Start_Program() && Wait_Until([this] { return Past_Splash(Main); }) ? Main.data()
                                                                               : nullptr;
}

Form_Main* Start_Test::Restart_Logged_In() {
    if (Main) Main->close();
    EXPECT_TRUE(Wait_Until([this] { return Ended; }));
    Start.reset();
    // Left set, the flag would let a second restart pass its wait before the program had ended.
    Ended = false;
    // The notices live in memory only: a new run starts without them.
    Module_Noti::Noti() = Noti_State();
    Module_DB::Clear_DB();
    State().User = Current_User();
    Module_LNG::LNG_Load(QStringLiteral("en"));
    return Start_Logged_In();
}

Form_Main* Start_Test::Start_Without_Splash() {
    Write_Settings();
    Form_Main* main = Start_Program();
    EXPECT_NE(main, nullptr);
    if (!main) return nullptr;
    EXPECT_TRUE(Wait_Until([this, main] { return At_Login(main); }));
    main->Splash_End();
    return main;
}

bool Start_Test::At_Login(Form_Main* w) const {
    return w && w->Label_User_Login_Admin->isVisible() && !w->Login_Running();
}

bool Start_Test::Past_Splash(Form_Main* w) const {
    return w && !w->Picture_Splash_Over->isVisible() && !w->Login_Running();
}

QString Start_Test::Status(Form_Main* w) const {
    return w ? w->Label_Splash_Stat->text() : QString();
}
