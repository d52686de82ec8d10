#pragma once

#include <QString>
#include <QStringList>

// A prescription line is five ";"-separated stored texts (name, type, dose, usage, note;
// a line may lack the trailing ones), a prescription its lines joined by "#", and a user's
// saved prescriptions the file users/<PIN>/user_presc.kv1: entries "title@prescription"
// (title in stored text) joined by "$".
namespace Module_Presc {

enum Field { Name, Type, Dose, Usage, Note, Field_Count };

// The five fields of a line, decoded; missing ones are "".
QStringList Line_Fields(const QString& line);
// The line of these fields (four or five), each as stored text.
QString Make_Line(const QStringList& fields);
// The lines of a prescription; "" has none.
QStringList Split_Lines(const QString& prescription);
QString Join_Lines(const QStringList& lines);

// How the editor lists a line: "name (type)  - dose - usage | note", the dose, usage and
// note parts only when they are not empty.
QString Show_Line(const QString& line);

// The saved-prescriptions file of the current user.
QString Store_File();
// The whole text of the saved-prescriptions file for the two parallel lists.
QString Store_Text(const QStringList& titles, const QStringList& texts);
// Adds the prescription under the title to the current user's saved ones and rewrites the
// user's file. False when the store is full (the file is written with the entries it had)
// or the file could not be written (the entry is dropped again, so memory holds what the
// file holds).
bool Save_Prescription(const QString& title, const QString& prescription);

}  // namespace Module_Presc
