#pragma once

#include <QString>
#include <vector>

#include "core/current_user.h"
#include "patient_db/class_patient_info.h"

// The elements of a patient file's contents, in the order they are written; the writer
// and the reader walk the same tables.
namespace Patient_File_Fields {

enum class Encoding { Plain, Stored };

// Where the writer takes an identity element's value from.
enum class Source {
    Record,
    // The last-change stamp: the record's own, or the writer's when stamping.
    Stamp_Vostid,
    Stamp_Vostid_Name,
    Stamp_User_Name,
    Stamp_User_IN,
    Stamp_Date,
    // Written only when stamping.
    Stamp_Email,
    Stamp_Id,
    // Computed at write time, never read back.
    Complete_Name,
    Age,
};

// What a present but empty element reads as.
enum class Empty_Default { None, Shown, Caption, Male, Year_1992 };

struct Identity_Field {
    const char* Tag;
    Encoding Enc;
    Source From;
    Empty_Default If_Empty;
    QString Current_User::*Caption;  // for Empty_Default::Caption
    const QString& (*Get)(const Class_Patient_Info&);
    void (*Set)(Class_Patient_Info&, const QString&);
};
const std::vector<Identity_Field>& Identity_Fields();

struct Visit_Field {
    const char* Tag;  // followed by the visit's IN
    Class_Patient_Info::Visit_Column Column;
    Encoding Enc;
};
const std::vector<Visit_Field>& Visit_Fields();

// The fifteen fields of a procedure entry, in entry order.
struct Proc_Field {
    Class_Patient_Info::Proc_Column Column;
    Encoding Enc;
};
const std::vector<Proc_Field>& Proc_Fields();

struct Deal_Field {
    const char* Tag;
    Class_Patient_Info::Deal_Column Column;
    Encoding Enc;
};
const std::vector<Deal_Field>& Deal_Fields();

struct Att_Field {
    const char* Tag;
    Class_Patient_Info::Att_Column Column;
    Encoding Enc;
};
const std::vector<Att_Field>& Att_Fields();

struct Album_Field {
    const char* Tag;
    Plain_Value Class_Patient_Info::*Slot;
};
const std::vector<Album_Field>& Album_Fields();

}  // namespace Patient_File_Fields
