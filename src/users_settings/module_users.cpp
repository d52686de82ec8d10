#include "users_settings/module_users.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

#include "core/app_state.h"
#include "core/message_codecs.h"
#include "core/module_base64.h"
#include "core/module_cmd.h"
#include "core/module_dates.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_init.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/patient_db_state.h"
#include "platform/settings_store.h"
#include "ui_common/module_theme.h"
#include "ui_common/show_msg.h"
#include "ui_common/ui_state.h"
#include "users_settings/user_profile.h"
#include "users_settings/users_launchers.h"
#include "users_settings/users_state.h"
#include "web_client/module_call_server.h"

namespace Module_Users {

namespace {

const QString Full_Access = QStringLiteral("1111111111111111111");

QString Tr(const char* text) {
    return Module_LNG::Translate(QString::fromUtf8(text));
}

void Plain(const QString& text) {
    Module_Fun::Show_Plain_Message(text);
}

bool Inside(qint64 t, const QString& start, const QString& end) {
    if (start.isEmpty() || end.isEmpty()) return false;
    qint64 from = 0;
    qint64 to = 0;
    if (!Clock_Minutes(start, from) || !Clock_Minutes(end, to)) return false;
    return t - from >= 0 && t - to <= 0;
}

bool All_Digits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Splits "a<sep2>b<sep1>a<sep2>b" into two parallel lists, the first part decoded.
void Fill_Pairs(const QString& text, QChar entry_sep, QChar part_sep, Class_My_List& first,
                Class_My_List& second) {
    first.Clear();
    second.Clear();
    if (text.isEmpty()) return;
    for (const QString& entry : text.split(entry_sep)) {
        if (entry.isEmpty()) continue;
        const QStringList parts = entry.split(part_sep);
        const QString b = parts.size() > 1 ? parts[1] : QString();
        if (!first.AddItem(Module_Base64::Base64_Decode(parts[0])) || !second.AddItem(b)) break;
    }
}

QString Theme_Folder(const QString& theme) {
    return State().Data_Root + QStringLiteral("theme/") + theme;
}

// The profile's theme: missing or broken ones fall back to "0" with their messages.
void Apply_Theme(Current_User& u, const QString& theme) {
    u.Theme = theme;
    if (!Module_Fun::Is_Plain_Name(u.Theme) || !Module_Fun::Folder_Exists(Theme_Folder(u.Theme))) {
        u.Theme.clear();
        Plain(QStringLiteral("error theme not found"));
    }
    if (u.Theme != QLatin1String("0")) {
        const QString error = Module_Theme::Theme_Load(u.Theme);
        if (!error.isEmpty()) {
            u.Theme = QStringLiteral("0");
            Plain(QStringLiteral("Cann't load theme") + QStringLiteral("\r\n") + error);
        }
    }
}

void Open_Default_DB(const QString& db_id) {
    if (db_id.isEmpty()) {
        Plain(Tr("Failed to find Database"));
        return;
    }
    const int result = Module_DB::Open_DB(db_id, false, true);
    if (result == Module_DB::DB_Not_Info_File) Plain(QStringLiteral("error type"));
    if (result == Module_DB::DB_No_Permission)
        Plain(QStringLiteral("you don't have permission to load this DB"));
}

}  // namespace

// ---- Profiles ----

QString Users_Folder() {
    return State().Data_Root + QStringLiteral("users/");
}

QString User_File(const QString& pin) {
    return Users_Folder() + pin + QStringLiteral("/user_info.kv1");
}

QString Profile_Path(const QString& pin) {
    return QStringLiteral("users/") + pin + QStringLiteral("/user_info.kv1");
}

bool Profile_Upload_Waits(const QString& pin) {
    return Module_Call_Server::Info_File_Waits(Profile_Path(pin));
}

void Show_Upload_Waiting(const QString& saved_line) {
    Show_Message(QStringLiteral("Saved,"), {saved_line, Module_Call_Server::Info_Waiting_Text()},
                 3);
}

int Show_Message(const QString& title, const QStringList& lines, int icon_kind, int auto_close_ms) {
    QStringList shown;
    for (const QString& line : lines) shown << Module_LNG::Translate(line);
    return Module_Fun::Show_MSG(
        Module_LNG::Translate(title), shown.join(QStringLiteral("\r\n")), icon_kind,
        QStringLiteral("Vostrika"), QString(), QString(), QColor(0, 0, 128), 0,
        Module_LNG::Translate(QStringLiteral("Ok")), QColor(0, 0, 192), QColor(255, 255, 255),
        QString(), QColor(0, 0, 192), QColor(255, 255, 255), QString(), QColor(0, 0, 192),
        QColor(255, 255, 255), QColor(255, 255, 255), QColor(255, 255, 255), auto_close_ms);
}

void Show_Language_Unavailable() {
    (void)Show_Message(QStringLiteral("Error,"),
                       {QStringLiteral("The language you chose cannot be loaded: its language "
                                       "file is missing or cannot be read."),
                        QStringLiteral("Choose another language.")},
                       2);
}

int Save_User(const QString& pin, bool new_profile, const User_Profile& profile) {
    const auto failed = [] {
        Show_Message(QStringLiteral("Error,"), {QStringLiteral("Failed to write user info")}, 2);
        return 1;
    };
    // The PIN names the folder; the administrator has none.
    if (pin.isEmpty() || pin == QLatin1String("0") || !Module_Fun::Is_Valid_Identifier(pin))
        return failed();
    const QString text = User_File_Text(pin, profile, State().Settings.vostid);
    if (text.isEmpty()) return failed();

    // Only the administrator's new profile is granted access; an entry already there stays.
    if (new_profile && !profile.default_db.isEmpty() &&
        !Module_DB::Has_DB_Permission(Module_DB::DB_Folder_By_Pin(profile.default_db), pin) &&
        !Module_DB::Set_DB_User_Permission(profile.default_db, pin, Full_Access))
        return 1;

    // Written here even when the service cannot be reached (its upload then waits); a
    // service that answers and refuses leaves everything as it was.
    const QString folder = Users_Folder() + pin + QLatin1Char('/');
    const bool folder_was_there = QFileInfo(folder).isDir();
    if (new_profile) (void)QDir().mkpath(folder);
    const Module_Call_Server::Info_Store_Result stored =
        Module_Call_Server::Store_Info_File(QStringLiteral("user"), Profile_Path(pin), text, true);
    if (stored.How != Module_Call_Server::Info_Stored::Uploaded &&
        stored.How != Module_Call_Server::Info_Stored::Waiting) {
        if (new_profile && !folder_was_there) (void)QDir().rmdir(folder);
        return failed();
    }
    // The picture only once the profile is there.
    if (new_profile && !QFile::exists(folder + QStringLiteral("user_img.png")))
        (void)QFile::copy(State().Data_Root + QStringLiteral("icons/user.png"),
                          folder + QStringLiteral("user_img.png"));
    return 0;
}

QString Check_User_File(const QString& pin, bool ask_password) {
    if (pin == QLatin1String("0")) {
        switch (Ask_Admin_Password()) {
            case 1:
                return {};
            case 0:
                return Tr("Error, admin password is not correct");
            default:
                return Tr("Error, no admin password");
        }
    }
    const QString text = Module_Fun::Is_Plain_Name(pin)
                             ? Module_IO::Read_File(User_File(pin), true, true)
                             : QString();
    const auto field = [&text](const char* name) {
        return Module_IO::Get_Tag_Value(text, QString::fromLatin1(name), QString());
    };
    if (field("file_type") != QLatin1String("user_info"))
        return Tr("Error, invalid user information file data: type");
    if (field("file_version") != QLatin1String("1"))
        return Tr("Error, invalid user information file data: version");
    QString result;
    bool empty_seal = false;
    if (!Module_Fun::Verify_Seal(text, State().Settings.vostid, &empty_seal))
        result = empty_seal ? Tr("Error, invalid user information file data: no hash")
                            : Tr("Error, invalid user information file data: security code");
    if (!ask_password) return result;
    // The password is asked even of a profile whose seal is broken.
    switch (Check_User_Password(pin)) {
        case 0:
            return Tr("Error, password is not correct");
        case 2:
            return Tr("Error, no password");
        default:
            return result;
    }
}

// ---- The user list ----

namespace {
QStringList User_Entries() {
    QStringList entries =
        QDir(Users_Folder())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    // users/0/ holds the administrator's saved prescriptions; it is no profile.
    entries.removeAll(QStringLiteral("0"));
    return entries;
}
}  // namespace

int Users_Count() {
    return static_cast<int>(User_Entries().size());
}

QString User_Pin_At(int index) {
    const QStringList entries = User_Entries();
    return index >= 0 && index < entries.size() ? entries[index] : QString();
}

QString User_Name(const QString& pin) {
    if (!Module_Fun::Is_Plain_Name(pin)) return {};
    const QString text = Module_IO::Read_File(User_File(pin), true, true);
    return Module_Base64::Base64_Decode(
        Module_IO::Get_Tag_Value(text, QStringLiteral("name"), QString()));
}

QString User_Picture_File(const QString& pin) {
    const QString root = State().Data_Root;
    QString file;
    if (pin == QLatin1String("0"))
        file = root + QStringLiteral("icons/admin.png");
    else if (Module_Fun::Is_Plain_Name(pin))
        file = Users_Folder() + pin + QStringLiteral("/user_img.png");
    if (file.isEmpty() || !Module_Fun::File_Exists(file))
        file = root + QStringLiteral("icons/user.png");
    return file;
}

// ---- Login ----

void Check_Work_Shifts() {
    Current_User& u = State().User;
    QString* const times[] = {&u.Work_Shift_1_Start, &u.Work_Shift_1_End,   &u.Work_Shift_2_Start,
                              &u.Work_Shift_2_End,   &u.Work_Shift_3_Start, &u.Work_Shift_3_End};
    const std::array<QString, 6> valid =
        Work_Shifts_In_Effect({*times[0], *times[1], *times[2], *times[3], *times[4], *times[5]});
    for (size_t i = 0; i < valid.size(); ++i) *times[i] = valid[i];
}

void Reset_User_Session() {
    App_State& st = State();
    Current_User& u = st.User;
    u.Folder.clear();
    u.PIN.clear();
    u.Name.clear();
    u.Email.clear();
    u.Mobile.clear();
    u.LNG_Code.clear();
    st.Picture_Theme = QStringLiteral("0");
    Ui_State().Theme_Scripts.clear();
    Module_Fun::Set_Default_Titles();
    for (QString* v : {&u.Work_Shift_1_Start, &u.Work_Shift_1_End, &u.Work_Shift_2_Start,
                       &u.Work_Shift_2_End, &u.Work_Shift_3_Start, &u.Work_Shift_3_End})
        v->clear();
    Check_Work_Shifts();
    u.Permission_Flags.fill(0);
    (void)Settings_Store::Save_Setting(QStringLiteral("Vostrika2"), QStringLiteral("Vostrika2"),
                                       QStringLiteral("advsearch"), QString());
}

QString Load_User(const QString& pin, bool admin, bool ask_password, bool open_default_db) {
    const bool is_admin = admin || pin == QLatin1String("0");
    QString text;
    if (!admin) {
        const QString error = Check_User_File(pin, ask_password);
        if (!error.isEmpty()) {
            Plain(QStringLiteral("2_") + error);
            return {};
        }
        if (!is_admin) text = Module_IO::Read_File(User_File(pin), true, true);
    }
    Reset_User_Session();

    App_State& st = State();
    Current_User& u = st.User;
    Users_State& hooks = Users();
    QStringList unreadable;
    const User_Profile p = Read_User_Profile(text, &unreadable);
    if (is_admin) {
        u.Folder.clear();
        u.Mobile.clear();
        u.PIN = QStringLiteral("0");
        u.Name = QStringLiteral("admin");
        u.Email = st.Settings.email;
        u.LNG_Code = QStringLiteral("ar");
        u.Theme = QStringLiteral("0");
        st.Picture_Theme = QStringLiteral("0");
    } else {
        u.Folder = Users_Folder() + pin + QLatin1Char('/');
        u.PIN = pin;
        u.Name = p.name;
        u.Email = p.email;
        u.Mobile = p.mobile;
        u.LNG_Code = p.lng_code;
        Apply_Theme(u, p.theme);
        if (hooks.Main_Load_Theme) hooks.Main_Load_Theme(false);
    }

    u.Lock_Key_Code = static_cast<qint16>(p.lock_key.toInt());
    u.Lock_Key_Shift = static_cast<qint16>(p.lock_shift.toInt());
    QString* const titles[] = {&u.Title_Nick_Name, &u.Title_Mobile, &u.Title_Telephone,
                               &u.Title_Email,     &u.Title_Work,   &u.Title_Adress,
                               &u.Title_Note};
    for (int i = 0; i < 7; ++i) *titles[i] = Module_LNG::Translate(p.identity_titles[i]);

    u.Main_Clock_Style = p.theme_main_clock_style;
    u.Main_Clock_Show = p.theme_main_clock_show;
    u.Main_Logo_Path = p.theme_main_logo_path;

    // Before the window is translated, which writes today's date in them.
    u.date_format_long = p.date_format_long;
    u.date_format_short = p.date_format_short;
    if (hooks.Main_Reset_Default_LNG) hooks.Main_Reset_Default_LNG();
    (void)Module_LNG::LNG_Load(u.LNG_Code);
    // What the next start shows before anyone logs in reads in the language of the last user.
    if (!is_admin) (void)Module_LNG::Remember_Language(Module_LNG::LNG_Code());
    if (hooks.Main_Translate_Form) hooks.Main_Translate_Form();
    if (hooks.Main_Show_User) hooks.Main_Show_User(pin, u.Name);

    u.Noti_Proc_Late_Days = p.noti_val_proc_late_days;
    u.Noti_Visit_Oncall_Days = p.noti_enabled_visit_oncall_days;
    u.Noti_Proc_Late_Enabled = p.noti_enabled_proc_late;
    u.Noti_Proc_Send_Enabled = p.noti_enabled_proc_send;
    u.Noti_Visit_Oncall_Enabled = p.noti_enabled_visit_oncall;
    u.Noti_Server_Note_Enabled = p.noti_enabled_server_note;

    u.currency_format = p.currency_format;
    u.currency_space = p.currency_space ? QStringLiteral("1") : QStringLiteral("0");

    u.Default_Payment_Method = Default_Payment_In_Effect(p, st.Settings.Pay_Method_List);

    for (size_t i = 0; i < u.Holiday_Weekdays.size(); ++i)
        u.Holiday_Weekdays[i] = p.vacation_days[i] ? 1 : 0;
    u.Holiday_List = p.vacation_list;

    u.Default_Message_Method = p.default_message_method;
    u.Email_Server = p.email_server;
    u.Email_Port = p.email_port;
    u.Email_UN = p.email_un;
    u.Email_PW = p.email_pw;
    u.Email_Template_Code = p.email_template_code;
    u.Email_From = p.email_from;
    u.Email_Subject = p.email_subject;
    u.Bulk_SMS_Server = p.bulk_sms_server;
    u.Bulk_SMS_UN = p.bulk_sms_un;
    u.Bulk_SMS_PW = p.bulk_sms_pw;

    u.Message_Template_Titles.Clear();
    u.Message_Template_Texts.Clear();
    for (const Module_Messages::Message_Template& t :
         Module_Messages::Decode_Templates(p.messages_templates, true))
        if (!u.Message_Template_Titles.AddItem(t.Title) ||
            !u.Message_Template_Texts.AddItem(t.Text))
            break;
    const Module_Messages::Auto_Messages autos = Module_Messages::Decode_Auto(p.messages_auto);
    u.Auto_Messages_Enabled = autos.Enabled;
    u.Auto_Message_New_Patient = autos.Texts[0];
    u.Auto_Message_New_Visit = autos.Texts[1];
    u.Auto_Message_Appointment = autos.Texts[2];
    u.Auto_Message_Reminder = autos.Texts[3];
    u.Auto_Message_Payment = autos.Texts[4];

    u.Work_Shift_1_Start = p.work_shift_1_start;
    u.Work_Shift_1_End = p.work_shift_1_end;
    u.Work_Shift_2_Start = p.work_shift_2_start;
    u.Work_Shift_2_End = p.work_shift_2_end;
    u.Work_Shift_3_Start = p.work_shift_3_start;
    u.Work_Shift_3_End = p.work_shift_3_end;
    Check_Work_Shifts();

    u.Waiting_Add_New = p.waiting_add_new;

    // The administrator's saved prescriptions lie in users/0/ like a user's.
    const QString presc = Users_Folder() + u.PIN + QStringLiteral("/user_presc.kv1");
    const QString presc_text =
        Module_Fun::File_Exists(presc) ? Module_IO::Read_File(presc, true, true) : QString();
    Fill_Pairs(presc_text, QLatin1Char('$'), QLatin1Char('@'), u.Saved_Presc_Titles,
               u.Saved_Presc_Texts);

    u.Att_Place = p.att_place;
    u.Att_Copy_To = p.att_copy_to;
    u.Att_Rename_To = p.att_rename_to;

    u.Permission_Flags.fill(0);
    if (!is_admin && All_Digits(p.per))
        for (int i = 0; i < 10 && i < p.per.size(); ++i)
            u.Permission_Flags[static_cast<size_t>(i)] = p.per[i].digitValue();

    if (!unreadable.isEmpty())
        Show_Message(QStringLiteral("Error,"),
                     {QStringLiteral("A saved password of this profile cannot be read on this "
                                     "computer."),
                      QStringLiteral("Enter it again in the user settings.")},
                     4);

    if (!is_admin && open_default_db)
        Open_Default_DB(p.default_db);
    else if (!Module_DB::DB_State().Current.DB_Pin.isEmpty())
        // The open database stays: what it raises reads in this user's language and settings.
        Module_DB::Raise_DB_Notifications();
    // What else the window holds (the update notice, the backup's) reads in it too.
    if (hooks.Main_Compose_Notices) hooks.Main_Compose_Notices();

    if (hooks.Main_Load_Theme) hooks.Main_Load_Theme(true);
    if (hooks.Main_Refresh_Main_Window) hooks.Main_Refresh_Main_Window();
    return {};
}

int Check_User_Password(const QString& pin) {
    if (pin == QLatin1String("0")) return Ask_Admin_Password();
    // A name that is no profile folder has no password to pass.
    if (!Module_Fun::Is_Plain_Name(pin)) return 0;
    const QString pwh = Module_IO::Get_Tag_Value(Module_IO::Read_File(User_File(pin), true, true),
                                                 QStringLiteral("pwh"), QString());
    if (pwh.isEmpty()) return 1;
    const QString typed = Show_PW_Login(QString(), false, QString());
    if (typed.isEmpty()) return 2;
    return Module_Hash::Hash_Text(typed, QString()) == pwh ? 1 : 0;
}

QString Admin_Hash() {
    const QString stored = State().Settings.admin_hsh;
    return stored.isEmpty() ? Module_Fun::Initial_Admin_Hash() : stored;
}

int Ask_Admin_Password() {
    const QString typed = Show_PW_Login(Tr("Enter admin password"), true, QString());
    if (typed.isEmpty()) return 2;
    // Read after the prompt: its reset link may have changed it meanwhile.
    const QString expected = Admin_Hash();
    return !expected.isEmpty() && Module_Hash::Hash_Text(typed, QString()) == expected ? 1 : 0;
}

void Show_Access_Denied(bool with_countdown) {
    const int delay = State().Settings.msg_auto_hide_delay;
    QStringList lines{QStringLiteral("The administrator password is incorrect"),
                      QStringLiteral("To continue, you must enter the administrator password")};
    if (with_countdown)
        lines << QString()
              << Module_LNG::Translate_Count(
                     delay / 1000,
                     QStringLiteral("This message will disappear automatically within %1 second"),
                     QStringLiteral("This message will disappear automatically within %1 seconds"));
    Show_Message(QStringLiteral("Access denied"), lines, 2, delay);
}

bool Admin_Password_Passed(bool with_countdown) {
    const int password = Ask_Admin_Password();
    if (password == 0) Show_Access_Denied(with_countdown);
    return password == 1;
}

// ---- Working hours, holidays, permissions ----

bool Is_Work_Time(const QString& time) {
    qint64 t = 0;
    if (!Clock_Minutes(time, t)) return false;
    const Current_User& u = State().User;
    return Inside(t, u.Work_Shift_1_Start, u.Work_Shift_1_End) ||
           Inside(t, u.Work_Shift_2_Start, u.Work_Shift_2_End) ||
           Inside(t, u.Work_Shift_3_Start, u.Work_Shift_3_End);
}

bool Is_Holiday(const QString& date) {
    if (date.trimmed().isEmpty()) return false;
    const QDate day = Module_Fun::Parse_Date(date);
    if (!day.isValid()) return false;
    const Current_User& u = State().User;
    // Saturday first: Qt counts Monday 1 to Sunday 7.
    const int index = (day.dayOfWeek() + 1) % 7;
    if (u.Holiday_Weekdays[static_cast<size_t>(index)] == 1) return true;
    return u.Holiday_List.contains(Module_Fun::Date_To_YMD(date));
}

void Set_DB_Permissions(const QString& permissions) {
    Current_User& u = State().User;
    const bool admin = u.PIN == QLatin1String("0");
    for (size_t i = 10; i < u.Permission_Flags.size(); ++i) u.Permission_Flags[i] = admin ? 1 : 0;
    if (admin || !All_Digits(permissions)) return;
    for (qsizetype i = 10; i < permissions.size() && i < 31; ++i)
        u.Permission_Flags[static_cast<size_t>(i)] = permissions[i].digitValue();
}

}  // namespace Module_Users
