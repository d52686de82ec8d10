/*
 * Holds the constant tables that tie each element of a patient file to its place in the record and
 * to its encoding. Each function builds its table on the first call and then hands out the same
 * one, so the row order is the file order for whoever walks it. The reader finds a row by its tag,
 * or by its position in a procedure entry, decodes the value and stores it in the row's member or
 * column. A row's index also picks its slot in the reader's memo of last values, so adding or
 * moving rows touches Load_Cache::Field as well.
 */
#include "patient_db/patient_file_fields.h"

namespace Patient_File_Fields {

namespace {
using R = Class_Patient_Info;
// The text stands in the file as it is. Inside a procedure entry such a value must hold no ";" or
// "#", since the reader cuts the entry there.
constexpr Encoding P = Encoding::Plain;
// Read back by decoding Base64, whose alphabet has none of the separators "<", ">", ";", "#" and
// ",", so free text may contain them. Moving a row between P and S makes values in existing files
// read wrongly.
constexpr Encoding S = Encoding::Stored;
}  // namespace

// Accessors of one record member, for the identity table.
#define FIELD(member)                                      \
    [](const R& r) -> const QString& { return r.member; }, \
        [](R& r, const QString& v) { r.member = v; }
// Fills both the Get and the Set place of a row. The reader leaves rows without Set out of its
// name table, so these elements are skipped on reading.
#define COMPUTED nullptr, nullptr

// A tag here must not start with "visit_", "deal_", "att_", "album_" or "health", nor be "db_in",
// "file_type", "hash" or "tag": the scan sends those names elsewhere and they would not reach the
// identity loop. "pin" and "change_log" are taken too, being added to the name table by hand.
const std::vector<Identity_Field>& Identity_Fields() {
    using enum Source;
    using enum Empty_Default;
    using U = Current_User;
    // The default applies only to an element that is present but empty: an empty "gender" reads as
    // "male", an absent one leaves the member alone. A Caption row needs its Current_User member,
    // which is dereferenced unchecked. "adress_show" is the one "_show" row whose empty value
    // stays empty.
    static const std::vector<Identity_Field> fields = {
        {"first_name", S, Record, None, nullptr, FIELD(Patient_ID_First_Name)},
        {"create_vostid", P, Record, None, nullptr, FIELD(Patient_ID_Create_VostID)},
        {"create_vostid_name", S, Record, None, nullptr, FIELD(Patient_ID_Create_VostID_Name)},
        {"create_un", S, Record, None, nullptr, FIELD(Patient_ID_Create_UserName)},
        {"create_email", P, Record, None, nullptr, FIELD(Patient_ID_Create_Email)},
        {"create_uin", P, Record, None, nullptr, FIELD(Patient_ID_Create_UIN)},
        {"create_date", P, Record, None, nullptr, FIELD(Patient_ID_Create_date)},
        {"note_internal", S, Record, None, nullptr, FIELD(Note_Internal)},
        {"last_change_vostid", P, Stamp_Vostid, None, nullptr,
         FIELD(Patient_ID_Last_Change_VostID)},
        {"last_change_vostid_name", S, Stamp_Vostid_Name, None, nullptr,
         FIELD(Patient_ID_Last_Change_VostID_Name)},
        {"last_changeun", S, Stamp_User_Name, None, nullptr, FIELD(Patient_ID_Last_Changeun)},
        {"last_changeuin", P, Stamp_User_IN, None, nullptr, FIELD(Patient_ID_Last_Changeuin)},
        {"last_changeemail", P, Stamp_Email, None, nullptr, COMPUTED},
        {"last_changedate", P, Stamp_Date, None, nullptr, FIELD(Patient_ID_Last_Changedate)},
        {"last_changed_id", P, Stamp_Id, None, nullptr, COMPUTED},
        {"lock_changesid", P, Record, None, nullptr, FIELD(Patient_ID_Lock_Changesid)},
        {"sur_name", S, Record, None, nullptr, FIELD(Patient_ID_Sur_Name)},
        {"father_name", S, Record, None, nullptr, FIELD(Patient_ID_Father_Name)},
        {"nick_name", S, Record, None, nullptr, FIELD(Patient_ID_Nick_Name)},
        {"nick_name_show", P, Record, Shown, nullptr, FIELD(Patient_ID_Nick_Name_Show)},
        {"nick_name_title", S, Record, Caption, &U::Title_Nick_Name,
         FIELD(Patient_ID_Nick_Name_Title)},
        {"complete_name", S, Complete_Name, None, nullptr, COMPUTED},
        {"gender", P, Record, Male, nullptr, FIELD(Patient_ID_Gender)},
        {"mobile", P, Record, None, nullptr, FIELD(Patient_ID_Mobile)},
        {"mobile_note", S, Record, None, nullptr, FIELD(Patient_ID_Mobile_Note)},
        {"mobile_show", P, Record, Shown, nullptr, FIELD(Patient_ID_Mobile_Show)},
        {"mobile_title", S, Record, Caption, &U::Title_Mobile, FIELD(Patient_ID_Mobile_Title)},
        {"telephone", P, Record, None, nullptr, FIELD(Patient_ID_Telephone)},
        {"telephone_note", S, Record, None, nullptr, FIELD(Patient_ID_Telephone_Note)},
        {"telephone_show", P, Record, Shown, nullptr, FIELD(Patient_ID_Telephone_Show)},
        {"telephone_title", S, Record, Caption, &U::Title_Telephone,
         FIELD(Patient_ID_Telephone_Title)},
        {"email", S, Record, None, nullptr, FIELD(Patient_ID_Email)},
        {"email_show", P, Record, Shown, nullptr, FIELD(Patient_ID_Email_Show)},
        {"email_title", S, Record, Caption, &U::Title_Email, FIELD(Patient_ID_Email_Title)},
        {"work", S, Record, None, nullptr, FIELD(Patient_ID_work)},
        {"work_show", P, Record, Shown, nullptr, FIELD(Patient_ID_work_Show)},
        {"work_title", S, Record, Caption, &U::Title_Work, FIELD(Patient_ID_work_Title)},
        {"birthday", P, Record, Year_1992, nullptr, FIELD(Patient_ID_Birthday)},
        {"birthday_show", P, Record, Shown, nullptr, FIELD(Patient_ID_Birthday_Show)},
        {"age", P, Age, None, nullptr, COMPUTED},
        {"adress", S, Record, None, nullptr, FIELD(Patient_ID_Adress)},
        {"adress_show", P, Record, None, nullptr, FIELD(Patient_ID_Adress_Show)},
        {"adress_title", S, Record, Caption, &U::Title_Adress, FIELD(Patient_ID_Adress_Title)},
        {"note", S, Record, None, nullptr, FIELD(Patient_ID_Note)},
        {"note_show", P, Record, Shown, nullptr, FIELD(Patient_ID_Note_Show)},
        {"note_title", S, Record, Caption, &U::Title_Note, FIELD(Patient_ID_Note_Title)},
        {"img", S, Record, None, nullptr, FIELD(Patient_ID_IMG)},
        {"endo_chart", P, Record, None, nullptr, FIELD(Str_Endo)},
    };
    // The reader's name table keeps the addresses of these rows, so the vector must stay unchanged
    // once built.
    return fields;
}

#undef FIELD
#undef COMPUTED

// Tags must start with "visit_" and end with "_": the reader splits an element's name at its last
// "_", so "visit_pay_note_12" gives the field "visit_pay_note_" and the IN "12".
const std::vector<Visit_Field>& Visit_Fields() {
    using C = R::Visit_Column;
    // The memo has room for 32 rows here (64 to 95). A row past that would share a slot with a
    // procedure field, and the memo does not compare rules, so a value cleaned by the wrong rule
    // could come back. The procedure and attachment lists are no rows; the reader adds their names
    // after these.
    static const std::vector<Visit_Field> fields = {
        {"visit_create_vostid_", C::create_VostID, P},
        {"visit_create_vostid_name_", C::create_VostID_Name, S},
        {"visit_create_un_", C::create_UN, S},
        {"visit_create_uin_", C::create_UIN, P},
        {"visit_create_email_", C::Create_Email, P},
        {"visit_create_date_", C::create_Date, P},
        {"visit_last_change_vostid_", C::Last_change_VostID, P},
        {"visit_last_change_vostid_name_", C::Last_change_VostID_Name, S},
        {"visit_last_change_un_", C::Last_change_UN, S},
        {"visit_last_change_uin_", C::Last_change_UIN, P},
        {"visit_last_change_date_", C::Last_change_Date, P},
        {"visit_lock_changes_", C::Lock_changes, P},
        {"visit_date_", C::Date, P},
        {"visit_time_", C::Time, P},
        {"visit_time_to_", C::Time_To, P},
        {"visit_pay_", C::Pay, P},
        {"visit_pay_note_", C::Pay_Note, S},
        {"visit_pay_methode_", C::Pay_Methode, P},
        {"visit_note_", C::Note, S},
        {"visit_complain_", C::Complain, S},
        {"visit_presc_", C::Presc, S},
        {"visit_presc_show_", C::Presc_Show, S},
        {"visit_next_", C::Next, P},
        // The next appointment's time before its length: the length sets its end.
        {"visit_next_time_", C::Next_Time, P},
        {"visit_next_period_", C::Next_Period, P},
        {"visit_next_note_", C::Next_Note, S},
        {"visit_next_oncall_", C::Next_OnCall, P},
        {"visit_next_oncall_status_", C::Next_OnCall_Status, P},
        {"visit_next_oncall_note_", C::Next_OnCall_Note, S},
    };
    return fields;
}

// There are no tags because position alone names a field, so a row inserted or moved shifts the
// meaning of every entry already saved.
const std::vector<Proc_Field>& Proc_Fields() {
    using C = R::Proc_Column;
    // IN must stay last, at index 14: the reader tests that part, and when it is empty passes all
    // fifteen values by position to Add_Visit_Proc. Lab_LabID is also copied to the Lab_ID column.
    static const std::vector<Proc_Field> fields = {
        {C::Name, S},        {C::Teeth, P},        {C::note, S},       {C::Lab_Send, P},
        {C::Lab_Recieve, P}, {C::Lab_DoneDate, P}, {C::Lab_IsDone, P}, {C::Lab_LabID, P},
        {C::Lab_Name, S},    {C::Lab_Proc, S},     {C::Lab_Teeth, P},  {C::Lab_Price, P},
        {C::Lab_Payed, P},   {C::Lab_Note, S},     {C::IN, P},
    };
    return fields;
}

// The IN has no row, since it comes from the "deal_in" list and goes to column 0.
const std::vector<Deal_Field>& Deal_Fields() {
    using C = R::Deal_Column;
    // "deal_note_total" also splits into "deal_note_" and "total"; it is passed over because no
    // listed item has the IN "total".
    static const std::vector<Deal_Field> fields = {
        {"deal_proc_", C::Proc, S},   {"deal_teeth_", C::Teeth, P},
        {"deal_date_", C::Date, P},   {"deal_status_", C::Status, S},
        {"deal_price_", C::Price, P}, {"deal_discount_", C::Discount, P},
        {"deal_note_", C::Note, S},
    };
    return fields;
}

// An item lacking one of these elements gets an empty column, and an IN listed twice gives two
// rows with the same values.
const std::vector<Att_Field>& Att_Fields() {
    using C = R::Att_Column;
    static const std::vector<Att_Field> fields = {
        {"att_title_", C::Title, S},
        {"att_ext_", C::Ext, S},
        {"att_original_name_", C::Original_Name, S},
        {"att_date_", C::Date, P},
        {"att_note_", C::Note, S},
        {"att_userin_", C::UserIN, P},
        {"att_username_", C::UserName, S},
        {"att_useremail_", C::UserEmail, S},
        {"att_path_", C::Path, S},
        {"att_type_", C::Type, S},
        {"att_teeth_visible_", C::Teeth_Visible, P},
        {"att_teeth_target_", C::Teeth_Target, P},
        {"att_points_", C::Points, P},
    };
    return fields;
}

// These names are complete, with no IN after them: the "18" in "album_peri_18" belongs to the tag.
// Values are read as plain text, hence no encoding, and an absent element empties its slot.
const std::vector<Album_Field>& Album_Fields() {
    // The eighteen rows fill memo slots 144 to 161 exactly; one more would land on Tag_Field at
    // 162, so the numbers after it must move first.
    static const std::vector<Album_Field> fields = {
        {"album_peri_18", &R::Att_Album_Peri_18}, {"album_peri_15", &R::Att_Album_Peri_15},
        {"album_peri_25", &R::Att_Album_Peri_25}, {"album_peri_28", &R::Att_Album_Peri_28},
        {"album_peri_38", &R::Att_Album_Peri_38}, {"album_peri_35", &R::Att_Album_Peri_35},
        {"album_peri_45", &R::Att_Album_Peri_45}, {"album_peri_48", &R::Att_Album_Peri_48},
        {"album_bite_18", &R::Att_Album_Bite_18}, {"album_bite_15", &R::Att_Album_Bite_15},
        {"album_bite_28", &R::Att_Album_Bite_28}, {"album_bite_25", &R::Att_Album_Bite_25},
        {"album_peri_13", &R::Att_Album_Peri_13}, {"album_peri_11", &R::Att_Album_Peri_11},
        {"album_peri_23", &R::Att_Album_Peri_23}, {"album_peri_33", &R::Att_Album_Peri_33},
        {"album_peri_31", &R::Att_Album_Peri_31}, {"album_peri_43", &R::Att_Album_Peri_43},
    };
    return fields;
}

}  // namespace Patient_File_Fields
