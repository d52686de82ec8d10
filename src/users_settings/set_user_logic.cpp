/*
 * Turns one user's profile text into the values of the settings window and turns those values back
 * into a profile to be saved. Read_Fields gathers the languages, e-mail templates and themes
 * first, because Fields_From_Text looks the profile's choices up in those lists and keeps their
 * indexes. Check_Fields has to pass before Save_Fields, which does not repeat its tests.
 * Save_Fields rebuilds the profile through Profile_From_Fields, writes it, changes the picture
 * and, for the logged-in user, reloads the session. The menu and caption functions stand apart and
 * work from their arguments alone.
 */
#include "users_settings/set_user_logic.h"

#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/module_theme.h"
#include "users_settings/module_check_email.h"
#include "users_settings/module_users.h"

namespace Module_Set_User {

namespace {

// Indexed by menu entry, with group numbers as values. Groups 3, 5, 7 and 8 have no entry of their
// own and scroll under the entry before them: entry 3 starts at group 4 and also covers group 5.
const int First_Groups[Menu_Count] = {0, 1, 2, 4, 6, 9, 10, 11, 12};

QString Tr(const char* text) {
    return Module_LNG::Translate(QString::fromUtf8(text));
}

// The entry whose key is the value; one named "<unknown> (value)" is added when none is, so
// the value shows and goes back unchanged.
int Entry_Of(const QString& value, const char* unknown, QStringList& names, QStringList& keys) {
    const qsizetype index = keys.indexOf(value);
    if (index >= 0) return static_cast<int>(index);
    // Names and keys grow together, so the index returned fits both lists. With three languages
    // and the unlisted code "xx", the entry "Unknown language (xx)" gets index 3.
    names << Tr(unknown) + QStringLiteral(" (") + value + QLatin1Char(')');
    keys << value;
    return static_cast<int>(keys.size() - 1);
}

}  // namespace

// An entry outside the menu gives -1, which is no group.
int Menu_First_Group(int entry) {
    return entry >= 0 && entry < Menu_Count ? First_Groups[entry] : -1;
}

QList<int> Menu_Positions(const QList<int>& group_tops, int max_scroll) {
    QList<int> positions;
    for (int entry = 0; entry < Menu_Count; ++entry) {
        const int group = First_Groups[entry];
        // A group whose top was not supplied counts as 0 instead of being read past the list's
        // end.
        const int top = group < group_tops.size() ? group_tops[group] : 0;
        // The inner qMax keeps the upper bound from falling below the lower one, which qBound
        // requires. With max_scroll 400, a group top of 200 stays 200 and one of 500 becomes 400,
        // the furthest the bar can go.
        positions << qBound(0, top, qMax(0, max_scroll));
    }
    return positions;
}

// The loop runs to the end without stopping, so among entries sharing a position the last one
// wins. With positions 0, 200, 400, 400 a value of 199 gives entry 1, and 400 gives entry 3. An
// empty list gives 0.
int Menu_Entry_At(int value, const QList<int>& positions) {
    int entry = 0;
    for (int i = 1; i < positions.size(); ++i)
        if (value >= positions[i] - 1) entry = i;
    return entry;
}

QString Lock_Key_Caption(const QString& key_code, const QString& mask) {
    // The index is a bit mask: 1 is shift, 2 is CTRL and 4 is Alt. Mask "5" therefore gives "shift
    // + Alt + ".
    static const char* const Prefixes[8] = {
        "",       "shift + ",       "CTRL + ",       "shift + CTRL + ",
        "Alt + ", "shift + Alt + ", "CTRL + Alt + ", "CTRL + shift + Alt + "};
    const int m = mask.trimmed().toInt();
    // toInt gives 0 for empty or non-numeric text, so such a key code counts as no key and such a
    // mask as no modifiers. A mask of 1 to 7 still shows its modifiers when there is no key code.
    const bool no_key = key_code.trimmed().toInt() == 0;
    if (no_key && (m <= 0 || m > 7)) return Tr("Click to set");
    const QString name = Module_Fun::Key_Name(key_code.trimmed());
    if (m <= 0 || m > 7) return name.isEmpty() ? Tr("Click to set") : name;
    return QString::fromLatin1(Prefixes[m]) + name;
}

QString Password_Caption(const QString& pwh) {
    return pwh.isEmpty() ? Tr("no password, click to add") : Tr("click to change password");
}

void Email_List_All(QStringList& names, QStringList& files) {
    const QDir folder(State().Data_Root + QStringLiteral("email_template"));
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name)) {
        const QString text = Module_IO::Read_File(folder.filePath(file), true, true);
        // The folder may hold other files; one joins the list only when its own file_type tag says
        // it is a template.
        if (Module_IO::Get_Tag_Value(text, QStringLiteral("file_type"), QString()) !=
            QLatin1String("email_template"))
            continue;
        // The shipped template's name ("Standard") shows in the user's language.
        names << Module_LNG::Translate(
            Module_IO::Get_Tag_Value(text, QStringLiteral("name"), QString()));
        // The bare file name is the key that the profile stores as email_template_code, so it must
        // stay in step with the name added just before.
        files << file;
    }
}

QStringList Clock_Styles(const QString& theme) {
    QStringList styles;
    // The theme becomes part of a folder path, so a name that is not plain gives an empty list
    // before any folder is read.
    if (!Module_Fun::Is_Plain_Name(theme)) return styles;
    const QDir folder(State().Data_Root + QStringLiteral("theme/") + theme);
    // The 10 is the six characters of "clock_" plus a dot and a three-letter extension.
    // "clock_round.png" has 15 characters, so five are taken from position 6: "round". Requiring
    // more than 10 leaves at least one character for the style.
    for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
        if (file.startsWith(QLatin1String("clock_")) && file.size() > 10)
            styles << file.mid(6, file.size() - 10);
    return styles;
}

Fields Read_Fields(const QString& pin) {
    Fields lists;
    Class_My_List names;
    Class_My_List codes;
    Module_LNG::List_Languages(names, codes);
    for (int i = 0; i < names.ListCount(); ++i) {
        lists.LNG_Names << names.List(i);
        lists.LNG_Codes << codes.List(i);
    }
    Email_List_All(lists.Template_Names, lists.Template_Files);
    Module_Theme::Theme_List(lists.Theme_Names, lists.Theme_Folders);
    // A PIN that is not a plain name never reaches the file path. It is treated as an empty
    // profile text, from which the reader still supplies its defaults.
    const QString text = Module_Fun::Is_Plain_Name(pin)
                             ? Module_IO::Read_File(Module_Users::User_File(pin), true, true)
                             : QString();
    return Fields_From_Text(text, lists);
}

// The lists arrive by value inside f, so entries added for unknown choices stay in the returned
// copy.
Fields Fields_From_Text(const QString& text, Fields f) {
    // What the login reads, absent fields included: the window shows the settings in effect,
    // so a save of one field leaves the others as they run.
    const User_Profile p = Module_Users::Read_User_Profile(text, &f.Unreadable);
    // The stored form is taken straight from the text, because the reader could not open these
    // fields. Profile_From_Fields hands it on as kept_protected.
    for (const QString& name : f.Unreadable)
        f.Unreadable_Stored.insert(name, Module_IO::Get_Tag_Value(text, name, QString()));

    f.PIN = p.pin;
    f.Name = p.name;
    f.Email = p.email;
    f.Email_Confirm = p.email_auth;
    f.Mobile = p.mobile;
    f.DB_Default_IN = p.default_db;

    f.LNG = p.lng_code;
    // Stays at the stored code while LNG follows the window, which lets Check_Fields tell a
    // changed language from an untouched one.
    f.Profile_LNG = p.lng_code;
    f.LNG_Index = Entry_Of(f.LNG, "Unknown language", f.LNG_Names, f.LNG_Codes);

    f.Date_Long = p.date_format_long;
    f.Date_Short = p.date_format_short;
    f.Currency_Format = p.currency_format;
    f.Currency_Space = p.currency_space;
    f.Default_Payment =
        Module_Users::Default_Payment_In_Effect(p, State().Settings.Pay_Method_List);

    f.Work_From = {p.work_shift_1_start, p.work_shift_2_start, p.work_shift_3_start};
    f.Work_To = {p.work_shift_1_end, p.work_shift_2_end, p.work_shift_3_end};
    // The reader dropped the times the login drops, so a ticked shift is one that runs.
    f.Work2 = !f.Work_From[1].isEmpty() && !f.Work_To[1].isEmpty();
    f.Work3 = !f.Work_From[2].isEmpty() && !f.Work_To[2].isEmpty();
    f.Vacation_Weekly = p.vacation_days;
    // Splitting an empty string gives one empty part; skipping it keeps an empty list from showing
    // a blank day.
    for (const QString& day : p.vacation_list.split(QLatin1Char(';')))
        if (!day.isEmpty()) f.Vacation << day;

    f.Lock_Key = p.lock_key;
    f.Lock_Shift = p.lock_shift;

    f.Email_Server = p.email_server;
    f.Email_Port = p.email_port;
    f.Email_UN = p.email_un;
    f.Email_PW = p.email_pw;
    f.Email_From = p.email_from;
    f.Email_Subject = p.email_subject;
    f.Template_Index =
        Entry_Of(p.email_template_code, "Unknown template", f.Template_Names, f.Template_Files);
    f.SMS_Server = p.bulk_sms_server;
    f.SMS_UN = p.bulk_sms_un;
    f.SMS_PW = p.bulk_sms_pw;
    const QString& method = p.default_message_method;
    // Any stored method other than "1" or "2" falls back to 0.
    f.SMS_Def = method == QLatin1String("1") ? 1 : method == QLatin1String("2") ? 2 : 0;
    f.Msg_Template = p.messages_templates;
    f.Auto_Template = p.messages_auto;

    f.Reception_PW = p.rpwh;
    f.Reception_Select = p.waiting_select;
    f.Reception_Profile = p.waiting_profile;
    f.Reception_AddNew = p.waiting_add_new;
    f.PWH = p.pwh;

    f.Noti_Late_Days = p.noti_val_proc_late_days;
    f.Noti_Late = p.noti_enabled_proc_late;
    f.OnCall_Days = p.noti_enabled_visit_oncall_days;
    f.Noti_OnCall = p.noti_enabled_visit_oncall;
    f.Noti_Send = p.noti_enabled_proc_send;
    f.Noti_Server = p.noti_enabled_server_note;

    f.Att_Place = p.att_place;
    f.Att_Copy_To = p.att_copy_to;
    f.Att_Rename_To = p.att_rename_to;

    // The edited profile's theme: saving another user's settings keeps their theme.
    const qsizetype theme_index = f.Theme_Folders.indexOf(p.theme);
    // A theme whose folder is not in the list selects the first entry, and a save then writes that
    // entry's folder.
    f.Theme_Index = theme_index >= 0 ? static_cast<int>(theme_index) : 0;
    // Needs Theme_Index settled first, since the styles belong to the chosen theme. A style this
    // theme lacks is cleared below.
    f.Clock_Styles = Clock_Styles(f.Theme_Folders.value(f.Theme_Index, QStringLiteral("0")));
    f.Clock_Style =
        f.Clock_Styles.contains(p.theme_main_clock_style) ? p.theme_main_clock_style : QString();
    f.Clock_Show = p.theme_main_clock_show;
    f.Logo_Path = p.theme_main_logo_path;

    f.Kept_Elements = Module_Users::Kept_Elements(text);
    return f;
}

// The tests run in order and the first failure is the one returned.
Check Check_Fields(const Fields& f, const QString& opened_pin) {
    if (opened_pin == QLatin1String("0") || f.PIN.isEmpty() || f.PIN != opened_pin)
        return Check::Not_Saveable;
    if (!Module_Fun::Is_Valid_Identifier(f.Name)) return Check::Invalid_Name;
    // The address is stored as typed, so a display name in angle brackets cannot go in.
    if (!Module_Check_Email::Is_Email_Valid(f.Email) || f.Email.contains(QLatin1Char('<')) ||
        f.Email.contains(QLatin1Char('>')))
        return Check::Invalid_Email;
    // The code is computed from both address and PIN, so a changed address fails until the code
    // matching it is entered.
    if (f.Email_Confirm != Module_Users::Email_Auth_Code(f.Email, f.PIN))
        return Check::Invalid_Code;
    // An unchanged language is not tested, so a profile whose language file has gone can still
    // have its other settings saved.
    if (f.LNG != f.Profile_LNG && Module_LNG::Language_Available(f.LNG) != 0)
        return Check::Language_Unavailable;
    return Check::Ok;
}

// The reverse of Fields_From_Text: a setting added there must be copied here too, or a save writes
// User_Profile's initial value for it. The PIN is not copied, because Save_User takes it as a
// separate argument.
User_Profile Profile_From_Fields(const Fields& f) {
    User_Profile p;
    p.default_db = f.DB_Default_IN;
    p.name = f.Name;
    p.email = f.Email;
    p.mobile = f.Mobile;
    p.pwh = f.PWH;
    p.lock_key = f.Lock_Key;
    p.lock_shift = f.Lock_Shift;
    p.work_shift_1_start = f.Work_From[0];
    p.work_shift_1_end = f.Work_To[0];
    // The times of an unticked shift are not copied, even if the window still holds them. The
    // first shift has no tick and is always copied.
    if (f.Work2) {
        p.work_shift_2_start = f.Work_From[1];
        p.work_shift_2_end = f.Work_To[1];
    }
    if (f.Work3) {
        p.work_shift_3_start = f.Work_From[2];
        p.work_shift_3_end = f.Work_To[2];
    }
    p.lng_code = f.LNG;
    p.date_format_long = f.Date_Long;
    p.date_format_short = f.Date_Short;
    p.currency_format = f.Currency_Format;
    p.currency_space = f.Currency_Space;
    p.default_payment = f.Default_Payment;
    p.default_message_method = QString::number(f.SMS_Def);
    p.messages_templates = f.Msg_Template;
    p.messages_auto = f.Auto_Template;
    p.email_server = f.Email_Server;
    p.email_port = f.Email_Port;
    p.email_un = f.Email_UN;
    p.email_pw = f.Email_PW;
    p.email_from = f.Email_From;
    p.email_subject = f.Email_Subject;
    // An index outside the list, such as the initial -1, gives an empty code.
    p.email_template_code = f.Template_Files.value(f.Template_Index);
    p.bulk_sms_server = f.SMS_Server;
    p.bulk_sms_un = f.SMS_UN;
    p.bulk_sms_pw = f.SMS_PW;
    p.rpwh = f.Reception_PW;
    p.waiting_select = f.Reception_Select;
    p.waiting_profile = f.Reception_Profile;
    p.waiting_add_new = f.Reception_AddNew;
    p.vacation_days = f.Vacation_Weekly;
    p.vacation_list = f.Vacation.join(QLatin1Char(';'));
    p.noti_enabled_proc_late = f.Noti_Late;
    p.noti_val_proc_late_days = f.Noti_Late_Days;
    p.noti_enabled_proc_send = f.Noti_Send;
    p.noti_enabled_visit_oncall = f.Noti_OnCall;
    p.noti_enabled_visit_oncall_days = f.OnCall_Days;
    p.noti_enabled_server_note = f.Noti_Server;
    p.att_place = f.Att_Place;
    p.att_copy_to = f.Att_Copy_To;
    p.att_rename_to = f.Att_Rename_To;
    p.theme = f.Theme_Folders.value(f.Theme_Index, QStringLiteral("0"));
    p.theme_main_clock_style = f.Clock_Style;
    p.theme_main_clock_show = f.Clock_Show;
    p.theme_main_logo_path = f.Logo_Path;
    p.kept_elements = f.Kept_Elements;
    // What this computer could not read stays as stored unless a new one was typed.
    p.kept_protected = f.Unreadable_Stored;
    return p;
}

int Save_Fields(const Fields& f, const Picture_Change& picture) {
    // A refused save ends here, before the picture or the session is touched.
    if (Module_Users::Save_User(f.PIN, false, Profile_From_Fields(f)) != 0) return 1;

    // The picture follows the profile only once the profile is written.
    const QString target = Module_Users::Users_Folder() + f.PIN + QStringLiteral("/user_img.png");
    // A new file takes precedence over Reset when both are set.
    if (!picture.New_File.isEmpty()) {
        // Copied beside it first, so a copy that fails leaves the old picture.
        const QString copy = target + QStringLiteral(".new");
        (void)QFile::remove(copy);
        // QFile::copy does not overwrite, so a leftover ".new" file had to be removed first.
        if (QFile::copy(picture.New_File, copy)) {
            (void)QFile::remove(target);
            // QFile::rename does not overwrite either, which is why the old picture goes first. If
            // the rename fails, the copy is deleted so that no ".new" file stays behind.
            if (!QFile::rename(copy, target)) (void)QFile::remove(copy);
        }
    } else if (picture.Reset && QFile::exists(target)) {
        (void)QFile::remove(target);
    }

    App_State& st = State();
    // Editing someone else's profile leaves the running session alone. For the current user the
    // reload asks for no password and does not open the default database.
    if (f.PIN == st.User.PIN) {
        (void)Module_Users::Load_User(f.PIN, false, false, false);
        // The login's reset cleared the open database's flags; they are the same database's.
        const Current_Database& db = Module_DB::DB_State().Current;
        // An empty DB_Pin means no database is open, so there are no flags to restore. Otherwise
        // they come from the tag named after the user, "per_12" for PIN "12".
        if (!db.DB_Pin.isEmpty())
            Module_Users::Set_DB_Permissions(Module_IO::Get_Tag_Value(
                db.DB_Info_Text, QStringLiteral("per_") + f.PIN, QString()));
    }
    // The result reports the profile alone; a picture that could not be copied or removed still
    // gives 0.
    return 0;
}

}  // namespace Module_Set_User
