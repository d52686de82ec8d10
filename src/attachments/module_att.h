#pragma once

#include <QString>
#include <array>
#include <vector>

#include "patient_db/class_patient_info.h"

// Attachments of the open database's patients without any window: adding a file by copy
// or link, thumbnails, and the album layout computed from the record and its files.
namespace Module_Att {

// The open database's attachment folder, "<database folder>att/"; "" with no database.
QString Att_Folder();
// att/<IN>.<ext> and att/<IN>_thmb.jpg of the open database ("" when the IN and extension
// cannot name a file there).
QString Stored_File(const QString& in, const QString& ext);
QString Thumb_File(const QString& in);

// Makes a 450 × 300 thumbnail of the source with the media tool (a DICOM file through the
// converter first), awaited. An existing thumbnail is replaced only by a picture that reads
// back; when none is left the theme's icon for the extension is copied there. A source the
// tools gave nothing for is remembered and not tried again in this run.
void Att_Create_Thmb(const QString& source, const QString& output);

// What the import from the older generation asks of an addition: a copy into att/ whatever
// the user's storage setting, the path the attachment keeps (the older file it came from),
// and no lock check, since an imported lock names a creator of the older installation.
struct Import_Form {
    bool Copy = false;
    QString Recorded_Path;  // "" keeps the path added
};

// Adds the file to the patient at that slot by the current user's storage setting and saves
// the patient file. The new IN; "" after a refusal or a failure (each shown), which leaves
// no entry, no new file and no queue line.
QString Add_Attachment(const QString& slot, const QString& path,
                       const Import_Form* import = nullptr);

// The attachment picker's answer: the IN chosen or added, "" for none.
struct Att_State {
    QString Selected_Att_IN;
};
Att_State& Att();

// ---- album ----

// The 18 album slots in the order of the album's control table.
struct Album_Slot {
    const char* Control;  // "Picture_Album_18"
    const char* Tag;      // "album_peri_18"
    Plain_Value Class_Patient_Info::*Field;
    bool Upright;  // the front-teeth boxes stand upright
    int Left, Top;
};
inline constexpr int Album_Slot_Count = 18;
const std::array<Album_Slot, Album_Slot_Count>& Album_Slots();
// The slot's index by its control name, -1 when none has it.
int Album_Slot_Index(const QString& control);

enum class Att_List { Album, Panoramic, Photo, Other };
inline constexpr int Att_List_Count = 4;
// The list an attachment type goes to (exact, case-sensitive compare).
Att_List List_Of_Type(const QString& type);

// How a picture is found: the thumbnail, made when missing (Thumb); the thumbnail when it
// exists, else the stored jpg (Direct, and Stored for a fixed choice); none at all (None).
enum class Picture_Route { None, Thumb, Direct };

struct Slot_Fill {
    QString IN, Title, Ext;
    Picture_Route Route = Picture_Route::None;
};

struct Album_Layout {
    // Attachment indexes of each list, in the record's order.
    std::array<std::vector<int>, Att_List_Count> Lists;
    // What each slot shows, in Album_Slots() order; an empty IN shows nothing.
    std::array<Slot_Fill, Album_Slot_Count> Slots;
};

// The album of the record: the lists, the automatic choice by the visible teeth, then the
// stored choices of the slots.
Album_Layout Layout_Album(const Class_Patient_Info& p);

// The file a route shows for the attachment; "" when there is none (the theme's file
// picture is shown then). The thumbnail route makes a missing thumbnail from the stored
// file, a link followed.
QString Route_File(Picture_Route route, const QString& in, const QString& ext);

}  // namespace Module_Att
