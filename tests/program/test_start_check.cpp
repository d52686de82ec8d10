// The built program started as the README's command starts it, in a process of its own: it
// says whether its main window came past the splash, and what stands in front when not.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>

#include "core/app_state.h"
#include "main_window/module_new_install.h"
#include "patient_db/demo_data.h"
#include "temp_data_root.h"

namespace {

struct Start_Case {
    const char* Name;
    bool Tools_On_Path;
    int Seconds;
    int Exit_Code;
    QStringList Said;
};

const Start_Case Cases[] = {
    {"Demo_Practice", true, 120, 0, {"vostrika: the main window is shown, 12 patients loaded"}},
    // Without its outside tools the start stops at its warnings until a click.
    {"No_Outside_Tools",
     false,
     15,
     1,
     {"vostrika: the main window was not reached in 15 s; in front: the splash, saying \"We "
      "found some problems:",
      "Important file missed (ffmpeg), some features will not be run"}},
};

// One case a test, so the waits of the cases run side by side.
class Start_Check : public testing::TestWithParam<Start_Case> {};

TEST_P(Start_Check, The_Program_Says_Whether_Its_Main_Window_Was_Reached_And_What_Stands_In_Front) {
    const QString shipped = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
    const Start_Case& c = GetParam();
    Temp_Data_Root root;
    Demo_Data::Options o;
    o.Root = root.Path();
    o.Patients = 12;
    o.Shipped_Data = shipped;
    const Demo_Data::Result demo = Demo_Data::Build(o);
    ASSERT_TRUE(demo.Ok) << demo.Error.toStdString();
    Module_New_Install::Install_Shipped_Data(shipped, root.Path());
    Reset_State();

    QTemporaryDir empty_path;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VOSTRIKA_DATA_ROOT", root.Path());
    env.insert("VOSTRIKA_SHIPPED_DATA", shipped);
    env.insert("XDG_CONFIG_HOME", root.Config_Path());
    env.insert("VOSTRIKA_CHECK_START", QString::number(c.Seconds));
    if (!c.Tools_On_Path) env.insert("PATH", empty_path.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(VOSTRIKA_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(program.waitForFinished((c.Seconds + 60) * 1000));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.Exit_Code) << said.toStdString();
    for (const QString& line : c.Said) EXPECT_TRUE(said.contains(line)) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Starts, Start_Check, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Start_Case>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
