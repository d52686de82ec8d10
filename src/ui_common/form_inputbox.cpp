#include "ui_common/form_inputbox.h"
#include "ui_common/click_shield.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/single_window.h"
#include "ui_common/ui_state.h"

Form_InputBox::Form_InputBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_InputBox"));
    setModal(true);
    Module_Fun::Shield_Clicks(this);
    Label_Title = new QLabel(this);
    Label_Title->setObjectName(QStringLiteral("Label_Title"));
    QFont bold = Label_Title->font();
    bold.setBold(true);
    Label_Title->setFont(bold);
    Label_Text = new QLabel(this);
    Label_Text->setObjectName(QStringLiteral("Label_Text"));
    Label_Text->setWordWrap(true);
    Label_Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text_Input = new QLineEdit(this);
    Text_Input->setObjectName(QStringLiteral("Text_Input"));
    // It takes the lines the pen's editor writes, and a starting note's.
    Module_Fun::Keep_Lines(Text_Input);
    Image_Pen = new QLabel(this);
    Image_Pen->setObjectName(QStringLiteral("Image_Pen"));
    Image_Pen->setFixedSize(20, 20);
    Image_Pen->setCursor(Qt::PointingHandCursor);
    Image_Pen->installEventFilter(this);
    Label_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setDefault(true);
    Label_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Label_Cancel->setObjectName(QStringLiteral("Label_Cancel"));
    Label_Cancel->setAutoDefault(false);
    Label_Empty = new QLabel(this);
    Label_Empty->setObjectName(QStringLiteral("Label_Empty"));
    Label_Empty->hide();
    for (QLabel* l : {Label_Title, Label_Text, Label_Empty}) l->setTextFormat(Qt::PlainText);

    auto* input = new QHBoxLayout;
    input->addWidget(Text_Input, 1);
    input->addWidget(Image_Pen);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Label_Ok);
    buttons->addWidget(Label_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label_Title);
    layout->addWidget(Label_Text);
    layout->addLayout(input);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label_Text->setFixedWidth(360);

    connect(Label_Ok, &QPushButton::clicked, this, [this] {
        Ui_State().Input_Box_Result = Text_Input->text();
        accept();
    });
    connect(Label_Cancel, &QPushButton::clicked, this, &Form_InputBox::reject);
    Translate_Form();
}

void Form_InputBox::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    Image_Pen->setToolTip(Module_LNG::Translate(QStringLiteral("Edit")));
}

void Form_InputBox::reject() {
    Ui_State().Input_Box_Result = Label_Empty->text();
    QDialog::reject();
}

void Form_InputBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Module_Fun::Load_Theme_Picture(QStringLiteral("edit"), Image_Pen,
                                   palette().color(QPalette::Window));
    Text_Input->selectAll();
    Text_Input->setFocus();
}

bool Form_InputBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image_Pen && event->type() == QEvent::MouseButtonRelease) {
        // Later, so the editor does not open inside the click's own event delivery.
        // What the editor brings back enters as typing does, its lines kept (Keep_Lines).
        QTimer::singleShot(0, this, [this] {
            Text_Input->setText(Module_Fun::As_Read(
                Text_Input, Module_Fun::Show_Text_Editor(Text_Input->text(), this, 0)));
        });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace Module_Fun {

QString Show_Input_Box(QWidget* owner, const QString& title, const QString& text,
                       const QString& cancel_value, const QString& start_text,
                       const QString& caption, const QString& ok_caption,
                       const QString& cancel_caption, int text_height, Box_Reads reads) {
    Ui_Common_State& ui = Ui_State();
    ui.Input_Box_Result = cancel_value;
    QPointer<Form_InputBox>& window = State().Slot<Single_Window<Form_InputBox>>().Window;
    if (!window)
        window = new Form_InputBox(owner);
    else if (window->parentWidget() != owner)
        window->setParent(owner, window->windowFlags());
    window->Translate_Form();
    window->Label_Title->setText(title);
    window->Label_Text->setText(text);
    window->Label_Text->setMinimumHeight(std::max(0, text_height));
    Number_Box(window->Text_Input, reads);
    window->Text_Input->setText(start_text);
    window->setWindowTitle(Module_LNG::Translate(caption));
    window->Label_Ok->setText(Module_LNG::Translate(ok_caption));
    window->Label_Cancel->setText(Module_LNG::Translate(cancel_caption));
    window->Label_Empty->setText(cancel_value);
    window->exec();
    return ui.Input_Box_Result;
}

}  // namespace Module_Fun
