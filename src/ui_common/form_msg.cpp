#include "ui_common/form_msg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "ui_common/click_shield.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_support.h"
#include "ui_common/show_msg.h"
#include "ui_common/ui_state.h"

namespace {
constexpr int Icon_Size = 48;
constexpr int Text_Width = 380;

QLabel* Plain_Label(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void Fill(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}
}  // namespace

Form_MSG::Form_MSG(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_MSG"));
    setModal(true);
    if (Module_LNG::LNG_Right_To_Left()) setLayoutDirection(Qt::RightToLeft);

    Message_Area = new QWidget(this);
    Image_Ico = Plain_Label(Message_Area, "Image_Ico");
    Image_Ico->setFixedSize(Icon_Size, Icon_Size);
    Label_Title = Plain_Label(Message_Area, "Label_Title");
    QFont title_font = Label_Title->font();
    title_font.setBold(true);
    title_font.setPointSizeF(title_font.pointSizeF() * 1.15);
    Label_Title->setFont(title_font);
    Label_Text = Plain_Label(Message_Area, "Label_Text");
    Label_Text->setWordWrap(true);
    Label_Text->setFixedWidth(Text_Width);
    Label_Text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label_URL = Plain_Label(Message_Area, "Label_URL");
    Label_URL->setText(QStringLiteral("For more information click here"));
    Label_URL->setCursor(Qt::PointingHandCursor);
    Label_URL->hide();
    Label_URL->installEventFilter(this);
    Label_URL_Website = Plain_Label(this, "Label_URL_Website");
    Label_URL_Close = Plain_Label(this, "Label_URL_Close");
    Label_Def = Plain_Label(this, "Label_Def");
    for (QLabel* hidden : {Label_URL_Website, Label_URL_Close, Label_Def}) hidden->hide();

    auto* text_column = new QVBoxLayout;
    text_column->setSpacing(8);
    text_column->addWidget(Label_Title);
    text_column->addWidget(Label_Text);
    text_column->addWidget(Label_URL);
    text_column->addStretch(1);
    auto* message = new QHBoxLayout(Message_Area);
    message->setContentsMargins(18, 18, 18, 14);
    message->setSpacing(14);
    message->addWidget(Image_Ico, 0, Qt::AlignVCenter);
    message->addLayout(text_column, 1);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* bar = new QHBoxLayout(Picture1);
    bar->setContentsMargins(12, 8, 12, 8);
    bar->addStretch(1);
    QPushButton** buttons[] = {&Label1, &Label2, &Label3, &Label4};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(Picture1);
        b->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { Choose(i + 1); });
        bar->addWidget(b);
        *buttons[i] = b;
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Message_Area, 1);
    outer->addWidget(Picture1);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        Module_Fun::Closing_By_Itself(this);
        close();
    });
    Module_Fun::Shield_Clicks(this);

    Set_Backgrounds(Qt::white, Qt::white);
    Translate_Form();
}

void Form_MSG::Translate_Form() {
    Label_URL->setText(Module_LNG::Translate(Label_URL->text()));
    setWindowTitle(Module_LNG::Translate(windowTitle()));
}

void Form_MSG::Set_Text(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Label_Text->setText(shown);
    Label_Text->setVisible(!shown.isEmpty());
    adjustSize();
}

void Form_MSG::Set_Title(const QString& title) {
    Label_Title->setText(title);
    Label_Title->setVisible(!title.isEmpty());
}

void Form_MSG::Set_Backgrounds(const QColor& back, const QColor& bar_back) {
    Fill(Message_Area, back);
    Fill(Picture1, bar_back);
}

void Form_MSG::Set_Button(int index, const QString& caption, const QColor& text,
                          const QColor& fill) {
    QPushButton* buttons[] = {Label1, Label2, Label3, Label4};
    if (index < 1 || index > 4) return;
    QPushButton* b = buttons[index - 1];
    b->setText(caption);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %1;"
                                    " border-radius: 3px; padding: 5px 18px; min-width: 64px; }"
                                    "QPushButton:pressed { background: %3; }")
                         .arg(text.name(), fill.name(), fill.darker(110).name()));
    b->setVisible(!caption.isEmpty());
}

void Form_MSG::Set_Icon(int icon_kind, const QColor& back) {
    if (icon_kind == 0) {
        Image_Ico->hide();
        return;
    }
    Image_Ico->show();
    const QString name = Module_Fun::MSG_Icon_Name(icon_kind);
    if (!name.isEmpty()) Module_Fun::Load_Theme_Picture(name, Image_Ico, back);
}

void Form_MSG::Set_Link(const QString& text, const QString& target, const QColor& colour,
                        int flag) {
    if (target.isEmpty()) return;
    Label_URL->setText(text);
    QPalette pal = Label_URL->palette();
    pal.setColor(QPalette::WindowText, colour);
    Label_URL->setPalette(pal);
    Label_URL->show();
    Label_URL_Website->setText(target);
    Label_URL_Close->setText(QString::number(flag));
}

void Form_MSG::Set_Default_Button(int button) {
    Label_Def->setText(QString::number(button));
}

void Form_MSG::Set_Auto_Close(int auto_close_ms) {
    Timer1->setInterval(Module_Fun::Auto_Close_Interval(auto_close_ms));
}

void Form_MSG::Arrnge_Itm() {
    adjustSize();
}

void Form_MSG::Choose(int button) {
    Ui_State().MSG_Result = button;
    accept();
}

void Form_MSG::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const QString def = Label_Def->text();
            if (def == QLatin1String("0") || def == QLatin1String("1"))
                Choose(1);
            else if (def == QLatin1String("2") || def == QLatin1String("3") ||
                     def == QLatin1String("4"))
                Choose(def.toInt());
            return;
        }
        case Qt::Key_Escape:
            Ui_State().MSG_Result = -2;
            reject();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void Form_MSG::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (Timer1->interval() > 0) Timer1->start();
}

// A message does not close by itself under the pointer, on its way to a button.
void Form_MSG::enterEvent(QEnterEvent* event) {
    Timer1->stop();
    QDialog::enterEvent(event);
}

void Form_MSG::leaveEvent(QEvent* event) {
    if (Timer1->interval() > 0 && isVisible()) Timer1->start();
    QDialog::leaveEvent(event);
}

bool Form_MSG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label_URL && event->type() == QEvent::MouseButtonRelease)
        Module_Fun::Open_Web_Link(QUrl(Label_URL_Website->text()));
    return QDialog::eventFilter(watched, event);
}

namespace Module_Fun {

int Auto_Close_Interval(int auto_close_ms) {
    if (auto_close_ms == 0) return 0;
    if (auto_close_ms < 1000 || auto_close_ms > 10000) return 3000;
    return auto_close_ms;
}

QString MSG_Icon_Name(int icon_kind) {
    switch (icon_kind) {
        case 1:
            return QStringLiteral("msg_correct");
        case 2:
            return QStringLiteral("msg_error");
        case 3:
        case 4:
            return QStringLiteral("msg_info");
        case 5:
            return QStringLiteral("msg_question");
        case 6:
            return QStringLiteral("tip");
        case 7:
            return QStringLiteral("cd");
        case 8:
            return QStringLiteral("email_received");
        default:
            return {};
    }
}

int Show_MSG(const QString& title, const QString& text, int icon_kind, const QString& caption,
             const QString& link_text, const QString& link_target, const QColor& link_colour,
             int link_flag, const QString& button1, const QColor& button1_text,
             const QColor& button1_fill, const QString& button2, const QColor& button2_text,
             const QColor& button2_fill, const QString& button3, const QColor& button3_text,
             const QColor& button3_fill, const QColor& back, const QColor& bar_back,
             int auto_close_ms, int default_button) {
    Ui_State().MSG_Result = -1;
    Form_MSG box(QApplication::activeWindow());
    box.Set_Backgrounds(back, bar_back);
    box.Set_Default_Button(default_button);
    box.Set_Icon(icon_kind, back);
    box.Set_Title(title);
    box.Set_Text(text);
    box.setWindowTitle(caption);
    // The default captions are English; a caption the caller translated stays as it is.
    using Module_LNG::Translate;
    box.Set_Link(Translate(link_text), link_target, link_colour, link_flag);
    box.Set_Button(1, Translate(button1), button1_text, button1_fill);
    box.Set_Button(2, Translate(button2), button2_text, button2_fill);
    box.Set_Button(3, Translate(button3), button3_text, button3_fill);
    box.Set_Auto_Close(auto_close_ms);
    box.Arrnge_Itm();
    box.exec();
    return Ui_State().MSG_Result;
}

void Install_Plain_Message() {
    State().Plain_Message = [](const QString& text) {
        // Callers hand English texts; one already translated stays as it is.
        QMessageBox box(QMessageBox::Information, QString(), Module_LNG::Translate(text),
                        QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Ok)->setText(Module_LNG::Translate(QStringLiteral("Ok")));
        if (Module_LNG::LNG_Right_To_Left()) box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
    };
}

}  // namespace Module_Fun
