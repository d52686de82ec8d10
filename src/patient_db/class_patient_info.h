#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/class_my_list.h"
#include "core/money.h"
#include "patient_db/patient_pin.h"
#include "patient_db/plain_value.h"
#include "patient_db/search_field.h"

// The record of one patient in the patient table.
//
// Values written unencoded into the patient file never carry what would break it:
// - single plain fields (Plain_Value): "<", ">", CR and LF are stripped when set;
// - visit, agreement and attachment columns written plain (dates, times, money, flags,
//   teeth, codes): the same characters are stripped by their Set_ and Add_ operations;
// - INs of visits, agreements and attachments, and a visit's attachment INs: ";" as well;
// - plain fields of a visit procedure (teeth, laboratory dates, prices, flags, INs):
//   "#" and ";" as well.
// Stored-text fields (names, notes, titles, ...) take any text.
//
// Every visit has its own procedure and attachment lists. The repeated groups hold at most
// 301 items each (Class_Small_List::Max_Items); an addition to a full group fails (false or
// -1) and changes nothing, so the caller can tell the user.
class Class_Patient_Info {
  public:
    enum class Visit_Column {
        IN,
        Date,
        Time,
        Time_To,
        create_VostID,
        create_VostID_Name,
        create_UN,
        create_UIN,
        Create_Email,
        create_Date,
        Last_change_VostID,
        Last_change_VostID_Name,
        Last_change_UN,
        Last_change_UIN,
        Last_change_Date,
        Lock_changes,
        Pay,
        Pay_Note,
        Pay_Methode,
        Note,
        Complain,
        Presc,
        Presc_Show,
        Next,
        Next_Time,
        Next_Period,
        Next_Note,
        Next_OnCall,
        Next_OnCall_Status,
        Next_OnCall_Note,
        Next_Period_Time,  // end of the next appointment, computed, not stored
        Count
    };
    enum class Proc_Column {
        IN,
        Name,
        Teeth,
        note,
        Lab_ID,
        Lab_Send,
        Lab_Recieve,
        Lab_DoneDate,
        Lab_IsDone,
        Lab_LabID,
        Lab_Name,
        Lab_Proc,
        Lab_Teeth,
        Lab_Price,
        Lab_Payed,
        Lab_Note,
        Count
    };
    enum class Deal_Column { IN, Proc, Teeth, Date, Status, Price, Discount, Note, Count };
    enum class Att_Column {
        IN,
        Note,
        Ext,
        Points,
        Title,
        Date,
        UserIN,
        UserEmail,
        UserName,
        Path,
        Original_Name,
        Type,
        Teeth_Visible,
        Teeth_Target,
        Count
    };

    // Where the record came from.
    Patient_Pin Patient_PIN;
    QString Patient_FN;
    File_Digest File_Data;  // of the file as last read or written
    QString Change_Log;
    QString Note_Internal;

    // Identity. The names, the phones and Fast_Search_String are what the patient list's
    // search reads: they note every change (Search_Field).
    Search_Text Patient_ID_First_Name;
    Search_Text Patient_ID_Father_Name;
    Search_Text Patient_ID_Sur_Name;
    QString Patient_ID_Nick_Name;
    Plain_Value Patient_ID_Nick_Name_Show;
    QString Patient_ID_Nick_Name_Title;
    Plain_Value Patient_ID_Gender;  // "male", "female" or empty
    Search_Plain_Value Patient_ID_Mobile;
    QString Patient_ID_Mobile_Note;
    Plain_Value Patient_ID_Mobile_Show;
    QString Patient_ID_Mobile_Title;
    Search_Plain_Value Patient_ID_Telephone;
    QString Patient_ID_Telephone_Note;
    Plain_Value Patient_ID_Telephone_Show;
    QString Patient_ID_Telephone_Title;
    QString Patient_ID_Email;
    Plain_Value Patient_ID_Email_Show;
    QString Patient_ID_Email_Title;
    QString Patient_ID_work;
    Plain_Value Patient_ID_work_Show;
    QString Patient_ID_work_Title;
    Plain_Value Patient_ID_Birthday;  // a full or partial birth date
    Plain_Value Patient_ID_Birthday_Show;
    QString Patient_ID_Adress;
    Plain_Value Patient_ID_Adress_Show;
    QString Patient_ID_Adress_Title;
    QString Patient_ID_Note;
    Plain_Value Patient_ID_Note_Show;
    QString Patient_ID_Note_Title;
    QString Patient_ID_IMG;
    Plain_Value Patient_ID_Lock_Changesid;

    // Creation stamp.
    Plain_Value Patient_ID_Create_VostID;
    QString Patient_ID_Create_VostID_Name;
    QString Patient_ID_Create_UserName;
    Plain_Value Patient_ID_Create_Email;
    Plain_Value Patient_ID_Create_UIN;
    Plain_Value Patient_ID_Create_date;

    // Last-change stamp, as last read from the file.
    Plain_Value Patient_ID_Last_Change_VostID;
    QString Patient_ID_Last_Change_VostID_Name;
    QString Patient_ID_Last_Changeun;
    Plain_Value Patient_ID_Last_Changeuin;
    Plain_Value Patient_ID_Last_Changedate;

    // The root-canal chart string.
    Plain_Value Str_Endo;

    // Agreements as a whole.
    QString Patient_Deal_Note_Total;
    QString Patient_Deal_Discount_Total;
    Plain_Value Patient_Deal_Payer;  // empty, "payer", or the PIN of the paying patient

    Plain_Value Health_Weight;  // kilograms
    Plain_Value Health_Height;  // centimetres

    // Album slots: empty for the album's own choice, "-1" kept empty, else an attachment IN.
    Plain_Value Att_Album_Peri_18, Att_Album_Peri_15, Att_Album_Peri_25, Att_Album_Peri_28,
        Att_Album_Peri_38, Att_Album_Peri_35, Att_Album_Peri_45, Att_Album_Peri_48,
        Att_Album_Peri_13, Att_Album_Peri_11, Att_Album_Peri_23, Att_Album_Peri_33,
        Att_Album_Peri_31, Att_Album_Peri_43, Att_Album_Bite_18, Att_Album_Bite_15,
        Att_Album_Bite_25, Att_Album_Bite_28;

    // Cloud marks of the last successful upload, and the server note.
    QString Cloud_Last_Change;
    QString Cloud_Last_Change_Server;
    QString Cloud_Server_Note;
    QString Cloud_Server_Note_Show;

    Search_Text Fast_Search_String;

    bool Hash_Error = false;
    bool Get_Deal_Finished_All = false;
    // Set by reading a file that lists more items than the record holds; such a record is
    // never written back, so the items it could not keep stay in the file.
    bool Load_Overflow = false;

    // What a caller tells the user when an Add_ operation fails on a full group.
    static QString Full_List_Text();

    // The record, in place, as a new one is, but for the room its lists had: for a table
    // that fills its old records again.
    static void Renew_In_Place(Class_Patient_Info* r) noexcept;

    // How the Set_ and Add_ operations clean a column's value before they store it: as it
    // is (stored text), Plain_Text without separators, with ";" (INs), with "#" and ";"
    // (procedure fields), a date as "yyyy/mm/dd", a time as "hh:mm:ss" ("00:00:00" for one
    // that is no time). Next_Period takes Plain, then its own steps.
    enum class Value_Rule : quint8 { As_Is, Plain, Plain_IN, Plain_Proc, Date, Time };
    static Value_Rule Visit_Rule(Visit_Column column);
    static Value_Rule Proc_Rule(Proc_Column column);
    static Value_Rule Deal_Rule(Deal_Column column);
    // The rule of Add_New_Att (Set_Att stores a date as it is given).
    static Value_Rule Att_Rule(Att_Column column);
    static QString Apply_Rule(Value_Rule rule, const QString& value);

    // Empties everything but Patient_PIN, Patient_FN, File_Data and Hash_Error.
    void Reset_All();
    // Empties the visits with their procedure and attachment lists.
    void Reset_Visits();
    QString Patient_ID_Complete_Name() const;
    void Fast_Search_Srtring_Create();

    // Visits. A position outside the visits reads "" and stores nothing.
    QString Get_Visit_Count() const;
    int Visit_Count() const { return int(Visits.size()); }
    // A column as stored, before the reading rules of Get_Visit: for a pass over every visit
    // that reads most texts as they are.
    const QString& Stored_Visit(Visit_Column column, int Visit_Index) const {
        if (Visit_Index < 0 || size_t(Visit_Index) >= Visits.size() ||
            column == Visit_Column::Count)
            return No_Text;
        return Visits[size_t(Visit_Index)].Col[size_t(column)];
    }
    // The position of the visit whose IN equals it exactly; -1 when none or for "".
    int Get_Visit_Index_By_IN(const QString& Visit_IN) const;
    // The next-appointment date ("yyyy/mm/dd") set at the last visit; "" when none.
    QString Get_Visit_Next_Last_Date() const;
    // No visit is dated on the day and at least one visit set its next appointment on it;
    // false for an empty date.
    bool Has_App_In_Date_without_Visit(const QString& date) const;
    QString Get_Visit(Visit_Column column, int Visit_Index) const;
    void Set_Visit(Visit_Column column, int Visit_Index, const QString& value);
    // The new position, or -1 when the visits are full.
    int Add_Visit();

    QString Get_Visit_IN(int Visit_Index) const { return Get_Visit(Visit_Column::IN, Visit_Index); }
    QString Get_Visit_Date(int Visit_Index) const {
        return Get_Visit(Visit_Column::Date, Visit_Index);
    }
    QString Get_Visit_Time(int Visit_Index) const {
        return Get_Visit(Visit_Column::Time, Visit_Index);
    }
    QString Get_Visit_Time_To(int Visit_Index) const {
        return Get_Visit(Visit_Column::Time_To, Visit_Index);
    }
    QString Get_Visit_create_VostID(int Visit_Index) const {
        return Get_Visit(Visit_Column::create_VostID, Visit_Index);
    }
    QString Get_Visit_create_VostID_Name(int Visit_Index) const {
        return Get_Visit(Visit_Column::create_VostID_Name, Visit_Index);
    }
    QString Get_Visit_create_UN(int Visit_Index) const {
        return Get_Visit(Visit_Column::create_UN, Visit_Index);
    }
    QString Get_Visit_create_UIN(int Visit_Index) const {
        return Get_Visit(Visit_Column::create_UIN, Visit_Index);
    }
    QString Get_Visit_Create_Email(int Visit_Index) const {
        return Get_Visit(Visit_Column::Create_Email, Visit_Index);
    }
    QString Get_Visit_create_Date(int Visit_Index) const {
        return Get_Visit(Visit_Column::create_Date, Visit_Index);
    }
    QString Get_Visit_Last_change_VostID(int Visit_Index) const {
        return Get_Visit(Visit_Column::Last_change_VostID, Visit_Index);
    }
    QString Get_Visit_Last_change_VostID_Name(int Visit_Index) const {
        return Get_Visit(Visit_Column::Last_change_VostID_Name, Visit_Index);
    }
    QString Get_Visit_Last_change_UN(int Visit_Index) const {
        return Get_Visit(Visit_Column::Last_change_UN, Visit_Index);
    }
    QString Get_Visit_Last_change_UIN(int Visit_Index) const {
        return Get_Visit(Visit_Column::Last_change_UIN, Visit_Index);
    }
    QString Get_Visit_Last_change_Date(int Visit_Index) const {
        return Get_Visit(Visit_Column::Last_change_Date, Visit_Index);
    }
    QString Get_Visit_Lock_changes(int Visit_Index) const {
        return Get_Visit(Visit_Column::Lock_changes, Visit_Index);
    }
    QString Get_Visit_Pay(int Visit_Index) const {
        return Get_Visit(Visit_Column::Pay, Visit_Index);
    }
    QString Get_Visit_Pay_Note(int Visit_Index) const {
        return Get_Visit(Visit_Column::Pay_Note, Visit_Index);
    }
    QString Get_Visit_Pay_Methode(int Visit_Index) const {
        return Get_Visit(Visit_Column::Pay_Methode, Visit_Index);
    }
    QString Get_Visit_Note(int Visit_Index) const {
        return Get_Visit(Visit_Column::Note, Visit_Index);
    }
    QString Get_Visit_Complain(int Visit_Index) const {
        return Get_Visit(Visit_Column::Complain, Visit_Index);
    }
    QString Get_Visit_Presc(int Visit_Index) const {
        return Get_Visit(Visit_Column::Presc, Visit_Index);
    }
    QString Get_Visit_Presc_Show(int Visit_Index) const {
        return Get_Visit(Visit_Column::Presc_Show, Visit_Index);
    }
    QString Get_Visit_Next(int Visit_Index) const {
        return Get_Visit(Visit_Column::Next, Visit_Index);
    }
    QString Get_Visit_Next_Time(int Visit_Index) const {
        return Get_Visit(Visit_Column::Next_Time, Visit_Index);
    }
    QString Get_Visit_Next_Period(int Visit_Index) const {
        return Get_Visit(Visit_Column::Next_Period, Visit_Index);
    }
    QString Get_Visit_Next_Note(int Visit_Index) const {
        return Get_Visit(Visit_Column::Next_Note, Visit_Index);
    }
    // The note as every window shows it: one that is a text of the program (the demo's
    // "Follow-up") in the user's language.
    QString Shown_Visit_Next_Note(int Visit_Index) const;
    QString Get_Visit_Next_OnCall(int Visit_Index) const {
        return Get_Visit(Visit_Column::Next_OnCall, Visit_Index);
    }
    QString Get_Visit_Next_OnCall_Status(int Visit_Index) const {
        return Get_Visit(Visit_Column::Next_OnCall_Status, Visit_Index);
    }
    QString Get_Visit_Next_OnCall_Note(int Visit_Index) const {
        return Get_Visit(Visit_Column::Next_OnCall_Note, Visit_Index);
    }
    QString Get_Visit_Next_Period_Time(int Visit_Index) const {
        return Get_Visit(Visit_Column::Next_Period_Time, Visit_Index);
    }

    void Set_Visit_IN(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::IN, Visit_Index, v);
    }
    void Set_Visit_Date(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Date, Visit_Index, v);
    }
    void Set_Visit_Time(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Time, Visit_Index, v);
    }
    void Set_Visit_Time_To(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Time_To, Visit_Index, v);
    }
    void Set_Visit_create_VostID(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::create_VostID, Visit_Index, v);
    }
    void Set_Visit_create_VostID_Name(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::create_VostID_Name, Visit_Index, v);
    }
    void Set_Visit_create_UN(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::create_UN, Visit_Index, v);
    }
    void Set_Visit_create_UIN(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::create_UIN, Visit_Index, v);
    }
    void Set_Visit_Create_Email(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Create_Email, Visit_Index, v);
    }
    void Set_Visit_create_Date(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::create_Date, Visit_Index, v);
    }
    void Set_Visit_Last_change_VostID(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Last_change_VostID, Visit_Index, v);
    }
    void Set_Visit_Last_change_VostID_Name(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Last_change_VostID_Name, Visit_Index, v);
    }
    void Set_Visit_Last_change_UN(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Last_change_UN, Visit_Index, v);
    }
    void Set_Visit_Last_change_UIN(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Last_change_UIN, Visit_Index, v);
    }
    void Set_Visit_Last_change_Date(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Last_change_Date, Visit_Index, v);
    }
    void Set_Visit_Lock_changes(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Lock_changes, Visit_Index, v);
    }
    void Set_Visit_Pay(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Pay, Visit_Index, v);
    }
    void Set_Visit_Pay_Note(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Pay_Note, Visit_Index, v);
    }
    void Set_Visit_Pay_Methode(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Pay_Methode, Visit_Index, v);
    }
    void Set_Visit_Note(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Note, Visit_Index, v);
    }
    void Set_Visit_Complain(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Complain, Visit_Index, v);
    }
    void Set_Visit_Presc(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Presc, Visit_Index, v);
    }
    void Set_Visit_Presc_Show(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Presc_Show, Visit_Index, v);
    }
    void Set_Visit_Next(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Next, Visit_Index, v);
    }
    void Set_Visit_Next_Time(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Next_Time, Visit_Index, v);
    }
    void Set_Visit_Next_Period(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Next_Period, Visit_Index, v);
    }
    void Set_Visit_Next_Note(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Next_Note, Visit_Index, v);
    }
    void Set_Visit_Next_OnCall(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Next_OnCall, Visit_Index, v);
    }
    void Set_Visit_Next_OnCall_Status(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Next_OnCall_Status, Visit_Index, v);
    }
    void Set_Visit_Next_OnCall_Note(int Visit_Index, const QString& v) {
        Set_Visit(Visit_Column::Next_OnCall_Note, Visit_Index, v);
    }

    // Procedures of a visit.
    int Get_Visit_Proc_Count(int Visit_Indx) const;
    QString Get_Visit_Proc(Proc_Column column, int Visit_Index, int Proc_Index) const;
    // False, and nothing added, outside the visits or with 301 procedures already.
    [[nodiscard]] bool Add_Visit_Proc(int Visit_Indx, const QString& Proc_Name,
                                      const QString& Proc_Teeth, const QString& Proc_note,
                                      const QString& Lab_Send, const QString& Lab_Recieve,
                                      const QString& Lab_DateDone, const QString& Lab_IsDone,
                                      const QString& Lab_LabID, const QString& Lab_Name,
                                      const QString& Lab_Proc, const QString& Lab_Teeth,
                                      const QString& Lab_Price, const QString& Lab_Payed,
                                      const QString& Lab_Note, const QString& Proc_ID);

    // Stores one value of a procedure; a position outside the list stores nothing. The
    // laboratory's id is one value behind Lab_ID and Lab_LabID: either sets both.
    void Set_Visit_Proc(Proc_Column column, int Visit_Index, int Proc_Index, const QString& value);
    void Set_Visit_Proc_Teeth(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Teeth, v, p, x);
    }
    void Set_Visit_Proc_Lab_ID(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_ID, v, p, x);
    }
    void Set_Visit_Proc_Lab_LabID(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_LabID, v, p, x);
    }
    void Set_Visit_Proc_Lab_Send(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_Send, v, p, x);
    }
    void Set_Visit_Proc_Lab_Recieve(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_Recieve, v, p, x);
    }
    void Set_Visit_Proc_Lab_DoneDate(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_DoneDate, v, p, x);
    }
    void Set_Visit_Proc_Lab_IsDone(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_IsDone, v, p, x);
    }
    void Set_Visit_Proc_Lab_Proc(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_Proc, v, p, x);
    }
    void Set_Visit_Proc_Lab_Teeth(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_Teeth, v, p, x);
    }
    void Set_Visit_Proc_Lab_Price(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_Price, v, p, x);
    }
    void Set_Visit_Proc_Lab_Payed(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_Payed, v, p, x);
    }
    void Set_Visit_Proc_Lab_Note(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Lab_Note, v, p, x);
    }

    void Set_Visit_Proc_Name(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::Name, v, p, x);
    }
    void Set_Visit_Proc_note(int v, int p, const QString& x) {
        Set_Visit_Proc(Proc_Column::note, v, p, x);
    }
    // Takes the procedure out with its laboratory order; later ones move up by one. False
    // when there is none at that position.
    bool Remove_Visit_Proc(int Visit_Index, int Proc_Index);

    QString Get_Visit_Proc_IN(int v, int p) const { return Get_Visit_Proc(Proc_Column::IN, v, p); }
    QString Get_Visit_Proc_Name(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Name, v, p);
    }
    QString Get_Visit_Proc_Teeth(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Teeth, v, p);
    }
    QString Get_Visit_Proc_note(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::note, v, p);
    }
    QString Get_Visit_Proc_Lab_ID(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_ID, v, p);
    }
    QString Get_Visit_Proc_Lab_Send(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_Send, v, p);
    }
    QString Get_Visit_Proc_Lab_Recieve(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_Recieve, v, p);
    }
    QString Get_Visit_Proc_Lab_DoneDate(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_DoneDate, v, p);
    }
    QString Get_Visit_Proc_Lab_IsDone(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_IsDone, v, p);
    }
    QString Get_Visit_Proc_Lab_LabID(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_LabID, v, p);
    }
    QString Get_Visit_Proc_Lab_Name(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_Name, v, p);
    }
    QString Get_Visit_Proc_Lab_Proc(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_Proc, v, p);
    }
    QString Get_Visit_Proc_Lab_Teeth(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_Teeth, v, p);
    }
    QString Get_Visit_Proc_Lab_Price(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_Price, v, p);
    }
    QString Get_Visit_Proc_Lab_Payed(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_Payed, v, p);
    }
    QString Get_Visit_Proc_Lab_Note(int v, int p) const {
        return Get_Visit_Proc(Proc_Column::Lab_Note, v, p);
    }

    // One line per procedure of the visit, joined by CR LF: the name (translated when asked),
    // "." and the teeth when there are teeth and they are asked for, " [note]" when there is
    // a note and notes are asked for. "" without procedures.
    QString Get_Visit_Proc_Text(int Visit_Index, bool With_Teeth, bool With_Notes,
                                bool Translate) const;
    // Takes the visit out with its procedures and attachments; later visits move up by one.
    // Nothing happens outside the visits.
    void Remove_Visit(int Visit_Index);

    // The diary's day lookups; each gives -1 for an empty date or one that is no date.
    // Dates are compared as "yyyy/mm/dd" (Date_To_YMD of both sides).
    // The lowest visit dated on the day.
    int Has_Visit_In_Date_Index(const QString& date) const;
    // The lowest visit whose next appointment falls on the day, provided no stored visit
    // date equals the day's text (ignoring case).
    int Has_App_In_Date_with_Visit_Index(const QString& date) const;
    // The lowest visit whose next appointment falls on the day; visit dates not looked at.
    int Has_App_In_Date_without_Visit_Index(const QString& date) const;

    // Attachment INs of a visit.
    int Get_Visit_Att_Count(int Visit_Index) const;
    QString Get_Visit_Att_IN(int Visit_Index, int Att_Indx) const;
    [[nodiscard]] bool Add_Visit_Att(int Visit_Index, const QString& Att_IN);
    // Takes out the first link equal to the IN ignoring case (the attachment itself stays);
    // false, "Attachment not found", when the visit has no such link.
    bool Remove_Visit_Att(int Visit_Index, const QString& Att_IN);

    // Agreements. A get outside the list gives ""; a set outside it is ignored.
    int Get_Deal_Count() const;
    QString Get_Deal(Deal_Column column, int Deal_Indx) const;
    void Set_Deal(Deal_Column column, int Deal_Indx, const QString& value);
    [[nodiscard]] bool Add_New_Deal(const QString& Deal_IN, const QString& Deal_Proc,
                                    const QString& Deal_Teeth, const QString& Deal_Date,
                                    const QString& Deal_Status, const QString& Deal_Price,
                                    const QString& Deal_Discount, const QString& Deal_Note);
    // Sum of the prices after their own discount or tax, over the agreements that are not
    // "removed" and have a numeric price, exactly; Get_Deal_Total is it as a whole number
    // (rounded once, halves to even). Sums over several patients add the exact figures.
    Money Deal_Total_Exact() const;
    Money Get_Deal_Total() const { return Deal_Total_Exact().Rounded(); }
    // Sum of the numeric visit payments, exactly; Get_Deal_Payed rounds it once.
    Money Deal_Payed_Exact() const;
    Money Get_Deal_Payed() const { return Deal_Payed_Exact().Rounded(); }
    bool Get_Deal_Finished_All_Must() const;

    QString Get_Deal_IN(int i) const { return Get_Deal(Deal_Column::IN, i); }
    QString Get_Deal_Proc(int i) const { return Get_Deal(Deal_Column::Proc, i); }
    QString Get_Deal_Teeth(int i) const { return Get_Deal(Deal_Column::Teeth, i); }
    QString Get_Deal_Date(int i) const { return Get_Deal(Deal_Column::Date, i); }
    QString Get_Deal_Status(int i) const { return Get_Deal(Deal_Column::Status, i); }
    QString Get_Deal_Price(int i) const { return Get_Deal(Deal_Column::Price, i); }
    QString Get_Deal_Discount(int i) const { return Get_Deal(Deal_Column::Discount, i); }
    QString Get_Deal_Note(int i) const { return Get_Deal(Deal_Column::Note, i); }
    // Module_Fun::Price_After_Discount of the agreement's price and discount (a whole
    // number), as text; "" outside the list.
    QString Get_Deal_Price_After_Discount(int i) const;
    void Set_Deal_IN(int i, const QString& v) { Set_Deal(Deal_Column::IN, i, v); }
    void Set_Deal_Proc(int i, const QString& v) { Set_Deal(Deal_Column::Proc, i, v); }
    void Set_Deal_Teeth(int i, const QString& v) { Set_Deal(Deal_Column::Teeth, i, v); }
    void Set_Deal_Date(int i, const QString& v) { Set_Deal(Deal_Column::Date, i, v); }
    void Set_Deal_Status(int i, const QString& v) { Set_Deal(Deal_Column::Status, i, v); }
    void Set_Deal_Price(int i, const QString& v) { Set_Deal(Deal_Column::Price, i, v); }
    void Set_Deal_Discount(int i, const QString& v) { Set_Deal(Deal_Column::Discount, i, v); }
    void Set_Deal_Note(int i, const QString& v) { Set_Deal(Deal_Column::Note, i, v); }
    // The index of the first agreement whose IN equals it exactly, -1 when none.
    int Get_Deal_Index_By_IN(const QString& Deal_IN) const;
    // Takes out the first agreement whose IN equals it exactly; its former index, -1 (and
    // nothing changed) when none has that IN.
    int Remove_deal(const QString& Deal_IN);

    // Attachments. A get outside the list gives ""; a set outside it is ignored.
    QString Get_Att_Count() const;
    QString Get_Att(Att_Column column, int Att_Indx) const;
    void Set_Att(Att_Column column, int Att_Indx, const QString& value);
    [[nodiscard]] bool Add_New_Att(const QString& Att_IN, const QString& Att_UserIN,
                                   const QString& Att_User_Name, const QString& Att_User_Email,
                                   const QString& Att_Ext, const QString& Att_Note,
                                   const QString& Att_Title, const QString& Att_Date,
                                   const QString& Att_Original_Name, const QString& Att_Path,
                                   const QString& Att_Type, const QString& Att_Teeth_V,
                                   const QString& Att_Teeth_T, const QString& Att_Points);

    // The index of the attachment whose IN equals it exactly, -1 when none.
    int Get_Att_Index_By_IN(const QString& Att_IN) const;
    bool Get_Att_Exist(const QString& Att_IN) const { return Get_Att_Index_By_IN(Att_IN) >= 0; }
    // Drops the attachment at that position from every column; the later ones move up. An
    // index outside the list changes nothing. No file is touched.
    void Remove_Att(int Att_Indx);
    QString Get_Att_IN(int i) const { return Get_Att(Att_Column::IN, i); }
    QString Get_Att_Note(int i) const { return Get_Att(Att_Column::Note, i); }
    QString Get_Att_Ext(int i) const { return Get_Att(Att_Column::Ext, i); }
    QString Get_Att_Points(int i) const { return Get_Att(Att_Column::Points, i); }
    QString Get_Att_Title(int i) const { return Get_Att(Att_Column::Title, i); }
    QString Get_Att_Date(int i) const { return Get_Att(Att_Column::Date, i); }
    QString Get_Att_UserIN(int i) const { return Get_Att(Att_Column::UserIN, i); }
    QString Get_Att_UserEmail(int i) const { return Get_Att(Att_Column::UserEmail, i); }
    QString Get_Att_UserName(int i) const { return Get_Att(Att_Column::UserName, i); }
    QString Get_Att_Path(int i) const { return Get_Att(Att_Column::Path, i); }
    QString Get_Att_Original_Name(int i) const { return Get_Att(Att_Column::Original_Name, i); }
    QString Get_Att_Type(int i) const { return Get_Att(Att_Column::Type, i); }
    QString Get_Att_Teeth_Visible(int i) const { return Get_Att(Att_Column::Teeth_Visible, i); }
    QString Get_Att_Teeth_Target(int i) const { return Get_Att(Att_Column::Teeth_Target, i); }
    void Set_Att_IN(int i, const QString& v) { Set_Att(Att_Column::IN, i, v); }
    void Set_Att_Note(int i, const QString& v) { Set_Att(Att_Column::Note, i, v); }
    void Set_Att_Ext(int i, const QString& v) { Set_Att(Att_Column::Ext, i, v); }
    void Set_Att_Points(int i, const QString& v) { Set_Att(Att_Column::Points, i, v); }
    void Set_Att_Title(int i, const QString& v) { Set_Att(Att_Column::Title, i, v); }
    void Set_Att_Date(int i, const QString& v) { Set_Att(Att_Column::Date, i, v); }
    void Set_Att_UserIN(int i, const QString& v) { Set_Att(Att_Column::UserIN, i, v); }
    void Set_Att_UserEmail(int i, const QString& v) { Set_Att(Att_Column::UserEmail, i, v); }
    void Set_Att_UserName(int i, const QString& v) { Set_Att(Att_Column::UserName, i, v); }
    void Set_Att_Path(int i, const QString& v) { Set_Att(Att_Column::Path, i, v); }
    void Set_Att_Original_Name(int i, const QString& v) {
        Set_Att(Att_Column::Original_Name, i, v);
    }
    void Set_Att_Type(int i, const QString& v) { Set_Att(Att_Column::Type, i, v); }
    void Set_Att_Teeth_Visible(int i, const QString& v) {
        Set_Att(Att_Column::Teeth_Visible, i, v);
    }
    void Set_Att_Teeth_Target(int i, const QString& v) { Set_Att(Att_Column::Teeth_Target, i, v); }

    // Tags.
    QString Get_TAG_Title(int Tag_Indx) const;
    void Set_TAG_Title(int Tag_Indx, const QString& title);
    int Get_Tag_Count() const;
    // Every tag title joined by the separator, as shown when Translate; "" without tags.
    QString Get_Tag_String(const QString& separator, bool Translate = false) const;
    [[nodiscard]] bool Add_Tag(const QString& Tag_Title);
    void Remove_Tag_All();

    // Health conditions.
    QString Get_Health_Name(int Health_Indx) const;
    QString Get_Health_Note(int Health_Indx) const;
    QString Get_Health_Icon(int Health_Indx) const;
    void Set_Health_Name(int Health_Indx, const QString& v);
    void Set_Health_Note(int Health_Indx, const QString& v);
    void Set_Health_Icon(int Health_Indx, const QString& v);
    int Get_Health_Count() const;
    [[nodiscard]] bool Add_Health(const QString& Health_Name, const QString& Health_Note,
                                  const QString& Health_Icon);
    void Clear_Health();
    // Takes the condition out of the three lists; later ones move up. Nothing outside them.
    void Remove_Health(int Health_Indx);

  private:
    // The file reader sizes the groups from the item lists of the file before it adds the
    // items, so each group takes one allocation of the size it needs.
    friend void Reserve_Groups(Class_Patient_Info& r, int visits, int deals, int atts, int tags);
    friend void Reserve_Visit_Procs(Class_Patient_Info& r, int Visit_Index, int procs);
    // The file reader fills rows with values it has cleaned by the rules above (each
    // distinct value once per load): the columns of a visit, and a new procedure of a
    // visit, agreement or attachment, nullptr when its group is full.
    friend QString* Load_Visit_Columns(Class_Patient_Info& r, int Visit_Index);
    friend QString* Load_New_Proc(Class_Patient_Info& r, int Visit_Index);
    friend QString* Load_New_Deal(Class_Patient_Info& r);
    friend QString* Load_New_Att(Class_Patient_Info& r);

    // Each item of a repeated group is one row of its columns.
    using Proc_Row = std::array<QString, size_t(Proc_Column::Count)>;
    struct Visit_Row {
        std::array<QString, size_t(Visit_Column::Count)> Col;
        std::vector<Proc_Row> Procs;
        std::vector<QString> Atts;
    };
    using Deal_Row = std::array<QString, size_t(Deal_Column::Count)>;
    using Att_Row = std::array<QString, size_t(Att_Column::Count)>;
    struct Health_Row {
        QString Name, Note, Icon;
    };
    bool Has_Visit(int index) const;
    static const QString No_Text;

    std::vector<Visit_Row> Visits;
    std::vector<Deal_Row> Deals;
    std::vector<Att_Row> Atts;
    std::vector<QString> Tags;
    std::vector<Health_Row> Health;
};
