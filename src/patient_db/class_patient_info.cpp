/*
 * Holds one patient's record in memory: visits with their procedures and attachment ids,
 * agreements, attachments, tags and health entries. Most rows are arrays of texts addressed by a
 * column enum. Setters and Add functions for these rows clean a value by its column's rule before
 * storing it, while the Load functions hand out the cells themselves, so some getters normalise
 * again on reading. A row is addressed by its position, which shifts when an earlier row is
 * removed; a position outside the list gives an empty text or changes nothing. Each list stops
 * growing at Class_Small_List::Max_Items, and the adding function reports that to its caller.
 */
#include "patient_db/class_patient_info.h"

#include <memory>
#include <type_traits>
#include <utility>

#include <QStringList>
#include <initializer_list>

#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_lng.h"
#include "patient_db/record_values.h"

namespace {

using Visit_Column = Class_Patient_Info::Visit_Column;
using Proc_Column = Class_Patient_Info::Proc_Column;
using Deal_Column = Class_Patient_Info::Deal_Column;
using Att_Column = Class_Patient_Info::Att_Column;

// Valid positions run from 0 to size - 1, so an empty list has none and the -1 of a failed search
// is refused.
template <class Rows>
bool Index_In(const Rows& rows, int index) {
    return index >= 0 && size_t(index) < rows.size();
}

// An empty text or one that is no number becomes "0"; a number keeps the spelling it was typed
// with.
QString Number_Or_Zero(const QString& text) {
    return text.isEmpty() || !Record_Values::Is_Number(text) ? QStringLiteral("0") : text;
}

}  // namespace

// Chooses how Set_Visit cleans a value. A column not named here gets Plain, so a new free-text
// column must be added to the As_Is group to be kept word for word.
Class_Patient_Info::Value_Rule Class_Patient_Info::Visit_Rule(Visit_Column c) {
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
            return Value_Rule::As_Is;
        case Visit_Column::IN:
            return Value_Rule::Plain_IN;
        case Visit_Column::create_Date:
        case Visit_Column::Last_change_Date:
        case Visit_Column::Next:
            return Value_Rule::Date;  // CR LF means today
        case Visit_Column::Next_Time:
            return Value_Rule::Time;
        default:
            return Value_Rule::Plain;
    }
}

// Free texts stay as typed; everything else in a procedure is cleaned with the separators of a
// procedure entry, a set of its own beside those for ids.
Class_Patient_Info::Value_Rule Class_Patient_Info::Proc_Rule(Proc_Column c) {
    switch (c) {
        case Proc_Column::Name:
        case Proc_Column::note:
        case Proc_Column::Lab_Name:
        case Proc_Column::Lab_Proc:
        case Proc_Column::Lab_Note:
            return Value_Rule::As_Is;
        default:
            return Value_Rule::Plain_Proc;
    }
}

// Used by Set_Deal and Add_New_Deal alike, so both store a value in the same form. Teeth, price
// and discount fall under the default.
Class_Patient_Info::Value_Rule Class_Patient_Info::Deal_Rule(Deal_Column c) {
    switch (c) {
        case Deal_Column::Proc:
        case Deal_Column::Status:
        case Deal_Column::Note:
            return Value_Rule::As_Is;
        case Deal_Column::IN:
            return Value_Rule::Plain_IN;
        case Deal_Column::Date:
            return Value_Rule::Date;
        default:
            return Value_Rule::Plain;
    }
}

// Here the default is As_Is, unlike in the three rules above: a new attachment column is stored
// unchanged unless it is named.
Class_Patient_Info::Value_Rule Class_Patient_Info::Att_Rule(Att_Column c) {
    switch (c) {
        case Att_Column::IN:
            return Value_Rule::Plain_IN;
        case Att_Column::Date:
            return Value_Rule::Date;
        case Att_Column::Points:
        case Att_Column::UserIN:
        case Att_Column::Teeth_Visible:
        case Att_Column::Teeth_Target:
            return Value_Rule::Plain;
        default:
            return Value_Rule::As_Is;
    }
}

// The one place where a rule is carried out. It does not know the column, so effects on other
// cells, such as the end time of an appointment, belong in the setters.
QString Class_Patient_Info::Apply_Rule(Value_Rule rule, const QString& value) {
    switch (rule) {
        case Value_Rule::As_Is:
            return value;
        case Value_Rule::Plain:
            return Plain_Text(value);
        case Value_Rule::Plain_IN:
            return Plain_Text(value, Separators_IN_List);
        case Value_Rule::Plain_Proc:
            return Plain_Text(value, Separators_Proc_Entry);
        case Value_Rule::Date:
            // The date is brought to year, month and day first, and the result is then cleaned as
            // plain text.
            return Plain_Text(Record_Values::Date_To_YMD(value));
        case Value_Rule::Time: {
            QString v = Plain_Text(value);
            // An empty time stays empty and means that none is set; a text that cannot be read as
            // a time becomes midnight instead.
            if (v.isEmpty()) return v;
            v = Record_Values::Time_To_HMS(v);
            return v.isEmpty() ? QStringLiteral("00:00:00") : v;
        }
    }
    // Reached only by a value outside the enum, which leaves the text unchanged.
    return value;
}

// Gives the first cell of the visit's columns, to be filled in enum order without Apply_Rule. Null
// when there is no such visit. The pointer must not be kept across adding or removing visits,
// which may move the rows.
QString* Load_Visit_Columns(Class_Patient_Info& r, int Visit_Index) {
    return r.Has_Visit(Visit_Index) ? r.Visits[size_t(Visit_Index)].Col.data() : nullptr;
}

// Adds an empty procedure and returns its first cell; null when the visit is missing or its list
// is full. The pointer holds until the next procedure is added to that visit, since growing may
// move the rows.
QString* Load_New_Proc(Class_Patient_Info& r, int Visit_Index) {
    if (!r.Has_Visit(Visit_Index)) return nullptr;
    auto& procs = r.Visits[size_t(Visit_Index)].Procs;
    if (procs.size() >= size_t(Class_Small_List::Max_Items)) return nullptr;
    return procs.emplace_back().data();
}

// As for procedures: a new empty row whose cells the caller fills directly, or null when the list
// is full. The row stays in the list even if nothing is written to it.
QString* Load_New_Deal(Class_Patient_Info& r) {
    if (r.Deals.size() >= size_t(Class_Small_List::Max_Items)) return nullptr;
    return r.Deals.emplace_back().data();
}

// The null must be tested before writing; it is the only sign that the attachment was not added.
QString* Load_New_Att(Class_Patient_Info& r) {
    if (r.Atts.size() >= size_t(Class_Small_List::Max_Items)) return nullptr;
    return r.Atts.emplace_back().data();
}

QString Class_Patient_Info::Full_List_Text() {
    // The number is part of the text and is not taken from Class_Small_List::Max_Items, so a
    // change of that limit has to be made here too.
    return QStringLiteral(
        "This patient already has 301 items of this kind, the most a patient file can keep.");
}

// Empties the record but keeps which patient it is and the state of the file. The four values are
// copied before the assignment overwrites them; another field that should outlive a reset needs
// the same two steps.
void Class_Patient_Info::Reset_All() {
    const QString pin = Patient_PIN;
    const QString fn = Patient_FN;
    const File_Digest data = File_Data;
    const bool hash_error = Hash_Error;
    *this = Class_Patient_Info();
    Patient_PIN = pin;
    Patient_FN = fn;
    File_Data = data;
    Hash_Error = hash_error;
}

// The procedures and attachment ids inside the visits go with them; agreements, attachments, tags
// and health entries stay.
void Class_Patient_Info::Reset_Visits() {
    Visits.clear();
}

// Father's name and surname bring their own blank, so a missing one leaves no gap: "Ann", "" and
// "Lee" give "Ann Lee".
QString Class_Patient_Info::Patient_ID_Complete_Name() const {
    QString name = Patient_ID_First_Name;
    if (!Patient_ID_Father_Name.isEmpty()) name += QLatin1Char(' ') + Patient_ID_Father_Name;
    if (!Patient_ID_Sur_Name.isEmpty()) name += QLatin1Char(' ') + Patient_ID_Sur_Name;
    return name;
}

// The setters in this class do not refresh this text, so it has to be built again after a change
// that a search should find. The walk is written once and run twice, first to measure and then to
// write, which keeps both passes on the same parts.
void Class_Patient_Info::Fast_Search_Srtring_Create() {
    // The parts joined by single spaces, empty ones included. Every record of a database
    // gets one as it loads, so the text is sized once: a first walk adds up the lengths.
    std::vector<QString> att_types;
    att_types.reserve(Atts.size());
    // Translated before the walks, so that each type is looked up once although the parts are
    // visited twice.
    for (const Att_Row& a : Atts)
        att_types.push_back(Module_LNG::Translate(a[size_t(Att_Column::Type)]));
    // part(text, joined): joined runs on from the part before, with no space between.
    const auto each_part = [&](auto&& part) {
        // The complete name, then the first name and the surname with one space between.
        part(Patient_ID_First_Name.Get());
        // "Ann", no father's name and "Lee" start the text with "Ann Lee Ann Lee": first the
        // complete name, then first name and surname.
        for (const QString* name : {&Patient_ID_Father_Name.Get(), &Patient_ID_Sur_Name.Get()}) {
            if (name->isEmpty()) continue;
            part(u" ", true);
            part(*name, true);
        }
        part(Patient_ID_First_Name.Get());
        part(u" ", true);
        part(Patient_ID_Sur_Name.Get(), true);
        for (const QString* p : std::initializer_list<const QString*>{
                 &Patient_ID_Birthday.Get(), &Patient_ID_Mobile.Get(), &Patient_ID_Mobile_Note,
                 &Patient_ID_Telephone.Get(), &Patient_ID_Telephone_Note, &Cloud_Server_Note})
            part(*p);
        for (const QString& t : Tags) part(t);
        for (const QString* p : std::initializer_list<const QString*>{
                 &Health_Height.Get(), &Health_Weight.Get(), &Patient_Deal_Note_Total,
                 &Patient_ID_Adress, &Patient_ID_Email, &Patient_ID_Note})
            part(*p);
        for (size_t i = 0; i < Atts.size(); ++i) {
            const Att_Row& a = Atts[i];
            // The type goes in as stored and as translated, so either word finds the patient.
            for (const QString* p : std::initializer_list<const QString*>{
                     &a[size_t(Att_Column::Title)], &a[size_t(Att_Column::Note)],
                     &a[size_t(Att_Column::Type)], &att_types[i],
                     &a[size_t(Att_Column::Original_Name)]})
                part(*p);
        }
        for (int i = 0; i < Get_Deal_Count(); ++i) {
            part(Get_Deal_Date(i));
            part(Deals[size_t(i)][size_t(Deal_Column::Note)]);
        }
        for (const Health_Row& h : Health) {
            part(h.Name);
            part(h.Note);
        }
        for (const Visit_Row& v : Visits) {
            part(v.Col[size_t(Visit_Column::Complain)]);
            part(v.Col[size_t(Visit_Column::Date)]);
        }
    };
    qsizetype size = 0;
    // One extra per part for the blank. Joined parts have none, so the sum is never too small and
    // the text does not grow again while it is written.
    each_part([&size](QStringView p, bool = false) { size += p.size() + 1; });
    QString out;
    out.reserve(size);
    bool first = true;
    each_part([&](QStringView p, bool joined = false) {
        // A flag is used, not a test for an empty text: when the first name is empty, the parts
        // after it still need their blank.
        if (!first && !joined) out += QLatin1Char(' ');
        out += p;
        first = false;
    });
    Fast_Search_String = out;
}

// Only makes room and adds no rows. The counts are estimates; a wrong one costs memory or time but
// no data.
void Reserve_Groups(Class_Patient_Info& r, int visits, int deals, int atts, int tags) {
    // No more than a group can hold: the additions beyond fail anyway. An empty list of a
    // record used again may have room for far more, which it gives up.
    const auto reserve = [](auto& list, int n) {
        // A negative count becomes 0 and a huge one the limit of the list.
        const size_t room = size_t(qBound(0, n, Class_Small_List::Max_Items));
        // For 10 expected rows, an empty list with room for more than 28 is replaced by a fresh
        // one, which frees the old memory. A list that holds rows is never replaced.
        if (list.empty() && list.capacity() > 2 * room + 8) std::exchange(list, {});
        list.reserve(room);
    };
    reserve(r.Visits, visits);
    reserve(r.Deals, deals);
    reserve(r.Atts, atts);
    reserve(r.Tags, tags);
}

// Makes the record as new at the same address, yet keeps the memory of its five lists, so that
// loading many records one after another allocates less. r must point to a living record; pointers
// to the record stay usable, those to its rows do not.
void Class_Patient_Info::Renew_In_Place(Class_Patient_Info* r) noexcept {
    // Between destroying and constructing there is no object at this address. A constructor that
    // could throw there would leave the owner holding a dead one.
    static_assert(std::is_nothrow_default_constructible_v<Class_Patient_Info>);
    auto visits = std::move(r->Visits);
    auto deals = std::move(r->Deals);
    auto atts = std::move(r->Atts);
    auto tags = std::move(r->Tags);
    auto health = std::move(r->Health);
    std::destroy_at(r);
    std::construct_at(r);
    // clear drops the rows but keeps the room for them. What the rows own themselves, such as a
    // visit's procedures, is freed.
    visits.clear();
    deals.clear();
    atts.clear();
    tags.clear();
    health.clear();
    // The new record's own lists are empty, so nothing is lost when the old ones take their place.
    r->Visits = std::move(visits);
    r->Deals = std::move(deals);
    r->Atts = std::move(atts);
    r->Tags = std::move(tags);
    r->Health = std::move(health);
}

// A missing visit is passed over silently. The count is limited as in Reserve_Groups, but spare
// room is not given up here.
void Reserve_Visit_Procs(Class_Patient_Info& r, int Visit_Index, int procs) {
    if (r.Has_Visit(Visit_Index))
        r.Visits[size_t(Visit_Index)].Procs.reserve(
            size_t(qBound(0, procs, Class_Small_List::Max_Items)));
}

// ---- visits ----

bool Class_Patient_Info::Has_Visit(int index) const {
    // The check that guards every access to Visits by position in this class.
    return index >= 0 && size_t(index) < Visits.size();
}

// The count as text; callers that calculate with it turn it back with toInt.
QString Class_Patient_Info::Get_Visit_Count() const {
    return QString::number(Visit_Count());
}

const QString Class_Patient_Info::No_Text;

int Class_Patient_Info::Get_Visit_Index_By_IN(const QString& Visit_IN) const {
    // Without this an empty id would match the first visit that has none.
    if (Visit_IN.isEmpty()) return -1;
    const int n = int(Visits.size());
    // Ids are compared exactly, upper and lower case included; with duplicates the first visit
    // wins.
    for (int v = 0; v < n; ++v)
        if (Get_Visit_IN(v) == Visit_IN) return v;
    return -1;
}

// Last means last in the list, not latest by date. Without visits the position asked for is -1.
QString Class_Patient_Info::Get_Visit_Next_Last_Date() const {
    return Get_Visit_Next(Get_Visit_Count().toInt() - 1);
}

// True when some visit names this day as the next appointment and no visit took place on it. A
// date that cannot be read gives false.
bool Class_Patient_Info::Has_App_In_Date_without_Visit(const QString& date) const {
    const QString day = Record_Values::Date_To_YMD(date);
    if (day.isEmpty()) return false;
    const int visits = Get_Visit_Count().toInt();
    bool booked = false;
    for (int v = 0; v < visits; ++v) {
        if (Get_Visit_Date(v) == day) return false;
        // The match is only remembered, because a later row may still be a visit on this day, and
        // that makes the answer false.
        if (!booked && Get_Visit_Next(v) == day) booked = true;
    }
    return booked;
}

// Dates and numbers are normalised on reading, since cells filled through Load_Visit_Columns have
// passed no rule. The Date column is not among them and comes back as stored.
QString Class_Patient_Info::Get_Visit(Visit_Column column, int Visit_Index) const {
    if (!Has_Visit(Visit_Index) || column == Visit_Column::Count) return {};
    const QString& value = Visits[size_t(Visit_Index)].Col[size_t(column)];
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

// Next_Period_Time cannot be set directly, because it is worked out from the start and the length.
// The call is ignored in silence, as it is for a missing visit.
void Class_Patient_Info::Set_Visit(Visit_Column column, int Visit_Index, const QString& value) {
    if (!Has_Visit(Visit_Index) || column == Visit_Column::Count ||
        column == Visit_Column::Next_Period_Time)
        return;
    auto& cols = Visits[size_t(Visit_Index)].Col;
    QString v = Apply_Rule(Visit_Rule(column), value);
    // The end is worked out only here, so Next_Time has to be set before Next_Period. With 10:00
    // and 30 the end is 10:30; a start changed later leaves the old end until the period is set
    // again.
    if (column == Visit_Column::Next_Period) {
        v = Number_Or_Zero(v);
        const QString& next_time = cols[size_t(Visit_Column::Next_Time)];
        // Without a start there is nothing to add to, and the stored end stays as it was.
        if (!next_time.isEmpty()) {
            cols[size_t(Visit_Column::Next_Period_Time)] =
                Record_Values::Add_Minutes(next_time, v.toDouble());
        }
    }
    cols[size_t(column)] = std::move(v);
}

// Returns the position of the new, empty visit for the setters to fill, or -1 when the list is
// full; that must be tested, as the setters ignore -1.
int Class_Patient_Info::Add_Visit() {
    if (Visits.size() >= size_t(Class_Small_List::Max_Items)) return -1;
    Visits.emplace_back();
    return int(Visits.size()) - 1;
}

// 0 for a missing visit, so a loop over its procedures simply does not run.
int Class_Patient_Info::Get_Visit_Proc_Count(int Visit_Indx) const {
    return Has_Visit(Visit_Indx) ? int(Visits[size_t(Visit_Indx)].Procs.size()) : 0;
}

// Returns the cell exactly as stored; unlike Get_Visit it normalises no dates.
QString Class_Patient_Info::Get_Visit_Proc(Proc_Column column, int Visit_Index,
                                           int Proc_Index) const {
    if (!Has_Visit(Visit_Index) || column == Proc_Column::Count) return {};
    const std::vector<Proc_Row>& procs = Visits[size_t(Visit_Index)].Procs;
    if (Proc_Index < 0 || size_t(Proc_Index) >= procs.size()) return {};
    return procs[size_t(Proc_Index)][size_t(column)];
}

void Class_Patient_Info::Set_Visit_Proc(Proc_Column column, int Visit_Index, int Proc_Index,
                                        const QString& value) {
    if (!Has_Visit(Visit_Index) || column == Proc_Column::Count) return;
    std::vector<Proc_Row>& procs = Visits[size_t(Visit_Index)].Procs;
    if (Proc_Index < 0 || size_t(Proc_Index) >= procs.size()) return;
    Proc_Row& row = procs[size_t(Proc_Index)];
    QString v = Apply_Rule(Proc_Rule(column), value);
    // Both columns hold the same laboratory id, so setting either one writes both.
    if (column == Proc_Column::Lab_ID || column == Proc_Column::Lab_LabID) {
        // Copied first and moved second; after a move v could no longer be relied on for the other
        // cell.
        row[size_t(Proc_Column::Lab_ID)] = v;
        row[size_t(Proc_Column::Lab_LabID)] = std::move(v);
        return;
    }
    row[size_t(column)] = std::move(v);
}

bool Class_Patient_Info::Add_Visit_Proc(int Visit_Indx, const QString& Proc_Name,
                                        const QString& Proc_Teeth, const QString& Proc_note,
                                        const QString& Lab_Send, const QString& Lab_Recieve,
                                        const QString& Lab_DateDone, const QString& Lab_IsDone,
                                        const QString& Lab_LabID, const QString& Lab_Name,
                                        const QString& Lab_Proc, const QString& Lab_Teeth,
                                        const QString& Lab_Price, const QString& Lab_Payed,
                                        const QString& Lab_Note, const QString& Proc_ID) {
    // Both refusals come before New_IN, so a call that adds nothing draws no id.
    if (!Has_Visit(Visit_Indx)) return false;
    std::vector<Proc_Row>& procs = Visits[size_t(Visit_Indx)].Procs;
    if (procs.size() >= size_t(Class_Small_List::Max_Items)) return false;
    const QString id =
        Proc_ID.isEmpty() ? Module_Fun::New_IN(QStringLiteral("visit procedure id")) : Proc_ID;
    // Each value is paired with its column by name, so the order of this list does not matter.
    // Lab_LabID is entered twice to keep the two id columns equal, as Set_Visit_Proc does.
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
    Proc_Row& row = procs.emplace_back();
    // Goes through the same rules as Set_Visit_Proc, so an added procedure and an edited one are
    // stored alike.
    for (const auto& [column, value] : values)
        row[size_t(column)] = Apply_Rule(Proc_Rule(column), *value);
    return true;
}

int Class_Patient_Info::Get_Visit_Att_Count(int Visit_Index) const {
    return Has_Visit(Visit_Index) ? int(Visits[size_t(Visit_Index)].Atts.size()) : 0;
}

// A visit stores only the ids of its attachments; the details are found through
// Get_Att_Index_By_IN.
QString Class_Patient_Info::Get_Visit_Att_IN(int Visit_Index, int Att_Indx) const {
    if (!Has_Visit(Visit_Index)) return {};
    const std::vector<QString>& atts = Visits[size_t(Visit_Index)].Atts;
    return Att_Indx >= 0 && size_t(Att_Indx) < atts.size() ? atts[size_t(Att_Indx)] : QString();
}

// Neither a repeated id nor one without an entry in Atts is refused; that is for the caller to
// check.
bool Class_Patient_Info::Add_Visit_Att(int Visit_Index, const QString& Att_IN) {
    if (!Has_Visit(Visit_Index)) return false;
    std::vector<QString>& atts = Visits[size_t(Visit_Index)].Atts;
    if (atts.size() >= size_t(Class_Small_List::Max_Items)) return false;
    atts.push_back(Plain_Text(Att_IN, Separators_IN_List));
    return true;
}

// The procedures behind the removed one move down by one. When removing several by position, start
// with the last.
bool Class_Patient_Info::Remove_Visit_Proc(int Visit_Index, int Proc_Index) {
    if (!Has_Visit(Visit_Index)) return false;
    std::vector<Proc_Row>& procs = Visits[size_t(Visit_Index)].Procs;
    if (Proc_Index < 0 || size_t(Proc_Index) >= procs.size()) return false;
    procs.erase(procs.begin() + Proc_Index);
    return true;
}

// Only the link to the visit goes; the attachment itself stays in Atts. Case is ignored here, and
// one matching id is removed per call.
bool Class_Patient_Info::Remove_Visit_Att(int Visit_Index, const QString& Att_IN) {
    if (!Has_Visit(Visit_Index)) return false;
    std::vector<QString>& atts = Visits[size_t(Visit_Index)].Atts;
    for (auto it = atts.begin(); it != atts.end(); ++it)
        if (it->compare(Att_IN, Qt::CaseInsensitive) == 0) {
            // The loop must end here, because erase makes the iterator invalid.
            atts.erase(it);
            return true;
        }
    return false;
}

// ---- agreements ----

int Class_Patient_Info::Get_Deal_Count() const {
    return int(Deals.size());
}

// The date is normalised on reading, because rows filled through Load_New_Deal have passed no
// rule; the other columns come back as stored.
QString Class_Patient_Info::Get_Deal(Deal_Column column, int Deal_Indx) const {
    if (column == Deal_Column::Count || !Index_In(Deals, Deal_Indx)) return {};
    const QString& value = Deals[size_t(Deal_Indx)][size_t(column)];
    return column == Deal_Column::Date ? Record_Values::Date_To_YMD(value) : value;
}

void Class_Patient_Info::Set_Deal(Deal_Column column, int Deal_Indx, const QString& value) {
    if (column == Deal_Column::Count || !Index_In(Deals, Deal_Indx)) return;
    Deals[size_t(Deal_Indx)][size_t(column)] = Apply_Rule(Deal_Rule(column), value);
}

bool Class_Patient_Info::Add_New_Deal(const QString& Deal_IN, const QString& Deal_Proc,
                                      const QString& Deal_Teeth, const QString& Deal_Date,
                                      const QString& Deal_Status, const QString& Deal_Price,
                                      const QString& Deal_Discount, const QString& Deal_Note) {
    if (Deals.size() >= size_t(Class_Small_List::Max_Items)) return false;
    // The values are matched to columns by number, so this order must be that of Deal_Column. A
    // column added or moved there has to be added or moved here as well.
    const QString* values[] = {&Deal_IN,     &Deal_Proc,  &Deal_Teeth,    &Deal_Date,
                               &Deal_Status, &Deal_Price, &Deal_Discount, &Deal_Note};
    Deal_Row& row = Deals.emplace_back();
    for (int c = 0; c < int(Deal_Column::Count); ++c) {
        row[size_t(c)] = Apply_Rule(Deal_Rule(Deal_Column(c)), *values[c]);
    }
    return true;
}

// Sums the prices after discount. Agreements marked "removed" and those whose price cannot be read
// add nothing: with 100 removed, 50 without a discount and an unreadable price, the total is 50.
Money Class_Patient_Info::Deal_Total_Exact() const {
    Money total;
    for (const Deal_Row& d : Deals) {
        if (d[size_t(Deal_Column::Status)] == QLatin1String("removed")) continue;
        if (const std::optional<Money> price = Money::Read(d[size_t(Deal_Column::Price)]))
            total += price->After_Discount(d[size_t(Deal_Column::Discount)]);
    }
    return total;
}

// Payments are kept with the visits, not with the agreements, so this is what was paid in all. An
// unreadable amount counts as zero.
Money Class_Patient_Info::Deal_Payed_Exact() const {
    Money paid;
    for (const Visit_Row& v : Visits) paid += Money::Read_Or_Zero(v.Col[size_t(Visit_Column::Pay)]);
    return paid;
}

// Without agreements the answer is false. Removed ones do not stand in the way, so a list of
// nothing but removed ones counts as finished.
bool Class_Patient_Info::Get_Deal_Finished_All_Must() const {
    if (Deals.empty()) return false;
    for (const Deal_Row& d : Deals) {
        const QString& status = d[size_t(Deal_Column::Status)];
        if (status != QLatin1String("finish") && status != QLatin1String("removed")) return false;
    }
    return true;
}

// Ids are compared exactly, and the first match wins.
int Class_Patient_Info::Get_Deal_Index_By_IN(const QString& Deal_IN) const {
    for (size_t i = 0; i < Deals.size(); ++i)
        if (Deals[i][size_t(Deal_Column::IN)] == Deal_IN) return int(i);
    return -1;
}

// Returns the position the agreement had, so a caller can adjust its own list, or -1 when nothing
// was removed.
int Class_Patient_Info::Remove_deal(const QString& Deal_IN) {
    const int i = Get_Deal_Index_By_IN(Deal_IN);
    if (i >= 0) Deals.erase(Deals.begin() + std::ptrdiff_t(i));
    return i;
}

// ---- attachments ----

QString Class_Patient_Info::Get_Att_Count() const {
    return QString::number(Atts.size());
}

// Compares the case of letters, unlike Remove_Visit_Att, which ignores it.
int Class_Patient_Info::Get_Att_Index_By_IN(const QString& Att_IN) const {
    for (size_t i = 0; i < Atts.size(); ++i)
        if (Atts[i][size_t(Att_Column::IN)] == Att_IN) return int(i);
    return -1;
}

// The ids kept in the visits are not touched; they have to be removed with Remove_Visit_Att.
void Class_Patient_Info::Remove_Att(int Att_Indx) {
    if (!Index_In(Atts, Att_Indx)) return;
    Atts.erase(Atts.begin() + Att_Indx);
}

// Brings the date to year, month and day on reading, which Set_Att leaves undone when storing.
QString Class_Patient_Info::Get_Att(Att_Column column, int Att_Indx) const {
    if (column == Att_Column::Count || !Index_In(Atts, Att_Indx)) return {};
    const QString& value = Atts[size_t(Att_Indx)][size_t(column)];
    return column == Att_Column::Date ? Record_Values::Date_To_YMD(value) : value;
}

// Apart from the date, which gets only the plain cleaning here, a value is stored as Add_New_Att
// would store it.
void Class_Patient_Info::Set_Att(Att_Column column, int Att_Indx, const QString& value) {
    if (column == Att_Column::Count || !Index_In(Atts, Att_Indx)) return;
    // A date as it is given.
    const Value_Rule rule = column == Att_Column::Date ? Value_Rule::Plain : Att_Rule(column);
    Atts[size_t(Att_Indx)][size_t(column)] = Apply_Rule(rule, value);
}

bool Class_Patient_Info::Add_New_Att(const QString& Att_IN, const QString& Att_UserIN,
                                     const QString& Att_User_Name, const QString& Att_User_Email,
                                     const QString& Att_Ext, const QString& Att_Note,
                                     const QString& Att_Title, const QString& Att_Date,
                                     const QString& Att_Original_Name, const QString& Att_Path,
                                     const QString& Att_Type, const QString& Att_Teeth_V,
                                     const QString& Att_Teeth_T, const QString& Att_Points) {
    if (Atts.size() >= size_t(Class_Small_List::Max_Items)) return false;
    // The parameters come in another order than the columns and all have the same type, so the
    // compiler notices no mix-up. Pairing each with its column keeps the assignment readable.
    const std::initializer_list<std::pair<Att_Column, const QString*>> values = {
        {Att_Column::IN, &Att_IN},
        {Att_Column::Note, &Att_Note},
        {Att_Column::Ext, &Att_Ext},
        {Att_Column::Points, &Att_Points},
        {Att_Column::Title, &Att_Title},
        {Att_Column::Date, &Att_Date},
        {Att_Column::UserIN, &Att_UserIN},
        {Att_Column::UserEmail, &Att_User_Email},
        {Att_Column::UserName, &Att_User_Name},
        {Att_Column::Path, &Att_Path},
        {Att_Column::Original_Name, &Att_Original_Name},
        {Att_Column::Type, &Att_Type},
        {Att_Column::Teeth_Visible, &Att_Teeth_V},
        {Att_Column::Teeth_Target, &Att_Teeth_T},
    };
    Att_Row& row = Atts.emplace_back();
    // Here the date does pass the Date rule, so a new attachment starts with a normalised one.
    for (const auto& [column, value] : values)
        row[size_t(column)] = Apply_Rule(Att_Rule(column), *value);
    return true;
}

// ---- tags and health ----

QString Class_Patient_Info::Get_TAG_Title(int Tag_Indx) const {
    return Index_In(Tags, Tag_Indx) ? Tags[size_t(Tag_Indx)] : QString();
}

// Replaces an existing title only; a position behind the last tag does not add one.
void Class_Patient_Info::Set_TAG_Title(int Tag_Indx, const QString& title) {
    if (Index_In(Tags, Tag_Indx)) Tags[size_t(Tag_Indx)] = title;
}

int Class_Patient_Info::Get_Tag_Count() const {
    return int(Tags.size());
}

// The title is stored as given, with no rule applied and no look for a duplicate; false means that
// the list is full.
bool Class_Patient_Info::Add_Tag(const QString& Tag_Title) {
    if (Tags.size() >= size_t(Class_Small_List::Max_Items)) return false;
    Tags.push_back(Tag_Title);
    return true;
}

// The translation is for display only; the stored note stays in its original wording.
QString Class_Patient_Info::Shown_Visit_Next_Note(int Visit_Index) const {
    return Module_LNG::Translate(Get_Visit_Next_Note(Visit_Index));
}

// The separator stands between titles only, so one tag gives its bare title and no tags an empty
// text.
QString Class_Patient_Info::Get_Tag_String(const QString& separator, bool Translate) const {
    QStringList titles;
    for (int i = 0; i < Get_Tag_Count(); ++i)
        titles << (Translate ? Module_LNG::Translate(Get_TAG_Title(i)) : Get_TAG_Title(i));
    return titles.join(separator);
}

void Class_Patient_Info::Remove_Tag_All() {
    Tags.clear();
}

QString Class_Patient_Info::Get_Health_Name(int Health_Indx) const {
    return Index_In(Health, Health_Indx) ? Health[size_t(Health_Indx)].Name : QString();
}

QString Class_Patient_Info::Get_Health_Note(int Health_Indx) const {
    return Index_In(Health, Health_Indx) ? Health[size_t(Health_Indx)].Note : QString();
}

QString Class_Patient_Info::Get_Health_Icon(int Health_Indx) const {
    return Index_In(Health, Health_Indx) ? Health[size_t(Health_Indx)].Icon : QString();
}

void Class_Patient_Info::Set_Health_Name(int Health_Indx, const QString& v) {
    if (Index_In(Health, Health_Indx)) Health[size_t(Health_Indx)].Name = v;
}

void Class_Patient_Info::Set_Health_Note(int Health_Indx, const QString& v) {
    if (Index_In(Health, Health_Indx)) Health[size_t(Health_Indx)].Note = v;
}

void Class_Patient_Info::Set_Health_Icon(int Health_Indx, const QString& v) {
    if (Index_In(Health, Health_Indx)) Health[size_t(Health_Indx)].Icon = v;
}

int Class_Patient_Info::Get_Health_Count() const {
    return int(Health.size());
}

bool Class_Patient_Info::Add_Health(const QString& Health_Name, const QString& Health_Note,
                                    const QString& Health_Icon) {
    if (Health.size() >= size_t(Class_Small_List::Max_Items)) return false;
    // The values are filled in by position, so their order must follow the fields of Health_Row.
    Health.push_back({Health_Name, Health_Note, Health_Icon});
    return true;
}

void Class_Patient_Info::Clear_Health() {
    Health.clear();
}

// ---- additions of the patient file window ----

QString Class_Patient_Info::Get_Visit_Proc_Text(int Visit_Index, bool With_Teeth, bool With_Notes,
                                                bool Translate) const {
    if (!Has_Visit(Visit_Index)) return {};
    QStringList lines;
    // One line per procedure. With both options on, the name "Filling", teeth "12" and note "deep"
    // give "Filling.12 [deep]"; empty teeth or an empty note leave out their marks as well.
    for (const Proc_Row& p : Visits[size_t(Visit_Index)].Procs) {
        const QString& name = p[size_t(Proc_Column::Name)];
        QString line = Translate ? Module_LNG::Translate(name) : name;
        const QString& teeth = p[size_t(Proc_Column::Teeth)];
        if (With_Teeth && !teeth.isEmpty()) line += QLatin1Char('.') + teeth;
        const QString& note = p[size_t(Proc_Column::note)];
        if (With_Notes && !note.isEmpty()) line += QStringLiteral(" [") + note + QLatin1Char(']');
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Procedures, attachment ids and the appointment stored in the visit go with it, and later visits
// move down by one. The attachments themselves stay in Atts.
void Class_Patient_Info::Remove_Visit(int Visit_Index) {
    if (!Has_Visit(Visit_Index)) return;
    Visits.erase(Visits.begin() + Visit_Index);
}

QString Class_Patient_Info::Get_Deal_Price_After_Discount(int i) const {
    // Empty only for a missing agreement; otherwise the amount is worked out anew at each call and
    // stored nowhere.
    if (!Index_In(Deals, i)) return {};
    return Module_Fun::Price_After_Discount(Get_Deal_Price(i), Get_Deal_Discount(i)).Text();
}

// Later entries move down by one, so positions held by a caller have to be read again.
void Class_Patient_Info::Remove_Health(int Health_Indx) {
    if (Index_In(Health, Health_Indx)) Health.erase(Health.begin() + Health_Indx);
}

// ---- additions of the diary ----

namespace {
// A stored date already written as "yyyy/mm/dd" normalises to itself, so only other
// spellings need the full date reading; day is normalised and not empty.
bool Same_Day(const QString& stored, const QString& day) {
    // The length is tested first, so positions 4 and 7 exist. "2024/03/05" takes the quick way,
    // while "5/3/2024" goes through Date_To_YMD.
    if (stored.size() == 10 && stored[4] == QLatin1Char('/') && stored[7] == QLatin1Char('/')) {
        bool digits = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) digits = digits && stored[i].isDigit();
        if (digits) return stored == day;
    }
    return !stored.isEmpty() && Record_Values::Date_To_YMD(stored) == day;
}
}  // namespace

// Gives the first visit on this day, in list order. An unreadable date gives -1 as well, so it
// cannot match visits without a date.
int Class_Patient_Info::Has_Visit_In_Date_Index(const QString& date) const {
    const QString day = Record_Values::Date_To_YMD(date);
    if (day.isEmpty()) return -1;
    for (size_t v = 0; v < Visits.size(); ++v)
        if (Same_Day(Visits[v].Col[size_t(Visit_Column::Date)], day)) return int(v);
    return -1;
}

// Gives the visit that holds an appointment for this day, but -1 as soon as some visit is dated on
// the day itself: the patient has then already come.
int Class_Patient_Info::Has_App_In_Date_with_Visit_Index(const QString& date) const {
    const QString day = Record_Values::Date_To_YMD(date);
    if (day.isEmpty()) return -1;
    for (const Visit_Row& row : Visits)
        if (row.Col[size_t(Visit_Column::Date)].compare(day, Qt::CaseInsensitive) == 0) return -1;
    return Has_App_In_Date_without_Visit_Index(date);
}

// Looks at the appointments alone and pays no heed to visits on that day;
// Has_App_In_Date_with_Visit_Index adds that test before calling it. The first matching row wins.
int Class_Patient_Info::Has_App_In_Date_without_Visit_Index(const QString& date) const {
    const QString day = Record_Values::Date_To_YMD(date);
    if (day.isEmpty()) return -1;
    for (size_t v = 0; v < Visits.size(); ++v)
        if (Same_Day(Visits[v].Col[size_t(Visit_Column::Next)], day)) return int(v);
    return -1;
}
