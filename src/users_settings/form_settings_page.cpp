/*
 * Gives the settings pages their common grid, translation and save triggers, and builds the splash
 * cover for windows that prepare themselves after showing. A page calls Add_Row() for its rows,
 * then Finish_Rows(), then Translate_Form(); the button and the Enter key both lead to the page's
 * own Save().
 */
#include "users_settings/form_settings_page.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/module_lng.h"
#include "ui_common/form_controls.h"

// The caption pointer is kept, not copied, so it must outlive the page, as a string literal does.
// SetFixedSize ties the window to the size its rows need.
Settings_Page::Settings_Page(QWidget* parent, const char* object_name, const char* caption)
    : QDialog(parent), Caption(caption) {
    setObjectName(QString::fromLatin1(object_name));
    setModal(true);
    Grid = new QGridLayout(this);
    Grid->setContentsMargins(24, 24, 24, 16);
    Grid->setHorizontalSpacing(12);
    Grid->setColumnMinimumWidth(1, 240);
    Grid->setSizeConstraint(QLayout::SetFixedSize);
    Button_Ok = Module_Users::Make_Ok_Button(this, QStringLiteral("Save"));
    Label_Ok = Button_Ok.Label;
    connect(Label_Ok, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { Save(); }); });
}

// Captions and Caption_Texts grow in step, a hint adding a second pair, so the same index matches
// label and source text. Keeping the source text lets Translate_Form() run again after a language
// change.
QLabel* Settings_Page::Add_Row(const char* caption, QWidget* control, const char* hint) {
    const int row = Grid->rowCount();
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setTextFormat(Qt::PlainText);
    Captions << label;
    Caption_Texts << QString::fromLatin1(caption);
    Grid->addWidget(label, row, 0);
    if (control) Grid->addWidget(control, row, 1);
    if (hint) {
        auto* h = new QLabel(QString::fromLatin1(hint), this);
        h->setTextFormat(Qt::PlainText);
        h->setStyleSheet(QStringLiteral("color: #808080;"));
        Captions << h;
        Caption_Texts << QString::fromLatin1(hint);
        Grid->addWidget(h, row, 2);
    }
    return label;
}

void Settings_Page::Finish_Rows() {
    // The span is counted at this moment: 2 columns without hints, 3 once a row has used column 2.
    Grid->addWidget(Button_Ok.Shape, Grid->rowCount(), 0, 1, Grid->columnCount(), Qt::AlignHCenter);
}

void Settings_Page::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Module_LNG::Translate(QString::fromLatin1(Caption)));
    for (int i = 0; i < Captions.size(); ++i)
        Captions[i]->setText(Module_LNG::Translate(Caption_Texts[i]));
    Label_Ok->setText(Module_LNG::Translate(QStringLiteral("Save")));
}

void Settings_Page::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Returning here keeps the key from QDialog, which would otherwise press its default
        // button.
        QTimer::singleShot(0, this, [this] { Save(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace Module_Users {

Splash Make_Splash(QWidget* window, const QString& picture, std::function<void()> prepare) {
    Splash s{};
    s.Panel = new QWidget(window);
    s.Panel->setObjectName(QStringLiteral("Picture_Splash"));
    s.Panel->setAutoFillBackground(true);
    s.Panel->setGeometry(0, 0, window->width(), window->height());
    s.Image = new QLabel(s.Panel);
    s.Image->setObjectName(QStringLiteral("Image_Splash"));
    s.Image->setGeometry((window->width() - 128) / 2, (window->height() - 128) / 2, 128, 128);
    Module_Fun::Load_Theme_Picture(picture, s.Image, s.Panel->palette().color(QPalette::Window));
    // Covers the children that exist now; a child created later would be stacked above the panel.
    s.Panel->raise();
    s.Timer = new QTimer(window);
    s.Timer->setInterval(1);
    QTimer* timer = s.Timer;
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, prepare] {
        if (!window->isVisible()) return;
        // Stopped first, since a running timer would call prepare again on later ticks. Hiding the
        // panel is left to the caller's side.
        timer->stop();
        prepare();
    });
    s.Timer->start();
    return s;
}

}  // namespace Module_Users
