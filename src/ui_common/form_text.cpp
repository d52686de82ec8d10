#include "ui_common/form_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/ui_state.h"

Form_Text::Form_Text(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Text"));
    setModal(true);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumSize(440, 220);
    Label_Count = new QLabel(this);
    Label_Count->setObjectName(QStringLiteral("Label_Count"));
    Image_Code = new QLabel(this);
    Image_Code->setObjectName(QStringLiteral("Image_Code"));
    Image_Code->setFixedSize(24, 24);
    Image_Code->setCursor(Qt::PointingHandCursor);
    Image_Code->installEventFilter(this);
    Label_Ok = new QPushButton(QStringLiteral("Save"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Image_Code);
    bottom->addWidget(Label_Count);
    bottom->addStretch(1);
    bottom->addWidget(Label_Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1, 1);
    layout->addLayout(bottom);

    Text1->setPlainText(Ui_State().Text_Editor_Text);
    Shown_Start = Text1->toPlainText();
    connect(Text1, &QPlainTextEdit::textChanged, this, &Form_Text::Text_Changed);
    connect(Label_Ok, &QPushButton::clicked, this, [this] {
        // The editor writes its own line breaks: a text saved as it came stays as written.
        const QString text = Text1->toPlainText();
        if (text != Shown_Start) Ui_State().Text_Editor_Text = text;
        accept();
    });
    Image_Code->setVisible(static_cast<bool>(Ui_State().Select_Code));
    Module_Fun::Load_Theme_Picture(QStringLiteral("48_code"), Image_Code,
                                   palette().color(QPalette::Window));
    Translate_Form();
    Text_Changed();
}

void Form_Text::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    Label_Ok->setText(Module_LNG::Translate(QStringLiteral("Save")));
    setWindowTitle(Module_LNG::Translate(QStringLiteral("Text editor")));
}

void Form_Text::Set_Max_Length(int max_length) {
    Max_Length = std::max(0, max_length);
    Text_Changed();
}

void Form_Text::Text_Changed() {
    const QString text = Text1->toPlainText();
    if (Max_Length > 0 && text.size() > Max_Length) {
        QTextCursor cursor = Text1->textCursor();
        const int position = std::min(cursor.position(), Max_Length);
        const QSignalBlocker block(Text1);
        Text1->setPlainText(text.left(Max_Length));
        cursor = Text1->textCursor();
        cursor.setPosition(position);
        Text1->setTextCursor(cursor);
    }
    const int count = Text1->toPlainText().size();
    Label_Count->setText(Max_Length > 0 ? QStringLiteral("%1 / %2").arg(count).arg(Max_Length)
                                        : QString::number(count));
}

bool Form_Text::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image_Code && event->type() == QEvent::MouseButtonRelease) {
        QTimer::singleShot(0, this, [this] {
            const auto& pick = Ui_State().Select_Code;
            if (!pick) return;
            const QString code = pick(this);
            // A picker closed without a choice leaves the text and its selection alone.
            if (!code.isEmpty()) Text1->insertPlainText(code);
        });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace Module_Fun {

QString Show_Text_Editor(const QString& text, QWidget* owner, int max_length) {
    Ui_State().Text_Editor_Text = text;
    Form_Text window(owner);
    window.Set_Max_Length(max_length);
    window.exec();
    return Ui_State().Text_Editor_Text;
}

}  // namespace Module_Fun
