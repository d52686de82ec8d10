#include "library/form_library_removed.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>

#include "library/form_library.h"
#include "library/module_library.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_support.h"
#include "ui_common/translate_form.h"

namespace {
QLabel* Text(const QString& name, const QString& text, QWidget* parent, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setGeometry(place);
    return l;
}
}  // namespace

Form_Library_Removed::Form_Library_Removed(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Library_Removed"));
    setWindowTitle(QStringLiteral("Removed item"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setFixedSize(600, 250);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = Text(QStringLiteral("Image1"), QString(), this, QRect(24, 24, 64, 64));
    Label1 = Text(QStringLiteral("Label1"), QStringLiteral("The file cannot be found,"), this,
                  QRect(104, 20, 472, 28));
    QFont bold = Label1->font();
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = Text(QStringLiteral("Label2"),
                  QStringLiteral("It seems that the file was already downloaded before, but for "
                                 "some reason that file is no longer there."),
                  this, QRect(104, 52, 472, 40));
    Label3 = Text(QStringLiteral("Label3"),
                  QStringLiteral("You can delete the file or re-download it again."), this,
                  QRect(104, 96, 472, 24));
    Label5 = Text(QStringLiteral("Label5"),
                  QStringLiteral("If you have downloaded the file, after it is finished, click "
                                 "'Add new book' and select the file you downloaded."),
                  this, QRect(104, 124, 472, 40));
    QPalette grey = Label5->palette();
    grey.setColor(QPalette::WindowText, QColor(0x61, 0x61, 0x61));
    Label5->setPalette(grey);

    auto* again = new Library_Label(QStringLiteral("Label_Backup_Now_Over"), this);
    again->setText(QStringLiteral("Download again"));
    again->setGeometry(104, 188, 200, 28);
    again->On_Click = [this] { Download_Again(); };
    Label_Backup_Now_Over = again;
    auto* remove = new Library_Label(QStringLiteral("Label6"), this);
    remove->setText(QStringLiteral("Remove from library"));
    remove->setGeometry(320, 188, 256, 28);
    remove->On_Click = [this] { Remove_From_Library(); };
    Label6 = remove;
    for (QLabel* link : {Label_Backup_Now_Over, Label6}) {
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        QPalette p = link->palette();
        p.setColor(QPalette::WindowText, QColor(0x1D, 0x2B, 0x6D));
        link->setPalette(p);
        link->setCursor(Qt::PointingHandCursor);
    }
    Label_Fn = Text(QStringLiteral("Label_Fn"), QString(), this, QRect(0, 0, 10, 10));
    Label_Fn->hide();

    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("msg_error"), Image1, Qt::white);
}

void Form_Library_Removed::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

void Form_Library_Removed::Download_Again() {
    Module_Fun::Open_Web_Link(Module_Library::Download_Url(Label_Fn->text()));
}

void Form_Library_Removed::Remove_From_Library() {
    const QString pth = Module_Library::Side_File(Label_Fn->text(), QStringLiteral(".pth"));
    if (!pth.isEmpty()) QFile::remove(pth);
    accept();
}

void Form_Library_Removed::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Download_Again();
        return;
    }
    QDialog::keyPressEvent(event);
}
