// The practice settings reader on arbitrary file text, sealed as the writer seals it: what it
// loads saves, that file loads without a message as the same settings, and saves again byte
// for byte.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "core/module_settings.h"
#include "core/practice_settings.h"
#include "fuzz_support.h"

namespace {
// Loads the file into fresh settings and saves them: the bytes written, or "" when the save
// failed. Messages counts what the reading reported; loaded gets the settings as read.
QByteArray Load_And_Save(const QString& root, int& messages, Practice_Settings* loaded = nullptr) {
    Reset_State();
    State().Data_Root = root;
    messages = 0;
    State().Plain_Message = [&messages](const QString&) { ++messages; };
    Module_Fun::Load_Info_Settings();
    if (loaded) *loaded = State().Settings;
    if (!Module_Fun::Save_Info_Settings()) return {};
    QFile f(root + QStringLiteral("Info.KV1"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Trim_Spaces(QString text) {
    while (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

// One line per entry of the columns: item i of each joined, entries whose first column is
// empty left out when they have no name to keep.
QStringList Entries(std::initializer_list<const Class_My_List*> columns, bool named_only) {
    QStringList out;
    const Class_My_List& first = **columns.begin();
    for (int i = 0; i < first.ListCount(); ++i) {
        if (named_only && first.List(i).isEmpty()) continue;
        QStringList fields;
        for (const Class_My_List* c : columns) fields << c->List(i);
        out << fields.join(QChar(0));
    }
    return out;
}

// Every setting as the writer keeps it: the reception password trimmed of spaces, the
// procedures and laboratories without a name dropped, and no named laboratory saved as one
// "Default LAB" (of a fresh number, so the numbers only with lab_numbers).
QStringList Values(const Practice_Settings& s, bool lab_numbers) {
    const auto n = [](int v) { return QString::number(v); };
    QStringList v{s.vostid,
                  s.name,
                  s.email,
                  s.phone,
                  s.country,
                  s.upload_pw,
                  s.w_vost_id,
                  s.w_pw,
                  s.admin_hsh,
                  s.auth_code,
                  s.mobile_country_code,
                  s.mobile_country_code_start_with,
                  n(s.main_look_for_timer_delay),
                  s.time_zone,
                  s.currency,
                  n(s.msg_auto_hide_delay),
                  Trim_Spaces(s.login_pw),
                  n(s.http_connect),
                  n(s.http_receive),
                  n(s.http_resolve),
                  n(s.http_send),
                  s.http_protocol,
                  s.backup_start_at_startup,
                  s.backup_local_path};
    v << Entries({&s.Proc_Name_List, &s.Proc_Price_List, &s.Proc_Price_For_All_List,
                  &s.Proc_LAB_List, &s.Proc_LAB_Way_List, &s.Proc_LAB_ID_List,
                  &s.Proc_LAB_Price_List, &s.Proc_LAB_For_All_List, &s.Proc_Show_In_List},
                 true)
             .join(QChar(1));
    QStringList labs =
        Entries({&s.LAB_Name_List, &s.LAB_Phone_List, &s.LAB_Email_List, &s.LAB_MSG_List}, true);
    if (labs.isEmpty()) labs << QStringLiteral("Default LAB") + QString(3, QChar(0));
    v << labs.join(QChar(1));
    if (lab_numbers) v << Entries({&s.LAB_Name_List, &s.LAB_ID_List}, true).join(QChar(1));
    v << Entries({&s.Disease_List}, false).join(QChar(1));
    v << Entries({&s.Payer_ID_List, &s.Payer_Name_List, &s.Payer_Mobile_List,
                  &s.Payer_Telephone_List, &s.Payer_Email_List},
                 false)
             .join(QChar(1));
    v << Entries({&s.Pay_Method_List}, false).join(QChar(1));
    return v;
}

// Whether no laboratory has a name, so a save makes the default one.
bool No_Named_Lab(const Practice_Settings& s) {
    for (int i = 0; i < s.LAB_Name_List.ListCount(); ++i)
        if (!s.LAB_Name_List.List(i).isEmpty()) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString root = Fuzz_Data_Root();
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Mostly sealed, so the reading goes past the seal; now and then as it came.
    if (size % 5 != 0) text = Module_Fun::Seal_Hash(text);
    const QString path = root + QStringLiteral("Info.KV1");
    if (!Module_IO::Write_File(path, text, false)) return 0;
    // Unless the file is empty or its seal broken, the first reading takes it.
    const QString as_read = Module_IO::Read_File(path, true, true);
    const bool taken = !as_read.isEmpty() && Module_Fun::Verify_Seal(as_read, QString());

    int messages = 0;
    Practice_Settings read_first, read_again;
    const QByteArray first = Load_And_Save(root, messages, &read_first);
    Fuzz_Check(!first.isEmpty());
    const QByteArray second = Load_And_Save(root, messages, &read_again);
    Fuzz_Check(messages == 0 && !second.isEmpty());
    // What was kept from before a reading that took nothing is the program's, not the file's.
    if (taken) {
        // Read, write, read again: the two readings agree; a save that made the default
        // laboratory made exactly one.
        const bool made_lab = No_Named_Lab(read_first);
        Fuzz_Check(Values(read_again, !made_lab) == Values(read_first, !made_lab));
        if (made_lab) Fuzz_Check(read_again.LAB_Name_List.ListCount() == 1);
        Fuzz_Check(second == first);
    }
    Fuzz_Check(Load_And_Save(root, messages) == second && messages == 0);
    return 0;
}
