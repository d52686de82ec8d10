#pragma once

#include <QString>

#include "legacy_import/old_files/module_old_fun.h"

class Class_Patient_Info;

// The identity file ID.KV0 of an older patient folder.
namespace Module_Old_ID {

// Fills every identity member of the record that ID.KV0 holds from the file's decoded text:
// names, contacts with their captions and show flags, the creation and last-change stamps,
// the lock, the gender and the picture. An empty text gives the empty values, the flags
// "1", the English captions (translated) and "male".
void Fill_Old_Identity(Class_Patient_Info& r, const QString& id_text,
                       Module_Old_Fun::Code_Page page);

}  // namespace Module_Old_ID
