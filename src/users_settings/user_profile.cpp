/*
 * Turns a user profile into the hashed one-line text of its file and back. User_File_Text passes
 * every field through a Field_Writer, which notes whether a value cannot be kept, and then strips
 * the line breaks and appends the hash. Read_User_Profile takes the fields out through a
 * Field_Reader, which supplies the fallbacks, and puts the work shifts into the form the program
 * runs with. The two must agree on the encoding of each field: plain, stored text, protected,
 * number or flag. A caller that rewrites an existing profile fills kept_elements, for which
 * Kept_Elements gives the text, and kept_protected beforehand, because reading leaves both empty.
 */
#include "users_settings/user_profile.h"

#include <QDate>
#include <QTime>
#include <cmath>

#include "core/class_my_list.h"
#include "core/module_base64.h"
#include "core/module_dates.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_io_values.h"
#include "platform/secret_store.h"

namespace Module_Users {

namespace {

// The position is the link to User_Profile::vacation_days: entry 0 is Saturday and entry 6 Friday,
// for writer and reader alike. Reordering this list would move the holidays of existing files to
// other days.
const char* const Weekday_Fields[7] = {
    "vacation_saturday",  "vacation_sunday",   "vacation_monday", "vacation_tuesday",
    "vacation_wednesday", "vacation_thursday", "vacation_friday"};

// Runs parallel to Default_Titles, so both lists need the same order and length. Kept_Elements
// uses the names too.
const char* const Title_Fields[7] = {
    "def_patient_id_nick_name_title", "def_patient_id_mobile_title",
    "def_patient_id_telephone_title", "def_patient_id_email_title",
    "def_patient_id_work_title",      "def_patient_id_adress_title",
    "def_patient_id_note_title"};

const char* const Default_Titles[7] = {
    "NickName:", "Mobile:", "Telephone:", "Email:", "Work:", "Adress:", "Note:"};

QString Without_Line_Breaks(QString value) {
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

// Whether the one-line file keeps the value: the writer drops every CR and LF (any other
// break it keeps as it is).
bool Keeps_Its_Lines(const QString& value) {
    return Without_Line_Breaks(value) == value;
}

// Whether a value can be written as it stands: not markup, which would end or open an
// element, nor a CR or LF, which the one-line file drops.
bool Fits_As_It_Stands(const QString& value) {
    return !Module_IO::Holds_Markup(value) && Keeps_Its_Lines(value);
}

// Builds the fields in order; the first value that would break the file, or be read back
// changed, stops it.
class Field_Writer {
  public:
    QString Text;
    // Once false it stays false. The remaining fields are still appended, but User_File_Text then
    // discards the whole text.
    bool Ok = true;

    void Plain(const char* name, const QString& value) {
        if (!Fits_As_It_Stands(value)) Ok = false;
        Add(name, value);
    }
    // Needs no check of the value, since the Base64 alphabet holds no angle brackets, and line
    // breaks inside the original text are encoded with it.
    void Stored(const char* name, const QString& value) {
        Add(name, Module_Base64::Base64_Encode(value, false));
    }
    // A list of stored-text parts: the line breaks of stored text carry nothing, so they go.
    void Stored_Parts(const char* name, const QString& value) {
        Plain(name, Without_Line_Breaks(value));
    }
    void Protected(const char* name, const QString& value, const QMap<QString, QString>& kept) {
        const QString stored = kept.value(QString::fromLatin1(name));
        // The stored form counts only while the clear value is empty; a newly entered password
        // replaces it. The stored form goes back without being protected a second time, but it
        // must still fit the one-line file.
        if (value.isEmpty() && !stored.isEmpty()) {
            if (!Fits_As_It_Stands(stored)) Ok = false;
            Add(name, stored);
            return;
        }
        bool sealed = true;
        Add(name, Secret_Store::Protect(value, &sealed));
        if (!sealed) Ok = false;
    }
    void Number(const char* name, qint64 value) { Add(name, QString::number(value)); }
    void Flag(const char* name, bool on) {
        // Off is written out as "0" because Flag_On takes an absent field as on; leaving it out
        // would switch the setting back on at the next reading.
        Add(name, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void Elements(const QString& elements) {
        if (elements.isEmpty()) return;
        // Takes elements that are already complete, so markup is expected here. Only the opening
        // bracket and the absence of line breaks are checked.
        if (!elements.startsWith(QLatin1Char('<')) || !Keeps_Its_Lines(elements)) Ok = false;
        Text += elements + QStringLiteral("\r\n");
    }

  private:
    void Add(const char* name, const QString& value) {
        const QString n = QString::fromLatin1(name);
        // The line break after each element is temporary; User_File_Text removes it before the
        // hash is made.
        Text += QLatin1Char('<') + n + QLatin1Char('>') + value + QStringLiteral("</") + n +
                QStringLiteral(">\r\n");
    }
};

// The reading side: one field of the text with its fallback.
class Field_Reader {
  public:
    explicit Field_Reader(const QString& text) : Text(text) {}

    // A value holding markup cannot be written back, so it reads as absent.
    QString Plain(const char* name, const QString& absent = QString()) const {
        const QString v = Module_IO::Get_Tag_Value(Text, QString::fromLatin1(name), QString());
        return v.isEmpty() || Module_IO::Holds_Markup(v) ? absent : v;
    }
    QString Stored(const char* name, const QString& absent = QString()) const {
        // Goes through Plain, so a raw value with markup is dropped before decoding. The fallback
        // also applies when the decoded text is empty.
        const QString v = Module_Base64::Base64_Decode(Plain(name));
        return v.isEmpty() ? absent : v;
    }
    // A list of stored-text parts, as the writer keeps it: without line breaks.
    QString Stored_Parts(const char* name, const QString& absent = QString()) const {
        const QString v = Without_Line_Breaks(Plain(name));
        return v.isEmpty() ? absent : v;
    }
    // Whole numbers, rounded; the fallback for an empty or non-numeric value.
    qint64 Number(const char* name, qint64 absent) const {
        bool ok = false;
        const double v = Plain(name).trimmed().toDouble(&ok);
        // The limit keeps the rounded result within int, which the callers that cast it rely on. A
        // larger number gives the fallback, not the limit.
        if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return absent;
        // Halves go away from zero here: "2.5" reads as 3, and "1.6" as 2.
        return std::llround(v);
    }
    // Every value but "0" is on; absent is on.
    bool Flag_On(const char* name) const { return Plain(name, QStringLiteral("1")) != "0"; }
    // Only exactly "1" is on.
    bool Flag_One(const char* name) const { return Plain(name) == QLatin1String("1"); }

  private:
    // A reference, not a copy: the text has to outlive the reader.
    const QString& Text;
};

// True for a date as well, since Clock_Minutes accepts one.
bool Is_Time(const QString& text) {
    qint64 unused = 0;
    return Clock_Minutes(text, unused);
}

}  // namespace

bool Clock_Minutes(const QString& text, qint64& minutes) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Tried in order, the first that matches the whole text wins. Seconds are accepted but
    // dropped: "16:30:45" gives 16 * 60 + 30 = 990.
    static const char* const Formats[] = {"h:mm:ss", "h:mm",      "h:mm:ss AP",
                                          "h:mm AP", "h:mm:ssAP", "h:mmAP"};
    for (const char* f : Formats) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(f));
        if (time.isValid()) {
            minutes = time.hour() * 60 + time.minute();
            return true;
        }
    }
    QTime time;
    // Reached only when no bare time format fits. A date one day after the base day with the time
    // 01:00 gives 1440 + 60 = 1500; dates before the base day give negative days.
    const QDate day = Module_Fun::Parse_Date(t, &time);
    if (!day.isValid()) return false;
    // A date without a time counts from midnight. An invalid QTime returns -1 for hour and minute,
    // which would take 61 minutes off the result.
    if (!time.isValid()) time = QTime(0, 0);
    minutes = QDate(1899, 12, 30).daysTo(day) * 1440 + time.hour() * 60 + time.minute();
    return true;
}

std::array<QString, 6> Work_Shifts_In_Effect(std::array<QString, 6> times) {
    // An empty text is no time either, so the first shift always ends up with a start and an end.
    // The two are replaced independently: a valid start of "10:00" with an unreadable end becomes
    // "10:00" to "16:00".
    if (!Is_Time(times[0])) times[0] = QStringLiteral("08:00");
    if (!Is_Time(times[1])) times[1] = QStringLiteral("16:00");
    for (size_t i = 2; i < times.size(); ++i)
        if (!times[i].isEmpty() && !Is_Time(times[i])) times[i].clear();
    return times;
}

QString Email_Auth_Code(const QString& email, const QString& pin) {
    return Module_Hash::Email_Auth_Code(email, pin);
}

QString Read_Protected(const QString& stored, bool* failed) {
    if (failed) *failed = false;
    if (stored.isEmpty()) return {};
    // A value without the protected form is decoded and never reported as failed, even if it
    // decodes to nothing.
    if (!Secret_Store::Is_Protected(stored)) return Module_Base64::Base64_Decode(stored);
    bool ok = false;
    const QString plain = Secret_Store::Unprotect(stored, &ok);
    if (failed) *failed = !ok;
    return plain;
}

// The steps depend on their order: collect the fields, give up if one was refused, remove empty
// elements and line breaks, and hash last. A caller has to treat an empty result as a refusal and
// not write it over the existing file.
QString User_File_Text(const QString& pin, const User_Profile& p, const QString& vostid) {
    Field_Writer w;
    w.Plain("pin", pin);
    w.Stored("name", p.name);
    w.Plain("email", p.email);
    // Worked out afresh from the address and PIN being written; the profile's own email_auth is
    // ignored, so a changed address gets a matching code.
    w.Plain("email_auth", Email_Auth_Code(p.email, pin));
    w.Plain("mobile", p.mobile);
    w.Plain("pwh", p.pwh);
    w.Plain("default_db", p.default_db);
    w.Plain("lng_code", p.lng_code);
    w.Plain("lock_key", p.lock_key);
    w.Plain("lock_shift", p.lock_shift);
    w.Plain("date_format_short", p.date_format_short);
    w.Plain("date_format_long", p.date_format_long);
    w.Plain("currency_format", p.currency_format);
    w.Flag("currency_space", p.currency_space);
    w.Stored("default_payment", p.default_payment);
    w.Plain("default_message_method", p.default_message_method);
    w.Stored("email_server", p.email_server);
    w.Plain("email_port", p.email_port);
    w.Stored("email_un", p.email_un);
    w.Protected("email_pw", p.email_pw, p.kept_protected);
    w.Plain("email_template_code", p.email_template_code);
    w.Stored("email_from", p.email_from);
    w.Stored("email_subject", p.email_subject);
    w.Stored("bulk_sms_server", p.bulk_sms_server);
    w.Stored("bulk_sms_un", p.bulk_sms_un);
    w.Protected("bulk_sms_pw", p.bulk_sms_pw, p.kept_protected);
    w.Stored_Parts("messages_templates", p.messages_templates);
    w.Stored_Parts("messages_auto", p.messages_auto);
    w.Protected("rpwh", p.rpwh, p.kept_protected);
    w.Flag("waiting_select", p.waiting_select);
    w.Flag("waiting_profile", p.waiting_profile);
    w.Flag("waiting_add_new", p.waiting_add_new);
    w.Plain("work_shift_1_start", p.work_shift_1_start);
    w.Plain("work_shift_1_end", p.work_shift_1_end);
    // The start decides for the whole shift: an end without a start is not written. The third
    // shift follows the same rule.
    if (!p.work_shift_2_start.isEmpty()) {
        w.Plain("work_shift_2_start", p.work_shift_2_start);
        w.Plain("work_shift_2_end", p.work_shift_2_end);
    }
    if (!p.work_shift_3_start.isEmpty()) {
        w.Plain("work_shift_3_start", p.work_shift_3_start);
        w.Plain("work_shift_3_end", p.work_shift_3_end);
    }
    for (size_t i = 0; i < p.vacation_days.size(); ++i)
        w.Flag(Weekday_Fields[i], p.vacation_days[i]);
    w.Plain("vacation_list", p.vacation_list);
    w.Flag("noti_enabled_proc_late", p.noti_enabled_proc_late);
    w.Flag("noti_enabled_visit_oncall", p.noti_enabled_visit_oncall);
    w.Number("noti_enabled_visit_oncall_days", p.noti_enabled_visit_oncall_days);
    w.Number("noti_val_proc_late_days", p.noti_val_proc_late_days);
    w.Flag("noti_enabled_proc_send", p.noti_enabled_proc_send);
    w.Flag("noti_enabled_server_note", p.noti_enabled_server_note);
    w.Number("att_place", p.att_place);
    w.Stored("att_copy_to", p.att_copy_to);
    w.Stored("att_rename_to", p.att_rename_to);
    w.Stored("theme", p.theme);
    w.Stored("theme_main_clock_style", p.theme_main_clock_style);
    w.Flag("theme_main_clock_show", p.theme_main_clock_show);
    w.Stored("theme_main_logo_path", p.theme_main_logo_path);
    // Carries the permission string and identity titles, which no line above writes. If the caller
    // leaves kept_elements empty, they are missing from the new file.
    w.Elements(p.kept_elements);
    if (!w.Ok) return {};

    QString text = QStringLiteral(
                       "<file_type>user_info</file_type>\r\n<file_version>1</file_version>\r\n"
                       "<contents>\r\n") +
                   w.Text + QStringLiteral("\r\n</contents>");
    // Has to come before the hash, which must cover the text exactly as it is written.
    text = Module_IO::Remove_Empty_Tags(text);
    // Only the lines of this text and of stored text go: no value kept as it stands holds one.
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // The hash covers everything before its own element, with vostid joined to the end. vostid
    // itself is not added to the text, so checking the hash needs the same value again, and any
    // later change to the text makes it mismatch.
    return text + QStringLiteral("<hash>") + Module_Hash::Hash_Text(text + vostid, QString()) +
           QStringLiteral("</hash>");
}

// Does not fail as a whole: a missing or unusable field takes its fallback, so an empty text
// yields a complete default profile. Only protected fields that cannot be opened are reported,
// through unreadable when the caller passes a list.
User_Profile Read_User_Profile(const QString& text, QStringList* unreadable) {
    const Field_Reader r(text);
    User_Profile p;
    const auto protected_field = [&](const char* name) {
        bool failed = false;
        const QString v = Read_Protected(r.Plain(name), &failed);
        // The name is the same key that kept_protected uses, so a caller can keep the stored form
        // of just these fields for the next save.
        if (failed && unreadable) *unreadable << QString::fromLatin1(name);
        return v;
    };
    p.pin = r.Plain("pin");
    p.name = r.Stored("name");
    p.email = r.Plain("email");
    p.email_auth = r.Plain("email_auth");
    p.mobile = r.Plain("mobile");
    p.pwh = r.Plain("pwh");
    p.default_db = r.Plain("default_db");
    p.lng_code = r.Plain("lng_code", QStringLiteral("ar"));
    // Read as a number and turned back into text, so an empty or non-numeric value becomes "0".
    p.lock_key = QString::number(r.Number("lock_key", 0));
    p.lock_shift = QString::number(r.Number("lock_shift", 0));
    p.date_format_short = r.Plain("date_format_short", QStringLiteral("dd/mm/yyyy"));
    p.date_format_long = r.Plain("date_format_long", QStringLiteral("dddd dd/mmmm/yyyy"));
    p.currency_format = r.Plain("currency_format", QStringLiteral("###,###"));
    p.currency_space = r.Flag_On("currency_space");
    p.default_payment = r.Stored("default_payment");
    p.default_message_method = r.Plain("default_message_method", QStringLiteral("0"));
    p.email_server = r.Stored("email_server");
    p.email_port = r.Plain("email_port");
    p.email_un = r.Stored("email_un");
    p.email_pw = protected_field("email_pw");
    p.email_template_code = r.Plain("email_template_code");
    p.email_from = r.Stored("email_from");
    p.email_subject = r.Stored("email_subject");
    p.bulk_sms_server = r.Stored("bulk_sms_server");
    p.bulk_sms_un = r.Stored("bulk_sms_un");
    p.bulk_sms_pw = protected_field("bulk_sms_pw");
    p.messages_templates = r.Stored_Parts("messages_templates");
    // Five separators make six empty parts, the switch and its five texts, so an absent list still
    // has its full shape.
    p.messages_auto = r.Stored_Parts("messages_auto", QStringLiteral(";;;;;"));
    p.rpwh = protected_field("rpwh");
    p.waiting_select = r.Flag_On("waiting_select");
    p.waiting_profile = r.Flag_On("waiting_profile");
    // The waiting room acts on the number 1 alone; "2" or "1.6" (read 2) leave it off.
    p.waiting_add_new = r.Number("waiting_add_new", 0) == 1;
    // The order is start and end of each shift in turn, as Work_Shifts_In_Effect expects. An
    // absent first start becomes "08:00:00" here, while one that is present but unreadable becomes
    // "08:00" there.
    const std::array<QString, 6> shifts = Work_Shifts_In_Effect(
        {r.Plain("work_shift_1_start", QStringLiteral("08:00:00")),
         r.Plain("work_shift_1_end", QStringLiteral("16:00:00")), r.Plain("work_shift_2_start"),
         r.Plain("work_shift_2_end"), r.Plain("work_shift_3_start"), r.Plain("work_shift_3_end")});
    p.work_shift_1_start = shifts[0];
    p.work_shift_1_end = shifts[1];
    p.work_shift_2_start = shifts[2];
    p.work_shift_2_end = shifts[3];
    p.work_shift_3_start = shifts[4];
    p.work_shift_3_end = shifts[5];
    // Unlike the other flags, a weekday is a holiday only when the file says "1"; an absent one is
    // a working day.
    for (size_t i = 0; i < p.vacation_days.size(); ++i)
        p.vacation_days[i] = r.Flag_One(Weekday_Fields[i]);
    p.vacation_list = r.Plain("vacation_list");
    p.noti_enabled_proc_late = r.Flag_On("noti_enabled_proc_late");
    p.noti_enabled_visit_oncall = r.Flag_On("noti_enabled_visit_oncall");
    p.noti_enabled_visit_oncall_days =
        static_cast<int>(r.Number("noti_enabled_visit_oncall_days", 7));
    p.noti_val_proc_late_days = static_cast<int>(r.Number("noti_val_proc_late_days", 7));
    p.noti_enabled_proc_send = r.Flag_On("noti_enabled_proc_send");
    p.noti_enabled_server_note = r.Flag_On("noti_enabled_server_note");
    const QString place = r.Plain("att_place");
    // Only "0" and "2" are recognised; an absent field or another value such as "3" gives 1.
    p.att_place = place == QLatin1String("0") ? 0 : place == QLatin1String("2") ? 2 : 1;
    p.att_copy_to = r.Stored("att_copy_to");
    p.att_rename_to = r.Stored("att_rename_to", QStringLiteral("%PatientCompleteName%"));
    p.theme = r.Stored("theme", QStringLiteral("0"));
    p.theme_main_clock_style = r.Stored("theme_main_clock_style", QStringLiteral("arabic numbers"));
    p.theme_main_clock_show = r.Flag_On("theme_main_clock_show");
    p.theme_main_logo_path = r.Stored("theme_main_logo_path");
    p.per = r.Plain("per");
    // One entry is added for each title, the default where the file has none, so the list has
    // seven entries in the order of Title_Fields.
    for (int i = 0; i < 7; ++i)
        p.identity_titles << r.Plain(Title_Fields[i], QString::fromLatin1(Default_Titles[i]));
    return p;
}

QString Default_Payment_In_Effect(const User_Profile& profile, const Class_My_List& methods) {
    // The practice's method steps in only when there is exactly one. With none or several the
    // result stays empty, as there is no clear choice.
    if (profile.default_payment.isEmpty() && methods.ListCount() == 1) return methods.List(0);
    return profile.default_payment;
}

QString Kept_Elements(const QString& profile_text) {
    QString kept;
    // Takes the raw value without a fallback, so a default title is not turned into a stored one.
    // The elements are joined without line breaks, which Field_Writer::Elements requires.
    const auto keep = [&](const char* name) {
        const QString n = QString::fromLatin1(name);
        const QString value = Module_IO::Get_Tag_Value(profile_text, n, QString());
        if (value.isEmpty() || value.contains(QLatin1Char('<')) || value.contains(QLatin1Char('>')))
            return;
        kept += QLatin1Char('<') + n + QLatin1Char('>') + value + QStringLiteral("</") + n +
                QLatin1Char('>');
    };
    keep("per");
    for (const char* title : Title_Fields) keep(title);
    return kept;
}

// Some values differ on purpose from the fallbacks of Read_User_Profile, such as "en" for an empty
// language against "ar" there, so they have to be written to take effect. Fields not set here,
// such as the first work shift, are empty and come back with the reader's fallback, 08:00:00 to
// 16:00:00. The PIN is not set either; User_File_Text receives it separately.
User_Profile New_User_Profile(const QString& name, const QString& email, const QString& mobile,
                              const QString& pwh, const QString& default_db,
                              const QString& lng_code) {
    User_Profile p;
    p.name = name;
    p.email = email;
    p.mobile = mobile;
    p.pwh = pwh;
    p.default_db = default_db;
    p.lng_code = lng_code.isEmpty() ? QStringLiteral("en") : lng_code;
    p.date_format_long = QStringLiteral("yyyy/mmm/dd");
    p.date_format_short = QStringLiteral("yyyy/mm/dd");
    p.currency_format = QStringLiteral("###,###");
    p.currency_space = true;
    p.default_message_method = QStringLiteral("0");
    p.email_template_code = QStringLiteral("standard_vostrika_email_template");
    p.waiting_select = true;
    p.waiting_profile = false;
    p.waiting_add_new = false;
    p.vacation_days = {false, false, false, false, false, false, true};  // Friday
    p.noti_enabled_proc_late = true;
    p.noti_enabled_proc_send = true;
    p.noti_enabled_visit_oncall = true;
    p.noti_enabled_server_note = true;
    p.noti_val_proc_late_days = 7;
    p.noti_enabled_visit_oncall_days = 7;
    p.att_place = 1;
    p.theme = QStringLiteral("0");
    p.theme_main_clock_style = QStringLiteral("arabic numbers");
    p.theme_main_clock_show = true;
    return p;
}

}  // namespace Module_Users
