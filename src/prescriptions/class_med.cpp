#include "prescriptions/class_med.h"

#include <QStringList>

#include "core/module_base64.h"
#include "core/module_lng.h"
#include "prescriptions/med_numbers.h"

namespace {

// Appends the "first;second" entries of the text; an empty entry adds nothing.
bool Add_Pairs(const QString& entries, bool decode, Class_My_List& first, Class_My_List& second) {
    if (entries.isEmpty()) return true;
    for (const QString& entry : entries.split(QLatin1Char('#'))) {
        if (entry.isEmpty()) continue;
        const QStringList parts = entry.split(QLatin1Char(';'));
        const QString a = parts[0];
        const QString b = parts.size() > 1 ? parts[1] : QString();
        // Both lists grow together, so either has room exactly when the other has.
        if (first.ListCount() >= first.Capacity_Of()) return false;
        (void)first.AddItem(decode ? Module_Base64::Base64_Decode(a) : a);
        (void)second.AddItem(decode ? Module_Base64::Base64_Decode(b) : b);
    }
    return true;
}

void Set_Age(const QString& text, QString& limit, QString& reason) {
    const QStringList parts = text.split(QLatin1Char(';'));
    limit = parts[0];
    reason = parts.size() > 1 ? Module_Base64::Base64_Decode(parts[1]) : QString();
}

}  // namespace

void Class_Med::Reset_All() {
    Med_Name.clear();
    Med_Type.clear();
    Med_Dose.clear();
    for (QString* s :
         {&Contra_Age_Less, &Contra_Age_Less_Reason, &Contra_Age_More, &Contra_Age_More_Reason})
        s->clear();
    for (Class_My_List* l : {&Kg_Min_List, &Kg_Max_List, &Usage_List, &Contra_Health_List,
                             &Contra_Health_Reason_List, &Contra_Med_List, &Contra_Med_Reason_List})
        l->Clear();
}

bool Class_Med::Add_Med(const QString& kg_min, const QString& kg_max, const QString& usage) {
    if (Kg_Min_List.ListCount() >= Kg_Min_List.Capacity_Of()) return false;
    (void)Kg_Min_List.AddItem(kg_min);
    (void)Kg_Max_List.AddItem(kg_max);
    (void)Usage_List.AddItem(usage);
    return true;
}

bool Class_Med::Add_Contra_Health(const QString& entries) {
    return Add_Pairs(entries, true, Contra_Health_List, Contra_Health_Reason_List);
}

void Class_Med::Add_Contra_Age_Less(const QString& text) {
    Set_Age(text, Contra_Age_Less, Contra_Age_Less_Reason);
}

void Class_Med::Add_Contra_Age_More(const QString& text) {
    Set_Age(text, Contra_Age_More, Contra_Age_More_Reason);
}

bool Class_Med::Add_Contra_Med(const QString& entries) {
    return Add_Pairs(entries, false, Contra_Med_List, Contra_Med_Reason_List);
}

std::optional<QString> Class_Med::Get_Med_Contra_Health_Check(const QString& condition) const {
    return Contra_Health_Reason(Module_LNG::Translate_Back(condition));
}

std::optional<QString> Class_Med::Contra_Health_Reason(const QString& english) const {
    const QString phrase = english.trimmed();
    if (phrase.isEmpty()) return std::nullopt;
    for (int k = 0; k < Contra_Health_List.ListCount(); ++k)
        if (Contra_Health_List.List(k).contains(phrase, Qt::CaseInsensitive))
            return Contra_Health_Reason_List.List(k);
    return std::nullopt;
}

int Class_Med::Get_This_Med_For_Patient(const QString& weight) const {
    const double w = Module_Med::Med_Value(weight);
    for (int k = 0; k < Kg_Min_List.ListCount(); ++k)
        if (Module_Med::Med_Value(Kg_Min_List.List(k)) <= w &&
            w <= Module_Med::Med_Value(Kg_Max_List.List(k)))
            return k;
    return -1;
}
