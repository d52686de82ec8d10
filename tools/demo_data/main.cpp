// Builds a demo data root for trying the program:
//   vostrika_demo_data --root PATH [--patients N] [--data DIR] [--admin-password TEXT]
// DIR is the folder of the shipped files/ and lng/ (the build's data folder by default).
// The last line printed says how to sign in.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "core/app_state.h"
#include "patient_db/demo_data.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: vostrika_demo_data --root PATH [--patients N] [--data DIR]\n"
                 "                          [--admin-password TEXT]\n"
                 "  --root PATH     the data root to create (must not hold a practice)\n"
                 "  --patients N    number of patients, 1 to 30000 (default 36)\n"
                 "  --data DIR      folder with the shipped files/ and lng/\n"
                 "  --admin-password TEXT\n"
                 "                  the demo's administrator password (default: the\n"
                 "                  installation's initial one)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Demo_Data::Options options;
    options.Shipped_Data = QStringLiteral(VOSTRIKA_SHIPPED_DATA);
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size()) return Usage();
        const QString value = args[++i];
        if (a == QLatin1String("--root")) {
            options.Root = value;
        } else if (a == QLatin1String("--patients")) {
            bool ok = false;
            options.Patients = value.toInt(&ok);
            if (!ok || options.Patients < 1 || options.Patients > 30000) return Usage();
        } else if (a == QLatin1String("--data")) {
            options.Shipped_Data = value;
        } else if (a == QLatin1String("--admin-password")) {
            if (value.isEmpty()) return Usage();
            options.Admin_Password = value;
        } else {
            return Usage();
        }
    }
    if (options.Root.isEmpty()) return Usage();

    Reset_State();
    const Demo_Data::Result r = Demo_Data::Build(options);
    if (!r.Ok) {
        std::fprintf(stderr, "vostrika_demo_data: %s\n", qPrintable(r.Error));
        return 1;
    }
    std::printf("demo data root %s: user %s, database %s, %d patients\n",
                qPrintable(State().Data_Root), qPrintable(r.User_PIN), qPrintable(r.DB_ID),
                options.Patients);
    std::printf("%s\n", qPrintable(Demo_Data::Sign_In_Line(r, options)));
    return 0;
}
