// Loads, switches and empties a language in a program of its own, with no application, a core
// application or a GUI application (the first argument: none, core or gui), over the data root
// given second. Prints a line per step: the step, the language in force, its direction, the
// translation of "Save" and the application's direction.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <memory>

#include "core/app_state.h"
#include "core/module_lng.h"

namespace {

void Print(const char* step) {
    using namespace Module_LNG;
    std::printf("%s %s %s %s %s\n", step, qUtf8Printable(LNG_Code()),
                LNG_Right_To_Left() ? "rtl" : "ltr",
                qUtf8Printable(Translate(QStringLiteral("Save"))),
                QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<QCoreApplication> app;
    if (mode == QLatin1String("core"))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else if (mode == QLatin1String("gui"))
        app = std::make_unique<QGuiApplication>(argc, argv);
    else if (mode != QLatin1String("none"))
        return 2;
    State().Data_Root = QString::fromLocal8Bit(argv[2]);
    using namespace Module_LNG;
    if (LNG_Load(QStringLiteral("ar")) != 0) return 3;
    Print("ar");
    LNG_Load(QStringLiteral("en"));
    Print("en");
    LNG_Load(QStringLiteral("ar"));
    Print("ar_again");
    Translation_Off(true);
    Print("off");
    Reset_State();
    Print("emptied");
    return 0;
}
