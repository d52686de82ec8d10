/*
 * Edits a list of message templates, each a title and a text. The constructor decodes the setting
 * into two parallel lists, titles in Combo1 and texts in List1, and index i must mean the same
 * template in both. Adding and removing therefore change the two together, and the text label
 * follows the current index through currentIndexChanged. The edits stay in these lists until Ok
 * encodes the pairs into Result, which until then holds the value passed in.
 */
#include "messaging/form_sms_template.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "core/message_codecs.h"
#include "core/module_lng.h"
#include "messaging/form_pictures.h"
#include "ui_common/form_helpers.h"
#include "ui_common/launchers.h"
#include "ui_common/translate_form.h"
#include "users_settings/form_users_common.h"

Form_SMS_Template::Form_SMS_Template(const QString& templates, QWidget* parent)
    : QDialog(parent), Result(templates) {
    setObjectName(QStringLiteral("Form_SMS_Template"));
    setModal(true);
    auto* title_caption = new QLabel(QStringLiteral("template title:"), this);
    auto* text_caption = new QLabel(QStringLiteral("template text:"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(300);
    Image_Edit = new QToolButton(this);
    Image_Edit->setObjectName(QStringLiteral("Image_Edit"));
    Image_Edit->setText(QStringLiteral("Edit template title"));
    Image_Edit->setToolTip(QStringLiteral("Edit template title"));
    Label_Text = new QLabel(this);
    Label_Text->setObjectName(QStringLiteral("Label_Text"));
    Label_Text->setTextFormat(Qt::PlainText);
    Label_Text->setWordWrap(true);
    Label_Text->setMinimumSize(360, 90);
    Label_Text->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    Label_Text->setFrameShape(QFrame::StyledPanel);
    Label_Text->setCursor(Qt::PointingHandCursor);
    Label_Text->installEventFilter(this);
    Label_Add = new QPushButton(QStringLiteral("Add new template"), this);
    Label_Add->setObjectName(QStringLiteral("Label_Add"));
    Label_Remove = new QPushButton(QStringLiteral("Remove template"), this);
    Label_Remove->setObjectName(QStringLiteral("Label_Remove"));
    const Module_Users::Picture_Button ok =
        Module_Users::Make_Ok_Button(this, QStringLiteral("Ok"));
    Label_Ok = ok.Label;
    // Push buttons in a QDialog are auto-default, so with the focus on one of these Enter would
    // add or remove a template; turning that off prevents it.
    for (QPushButton* b : {Label_Add, Label_Remove}) {
        b->setAutoDefault(false);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
    }
    Messaging_Pictures::Set_Button_Picture(Image_Edit, QStringLiteral("edit"), 24);
    Messaging_Pictures::Set_Button_Picture(Label_Add, QStringLiteral("add"), 24);
    Messaging_Pictures::Set_Button_Picture(Label_Remove, QStringLiteral("remove"), 24);

    auto* g = new QGridLayout(this);
    g->addWidget(title_caption, 0, 0);
    g->addWidget(Combo1, 0, 1);
    g->addWidget(Image_Edit, 0, 2);
    g->addWidget(text_caption, 1, 0, Qt::AlignTop);
    g->addWidget(Label_Text, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label_Add);
    buttons->addWidget(Label_Remove);
    buttons->addStretch(1);
    buttons->addWidget(ok.Shape);
    g->addLayout(buttons, 2, 0, 1, 3);
    Translate_Form();

    for (const Module_Messages::Message_Template& t :
         Module_Messages::Decode_Templates(templates)) {
        Combo1->addItem(t.Title);
        List1 += t.Text;
    }
    // Adding the first item to an empty combo box selects it, so the index is put back to -1 and
    // the window opens with no template chosen. The handler is connected afterwards and does not
    // run during the filling.
    Combo1->setCurrentIndex(-1);
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        Label_Text->setText(i >= 0 && i < List1.size() ? List1[i] : QString());
    });
    connect(Label_Add, &QPushButton::clicked, this, &Form_SMS_Template::Add_Template);
    connect(Image_Edit, &QToolButton::clicked, this, &Form_SMS_Template::Rename_Template);
    connect(Label_Remove, &QPushButton::clicked, this, &Form_SMS_Template::Remove_Template);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_SMS_Template::Ok);
}

void Form_SMS_Template::Translate_Form() {
    setWindowTitle(QStringLiteral("Templates"));
    Module_Forms::Translate_Form(this);
}

bool Form_SMS_Template::Has_Selection() {
    if (Combo1->count() > 0 && Combo1->currentIndex() >= 0) return true;
    Module_Forms::Show_Message(QStringLiteral("There are no templates yet."),
                               {QStringLiteral("Click the add icon below to add a new template.")},
                               4);
    return false;
}

void Form_SMS_Template::Add_Template() {
    // The text goes in before the title, because addItem on an empty combo box already selects the
    // item and runs the handler, which reads List1. With two templates present, the new pair gets
    // index 2 in both lists and is then selected.
    List1 += QString();
    Combo1->addItem(Module_LNG::Translate(QStringLiteral("new template")));
    Combo1->setCurrentIndex(Combo1->count() - 1);
}

void Form_SMS_Template::Rename_Template() {
    const int i = Combo1->currentIndex();
    // Renaming with nothing chosen does nothing, without the message that Has_Selection shows for
    // editing and removing.
    if (Combo1->count() == 0 || i < 0) return;
    const QString title = Module_Fun::Show_Input_Box(
        this, Module_LNG::Translate(QStringLiteral("Edit template title")),
        Module_LNG::Translate(QStringLiteral("Write new name for template.")), QString(),
        Combo1->itemText(i));
    // An answer that is empty or just spaces keeps the old title. The trimming serves this test
    // alone: other titles are stored with their outer spaces.
    if (title.trimmed().isEmpty()) return;
    Combo1->setItemText(i, title);
}

void Form_SMS_Template::Edit_Text() {
    if (!Has_Selection()) return;
    const int i = Combo1->currentIndex();
    List1[i] = Module_Fun::Show_Text_Editor(List1[i], this, 70);
    // The index has not changed, so no signal refreshes the label and it is set here.
    Label_Text->setText(List1[i]);
}

void Form_SMS_Template::Remove_Template() {
    if (!Has_Selection()) return;
    const int i = Combo1->currentIndex();
    // The text must go first, because removeItem can move the selection and run the handler at
    // once. With A, B, C and B removed, List1 is already A, C when index 1 is read, so the handler
    // finds C and not the removed text.
    List1.removeAt(i);
    Combo1->removeItem(i);
    Combo1->setCurrentIndex(-1);
    // Cleared directly too: after the last template is removed the index may already be -1, and
    // then setCurrentIndex sends no signal.
    Label_Text->clear();
}

void Form_SMS_Template::Ok() {
    std::vector<Module_Messages::Message_Template> out;
    // Pairs are rebuilt by index, so a title and a text out of step would be saved under each
    // other's template.
    for (int i = 0; i < Combo1->count(); ++i) out.push_back({Combo1->itemText(i), List1[i]});
    Result = Module_Messages::Encode_Templates(out);
    accept();
}

bool Form_SMS_Template::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label_Text && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Edit_Text();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Form_SMS_Template::keyPressEvent(QKeyEvent* event) {
    // Swallowed here because QDialog would close the window on Escape and the edits would be lost.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
