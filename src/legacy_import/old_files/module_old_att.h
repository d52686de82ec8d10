#pragma once

#include <QString>
#include <vector>

#include "legacy_import/old_files/module_old_fun.h"

// The attachment folder of an older patient: one entry file per attachment ("12.jpg"), the
// attached file and its details in side files named after the entry ("12-title.t").
namespace Module_Old_Att {

struct Old_Att_Entry {
    // Set for a link: Source is the linked file, found on this PC. Otherwise Source is the
    // side file that holds the attached file's bytes.
    bool Link = false;
    QString Source;
    QString Original_Name, Title, Note, Date, Teeth_Target, Teeth_Visible;
};

// <attachment root>Attachment/<old record number>/Attachment/, found ignoring case; "" when
// there is none.
QString Old_Att_Folder(const QString& att_root, const QString& record_number);

// The entries of the folder in name order (ignoring case) that have something to add: a
// link to a file that exists, or a stored file. Side files (names ending in ".t") and names
// of four characters or fewer are no entries.
std::vector<Old_Att_Entry> Old_Att_Entries(const QString& att_folder,
                                           Module_Old_Fun::Code_Page page);

// The linked path of a link side file's text ("path" and one character, then the path),
// found on this PC; "" when it names no file here.
QString Old_Link_Target(const QString& link_text);

}  // namespace Module_Old_Att
