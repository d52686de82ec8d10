/*
 * Holds the rules behind the picture, tag, health and weight/height editors, without their
 * windows. Stored values are turned into list entries or form choices, and the user's choice goes
 * back through Save_Patient_Change with a reason text and a function that alters the record.
 * Tag_Edit works on its own copy of the titles between Load and Save. Texts are kept as English
 * keys where possible and translated for display.
 */
#include "patient_file/patient_editors.h"

#include <QDir>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_dates.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

namespace Module_Profile {

namespace {

using Module_LNG::Translate;

// Translates both texts itself, so callers pass English keys. With no message box installed the
// error stays silent.
void Show_Error(const QString& title, const QString& text) {
    const auto& box = Module_DB::DB_State().Show_MSG;
    if (box) (void)box(Translate(title), Translate(text), 2, 0);
}

// Reads the number with a point whatever the locale: "72.5" passes, "72,5" does not.
bool Is_Number(const QString& text) {
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

QStringList Builtin_Icon_Names() {
    QDir img(State().Data_Root + QStringLiteral("img"));
    QStringList names;
    // Hidden files count too. The bare name is returned, the form that Own_Picture_File looks up
    // under img/.
    for (const QFileInfo& f : img.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted))
        if (f.fileName().startsWith(QLatin1String("96_"))) names << f.fileName();
    return names;
}

Picture_Form Picture_Form_Of(const QString& img_value) {
    if (img_value.isEmpty()) return Picture_Form::Default;
    // The value is tested only as a path, not under img/, so a bare icon name goes on to Choose.
    if (Module_Fun::File_Exists(img_value)) return Picture_Form::Custom;
    return Picture_Form::Choose;
}

Picture_Choice Default_Picture_Choice() {
    // The empty value is what Picture_Form_Of reads back as Default.
    return {QString(), QStringLiteral("id_img_change_default")};
}

Picture_Choice Custom_Picture_Choice(const QString& path) {
    return {path, QStringLiteral("id_img_change_custom_") + path};
}

Picture_Choice Icon_Picture_Choice(const QString& icon_name) {
    return {icon_name, QStringLiteral("id_img_change_icon_") + icon_name};
}

Change_Result Store_Picture_Choice(const QString& PIN, const Picture_Choice& choice) {
    return Save_Patient_Change(PIN, choice.Reason, [&choice](Class_Patient_Info& p) {
        p.Patient_ID_IMG = choice.Value;
        return true;
    });
}

bool Tag_Edit::Load(const QString& PIN) {
    // Cleared before the lookup, so a failed Load leaves no titles of the previous patient, and
    // Save then answers No_Patient.
    Titles.clear();
    Pin = PIN;
    Has_Patient = false;
    if (PIN.isEmpty()) return true;
    const int slot = Patient_Index_By_PIN(PIN).toInt();
    const Class_Patient_Info* p = slot >= 0 ? Patient(slot) : nullptr;
    if (!p) {
        Show_Error(QStringLiteral("Error,"), QStringLiteral("Cann't find patient profile!"));
        return false;
    }
    Has_Patient = true;
    for (int i = 0; i < p->Get_Tag_Count(); ++i) Titles << p->Get_TAG_Title(i);
    return true;
}

bool Tag_Edit::Add(const QString& title) {
    // Fullness is tested before the title, so even an empty title brings the message when five
    // rows exist. The number in the text is written out and must follow Max_Tags.
    if (Is_Full()) {
        Show_Error(QStringLiteral("Sorry,"), QStringLiteral("You cannot add more than 5 tags."));
        return false;
    }
    if (title.isEmpty()) return false;
    Titles << title;
    return true;
}

void Tag_Edit::Rename(int row, const QString& title) {
    if (row < 0 || row >= Titles.size() || title.isEmpty()) return;
    Titles[row] = title;
}

int Tag_Edit::Remove(int row) {
    // A row out of range removes nothing, yet the selection is still returned. Removing row 1 of
    // three leaves two and selects row 0.
    if (row >= 0 && row < Titles.size()) Titles.removeAt(row);
    return Titles.isEmpty() ? -1 : 0;
}

Change_Result Tag_Edit::Save() const {
    if (!Has_Patient) return Change_Result::No_Patient;
    return Save_Patient_Change(Pin, QStringLiteral("tag_edit"), [this](Class_Patient_Info& p) {
        // The record's tags are rebuilt from the rows, which carries renames, removals and order
        // over in one go. A title that Add_Tag refuses ends the change with false.
        p.Remove_Tag_All();
        for (const QString& t : Titles)
            if (!p.Add_Tag(t)) return false;
        return true;
    });
}

const QStringList& Health_Icon_Names() {
    // Health_Icon_Index returns positions in this list, so a list shown to the user must keep the
    // same order.
    static const QStringList names = {QStringLiteral("breast_feeding"),
                                      QStringLiteral("smoking"),
                                      QStringLiteral("pregnancy"),
                                      QStringLiteral("syringe"),
                                      QStringLiteral("red_cells"),
                                      QStringLiteral("blood_pressure"),
                                      QStringLiteral("oximeter"),
                                      QStringLiteral("heart"),
                                      QStringLiteral("virus"),
                                      QStringLiteral("pill"),
                                      QStringLiteral("ecg"),
                                      QStringLiteral("psychotherapy"),
                                      QStringLiteral("wheelchair"),
                                      QStringLiteral("correct"),
                                      QStringLiteral("error"),
                                      QStringLiteral("alert"),
                                      QStringLiteral("alcohol"),
                                      QStringLiteral("diabetic_food"),
                                      QStringLiteral("hookah"),
                                      QStringLiteral("smoking_pipe"),
                                      QStringLiteral("inhaler"),
                                      QStringLiteral("kidney_transplant"),
                                      QStringLiteral("kidney"),
                                      QStringLiteral("stomach"),
                                      QStringLiteral("pacemaker"),
                                      QStringLiteral("hepatitis")};
    return names;
}

QString Health_Icon_Caption(const QString& icon) {
    return icon == QLatin1String("error") ? QStringLiteral("error mark") : icon;
}

int Health_Icon_Index(const QString& icon) {
    const QStringList& names = Health_Icon_Names();
    // The icon may arrive as a stored name or as translated text, so both it and its English form
    // are compared. "HEART" gives 7; an unknown text falls through to "alert", 15.
    const QString english = Module_LNG::Translate_Back(icon);
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(icon, Qt::CaseInsensitive) == 0 ||
            names[i].compare(english, Qt::CaseInsensitive) == 0 ||
            Health_Icon_Caption(names[i]).compare(english, Qt::CaseInsensitive) == 0)
            return i;
    return int(names.indexOf(QStringLiteral("alert")));
}

QString Health_Name_Key(const QString& shown_text) {
    const Class_My_List& diseases = State().Settings.Disease_List;
    // The comparison is exact, and the first disease whose translation matches wins. Free text
    // matches none and is returned unchanged.
    for (int i = 0; i < diseases.ListCount(); ++i)
        if (Translate(diseases.List(i)) == shown_text) return diseases.List(i);
    return shown_text;
}

QStringList Height_Entries() {
    QStringList entries{Translate(QStringLiteral("Auto"))};
    // Entry 0 is "Auto", so a height stands at its value less 39: 40 at 1 and 180 at 141.
    for (int cm = 40; cm <= 250; ++cm) entries << QString::number(cm);
    return entries;
}

// Whole numbers carry no decimal: 700 tenths give "70" and 724 give "72.4". Select_Stored_Value
// compares these texts, so changing the format would make stored values miss their entries.
QStringList Weight_Entries() {
    QStringList entries{Translate(QStringLiteral("Auto"))};
    // Counted in tenths, so no rounding error gathers over the steps.
    for (int tenths = 30; tenths <= 2000; tenths += 2)
        entries << (tenths % 10 == 0 ? QString::number(tenths / 10)
                                     : QString::number(tenths / 10) + QLatin1Char('.') +
                                           QString::number(tenths % 10));
    return entries;
}

int Select_Stored_Value(QStringList& entries, const QString& stored) {
    if (stored.isEmpty() || !Is_Number(stored)) return 0;
    // The search starts at 1 to pass over "Auto", so a miss (-1) is the only result not above 0.
    const int at = int(entries.indexOf(stored, 1));
    if (at > 0) return at;
    const double value = stored.trimmed().toDouble();
    // Needs the entries in rising order after "Auto". A stored "72.5" goes between "72.4" at 348
    // and "72.6", so 349 is returned; a value above the last entry goes to the end. The list
    // itself changes, so it must be shown after this call.
    int place = 1;
    while (place < entries.size() && entries[place].toDouble() < value) ++place;
    entries.insert(place, stored);
    return place;
}

Change_Result Save_Weight_Height(const QString& PIN, const QString& height_entry, bool height_auto,
                                 const QString& weight_entry, bool weight_auto) {
    return Save_Patient_Change(PIN, QStringLiteral("health_weight_height_changed"),
                               [&](Class_Patient_Info& p) {
                                   // The flags decide, not the text: "Auto" is translated, and
                                   // storing it would put a word where a number is expected. The
                                   // empty string selects entry 0 again on the next opening.
                                   p.Health_Height = height_auto ? QString() : height_entry;
                                   p.Health_Weight = weight_auto ? QString() : weight_entry;
                                   return true;
                               });
}

}  // namespace Module_Profile
