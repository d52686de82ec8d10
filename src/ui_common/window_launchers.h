#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The windows other folders open from the main window and the lists, each filled in by the
// folder that owns the window (State().Slot<Window_Launchers>()). An empty launcher means
// that window is not part of this build yet: callers show its entry disabled and do
// nothing on it.
struct Window_Launchers {
    // The patient file window, modal, for the PIN; visit "-1" opens no visit.
    std::function<void(const QString& pin, const QString& visit, bool add_agreement,
                       bool new_visit)>
        Open_Patient_Profile;
    // A new record and its identity editor, filled from a New_Person_Data text when given:
    // 0 when the record was kept, -1 when it was dropped.
    std::function<int(QWidget* owner, const QString& new_person_data)> New_Patient;
    std::function<void()> Form_AdvSearch;
    std::function<void()> Form_LAB_Info;
    // The diary on Diary_Start_Date, owned by the window given.
    std::function<void(QWidget* owner)> Form_Diaries2;
    std::function<void()> Form_Report_Text;
    std::function<void()> Form_Settings;
    // The database picker: the row chosen, or -1 when it closed without a choice.
    std::function<int()> Form_Sel_DB;
    std::function<void()> Form_Server_Note;
    std::function<void()> Form_WaitingRoom_Login;
    // The QR window for a text, with a title and a description ("" keeps the window's own).
    std::function<void(const QString& text, const QString& title, const QString& description)>
        Show_QR;
    // The visit editor, modal, for the patient's visit (its index as text); new_visit starts
    // a new visit with its procedure picker.
    std::function<void(const QString& pin, const QString& visit, bool new_visit)>
        Open_Patient_Visit;
    // The message window for the patient slot (as text) and visit (-1 none); an empty
    // recipient takes the patient's own for the way of sending.
    std::function<void(const QString& slot, int visit, const QString& recipient,
                       const QString& message, bool open_address_book)>
        Open_Message_Window;
    // The practice's disease list, modal over the window given.
    std::function<void(QWidget* owner)> Form_Med;
    // The settings hub's "Procedures and prices" and "LAB list", each shown once the
    // administrator password was given.
    std::function<void()> Form_Procedures;
    std::function<void()> Form_LAB_List;
    // The laboratory picker: the chosen laboratory's id, "" when closed without a choice.
    std::function<QString()> Select_LAB;
    // The root-canal chart of the patient with that PIN, modal over the owner.
    std::function<void(QWidget* owner, const QString& pin)> Form_Patient_Endo;

    // Windows the control center and the user settings reach.
    // Printer settings in save mode (its button reads "Save and close").
    std::function<void()> Form_Printer;
    std::function<void()> Form_AdressBook;
    std::function<void()> Form_Library;
    std::function<void()> Form_CloudStorage;
    // Payment methods: in edit mode (add and remove, "Close") the result is unused; in pick
    // mode the chosen method, or current when closed without "Select".
    std::function<QString(const QString& current, bool edit_mode)> Form_Sel_PayMethod;
    std::function<void()> Form_Payer_All;
    // The whole medication catalogue, no patient, nothing added to a prescription.
    std::function<void()> Form_Presc_All;
    std::function<void()> Form_Backup;
    // The whole-database backup a load of the open database asks for, at most once per
    // database a day: the backup window's "Create backup now and upload" with the stored
    // backup folder, its status texts shown through show_status until the container is
    // written. finished gets its last status, which reads in the language in effect each
    // time it is called, and whether the service took the backup. True when its upload goes
    // on then: finished comes later, from the event loop. False when it has ended: finished
    // has come before the return (not taken), or not at all when no backup was due.
    std::function<bool(
        const std::function<void(const QString& status)>& show_status,
        const std::function<void(const std::function<QString()>& status, bool taken)>& finished)>
        Backup_Open_DB;
    std::function<void()> Form_Backup_Download;
    // The removed patient profiles of the database at that picker row.
    std::function<void(int db_index)> Form_Backup_Removed_Profile;
    std::function<void()> Form_Backup_Old_DB;
    // A new installation rebuilt from the account, the e-mail typed so far given: true once
    // every file is in place (the main window is to open), false when it closed before.
    std::function<bool(QWidget* owner, const QString& email)> Form_Account_Recover;
    // The message templates and the automatic messages: the edited string on "Ok", else the
    // one given.
    std::function<QString(const QString& templates)> Form_SMS_Template;
    std::function<QString(const QString& auto_messages)> Form_SMS_Auto;
    // The chosen placeholder such as "%PatientCompleteName%", "" for none.
    std::function<QString()> Form_Sel_Code;
    // The details (name and contacts) of the external payer at that index of the payer
    // list, modal over the owner; its Ok writes the practice settings.
    std::function<void(QWidget* owner, int index)> Form_Payer_Details;

    // The windows the patient file window opens, each modal over its owner and returning when
    // it closes. A patient slot is the record's index in the patient table, as text.
    // The agreement editor: deal "" starts a new agreement, else the agreement's index.
    std::function<void(QWidget* owner, const QString& slot, const QString& deal)> Form_Patient_Deal;
    std::function<void(QWidget* owner, const QString& slot)> Form_Patient_Fin;
    std::function<void(QWidget* owner, const QString& slot)> Form_Att;
    // Adds the file as an attachment of the patient and stores the patient file: the new
    // attachment's IN, "" when nothing was added.
    std::function<QString(QWidget* owner, const QString& slot, const QString& path,
                          bool show_properties, bool reload)>
        Add_Atth;
    // The visit editor's attachment picker: the IN of the attachment chosen or added, ""
    // when it closed without one.
    std::function<QString(QWidget* owner, const QString& slot)> Select_Att;
    // The properties dialog of the attachment with that IN; returns when it has closed.
    std::function<void(QWidget* owner, const QString& slot, const QString& att_in)> Show_Att_Prop;
    // The prescription window of a visit, given the visit's date, the age in years and the
    // weight ("" when not recorded) and the visit's prescription text: the new text on
    // "Save", std::nullopt on Escape or the close box.
    std::function<std::optional<QString>(QWidget* owner, const QString& slot, const QString& visit,
                                         const QString& date, const QString& age,
                                         const QString& weight, const QString& prescription)>
        Form_Presc;
    std::function<void(QWidget* owner, const QString& pin)> Form_Patient_Server_Note;
    std::function<void(QWidget* owner, const QString& pin)> Form_Patient_Profile_Recover;
    // The alert of a patient file whose seal did not match.
    std::function<void(QWidget* owner, const QString& pin)> Form_Patient_Profile_Hash;
    // The share window of an attachment: its IN, extension and file (a link followed).
    std::function<void(QWidget* owner, const QString& in, const QString& ext, const QString& file)>
        Form_Att_Share;

    // What a new visit starts with; set before Open_Patient_Visit runs in new-visit mode,
    // which keeps them as its draft (nothing is in the record until the editor saves).
    struct New_Visit_Values {
        QString IN, Create_Date, Create_VostID, Create_VostID_Name, Create_UIN, Create_Email,
            Create_UN, Date, Time;
    };
    New_Visit_Values New_Visit;

    // The day on which the diary opens, "yyyy/mm/dd".
    QString Diary_Start_Date;
};

Window_Launchers& Launchers();
