#include "patient_db/module_fun_lookups.h"

#include <QTime>
#include <algorithm>
#include <optional>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/money.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"

namespace Module_Fun {

namespace {

int Teeth_Count(const QString& teeth) {
    int count = 0;
    for (const QString& tooth : teeth.split(u'.'))
        if (!tooth.isEmpty() && Record_Values::Is_Number(tooth)) ++count;
    return count == 0 ? 1 : count;
}

// Minutes since midnight of a time text; none when it is no time.
std::optional<int> Minute_Of(const QString& text) {
    const QString hms = Record_Values::Time_To_HMS(text);
    if (hms.isEmpty()) return std::nullopt;
    const QTime t = QTime::fromString(hms, QStringLiteral("hh:mm:ss"));
    if (!t.isValid()) return std::nullopt;
    return t.msecsSinceStartOfDay() / 60000;
}

}  // namespace

bool Payer_In_Use(const QString& payer_id) {
    // An empty identifier would match every patient without a payer.
    if (payer_id.isEmpty()) return false;
    const int count = Module_Profile::Patient_Count();
    for (int i = 0; i < count; ++i)
        if (Module_Profile::Patient(i)->Patient_Deal_Payer == payer_id) return true;
    return false;
}

QString Get_Payer_Name(const QString& payer_id) {
    const Practice_Settings& s = State().Settings;
    const int at = s.Payer_ID_List.Search_For(payer_id);
    return at < 0 ? QString() : s.Payer_Name_List.List(at);
}

int Find_Patient_Att_Index(const QString& patient_index, const QString& att_in) {
    bool ok = false;
    const int index = patient_index.trimmed().toInt(&ok);
    const Class_Patient_Info* p = ok ? Module_Profile::Patient(index) : nullptr;
    return p ? p->Get_Att_Index_By_IN(att_in) : -1;
}

void Fill_LAB_List(QStringList& numbers, QStringList& names) {
    const Practice_Settings& s = State().Settings;
    numbers.clear();
    names.clear();
    for (int i = 0; i < s.LAB_ID_List.ListCount(); ++i) {
        numbers << s.LAB_ID_List.List(i);
        names << s.LAB_Name_List.List(i);
    }
}

qint16 Get_LAB_Index(const QString& lab_id) {
    const Class_My_List& ids = State().Settings.LAB_ID_List;
    // The catalogue holds at most 30,001 entries, so every position fits.
    for (int i = 0; i < ids.ListCount(); ++i)
        if (ids.List(i) == lab_id) return qint16(i);
    return -1;
}

QString Get_LAB_Name(const QString& lab_id, const QString& default_value) {
    const qint16 at = Get_LAB_Index(lab_id);
    return at < 0 ? default_value : State().Settings.LAB_Name_List.List(at);
}

QString Get_Proc_Default_Price(const QString& proc_name, const QString& teeth) {
    const Practice_Settings& s = State().Settings;
    for (int i = 0; i < s.Proc_Name_List.ListCount(); ++i) {
        if (s.Proc_Name_List.List(i).compare(proc_name, Qt::CaseInsensitive) != 0) continue;
        const QString text = s.Proc_Price_List.List(i);
        const QString trimmed = text.trimmed();
        // An unpriced entry gives way to a later one of the same name; so does a price that
        // is no number (the catalogue reads one as "0"), so the agreement's save never
        // meets a price it refuses.
        const std::optional<Money> price = Money::Read(text);
        if (trimmed.isEmpty() || trimmed == QLatin1String("0") || !price) continue;
        if (s.Proc_Price_For_All_List.List(i) == QLatin1String("1")) return text;
        return (*price * Money(Teeth_Count(teeth))).Text();
    }
    return QStringLiteral("0");
}

bool Proc_Flag(const QString& proc_name) {
    const Practice_Settings& s = State().Settings;
    const int at = s.Proc_Name_List.Search_For(proc_name.toLower());
    return at >= 0 && s.Proc_LAB_List.List(at) == QLatin1String("1");
}

QString Proc_List_Text(const QString& list, const QString& default_value) {
    QStringList names;
    for (const QString& record : list.split(u'#'))
        names << Module_Base64::Base64_Decode(record.section(u';', 0, 0));
    const QString text = names.join(QStringLiteral(" + "));
    return text.isEmpty() ? default_value : text;
}

QString Visit_Minutes(int patient_index, int visit_index) {
    const Class_Patient_Info* p = Module_Profile::Patient(patient_index);
    if (!p) return {};
    const std::optional<int> start = Minute_Of(p->Get_Visit_Time(visit_index));
    const std::optional<int> end = Minute_Of(p->Get_Visit_Time_To(visit_index));
    if (!start || !end) return {};
    // Negative when the end lies before the start; the advanced search compares the sign.
    return QString::number(*end - *start);
}

int Count_Server_Notes() {
    const int count = Module_Profile::Patient_Count();
    int notes = 0;
    for (int i = 0; i < count; ++i) {
        const Class_Patient_Info* p = Module_Profile::Patient(i);
        if (!p->Cloud_Server_Note.isEmpty() && p->Cloud_Server_Note_Show != QLatin1String("1"))
            ++notes;
    }
    return notes;
}

}  // namespace Module_Fun
