#pragma once

#include <QString>
#include <optional>

#include "core/class_my_list.h"

// One medication of the catalogue in memory: name, type and dose, the weight ranges with
// their usage texts, and the contraindications by health condition, by age and by other
// medication. Filled by the catalogue loader and only read afterwards.
class Class_Med {
  public:
    QString Med_Name;
    QString Med_Type;
    QString Med_Dose;
    // The bare file name inside med/.
    QString Med_FN;

    // Empties everything but Med_FN.
    void Reset_All();
    // False when a list is full (nothing of that range is added then).
    bool Add_Med(const QString& kg_min, const QString& kg_max, const QString& usage);
    // "condition;reason" entries (stored text) joined by "#". An entry without ";" is a
    // condition with an empty reason; an empty entry is skipped. False when a list is full.
    bool Add_Contra_Health(const QString& entries);
    // "limit;reason" with the reason in stored text; a missing part stays "".
    void Add_Contra_Age_Less(const QString& text);
    void Add_Contra_Age_More(const QString& text);
    // Like Add_Contra_Health with both parts kept as they are.
    bool Add_Contra_Med(const QString& entries);

    int Get_Med_Name_Count() const { return Kg_Min_List.ListCount(); }
    int Get_Med_Kg_Min_Count() const { return Kg_Min_List.ListCount(); }
    QString Get_Med_Kg_Min(int index) const { return Kg_Min_List.List(index); }
    int Get_Med_Kg_Max_Count() const { return Kg_Max_List.ListCount(); }
    QString Get_Med_Kg_Max(int index) const { return Kg_Max_List.List(index); }
    QString Get_Med_Usage(int index) const { return Usage_List.List(index); }
    int Get_Med_Contra_Health_Count() const { return Contra_Health_List.ListCount(); }
    QString Get_Med_Contra_Health(int index) const { return Contra_Health_List.List(index); }
    QString Get_Med_Contra_Health_Reason(int index) const {
        return Contra_Health_Reason_List.List(index);
    }
    // The reason of the first stored condition that contains the English form of the name
    // (ignoring case), "" when its reason is empty; nullopt when none matches. An empty
    // name matches nothing.
    std::optional<QString> Get_Med_Contra_Health_Check(const QString& condition) const;
    // The same for a name already in its English form.
    std::optional<QString> Contra_Health_Reason(const QString& english) const;
    QString Get_Med_Contra_AgeLess() const { return Contra_Age_Less; }
    QString Get_Med_Contra_AgeLess_Reason() const { return Contra_Age_Less_Reason; }
    QString Get_Med_Contra_AgeMore() const { return Contra_Age_More; }
    QString Get_Med_Contra_AgeMore_Reason() const { return Contra_Age_More_Reason; }
    int Get_Med_Contra_Med_Count() const { return Contra_Med_List.ListCount(); }
    QString Get_Med_Contra_Med(int index) const { return Contra_Med_List.List(index); }
    QString Get_Med_Contra_Med_Reason(int index) const {
        return Contra_Med_Reason_List.List(index);
    }
    // The first range, in file order, whose bounds hold the weight (both inclusive, each
    // read as the number at its start); -1 when none.
    int Get_This_Med_For_Patient(const QString& weight) const;

  private:
    Class_My_List Kg_Min_List, Kg_Max_List, Usage_List;
    Class_My_List Contra_Health_List, Contra_Health_Reason_List;
    QString Contra_Age_Less, Contra_Age_Less_Reason;
    QString Contra_Age_More, Contra_Age_More_Reason;
    Class_My_List Contra_Med_List, Contra_Med_Reason_List;
};
