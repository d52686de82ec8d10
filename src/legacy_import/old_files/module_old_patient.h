#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "legacy_import/old_files/module_old_fun.h"

// The small files of an older patient folder beside its identity: TAG.KV0, Deal.KV0,
// Med.KV0, MedGI.KV0 and IN.KV0. Each reader takes the file's decoded text.
namespace Module_Old_Patient {

// One tag title per line, empty lines too, in file order.
QStringList Old_Tags(const QString& tag_text);
// Line 0 without blanks around it: the patient's number in the older generation, used only
// to find its attachments. "" when it could name something outside its folder.
QString Old_Record_Number(const QString& in_text);

}  // namespace Module_Old_Patient

// Deal.KV0: line 0 the default date, line 1 the note (coded) and discount or tax of the
// agreements as a whole, then three lines per agreement: "name.teeth", "status#date", price.
namespace Module_Old_Deal {

struct Old_Deal {
    // False when the agreement's status line is empty: it is not imported.
    bool Readable = false;
    QString Proc, Teeth, Date, Status, Price;
};

// (lines - 2) div 3 from five lines on, else 0.
int Old_Deal_Count(const QString& deal_text);
// Every agreement of the file in order, readable or not.
std::vector<Old_Deal> Old_Deals(const QString& deal_text);
// Field 0 of line 1, decoded.
QString Old_Deal_Note_Total(const QString& deal_text, Module_Old_Fun::Code_Page page);
// Field 2 of line 1 (the whole line when it has fewer than three fields) when it is a
// number; "0" otherwise.
QString Old_Deal_Discount_Total(const QString& deal_text);

}  // namespace Module_Old_Deal

// Med.KV0 (one condition per non-empty line: name in field 1, coded note in field 5) and
// MedGI.KV0 (height and weight in fields 0 and 1 of line 0).
namespace Module_Old_Med {

struct Old_Condition {
    QString Name, Note;
};
std::vector<Old_Condition> Old_Health(const QString& med_text, Module_Old_Fun::Code_Page page);
// The field as it stands in the file when it is a number, else "".
QString Old_Height(const QString& medgi_text);
QString Old_Weight(const QString& medgi_text);

}  // namespace Module_Old_Med
