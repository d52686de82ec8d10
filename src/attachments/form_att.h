#pragma once

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <array>
#include <vector>

#include "attachments/att_controls.h"
#include "attachments/module_att.h"

class QMenu;
class QAction;
class QTimer;
class ucScrollbar;

// The attachments of one patient: the tooth album with its strip of periapical and
// bitewing thumbnails, and the panoramic, photograph and other rows. The window keeps the
// patient's PIN and finds the record again before every write.
class Form_Att : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Att(QWidget* parent = nullptr);
    ~Form_Att() override;
    void Translate_Form();

    // Shows the patient of that slot: the overlay's gender picture, then the layout.
    void Set_Patient(const QString& slot);
    // Rebuilds the rows and the album of the patient at that slot from the record.
    void Load_Att(const QString& index);

    // The adding operation and the thumbnail maker every window uses; they need no window.
    static QString Add_Atth(QWidget* owner, const QString& slot, const QString& path,
                            bool open_properties, bool reload);
    static void Att_Create_Thmb(const QString& source, const QString& output);

    QLabel* Label_PID;
    QWidget* Picture_Over;
    Att_Forms::Att_Label* Image_Over;
    Att_Forms::Att_Label* Label_Over;
    QLabel *Image_Male, *Image_Female;
    QTimer *Timer_Load, *Timer_Over;
    ucScrollbar* Scroll_All;
    QWidget* Picture_Frame;
    QWidget *Picture_Album_Back, *Picture_Album_Frame, *Picture_Album_Thmb_Back,
        *Picture_Album_Thmb_Frame;
    QWidget *Picture_Panoramic_Thmb_Back, *Picture_Panoramic_Thmb_Frame;
    QWidget *Picture_Photo_Back, *Picture_Photo_Frame;
    QWidget *Picture_Other_Back, *Picture_Other_Frame;
    ucScrollbar *Scroll_Album, *Scroll_Panoramic, *Scroll_Photo, *Scroll_Other;
    QLabel* Image_Add;
    QLabel* Label_Add;
    Att_Forms::Att_Label* Image_Add_Over;
    QMenu* MNU_Album;
    QAction *MNU_Album_Def, *MNU_Album_Empty;
    // The 18 slots in Module_Att::Album_Slots() order.
    std::array<Att_Forms::Att_Label*, Module_Att::Album_Slot_Count> Album_Slot_Boxes{};
    // The slot whose menu was opened last.
    Att_Forms::Att_Label* Menu_Album_Slot = nullptr;
    // The items of the four rows, in Module_Att::Att_List order.
    std::array<std::vector<Att_Forms::Att_Label*>, Module_Att::Att_List_Count> Items;

    // The actions the controls run, for the window's own use and its tests.
    void Add_Clicked();
    void Show_Properties(const QString& in);
    void Drop_On_Slot(int slot, const QString& in);
    void Menu_Command(bool keep_empty);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Reload();
    void Timer_Over_Tick();
    void Fit_Row(int list);
    QString Slot_Text() const;

    // A picture drawn by a layout, and what it was drawn from: a layout again draws a box
    // from its file only when that file (or what its link names) has changed.
    struct Drawn_Picture {
        QString Stamp;
        QPixmap Picture;
    };
    using Picture_Cache = QHash<QString, Drawn_Picture>;
    void Draw(QLabel* box, Module_Att::Picture_Route route, const QString& in, const QString& ext,
              const QColor& back, Picture_Cache& drawn);
    // The pictures of the last layout.
    Picture_Cache Pictures;

    QString PIN;
    bool Overlay_Done = false;
};
