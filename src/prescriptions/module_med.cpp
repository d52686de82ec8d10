/*
 * Holds the medication catalogue and answers questions about it by index. Med_Load_All fills it
 * from the files of the medication folder; the getters then read one record each, and
 * Med_Contra_Text compares a record's age limits and health conditions with a patient. Texts are
 * kept decoded but untranslated, so translation happens when a line is built or by the caller.
 * Each load replaces the records, so indexes and references taken before it must not be used after
 * it.
 */
#include "prescriptions/module_med.h"

#include <QDir>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/medication_file.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"

namespace Module_Med {

namespace {

std::vector<Class_Med>& Array() {
    return State().Slot<Med_Catalogue>().Med_Array;
}

const QString CRLF = QStringLiteral("\r\n");

// The line break goes in front of a line that follows another, so the result neither starts nor
// ends with one.
void Add_Line(QString& result, const QString& line) {
    if (!result.isEmpty()) result += CRLF;
    result += line;
}

// "Age less than 12", and ": " with the translated reason when it has one.
QString Age_Line(const char* words, const QString& limit, const QString& reason) {
    QString line = Module_LNG::Translate(QString::fromLatin1(words)) + QLatin1Char(' ') + limit;
    if (!reason.isEmpty()) line += QStringLiteral(": ") + Module_LNG::Translate(reason);
    return line;
}

}  // namespace

QString Med_Folder() {
    return State().Data_Root + QStringLiteral("med/");
}

void Med_Load_All() {
    // The folder listing is one list of names, as much as the list holds.
    const QStringList names = QDir(Med_Folder()).entryList(QDir::Files, QDir::Name);
    std::vector<Class_Med>& meds = Array();
    meds.clear();
    const qsizetype count = std::min<qsizetype>(names.size(), Class_My_List::Max_Items);
    for (qsizetype k = 0; k < count; ++k) {
        const QString& name = names[k];
        const QString text = Module_IO::Read_File(Med_Folder() + name, true, true);
        Med_File file;
        // Parsing comes before the record is added, so a skipped file leaves no gap: of three
        // files with the second refused, the third gets index 1.
        if (Module_Med_File::Parse(text, file) != Module_Med_File::Check::Ok) continue;
        Class_Med& m = meds.emplace_back();
        m.Med_FN = name;
        m.Reset_All();
        m.Med_Name = Module_Base64::Base64_Decode(file.Name);
        m.Med_Type = Module_Base64::Base64_Decode(file.Type);
        m.Med_Dose = Module_Base64::Base64_Decode(file.Dose);
        // The contraindications are handed over in the file's own form, whereas the usage texts
        // below are decoded first.
        m.Add_Contra_Age_Less(file.Contra_Age_Less);
        m.Add_Contra_Age_More(file.Contra_Age_More);
        (void)m.Add_Contra_Health(file.Contra_Health);
        (void)m.Add_Contra_Med(file.Contra_Med);
        for (const Med_File_Range& r : file.Ranges)
            (void)m.Add_Med(r.Kg_Min, r.Kg_Max, Module_Base64::Base64_Decode(r.Usage));
    }
}

int Med_Count() {
    return int(Array().size());
}

const Class_Med& Med(int index) {
    // at() throws std::out_of_range for a bad index; -1 becomes a huge number in the cast and
    // throws as well.
    return Array().at(size_t(index));
}

QString Med_File_Name(int index) {
    return Med(index).Med_FN;
}

QString Med_Name(int index) {
    return Med(index).Med_Name;
}

QString Med_Type(int index) {
    return Med(index).Med_Type;
}

QString Med_Dose(int index) {
    return Med(index).Med_Dose;
}

QString Med_Usage(int index, int range) {
    return Med(index).Get_Med_Usage(range);
}

int Med_Usage_Index(const QString& weight, int index) {
    if (!Is_Med_Number(weight)) return -1;
    return Med(index).Get_This_Med_For_Patient(weight);
}

QString Med_Contra_Text(int index, const QString& age, const QStringList& conditions) {
    return Med_Contra_Text(index, age, Prepare_Conditions(conditions));
}

// Both lists grow together, so the same position in Shown and English means the same condition;
// Med_Contra_Text relies on that.
Patient_Conditions Prepare_Conditions(const QStringList& conditions) {
    Patient_Conditions out;
    for (const QString& condition : conditions) {
        const QString c = condition.toLower();
        out.Shown << Module_LNG::Translate(c);
        out.English << Module_LNG::Translate_Back(c);
    }
    return out;
}

QString Med_Contra_Text(int index, const QString& age, const Patient_Conditions& conditions) {
    const Class_Med& m = Med(index);
    QString result;
    const QString less = m.Get_Med_Contra_AgeLess();
    const QString more = m.Get_Med_Contra_AgeMore();
    // A limit that is no number counts as not set, so it gives neither an age line nor the "Age
    // not recorded" line.
    const bool less_set = Is_Med_Number(less);
    const bool more_set = Is_Med_Number(more);
    if (Is_Med_Number(age)) {
        const double years = Med_Value(age);
        // Both limits include the limit itself: at age 12 a lower limit of 12 gives "Age less than
        // 12", and at 65 an upper limit of 65 gives its line too.
        if (less_set && years <= Med_Value(less))
            Add_Line(result, Age_Line("Age less than", less, m.Get_Med_Contra_AgeLess_Reason()));
        if (more_set && years >= Med_Value(more))
            Add_Line(result, Age_Line("Age more than", more, m.Get_Med_Contra_AgeMore_Reason()));
    } else if (less_set || more_set) {
        Add_Line(result, Module_LNG::Translate(QStringLiteral("Age not recorded")));
    }
    if (m.Get_Med_Contra_Health_Count() == 0) return result;
    for (qsizetype k = 0; k < conditions.English.size(); ++k) {
        const std::optional<QString> reason = m.Contra_Health_Reason(conditions.English[k]);
        // No value means the condition does not matter for this medication; an empty reason still
        // counts and gives the condition's name alone.
        if (!reason) continue;
        QString line = conditions.Shown[k];
        if (!reason->isEmpty()) line += QStringLiteral(": ") + Module_LNG::Translate(*reason);
        Add_Line(result, line);
    }
    return result;
}

}  // namespace Module_Med
