#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QWidget;
class ucScrollbar;

// The account's cloud storage: its items with name, title, size and date, the free part of
// the allowance, upload and download links, and removal.
class Form_CloudStorage : public QDialog {
    Q_OBJECT
  public:
    explicit Form_CloudStorage(QWidget* parent = nullptr);

    void Translate_Form();
    // Asks the service for the list and draws it (once the window is visible).
    void Load_List();
    // Draws the rows, the free space and the bar from Label_Res.
    void Show_files();
    void Create_Upload_Link();
    void Create_Download_Link();
    void Remove_Item();
    void Remove_All();

    QLabel *Image_Tip, *Label1, *Label4, *Shape2, *Label_Backup_Now_Over, *Label5, *Shape3,
        *Label_Remove_All_Over, *Label_Caption, *Label_No, *Label_Free_Size, *Label_Prg,
        *Label_Prg_Back;
    QWidget *Picture_Back, *Picture_Frame;
    ucScrollbar* Scroll1;
    QWidget* Picture_Conn;
    QLabel *Image_Conn, *Label_Conn;
    QMenu* MNU_Fast;
    QAction *MNU_Download, *MNU_Remove;
    QTimer* Timer1;
    // The row labels, index for index; element 0 is always there.
    QList<QLabel*> Label_Item_FN, Label_Item_Title, Label_Item_Size, Label_Item_Date;
    // The last list reply ("" after "empty" or a failure) and, per shown row, the item's
    // name and size text.
    QString Label_Res;
    QStringList List_Files, List_Size;
    int Selected = 0;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Make_Row(int row);
    void Row_Pressed(int row, Qt::MouseButton button, const QPoint& global);
    QRect Row_Place(int column, int top) const;
};
