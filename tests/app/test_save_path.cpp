#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <functional>

#include "att_fixture.h"
#include "attachments/form_att.h"
#include "attachments/form_att_prop.h"
#include "attachments/module_att.h"
#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_file/identity_model.h"
#include "patient_file/patient_editors.h"
#include "patient_file/profile_actions.h"
#include "patient_fixture.h"
#include "procedures/module_lab_orders.h"
#include "root_canal/chart_model.h"
#include "visits/module_deals.h"
#include "visits/module_payers.h"
#include "visits/visit_draft.h"

using Module_Profile::Change_Result;

namespace {

// The patient "7002" with a whole file, created and locked by the user "6000", beside the
// unlocked "7003"; the logged-in user is "5501".
class Save_Path : public Att_Test {
  protected:
    Save_Path() {
        Class_Patient_Info& p = Add("7002", "Locked");
        Patient_Fixture::Fill_Full_Patient(p, "7002");
        p.Patient_ID_Create_UIN = "6000";
        p.Patient_ID_Lock_Changesid = "1";
        p.Patient_Deal_Payer = QString();  // pays for himself, so he may become a payer
        Add_Entry(p, "7090", "other", "11");
        Store("7002");
        Add("7003", "Free");
        Store("7003");
        Source("scan.png", "png bytes");
    }
    QString Slot() const { return Module_Profile::Patient_Index_By_PIN("7002"); }
    // Everything a save writes: the database folder, the snapshots, the upload list and the
    // change log, byte for byte.
    QMap<QString, QByteArray> Written() const {
        QMap<QString, QByteArray> files;
        for (const char* folder : {"DB/5502", "db_recover"})
            for (const QString& name : QDir(Root.File(folder)).entryList(QDir::Files))
                files.insert(QString(folder) + "/" + name, Root.Get(QString(folder) + "/" + name));
        for (const char* file : {"server/to_upload.kv1", "files/change_log.kv1"})
            files.insert(file, Root.Get(file));
        return files;
    }
};

Module_Payers::Fin_State Linked_To(const QString& pin) {
    Module_Payers::Fin_State s;
    s.Choice = Module_Payers::Option::Linked;
    s.Link = pin;
    s.Linked_To = "someone";
    return s;
}

Module_Deals::Values Deal_Values() {
    Module_Deals::Values v;
    v.Date = "2026/03/01";
    v.Proc = "Crown";
    v.Price = "310";
    v.Discount = "0";
    return v;
}

}  // namespace

// Every editor that writes a patient file goes through the one save path: for a patient
// locked by another user it says "Access denied," and nothing of what a save writes
// changes; for the user who created the patient every one of them is stored.
TEST_F(Save_Path, A_Locked_Patient_Is_Refused_By_Every_Editor_And_Saved_By_Its_Creator) {
    const QString pin = "7002";
    const struct {
        const char* Editor;
        std::function<void()> Run;
    } editors[] = {
        {"identity",
         [&] {
             Identity_Model m(pin);
             m.Load();
             m.Set_Box(Id_Box::Note, "changed", Id_Box::Note);
             (void)m.Save();
         }},
        {"picture",
         [&] {
             (void)Module_Profile::Store_Picture_Choice(
                 pin, Module_Profile::Icon_Picture_Choice("96_baby.png"));
         }},
        {"tags",
         [&] {
             Module_Profile::Tag_Edit tags;
             ASSERT_TRUE(tags.Load(pin));
             (void)tags.Add("new");
             (void)tags.Save();
         }},
        {"health add", [&] { (void)Profile_Actions::Add_Health(pin, "Asthma", "", "alert"); }},
        {"health change",
         [&] {
             (void)Profile_Actions::Change_Health(pin, {0, "Diabetes", "type 2, insulin"},
                                                  "Diabetes", "type 1", "heart");
         }},
        {"health removal",
         [&] {
             (void)Profile_Actions::Remove_Health(pin, {1, "Smoking", ""});
         }},
        {"weight and height",
         [&] { (void)Module_Profile::Save_Weight_Height(pin, "171", false, "72", false); }},
        {"visit",
         [&] {
             const Class_Patient_Info& r = *Record(pin);
             Visit_Editor::Visit_Draft d = Visit_Editor::Load_Draft(r, 0);
             d.Values.Note = "changed";
             (void)Visit_Editor::Save_Draft(d);
         }},
        {"agreement", [&] { (void)Module_Deals::Save(pin, "5550", Deal_Values()); }},
        {"agreement removal", [&] { (void)Module_Deals::Remove(pin, "5551"); }},
        // The other side of a link: the locked patient is not made a payer, and the patient
        // linked to him is not written either.
        {"paying patient", [&] { (void)Module_Payers::Save_Fin("7003", Linked_To(pin)); }},
        {"financial status",
         [&] {
             Module_Payers::Fin_State payer;
             payer.Choice = Module_Payers::Option::Payer;
             (void)Module_Payers::Save_Fin(pin, payer);
         }},
        {"chart",
         [&] {
             Chart_Model chart;
             chart.LoadEndo(pin);
             chart.List1[0] = "1$20;255;$";
             (void)chart.Save();
         }},
        {"laboratory order",
         [&] {
             const Module_Lab_Orders::Order_Key key{pin, "55100", "55300"};
             int p = -1, v = -1, k = -1;
             ASSERT_TRUE(Module_Lab_Orders::Find_Order(key, p, v, k));
             Module_Lab_Orders::Lab_Order order =
                 Module_Lab_Orders::Read_Lab_Order(*Record(pin), v, k);
             order.Price = "99";
             (void)Module_Lab_Orders::Save_Lab_Order(key, order);
         }},
        {"attachment add",
         [&] { (void)Module_Att::Add_Attachment(Slot(), Root.File("in/scan.png")); }},
        {"attachment properties",
         [&] {
             Form_Att_Prop d;
             ASSERT_TRUE(d.Load_Att_Prop(Slot(), "7090"));
             d.Text_Title->setText("renamed");
             d.Save();
         }},
        {"album",
         [&] {
             Form_Att w;
             w.Set_Patient(Slot());
             w.Drop_On_Slot(0, "7090");
         }},
        {"discount", [&] { (void)Profile_Actions::Set_Total_Discount(pin, "-7%"); }},
        {"note", [&] { (void)Profile_Actions::Set_Total_Note(pin, "changed"); }},
        {"removal", [&] { (void)Module_Profile::Remove_Patient_Profile(pin, false); }},
    };
    const QString denied =
        "Access denied,|The patient data is locked by the user who created this profile.\r\n"
        "Therefore, you cannot change or delete the data.";
    for (const auto& e : editors) {
        SCOPED_TRACE(e.Editor);
        const auto before = Written();
        Boxes.clear();
        e.Run();
        EXPECT_EQ(Boxes, QStringList{denied});
        EXPECT_TRUE(Written() == before);
    }

    // The creator: every save goes through, one after the other.
    State().User.PIN = "6000";
    for (const auto& e : editors) {
        SCOPED_TRACE(e.Editor);
        const QString file = File_Text(pin);
        Boxes.clear();
        e.Run();
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
        EXPECT_TRUE(File_Text(pin) != file);
    }
    EXPECT_TRUE(File_Text(pin).startsWith("removed"));
}
