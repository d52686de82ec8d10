// One desk of the practice as a program of its own: it opens the fixture database of a data
// root as the given user and does one step per line read on standard input, answering each
// with one line on standard output. Arguments: the data root (with a trailing "/"), the
// user's PIN and, for a cloud database, the web service's base address and account.
//
//   pay <pin> <amount>   a new visit with that payment, saved
//   name <pin> <first>   the first name changed, saved
//   lock <pin>           the patient locked to its creator, saved
//   remove <pin>         the profile removed
//   new <first>          a new patient of that first name, saved ("<result> <PIN>")
//   show <pin>           the patient as this desk holds it
//   names                every patient of the table, "<PIN>=<first name>" by PIN
//   apply                the agent's server-change file applied (its results)
//   events               lets what waits for the event loop run
//
// A step that saves answers "<result>|<messages shown, joined by ' / '>", the result being
// saved, refused, locked, failed, no_patient or removed / not_removed.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "core/app_state.h"
#include "core/module_in.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/module_server_change.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "web_client/web_client_state.h"

namespace {

QStringList Shown;

void Answer(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString Result_Text(Module_Profile::Change_Result r) {
    using C = Module_Profile::Change_Result;
    switch (r) {
        case C::Saved:
            return QStringLiteral("saved");
        case C::No_Patient:
            return QStringLiteral("no_patient");
        case C::Locked:
            return QStringLiteral("locked");
        case C::Refused:
            return QStringLiteral("refused");
        case C::Failed:
            return QStringLiteral("failed");
    }
    return {};
}

QString Show(const QString& pin) {
    const Class_Patient_Info* r =
        Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
    if (!r) return QStringLiteral("absent");
    return QStringLiteral("first=%1 visits=%2 paid=%3 locked=%4")
        .arg(r->Patient_ID_First_Name, r->Get_Visit_Count(), r->Get_Deal_Payed().Text(),
             r->Patient_ID_Lock_Changesid.Get());
}

QString Step(const QStringList& words) {
    const QString command = words.value(0);
    const QString pin = words.value(1);
    const QString value = words.value(2);
    using Module_Profile::Save_Patient_Change;
    if (command == QLatin1String("pay")) {
        const QString in = Module_Fun::New_IN(QStringLiteral("visit id"));
        return Result_Text(
            Save_Patient_Change(pin, QStringLiteral("visit_change"), [&](Class_Patient_Info& r) {
                const int v = r.Add_Visit();
                r.Set_Visit_IN(v, in);
                r.Set_Visit_Pay(v, value);
                return v >= 0;
            }));
    }
    if (command == QLatin1String("name"))
        return Result_Text(
            Save_Patient_Change(pin, QStringLiteral("id_change"), [&](Class_Patient_Info& r) {
                r.Patient_ID_First_Name = value;
                return true;
            }));
    if (command == QLatin1String("lock"))
        return Result_Text(
            Save_Patient_Change(pin, QStringLiteral("id_change"), [](Class_Patient_Info& r) {
                r.Patient_ID_Lock_Changesid = "1";
                return true;
            }));
    if (command == QLatin1String("remove"))
        return Module_Profile::Remove_Patient_Profile(pin, true) ? QStringLiteral("removed")
                                                                 : QStringLiteral("not_removed");
    if (command == QLatin1String("new")) {
        const QString first = words.value(1);
        const QString pin = Module_Profile::New_Patient_PIN(QStringLiteral("new patient"));
        if (pin.isEmpty()) return QStringLiteral("no_number");
        Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        r.Reset_All();
        r.Patient_PIN = pin;
        r.Patient_ID_Create_UIN = State().User.PIN;
        return Result_Text(Save_Patient_Change(pin, QStringLiteral("id_add"),
                                               [&](Class_Patient_Info& p) {
                                                   p.Patient_ID_First_Name = first;
                                                   return true;
                                               })) +
               QLatin1Char(' ') + pin;
    }
    if (command == QLatin1String("names")) {
        QStringList names;
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
            const Class_Patient_Info* r = Module_Profile::Patient(i);
            names << r->Patient_PIN.Get() + QLatin1Char('=') + r->Patient_ID_First_Name;
        }
        names.sort();
        return names.join(QLatin1Char(' '));
    }
    if (command == QLatin1String("apply")) {
        QStringList results;
        const bool done = Module_DB::Apply_Server_Change_File(
            [&](int result) { results << QString::number(result); });
        QCoreApplication::processEvents();
        return (done ? QStringLiteral("applied ") : QStringLiteral("busy ")) +
               results.join(QLatin1Char(','));
    }
    if (command == QLatin1String("show")) return Show(pin);
    if (command == QLatin1String("events")) {
        QCoreApplication::processEvents();
        return QStringLiteral("done");
    }
    return QStringLiteral("unknown");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const bool cloud = argc >= 5;
    Patient_Fixture::Prepare(QString::fromLocal8Bit(argv[1]),
                             cloud ? QStringLiteral("cloud") : QStringLiteral("local"), false);
    State().User.PIN = QString::fromLocal8Bit(argv[2]);
    if (cloud) {
        Practice_Settings& s = State().Settings;
        s.server_url = QString::fromLocal8Bit(argv[3]);
        s.vostid = QString::fromLocal8Bit(argv[4]);
        s.upload_pw = argc >= 6 ? QString::fromLocal8Bit(argv[5]) : QString();
        s.http_connect = 3000;
        s.http_receive = 3000;
        Web_State().Probe_Address = s.server_url;
        Web_State().Warning_Box = [](const QString& m) { Shown << m; };
    }
    State().Plain_Message = [](const QString& m) { Shown << m; };
    Module_DB::DB_State().Show_MSG = [](const QString& title, const QString& text, int, int) {
        Shown << title + QLatin1Char(' ') + text;
        return -1;
    };
    if (Module_DB::Open_DB(Patient_Fixture::DB_Id, true, false) != Module_DB::DB_Opened) return 3;
    Answer(QStringLiteral("ready %1").arg(Module_Profile::Patient_Count()));
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
        Shown.clear();
        const QString result = Step(line.split(QLatin1Char(' ')));
        Answer(result + QLatin1Char('|') +
               Shown.join(QStringLiteral(" / ")).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    return 0;
}
