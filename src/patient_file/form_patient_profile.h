#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include "patient_file/profile_scroll_bar.h"

class QLabel;
class QMenu;
class QTimer;
class Class_Patient_Info;
namespace Profile_Views {
class Scroll_Track;
class Timeline_View;
class Health_View;
class Deal_View;
class Att_Strip_View;
}  // namespace Profile_Views

// The values Open_Patient_Profile hands to the window it creates.
struct Patient_Profile_Open_Values {
    QString Patient_Profile_Form_PIN;
    QString Patient_Profile_Form_Visit = QStringLiteral("-1");
    bool Patient_Profile_Form_Add_Deal = false;
    bool Patient_Profile_Form_New_Visit = false;
};
Patient_Profile_Open_Values& Profile_Open_Values();

// One patient's whole file on one screen, from which every editor of the patient opens.
// It holds no record: every redraw finds the patient again by PIN.
class Form_Patient_Profile : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Patient_Profile(QWidget* parent = nullptr);
    ~Form_Patient_Profile() override;

    void Translate_Form();
    void Load_Theme();
    void Refresh_Info();
    void Add_New_Visit(const QString& slot);
    void Visits_UP();
    void Visits_Down();

    // The windows open now, for the server-change hook.
    static QList<QPointer<Form_Patient_Profile>>& Open_Windows();

    // Controls the tests and the theme script reach by name.
    QLabel* Label_PIN = nullptr;
    QWidget* Picture_Splash = nullptr;
    QWidget* Picture_Over_Set = nullptr;
    QWidget* Picture_CTRL = nullptr;
    QTimer* Timer_Splash = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer_Refresh = nullptr;
    QLabel *Label_ID_Complete_Name = nullptr, *Label_ID_NickName = nullptr,
           *Label_ID_Mobile = nullptr, *Label_ID_Telephone = nullptr, *Label_ID_Adress = nullptr,
           *Label_ID_Email = nullptr, *Label_ID_Work = nullptr, *Label_ID_Note = nullptr;
    QLabel* Label_ID_Over = nullptr;
    QLabel* Image_IMG = nullptr;
    QList<QLabel*> Label_Tag, Image_TagBack;
    QLabel* Label_TagNo = nullptr;
    QLabel *Label_Deal_Total_Discount = nullptr, *Label_Deal_Net_Rest = nullptr,
           *Label_Deal_Payed = nullptr, *Label_Deal_Total_Note = nullptr, *Label_Deal_Fin = nullptr,
           *Label_Deal_No_Note = nullptr;
    QLabel* Image_Finish = nullptr;
    QLabel* Image_Deal_Add = nullptr;
    QWidget *Picture_Deal_Frame_Box = nullptr, *Picture_Deal_Total = nullptr,
            *Picture_Deal_No = nullptr;
    Profile_Views::Deal_View* Picture_Deal_Frame = nullptr;
    QLabel* Label_VisitCount = nullptr;
    QWidget* Picture_Visits_Back = nullptr;
    QWidget* Picture_Visits_No = nullptr;
    Profile_Views::Timeline_View* Picture_Visits_Frame = nullptr;
    Profile_Views::Scroll_Track* Scroll_Visits_Back = nullptr;
    QWidget* Picture_Health_Back = nullptr;
    Profile_Views::Health_View* Picture_Health_Frame = nullptr;
    Profile_Views::Scroll_Track* Scroll_Health_Back = nullptr;
    QLabel *Image_Health_Add = nullptr, *Label_Health_Add = nullptr;
    QLabel *Label_Health_Height = nullptr, *Label_Health_Weight = nullptr;
    Profile_Views::Att_Strip_View* Picture_Att = nullptr;
    QMenu* MNU_Visit_Fast = nullptr;
    QMenu* MNU_Health_Fast = nullptr;
    Profile_Scroll_Bar Visits_Bar{Profile_Scroll_Bar::Kind::Visits, 473};
    Profile_Scroll_Bar Health_Bar{Profile_Scroll_Bar::Kind::Health, 417};

    QString Patient_Slot() const { return Slot; }
    // The opening sequence has run to its end.
    bool Opening_Done() const { return Opened; }
    int Pressed_Visit_Row() const { return Pressed_Visit; }
    int Pressed_Health_Row() const { return Pressed_Health; }
    int Deal_Count() const { return Deals; }

    // Actions behind the controls, public so the keys, the opening options and the tests
    // reach them as a click does.
    void Open_Identity();
    void Open_Tags();
    void Add_Agreement();
    void Open_Agreement(int row);
    void Report_Finished();
    void Edit_Total_Discount();
    void Edit_Total_Note();
    void Open_Fin();
    void Open_Visit(int row);
    void Remove_Pressed_Visit();
    void Add_Visit_And_Reload(bool from_menu);
    void Add_Health();
    void Health_Row_Press(int row, Qt::MouseButton button);
    void Remove_Pressed_Health();
    void Open_Weight_Height();
    void Open_Attachment(int item);
    void Open_Attachments();
    void Add_Attachment();
    void Send_Message();
    void Create_QR();
    void Open_Endo();
    void Open_Server_Note();
    void Recover_Profile();
    void Remove_Profile();
    void Reload_And_Refresh();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void reject() override;

  private:
    void Build();
    void Opening_Sequence();
    void Timer_Refresh_Tick();
    void Timer1_Tick();
    Class_Patient_Info* Record() const;
    void Draw_Identity(const Class_Patient_Info& p);
    void Draw_Agreements(const Class_Patient_Info& p);
    void Draw_Timeline(const Class_Patient_Info& p);
    void Draw_Strip(const Class_Patient_Info& p);
    void Draw_Tags(const Class_Patient_Info& p);
    void Draw_Health(const Class_Patient_Info& p);
    void Place_Health_Frame();
    // Keeps the pressed row and the condition it shows.
    void Remember_Health_Row(int row);
    void Place_Visits_Frame();
    void Close_Window();

    QString PIN;
    QString Slot = QStringLiteral("-1");
    int Pressed_Visit = -1;
    QString Pressed_Visit_IN;
    int Pressed_Health = -1;
    // The condition of the pressed row as it was shown, kept across redraws and found again
    // at the action; -1 for the placeholder row or no press yet.
    int Pressed_Health_Condition = -1;
    QString Pressed_Health_Name, Pressed_Health_Note;
    int Deals = 0;
    bool Mirrored = false;
    bool Opened = false;
    bool Closing = false;
};

namespace Module_Profile {
// The patient file window for the PIN, modal; returns when it has closed.
void Open_Patient_Profile(const QString& PIN, const QString& visit, bool add_deal, bool new_visit);
// Fills the launcher and the server-change hook with the patient file window.
void Install_Patient_Profile_Window();
}  // namespace Module_Profile
