/*
 * Passes the patient file window's requests on to the forms and modules that do the work. Some
 * functions take a PIN and hand it straight on; the weight/height editor and the QR card take a
 * slot as text and look up the record first. Results of editors that this layer does not report
 * are dropped with a void cast.
 */
#include "patient_file/profile_editors.h"

#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_file/form_patient_h.h"
#include "patient_file/form_patient_health.h"
#include "patient_file/form_patient_id.h"
#include "patient_file/form_patient_tag.h"
#include "patient_file/module_profile_ops.h"
#include "patient_file/module_qr_card.h"
#include "ui_common/window_launchers.h"

namespace Profile_Editors {

bool Has_Identity_Editor() {
    return true;
}
void Open_Identity_Editor(QWidget* owner, const QString& pin) {
    (void)Module_Profile::Open_Patient_ID(pin, owner, QString());
}

bool Has_Tag_Editor() {
    return true;
}
void Open_Tag_Editor(QWidget* owner, const QString& pin) {
    (void)Form_Patient_TAG::Edit(owner, pin);
}

bool Has_Health_Editor() {
    return true;
}
bool Edit_Health(QWidget* owner, QString& name, QString& note, QString& icon) {
    Module_Profile::Health_Values values{name, note, icon};
    // The editor works on copies, so the caller's three strings stay as they were when it answers
    // false.
    if (!Form_Patient_Health::Edit(owner, values)) return false;
    name = values.Name;
    note = values.Note;
    icon = values.Icon;
    return true;
}

bool Has_Weight_Height_Editor() {
    return true;
}
void Open_Weight_Height_Editor(QWidget* owner, const QString& slot) {
    bool ok = false;
    // toInt gives 0 for text that is not a number, so without ok a bad slot would open the patient
    // in slot 0.
    const int index = slot.toInt(&ok);
    const Class_Patient_Info* p = ok ? Module_Profile::Patient(index) : nullptr;
    if (p) (void)Form_Patient_H::Edit(owner, p->Patient_PIN);
}

bool Has_QR() {
    // Unlike the other Has_ answers this one depends on run time: it is true once a Show_QR
    // launcher has been set.
    return bool(Launchers().Show_QR);
}
void Show_Patient_QR(const QString& slot) {
    bool ok = false;
    const int index = slot.toInt(&ok);
    const Class_Patient_Info* p = ok ? Module_Profile::Patient(index) : nullptr;
    // The launcher is tested here too, so a call without one, or for a slot with no record, does
    // nothing.
    if (!p || !Launchers().Show_QR) return;
    Launchers().Show_QR(Module_QR::Patient_VCard_Text(
                            p->Patient_ID_Complete_Name(), p->Patient_ID_Nick_Name,
                            p->Patient_ID_Mobile, p->Patient_ID_Telephone, p->Patient_ID_Email,
                            p->Patient_ID_Adress, p->Patient_ID_work, p->Patient_ID_Note),
                        QString(), QString());
}

QString Resolve_Link_File(const QString& path) {
    return Module_Profile::Resolve_Link_File(path);
}

}  // namespace Profile_Editors
