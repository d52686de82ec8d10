#include "patient_file/profile_editors.h"

#include <QFileInfo>

namespace Profile_Editors {

bool Has_Identity_Editor() {
    return false;
}
void Open_Identity_Editor(QWidget*, const QString&) {}

bool Has_Tag_Editor() {
    return false;
}
void Open_Tag_Editor(QWidget*, const QString&) {}

bool Has_Health_Editor() {
    return false;
}
bool Edit_Health(QWidget*, QString&, QString&, QString&) {
    return false;
}

bool Has_Weight_Height_Editor() {
    return false;
}
void Open_Weight_Height_Editor(QWidget*, const QString&) {}

bool Has_QR() {
    return false;
}
void Show_Patient_QR(const QString&) {}

QString Resolve_Link_File(const QString& path) {
    return QFileInfo(path).isFile() ? path : QString();
}

bool Can_Change_Patient(const QString&) {
    return true;
}

}  // namespace Profile_Editors
