/*
 * Shows the files in the cloud storage as rows of labels, creates upload and download links, and
 * deletes one file or all of them. The constructor covers the window with an overlay and starts
 * Timer1, which calls Load_List; that fetches a text reply, keeps it in Label_Res and passes
 * control to Show_files. Show_files rebuilds the label lists together with List_Files and
 * List_Size, so one row number addresses them all, and Selected holds the row last pressed.
 * Creating an upload link and confirmed removals end by loading the list again.
 */
#include "sync_cloud/form_cloud_storage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "sync_cloud/form_cloud_controls.h"
#include "sync_cloud/form_share_link.h"
#include "sync_cloud/module_cloud_storage.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/show_msg.h"
#include "ui_common/translate_form.h"
#include "web_client/module_call_server.h"

using Module_LNG::Translate;
using Module_LNG::Translate_As;

namespace {

const QColor Back(250, 250, 250);
const QColor Ink(40, 40, 40);
constexpr int Window_Width = 780;
constexpr int Window_Height = 560;
// The list's viewport, its rows and their columns (left, width) inside the frame.
const QRect Viewport(16, 172, 748, 296);
constexpr int Bar_Width_Px = 18;
constexpr int Row_Top = 4;
constexpr int Row_Height = 24;
constexpr int Row_Gap = 4;
// The order is file name, title, size, date, and Make_Row depends on it. The columns stand 8 apart
// and the last one ends at 722, inside the frame's width of 748 - 18 = 730.
constexpr int Columns[4][2] = {{8, 270}, {286, 230}, {524, 90}, {622, 100}};

}  // namespace

Form_CloudStorage::Form_CloudStorage(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_CloudStorage", QStringLiteral("Cloud storage"),
                              QSize(Window_Width, Window_Height), Back);

    Image_Tip = Cloud_Forms::Picture(this, "Image_Tip", QRect(16, 16, 64, 64));
    Label1 = Cloud_Forms::Text(
        this, "Label1",
        QStringLiteral("Cloud storage is a storage space on the server, where you can store files "
                       "for sharing, and it is the place where files sent to you via upload "
                       "links are saved."),
        QRect(96, 16, 668, 64), Ink, true);
    const Cloud_Forms::Drawn_Button upload = Cloud_Forms::Make_Button(
        this, "Shape2", "Label4", "Label_Backup_Now_Over", QStringLiteral("Create upload link"),
        QRect(96, 92, 200, 34), QColor(38, 162, 105), [this] { Create_Upload_Link(); });
    Shape2 = upload.Shape;
    Label4 = upload.Caption;
    Label_Backup_Now_Over = upload.Over;
    const Cloud_Forms::Drawn_Button remove_all = Cloud_Forms::Make_Button(
        this, "Shape3", "Label5", "Label_Remove_All_Over", QStringLiteral("Remove all files"),
        QRect(312, 92, 200, 34), QColor(224, 27, 36), [this] { Remove_All(); });
    Shape3 = remove_all.Shape;
    Label5 = remove_all.Caption;
    Label_Remove_All_Over = remove_all.Over;
    Label_Caption = Cloud_Forms::Text(
        this, "Label_Caption",
        QStringLiteral("Files currently on the server: (Right click to see options menu)"),
        QRect(16, 142, 748, 24), Ink);

    const Cloud_Forms::Scroll_View view =
        Cloud_Forms::Make_Scroll_View(this, Viewport, Bar_Width_Px);
    Picture_Back = view.Back;
    Picture_Frame = view.Frame;
    Scroll1 = view.Bar;
    // A child of the viewport and not of the frame, so it can be seen while Show_files hides the
    // frame.
    Label_No = Cloud_Forms::Text(Picture_Back, "Label_No", QStringLiteral("No files!"),
                                 QRect(0, 0, Viewport.width(), Viewport.height()),
                                 QColor(150, 150, 150), false, Qt::AlignCenter);
    Label_No->hide();
    // Row 0 is made once and kept, because Show_files calls first() on the label lists, which must
    // not be empty.
    Make_Row(0);

    Label_Free_Size =
        Cloud_Forms::Text(this, "Label_Free_Size", QString(), QRect(16, 482, 748, 24), Ink);
    Label_Prg_Back =
        Cloud_Forms::Text(this, "Label_Prg_Back", QString(), QRect(16, 512, 748, 18), Ink);
    Cloud_Forms::Fill(Label_Prg_Back, QColor(222, 221, 218));
    // The filled part of the bar starts with no width; Show_files sizes it once the used space is
    // known.
    Label_Prg = Cloud_Forms::Text(this, "Label_Prg", QString(), QRect(16, 512, 0, 18), Ink);
    Label_Prg->setAutoFillBackground(true);

    const Cloud_Forms::Overlay overlay =
        Cloud_Forms::Make_Overlay(this, Back, Ink, QSize(400, 24), false);
    Picture_Conn = overlay.Panel;
    Image_Conn = overlay.Image;
    Label_Conn = overlay.Text;

    MNU_Fast = new QMenu(this);
    MNU_Fast->setObjectName(QStringLiteral("MNU_Fast"));
    MNU_Download = MNU_Fast->addAction(QStringLiteral("Create download link"));
    MNU_Download->setObjectName(QStringLiteral("MNU_Download"));
    MNU_Remove = MNU_Fast->addAction(QStringLiteral("Remove"));
    MNU_Remove->setObjectName(QStringLiteral("MNU_Remove"));
    connect(MNU_Download, &QAction::triggered, this, [this] { Create_Download_Link(); });
    connect(MNU_Remove, &QAction::triggered, this, [this] { Remove_Item(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Load_List(); });

    // Loading: the translation, the overlay over the whole window, its pictures.
    Translate_Form();
    Cloud_Forms::Place_Overlay(overlay, this, 16);
    Module_Fun::Load_Theme_Picture(QStringLiteral("cloud_storage"), Image_Conn, Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("cloud_storage"), Image_Tip, Back);
    // The timer repeats every millisecond until Load_List finds the window visible and stops it,
    // so the request to the server does not hold up the window's appearance.
    Timer1->start();
}

void Form_CloudStorage::Translate_Form() {
    Module_Forms::Translate_Form(this);
    for (QAction* a : MNU_Fast->actions()) a->setText(Translate(a->text()));
    // The files go from the server for good.
    MNU_Remove->setText(Translate_As(QStringLiteral("Delete"), QStringLiteral("Remove")));
}

// Gives a cell's place inside the frame. In a mirrored window the column is reflected: column 0,
// left 8 and width 270, moves to 730 - 8 - 270 = 452 and ends 8 short of the frame's right edge.
QRect Form_CloudStorage::Row_Place(int column, int top) const {
    const int left = Columns[column][0];
    const int width = Columns[column][1];
    // Rows come after the window was mirrored, so they mirror themselves.
    const int x = Module_Forms::Is_Mirrored(this) ? Picture_Frame->width() - left - width : left;
    return QRect(x, top, width, Row_Height);
}

// Appends one label to each of the four lists. Rows must be made in rising order without gaps, so
// that the row number equals the label's index in its list.
void Form_CloudStorage::Make_Row(int row) {
    // Rows are 28 apart: row 0 starts at 4, row 1 at 32, row 2 at 60.
    const int top = Row_Top + row * (Row_Height + Row_Gap);
    const char* names[] = {"Label_Item_FN", "Label_Item_Title", "Label_Item_Size",
                           "Label_Item_Date"};
    // Same order as the names and as Columns, so c picks the matching entry from all three.
    QList<QLabel*>* lists[] = {&Label_Item_FN, &Label_Item_Title, &Label_Item_Size,
                               &Label_Item_Date};
    for (int c = 0; c < 4; ++c) {
        QLabel* label =
            Cloud_Forms::Text(Picture_Frame, names[c], QString(), Row_Place(c, top), Ink);
        label->setProperty("Row", row);
        // The row number is captured by value. It stays right because a label keeps its index
        // until it is deleted.
        Cloud_Forms::On_Press(
            label, [this, row](Qt::MouseButton b, const QPoint& at) { Row_Pressed(row, b, at); });
        // Hidden until Show_files has filled in the texts.
        label->hide();
        lists[c]->append(label);
    }
}

// Any mouse button selects the row. A right press does so before the menu opens, so the menu's
// actions find their row in Selected.
void Form_CloudStorage::Row_Pressed(int row, Qt::MouseButton button, const QPoint& global) {
    Selected = row;
    if (button == Qt::RightButton) MNU_Fast->popup(global);
}

void Form_CloudStorage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) Load_List();
    event->accept();  // Escape does not close the window
}

void Form_CloudStorage::Load_List() {
    // Returns without stopping the timer, so the next tick tries again.
    if (!isVisible()) return;
    // Stopped before the request, so the timer starts no second load. On later calls it is already
    // stopped and this changes nothing.
    Timer1->stop();
    QString reply;
    {
        const Cloud_Forms::Busy busy;
        reply = Module_Call_Server::Cloud_Storage_List_All();
    }
    // A reply is either a text beginning with "error:", the word "empty", or the list itself. The
    // first two both become an empty string, which is drawn as no files; only the error is
    // reported.
    if (reply.left(6) == QLatin1String("error:")) {
        Module_Forms::Show_Message(QStringLiteral("Error,"), {reply}, 2);
        reply.clear();
    } else if (reply == QLatin1String("empty")) {
        reply.clear();
    }
    Label_Res = reply;
    // The overlay covers just the first load. Later reloads leave the old rows in view under the
    // wait cursor until the reply is there.
    Picture_Conn->hide();
    Show_files();
}

void Form_CloudStorage::Show_files() {
    const Cloud_Forms::Busy busy;
    List_Files.clear();
    List_Size.clear();
    QList<QLabel*>* lists[] = {&Label_Item_FN, &Label_Item_Title, &Label_Item_Size,
                               &Label_Item_Date};
    // Row 0 is only hidden, for reuse; the labels of the other rows are taken off the end and
    // deleted.
    for (QList<QLabel*>* list : lists) {
        list->first()->hide();
        while (list->size() > 1) delete list->takeLast();
    }
    const QList<Module_Cloud_Storage::Item> items = Module_Cloud_Storage::Parse_List(Label_Res);
    for (int j = 0; j < items.size(); ++j) {
        // Row 0 already exists, so three items need only two new rows.
        if (j >= 1) Make_Row(j);
        const Module_Cloud_Storage::Item& item = items[j];
        // The key identifies the item in requests to the server, while the label shows File_Name.
        // Removal and download links must use the key.
        List_Files << item.Key;
        List_Size << item.Size_Text;
        Label_Item_FN[j]->setText(item.File_Name);
        Label_Item_Size[j]->setText(Module_Fun::Format_File_Size(item.Size));
        Label_Item_Date[j]->setText(item.Date);
        Label_Item_Title[j]->setText(item.Title);
        for (QList<QLabel*>* list : lists) (*list)[j]->show();
    }
    const qint64 used = Module_Cloud_Storage::Used_Bytes(items);

    if (!items.isEmpty()) {
        const QLabel* last = Label_Item_Title.last();
        // The frame is made just high enough for the last row plus a gap. Its top goes back to 0,
        // since scrolling may have moved it up.
        Picture_Frame->setGeometry(Picture_Frame->x(), 0, Picture_Frame->width(),
                                   last->y() + last->height() + Row_Gap);
        Picture_Frame->show();
        Label_Caption->show();
        Label_No->hide();
        // Ten rows need 284 and fit the viewport's 296. Eleven need 312, so the bar appears with a
        // range of 16, exactly the part that does not fit.
        if (Picture_Frame->height() > Picture_Back->height()) {
            Scroll1->Set_Max(Picture_Frame->height() - Picture_Back->height());
            Scroll1->Set_Value(0);
            Scroll1->show();
        } else {
            Scroll1->hide();
        }
    } else {
        Picture_Frame->hide();
        Scroll1->hide();
        Label_Caption->hide();
        Label_No->show();
    }

    Label_Free_Size->setText(Module_Cloud_Storage::Free_Text(used));
    const QRect back = Label_Prg_Back->geometry();
    const int bar = Module_Cloud_Storage::Bar_Width(used, back.width());
    const bool mirrored = Module_Forms::Is_Mirrored(this);
    // QRect::right() is the last column inside the rectangle, hence the + 1. With the back from 16
    // to 764, a mirrored bar 100 wide starts at 664 and grows leftwards.
    Label_Prg->setGeometry(mirrored ? back.right() + 1 - bar : back.left(), back.top(), bar,
                           back.height());
    Cloud_Forms::Fill(Label_Prg, Module_Cloud_Storage::Bar_Colour(used));
    // With no width there is nothing to draw, so the label is hidden.
    Label_Prg->setVisible(bar > 0);
    Label_Prg->raise();
}

void Form_CloudStorage::Create_Upload_Link() {
    {
        Form_CloudStorage_Link link(this);
        link.exec();
    }
    // Runs however the link dialog was closed, and after that dialog has been destroyed.
    Load_List();
}

void Form_CloudStorage::Create_Download_Link() {
    // Selected starts at 0 and is not reset by a reload, so it can lie beyond a list that is empty
    // or has become shorter.
    if (Selected < 0 || Selected >= List_Files.size()) return;
    Form_CloudStorage_Link_Download link(this);
    link.Set_Item(List_Files[Selected]);
    link.exec();
}

void Form_CloudStorage::Remove_Item() {
    if (Selected < 0 || Selected >= List_Files.size()) return;
    const int answer = Module_Fun::Show_MSG(
        Translate(QStringLiteral("Confirm,")),
        Translate_As(QStringLiteral("Delete"), QStringLiteral("Remove")) + QLatin1Char(' ') +
            Label_Item_FN[Selected]->text() + QLatin1Char('?'),
        5, QStringLiteral("Vostrika"), QStringLiteral("For more information click here"), QString(),
        QColor(0, 0, 128), 0, Translate(QStringLiteral("Ok")));
    // Only the answer 1 confirms; any other leaves the file where it is.
    if (answer != 1) return;
    {
        const Cloud_Forms::Busy busy;
        (void)Module_Call_Server::Cloud_Storage_Remove_Item(List_Files[Selected]);
    }
    // The reply to the removal is not looked at; the fresh list shows whether the file is still
    // there.
    Load_List();
}

void Form_CloudStorage::Remove_All() {
    const int answer = Module_Fun::Show_MSG(
        Translate(QStringLiteral("Cloud storage,")),
        Translate(QStringLiteral("Are you sure you want to delete all files in cloud storage?")), 5,
        QStringLiteral("Vostrika"), QStringLiteral("For more information click here"), QString(),
        QColor(0, 0, 128), 0, Translate_As(QStringLiteral("Delete"), QStringLiteral("Remove")),
        Qt::white, QColor(255, 0, 0), Translate(QStringLiteral("Cancel")), QColor(0, 0, 192),
        Qt::white);
    if (answer != 1) return;
    QString reply;
    {
        const Cloud_Forms::Busy busy;
        reply = Module_Call_Server::Cloud_Storage_Remove_All();
    }
    // The reply "0" means success; any other text is shown to the user as it came.
    if (reply != QLatin1String("0"))
        Module_Forms::Show_Message(QStringLiteral("Error,"), {reply}, 2);
    // Read again after a failure too, so the rows match what the server still holds.
    Load_List();
}
