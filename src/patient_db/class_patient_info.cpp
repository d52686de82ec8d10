#include "patient_db/class_patient_info.h"

#include <QStringList>
#include <initializer_list>

#include "core/module_in.h"
#include "core/module_lng.h"
#include "patient_db/record_values.h"

namespace {

using Visit_Column = Class_Patient_Info::Visit_Column;
using Proc_Column = Class_Patient_Info::Proc_Column;
using Deal_Column = Class_Patient_Info::Deal_Column;
using Att_Column = Class_Patient_Info::Att_Column;

bool In(const Class_Small_List& list, int index) {
    return index >= 0 && index < list.ListCount();
}

QString Item(const Class_Small_List& list, int index) {
    return In(list, index) ? list.List(index) : QString();
}

// Separators a visit column's value must not carry into the file; nullptr: stored text.
const char* Visit_Separators(Visit_Column c) {
    switch (c) {
        case Visit_Column::create_VostID_Name:
        case Visit_Column::create_UN:
        case Visit_Column::Last_change_VostID_Name:
        case Visit_Column::Last_change_UN:
        case Visit_Column::Pay_Note:
        case Visit_Column::Note:
        case Visit_Column::Complain:
        case Visit_Column::Presc:
        case Visit_Column::Presc_Show:
        case Visit_Column::Next_Note:
        case Visit_Column::Next_OnCall_Note:
            return nullptr;
        case Visit_Column::IN:
            return Separators_IN_List;
        default:
            return Separators_None;
    }
}

const char* Proc_Separators(Proc_Column c) {
    switch (c) {
        case Proc_Column::Name:
        case Proc_Column::note:
        case Proc_Column::Lab_Name:
        case Proc_Column::Lab_Proc:
        case Proc_Column::Lab_Note:
            return nullptr;
        default:
            return Separators_Proc_Entry;
    }
}

const char* Deal_Separators(Deal_Column c) {
    switch (c) {
        case Deal_Column::Proc:
        case Deal_Column::Status:
        case Deal_Column::Note:
            return nullptr;
        case Deal_Column::IN:
            return Separators_IN_List;
        default:
            return Separators_None;
    }
}

const char* Att_Separators(Att_Column c) {
    switch (c) {
        case Att_Column::IN:
            return Separators_IN_List;
        case Att_Column::Points:
        case Att_Column::Date:
        case Att_Column::UserIN:
        case Att_Column::Teeth_Visible:
        case Att_Column::Teeth_Target:
            return Separators_None;
        default:
            return nullptr;
    }
}

QString Clean(const QString& value, const char* separators) {
    return separators ? Plain_Text(value, separators) : value;
}

QString Number_Or_Zero(const QString& text) {
    return text.isEmpty() || !Record_Values::Is_Number(text) ? QStringLiteral("0") : text;
}

}  // namespace

QString Class_Patient_Info::Full_List_Text() {
    return QStringLiteral(
        "This patient already has 301 items of this kind, the most a patient file can keep.");
}

void Class_Patient_Info::Reset_All() {
    const Plain_Value pin = Patient_PIN;
    const QString fn = Patient_FN;
    const File_Text data = File_Data;
    const bool hash_error = Hash_Error;
    *this = Class_Patient_Info();
    Patient_PIN = pin;
    Patient_FN = fn;
    File_Data = data;
    Hash_Error = hash_error;
}

void Class_Patient_Info::Reset_Visits() {
    for (Class_Small_List& column : Visit_Cols) column.Clear();
    Visit_Items.clear();
}

QString Class_Patient_Info::Patient_ID_Complete_Name() const {
    QString name = Patient_ID_First_Name;
    if (!Patient_ID_Father_Name.isEmpty()) name += QLatin1Char(' ') + Patient_ID_Father_Name;
    if (!Patient_ID_Sur_Name.isEmpty()) name += QLatin1Char(' ') + Patient_ID_Sur_Name;
    return name;
}

void Class_Patient_Info::Fast_Search_Srtring_Create() {
    QStringList parts{
        Patient_ID_Complete_Name(), Patient_ID_First_Name + QLatin1Char(' ') + Patient_ID_Sur_Name,
        Patient_ID_Birthday,        Patient_ID_Mobile,
        Patient_ID_Mobile_Note,     Patient_ID_Telephone,
        Patient_ID_Telephone_Note,  Cloud_Server_Note};
    for (int i = 0; i < Get_Tag_Count(); ++i) parts << Get_TAG_Title(i);
    parts << Health_Height << Health_Weight << Patient_Deal_Note_Total << Patient_ID_Adress
          << Patient_ID_Email << Patient_ID_Note;
    const int atts = Att_Cols[int(Att_Column::IN)].ListCount();
    for (int i = 0; i < atts; ++i) {
        parts << Get_Att_Title(i) << Get_Att_Note(i) << Get_Att_Type(i)
              << Module_LNG::Translate(Get_Att_Type(i)) << Get_Att_Original_Name(i);
    }
    for (int i = 0; i < Get_Deal_Count(); ++i) parts << Get_Deal_Date(i) << Get_Deal_Note(i);
    for (int i = 0; i < Get_Health_Count(); ++i) parts << Get_Health_Name(i) << Get_Health_Note(i);
    const int visits = Visit_Cols[int(Visit_Column::IN)].ListCount();
    for (int i = 0; i < visits; ++i) parts << Get_Visit_Complain(i) << Get_Visit_Date(i);
    Fast_Search_String = parts.join(QLatin1Char(' '));
}

// ---- visits ----

bool Class_Patient_Info::Has_Visit(int index) const {
    return In(Visit_Cols[int(Visit_Column::IN)], index);
}

QString Class_Patient_Info::Get_Visit_Count() const {
    return QString::number(Visit_Cols[int(Visit_Column::IN)].ListCount());
}

QString Class_Patient_Info::Get_Visit_Next_Last_Date() const {
    return Get_Visit_Next(Get_Visit_Count().toInt() - 1);
}

bool Class_Patient_Info::Has_App_In_Date_without_Visit(const QString& date) const {
    const QString day = Record_Values::Date_To_YMD(date);
    if (day.isEmpty()) return false;
    const int visits = Get_Visit_Count().toInt();
    bool booked = false;
    for (int v = 0; v < visits; ++v) {
        if (Get_Visit_Date(v) == day) return false;
        if (!booked && Get_Visit_Next(v) == day) booked = true;
    }
    return booked;
}

QString Class_Patient_Info::Get_Visit(Visit_Column column, int Visit_Index) const {
    if (!Has_Visit(Visit_Index) || column == Visit_Column::Count) return {};
    const QString value = Visit_Cols[int(column)].List(Visit_Index);
    switch (column) {
        case Visit_Column::create_Date:
        case Visit_Column::Last_change_Date:
        case Visit_Column::Next:
            return Record_Values::Date_To_YMD(value);
        case Visit_Column::Pay:
        case Visit_Column::Next_Period:
            return Number_Or_Zero(value);
        default:
            return value;
    }
}

void Class_Patient_Info::Set_Visit(Visit_Column column, int Visit_Index, const QString& value) {
    if (!Has_Visit(Visit_Index) || column == Visit_Column::Count ||
        column == Visit_Column::Next_Period_Time)
        return;
    const bool date = column == Visit_Column::create_Date ||
                      column == Visit_Column::Last_change_Date || column == Visit_Column::Next;
    QString v = date ? Record_Values::Date_To_YMD(value)  // CR LF means today
                     : Clean(value, Visit_Separators(column));
    switch (column) {
        case Visit_Column::Next_Time:
            if (!v.isEmpty()) {
                v = Record_Values::Time_To_HMS(v);
                if (v.isEmpty()) v = QStringLiteral("00:00:00");
            }
            break;
        case Visit_Column::Next_Period: {
            v = Number_Or_Zero(v);
            const QString next_time = Visit_Cols[int(Visit_Column::Next_Time)].List(Visit_Index);
            if (!next_time.isEmpty()) {
                Visit_Cols[int(Visit_Column::Next_Period_Time)].Set_List(
                    Visit_Index, Record_Values::Add_Minutes(next_time, v.toDouble()));
            }
            break;
        }
        default:
            break;
    }
    Visit_Cols[int(column)].Set_List(Visit_Index, v);
}

int Class_Patient_Info::Add_Visit() {
    if (Visit_Cols[int(Visit_Column::IN)].ListCount() >= Class_Small_List::Max_Items) return -1;
    for (Class_Small_List& column : Visit_Cols) {
        // The columns grow together, so none can be full while the IN column is not.
        (void)column.AddItem(QString());
    }
    const int position = Visit_Cols[int(Visit_Column::IN)].ListCount() - 1;
    Visit_Items.resize(size_t(position));  // never longer than the visits
    Visit_Items.emplace_back();
    return position;
}

int Class_Patient_Info::Get_Visit_Proc_Count(int Visit_Indx) const {
    if (!Has_Visit(Visit_Indx)) return 0;
    return Visit_Items[size_t(Visit_Indx)].Proc[int(Proc_Column::IN)].ListCount();
}

QString Class_Patient_Info::Get_Visit_Proc(Proc_Column column, int Visit_Index,
                                           int Proc_Index) const {
    if (!Has_Visit(Visit_Index) || column == Proc_Column::Count) return {};
    const Visit_Lists& lists = Visit_Items[size_t(Visit_Index)];
    if (!In(lists.Proc[int(Proc_Column::IN)], Proc_Index)) return {};
    return lists.Proc[int(column)].List(Proc_Index);
}

bool Class_Patient_Info::Add_Visit_Proc(int Visit_Indx, const QString& Proc_Name,
                                        const QString& Proc_Teeth, const QString& Proc_note,
                                        const QString& Lab_Send, const QString& Lab_Recieve,
                                        const QString& Lab_DateDone, const QString& Lab_IsDone,
                                        const QString& Lab_LabID, const QString& Lab_Name,
                                        const QString& Lab_Proc, const QString& Lab_Teeth,
                                        const QString& Lab_Price, const QString& Lab_Payed,
                                        const QString& Lab_Note, const QString& Proc_ID) {
    if (!Has_Visit(Visit_Indx)) return false;
    Visit_Lists& lists = Visit_Items[size_t(Visit_Indx)];
    if (lists.Proc[int(Proc_Column::IN)].ListCount() >= Class_Small_List::Max_Items) return false;
    const QString id =
        Proc_ID.isEmpty() ? Module_Fun::New_IN(QStringLiteral("visit procedure id")) : Proc_ID;
    const std::initializer_list<std::pair<Proc_Column, const QString*>> values = {
        {Proc_Column::IN, &id},
        {Proc_Column::Name, &Proc_Name},
        {Proc_Column::Teeth, &Proc_Teeth},
        {Proc_Column::note, &Proc_note},
        {Proc_Column::Lab_ID, &Lab_LabID},
        {Proc_Column::Lab_Send, &Lab_Send},
        {Proc_Column::Lab_Recieve, &Lab_Recieve},
        {Proc_Column::Lab_DoneDate, &Lab_DateDone},
        {Proc_Column::Lab_IsDone, &Lab_IsDone},
        {Proc_Column::Lab_LabID, &Lab_LabID},
        {Proc_Column::Lab_Name, &Lab_Name},
        {Proc_Column::Lab_Proc, &Lab_Proc},
        {Proc_Column::Lab_Teeth, &Lab_Teeth},
        {Proc_Column::Lab_Price, &Lab_Price},
        {Proc_Column::Lab_Payed, &Lab_Payed},
        {Proc_Column::Lab_Note, &Lab_Note},
    };
    for (const auto& [column, value] : values) {
        (void)lists.Proc[int(column)].AddItem(Clean(*value, Proc_Separators(column)));
    }
    return true;
}

int Class_Patient_Info::Get_Visit_Att_Count(int Visit_Index) const {
    return Has_Visit(Visit_Index) ? Visit_Items[size_t(Visit_Index)].Att.ListCount() : 0;
}

QString Class_Patient_Info::Get_Visit_Att_IN(int Visit_Index, int Att_Indx) const {
    return Has_Visit(Visit_Index) ? Item(Visit_Items[size_t(Visit_Index)].Att, Att_Indx)
                                  : QString();
}

bool Class_Patient_Info::Add_Visit_Att(int Visit_Index, const QString& Att_IN) {
    if (!Has_Visit(Visit_Index)) return false;
    return Visit_Items[size_t(Visit_Index)].Att.AddItem(Plain_Text(Att_IN, Separators_IN_List));
}

// ---- agreements ----

int Class_Patient_Info::Get_Deal_Count() const {
    return Deal_Cols[int(Deal_Column::IN)].ListCount();
}

QString Class_Patient_Info::Get_Deal(Deal_Column column, int Deal_Indx) const {
    if (column == Deal_Column::Count || !In(Deal_Cols[int(Deal_Column::IN)], Deal_Indx)) return {};
    const QString value = Deal_Cols[int(column)].List(Deal_Indx);
    return column == Deal_Column::Date ? Record_Values::Date_To_YMD(value) : value;
}

void Class_Patient_Info::Set_Deal(Deal_Column column, int Deal_Indx, const QString& value) {
    if (column == Deal_Column::Count || !In(Deal_Cols[int(Deal_Column::IN)], Deal_Indx)) return;
    const QString v = column == Deal_Column::Date ? Record_Values::Date_To_YMD(value)
                                                  : Clean(value, Deal_Separators(column));
    Deal_Cols[int(column)].Set_List(Deal_Indx, v);
}

bool Class_Patient_Info::Add_New_Deal(const QString& Deal_IN, const QString& Deal_Proc,
                                      const QString& Deal_Teeth, const QString& Deal_Date,
                                      const QString& Deal_Status, const QString& Deal_Price,
                                      const QString& Deal_Discount, const QString& Deal_Note) {
    if (Get_Deal_Count() >= Class_Small_List::Max_Items) return false;
    const QString* values[] = {&Deal_IN,     &Deal_Proc,  &Deal_Teeth,    &Deal_Date,
                               &Deal_Status, &Deal_Price, &Deal_Discount, &Deal_Note};
    for (int c = 0; c < int(Deal_Column::Count); ++c) {
        const QString& v = *values[c];
        (void)Deal_Cols[c].AddItem(Deal_Column(c) == Deal_Column::Date
                                       ? Record_Values::Date_To_YMD(v)
                                       : Clean(v, Deal_Separators(Deal_Column(c))));
    }
    return true;
}

int Class_Patient_Info::Get_Deal_Total() const {
    QList<QPair<QString, QString>> prices;
    for (int i = 0; i < Get_Deal_Count(); ++i) {
        const QString price = Get_Deal_Price(i);
        if (Get_Deal_Status(i) == QLatin1String("removed") || price.isEmpty() ||
            !Record_Values::Is_Number(price))
            continue;
        prices.append({price, Get_Deal_Discount(i)});
    }
    return Record_Values::Sum_After_Discount_Rounded(prices);
}

int Class_Patient_Info::Get_Deal_Payed() const {
    QStringList payments;
    const int visits = Visit_Cols[int(Visit_Column::IN)].ListCount();
    for (int i = 0; i < visits; ++i) payments << Visit_Cols[int(Visit_Column::Pay)].List(i);
    return Record_Values::Sum_Rounded(payments);
}

bool Class_Patient_Info::Get_Deal_Finished_All_Must() const {
    if (Get_Deal_Count() == 0) return false;
    for (int i = 0; i < Get_Deal_Count(); ++i) {
        const QString status = Get_Deal_Status(i);
        if (status != QLatin1String("finish") && status != QLatin1String("removed")) return false;
    }
    return true;
}

// ---- attachments ----

QString Class_Patient_Info::Get_Att_Count() const {
    return QString::number(Att_Cols[int(Att_Column::IN)].ListCount());
}

QString Class_Patient_Info::Get_Att(Att_Column column, int Att_Indx) const {
    if (column == Att_Column::Count || !In(Att_Cols[int(Att_Column::IN)], Att_Indx)) return {};
    const QString value = Att_Cols[int(column)].List(Att_Indx);
    return column == Att_Column::Date ? Record_Values::Date_To_YMD(value) : value;
}

void Class_Patient_Info::Set_Att(Att_Column column, int Att_Indx, const QString& value) {
    if (column == Att_Column::Count || !In(Att_Cols[int(Att_Column::IN)], Att_Indx)) return;
    Att_Cols[int(column)].Set_List(Att_Indx, Clean(value, Att_Separators(column)));
}

bool Class_Patient_Info::Add_New_Att(const QString& Att_IN, const QString& Att_UserIN,
                                     const QString& Att_User_Name, const QString& Att_User_Email,
                                     const QString& Att_Ext, const QString& Att_Note,
                                     const QString& Att_Title, const QString& Att_Date,
                                     const QString& Att_Original_Name, const QString& Att_Path,
                                     const QString& Att_Type, const QString& Att_Teeth_V,
                                     const QString& Att_Teeth_T, const QString& Att_Points) {
    if (Att_Cols[int(Att_Column::IN)].ListCount() >= Class_Small_List::Max_Items) return false;
    const QString date = Record_Values::Date_To_YMD(Att_Date);
    const std::initializer_list<std::pair<Att_Column, const QString*>> values = {
        {Att_Column::IN, &Att_IN},
        {Att_Column::Note, &Att_Note},
        {Att_Column::Ext, &Att_Ext},
        {Att_Column::Points, &Att_Points},
        {Att_Column::Title, &Att_Title},
        {Att_Column::Date, &date},
        {Att_Column::UserIN, &Att_UserIN},
        {Att_Column::UserEmail, &Att_User_Email},
        {Att_Column::UserName, &Att_User_Name},
        {Att_Column::Path, &Att_Path},
        {Att_Column::Original_Name, &Att_Original_Name},
        {Att_Column::Type, &Att_Type},
        {Att_Column::Teeth_Visible, &Att_Teeth_V},
        {Att_Column::Teeth_Target, &Att_Teeth_T},
    };
    for (const auto& [column, value] : values) {
        (void)Att_Cols[int(column)].AddItem(Clean(*value, Att_Separators(column)));
    }
    return true;
}

// ---- tags and health ----

QString Class_Patient_Info::Get_TAG_Title(int Tag_Indx) const {
    return Item(Tag_Titles, Tag_Indx);
}

void Class_Patient_Info::Set_TAG_Title(int Tag_Indx, const QString& title) {
    if (In(Tag_Titles, Tag_Indx)) Tag_Titles.Set_List(Tag_Indx, title);
}

int Class_Patient_Info::Get_Tag_Count() const {
    return Tag_Titles.ListCount();
}

bool Class_Patient_Info::Add_Tag(const QString& Tag_Title) {
    return Tag_Titles.AddItem(Tag_Title);
}

QString Class_Patient_Info::Get_Tag_String(const QString& separator) const {
    QStringList titles;
    for (int i = 0; i < Get_Tag_Count(); ++i) titles << Get_TAG_Title(i);
    return titles.join(separator);
}

void Class_Patient_Info::Remove_Tag_All() {
    Tag_Titles.Clear();
}

QString Class_Patient_Info::Get_Health_Name(int Health_Indx) const {
    return Item(Health_Names, Health_Indx);
}

QString Class_Patient_Info::Get_Health_Note(int Health_Indx) const {
    return In(Health_Names, Health_Indx) ? Health_Notes.List(Health_Indx) : QString();
}

QString Class_Patient_Info::Get_Health_Icon(int Health_Indx) const {
    return In(Health_Names, Health_Indx) ? Health_Icons.List(Health_Indx) : QString();
}

void Class_Patient_Info::Set_Health_Name(int Health_Indx, const QString& v) {
    if (In(Health_Names, Health_Indx)) Health_Names.Set_List(Health_Indx, v);
}

void Class_Patient_Info::Set_Health_Note(int Health_Indx, const QString& v) {
    if (In(Health_Names, Health_Indx)) Health_Notes.Set_List(Health_Indx, v);
}

void Class_Patient_Info::Set_Health_Icon(int Health_Indx, const QString& v) {
    if (In(Health_Names, Health_Indx)) Health_Icons.Set_List(Health_Indx, v);
}

int Class_Patient_Info::Get_Health_Count() const {
    return Health_Names.ListCount();
}

bool Class_Patient_Info::Add_Health(const QString& Health_Name, const QString& Health_Note,
                                    const QString& Health_Icon) {
    if (Health_Names.ListCount() >= Class_Small_List::Max_Items) return false;
    (void)Health_Names.AddItem(Health_Name);
    (void)Health_Notes.AddItem(Health_Note);
    (void)Health_Icons.AddItem(Health_Icon);
    return true;
}

void Class_Patient_Info::Clear_Health() {
    Health_Names.Clear();
    Health_Notes.Clear();
    Health_Icons.Clear();
}
