/*
 * Carries a visit from the patient's record into a draft, lets the draft be edited apart from it,
 * and writes it back in one change. Load_Draft or New_Draft makes the draft, and the procedure,
 * laboratory and attachment functions touch nothing but it. Save_Draft does not call Check_Values,
 * so the values have to pass that first. Within the save, the visit is found by its IN, or added
 * when new, and Write_Draft then fills it. Auto_Message_Templates chooses messages from the same
 * values.
 */
#include "visits/visit_draft.h"

#include "core/app_state.h"
#include "core/current_user.h"
#include "core/module_lng.h"
#include "core/money.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "patient_file/module_profile_ops.h"
#include "ui_common/module_date.h"

namespace Visit_Editor {

using Column = Class_Patient_Info::Proc_Column;

// The item at index i is 15 * (i + 1), so index 1 is "30". Write_Draft works the length out from
// the index by the same rule; the two must change together.
QStringList Period_Items() {
    QStringList items;
    for (int i = 1; i <= Period_Count; ++i) items << QString::number(15 * i);
    return items;
}

// The position of a text is the status stored in the record, "0" to "2", so the order must stay as
// it is.
QStringList Status_Items() {
    return {QStringLiteral("Not contacted"), QStringLiteral("Contacted"),
            QStringLiteral("Failed to connect")};
}

// Reads the visit at index v but keeps its IN, since Save_Draft looks the visit up again by that.
Visit_Draft Load_Draft(const Class_Patient_Info& r, int v) {
    Visit_Draft d;
    d.PIN = r.Patient_PIN.Get();
    d.Visit_IN = r.Get_Visit_IN(v);
    Visit_Values& x = d.Values;
    x.Date = r.Get_Visit_Date(v);
    x.Time_From = r.Get_Visit_Time(v);
    x.Time_To = r.Get_Visit_Time_To(v);
    x.Complain = r.Get_Visit_Complain(v);
    x.Pay = r.Get_Visit_Pay(v);
    x.Pay_Method = r.Get_Visit_Pay_Methode(v);
    x.Pay_Note = r.Get_Visit_Pay_Note(v);
    x.Note = r.Get_Visit_Note(v);
    // The stored date alone decides whether there is an appointment; without one, the stored time
    // and length are not read.
    if (!r.Get_Visit_Next(v).isEmpty()) {
        x.Mode = Next_Mode::Appointment;
        x.Next_Date = r.Get_Visit_Next(v);
        x.Next_Time = r.Get_Visit_Next_Time(v);
        // A length that is none of the items ("0", "20", "240") shows the first.
        x.Period_Index = std::max(0, int(Period_Items().indexOf(r.Get_Visit_Next_Period(v))));
    }
    x.Next_Note = r.Get_Visit_Next_Note(v);
    x.OnCall_Note = r.Get_Visit_Next_OnCall_Note(v);
    // Comes after the appointment test so that on call wins when the record has both; the date and
    // time read above stay in the draft.
    if (r.Get_Visit_Next_OnCall(v) == QLatin1String("1")) x.Mode = Next_Mode::On_Call;
    const QString status = r.Get_Visit_Next_OnCall_Status(v);
    const int known =
        QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}.indexOf(status);
    // An empty or unlisted status gives -1 here: it is marked as not known and shown as the first
    // item.
    x.Status_Known = known >= 0;
    x.OnCall_Status = std::max(0, known);
    x.Presc = r.Get_Visit_Presc(v);
    x.Presc_Show = r.Get_Visit_Presc_Show(v);
    for (int p = 0; p < r.Get_Visit_Proc_Count(v); ++p) {
        Draft_Proc& row = d.Procs.emplace_back();
        // A row is indexed by the column's number, which is why the functions below can address it
        // with size_t(Column::...).
        for (size_t c = 0; c < row.size(); ++c) row[c] = r.Get_Visit_Proc(Column(c), v, p);
    }
    for (int a = 0; a < r.Get_Visit_Att_Count(v); ++a) d.Atts.push_back(r.Get_Visit_Att_IN(v, a));
    return d;
}

// Adds nothing to the record. The IN is fixed already, so a later save finds the visit by it, and
// the stamp is kept for the creation fields that Save_Draft writes when it adds the visit.
Visit_Draft New_Draft(const QString& pin, const Window_Launchers::New_Visit_Values& stamp) {
    Visit_Draft d;
    d.PIN = pin;
    d.Visit_IN = stamp.IN;
    d.Is_New = true;
    d.Stamp = stamp;
    d.Values.Date = stamp.Date;
    d.Values.Time_From = stamp.Time;
    d.Values.Pay = QStringLiteral("0");
    return d;
}

QString Proc_Value(const Draft_Proc& p, Column column) {
    // Count marks the end of the columns and has no value in the row.
    return column == Column::Count ? QString() : p[size_t(column)];
}

// The order takes its teeth from the procedure's own Teeth column, not from Lab_Teeth, and its
// laboratory from Lab_LabID.
Module_Lab_Orders::Lab_Order Lab_Order_Of(const Draft_Proc& p) {
    Module_Lab_Orders::Lab_Order o;
    o.Teeth = p[size_t(Column::Teeth)];
    o.Lab_ID = p[size_t(Column::Lab_LabID)];
    o.Lab_Proc = p[size_t(Column::Lab_Proc)];
    o.Price = p[size_t(Column::Lab_Price)];
    o.Payed = p[size_t(Column::Lab_Payed)];
    o.Send = p[size_t(Column::Lab_Send)];
    o.Recieve = p[size_t(Column::Lab_Recieve)];
    o.IsDone = p[size_t(Column::Lab_IsDone)];
    o.Done_Date = p[size_t(Column::Lab_DoneDate)];
    o.Note = p[size_t(Column::Lab_Note)];
    return o;
}

// The reverse of Lab_Order_Of. Changing the order's teeth therefore changes those of the
// procedure; Lab_Name is no part of the order and is left as it stands.
void Set_Lab_Order(Draft_Proc& p, const Module_Lab_Orders::Lab_Order& o) {
    p[size_t(Column::Teeth)] = o.Teeth;
    // One laboratory id, kept under both of its columns.
    p[size_t(Column::Lab_ID)] = p[size_t(Column::Lab_LabID)] = o.Lab_ID;
    p[size_t(Column::Lab_Proc)] = o.Lab_Proc;
    p[size_t(Column::Lab_Price)] = o.Price;
    p[size_t(Column::Lab_Payed)] = o.Payed;
    p[size_t(Column::Lab_Send)] = o.Send;
    p[size_t(Column::Lab_Recieve)] = o.Recieve;
    p[size_t(Column::Lab_IsDone)] = o.IsDone;
    p[size_t(Column::Lab_DoneDate)] = o.Done_Date;
    p[size_t(Column::Lab_Note)] = o.Note;
}

// False when the list is full, with the draft unchanged. The new row has an empty IN until
// Write_Draft adds it to the record.
bool Add_Proc(Visit_Draft& d, const QString& name, const QString& teeth, const QString& note) {
    if (d.Procs.size() >= size_t(Class_Small_List::Max_Items)) return false;
    Draft_Proc& p = d.Procs.emplace_back();
    p[size_t(Column::Name)] = name;
    p[size_t(Column::Teeth)] = teeth;
    p[size_t(Column::note)] = note;
    // With exactly one laboratory the order goes there unless changed.
    const Practice_Settings& s = State().Settings;
    if (s.LAB_ID_List.ListCount() == 1) {
        p[size_t(Column::Lab_ID)] = p[size_t(Column::Lab_LabID)] = s.LAB_ID_List.List(0);
        p[size_t(Column::Lab_Name)] = s.LAB_Name_List.List(0);
    }
    return true;
}

// Sets these three columns only, so the laboratory order and the IN of the procedure survive. An
// index outside the list changes nothing.
void Change_Proc(Visit_Draft& d, int proc, const QString& name, const QString& teeth,
                 const QString& note) {
    if (proc < 0 || size_t(proc) >= d.Procs.size()) return;
    Draft_Proc& p = d.Procs[size_t(proc)];
    p[size_t(Column::Name)] = name;
    p[size_t(Column::Teeth)] = teeth;
    p[size_t(Column::note)] = note;
}

// The procedures after the removed one move down by one, so an index held by the caller may then
// name another row.
void Remove_Proc(Visit_Draft& d, int proc) {
    if (proc >= 0 && size_t(proc) < d.Procs.size()) d.Procs.erase(d.Procs.begin() + proc);
}

bool Add_Att(Visit_Draft& d, const QString& att_in) {
    if (d.Atts.size() >= size_t(Class_Small_List::Max_Items)) return false;
    d.Atts.push_back(att_in);
    return true;
}

// Removes the first match only, ignoring case, and returns at once because the erase shifts the
// rest.
bool Remove_Att(Visit_Draft& d, const QString& att_in) {
    for (size_t i = 0; i < d.Atts.size(); ++i)
        if (d.Atts[i].compare(att_in, Qt::CaseInsensitive) == 0) {
            d.Atts.erase(d.Atts.begin() + qsizetype(i));
            return true;
        }
    return false;
}

// Only the name is translated. A name shown as "Crown" with teeth "11.21" and note "x" gives
// "Crown.11.21 [x]"; empty parts leave out their marks too.
QString Proc_Line(const QString& name, const QString& teeth, const QString& note) {
    QString line = Module_LNG::Translate(name);
    if (!teeth.isEmpty()) line += QLatin1Char('.') + teeth;
    if (!note.isEmpty()) line += QStringLiteral(" [") + note + QLatin1Char(']');
    return line;
}

// Reports the first failure in the order date, payment, next date. The values are not const
// because an empty payment is turned into "0" here.
Save_Check Check_Values(Visit_Values& v) {
    // Tested without outer blanks, as Write_Draft stores it.
    if (!Module_Date::Stored_Date(v.Date.trimmed()).isValid()) return Save_Check::Invalid_Date;
    if (v.Pay.isEmpty()) v.Pay = QStringLiteral("0");
    // Blanks alone are no amount.
    if (v.Pay.trimmed().isEmpty() || !Record_Values::Is_Number(v.Pay))
        return Save_Check::Pay_Not_Numeric;
    // An empty next date passes in every mode, and a filled one is tested in every mode.
    if (!v.Next_Date.isEmpty() && !Module_Date::Stored_Date(v.Next_Date).isValid())
        return Save_Check::Invalid_Next_Date;
    return Save_Check::Ok;
}

QString Check_Text(Save_Check check) {
    switch (check) {
        case Save_Check::Invalid_Date:
            return QStringLiteral("Invalid date");
        case Save_Check::Pay_Not_Numeric:
            return QStringLiteral("Payment value must be numeric!");
        case Save_Check::Invalid_Next_Date:
            return QStringLiteral("Invalid appointment date!");
        case Save_Check::Ok:
            break;
    }
    return {};
}

// Text that cannot be read as money becomes an empty string, not "0".
QString Normal_Money(const QString& text) {
    const std::optional<Money> m = Money::Read(text);
    return m ? m->Text() : QString();
}

// Overwrites the visit at index v but leaves its IN and creation fields alone. Procedures and
// attachments are emptied and added again from the draft, which carries over removals, changes and
// order without comparing the lists.
void Write_Draft(Class_Patient_Info& r, int v, const Visit_Draft& d) {
    const Visit_Values& x = d.Values;
    const bool none = x.Mode == Next_Mode::None;
    const bool on_call = x.Mode == Next_Mode::On_Call;
    r.Set_Visit_Complain(v, x.Complain);
    r.Set_Visit_Pay(v, Normal_Money(x.Pay));
    r.Set_Visit_Pay_Note(v, x.Pay_Note);
    r.Set_Visit_Note(v, x.Note);
    r.Set_Visit_Pay_Methode(v, x.Pay_Method);
    r.Set_Visit_Date(v, x.Date.trimmed());
    r.Set_Visit_Time(v, x.Time_From.trimmed());
    r.Set_Visit_Time_To(v, x.Time_To.trimmed());
    // On call keeps the date and time that the draft holds; only the mode None clears them.
    r.Set_Visit_Next(v, none ? QString() : x.Next_Date);
    // The time goes first: the length's setter works out the end from it.
    r.Set_Visit_Next_Time(v, none ? QString() : x.Next_Time);
    // Index 1 is stored as (1 + 1) * 15 = "30". No appointment, or no item chosen, is stored as
    // "0", which Load_Draft shows as the first item.
    r.Set_Visit_Next_Period(v, none || x.Period_Index < 0
                                   ? QStringLiteral("0")
                                   : QString::number((x.Period_Index + 1) * 15));
    // Both notes are stored in every mode, so changing the mode does not lose them.
    r.Set_Visit_Next_Note(v, x.Next_Note);
    r.Set_Visit_Next_OnCall_Note(v, x.OnCall_Note);
    r.Set_Visit_Next_OnCall(v, on_call ? QStringLiteral("1") : QStringLiteral("0"));
    r.Set_Visit_Next_OnCall_Status(
        v, on_call && x.OnCall_Status >= 0 ? QString::number(x.OnCall_Status) : QString());
    r.Set_Visit_Presc(v, x.Presc);
    r.Set_Visit_Presc_Show(v, x.Presc_Show);

    while (r.Get_Visit_Proc_Count(v) > 0) (void)r.Remove_Visit_Proc(v, 0);
    for (const Draft_Proc& p : d.Procs) {
        // Each row passes its own IN along, so a procedure that had one is added again under the
        // same IN.
        const auto c = [&p](Column column) { return p[size_t(column)]; };
        // An empty IN takes a new one now that the procedure is kept.
        (void)r.Add_Visit_Proc(v, c(Column::Name), c(Column::Teeth), c(Column::note),
                               c(Column::Lab_Send), c(Column::Lab_Recieve), c(Column::Lab_DoneDate),
                               c(Column::Lab_IsDone), c(Column::Lab_LabID), c(Column::Lab_Name),
                               c(Column::Lab_Proc), c(Column::Lab_Teeth), c(Column::Lab_Price),
                               c(Column::Lab_Payed), c(Column::Lab_Note), c(Column::IN));
    }
    while (r.Get_Visit_Att_Count(v) > 0) (void)r.Remove_Visit_Att(v, r.Get_Visit_Att_IN(v, 0));
    for (const QString& in : d.Atts) (void)r.Add_Visit_Att(v, in);
}

// The lambda runs inside Save_Patient_Change and leaves its findings in refusal and visit, which
// are read once that call has returned.
Save_Outcome Save_Draft(Visit_Draft& d) {
    Save_Outcome out;
    QString refusal;
    int visit = -1;
    const auto change = [&](Class_Patient_Info& r) {
        visit = r.Get_Visit_Index_By_IN(d.Visit_IN);
        // Both conditions are needed: a new draft whose IN is already in the record overwrites
        // that visit and does not add a second one.
        if (visit < 0 && d.Is_New) {
            visit = r.Add_Visit();
            if (visit < 0) {
                refusal = Class_Patient_Info::Full_List_Text();
                return false;
            }
            // Written only when the visit is added, so later saves keep the original creation
            // fields.
            const Window_Launchers::New_Visit_Values& s = d.Stamp;
            r.Set_Visit_IN(visit, s.IN);
            r.Set_Visit_create_Date(visit, s.Create_Date);
            r.Set_Visit_create_VostID(visit, s.Create_VostID);
            r.Set_Visit_create_VostID_Name(visit, s.Create_VostID_Name);
            r.Set_Visit_create_UIN(visit, s.Create_UIN);
            r.Set_Visit_Create_Email(visit, s.Create_Email);
            r.Set_Visit_create_UN(visit, s.Create_UN);
        }
        // The draft was loaded from a visit that has since gone from the record; it is refused,
        // not added anew.
        if (visit < 0) {
            refusal = QStringLiteral(
                "This visit is no longer in the patient's file. It was not "
                "saved.");
            return false;
        }
        Write_Draft(r, visit, d);
        return true;
    };
    const Module_Profile::Change_Result result =
        Module_Profile::Save_Patient_Change(d.PIN, QStringLiteral("visit_change"), change);
    switch (result) {
        case Module_Profile::Change_Result::Saved:
            out.Result = Save_Outcome::Saved;
            out.Patient = Module_Profile::Patient_Index_By_PIN(d.PIN).toInt();
            out.Visit = visit;
            // From now on the visit is in the record; a second save must not append again.
            d.Is_New = false;
            break;
        case Module_Profile::Change_Result::Refused:
            out.Result = Save_Outcome::Refused;
            out.Message = refusal;
            break;
        // Is_New is left as it was here and on a refusal, so a new draft can still add its visit
        // on the next try.
        default:
            out.Result = Save_Outcome::Write_Failed;
            break;
    }
    return out;
}

// Gives at most two templates, the one for the visit before the one for the payment; an empty
// template is skipped.
QStringList Auto_Message_Templates(const Visit_Values& v) {
    const Current_User& u = State().User;
    QStringList out;
    if (!u.Auto_Messages_Enabled) return out;
    // On call has no template of its own and uses the one for a new visit, as does a visit with
    // nothing planned.
    const QString visit_template =
        v.Mode == Next_Mode::Appointment ? u.Auto_Message_Appointment : u.Auto_Message_New_Visit;
    if (!visit_template.isEmpty()) out << visit_template;
    // A payment is an amount above zero: "0.00" thanks nobody for paying, and a refund
    // ("-50") is money going back to the patient.
    if (Money::Read_Or_Zero(v.Pay).Sign() > 0 && !u.Auto_Message_Payment.isEmpty())
        out << u.Auto_Message_Payment;
    return out;
}

}  // namespace Visit_Editor
