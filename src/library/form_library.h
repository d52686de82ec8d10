#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QFrame;
class QMenu;
class QTimer;
class ucScrollbar;

// A label that reports mouse presses (any button, with the global position) and left
// clicks; plain text only.
class Library_Label : public QLabel {
    Q_OBJECT
  public:
    Library_Label(const QString& name, QWidget* parent);
    std::function<void(Qt::MouseButton button, const QPoint& global)> On_Press;
    std::function<void()> On_Click;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The document library: five lists of books (the service's catalogue, every book of this
// PC, recently added, recently read, favourites) as a scrolling grid of covers, with the
// book actions on the items and "Add new book".
class Form_Library : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Library(QWidget* parent = nullptr);
    ~Form_Library() override;

    void Translate_Form();
    // Shows the current tab again.
    void Rfrsh();
    // The tab's list (0 catalogue, 1 all downloaded, 2 recently added, 3 recently read,
    // 4 favourites): the click of its label.
    void Show_List(int tab);
    // The reload icon: fetches the catalogue and shows it.
    void Reload();
    // "Add new book".
    void Add_New_Book();
    // A left press on item indx.
    void Open_Book(int indx);

    // The grid of a list text; items without a .pth side file are left out when asked. The
    // number of items shown.
    int Get_Lib_From_String(const QString& str_data, bool hide_if_not_exist);
    void Get_Lib_From_Server();
    // Fetches the missing covers of the catalogue into the grid.
    void Get_Lib_Thmb();
    // The picture file stretched over the control; an empty picture when it does not read.
    void Load_Book_Thmb(QLabel* obj, const QString& fn);

    void Add_To_Recent_Add(const QString& f_title);
    void Add_To_Recent_Read(const QString& f_title);
    void Add_To_Fav(const QString& f_title);
    void Remove_From_Fav(const QString& f_title);

    struct Grid_Item {
        QLabel* Image_Item_Frame = nullptr;
        Library_Label* Image_Item = nullptr;
        QLabel* Image_Ext = nullptr;
        Library_Label* Label_Item_Caption = nullptr;
        QString Tag;  // the item name
    };
    // Every item of the grid; the first Item_Count are shown.
    std::vector<Grid_Item> Items;
    int Item_Count = 0;
    int Current_List = 0;
    int Selected_Item = 0;

    QLabel *Label_Backup_Now_Over, *Label4;
    QFrame* Shape2;
    std::array<Library_Label*, 5> Tab_Labels{};
    Library_Label *Label_List_OnServer, *Label_List_All, *Label_List_Added, *Label_List_Recently,
        *Label_List_Fav;
    QLabel* Label_Sel;
    QFrame* Line1;
    QLabel* Label_Caption;
    Library_Label* Image1;
    // "No internet connection" beside the reload icon of the catalogue tab, while there is none.
    QLabel* Label_Offline;
    QWidget *Picture_Back, *Picture_Frame;
    ucScrollbar* Scroll1;
    QWidget* Picture_MSG;
    QFrame* Shape1;
    QLabel* Label_MSG;
    QLabel *Image_Ico_Check, *Image_Ico_Cross;
    QTimer* Timer1;

    QMenu *MNU_Fast, *MNU_Fast_Down, *MNU_Fast_Remove, *MNU_Fast_Fav;
    QAction *MNU_Open, *MNU_Rename, *MNU_Remove, *MNU_Fav;
    QAction* MNU_D_Download;
    QAction *MNU_R_Download, *MNU_R_Remove;
    QAction *MNU_Fav_Open, *MNU_Fav_Remove;

  private:
    void Timer1_Tick();
    // One list build, cover pass or reload at a time: a request that comes while one runs
    // stops it at its next entry and runs after it.
    void Run_One(std::function<void()> action);
    bool Should_Stop() const;
    void Show_List_Now(int tab);
    void Reload_Now();
    // Probes the connection and shows or hides Label_Offline.
    void Show_Connection();
    void Clear_Grid();
    Grid_Item& Item(int n);
    void Item_Press(int n, Qt::MouseButton button, const QPoint& global);
    void Open_Item(const QString& item_name, const QString& caption);
    void Download_Hint(const QString& item_name, const QString& caption);
    void Rename();
    void Remove();
    void Set_Caption(const QString& text);
    void Set_Message(const QString& text);
    void Show_User_Error();

    bool Running = false;
    bool Stop_Requested = false;
    std::function<void()> Pending;
    // The item the last menu was opened on: its name and caption as they were then.
    QString Selected_Name, Selected_Caption;
    QPixmap Frame_Picture;
    int Caption_Right = 0;
};
