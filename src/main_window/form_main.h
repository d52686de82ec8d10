#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/class_my_list.h"
#include "main_window/module_main_loop.h"
#include "main_window/module_noti.h"
#include "main_window/module_waiting.h"

class QLabel;
class QLineEdit;
class QTimer;
class Form_Clock;
class Form_Main_Start;

// The main window: its frame of panels, the splash that covers it during the start-up,
// every database load and the lock, the login tiles, the clock and the timers that keep it
// in step with the companion agent.
class Form_Main : public QWidget {
    Q_OBJECT
  public:
    explicit Form_Main(Form_Main_Start* start = nullptr);
    ~Form_Main() override;

    // Public operations other windows and subsystems call.
    void Refresh_Main_Window();
    void Lock_Main();
    void Unlock_Main();
    void Show_Loading_DB_Start();
    void Show_Loading_DB_End();
    void Set_Splash();
    void Set_Splash_Users();
    void Splash_End();
    void Refresh_Time();
    // Today's date under the clock, in the user's format and language.
    void Show_Date();
    // The database loader's progress: the bar's share of its full width (0 to 1).
    void Set_Loading_Progress(double fraction);
    // The side menu's header after a user was loaded.
    void Set_User_Header(const QString& pin, const QString& name);
    // Renews the upload password once the splash has gone (after an account recovery).
    void Start_Recover_Timer();
    // The whole-database backup a load asks for when the practice wants one at every load
    // (at most once per database a day): run once the splash has gone, its progress on the
    // splash panel until the container is written; the upload goes on behind the window and
    // its outcome is a notification.
    void Run_Load_Backup();
    // The notification of the load backup (key 8): "Database backup:" and the status, both
    // read in the language in effect whenever the notices are composed again.
    void Show_Backup_Result(const std::function<QString()>& status, bool ok);
    static constexpr int Backup_Noti_Key = Module_Noti::Backup_Key;

    // Controls and timers by their control names, for the other parts of the window and
    // for tests.
    QWidget* Picture_Top;
    QLabel* Label_Title;
    QWidget* Picture_Icons;
    QLabel* Image_Noti_Lock;
    QLabel* Image_Noti_Refresh;
    QLabel* Image_Http_Status;
    QLabel* Image_Wifi_Status;
    QWidget* Picture_Settings;
    QLabel* Image_User;
    QLabel* Label_User_Name;
    QLabel* Label_DB_Name;
    QWidget* Picture_All;
    QWidget* Picture_App;
    QWidget* Picture_Waiting;
    QWidget* Picture_Noti;
    Form_Clock* Picture_Clock;
    QLabel* Label_Date_Show;
    QWidget* Picture_Noti_Logo_Frame;
    QLabel* Picture_Noti_Logo_IMG;
    QWidget* Picture_Noti_List;
    QLabel* Image_DB_NO;
    QLabel* Label_DB_NO;
    QLabel* Label_DB_NO_URL;
    QWidget* Picture_Splash_Over;
    QLabel* Image_Splash_Icon;
    QLabel* Label_Splash_Stat;
    QLabel* Label_Splash_PRG;
    QLabel* Label_Splash_URL;
    QLabel* Label_Splash_Continue;
    QLabel* Label_Splash_Right;
    QLabel* Label_User_Login_Admin;
    QWidget* Picture_User_Sel_Frame;
    QLabel* Label_User_Sel_Show;
    QWidget* Picture_User_Sel;
    QList<QLabel*> Image_User_Sel;
    QList<QLabel*> Label_User_Sel;
    QList<QLabel*> Label_User_Sel_Over;

    QTimer* Timer1;
    QTimer* Timer_UPDT;
    QTimer* Timer_Start;
    QTimer* Timer_Splash;
    QTimer* Timer_Resize;
    QTimer* Timer_Resize_Force;
    QTimer* Timer_Command;
    QTimer* Timer_Recover;
    QTimer* Timer_Backup;        // the backup a database load asked for, once the splash has gone
    QTimer* Timer_Text_LookFor;  // the patient search's delay after typing

    // Where the start-up stands, for the parts of the window and for tests.
    bool Splash_Blocked() const { return Blocked; }
    bool Login_Running() const { return Logging_In; }
    const QString& Waiting_List_Text() const { return Waiting_Text; }

    // ---- Patient list and search (form_main_patients.cpp) ----
    void Refresh_Patients_All(const QString& Str_Look, bool Force_Reload);
    void Refresh_Patients_All_Number(bool Force_Reload);
    void Refresh_Patients_All_Info();
    // The results in display order, indexes into the patient table; the advanced search
    // fills it too.
    Class_My_List Search_Res;
    QLineEdit* Text_LookFor = nullptr;
    // The search bar and the row area. (The elaborated class names declare the classes
    // these members need, so this part keeps to its own lines.)
    QWidget* Picture_Search = nullptr;
    QLabel* Image_Search = nullptr;
    QLabel* Label_LookFor_PRG = nullptr;
    QLabel* Label_All_Count = nullptr;
    QLabel* Image_Search_More = nullptr;
    class QMenu* MNU_Fast_Search = nullptr;
    class QAction* MNU_Fast_Search_History = nullptr;
    QWidget* Picture_All_Back = nullptr;
    QWidget* Picture_All_Frame = nullptr;
    class ucScrollbar* Scroll_All = nullptr;
    // One element per row; the name's property "Tag" holds the PIN the row shows.
    QList<QLabel*> Image_All;
    QList<QLabel*> Label_All_Name;
    QList<QLabel*> Label_All_Desc;
    QList<QLabel*> Label_All_Over;
    QLabel* Label_All_Sel = nullptr;
    QLabel* Image_All_No = nullptr;
    QLabel* Label_All_No = nullptr;

  private:
    // ---- Patient list and search, private (form_main_patients.cpp) ----
    class Patient_List_Part;
    Patient_List_Part* Patient_List = nullptr;
    // The text of the last search; none once another window refilled the list.
    std::optional<QString> Last_Search_Text;
    int Selected_Row = 0;
    void Fit_Patient_Panel();
    void Look_For_Changed();
    bool Look_For_Key(int key);
    void Place_Highlight();
    void Open_Row_Patient(int row);

  public:
    // ---- Today's appointments (form_main_app.cpp) ----
    void Refresh_App(const QString& App_Date);
    QLabel* Label_App_Title = nullptr;
    class ucScrollbar* Scroll_App = nullptr;
    QWidget* Picture_App_Back = nullptr;
    QWidget* Picture_App_Frame = nullptr;
    QLabel* Image_App_No = nullptr;
    QLabel* Label_App_No = nullptr;
    // The rows, 0 to 100 once Set_Items has run. A row's name holds the patient's table
    // index as its "Tag" and the PIN as "pin"; a click opens the PIN, never the index.
    QList<QLabel*> Image_App_Patient;
    QList<QLabel*> Label_App_Patient;
    QList<QLabel*> Label_App_Patient_Note;
    QList<QLabel*> Label_App_Over;
    // The day the panel lists ("yyyy/mm/dd") and how many rows it filled.
    const QString& App_Date_Shown() const { return App_Shown_Date; }
    int App_Count_Shown() const { return App_Shown_Count; }

  private:  // today's appointments (form_main_app.cpp)
    void Make_App_Rows();
    void Open_App_Row(int row);
    QString App_Shown_Date;
    int App_Shown_Count = 0;

  public:
    // ---- Side menu, shortcuts and database label (form_main_menu.cpp) ----
    void Set_Items();
    class ucScrollbar* Scroll_Settings = nullptr;
    // The menu content: the header (Image_User, Label_User_Name, Label_DB_Name) and the
    // items; it scrolls inside Picture_Settings.
    QWidget* Picture_Settings_Frame = nullptr;
    // The six items; element 0 always exists, 1 to 5 are made by Set_Items. A caption's
    // "Tag" is its action.
    QList<QLabel*> Image_Settings;
    QList<QLabel*> Label_Settings;
    QList<QLabel*> Label_Settings_Over;
    // The keyboard-shortcut box, shown while Ctrl alone is held.
    QWidget* Picture_CTRL = nullptr;
    QLabel* Label_CTRL_Title = nullptr;
    QLabel* Image_CTRL = nullptr;
    class QFrame* Shape2 = nullptr;
    // The seven pairs: the keys and what they do.
    QList<QLabel*> Label_CTRL_Key;
    QList<QLabel*> Label_CTRL_Text;
    bool Shift_Is_Held() const { return Shift_Held; }

  private:  // side menu, shortcuts and database label (form_main_menu.cpp)
    // The key-down of the window, for a key sent to target (the window or a control of
    // it): true when the key was used up here.
    bool Main_Key_Down(QKeyEvent* event, QWidget* target);
    void Main_Key_Up();
    void Settings_Item_Click(int index);
    void Run_Item(const QString& tag);
    void DB_Label_Click();

  public:
    // ---- Waiting room (form_main_waiting.cpp) ----
    void Refresh_Waiting();
    QLabel* Label_Waiting_Title = nullptr;
    QLabel* Image_Waiting_More = nullptr;
    class ucScrollbar* Scroll_Waiting = nullptr;
    QWidget* Picture_Waiting_MSG = nullptr;
    QWidget* Shape_Waiting_MSG = nullptr;
    QLabel* Label_Waiting_MSG = nullptr;
    QLabel* Image_Waiting_MSG = nullptr;
    QWidget* Picture_Waiting_Back = nullptr;   // the viewport, top 40 or 80
    QWidget* Picture_Waiting_Frame = nullptr;  // the rows; moves for scrolling
    // Row i is element i of each; element 0 always exists.
    QList<QLabel*> Image_Waiting_Patient;
    QList<QLabel*> Label_Waiting_Patient;
    QList<QLabel*> Label_Waiting_Since;
    QLabel* Image_Waiting_No = nullptr;
    QLabel* Label_Waiting_No = nullptr;
    class QMenu* MNU_Fast_Waiting_Main = nullptr;  // someone waiting
    class QMenu* MNU_Fast_Waiting_No = nullptr;    // nobody waiting
    class QMenu* MNU_Fast_Waiting_Item = nullptr;  // one row
    // The rows of the last redraw, in order, and the row last pressed.
    QList<Module_Waiting::Waiting_Entry> Waiting_Entries;
    int Waiting_Selected = -1;

  private:
    // ---- Waiting room (form_main_waiting.cpp), its own helpers ----
    void Waiting_Clear_Rows();
    void Waiting_Show_Empty();
    // Draws row i of Waiting_Entries, making its controls first when needed.
    void Waiting_Add_Row(int i);
    void Watch_Row(int i);
    void Waiting_Set_Message(bool shown, const QString& message);
    void Waiting_Press(int row, Qt::MouseButton button);
    void Waiting_Popup(class QMenu* menu);
    void Waiting_Open();
    // After a change was sent: its failure shown under the title, else the list fetched
    // again and drawn.
    void Waiting_After_Send(const QString& answer, const char* first_title);
    void Waiting_Edit_Note();
    void Waiting_Message();
    void Waiting_Refresh();
    void Waiting_Remove_All();
    bool Waiting_Fetch();
    void Waiting_Redraw_From_File();
    // The entry of the row pressed, kept whole: a redraw in between must not make an
    // action act on another entry.
    Module_Waiting::Waiting_Entry Waiting_Pressed;
    bool Waiting_Refreshing_Window = false;

  public:
    // ---- Notifications (form_main_noti.cpp) ----
    void Refresh_Noti();
    // The refresh icon of the top bar, and F5: reload the database or refresh the window.
    void Noti_Refresh_Click();
    // The entries' icons and texts; element 0 is built with the panel, the others while
    // it is drawn. Each text's "tag" property is the id of the entry it shows.
    QList<QLabel*> Image_Noti_Item;
    QList<QLabel*> Label_Noti;
    class ucScrollbar* Scroll_Noti = nullptr;
    // Holds the logo at its own size for the layout pass; never shown.
    QLabel* Picture_Noti_Logo_Origin = nullptr;

    // ---- Layout, translation and theme (form_main_layout.cpp, form_main_lng.cpp) ----
    void Form_Resize_Fun();
    void Translate_Form();
    void Reset_Default_LNG();
    void Load_Theme(bool force);
    void Theme_Reset();
    // A control of this window by its control name (the first one when several share it),
    // nullptr while there is none; dialogs the window owns are not searched.
    QWidget* Layout_Control(const QString& name);

  private:
    // Layout, translation and theme: the lookup behind Layout_Control, the logo's last
    // drawing and the database the label was last coloured for.
    void Place_Logo();
    QHash<QString, QPointer<QWidget>> Layout_Controls;
    QString Logo_Key;
    QString DB_Label_Name;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Each part of the window builds its controls into the frame (in its own file).
    void Build_Patient_List();
    void Build_App();
    void Build_Side_Menu();
    void Build_Waiting();
    void Build_Noti();
    // The main loop's turn: the time labels of the waiting room follow the clock.
    void Renew_Waiting_Times();

    void Build_Frame();
    void Build_Splash();
    void Build_Timers();
    void Timer1_Tick();
    void Timer_UPDT_Tick();
    void Timer_Start_Tick();
    void Timer_Splash_Tick();
    void Timer_Resize_Tick();
    void Timer_Command_Tick();
    void Timer_Recover_Tick();
    void Timer_Backup_Tick();
    void Continue_Click();
    void Login_Step();
    void Login_Tile(int index, bool single_profile);
    void Login_Admin();
    void Open_Noti(const QString& id);
    void Update_DB_Label();
    void Show_Blocked(const QString& reasons);
    // Status text of the splash: each line translated and framed by two blanks.
    void Set_Status(const QStringList& english_lines);
    void Set_Status_Text(const QString& shown);
    // "Loading user settings..." while a user loads.
    void Show_Loading_Status();
    void Set_Splash_Picture(const QString& icon_file);
    void Set_Splash_Theme_Picture(const QString& name);

    QPointer<Form_Main_Start> Start_Form;
    Module_Main_Loop::Update_Notice Update;
    QString Waiting_Text;
    QString Continue_Tag;
    bool Blocked = false;
    bool Logging_In = false;
    bool Splash_Ended_Once = false;
    bool Backup_Running = false;
    bool Theme_Applied = false;
    bool Shift_Held = false;
    int Clock_Last_Hour = 0;
    QSize Last_Size;
    quint64 Last_Noti_Change = 0;
    quint64 Noti_Drawn_Change = 0;
};
