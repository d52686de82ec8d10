/*
 * Turns one older attachment folder into a list of entries that can be copied from, reading files
 * but writing none. Old_Att_Entries lists the folder once and gathers the side files of each
 * entry, while Old_Link_Target turns the text of a link into a path on this PC. An entry without a
 * usable source is dropped before its details are read.
 */
#include "legacy_import/old_files/module_old_att.h"

#include <QFile>
#include <QFileInfo>

#include "core/module_dates.h"
#include "core/module_fun_helpers.h"

namespace Module_Old_Att {

namespace {

using namespace Module_Old_Fun;

}  // namespace

QString Old_Att_Folder(const QString& att_root, const QString& record_number) {
    if (att_root.isEmpty() || record_number.isEmpty()) return {};
    // The closing slash makes Old_Resolve_In accept a folder only, not a file of that name.
    return Old_Resolve_In(
        att_root, QStringLiteral("Attachment/") + record_number + QStringLiteral("/Attachment/"));
}

QString Old_Link_Target(const QString& link_text) {
    if (link_text.size() <= 5) return {};
    const QString target = Old_Resolve(link_text.mid(5));
    return Module_Fun::File_Exists(target) ? target : QString();
}

std::vector<Old_Att_Entry> Old_Att_Entries(const QString& att_folder, Code_Page page) {
    std::vector<Old_Att_Entry> out;
    const Old_Folder folder(att_folder);
    for (const QString& name : folder.Files()) {
        if (name.endsWith(QLatin1String(".t")) || name.size() <= 4) continue;
        // The cut is a fixed four characters: "12.jpg" gives "12", so its title is looked for in
        // "12-title.t".
        const QString base = name.chopped(4);
        const auto side = [&](const char* suffix) {
            return folder.File(base + QString::fromLatin1(suffix));
        };
        const auto text = [&](const char* suffix) {
            return Old_Read_File(side(suffix), true, page);
        };
        const QString original = side("-OriginalFile.t");
        Old_Att_Entry e;
        if (Module_Fun::File_Signature(original).toLower() == QLatin1String("path")) {
            e.Link = true;
            e.Source = Old_Link_Target(Old_Read_File(original, true, page));
        } else {
            e.Source = original;
        }
        // Empty when the "-OriginalFile.t" side file is missing as well as when a link leads
        // nowhere.
        if (e.Source.isEmpty()) continue;
        e.Original_Name = text("-OriginalName.t");
        e.Title = text("-title.t");
        e.Note = text("-Desct.t");
        e.Date = text("-date.t");
        e.Teeth_Target = text("-teetht.t");
        e.Teeth_Visible = text("-teethv.t");
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace Module_Old_Att
