#pragma once

#include <QHash>

#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// One row of the patient picker: the patient's PIN and the text the list shows.
struct Patient_Pick_Row {
    QString PIN;
    QString Text;
};

// The shared values through which the message box and the pickers hand back what the user
// chose, and the hooks the higher layers fill in (State().Slot<Ui_Common_State>()).
struct Ui_Common_State {
    // Scripts of the loaded theme by lower-case "<window>_<event>"; empty for theme "0".
    QHash<QString, QString> Theme_Scripts;

    // Results of the modal windows, preset by their launchers.
    int MSG_Result = -1;
    QString Input_Box_Result;
    QString Text_Editor_Text;
    QString Sel_Teeth_Result;
    QString Sel_Patient_Result = QStringLiteral("-1");
    QString Selected_Date;
    QString Selected_Time;
    QString Selected_Date_From;
    QString Selected_Date_To;

    // Rows of the patient picker, in list order; wired to the patient table.
    std::function<std::vector<Patient_Pick_Row>()> Patient_Rows;
    // True for a day the date picker shows as a holiday.
    std::function<bool(const QDate&)> Is_Holiday;
    // Folder of the open database with a trailing "/", for attachment thumbnails.
    std::function<QString()> DB_Folder;
    // The placeholder picker of the text editor: the code chosen, "" for none.
    std::function<QString(QWidget* owner)> Select_Code;

    // The media tool; empty means the ffmpeg found on the search path.
    QString Media_Tool;
    // The DICOM converter; empty means the dcm2pnm found on the search path.
    QString DICOM_Tool;
    // Base address of the maker's support pages.
    QString Support_Site = QStringLiteral("https://www.vostrika.com/");
    // Sources the media tool gave no thumbnail for during this run (path, size, time).
    QSet<QString> Thumb_Failed;
    // How long a thumbnail tool may run before it is ended.
    int Thumb_Timeout_Ms = 60000;
};

Ui_Common_State& Ui_State();
