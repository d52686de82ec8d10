#pragma once

#include <QString>
#include <functional>

struct Practice_Settings;

// The practice settings file Info.KV1 in the data root: every setting of the installation
// and its five catalogues, sealed, read into State().Settings and written back whole.
namespace Module_Fun {

// Reads Info.KV1 into the settings. A missing or empty file empties the account, name and
// e-mail and keeps the rest; a broken seal is reported and nothing is read.
void Load_Info_Settings();

// The first character of a plain field of a catalogue record (a procedure's fields but its
// name, a laboratory's id, phone and e-mail, a payer's id) that the settings file cannot keep
// as it stands: ";" or "#", which split the records, "<" or ">", which would end the element,
// or a line break ("\n" for a CR or an LF), which the one-line file drops. "" when it fits.
// Every window that takes such a field checks it with this before it saves.
QString Record_Field_Refused(const QString& value);

// A plain field of a catalogue record that the writer refused.
struct Refused_Record_Field {
    QString Entry;      // the entry's name (a payer without one: its id)
    QString Field;      // the field, by the English caption that names it
    QString Character;  // as Record_Field_Refused gives it
};

// Writes the settings in memory to Info.KV1 under a new seal; false when the file could
// not be written, or when a plain field of a catalogue record cannot be kept
// (Record_Field_Refused: the next reading would split or change the record; nothing is
// written then, and refused names the first such field; it is left empty for any other
// failure). A file whose seal is broken is first kept beside it as
// "Info.KV1.broken-<yyyyMMdd-hhmmss>"; when that copy cannot be made nothing is written.
[[nodiscard]] bool Save_Info_Settings(Refused_Record_Field* refused = nullptr);

// Makes the change to the settings in memory and writes them. When they are not written
// (a value refused or the file not written) the settings in memory go back to what they
// were before the change, so what the file could not take holds up no later save.
[[nodiscard]] bool Save_Settings_Change(const std::function<void(Practice_Settings&)>& change,
                                        Refused_Record_Field* refused = nullptr);

// The procedures catalogue in the stored form of its `procedures` element: reading
// replaces the whole catalogue (an empty text reads the built-in list); building skips
// procedures without a name and gives the fallback list when none is left, "" when a
// field would carry a separator of the records. Without settings, those of the shared
// state.
void Parse_Procedures_String(Practice_Settings& settings, const QString& text);
void Parse_Procedures_String(const QString& text);
QString Build_Procedures_String(const Practice_Settings& settings);
QString Build_Procedures_String();

// The built-in catalogues, in the stored form of their elements.
QString Default_Procedures();
QString Fallback_Procedures();
QString Default_Diseases();

// The external payers' columns copied over: an edit works on a copy of them.
void Copy_Payers(const Practice_Settings& from, Practice_Settings& to);

// Digest of the installation's initial administrator password: the "admin_hsh" element
// of files/install.kv1 in the data root ("" when it has none).
QString Initial_Admin_Hash();

}  // namespace Module_Fun
