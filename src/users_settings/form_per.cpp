#include "users_settings/form_per.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "core/module_lng.h"
#include "ui_common/form_ucscrollbar.h"
#include "users_settings/module_db_set.h"
#include "users_settings/users_state.h"

namespace {
constexpr int Rows = 20;
constexpr int Width = 320;
constexpr int Visible_Height = 360;
constexpr int Icon_Size = 24;
const QColor Icon_Back(240, 240, 240);
}  // namespace

Form_Per::Form_Per(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Per"));
    setModal(true);
    setFixedSize(Width + 32, Visible_Height + 88);
    const Module_Users::List_Area list =
        Module_Users::Make_List_Area(this, 16, 16, Width, Visible_Height,
                                     QStringLiteral("Picture_Frame"), [this] { Scroll_Rows(); });
    Picture_Back = list.Picture_Back;
    Picture_Frame = list.Picture_Frame;
    Scroll1 = list.Scroll1;
    Add_Row();
    Module_Users::Mirror_Design(this);

    Ok_Button = Module_Users::Make_Ok_Button(this, QStringLiteral("Ok"));
    Ok_Button.Shape->move((width() - Ok_Button.Shape->width()) / 2, Visible_Height + 32);
    Label_Ok = Ok_Button.Label;
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Per::Ok);
    Translate_Form();
}

void Form_Per::Translate_Form() {
    using Module_LNG::Translate;
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(QStringLiteral("Permissions")));
    Label_Ok->setText(Translate(QStringLiteral("Ok")));
    if (Label_TXT.size() > 1) {
        Label_TXT[0]->setText(Translate(QStringLiteral("Add new patient")));
        Label_TXT[1]->setText(Translate(QStringLiteral("Show ID details")));
    }
}

void Form_Per::Add_Row() {
    const bool first = Image_Per.empty();
    const int top = first ? 0 : Image_Per.back()->y() + Image_Per.back()->height() + 8;
    // Later rows take the places of the first, mirrored or not.
    const int icon_left = first ? 8 : Image_Per[0]->x();
    const int text_left = first ? Icon_Size + 16 : Label_TXT[0]->x();
    auto* icon = new QLabel(Picture_Frame);
    icon->setObjectName(QStringLiteral("Image_Per"));
    icon->setGeometry(icon_left, top, Icon_Size, Icon_Size);
    auto* caption = new QLabel(Picture_Frame);
    caption->setObjectName(QStringLiteral("Label_TXT"));
    caption->setTextFormat(Qt::PlainText);
    caption->setGeometry(text_left, top, Picture_Frame->width() - Icon_Size - 24, Icon_Size);
    caption->setCursor(Qt::PointingHandCursor);
    Module_Users::Lead_Align(caption);
    caption->installEventFilter(this);
    Image_Per.push_back(icon);
    Label_TXT.push_back(caption);
}

void Form_Per::Load_Per(const QString& per) {
    List1.clear();
    const QString text = Module_DB_Set::Per_Start(per);
    while (Image_Per.size() > 1) {
        delete Image_Per.back();
        delete Label_TXT.back();
        Image_Per.pop_back();
        Label_TXT.pop_back();
    }
    Image_Per[0]->hide();
    Label_TXT[0]->hide();
    Image_Per[0]->move(Image_Per[0]->x(), 0);
    Label_TXT[0]->move(Label_TXT[0]->x(), 0);
    Image_Per[0]->clear();
    Label_TXT[0]->clear();
    for (int row = 1; row <= Rows; ++row) {
        if (row > 1) Add_Row();
        Image_Per.back()->show();
        Label_TXT.back()->show();
    }
    for (QChar c : text) {
        List1 << QString(c);
        Set_Icon(static_cast<int>(List1.size()));
    }
    const QLabel* last = Image_Per.back();
    const int height = last->y() + last->height() + 8;
    Picture_Frame->resize(Picture_Frame->width(), height);
    if (height > Picture_Back->height()) {
        Scroll1->Set_Max(height - Picture_Back->height());
        Scroll1->show();
    } else {
        Picture_Frame->move(Picture_Frame->x(), 0);
        Scroll1->hide();
    }
    Translate_Form();
}

void Form_Per::Set_Icon(int row) {
    if (row < 1 || row > static_cast<int>(Image_Per.size()) || row > List1.size()) return;
    const QString& c = List1[row - 1];
    const char* file = c == QLatin1String("1")   ? "available.png"
                       : c == QLatin1String("0") ? "unavailable_red.png"
                                                 : nullptr;
    if (file)
        Module_Users::Load_Icon(Image_Per[static_cast<size_t>(row - 1)], QString::fromLatin1(file),
                                Icon_Back);
}

void Form_Per::Flip(int row) {
    if (row < 1 || row > List1.size()) return;
    List1[row - 1] = QString(Module_DB_Set::Per_Flip(List1[row - 1].at(0)));
    Set_Icon(row);
}

void Form_Per::Ok() {
    Module_Users::Users().Per_Edit_Result = List1.mid(0, Rows).join(QString());
    accept();
}

void Form_Per::Scroll_Rows() {
    Picture_Frame->move(Picture_Frame->x(), -Scroll1->Value());
}

bool Form_Per::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (size_t i = 0; i < Label_TXT.size(); ++i) {
            if (watched != Label_TXT[i]) continue;
            Flip(static_cast<int>(i) + 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
