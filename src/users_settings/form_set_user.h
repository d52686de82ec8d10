#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <array>
#include <functional>
#include <map>

#include "users_settings/form_users_common.h"
#include "users_settings/set_user_logic.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class ucScrollbar;

// The user settings window: one profile's settings on a tall page in 13 groups, a menu of
// nine sections that follows the scrolling, and Save. The opener sets Label_User_IN to
// the PIN before showing it.
class Form_Set_User : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Set_User(QWidget* parent = nullptr);
    ~Form_Set_User() override;

    void Translate_Form();
    void Load_User_File(const QString& pin);
    void Reset_Color();
    // The menu click: glides to the entry's section.
    void Menu_Click(int entry);
    // The values the controls hold now.
    Module_Set_User::Fields Collect_Fields() const;
    // Save: the checks, the profile, the picture, the reload; closes when saved.
    void Save();

    // True once the preparation has filled every control.
    bool Prepared = false;
    int Current_Entry = 0;
    QList<int> Positions;

    QLabel* Label_User_IN;
    QWidget* Picture_Splash;
    QLabel* Image_Splash;
    QTimer* Timer_Splash;
    QTimer* Timer1;
    QWidget* Picture_Back;
    QWidget* Picture_Frame;
    ucScrollbar* Scroll1;
    std::array<QFrame*, Module_Set_User::Group_Count> Picture_Item{};
    std::array<QLabel*, Module_Set_User::Menu_Count> Label_MNU{};
    std::array<QLabel*, Module_Set_User::Menu_Count> Image_Pointer{};
    std::array<QLabel*, Module_Set_User::Menu_Count> Label_MNU_Over{};
    Module_Users::Picture_Button Button_Ok;
    QPushButton* Label_Ok;

    // Group 0.
    QLineEdit* Text_Name;
    QLineEdit* Text_Email;
    QPushButton* Label_Email_Auth;
    QLabel* Image_ver;
    QLineEdit* Text_Email_Confirm;
    QLineEdit* Text_Mobile;
    QPushButton* Label_DB_Default;
    QLabel* Image_User_IMG;
    QPushButton* Label_Reset_Image;
    // Group 1.
    QPushButton* Label_PW_Show;
    QLabel* Image_PW_Remove;
    QPushButton* Label5;
    QPushButton* Label_Lock_Key_Show;
    // Groups 2 and 3.
    QLineEdit* Text_Format_Date_Short;
    QLineEdit* Text_Format_Date_Long;
    QLineEdit* Text_Format_Currency;
    QCheckBox* Check_Currency_Space;
    QPushButton* Label_Format_Default_PAyment;
    QComboBox* Combo_LNG;
    // Groups 4 and 5.
    std::array<QPushButton*, 3> Label_Work_From{};
    std::array<QPushButton*, 3> Label_Work_To{};
    QCheckBox* Check_Work2;
    QCheckBox* Check_Work3;
    std::array<QCheckBox*, 7> Check_Vacation_Weekly{};
    QListWidget* List_Vacation_Show;
    QLabel* Image_Vacation_Add;
    QLabel* Image_Vacation_Remove;
    // Groups 6 to 8.
    QComboBox* Combo_SMS_Def;
    QPushButton* Label38;
    QPushButton* Label39;
    QLineEdit* Text_SMS_Server;
    QLineEdit* Text_SMS_Username;
    QLineEdit* Text_SMS_PW;
    QLineEdit* Text_Email_Server;
    QLineEdit* Text_Email_Port;
    QLineEdit* Text_Email_UN;
    QLineEdit* Text_Email_PW;
    QComboBox* Combo_Email_Template;
    QLineEdit* Text_Email_From;
    QLineEdit* Text_Email_Subject;
    // Group 9.
    QCheckBox* Check_Reception_Select;
    QCheckBox* Check_Reception_Profile;
    QCheckBox* Check_Reception_AddNew;
    QLineEdit* Text_Reception_PW;
    QLabel* Image_Waiting_Info;
    // Group 10.
    QCheckBox* Check_Noti_Send;
    QCheckBox* Check_Noti_Recieve;
    QComboBox* Combo_Noti_Recieve_Days;
    QCheckBox* Check_Noti_ServerNotes;
    QCheckBox* Check_Noti_OnCall;
    QComboBox* Combo_OnCall_Days;
    // Group 11.
    std::array<QRadioButton*, 3> Option_Att{};
    QPushButton* Label_Att_CopyTo;
    QLabel* Image_Att_CopyTo_To;
    QLineEdit* Text_Att_RenameTo;
    QLabel* Image_Att_Code;
    // Group 12.
    QComboBox* Combo_Theme;
    QCheckBox* Check_Theme_ShowClock;
    QComboBox* Combo_Theme_ClockStyle;
    QLineEdit* Text_Theme_Logo_Path;
    QPushButton* Label_Theme_SelectFile;
    QLabel* Image_Appearance_Info;

    // The hidden holders.
    QString Label_PIN;
    QString Label_DB_Default_IN;
    QString Label_PW;
    QString Label_Lock_Key = QStringLiteral("0");
    QString Label_Lock_Shift = QStringLiteral("0");
    QString Label_LNG;
    // The default payment method as stored; its button shows it translated.
    QString Default_Payment;
    QStringList List_Lng_Code;
    QStringList List_Email_Template;
    QStringList List_Theme;
    QStringList List_Vacation;
    QString Label_msg_Template;
    QString Label_Auto_Template;
    QString Label_User_Img_FN;
    // "Reset default image" was clicked: the picture goes on Save.
    bool Reset_Image = false;

    // The editors of the holders.
    void Set_DB_Default(const QString& id);
    void Set_PW(const QString& digest);
    void Set_Lock_Key(const QString& code, const QString& mask);
    void Choose_DB();
    void Change_Password();
    void Capture_Lock_Key();
    void Pick_Work_Time(int shift, bool end);
    void Add_Vacation();
    void Remove_Vacation();
    void Show_Waiting_Info();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build_Groups();
    void Prepare();
    void Start_Section();
    void Scrolled();
    void Set_Current(int entry);
    void On_Click(QWidget* control, std::function<void()> action);
    void Set_Day_Combo(QComboBox* combo, const QString& value);

    // The profile as read: what the window does not show goes back with the save.
    Module_Set_User::Fields Kept;
    std::map<QObject*, std::function<void()>> Clicks;
    QList<QLabel*> Captions;
    QStringList Caption_Texts;
};
