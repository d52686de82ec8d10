/*
 * Holds the state of a patient's identity editor and applies the rules that tie its boxes
 * together. Text enters through Set_Box, which stores it and runs the rule of that box: duplicate
 * search, gender guess, or age and birth date following each other. The focus passed along decides
 * which of these follow-ups may run, and None, as Load passes, holds back the age, birth and
 * picture ones. Duplicate searches run over the shared patient table and skip the model's own
 * slot. Save copies the boxes into the record through a callback and then files the first name
 * under the chosen gender.
 */
#include "patient_file/identity_model.h"

#include <QDate>
#include <QStringView>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "core/module_tables.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/patient_table.h"
#include "patient_file/module_profile_ops.h"
#include "patient_file/module_qr_card.h"

namespace Module_Profile {

// "0" is kept for a date that cannot be used, which is why a real birth date gives at least "1": a
// baby with 0 completed years shows "1", while an empty or future date shows "0".
QString Age_Text(const QString& birth) {
    if (birth.trimmed().isEmpty()) return QStringLiteral("0");
    const QDate born = Module_Fun::Parse_Date(Module_Fun::Normalize_Birth_Date(birth.trimmed()));
    if (!born.isValid() || born > QDate::currentDate()) return QStringLiteral("0");
    return QString::number(std::max(1, int(Module_Fun::Age_From_Birth(birth, false))));
}

// A linear scan with an exact, case-sensitive comparison, so "anna" does not find "Anna".
bool Name_In_List(const QString& name, bool male) {
    const Tables_State& t = State().Slot<Tables_State>();
    const Class_My_List& list = male ? t.Names_Male_List : t.Names_Female_List;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == name) return true;
    return false;
}

}  // namespace Module_Profile

namespace {

using Module_LNG::Translate;

// Comparing the sizes first rejects most records of a long table without looking at their
// characters.
bool Same_CI(QStringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The record's complete name (first, father's and surname joined by single blanks, empty
// ones left out) equals the text, ignoring case; compared in place, piece by piece.
bool Same_Complete_Name(QStringView name, const Class_Patient_Info& r) {
    const QString* parts[] = {&r.Patient_ID_First_Name.Get(), &r.Patient_ID_Father_Name.Get(),
                              &r.Patient_ID_Sur_Name.Get()};
    // The length is worked out before any text is compared. For "Ann", an empty father's name and
    // "Lee" it is 3 + 0 + (1 + 3) = 7, so "ann lee" goes on to the comparison. An equal length
    // also keeps name[at] below within range.
    qsizetype length = r.Patient_ID_First_Name.size();
    for (int i = 1; i < 3; ++i)
        if (!parts[i]->isEmpty()) length += 1 + parts[i]->size();
    if (length != name.size()) return false;
    qsizetype at = 0;
    for (int i = 0; i < 3; ++i) {
        const QString& part = *parts[i];
        if (i > 0) {
            // An empty father's name or surname takes no blank either, matching Box_Complete_Name.
            // The first name is not skipped this way: when it is empty, the joined name begins
            // with the blank, here as there.
            if (part.isEmpty()) continue;
            if (name[at] != QLatin1Char(' ')) return false;
            ++at;
        }
        if (!Same_CI(name.mid(at, part.size()), part)) return false;
        at += part.size();
    }
    return true;
}

const QString& Field_Of(const Class_Patient_Info& r, Id_Box box) {
    switch (box) {
        case Id_Box::Nick_Name:
            return r.Patient_ID_Nick_Name;
        case Id_Box::Mobile:
            return r.Patient_ID_Mobile.Get();
        case Id_Box::Telephone:
            return r.Patient_ID_Telephone.Get();
        // Any box other than the three above reads the e-mail, so a new box under the duplicate
        // rule needs its own case here.
        default:
            return r.Patient_ID_Email;
    }
}

bool Has_Plain_Breaker(const QString& text) {
    return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>'));
}

}  // namespace

Identity_Model::Identity_Model(const QString& PIN) : Pin(PIN.trimmed()) {
    Slot_Index = Module_Profile::Patient_Index_By_PIN(Pin).toInt();
    // The array starts out all false; without this, the fields of a patient who is not found would
    // count as hidden.
    Shown_Flags.fill(true);
    Boxes[size_t(Id_Box::Age)] = QStringLiteral("0");
}

void Identity_Model::Load() {
    const Class_Patient_Info* p = Found() ? Module_Profile::Patient(Slot_Index) : nullptr;
    if (!p) return;
    Lock_Checked = p->Patient_ID_Lock_Changesid == "1";
    Lock_Can_Change = p->Patient_ID_Create_UIN.Get() == State().User.PIN;
    // An empty stored value leaves the box and its mark untouched, so Load expects a freshly made
    // model. The three name parts go in one after another and Name_Rule runs for each one filled,
    // so the mark that remains is that of the full name.
    const auto fill = [this](Id_Box box, const QString& value) {
        if (!value.isEmpty()) Set_Box(box, value, Id_Box::None);
    };
    // Anything but "0" counts as shown, including an empty flag.
    const auto shown = [](const QString& flag) { return flag != QLatin1String("0"); };
    fill(Id_Box::First_Name, p->Patient_ID_First_Name);
    fill(Id_Box::Father_Name, p->Patient_ID_Father_Name);
    fill(Id_Box::Sur_Name, p->Patient_ID_Sur_Name);
    fill(Id_Box::Nick_Name, p->Patient_ID_Nick_Name);
    Shown_Flags[size_t(Id_Field::Nick_Name)] = shown(p->Patient_ID_Nick_Name_Show);
    Captions[size_t(Id_Field::Nick_Name)] = Translate(p->Patient_ID_Nick_Name_Title);
    // The stored gender wins over the guess the first name made.
    Is_Male = p->Patient_ID_Gender == "male";
    fill(Id_Box::Mobile, p->Patient_ID_Mobile);
    fill(Id_Box::Mobile_Note, p->Patient_ID_Mobile_Note);
    Captions[size_t(Id_Field::Mobile)] = Translate(p->Patient_ID_Mobile_Title);
    Shown_Flags[size_t(Id_Field::Mobile)] = shown(p->Patient_ID_Mobile_Show);
    fill(Id_Box::Telephone, p->Patient_ID_Telephone);
    fill(Id_Box::Telephone_Note, p->Patient_ID_Telephone_Note);
    Captions[size_t(Id_Field::Telephone)] = Translate(p->Patient_ID_Telephone_Title);
    Shown_Flags[size_t(Id_Field::Telephone)] = shown(p->Patient_ID_Telephone_Show);
    fill(Id_Box::Email, p->Patient_ID_Email);
    Captions[size_t(Id_Field::Email)] = Translate(p->Patient_ID_Email_Title);
    Shown_Flags[size_t(Id_Field::Email)] = shown(p->Patient_ID_Email_Show);
    fill(Id_Box::Work, p->Patient_ID_work);
    Captions[size_t(Id_Field::Work)] = Translate(p->Patient_ID_work_Title);
    Shown_Flags[size_t(Id_Field::Work)] = shown(p->Patient_ID_work_Show);
    fill(Id_Box::Birth, p->Patient_ID_Birthday);
    // Written directly because Birth_Rule does nothing while the focus is None, so filling the
    // birth box has not produced an age.
    Boxes[size_t(Id_Box::Age)] = Module_Profile::Age_Text(p->Patient_ID_Birthday);
    Shown_Flags[size_t(Id_Field::Birth)] = shown(p->Patient_ID_Birthday_Show);
    fill(Id_Box::Adress, p->Patient_ID_Adress);
    Captions[size_t(Id_Field::Adress)] = Translate(p->Patient_ID_Adress_Title);
    Shown_Flags[size_t(Id_Field::Adress)] = shown(p->Patient_ID_Adress_Show);
    fill(Id_Box::Note, p->Patient_ID_Note);
    Captions[size_t(Id_Field::Note)] = Translate(p->Patient_ID_Note_Title);
    Shown_Flags[size_t(Id_Field::Note)] = shown(p->Patient_ID_Note_Show);
    // Comes last because, with a pending picture, the icon is chosen by the age and gender filled
    // above.
    Reload_Picture();
}

void Identity_Model::Set_Box(Id_Box box, const QString& text, Id_Box focus) {
    QString& held = Boxes[size_t(box)];
    // This test also ends the mutual calls of Age_Rule and Birth_Rule when the focus is in neither
    // box. Age "40" sets the birth date, the birth date gives back "40", and the equal text stops
    // there. For that, the new text must be stored before its rule runs.
    if (held == text) return;
    held = text;
    switch (box) {
        case Id_Box::First_Name:
        case Id_Box::Father_Name:
        case Id_Box::Sur_Name:
            Name_Rule(focus);
            break;
        case Id_Box::Nick_Name:
        case Id_Box::Mobile:
        case Id_Box::Telephone:
        case Id_Box::Email:
            Single_Field_Rule(box);
            break;
        case Id_Box::Age:
            Age_Rule(focus);
            break;
        case Id_Box::Birth:
            Birth_Rule(focus);
            break;
        default:
            break;
    }
}

void Identity_Model::Set_Male(bool male, Id_Box focus) {
    // Stored before the picture is drawn, since Draw_Default_Picture picks the icon by it. With no
    // focus the method ends after this, so loading a record draws nothing here.
    Is_Male = male;
    if (focus == Id_Box::None) return;
    // A gender only changes the picture: the birth date stays as it is.
    bool ok = false;
    const double age = Box(Id_Box::Age).trimmed().toDouble(&ok);
    if (ok) Draw_Default_Picture(age);
}

QString Identity_Model::Box_Complete_Name() const {
    QString name = Box(Id_Box::First_Name);
    if (!Box(Id_Box::Father_Name).isEmpty()) name += QLatin1Char(' ') + Box(Id_Box::Father_Name);
    if (!Box(Id_Box::Sur_Name).isEmpty()) name += QLatin1Char(' ') + Box(Id_Box::Sur_Name);
    return name;
}

void Identity_Model::Name_Rule(Id_Box focus) {
    const QString name = Box_Complete_Name();
    // The mark of the first-name box stands for all three name boxes, as the complete name is what
    // gets compared.
    Id_Mark& mark = Marks[size_t(Id_Box::First_Name)];
    if (name.isEmpty()) {
        mark = Id_Mark::Hidden;
    } else {
        const auto& table = Module_DB::DB_State().Patient_Array;
        for (size_t i = 0; i < table.size(); ++i) {
            // The patient's own slot would match itself, and the table may hold empty slots.
            if (int(i) == Slot_Index || !table[i]) continue;
            if (Same_Complete_Name(name, *table[i])) {
                mark = Id_Mark::Error;
                return;  // a known patient: no gender guess
            }
        }
        mark = Id_Mark::Ok;
    }
    const QString& first = Box(Id_Box::First_Name);
    if (first.isEmpty()) return;
    // A name in neither list leaves the gender alone; a name in both ends up female, because that
    // test runs second.
    if (Module_Profile::Name_In_List(first, true)) Set_Male(true, focus);
    if (Module_Profile::Name_In_List(first, false)) Set_Male(false, focus);
}

void Identity_Model::Single_Field_Rule(Id_Box box) {
    Id_Mark& mark = Marks[size_t(box)];
    // Without a patient in the table the mark stays as it is, unlike in Name_Rule, which searches
    // in that case too.
    if (!Found()) return;
    const QString& text = Box(box);
    if (text.isEmpty()) {
        mark = Id_Mark::Hidden;
        return;
    }
    // A phone typed on the Arabic or Persian keyboard before the boxes took those digits as
    // Latin ones is stored so: the phones compare by their digits.
    const bool number = box == Id_Box::Mobile || box == Id_Box::Telephone;
    const QString typed = number ? Module_Fun::Latin_Digits(text) : text;
    // Fetched once before the loop. Entry i belongs to table slot i, so the loop can use the same
    // index for both.
    const std::vector<QString>* numbers = number ? &Numbers_Of(box) : nullptr;
    const auto& table = Module_DB::DB_State().Patient_Array;
    for (size_t i = 0; i < table.size(); ++i) {
        if (int(i) == Slot_Index || !table[i]) continue;
        if (Same_CI(typed, numbers ? (*numbers)[i] : Field_Of(*table[i], box))) {
            mark = Id_Mark::Error;
            return;
        }
    }
    mark = Id_Mark::Ok;
}

// Synced_At holds the table's change count at the time of the last copy; while it is unchanged,
// the texts are returned as they are. A rebuild refills the same vector, so the returned reference
// shows the new texts from then on.
const std::vector<QString>& Identity_Model::Numbers_Of(Id_Box box) {
    Number_Copies& n = Numbers[box == Id_Box::Mobile ? 0 : 1];
    const quint64 now = Patient_Table::Changes();
    if (n.Synced_At == now) return n.Texts;
    n.Synced_At = now;
    const auto& table = Module_DB::DB_State().Patient_Array;
    // Sized to the whole table, so an empty slot keeps an empty text and the indexes stay aligned
    // with the slots.
    n.Texts.assign(table.size(), QString());
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i]) n.Texts[i] = Module_Fun::Latin_Digits(Field_Of(*table[i], box));
    return n.Texts;
}

void Identity_Model::Age_Rule(Id_Box focus) {
    // When the focus is in the birth box, the age was computed from that date; going on would
    // overwrite the typed day and month with 01/01.
    if (focus == Id_Box::None || focus == Id_Box::Birth) return;
    // An age that is empty, no number or below zero says nothing of the birth date.
    bool ok = false;
    const double age = Box(Id_Box::Age).trimmed().toDouble(&ok);
    if (!ok || age < 0) return;
    // Fractions are cut off: in 2024 an age of 40 or 40.5 both give 01/01/1984.
    const int year = QDate::currentDate().year() - int(age);
    Set_Box(Id_Box::Birth, QStringLiteral("01/01/") + QString::number(year), focus);
    Draw_Default_Picture(age);
}

void Identity_Model::Birth_Rule(Id_Box focus) {
    // The counterpart of the guard in Age_Rule: while the user types an age, the date made from it
    // must not rewrite the age box.
    if (focus == Id_Box::None || focus == Id_Box::Age) return;
    Set_Box(Id_Box::Age, Module_Profile::Age_Text(Box(Id_Box::Birth)), focus);
}

bool Identity_Model::Is_Default_Picture() const {
    // A pending choice outranks the record, whose picture is looked up by slot number instead.
    if (Pending_Set) return Module_Profile::Own_Picture_File(Pending_Img).isEmpty();
    return Module_Profile::Is_Default_Picture(QString::number(Slot_Index));
}

void Identity_Model::Draw_Default_Picture(double age) {
    // Both ends are excluded, so ages 0 and 100 keep the current picture. A picture of the
    // patient's own is not replaced by an icon.
    if (!Visible || age <= 0 || age >= 100 || !Is_Default_Picture()) return;
    Set_Picture(Module_Profile::Patient_Age_Icon(
        QString::number(age), Is_Male ? QStringLiteral("male") : QStringLiteral("female"), 96));
}

void Identity_Model::Set_Picture(const QString& file) {
    Picture = file;
    // Counts up even when the path is the same as before, so a file rewritten under its old name
    // still registers as a change.
    ++Picture_Changes;
}

void Identity_Model::Set_Pending_Image(const QString& img_value) {
    // A flag of its own is needed because an empty value is a choice too: it is pending, shows the
    // age icon and is written by Save.
    Pending_Set = true;
    Pending_Img = img_value;
    Reload_Picture();
}

void Identity_Model::Reload_Picture() {
    if (!Pending_Set) {
        Set_Picture(Module_Profile::Patient_Picture_File(Pin, 96));
        return;
    }
    const QString own = Module_Profile::Own_Picture_File(Pending_Img);
    if (!own.isEmpty()) {
        Set_Picture(own);
        return;
    }
    bool ok = false;
    const double age = Box(Id_Box::Age).toDouble(&ok);
    // An age that is no number asks for the icon of age 0. The limits in Draw_Default_Picture do
    // not apply on this path.
    Set_Picture(Module_Profile::Patient_Age_Icon(
        QString::number(ok ? age : 0), Is_Male ? QStringLiteral("male") : QStringLiteral("female"),
        96));
}

void Identity_Model::Apply_Prefill(const QString& prefill, Id_Box focus) {
    if (prefill.isEmpty()) return;
    // Base64 text has no "@" in it, so even an encoded e-mail address cannot break the split.
    const QStringList fields = prefill.split(QLatin1Char('@'));
    // The decoded field, or false when it is missing or is no stored text.
    const auto field = [&fields](int i, QString& out) {
        if (i >= fields.size()) return false;
        const QString raw = fields[i].trimmed();
        out = Module_Base64::Base64_Decode(raw);
        // An empty entry is accepted and empties its box, while an entry that is not empty but
        // decodes to nothing is passed over. In "QW5u@@" the first name becomes "Ann" and the
        // father's name is cleared.
        return raw.isEmpty() || !out.isEmpty();
    };
    // The position in the text decides the box. None, at index 4, marks the gender, which comes
    // after the names so that it overrides the guess made from the first name.
    const Id_Box order[] = {Id_Box::First_Name, Id_Box::Father_Name, Id_Box::Sur_Name,
                            Id_Box::Nick_Name,  Id_Box::None,        Id_Box::Age,
                            Id_Box::Mobile,     Id_Box::Telephone,   Id_Box::Email,
                            Id_Box::Work,       Id_Box::Adress};
    for (int i = 0; i < 11; ++i) {
        QString value;
        if (!field(i, value)) continue;
        if (order[i] == Id_Box::None)
            Set_Male(value != QLatin1String("female"), focus);
        else
            Set_Box(order[i], value, focus);
    }
}

QStringList Identity_Model::Info_Texts() const {
    const Class_Patient_Info* p = Found() ? Module_Profile::Patient(Slot_Index) : nullptr;
    if (!p) return QStringList(6, QStringLiteral("--------"));
    const QString open = QStringLiteral(" ("), close = QStringLiteral(")");
    return {p->Patient_ID_Create_VostID_Name + open + p->Patient_ID_Create_VostID + close,
            p->Patient_ID_Create_UserName + QStringLiteral(" - ") + p->Patient_ID_Create_Email +
                open + p->Patient_ID_Create_UIN + close,
            p->Patient_ID_Create_date,
            p->Patient_ID_Last_Change_VostID_Name + open + p->Patient_ID_Last_Change_VostID + close,
            p->Patient_ID_Last_Changeun + open + p->Patient_ID_Last_Changeuin + close,
            p->Patient_ID_Last_Changedate};
}

// Built from the boxes, so edits not yet saved are in the card, while Export_Name takes the name
// from the stored record.
QString Identity_Model::Card_Text() const {
    return Module_QR::Patient_VCard_Text(
        Box_Complete_Name(), Box(Id_Box::Nick_Name), Box(Id_Box::Mobile), Box(Id_Box::Telephone),
        Box(Id_Box::Email), Box(Id_Box::Adress), Box(Id_Box::Work), Box(Id_Box::Note));
}

QString Identity_Model::Export_Name() const {
    const Class_Patient_Info* p = Found() ? Module_Profile::Patient(Slot_Index) : nullptr;
    return p ? p->Patient_ID_Complete_Name() : QString();
}

Identity_Model::Save_Outcome Identity_Model::Save() {
    using Module_Profile::Change_Result;
    const auto flag = [this](Id_Field f) {
        return Shown(f) ? QStringLiteral("1") : QStringLiteral("0");
    };
    // Captions are held in the user's language since Load; they are turned back here so that the
    // record does not depend on the language of whoever saved it.
    const auto title = [this](Id_Field f) { return Module_LNG::Translate_Back(Caption(f)); };
    const Change_Result result = Module_Profile::Save_Patient_Change(
        Pin, QStringLiteral("id_change"), [&](Class_Patient_Info& p) {
            // These go into the file as they are, so they may not hold what opens an element.
            if (Has_Plain_Breaker(Box(Id_Box::Mobile)) ||
                Has_Plain_Breaker(Box(Id_Box::Telephone)) ||
                Has_Plain_Breaker(Box(Id_Box::Birth))) {
                // The message handler may be unset; the save is refused all the same. This check
                // stands before the first assignment, so a refusal leaves the record's fields as
                // they were.
                const auto& box = Module_DB::DB_State().Show_MSG;
                if (box)
                    (void)box(Translate(QStringLiteral("Error,")),
                              Translate(QStringLiteral(
                                  "The mobile, the telephone and the date of birth cannot "
                                  "contain the characters < and >.")),
                              2, 0);
                return false;
            }
            // A user who may not change the lock leaves the stored flag as it is, whatever
            // Lock_Checked holds.
            if (Lock_Can_Change)
                p.Patient_ID_Lock_Changesid =
                    Lock_Checked ? QStringLiteral("1") : QStringLiteral("0");
            p.Patient_ID_First_Name = Box(Id_Box::First_Name);
            p.Patient_ID_Father_Name = Box(Id_Box::Father_Name);
            p.Patient_ID_Sur_Name = Box(Id_Box::Sur_Name);
            p.Patient_ID_Nick_Name = Box(Id_Box::Nick_Name);
            p.Patient_ID_Nick_Name_Show = flag(Id_Field::Nick_Name);
            p.Patient_ID_Nick_Name_Title = title(Id_Field::Nick_Name);
            p.Patient_ID_Gender = Is_Male ? QStringLiteral("male") : QStringLiteral("female");
            p.Patient_ID_Mobile = Box(Id_Box::Mobile);
            p.Patient_ID_Mobile_Note = Box(Id_Box::Mobile_Note);
            p.Patient_ID_Mobile_Title = title(Id_Field::Mobile);
            p.Patient_ID_Mobile_Show = flag(Id_Field::Mobile);
            p.Patient_ID_Telephone = Box(Id_Box::Telephone);
            p.Patient_ID_Telephone_Note = Box(Id_Box::Telephone_Note);
            p.Patient_ID_Telephone_Title = title(Id_Field::Telephone);
            p.Patient_ID_Telephone_Show = flag(Id_Field::Telephone);
            p.Patient_ID_Email = Box(Id_Box::Email);
            p.Patient_ID_Email_Title = title(Id_Field::Email);
            p.Patient_ID_Email_Show = flag(Id_Field::Email);
            p.Patient_ID_work = Box(Id_Box::Work);
            p.Patient_ID_work_Title = title(Id_Field::Work);
            p.Patient_ID_work_Show = flag(Id_Field::Work);
            // The age has no field of its own in this save; Load works it out again from the birth
            // date.
            p.Patient_ID_Birthday = Box(Id_Box::Birth);
            p.Patient_ID_Birthday_Show = flag(Id_Field::Birth);
            p.Patient_ID_Adress = Box(Id_Box::Adress);
            p.Patient_ID_Adress_Title = title(Id_Field::Adress);
            p.Patient_ID_Adress_Show = flag(Id_Field::Adress);
            p.Patient_ID_Note = Box(Id_Box::Note);
            p.Patient_ID_Note_Title = title(Id_Field::Note);
            p.Patient_ID_Note_Show = flag(Id_Field::Note);
            // Without a pending choice the stored picture must stay, so an unset one is not
            // written as empty.
            if (Pending_Set) p.Patient_ID_IMG = Pending_Img;
            return true;
        });
    switch (result) {
        case Change_Result::Saved:
            break;
        case Change_Result::No_Patient:
            return Save_Outcome::No_Patient;
        case Change_Result::Locked:
            return Save_Outcome::Locked;
        case Change_Result::Refused:
            return Save_Outcome::Refused;
        case Change_Result::Failed:
            return Save_Outcome::Failed;
    }
    // Reached after Saved alone, since the other results return above; a save that did not go
    // through leaves the name lists unchanged.
    Module_Fun::Names_List_Set_Gender(Box(Id_Box::First_Name), Is_Male);
    return Save_Outcome::Saved;
}
