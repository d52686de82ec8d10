#pragma once

#include <QString>

class QWidget;

// The identity, tag, health and weight/height editors and the contact-card helpers the
// patient file window opens, behind one small face: a Has_ function says whether the editor
// is part of this build, so its control can be shown disabled when it is not.
namespace Profile_Editors {

bool Has_Identity_Editor();
// The identity editor for the patient, modal; it saves the record itself.
void Open_Identity_Editor(QWidget* owner, const QString& pin);

bool Has_Tag_Editor();
void Open_Tag_Editor(QWidget* owner, const QString& pin);

bool Has_Health_Editor();
// The health condition editor on the three values; true when it was closed with Save (the
// values then hold what it returned).
bool Edit_Health(QWidget* owner, QString& name, QString& note, QString& icon);

bool Has_Weight_Height_Editor();
void Open_Weight_Height_Editor(QWidget* owner, const QString& slot);

bool Has_QR();
// The patient's contact card as a QR code.
void Show_Patient_QR(const QString& slot);

// The file itself, a link file's target, or "" when there is no file.
QString Resolve_Link_File(const QString& path);

}  // namespace Profile_Editors
