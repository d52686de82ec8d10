/*
 * Shows the QR picture file in a window with a title and a description, and copies or saves that
 * picture. Show_QR writes the file before it builds the window, since the constructor reads it in
 * Load_Picture; a picture that cannot be read switches the window to its error image and text. The
 * same class serves the login window through the Login flag, which swaps the copy and save actions
 * for the validity notice. Arrange takes the positions from Module_QR::Layout_QR_Window and runs
 * again on each resize.
 */
#include "sync_cloud/form_qr.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <memory>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "sync_cloud/form_cloud_controls.h"
#include "sync_cloud/module_qr.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/module_gdi.h"
#include "ui_common/translate_form.h"

using Module_LNG::Translate;

namespace {

const QColor Dark_Grey = Module_GDI::Win_Color(0x404040);

// Build and Arrange both take their sizes from here, so the labels are created and laid out with
// the same values. The login window departs from the defaults in the title panel, which becomes
// 433 by 281.
Module_QR::QR_Sizes Sizes(bool login) {
    Module_QR::QR_Sizes s;
    if (login) s.Title_Back = QSize(433, 281);
    return s;
}

}  // namespace

Form_QR::Form_QR(QWidget* parent) : Form_QR(parent, false) {}

// The order matters: Build creates the labels that the other steps use, and translation is over
// before Set_Texts can be called, so a caller's text is not overwritten. Arrange is called
// directly because Qt holds back the resize event of a hidden window until it is shown.
Form_QR::Form_QR(QWidget* parent, bool login) : QDialog(parent), Login(login) {
    Build();
    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("alert"), Image_Err, Qt::white);
    Load_Picture();
    Arrange();
}

void Form_QR::Build() {
    setObjectName(Login ? QStringLiteral("Form_QR_Login") : QStringLiteral("Form_QR"));
    setWindowTitle(Login ? QStringLiteral("Form1") : QStringLiteral("QR code"));
    setModal(true);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    Cloud_Forms::Fill(this, Dark_Grey);
    const Module_QR::QR_Sizes sizes = Sizes(Login);
    Label_Back = Cloud_Forms::Text(this, "Label_Back", QString(), QRect(0, 0, 545, 545), Qt::black);
    Cloud_Forms::Fill(Label_Back, Qt::white);
    Image_QR = Cloud_Forms::Picture(this, "Image_QR", QRect(0, 0, 500, 500));
    Image_Err = Cloud_Forms::Picture(this, "Image_Err", QRect(0, 0, 137, 129));
    Image_Err->hide();
    Label_Err = Cloud_Forms::Text(
        this, "Label_Err", QStringLiteral("An unexpected error occurred, try again"),
        QRect(QPoint(), sizes.Err_Label), Qt::black, false, Qt::AlignCenter);
    Label_Err->hide();
    // Created before the title and the description, so as the older sibling it lies beneath them.
    Label_Title_Back = Cloud_Forms::Text(this, "Label_Title_Back", QString(),
                                         QRect(QPoint(), sizes.Title_Back), Qt::white);
    Cloud_Forms::Fill(Label_Title_Back, Dark_Grey);
    Label_Title =
        Cloud_Forms::Text(this, "Label_Title", QStringLiteral("Scan with your mobile camera"),
                          QRect(QPoint(), sizes.Title), Qt::white, true);
    Cloud_Forms::Bold(Label_Title, 16);
    Label_Desc = Cloud_Forms::Text(
        this, "Label_Desc",
        QStringLiteral("Use the camera on your phone to scan the nearby code. This allows the "
                       "data to be transferred easily and quickly to your phone without the "
                       "need to use the Internet or other software."),
        QRect(QPoint(), sizes.Desc), Module_GDI::Win_Color(0x00F0EDE9), true,
        Qt::AlignLeft | Qt::AlignTop);
    // One branch runs per window, and the labels of the other stay null; Arrange tests for that.
    if (Login) {
        Label_Valid = Cloud_Forms::Text(this, "Label_Valid",
                                        QStringLiteral("This code is valid for 10 seconds"),
                                        QRect(QPoint(), sizes.Valid), Qt::white);
        Cloud_Forms::Bold(Label_Valid);
    } else {
        Label_Save =
            Cloud_Forms::Text(this, "Label_Save", QStringLiteral("Save QR-Code as image file"),
                              QRect(QPoint(), sizes.Action), Qt::white);
        Label_Copy =
            Cloud_Forms::Text(this, "Label_Copy", QStringLiteral("Copy image to clipboard"),
                              QRect(QPoint(), sizes.Action), Qt::white);
        for (QLabel* action : {Label_Save, Label_Copy}) {
            QFont f = action->font();
            f.setUnderline(true);
            action->setFont(f);
        }
        Cloud_Forms::On_Click(Label_Save, [this] { Save_Picture(); });
        Cloud_Forms::On_Click(Label_Copy, [this] { Copy_Picture(); });
    }
    Label_Back->lower();
    resize(1280, 720);
}

void Form_QR::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

void Form_QR::Set_Texts(const QString& title, const QString& description) {
    const auto lines = [](QString text) { return text.replace(QStringLiteral("\r\n"), "\n"); };
    if (!title.isEmpty()) Label_Title->setText(lines(title));
    if (!description.isEmpty()) Label_Desc->setText(lines(description));
}

// The picture is kept in QR_Picture, so Copy_Picture and Save_Picture work from memory and not
// from the file. A missing or unreadable file gives a null image, and the error picture and text
// then take the place of Image_QR.
void Form_QR::Load_Picture() {
    QR_Picture = QImage(Module_QR::QR_Picture_Path());
    const bool ok = !QR_Picture.isNull();
    if (ok) Image_QR->setPixmap(QPixmap::fromImage(QR_Picture));
    Image_QR->setVisible(ok);
    Image_Err->setVisible(!ok);
    Label_Err->setVisible(!ok);
}

void Form_QR::Arrange() {
    const Module_QR::QR_Layout l = Module_QR::Layout_QR_Window(
        width(), height(), Sizes(Login), Login, Module_Forms::Is_Mirrored(this));
    Label_Back->setGeometry(l.Back);
    Image_QR->setGeometry(l.Image);
    Label_Title_Back->setGeometry(l.Title_Back);
    Label_Title->setGeometry(l.Title);
    Label_Desc->setGeometry(l.Desc);
    Image_Err->setGeometry(l.Err_Image);
    Label_Err->setGeometry(l.Err_Label);
    if (Label_Save) Label_Save->setGeometry(l.Save);
    if (Label_Copy) Label_Copy->setGeometry(l.Copy);
    if (Label_Valid) Label_Valid->setGeometry(l.Valid);
}

void Form_QR::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Arrange();
}

void Form_QR::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter closes the plain window but not the login one, where Escape is the key that does.
    if (key == Qt::Key_Escape || (!Login && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
        accept();
        return;
    }
    event->accept();  // keys stop at the window
}

void Form_QR::Copy_Picture() {
    // The clipboard is shared with other programs and setImage reports no result, so success is
    // judged by reading back whether an image is held. A null picture leaves this false without
    // clearing what the clipboard held before.
    bool copied = false;
    {
        const Cloud_Forms::Busy busy;
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard && !QR_Picture.isNull()) {
            clipboard->clear();
            clipboard->setImage(QR_Picture);
            const QMimeData* held = clipboard->mimeData();
            copied = held && held->hasImage();
        }
    }
    if (!copied)
        Module_Forms::Show_Message(
            QStringLiteral("Error,"),
            {QStringLiteral("An unexpected error occurred, the image may not have been copied.")},
            4);
}

void Form_QR::Save_Picture() {
    const QString chosen = Module_CommonDialogue::Open_Save_Dialog(
        this, Module_CommonDialogue::Dialog_Kind::Backups_Exports, true,
        Translate(QStringLiteral("Save QR-Code as image file")), QStringLiteral("BMP file|*.bmp*"),
        QString(), QStringLiteral("bmp"));
    if (chosen.isEmpty()) return;
    if (Module_QR::Save_BMP(QR_Picture, Module_QR::BMP_Path(chosen)))
        Module_Forms::Show_Message(QStringLiteral("Done,"), {QStringLiteral("Image saved.")}, 1,
                                   State().Settings.msg_auto_hide_delay);
    else
        Module_Forms::Show_Message(QStringLiteral("Error,"),
                                   {QStringLiteral("An unexpected error occurred.")}, 2);
}

namespace Module_QR {

void Show_QR(const QString& text, const QString& title, const QString& description) {
    // An active modal window blocks input to the windows beneath it, so it is preferred as the
    // owner. When neither call finds a window, the owner is null and the QR window has no parent.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    std::unique_ptr<Form_QR> window;
    {
        // Busy covers writing the picture and building the window, and ends before exec(), which
        // does not return until the window is closed. The pointer is declared outside so that the
        // window outlives the block.
        const Cloud_Forms::Busy busy;
        QString path = QR_Picture_Path();
        (void)Make_QR_Image(text, path);
        window = std::make_unique<Form_QR>(owner);
        window->Set_Texts(title, description);
    }
    // Set before exec(), so the window opens maximized; the resize that follows replaces the
    // layout made for 1280 by 720.
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    window->exec();
}

}  // namespace Module_QR
