/*
 * Turns a stored medication file into the texts an editor shows, and back again. The file keeps
 * its texts as Base64 of their English form, so loading decodes and then translates, while saving
 * translates back and then encodes. Weight-range and contraindication rows stay in stored form
 * between Load and File_Text and are decoded just for their list texts. Base64 contains neither
 * ";" nor "#", so these can separate fields and rows whatever the texts say. Save does not
 * validate: Check has to pass before it, as Check_Usage has to before Usage_Row.
 */
#include "prescriptions/med_details.h"

#include <QDir>

#include "core/medication_file.h"
#include "core/module_base64.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "prescriptions/med_numbers.h"
#include "prescriptions/module_med.h"

using Module_LNG::Translate;
using Module_LNG::Translate_Back;

namespace Module_Med_Details {

namespace {

// Decoding comes first because the translation is looked up by the plain text, not by its Base64
// form.
QString Shown(const QString& stored) {
    return Translate(Module_Base64::Base64_Decode(stored));
}

// Undoes Shown in reverse order, so that the file receives the English key and not the text of the
// current language.
QString Stored(const QString& shown) {
    return Module_Base64::Base64_Encode(Translate_Back(shown), false);
}

// A row with too few fields reads as empty text instead of indexing past the end; i itself must
// not be negative.
QString Field(const QStringList& parts, int i) {
    return i < parts.size() ? parts[i] : QString();
}

// The limit is plain text and the reason is stored text: "12;cmVhc29u" gives the limit "12" and
// the translation of "reason". Splitting yields at least one part even without a ";", so parts[0]
// exists.
void Split_Age(const QString& text, QString& limit, QString& reason) {
    const QStringList parts = text.split(QLatin1Char(';'));
    limit = parts[0];
    reason = Shown(Field(parts, 1));
}

// Whole kilograms typed as digits; -1 for anything else.
qint64 Whole_Kg(const QString& text) {
    // An empty text would pass the digit loop untested, so it is refused here.
    if (text.isEmpty()) return -1;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // After the digit check the conversion can fail only by overflow; 1000 then stands for "too
    // large", being above the 200 that Check_Usage allows.
    return ok ? value : 1000;
}

}  // namespace

Load_Result Load(const QString& file_name, Med_Details& out, QString& error) {
    out = Med_Details();
    error.clear();
    if (file_name == QLatin1String("new")) {
        const QString in = Module_Fun::New_IN(QStringLiteral("medication id"));
        // A new medication reads no file: it gets its number at once, and the other fields stay
        // empty from the reset above.
        if (in.isEmpty()) {
            error = QStringLiteral("No unique number could be taken.");
            return Load_Result::No_Number;
        }
        out.File_Name = in + QStringLiteral(".kv1");
        return Load_Result::Ok;
    }
    out.File_Name = file_name;
    const QString text = Module_IO::Read_File(Module_Med::Med_Folder() + file_name, true, true);
    Med_File file;
    switch (Module_Med_File::Parse(text, file)) {
        case Module_Med_File::Check::Not_Medication:
            error = QStringLiteral("File is not vostrika medication info");
            return Load_Result::Not_Medication;
        case Module_Med_File::Check::Wrong_Version:
            error = QStringLiteral("File version is not suitable for this version of vostrika");
            return Load_Result::Wrong_Version;
        case Module_Med_File::Check::Ok:
            break;
    }
    out.Name = Shown(file.Name);
    out.Type = Shown(file.Type);
    out.Dose = Shown(file.Dose);
    // The usage stays encoded inside the row, since File_Text passes it back as it is;
    // Usage_Row_Text decodes it for the list.
    for (const Med_File_Range& r : file.Ranges)
        out.Usage_Rows << r.Kg_Min + QLatin1Char(';') + r.Kg_Max + QLatin1Char(';') + r.Usage;
    // Empty entries are skipped, so "a;b##c;d" gives two rows and no blank one between them.
    if (!file.Contra_Health.isEmpty())
        for (const QString& entry : file.Contra_Health.split(QLatin1Char('#')))
            if (!entry.isEmpty()) out.Contra_Rows << entry;
    if (!file.Contra_Age_Less.isEmpty()) Split_Age(file.Contra_Age_Less, out.Less, out.Less_Reason);
    if (!file.Contra_Age_More.isEmpty()) Split_Age(file.Contra_Age_More, out.More, out.More_Reason);
    // Carried along so that File_Text can put back what the editor has no field for.
    out.Other_Elements = file.Other_Elements;
    if (!file.Left_Out.isEmpty())
        error = Translate(QStringLiteral("Some values of this medication file could not be read "
                                         "and were left out: %1"))
                    .arg(file.Left_Out.join(QStringLiteral(", ")));
    return Load_Result::Ok;
}

QString Usage_Row_Text(const QString& row) {
    const QStringList f = row.split(QLatin1Char(';'));
    // The three values go in with one arg call, so a "%1" inside the usage text is not taken for a
    // placeholder.
    return Translate(QStringLiteral("From %1 kg To %2 kg, %3"))
        .arg(Field(f, 0), Field(f, 1), Shown(Field(f, 2)));
}

QString Contra_Row_Text(const QString& row) {
    const QStringList f = row.split(QLatin1Char(';'));
    return Shown(Field(f, 0)) + QStringLiteral(", ") + Shown(Field(f, 1));
}

// An empty age limit means no limit and passes; "12.5" passes too, while "12kg" is refused. The
// reasons are not checked.
QString Check(const Med_Details& med) {
    if (med.Name.isEmpty()) return QStringLiteral("The medicine must have a name!");
    // The two age fields keep these messages of the original window.
    if (!med.Less.isEmpty() && !Module_Med::Is_Med_Number(med.Less))
        return QStringLiteral("Minimum weight must be a number.");
    if (!med.More.isEmpty() && !Module_Med::Is_Med_Number(med.More))
        return QStringLiteral("Maximum weight must be a number.");
    return {};
}

QString File_Text(const Med_Details& med) {
    Med_File file;
    file.Name = Stored(med.Name);
    file.Type = Stored(med.Type);
    file.Dose = Stored(med.Dose);
    file.Contra_Health = med.Contra_Rows.join(QLatin1Char('#'));
    file.Contra_Age_Less = med.Less + QLatin1Char(';') + Stored(med.Less_Reason);
    file.Contra_Age_More = med.More + QLatin1Char(';') + Stored(med.More_Reason);
    // The rows already hold stored text, so their fields are copied without encoding them a second
    // time.
    for (const QString& row : med.Usage_Rows) {
        const QStringList f = row.split(QLatin1Char(';'));
        file.Ranges.push_back({Field(f, 0), Field(f, 1), Field(f, 2)});
    }
    file.Other_Elements = med.Other_Elements;
    return Module_Med_File::Text(file);
}

bool Save(const Med_Details& med) {
    // Without a name the path would be that of the folder itself.
    if (med.File_Name.isEmpty()) return false;
    return QDir().mkpath(Module_Med::Med_Folder()) &&
           Module_IO::Write_File(Module_Med::Med_Folder() + med.File_Name, File_Text(med), false);
}

// Both bounds are tested on their own before they are compared, so Order is reported just for two
// valid numbers: "70" and "70" give Order, "0" and "1" pass.
Usage_Fault Check_Usage(const QString& from, const QString& to) {
    const qint64 low = Whole_Kg(from);
    if (low < 0 || low > 200) return Usage_Fault::Lower;
    const qint64 high = Whole_Kg(to);
    if (high < 1 || high > 200) return Usage_Fault::Upper;
    if (high <= low) return Usage_Fault::Order;
    return Usage_Fault::None;
}

// Where there are several lines, the first is the heading and the rest are its rules; None gives
// an empty list.
QStringList Usage_Message(Usage_Fault fault) {
    switch (fault) {
        case Usage_Fault::Lower:
            return {QStringLiteral("Requirements for minimum patient weight:"),
                    QStringLiteral("Minimum value 0"),
                    QStringLiteral("The upper value is less than the upper limit entered, "
                                   "provided that it does not exceed 200 kg"),
                    QStringLiteral("An integer without commas.")};
        case Usage_Fault::Upper:
            return {QStringLiteral("Conditions for the upper limit of patient weight:"),
                    QStringLiteral("The minimum value is greater than zero, provided that it is "
                                   "higher than the value entered in the minimum field"),
                    QStringLiteral("The maximum value does not exceed 200 kg"),
                    QStringLiteral("An integer without commas.")};
        case Usage_Fault::Order:
            return {QStringLiteral("The upper value must be higher than the lower value")};
        case Usage_Fault::None:
            break;
    }
    return {};
}

// Needs bounds that Check_Usage accepted, or the -1 or 1000 of Whole_Kg would land in the row.
// Going through numbers drops leading zeros: "007" and "070" start the row with "7;70;".
QString Usage_Row(const QString& from, const QString& to, const QString& usage) {
    return QString::number(Whole_Kg(from)) + QLatin1Char(';') + QString::number(Whole_Kg(to)) +
           QLatin1Char(';') + Stored(usage);
}

QString Contra_Row(const QString& condition, const QString& reason) {
    // Trimming serves the blank test alone; the texts are stored with the blanks they were typed
    // with.
    if (condition.trimmed().isEmpty() || reason.trimmed().isEmpty()) return {};
    return Stored(condition) + QLatin1Char(';') + Stored(reason);
}

}  // namespace Module_Med_Details
