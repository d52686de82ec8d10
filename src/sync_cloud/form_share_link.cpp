/*
 * Drives one window in three variants, picked by a Kind, that turns a chosen lifetime into a link
 * and then offers actions on it. Picture_Valid holds the input and Picture1, as large as the
 * window, holds the result. Create_Link hides the first, sends the request that belongs to the
 * Kind and hands the outcome to Show_Result, which uncovers the second. From then on the text of
 * Label_Link is the one copy of the link that copying, the QR code, sending and opening read. The
 * derived classes only choose the Kind and fill hidden labels, which must be done before the
 * create button is clicked.
 */
#include "sync_cloud/form_share_link.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

#include "core/module_lng.h"
#include "sync_cloud/form_cloud_controls.h"
#include "sync_cloud/form_qr.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/module_date.h"
#include "ui_common/translate_form.h"
#include "ui_common/window_launchers.h"

using Module_LNG::Translate;

namespace {

const QColor Back(250, 250, 250);
const QColor Ink(40, 40, 40);
const QColor Green(38, 162, 105);
constexpr int Window_Width = 560;
constexpr int Window_Height = 330;

// Download leaves the switch and takes the final return, so a value is returned on every path.
const char* Caption_Of(Form_Share_Link::Kind kind) {
    switch (kind) {
        case Form_Share_Link::Kind::Attachment:
            return "Share attachment";
        case Form_Share_Link::Kind::Upload:
            return "Create upload link";
        case Form_Share_Link::Kind::Download:
            break;
    }
    return "Download link";
}

const char* Explanation_Of(Form_Share_Link::Kind kind) {
    switch (kind) {
        case Form_Share_Link::Kind::Attachment:
            return "This tool allows you to share a direct link to this file. The file must be "
                   "uploaded to the server. If it is not on the server, the program will try to "
                   "upload it, then a direct link will be generated for it that is valid for a "
                   "specific period of time.";
        case Form_Share_Link::Kind::Upload:
            return "This tool allows you to create a link that you can send to any device. The "
                   "link allows you to send files to your cloud storage without using passwords "
                   "or additional software.";
        case Form_Share_Link::Kind::Download:
            break;
    }
    return "By creating a download link from cloud storage, you can share files from the server "
           "to your computer, mobile, or any electronic device of yours or send the link to "
           "someone else directly.";
}

// These labels are storage, not display: the setters of the derived classes write their text and
// Create_Link reads it back.
QLabel* Hidden(QWidget* parent, const char* name) {
    QLabel* l = Cloud_Forms::Text(parent, name, QString(), QRect(), Ink);
    l->hide();
    return l;
}

// A picture with its caption under it and a transparent label over both that takes the click.
void Action(QWidget* parent, int centre_x, const char* picture, const char* over,
            const char* caption, const QString& text, QLabel*& picture_out, QLabel*& over_out,
            QLabel*& caption_out, std::function<void()> click) {
    // Everything is placed around centre_x. For 100 the picture spans x 68 to 132, and the caption
    // and the click area 20 to 180. The callers' centres lie 180 apart and the click areas are 160
    // wide, so neighbours keep a gap of 20.
    picture_out = Cloud_Forms::Picture(parent, picture, QRect(centre_x - 32, 170, 64, 64));
    caption_out = Cloud_Forms::Text(parent, caption, text, QRect(centre_x - 80, 240, 160, 24), Ink,
                                    false, Qt::AlignCenter);
    // Created after the picture and the caption, so it is stacked above both and receives their
    // clicks.
    over_out = new QLabel(parent);
    over_out->setObjectName(QLatin1String(over));
    over_out->setGeometry(centre_x - 80, 166, 160, 100);
    over_out->setAttribute(Qt::WA_TranslucentBackground);
    Cloud_Forms::On_Click(over_out, std::move(click));
}

}  // namespace

Form_Share_Link::Form_Share_Link(QWidget* parent, Kind kind) : QDialog(parent), Window_Kind(kind) {
    // Indexed by the number of the Kind, so the order must follow the enum: Attachment 0, Upload
    // 1, Download 2. A new Kind needs its entry here.
    const char* names[] = {"Form_Att_Share", "Form_CloudStorage_Link",
                           "Form_CloudStorage_Link_Download"};
    setObjectName(QLatin1String(names[int(kind)]));
    setWindowTitle(QLatin1String(Caption_Of(kind)));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Window_Width, Window_Height);
    Cloud_Forms::Fill(this, Back);
    Label_Att_IN = Hidden(this, "Label_Att_IN");
    Label_Att_Ext = Hidden(this, "Label_Att_Ext");
    Label_FN = Hidden(this, "Label_FN");

    // The panel ends at x 400 and y 262, short of Image1 (x 408) and Label_Status (y 276). Those
    // two belong to the window itself, so they stay in view when Create_Link hides the panel.
    Picture_Valid = new QWidget(this);
    Picture_Valid->setObjectName(QStringLiteral("Picture_Valid"));
    Picture_Valid->setGeometry(0, 0, 400, 262);
    Label3 = Cloud_Forms::Text(Picture_Valid, "Label3", QLatin1String(Explanation_Of(kind)),
                               QRect(24, 16, 368, 104), Ink, true, Qt::AlignLeft | Qt::AlignTop);
    Label4 = Cloud_Forms::Text(Picture_Valid, "Label4", QStringLiteral("Link validity:"),
                               QRect(24, 132, 120, 26), Ink);
    Combo1 = new QComboBox(Picture_Valid);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(150, 132, 220, 26);
    Module_Fun::Number_Box(Combo1);
    // For the other kinds both pointers stay null, so Text_Title may be used only where the kind
    // is Upload, as Create_Link does.
    if (kind == Kind::Upload) {
        Label6 = Cloud_Forms::Text(Picture_Valid, "Label6", QStringLiteral("Link title:"),
                                   QRect(24, 170, 120, 26), Ink);
        Text_Title = new QLineEdit(Picture_Valid);
        Text_Title->setObjectName(QStringLiteral("Text_Title"));
        Text_Title->setGeometry(150, 170, 220, 26);
    }
    const Cloud_Forms::Drawn_Button create = Cloud_Forms::Make_Button(
        Picture_Valid, "Shape2", "Label5", "Label_Download_Now_Over", QStringLiteral("Create link"),
        QRect(150, 212, 160, 34), Green, [this] { Create_Link(); });
    Shape2 = create.Shape;
    Label5 = create.Caption;
    Label_Download_Now_Over = create.Over;
    // A second way into Create_Link does no harm: it returns at once when the panel is already
    // hidden.
    if (kind == Kind::Upload) Cloud_Forms::On_Click(Label5, [this] { Create_Link(); });

    Image1 = Cloud_Forms::Picture(this, "Image1", QRect(408, 40, 128, 128));
    Label_Status = Cloud_Forms::Text(this, "Label_Status",
                                     QStringLiteral("Checking if the file exists on the server..."),
                                     QRect(24, 276, 512, 28), Ink);

    // Covers the whole window, so once shown it hides the status line and Image1 without their
    // being touched.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, Window_Width, Window_Height);
    Cloud_Forms::Fill(Picture1, Back);
    Label1 = Cloud_Forms::Text(Picture1, "Label1", QStringLiteral("The link is ready"),
                               QRect(24, 16, 512, 32), Ink);
    Cloud_Forms::Bold(Label1, 14);
    Label2 =
        Cloud_Forms::Text(Picture1, "Label2", QStringLiteral("How would you like to share it?"),
                          QRect(24, 50, 512, 24), Ink);
    Label_Link = Cloud_Forms::Text(Picture1, "Label_Link", QString(), QRect(24, 84, 512, 68),
                                   QColor(0, 0, 192), true, Qt::AlignLeft | Qt::AlignTop);
    Label_Link->setTextInteractionFlags(Qt::NoTextInteraction);
    Cloud_Forms::On_Click(Label_Link, [this] { Open_Link(); });
    Action(Picture1, 100, "Image_Copy", "Image_Copy_Over", "Label_Copy",
           QStringLiteral("Copy to clipboard"), Image_Copy, Image_Copy_Over, Label_Copy,
           [this] { Copy_Link(); });
    Action(Picture1, 280, "Image_QR", "Image_QR_Over", "Label_QR", QStringLiteral("QR Code"),
           Image_QR, Image_QR_Over, Label_QR, [this] { Show_Link_QR(); });
    Action(Picture1, 460, "Image_SMS", "Image_SMS_Over", "Label_SMS",
           QStringLiteral("Send message"), Image_SMS, Image_SMS_Over, Label_SMS,
           [this] { Send_Link(); });
    // Asked once, while the window is built: a launcher set later does not enable these three
    // controls.
    const bool can_send = bool(Launchers().Open_Message_Window);
    for (QWidget* w : {static_cast<QWidget*>(Image_SMS), static_cast<QWidget*>(Image_SMS_Over),
                       static_cast<QWidget*>(Label_SMS)})
        w->setEnabled(can_send);
    // Hidden explicitly, otherwise the panel would appear together with the window.
    Picture1->hide();

    // Loading: translation, pictures, the result panel in place, the lifetimes.
    Translate_Form();
    const std::pair<QLabel*, const char*> pictures[] = {{Image1, "cloud_link"},
                                                        {Image_Copy, "clipboard"},
                                                        {Image_QR, "qr"},
                                                        {Image_SMS, "send_message"}};
    for (const auto& [control, name] : pictures)
        Module_Fun::Load_Theme_Picture(QLatin1String(name), control, Back);
    Picture1->move(0, 0);
    // The entries are added after Translate_Form has run, so each caption is translated here. The
    // lifetime's own value goes in as item data, which keeps the request independent of the
    // language.
    for (const Module_Share::Lifetime& l : Module_Share::Lifetimes(kind == Kind::Upload))
        Combo1->addItem(Translate(l.Caption), l.Value);
    // Must follow the loop, because an index cannot be selected in an empty box.
    Combo1->setCurrentIndex(Module_Share::Default_Entry);
    // Accepting and rejecting both emit finished. Create_Link reads the flag after its request, so
    // the window object has to outlive that call.
    connect(this, &QDialog::finished, this, [this] { Closed = true; });
}

void Form_Share_Link::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

// Keys other than Escape are swallowed and the base class is not called, so QDialog's own handling
// of Return does not run.
void Form_Share_Link::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    event->accept();
}

// Called back from inside a running request. repaint draws the new text at once, and processEvents
// lets waiting input through, which is how Escape can close the window before the request has
// returned.
void Form_Share_Link::Set_Status(const QString& english) {
    Label_Status->setText(Translate(english));
    repaint();
    QCoreApplication::processEvents();
}

void Form_Share_Link::Create_Link() {
    // The hidden panel marks a request as started, so clicks that arrive through processEvents
    // cannot start another. Nothing here shows the panel again, which makes it one attempt per
    // window. isHidden tells of the explicit hide, whether or not the window itself is on screen.
    if (Picture_Valid->isHidden()) return;
    Picture_Valid->hide();
    const QString lifetime = Combo1->currentData().toString();
    const auto status = [this](const QString& s) { Set_Status(s); };
    Module_Share::Result r;
    switch (Window_Kind) {
        case Kind::Attachment:
            // The name on the server is built from the IN and the extension, while the local file
            // goes along for the case that it must be uploaded first.
            r = Module_Share::Create_Att_Link(
                Module_Share::Att_Server_Name(Label_Att_IN->text(), Label_Att_Ext->text()),
                Label_FN->text(), lifetime, status);
            break;
        case Kind::Upload:
            r = Module_Share::Create_Upload_Link(lifetime, Text_Title->text(), status);
            break;
        case Kind::Download:
            r = Module_Share::Create_Download_Link(Label_FN->text(), lifetime, status);
            break;
    }
    // Escape during the requests closed the window: nothing more to show.
    if (Closed) return;
    Show_Result(r);
}

void Form_Share_Link::Show_Result(const Module_Share::Result& r) {
    switch (r.Kind) {
        case Module_Share::Outcome::Link:
            Label_Link->setText(r.Text);
            // The same test as in Open_Link, so the hand appears only over a text that a click
            // would open.
            Label_Link->setCursor(Module_Share::Is_Openable_Link(r.Text) ? Qt::PointingHandCursor
                                                                         : Qt::ArrowCursor);
            Picture1->show();
            Picture1->raise();
            return;
        // The result's own text is not used here, and the window closes after the message, unlike
        // the Failed case, which shows r.Text and leaves the window open.
        case Module_Share::Outcome::Upload_Failed:
            Module_Forms::Show_Message(
                QStringLiteral("Unexpected error,"),
                {QStringLiteral("Couldn't upload file"), QStringLiteral("Try again later.")}, 2);
            reject();
            return;
        case Module_Share::Outcome::Failed:
            Module_Forms::Show_Message(QStringLiteral("Unexpected error,"), {r.Text}, 2);
            return;
    }
}

void Form_Share_Link::Copy_Link() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(Label_Link->text());
    }
    {
        // The inner block ends the life of Busy before accept closes the window.
        const Cloud_Forms::Busy busy;
        Module_Date::Wait_Seconds(0.6, true);
    }
    accept();
}

// The window closes as soon as Show_QR returns. The hint is translated here, before it is passed
// on.
void Form_Share_Link::Show_Link_QR() {
    Module_QR::Show_QR(Label_Link->text(), QString(),
                       Translate(QStringLiteral("Scan the code with your camera, the browser will "
                                                "open to the link directly.")));
    accept();
}

// Tests the launcher again although the controls are disabled without one, because this method is
// public. The window stays open, so the link can still be copied or shown afterwards.
void Form_Share_Link::Send_Link() {
    const auto& open = Launchers().Open_Message_Window;
    if (open) open(QStringLiteral("-1"), -1, QString(), Label_Link->text(), true);
}

void Form_Share_Link::Open_Link() {
    const QString link = Label_Link->text();
    if (!Module_Share::Is_Openable_Link(link)) return;
    (void)QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
    const Cloud_Forms::Busy busy;
    Module_Date::Wait_Seconds(0.6, true);
}

Form_Att_Share::Form_Att_Share(QWidget* parent) : Form_Share_Link(parent, Kind::Attachment) {}

// The labels are read only when the link is created, so calling this again before then simply
// replaces the attachment.
void Form_Att_Share::Set_Attachment(const QString& in, const QString& ext, const QString& file) {
    Label_Att_IN->setText(in);
    Label_Att_Ext->setText(ext);
    Label_FN->setText(file);
}

Form_CloudStorage_Link::Form_CloudStorage_Link(QWidget* parent)
    : Form_Share_Link(parent, Kind::Upload) {}

Form_CloudStorage_Link_Download::Form_CloudStorage_Link_Download(QWidget* parent)
    : Form_Share_Link(parent, Kind::Download) {}

// Create_Link passes this text on as the item to share. The IN and extension labels stay empty for
// this kind.
void Form_CloudStorage_Link_Download::Set_Item(const QString& item) {
    Label_FN->setText(item);
}
