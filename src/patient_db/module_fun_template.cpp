#include "patient_db/module_fun_template.h"

#include <QDate>
#include <iterator>
#include <optional>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"

namespace Module_Fun {

namespace {

enum class Key {
    UserName,
    PatientFirstName,
    PatientFatherName,
    PatientNickName,
    PatientSurname,
    PatientCompleteName,
    PatientMobile,
    PatientTelephone,
    PatientGender,
    PatientAge,
    PatientEmail,
    PatientWork,
    PatientBirthday,
    PatientAdress,
    PatientID,
    PatientIN,
    TotalDeal,
    Payment,
    Rest,
    LocalCurrency,
    VisitDate,
    VisitDateDayName,
    VisitTime,
    VisitPay,
    VisitNextAppointment,
    VisitNextAppointmentTime,
    VisitNextAppointmentDays,
    VisitNextAppointmentDayName,
    NextAppointment,
    NextAppointmentTime,
    TodayDate,
    TodayDay,
    TodayMonth,
    TodayYear,
    TodayHour,
    TodayMinute,
    TodaySecond,
    PatientWeight,
    PatientHeight,
    UniqueID,
};

struct Word {
    QLatin1StringView Text;
    Key Id;
};

#define WORD(name) \
    { QLatin1StringView(#name), Key::name }
const Word Words[] = {
    WORD(UserName),
    WORD(PatientFirstName),
    WORD(PatientFatherName),
    WORD(PatientNickName),
    WORD(PatientSurname),
    WORD(PatientCompleteName),
    WORD(PatientMobile),
    WORD(PatientTelephone),
    WORD(PatientGender),
    WORD(PatientAge),
    WORD(PatientEmail),
    WORD(PatientWork),
    WORD(PatientBirthday),
    WORD(PatientAdress),
    WORD(PatientID),
    WORD(PatientIN),
    WORD(TotalDeal),
    WORD(Payment),
    WORD(Rest),
    WORD(LocalCurrency),
    WORD(VisitDate),
    WORD(VisitDateDayName),
    WORD(VisitTime),
    WORD(VisitPay),
    WORD(VisitNextAppointment),
    WORD(VisitNextAppointmentTime),
    WORD(VisitNextAppointmentDays),
    WORD(VisitNextAppointmentDayName),
    WORD(NextAppointment),
    WORD(NextAppointmentTime),
    WORD(TodayDate),
    WORD(TodayDay),
    WORD(TodayMonth),
    WORD(TodayYear),
    WORD(TodayHour),
    WORD(TodayMinute),
    WORD(TodaySecond),
    WORD(PatientWeight),
    WORD(PatientHeight),
    WORD(UniqueID),
};
#undef WORD
static_assert(std::size(Words) == 40);

constexpr qsizetype Longest_Word = 27;  // "VisitNextAppointmentDayName"

std::optional<Key> Key_Of(QStringView word) {
    if (word.isEmpty() || word.size() > Longest_Word) return std::nullopt;
    for (const Word& w : Words)
        if (word.compare(w.Text, Qt::CaseInsensitive) == 0) return w.Id;
    return std::nullopt;
}

QDate Date_Of(const QString& text) {
    return text.trimmed().isEmpty() ? QDate() : Parse_Date(text);
}

// The short day name of a date, Sunday first as Weekday_Short_Name counts.
QString Day_Name(const QDate& date) {
    return Weekday_Short_Name(date.dayOfWeek() % 7 + 1);
}

// The values of one call: a patient (null outside the table), a visit and one moment.
class Filler {
  public:
    Filler(int patient_index, int visit_index, const QDateTime& now)
        : Patient(Module_Profile::Patient(patient_index)),
          Patient_Index(patient_index),
          Visit_Index(visit_index),
          Now(now) {}

    // The value of the placeholder; none when it cannot be made.
    std::optional<QString> Value(Key key) {
        switch (key) {
            case Key::UserName:
                return State().User.Name;
            case Key::PatientID:
                return QString::number(Patient_Index);
            case Key::LocalCurrency:
                return Module_LNG::Translate(State().Settings.currency);
            case Key::TodayDate:
                return QStringLiteral("%1/%2/%3")
                    .arg(Now.date().day())
                    .arg(Now.date().month())
                    .arg(Now.date().year());
            case Key::TodayDay:
                return QString::number(Now.date().day());
            case Key::TodayMonth:
                return QString::number(Now.date().month());
            case Key::TodayYear:
                return QString::number(Now.date().year());
            case Key::TodayHour:
                return QString::number(Now.time().hour());
            case Key::TodayMinute:
                return QString::number(Now.time().minute());
            case Key::TodaySecond:
                return QString::number(Now.time().second());
            case Key::UniqueID:
                // One number per call, taken only when the template asks for it.
                if (!Unique_ID) Unique_ID = New_IN(QStringLiteral("sms unique id"));
                return *Unique_ID;
            default:
                break;
        }
        const bool visit_key = key >= Key::VisitDate && key <= Key::VisitNextAppointmentDayName;
        if (visit_key && Visit_Index == -1) return QString();
        if (!Patient) return std::nullopt;
        const Class_Patient_Info& p = *Patient;
        switch (key) {
            case Key::PatientFirstName:
                return p.Patient_ID_First_Name;
            case Key::PatientFatherName:
                return p.Patient_ID_Father_Name;
            case Key::PatientNickName:
                return p.Patient_ID_Nick_Name;
            case Key::PatientSurname:
                return p.Patient_ID_Sur_Name;
            case Key::PatientCompleteName:
                return p.Patient_ID_Complete_Name();
            case Key::PatientMobile:
                return p.Patient_ID_Mobile.Get();
            case Key::PatientTelephone:
                return p.Patient_ID_Telephone.Get();
            case Key::PatientGender:
                // Stored as the words "male" and "female", shown as the user reads them.
                return Module_LNG::Translate(p.Patient_ID_Gender.Get());
            case Key::PatientAge:
                return QString::number(
                    int(Age_From_Birth(p.Patient_ID_Birthday, false, Now.date())));
            case Key::PatientEmail:
                return p.Patient_ID_Email;
            case Key::PatientWork:
                return p.Patient_ID_work;
            case Key::PatientBirthday:
                return p.Patient_ID_Birthday.Get();
            case Key::PatientAdress:
                return p.Patient_ID_Adress;
            case Key::PatientIN:
                return p.Patient_PIN.Get();
            case Key::TotalDeal:
                return p.Get_Deal_Total().Text();
            case Key::Payment:
                return p.Get_Deal_Payed().Text();
            case Key::Rest:
                return (p.Get_Deal_Total() - p.Get_Deal_Payed()).Text();
            case Key::NextAppointment:
            case Key::NextAppointmentTime: {
                const int last = p.Get_Visit_Count().toInt() - 1;
                if (last < 0) return QString();
                return key == Key::NextAppointment ? p.Get_Visit_Next(last)
                                                   : p.Get_Visit_Time(last);
            }
            case Key::PatientWeight:
                return p.Health_Weight.Get();
            case Key::PatientHeight:
                return p.Health_Height.Get();
            default:
                return Visit_Value(key);
        }
    }

  private:
    std::optional<QString> Visit_Value(Key key) const {
        // A position that is no visit reads as an empty visit.
        const Class_Patient_Info& p = *Patient;
        const int v = Visit_Index;
        switch (key) {
            case Key::VisitDate:
                return p.Get_Visit_Date(v);
            case Key::VisitTime:
                return p.Get_Visit_Time(v);
            case Key::VisitPay: {
                const QString pay = p.Get_Visit_Pay(v);
                return pay.isEmpty() ? QStringLiteral("0") : pay;
            }
            case Key::VisitNextAppointment:
                return p.Get_Visit_Next(v);
            case Key::VisitNextAppointmentTime:
                return p.Get_Visit_Next_Time(v);
            case Key::VisitDateDayName: {
                const QDate date = Date_Of(p.Get_Visit_Date(v));
                if (!date.isValid()) return std::nullopt;
                return Day_Name(date);
            }
            case Key::VisitNextAppointmentDayName: {
                const QDate next = Date_Of(p.Get_Visit_Next(v));
                if (!next.isValid()) return std::nullopt;
                return Day_Name(next);
            }
            case Key::VisitNextAppointmentDays: {
                const QDate date = Date_Of(p.Get_Visit_Date(v));
                const QDate next = Date_Of(p.Get_Visit_Next(v));
                if (!date.isValid() || !next.isValid()) return std::nullopt;
                return QString::number(date.daysTo(next));
            }
            default:
                return std::nullopt;
        }
    }

    const Class_Patient_Info* Patient;
    int Patient_Index;
    int Visit_Index;
    QDateTime Now;
    std::optional<QString> Unique_ID;
};

bool Drops_From_File_Name(QChar c) {
    const QChar::Category k = c.category();
    return k == QChar::Other_Control || k == QChar::Separator_Line ||
           k == QChar::Separator_Paragraph;
}

}  // namespace

QString Fill_Template(const QString& text, int patient_index, int visit_index,
                      const QDateTime& now) {
    Filler filler(patient_index, visit_index, now.isValid() ? now : Record_Values::Now());
    const QChar mark(u'%');
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(mark, at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(mark, open + 1);
        if (close < 0) {
            out += QStringView(text).mid(at);
            break;
        }
        out += QStringView(text).mid(at, open - at);
        if (const std::optional<Key> key =
                Key_Of(QStringView(text).mid(open + 1, close - open - 1))) {
            if (const std::optional<QString> value = filler.Value(*key)) {
                out += *value;
                at = close + 1;
                continue;
            }
        }
        // Not replaced: the closing "%" may still open the next placeholder.
        out += mark;
        at = open + 1;
    }
    return out;
}

QString Clean_File_Name(const QString& name) {
    QString plain;
    plain.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == u'/' || c == u'\\') {
            plain += u'_';
        } else if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            plain += c;
            plain += name[++i];
        } else if (!c.isSurrogate() && !Drops_From_File_Name(c)) {
            plain += c;
        }
    }
    // A leading dot would hide the file, or make "." and "..".
    plain = plain.trimmed();
    while (plain.startsWith(u'.')) plain = plain.mid(1).trimmed();

    // Whole characters only, so a pair is never cut in half.
    qsizetype end = 0;
    int bytes = 0;
    while (end < plain.size()) {
        const qsizetype step = plain[end].isHighSurrogate() ? 2 : 1;
        const int size = int(QStringView(plain).mid(end, step).toUtf8().size());
        if (bytes + size > File_Name_Max_Bytes) break;
        bytes += size;
        end += step;
    }
    plain = plain.left(end).trimmed();
    return plain.isEmpty() ? QStringLiteral("file") : plain;
}

QString Fill_Template_File_Name(const QString& text, int patient_index, int visit_index,
                                const QDateTime& now) {
    return Clean_File_Name(Fill_Template(text, patient_index, visit_index, now));
}

}  // namespace Module_Fun
