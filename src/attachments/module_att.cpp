/*
 * Stores attachments, makes their thumbnails and works out which picture each place of the album
 * shows. Add_Attachment checks the input, takes numbers, stores the file or a link to it, makes
 * the thumbnail, writes the patient record and last of all queues the upload; a failure up to the
 * record's write removes the files made so far. Layout_Album reads a patient's record and yields
 * INs with a route, and Route_File turns such a route into a file on disk, making a missing
 * thumbnail on the way. File names all build on the attachment's IN inside the database's att/
 * folder.
 */
#include "attachments/module_att.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <bitset>
#include <functional>
#include <initializer_list>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/module_fun_template.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/module_profile_ops.h"
#include "ui_common/module_files.h"
#include "ui_common/module_thumbs.h"
#include "ui_common/ui_state.h"

namespace Module_Att {

namespace {

using Module_LNG::Translate;

// Fits the picture into 450 by 300 without distortion and centres it on white: a 1000 by 1000
// source becomes 300 by 300 with 75 white pixels on the left and right.
const QString Thumb_Filter = QStringLiteral(
    "scale=450:300:force_original_aspect_ratio=decrease,pad=450:300:-1:-1:color=white");

// Each line is translated on its own, so a caller passes whole phrases as separate entries. When
// no message function has been set in DB_State, the error passes silently.
void Show_Error(const QStringList& lines) {
    QStringList translated;
    for (const QString& line : lines) translated << Translate(line);
    const auto& box = Module_DB::DB_State().Show_MSG;
    if (box)
        (void)box(Translate(QStringLiteral("Error,")), translated.join(QStringLiteral("\r\n")), 2,
                  0);
}

// A configured path wins and is returned unchecked; otherwise the program search path is tried.
// The result is "" when neither gives a tool, and DICOM_Thumb then fails.
QString DICOM_Tool_Path() {
    const QString configured = Ui_State().DICOM_Tool;
    if (!configured.isEmpty()) return configured;
    return QStandardPaths::findExecutable(QStringLiteral("dcm2pnm"));
}

// The converter writes a plain picture into a private file of tmp/, which the media tool
// reads; the file goes when the run ends, whatever happened.
bool DICOM_Thumb(const QString& source, const QString& output) {
    const QString tool = DICOM_Tool_Path();
    const QString tmp = State().Data_Root + QStringLiteral("tmp/");
    if (tool.isEmpty() || !QDir().mkpath(tmp)) return false;
    QTemporaryFile picture(tmp + QStringLiteral("dcm_XXXXXX.pnm"));
    if (!picture.open()) return false;
    // Opening created the file and fixed its unique name. It is closed so the converter can write
    // to it, and it stays on disk until the QTemporaryFile object is destroyed.
    picture.close();
    // Absolute paths: a name starting with "-" is never read as an option.
    Module_CMD::Run_Command(
        tool,
        {QFileInfo(source).absoluteFilePath(), QFileInfo(picture.fileName()).absoluteFilePath()},
        false, Ui_State().Thumb_Timeout_Ms);
    // The file already exists from the open above, so its presence proves nothing; a size of 0
    // means that the converter wrote no picture.
    if (QFileInfo(picture.fileName()).size() <= 0) return false;
    return Module_Fun::Run_Thumb_Tool(picture.fileName(), output, Thumb_Filter);
}

// A copy that appears whole or not at all.
bool Copy_File(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) return false;
    // Works in pieces of 1 MiB, so a large file never sits in memory whole. Any early return
    // leaves the QSaveFile uncommitted, and a file already at the target keeps its content.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty read can mean the end of the file or a failure, and only the error state tells
        // them apart.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return false;
        if (out.write(chunk) != chunk.size()) return false;
    }
    return out.commit();
}

bool Is_Numeric(const QString& text) {
    bool ok = false;
    (void)text.toDouble(&ok);
    return ok;
}

// An imported patient is still being built when its attachments are added: the addition is
// written without the lock check, and after a failed write the record stays as it was built
// (its file, when it has one yet, holds less). A write that replaced the file but missed a
// later step is stored: its warning has been shown, and the record keeps the addition.
bool Save_Imported(const QString& pin, const QString& reason,
                   const std::function<bool(Class_Patient_Info&)>& change) {
    const auto record = [&pin] {
        return Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
    };
    Class_Patient_Info* p = record();
    if (!p) return false;
    // A full copy of the record, so a refused change or a failed write can be undone as a whole,
    // whatever the change function had already touched.
    const Class_Patient_Info before = *p;
    if (!change(*p)) {
        *p = before;
        return false;
    }
    const Module_DB::Save_Result result = Module_DB::Write_Patient_File(pin, true, reason);
    if (Module_DB::Is_Stored(result)) return true;
    // The record is found again by its PIN after the write instead of relying on the earlier
    // pointer, and is restored only if it is still there.
    if ((p = record())) *p = before;
    const QString text = Module_DB::Save_Failure_Text(result);
    if (!text.isEmpty()) Show_Error({text});
    return false;
}

}  // namespace

Att_State& Att() {
    return State().Slot<Att_State>();
}

// Gives "" while no database folder is set. Stored_File and Thumb_File pass that on as "", so
// callers test the path for being empty before they use it.
QString Att_Folder() {
    const QString db = Module_DB::Current_DB().DB_Folder;
    return db.isEmpty() ? QString() : Module_Fun::Add_Backslash(db) + QStringLiteral("att/");
}

QString Stored_File(const QString& in, const QString& ext) {
    const QString folder = Att_Folder();
    const QString name = in + QLatin1Char('.') + ext;
    // The joined name is checked as well as the IN, because the extension comes from a file name
    // and could spoil a good IN. With IN "12_7" and extension "jpg" the result is att/12_7.jpg.
    if (folder.isEmpty() || !Module_Fun::Is_Plain_Name(in) || !Module_Fun::Is_Plain_Name(name))
        return {};
    return folder + name;
}

QString Thumb_File(const QString& in) {
    const QString folder = Att_Folder();
    if (folder.isEmpty() || !Module_Fun::Is_Plain_Name(in)) return {};
    return folder + in + QStringLiteral("_thmb.jpg");
}

// Leaves a picture at output if it can: a real thumbnail first, otherwise the theme's icon for the
// extension. It reports nothing, so callers look at whether the file exists.
void Att_Create_Thmb(const QString& source, const QString& output) {
    if (output.isEmpty()) return;
    const QString ext = Module_Files::File_Extension(source).toLower();
    // A source that failed before is not tried again, which spares a slow tool run on every
    // display, and goes straight to the icon.
    if (QFileInfo(source).isFile() && !Module_Fun::Thumb_Failed_Before(source)) {
        const bool made = ext == QLatin1String("dcm")
                              ? DICOM_Thumb(source, output)
                              : Module_Fun::Run_Thumb_Tool(source, output, Thumb_Filter);
        if (!made) Module_Fun::Remember_Thumb_Failure(source);
    }
    // The extension becomes part of a path below, so it must pass as a plain name first. An output
    // that exists, new or from earlier, is not replaced by the icon.
    if (QFileInfo::exists(output) || !Module_Fun::Is_Plain_Name(QStringLiteral("ext_") + ext))
        return;
    const QString theme =
        State().Picture_Theme.isEmpty() ? QStringLiteral("0") : State().Picture_Theme;
    const QString icon = State().Data_Root + QStringLiteral("theme/") + theme +
                         QStringLiteral("/ext_") + ext + QStringLiteral(".png");
    // Once copied, the icon counts as the thumbnail, so Route_File finds it and does not ask for
    // another one.
    if (QFileInfo(icon).isFile()) (void)Copy_File(icon, output);
}

// Returns the new attachment's IN, or "" when nothing was added. For an import the bytes are read
// from path, while the title and the recorded name come from Recorded_Path when it is set.
QString Add_Attachment(const QString& slot, const QString& path, const Import_Form* import) {
    const QString recorded =
        import && !import->Recorded_Path.isEmpty() ? import->Recorded_Path : path;
    if (path.isEmpty()) {
        Show_Error({QStringLiteral("No file selected!")});
        return {};
    }
    if (!Module_Fun::File_Exists(path)) {
        Show_Error({QStringLiteral("File not found!")});
        return {};
    }
    // "?" marks characters the name lost on the way; "#" and line breaks would split the
    // upload-queue line, "<" and ">" an element of the patient file.
    for (const QChar c :
         {QChar('?'), QChar('#'), QChar('<'), QChar('>'), QChar('\r'), QChar('\n')}) {
        if (!path.contains(c) && !recorded.contains(c)) continue;
        Show_Error({QStringLiteral("Invalid file name!"),
                    QStringLiteral("The file name or path contains Unicode characters, this "
                                   "encoding is not currently supported."),
                    QStringLiteral("Move the file to another folder and rename it.")});
        return {};
    }
    bool ok = false;
    const int index = slot.toInt(&ok);
    // toInt gives 0 for text that is not a number, and 0 could be a real slot, so ok decides
    // whether a patient is looked up at all.
    const Class_Patient_Info* p = ok ? Module_Profile::Patient(index) : nullptr;
    if (!p) {
        Show_Error({QStringLiteral("Cann't find patient profile!")});
        return {};
    }
    // Tested before anything is copied, so a full list costs neither a number nor a file.
    if (p->Get_Att_Count().toInt() >= Class_Small_List::Max_Items) {
        Show_Error({Class_Patient_Info::Full_List_Text()});
        return {};
    }
    const QString own_pin = p->Patient_PIN;
    const QString folder = Att_Folder();
    // Checked before any number is taken: a folder that cannot be written takes none.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isWritable() ||
        !QFileInfo(Module_DB::Current_DB().DB_Folder).isWritable()) {
        Show_Error({QStringLiteral("Can't write to the attachments folder.")});
        return {};
    }

    // The file name needs a numeric first part. PIN "12" with number 7 gives IN "12_7"; an empty
    // PIN or one such as "A5" is replaced by a fresh number for the name only, and the record is
    // still saved under own_pin.
    QString pin = own_pin;
    const QString virtual_pin = QStringLiteral("patient virtual pin for attachment");
    if (pin.isEmpty()) pin = Module_Fun::New_IN(virtual_pin);
    if (!Is_Numeric(pin)) pin = Module_Fun::New_IN(virtual_pin);
    const QString number = Module_Fun::New_IN(QStringLiteral("attachment for patient ") + pin +
                                              QStringLiteral(": ") + recorded);
    const QString in = pin + QLatin1Char('_') + number;
    const QString ext = Module_Files::File_Extension(path);
    const QString stored = Stored_File(in, ext);
    if (pin.isEmpty() || number.isEmpty() || stored.isEmpty()) {
        Show_Error({QStringLiteral("Can't write to the attachments folder.")});
        return {};
    }

    // Where the file's bytes are: the source, the copy in the database or the copy in the
    // user's folder.
    QString bytes_at = stored;
    // Lists the files this call has created, so that drop_made can undo exactly those.
    QStringList made;
    const Current_User& user = State().User;
    const QString copy_to = user.Att_Copy_To;
    bool stored_ok = false;
    // An import that asks for a copy always stores it in the database, whatever the user's
    // setting. Setting 0 stores a link to the source, 2 copies to the user's folder and links to
    // that copy, and the rest store a copy in the database.
    const int place = import && import->Copy ? 1 : user.Att_Place;
    // The stored file holds only a line "target_path=" with the source's path, so the source has
    // to stay where it is.
    if (place == 0) {
        bytes_at = path;
        stored_ok = Module_IO::Write_File(stored, QStringLiteral("target_path=") + path, false);
        if (stored_ok) made << stored;
    } else if (place == 2 && !copy_to.isEmpty() && QFileInfo(copy_to).isDir()) {
        const QString rename = user.Att_Rename_To.isEmpty()
                                   ? QStringLiteral("%PatientCompleteName%")
                                   : user.Att_Rename_To;
        bytes_at =
            Module_Fun::Add_Backslash(copy_to) +
            Module_Fun::Fill_Template_File_Name(QStringLiteral("%UniqueID%_") + rename, index, -1);
        if (Copy_File(path, bytes_at)) {
            // Noted before the link is written, so a link that fails takes the copy away with it.
            made << bytes_at;
            stored_ok =
                Module_IO::Write_File(stored, QStringLiteral("target_path=") + bytes_at, false);
            if (stored_ok) made << stored;
        }
    } else {
        stored_ok = Copy_File(path, stored);
        if (stored_ok) made << stored;
    }
    const auto drop_made = [&made] {
        for (const QString& file : std::as_const(made)) QFile::remove(file);
    };
    if (!stored_ok) {
        drop_made();
        Show_Error({QStringLiteral("Can't write to the attachments folder.")});
        return {};
    }

    const QString thumb = Thumb_File(in);
    // A thumbnail that was there before this call is kept out of made and so survives a rollback.
    const bool had_thumb = QFileInfo::exists(thumb);
    // Made from path and not from the stored file, which may be just a link.
    Att_Create_Thmb(path, thumb);
    if (!had_thumb && QFileInfo::exists(thumb)) made << thumb;

    const QString title = Module_CommonDialogue::Path_Part(recorded, false);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    const QString reason = QStringLiteral("att_add_") + in + QLatin1Char('_') + recorded;
    // The same change serves both ways of saving below. It works on the record it is handed, since
    // the save functions decide which record that is and when to call it.
    const auto add = [&](Class_Patient_Info& r) {
        return r.Add_New_Att(in, user.PIN, user.Name, user.Email, ext, QString(), title, today,
                             title, recorded, QStringLiteral("other"), QString(), QString(),
                             QString());
    };
    const bool saved = import ? Save_Imported(own_pin, reason, add)
                              : Module_Profile::Save_Patient_Change(own_pin, reason, add) ==
                                    Module_Profile::Change_Result::Saved;
    // The upload line is written only once the record is stored, and a failure to write it does
    // not undo the attachment. It names the place of the real bytes, not of a link: for a copy in
    // the database, att#<att folder>12_7.jpg#12_7.jpg.
    if (!saved) {
        drop_made();
        return {};
    }
    (void)Module_IO::Write_File(
        State().Data_Root + QStringLiteral("server/to_upload.kv1"),
        QStringLiteral("att#") + bytes_at + QLatin1Char('#') + in + QLatin1Char('.') + ext, true);
    return in;
}

// ---- album ----

const std::array<Album_Slot, Album_Slot_Count>& Album_Slots() {
    using P = Class_Patient_Info;
    // A row's position is its slot number, used by Teeth_Rows and by the Slots of Album_Layout.
    // Rows can be reordered, since the teeth table finds them by control name, but a name changed
    // here must change there too.
    static const std::array<Album_Slot, Album_Slot_Count> table{{
        {"Picture_Album_18", "album_peri_18", &P::Att_Album_Peri_18, false, 0, 0},
        {"Picture_Album_15", "album_peri_15", &P::Att_Album_Peri_15, false, 168, 0},
        {"Picture_Album_13", "album_peri_13", &P::Att_Album_Peri_13, true, 344, 0},
        {"Picture_Album_11", "album_peri_11", &P::Att_Album_Peri_11, true, 456, 0},
        {"Picture_Album_23", "album_peri_23", &P::Att_Album_Peri_23, true, 568, 0},
        {"Picture_Album_25", "album_peri_25", &P::Att_Album_Peri_25, false, 688, 0},
        {"Picture_Album_28", "album_peri_28", &P::Att_Album_Peri_28, false, 856, 0},
        {"Picture_Album_Bite_18", "album_bite_18", &P::Att_Album_Bite_18, false, 0, 112},
        {"Picture_Album_Bite_15", "album_bite_15", &P::Att_Album_Bite_15, false, 168, 112},
        {"Picture_Album_Bite_25", "album_bite_25", &P::Att_Album_Bite_25, false, 688, 112},
        {"Picture_Album_Bite_28", "album_bite_28", &P::Att_Album_Bite_28, false, 856, 112},
        {"Picture_Album_43", "album_peri_43", &P::Att_Album_Peri_43, true, 344, 168},
        {"Picture_Album_31", "album_peri_31", &P::Att_Album_Peri_31, true, 456, 168},
        {"Picture_Album_33", "album_peri_33", &P::Att_Album_Peri_33, true, 568, 168},
        {"Picture_Album_48", "album_peri_48", &P::Att_Album_Peri_48, false, 0, 224},
        {"Picture_Album_45", "album_peri_45", &P::Att_Album_Peri_45, false, 168, 224},
        {"Picture_Album_35", "album_peri_35", &P::Att_Album_Peri_35, false, 688, 224},
        {"Picture_Album_38", "album_peri_38", &P::Att_Album_Peri_38, false, 856, 224},
    }};
    return table;
}

int Album_Slot_Index(const QString& control) {
    const auto& table = Album_Slots();
    for (int i = 0; i < Album_Slot_Count; ++i)
        if (control == QLatin1String(table[size_t(i)].Control)) return i;
    return -1;
}

// Compares the untranslated type exactly, case included. A new attachment is added as "other" and
// so lands in Other, as does any unknown or empty type.
Att_List List_Of_Type(const QString& type) {
    if (type == QLatin1String("panoramic")) return Att_List::Panoramic;
    if (type == QLatin1String("periapical") || type == QLatin1String("bitewing"))
        return Att_List::Album;
    if (type == QLatin1String("intraoral camera") || type == QLatin1String("photograph"))
        return Att_List::Photo;
    return Att_List::Other;
}

namespace {

// One row of the automatic choice: the teeth looked for, the periapical box, the bitewing
// box that takes a bitewing instead (-1 for the front teeth), as indexes of Album_Slots(),
// and the route of both.
struct Teeth_Row {
    std::array<int, 3> Teeth;  // 0 past the last
    int Box;
    int Bite;
    bool Direct;
};

// Built once, on the first call, with the control names resolved to slot numbers. Box is later
// used as an index without a check, so each Box name must match a row of Album_Slots(); only Bite
// may be -1.
const std::array<Teeth_Row, 14>& Teeth_Rows() {
    static const std::array<Teeth_Row, 14> rows = [] {
        const struct {
            std::initializer_list<int> Teeth;
            const char* Box;
            const char* Bite;
            bool Direct;
        } table[] = {
            {{18, 17}, "Picture_Album_18", "Picture_Album_Bite_18", false},
            {{14, 15, 16}, "Picture_Album_15", "Picture_Album_Bite_15", false},
            {{13, 12}, "Picture_Album_13", nullptr, false},
            {{11, 21}, "Picture_Album_11", nullptr, false},
            {{22, 23}, "Picture_Album_23", nullptr, false},
            {{24, 25, 26}, "Picture_Album_25", "Picture_Album_Bite_25", false},
            {{27, 28}, "Picture_Album_28", "Picture_Album_Bite_28", false},
            {{38, 37}, "Picture_Album_38", "Picture_Album_Bite_28", false},
            {{34, 35, 36}, "Picture_Album_35", "Picture_Album_Bite_25", false},
            {{33, 32}, "Picture_Album_33", nullptr, true},
            {{31, 41}, "Picture_Album_31", nullptr, true},
            {{42, 43}, "Picture_Album_43", nullptr, true},
            {{44, 45, 46}, "Picture_Album_45", "Picture_Album_Bite_15", true},
            {{47, 48}, "Picture_Album_48", "Picture_Album_Bite_18", true},
        };
        // Starts as zeros, so a row with two teeth keeps 0 in its third place.
        std::array<Teeth_Row, 14> out{};
        for (size_t r = 0; r < out.size(); ++r) {
            size_t k = 0;
            // Teeth has room for three, so a row of the table may name no more than that.
            for (const int tooth : table[r].Teeth) out[r].Teeth[k++] = tooth;
            out[r].Box = Album_Slot_Index(QLatin1String(table[r].Box));
            out[r].Bite = table[r].Bite ? Album_Slot_Index(QLatin1String(table[r].Bite)) : -1;
            out[r].Direct = table[r].Direct;
        }
        return out;
    }();
    return rows;
}

// Every two-digit number written somewhere in the text, as bits: the visible teeth text
// "contains" a tooth exactly when its two digits stand side by side in it.
std::bitset<100> Digit_Pairs(const QString& text) {
    std::bitset<100> pairs;
    // Pairs overlap: "16,17" gives 16 and 17, but "1617" gives 16, 61 and 17. The index is tens
    // times 10 plus units, 0 to 99, which is why 100 bits are enough.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const char16_t a = text[i].unicode(), b = text[i + 1].unicode();
        if (a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9')
            pairs.set(size_t((a - u'0') * 10 + (b - u'0')));
    }
    return pairs;
}

}  // namespace

// Works in two passes. The first goes through the attachments, sorts them into lists and fills the
// boxes by tooth number; the second applies the choices stored in the patient's album fields,
// which win over the automatic ones.
Album_Layout Layout_Album(const Class_Patient_Info& p) {
    Album_Layout layout;
    // The attachment each slot shows (-1 none) and its route; the texts are read once at
    // the end, for the attachments that stay.
    std::array<int, Album_Slot_Count> shown;
    shown.fill(-1);
    std::array<Picture_Route, Album_Slot_Count> route{};
    const int n = p.Get_Att_Count().toInt();
    for (int i = 0; i < n; ++i) {
        const QString type = p.Get_Att_Type(i);
        const Att_List list = List_Of_Type(type);
        layout.Lists[size_t(list)].push_back(i);
        if (list != Att_List::Album) continue;
        const std::bitset<100> teeth = Digit_Pairs(p.Get_Att_Teeth_Visible(i));
        // Without a tooth number the attachment stays in the Album list but takes no box by
        // itself.
        if (teeth.none()) continue;
        const bool periapical = type == QLatin1String("periapical");
        for (const Teeth_Row& row : Teeth_Rows()) {
            bool found = false;
            // The test for 0 skips the unused third place; without it a "00" in the text would
            // match each row of two teeth.
            for (const int tooth : row.Teeth)
                if (tooth != 0 && teeth.test(size_t(tooth))) found = true;
            if (!found) continue;
            // One attachment can fill several boxes: a periapical with "13 14" goes to
            // Picture_Album_13 and Picture_Album_15. Upper and lower teeth share a bitewing box,
            // so a bitewing with "16 46" reaches Picture_Album_Bite_15 twice, and the later row
            // sets its route to Direct.
            const size_t box = size_t(row.Bite >= 0 && !periapical ? row.Bite : row.Box);
            // A later attachment replaces an earlier one in the same box, so the last in the
            // record's order is shown.
            shown[box] = i;
            route[box] = row.Direct ? Picture_Route::Direct : Picture_Route::Thumb;
        }
    }
    const auto& table = Album_Slots();
    for (size_t s = 0; s < size_t(Album_Slot_Count); ++s) {
        // The field has three meanings: empty keeps the automatic choice, "-1" keeps the box empty
        // on purpose, and an IN names the attachment to show.
        const QString& value = p.*(table[s].Field);
        if (value.isEmpty()) continue;
        if (value == QLatin1String("-1")) {
            shown[s] = -1;
            continue;
        }
        const int i = p.Get_Att_Index_By_IN(value);
        // An IN that the patient no longer has is ignored, and the automatic choice stays.
        if (i < 0) continue;
        shown[s] = i;
        route[s] = Picture_Route::Direct;
    }
    for (size_t s = 0; s < size_t(Album_Slot_Count); ++s)
        if (shown[s] >= 0)
            layout.Slots[s] = {p.Get_Att_IN(shown[s]), p.Get_Att_Title(shown[s]),
                               p.Get_Att_Ext(shown[s]), route[s]};
    return layout;
}

// Returns "" when there is nothing to show. Both routes prefer the thumbnail; Thumb makes a
// missing one first, while Direct never starts a tool and falls back to the stored file when its
// extension is jpg. With no thumbnail, Direct gives the stored file for "JPG" and "" for "png".
QString Route_File(Picture_Route route, const QString& in, const QString& ext) {
    if (route == Picture_Route::None) return {};
    const QString thumb = Thumb_File(in);
    if (thumb.isEmpty()) return {};
    if (route == Picture_Route::Thumb && !QFileInfo(thumb).isFile()) {
        // The stored file may be only a link, so it is resolved to the file that holds the picture
        // before a thumbnail is made.
        const QString source = Module_Profile::Resolve_Link_File(Stored_File(in, ext));
        if (!source.isEmpty()) Att_Create_Thmb(source, thumb);
    }
    if (QFileInfo(thumb).isFile()) return thumb;
    if (route == Picture_Route::Direct &&
        ext.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
        return Stored_File(in, ext);
    return {};
}

}  // namespace Module_Att
