#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// How long a full synchronisation with the service would take, and the synchronisation
// itself: the practice settings, every user profile and database info file uploaded, and
// every patient file of the local and cloud databases queued for the companion agent.
class Form_Server_Syn : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Server_Syn(QWidget* parent = nullptr);

    // The items a full synchronisation sends; 0 as soon as the window is no longer visible.
    int Get_Count();
    // The uploads, then, when the open database is local, the patient queue. False when a
    // queue line could not be written.
    bool Call_Server_Sync();
    bool Call_Server_Sync_Upload_Patients();

    QLabel *Image1, *Label1, *Label2, *Label3, *Label_Time, *Shape2, *Label5, *Label_Sync_Now_Over;
    QTimer* Timer1;

  private:
    void Timer1_Tick();
    void Sync_Now();
    // Handles pending events; false when the window has gone meanwhile.
    bool Still_Shown();
};
