/*
 * Converts prescriptions between their stored text and their fields, and saves them for the
 * current user. The separators nest: "$" between saved entries, "@" after a title, "#" between
 * lines and ";" between fields. Fields and titles are Base64, whose letters include none of these,
 * so user text cannot break the structure. Save_Prescription changes the two parallel lists in the
 * application state first and then rewrites the whole file from them.
 */
#include "prescriptions/prescription_text.h"

#include <QDir>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_io.h"

namespace Module_Presc {

// Pads a short line to five fields, so callers may index by Field without a size check; parts
// beyond the fifth are ignored.
QStringList Line_Fields(const QString& line) {
    const QStringList parts = line.split(QLatin1Char(';'));
    QStringList fields;
    for (int i = 0; i < Field_Count; ++i)
        fields << (i < parts.size() ? Module_Base64::Base64_Decode(parts[i]) : QString());
    return fields;
}

QString Make_Line(const QStringList& fields) {
    QStringList stored;
    for (const QString& f : fields) stored << Module_Base64::Base64_Encode(f, false);
    return stored.join(QLatin1Char(';'));
}

QStringList Split_Lines(const QString& prescription) {
    // split would return one empty line for an empty text, which would show up as a blank
    // medicine.
    if (prescription.isEmpty()) return {};
    return prescription.split(QLatin1Char('#'));
}

QString Join_Lines(const QStringList& lines) {
    return lines.join(QLatin1Char('#'));
}

QString Show_Line(const QString& line) {
    const QStringList f = Line_Fields(line);
    QString shown = f[Name] + QStringLiteral(" (") + f[Type] + QStringLiteral(") ");
    if (!f[Dose].isEmpty()) shown += QStringLiteral(" - ") + f[Dose];
    if (!f[Usage].isEmpty()) shown += QStringLiteral(" - ") + f[Usage];
    if (!f[Note].isEmpty()) shown += QStringLiteral(" | ") + f[Note];
    return shown;
}

// Data_Root must already end in a separator, since none is added here.
QString Store_File() {
    return State().Data_Root + QStringLiteral("users/") + State().User.PIN +
           QStringLiteral("/user_presc.kv1");
}

QString Store_Text(const QStringList& titles, const QStringList& texts) {
    QStringList entries;
    // The prescription goes in as it is because its fields are already coded; only the title needs
    // coding. Entries without a partner in the other list are left out.
    for (qsizetype i = 0; i < titles.size() && i < texts.size(); ++i)
        entries << Module_Base64::Base64_Encode(titles[i], false) + QLatin1Char('@') + texts[i];
    return entries.join(QLatin1Char('$'));
}

bool Save_Prescription(const QString& title, const QString& prescription) {
    Current_User& u = State().User;
    if (u.PIN.isEmpty()) return false;
    Class_My_List& titles = u.Saved_Presc_Titles;
    Class_My_List& texts = u.Saved_Presc_Texts;
    // Room in both lists is checked before either is changed, so a full one does not leave a title
    // without its text.
    const bool added = titles.ListCount() < titles.Capacity_Of() &&
                       texts.ListCount() < texts.Capacity_Of() && titles.AddItem(title) &&
                       texts.AddItem(prescription);
    QStringList all_titles, all_texts;
    for (int i = 0; i < titles.ListCount(); ++i) {
        all_titles << titles.List(i);
        all_texts << texts.List(i);
    }
    // The administrator has no profile folder until its first saved prescription.
    const QString file = Store_File();
    const bool written = QDir().mkpath(QFileInfo(file).path()) &&
                         Module_IO::Write_File(file, Store_Text(all_titles, all_texts), false);
    // Memory holds what the file holds: an entry the file did not take is gone.
    if (added && !written) {
        titles.RemoveItem(titles.ListCount() - 1);
        texts.RemoveItem(texts.ListCount() - 1);
    }
    return added && written;
}

}  // namespace Module_Presc
