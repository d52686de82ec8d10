/*
 * Shows the subfolders of a disc's DICOM folder in a small modal dialog. The constructor builds
 * the window and starts a timer, whose first tick calls List_Folders, so the listing waits for the
 * event loop. The folder path comes from the drive letter kept in Init_State.
 */
#include "attachments/form_cd.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_init.h"
#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/show_msg.h"

using Module_LNG::Translate;

Form_CD::Form_CD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_CD"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Load from CD/DVD"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(250, 250, 250));
    setPalette(pal);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(64, 64);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(List1, 1);
    resize(420, 320);
    Module_Fun::Load_Theme_Picture(QStringLiteral("cd"), Image1, QColor(250, 250, 250));
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // QTimer repeats by default, so it is stopped before the listing, which then runs just
        // once.
        Timer1->stop();
        List_Folders();
    });
    Timer1->start();
}

// A mount folder with or without its final slash gives the same path: "/media/disc" and
// "/media/disc/" both become "/media/disc/Viewer/DICOM/". The slash at the end matters, because
// List_Folders appends the names directly.
QString Form_CD::DICOM_Folder() {
    const QString drive = State().Slot<Init_State>().CD_Drive_Letter;
    if (drive.isEmpty()) return {};
    return drive + (drive.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
           QStringLiteral("Viewer/DICOM/");
}

void Form_CD::List_Folders() {
    const QString folder = DICOM_Folder();
    // With no drive or no such folder the dialog stays open with an empty list and no message.
    if (folder.isEmpty() || !QDir(folder).exists()) return;
    const QStringList found = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (!found.isEmpty()) {
        List1->clear();
        for (const QString& name : found) List1->addItem(folder + name);
        return;
    }
    Module_Fun::Show_MSG(
        Translate(QStringLiteral("Oops!")),
        Translate(QStringLiteral("Failed to load data from CD/DVD,")) + QStringLiteral("\r\n") +
            Translate(QStringLiteral(
                "It appears that there is no data, or the program could not read it.")),
        7, QStringLiteral("Vostrika"),
        Translate(QStringLiteral("For more information click here")));
    close();
}
