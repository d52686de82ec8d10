#pragma once

#include <QString>
#include <functional>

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

    // The windows the patient file window opens, each modal over its owner and returning when
    // it closes. A patient slot is the record's index in the patient table, as text.
    // The agreement editor: deal "" starts a new agreement, else the agreement's index.
    std::function<void(QWidget* owner, const QString& slot, const QString& deal)>
        Form_Patient_Deal;
    std::function<void(QWidget* owner, const QString& slot)> Form_Patient_Fin;
    std::function<void(QWidget* owner, const QString& slot)> Form_Att;
    // Adds the file as an attachment of the patient and stores the patient file.
    std::function<void(QWidget* owner, const QString& slot, const QString& path,
                       bool show_properties, bool reload)>
        Add_Atth;
    std::function<void(QWidget* owner, const QString& slot)> Form_Patient_Endo;
    std::function<void(QWidget* owner, const QString& pin)> Form_Patient_Server_Note;
    std::function<void(QWidget* owner, const QString& pin)> Form_Patient_Profile_Recover;
    // The alert of a patient file whose seal did not match.
    std::function<void(QWidget* owner, const QString& pin)> Form_Patient_Profile_Hash;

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
