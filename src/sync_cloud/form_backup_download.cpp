/*
 * Asks the service for the account's backups and shows them in a drop-down and a list, or an
 * overlay with a picture and text when there are none to show. The constructor builds the
 * controls, lays the overlay over them and starts Timer1, whose ticks call Load_List until the
 * window is visible; F5 calls it again. Module_Backup turns the reply into either items or overlay
 * contents, and Loading turns away calls made while a load is running.
 */
#include "sync_cloud/form_backup_download.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "core/module_lng.h"
#include "sync_cloud/form_cloud_controls.h"
#include "sync_cloud/module_backup.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_date.h"
#include "ui_common/translate_form.h"
#include "web_client/module_call_server.h"

using Module_LNG::Translate;

namespace {

const QColor Back(250, 250, 250);
const QColor Ink(40, 40, 40);
constexpr int Window_Width = 540;
constexpr int Window_Height = 330;

}  // namespace

Form_Backup_Download::Form_Backup_Download(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_Backup_Download", QStringLiteral("Download backup"),
                              QSize(Window_Width, Window_Height), Back);
    // Lives until the constructor ends, so it covers the whole setup.
    const Cloud_Forms::Busy busy;

    Label1 = Cloud_Forms::Text(this, "Label1", QStringLiteral("Backup available for download:"),
                               QRect(16, 16, 508, 22), Ink);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(16, 42, 508, 28);
    Label2 = Cloud_Forms::Text(
        this, "Label2", QStringLiteral("These files are ready to be downloaded from the server:"),
        QRect(16, 84, 508, 22), Ink);
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(16, 110, 508, 140);
    // The service does not offer the download yet: the button stays without an action.
    const Cloud_Forms::Drawn_Button download =
        Cloud_Forms::Make_Button(this, "Shape2", "Label4", "Label_Download_Now_Over",
                                 QStringLiteral("Download selected backup file"),
                                 QRect(16, 268, 260, 36), QColor(38, 162, 105), [] {});
    Shape2 = download.Shape;
    Label4 = download.Caption;
    Label_Download_Now_Over = download.Over;

    const Cloud_Forms::Overlay overlay =
        Cloud_Forms::Make_Overlay(this, Back, Ink, QSize(500, 48), true);
    Picture_Conn = overlay.Panel;
    Image_Conn = overlay.Image;
    Label_Conn = overlay.Text;

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Load_List(); });

    // Loading: the overlay covers the whole inner area, its picture centred, the text below.
    Translate_Form();
    Cloud_Forms::Place_Overlay(overlay, this);
    Module_Fun::Load_Theme_Picture(QStringLiteral("computers_connection"), Image_Conn, Back);
    Combo1->clear();
    List2->clear();
    // The first load runs from the timer and not from here, so a caller can still change Load_Wait
    // after construction.
    Timer1->start();
}

void Form_Backup_Download::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

void Form_Backup_Download::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        Load_List();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape closes
}

// Raising the panel puts it above the other controls, whatever order they were created in.
void Form_Backup_Download::Show_Overlay(const QString& picture, const QString& text) {
    Module_Fun::Load_Theme_Picture(picture, Image_Conn, Back);
    Label_Conn->setText(text);
    Picture_Conn->show();
    Picture_Conn->raise();
}

void Form_Backup_Download::Load_List() {
    // Returning before the timer is stopped lets the next tick, 100 ms later, try again until the
    // window is shown.
    if (!isVisible() || Loading) return;
    Loading = true;  // the events handled below may bring another F5
    // F5 may come before the first successful tick; stopping the timer here keeps it from loading
    // the list a second time.
    Timer1->stop();
    QString reply;
    {
        const Cloud_Forms::Busy busy;
        Combo1->clear();
        List2->clear();
        Show_Overlay(QStringLiteral("computers_connection"),
                     Translate(QStringLiteral("Connecting to the server...")));
        // Brings the connecting text onto the screen before the wait and the request.
        QApplication::processEvents();
        repaint();
        Module_Date::Wait_Seconds(Load_Wait, false);
        reply = Module_Call_Server::Backup_List_DBR();
    }
    const Module_Backup::List_View view = Module_Backup::View_Of(reply);
    // Without items the overlay stays up with the view's own picture and text, and both lists
    // remain empty.
    if (view.Items.isEmpty()) {
        Show_Overlay(view.Picture, view.Text);
    } else {
        Combo1->hide();
        // Filling both in one pass keeps them in step: row 2 of the list and entry 2 of the
        // drop-down are the same backup.
        for (const Module_Backup::Listed_Backup& b : view.Items) {
            List2->addItem(b.File_Name);
            Combo1->addItem(Module_Backup::Entry_Text(b));
        }
        Combo1->setCurrentIndex(0);
        Picture_Conn->hide();
        Combo1->show();
    }
    repaint();
    // Reached with items and with the overlay alike, so F5 can ask again in both cases.
    Loading = false;
}
