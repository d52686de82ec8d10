#include "users_settings/form_users_common.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/module_gdi.h"
#include "users_settings/module_users.h"

namespace Module_Users {

Picture_Button Make_Picture_Button(QWidget* parent, const QString& caption_name,
                                   const QString& up_name, const QString& down_name,
                                   const QSize& size) {
    Picture_Button b;
    b.Shape = new QFrame(parent);
    b.Shape->setFixedSize(size);
    auto* stack = new QStackedLayout(b.Shape);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    b.Label = new QPushButton(b.Shape);
    b.Label->setObjectName(caption_name);
    b.Label->setFlat(true);
    b.Label->setAutoDefault(false);
    b.Label->setCursor(Qt::PointingHandCursor);
    b.Label->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; "
                       "color: #1a5fb4; font-weight: bold; }"));
    stack->addWidget(b.Label);
    for (QLabel** picture : {&b.Image_Up, &b.Image_Down}) {
        const QString& name = picture == &b.Image_Up ? up_name : down_name;
        if (name.isEmpty()) continue;
        *picture = new QLabel(b.Shape);
        (*picture)->setObjectName(name);
        (*picture)->setFixedSize(size);
        stack->addWidget(*picture);
    }
    stack->setCurrentWidget(b.Label);
    b.Label->raise();
    if (b.Image_Down) {
        b.Image_Down->hide();
        QLabel* up = b.Image_Up;
        QLabel* down = b.Image_Down;
        QPushButton* label = b.Label;
        QObject::connect(b.Label, &QPushButton::pressed, b.Shape, [up, down, label] {
            up->hide();
            down->show();
            label->raise();
        });
        QObject::connect(b.Label, &QPushButton::released, b.Shape, [up, down, label] {
            down->hide();
            up->show();
            label->raise();
        });
    }
    return b;
}

Picture_Button Make_Ok_Button(QWidget* parent, const QString& caption) {
    const Picture_Button b =
        Make_Picture_Button(parent, QStringLiteral("Label_Ok"), QStringLiteral("Image_Ok_Up"),
                            QStringLiteral("Image_Ok_Down"), QSize(140, 36));
    b.Shape->setObjectName(QStringLiteral("Shape1"));
    b.Label->setText(caption);
    const QColor back = b.Shape->palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("ok_up"), b.Image_Up, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("ok_down"), b.Image_Down, back);
    return b;
}

void Language_Lists(QStringList& names, QStringList& codes) {
    Class_My_List name_list;
    Class_My_List code_list;
    Module_LNG::List_Languages(name_list, code_list);
    names.clear();
    codes.clear();
    for (int i = 0; i < name_list.ListCount(); ++i) {
        names << name_list.List(i);
        codes << code_list.List(i);
    }
}

List_Area Make_List_Area(QWidget* parent, int left, int top, int width, int height,
                         const QString& frame_name, const std::function<void()>& on_scroll) {
    constexpr int Bar_Width = 16;
    List_Area a;
    a.Picture_Back = new QWidget(parent);
    a.Picture_Back->setObjectName(QStringLiteral("Picture_Back"));
    a.Picture_Back->setGeometry(left, top, width, height);
    a.Picture_Frame = new QWidget(a.Picture_Back);
    a.Picture_Frame->setObjectName(frame_name);
    a.Picture_Frame->setGeometry(0, 0, width - Bar_Width, height);
    a.Scroll1 = new ucScrollbar(a.Picture_Back);
    a.Scroll1->setObjectName(QStringLiteral("Scroll1"));
    a.Scroll1->setGeometry(width - Bar_Width, 0, Bar_Width, height);
    a.Scroll1->hide();
    QObject::connect(a.Scroll1, &ucScrollbar::Change, parent, on_scroll);
    QObject::connect(a.Scroll1, &ucScrollbar::Scroll, parent, on_scroll);
    a.Scroll1->TrackMouseWheelOnHwnd(a.Picture_Back);
    return a;
}

Create_Strip Make_Create_Strip(QWidget* parent, int width, const QString& caption,
                               QObject* filter) {
    Create_Strip c;
    c.Picture_New = new QWidget(parent);
    c.Picture_New->setObjectName(QStringLiteral("Picture_New"));
    c.Picture_New->setGeometry(16, 16, width, 48);
    c.Picture_New->setAutoFillBackground(true);
    c.Picture_New->setCursor(Qt::PointingHandCursor);
    c.Image_New_Ico = new QLabel(c.Picture_New);
    c.Image_New_Ico->setObjectName(QStringLiteral("Image_New_Ico"));
    c.Image_New_Ico->setGeometry(8, 8, 32, 32);
    c.Label_New_Name = new QLabel(caption, c.Picture_New);
    c.Label_New_Name->setObjectName(QStringLiteral("Label_New_Name"));
    c.Label_New_Name->setTextFormat(Qt::PlainText);
    c.Label_New_Name->setGeometry(48, 8, width - 56, 32);
    c.Picture_New->hide();
    for (QWidget* w : {c.Picture_New, static_cast<QWidget*>(c.Image_New_Ico),
                       static_cast<QWidget*>(c.Label_New_Name)})
        w->installEventFilter(filter);
    Module_Fun::Load_Theme_Picture(QStringLiteral("add"), c.Image_New_Ico,
                                   c.Picture_New->palette().color(QPalette::Window));
    return c;
}

QLabel* Make_Value_Label(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* Make_Picture(QWidget* parent, const QString& name, const QString& theme, const QColor& back,
                     int size) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setFixedSize(size, size);
    picture->setCursor(Qt::PointingHandCursor);
    Module_Fun::Load_Theme_Picture(theme, picture, back);
    return picture;
}

QPushButton* Make_Link(QWidget* parent, const QString& name, const QString& text) {
    auto* link = new QPushButton(text, parent);
    link->setObjectName(name);
    link->setFlat(true);
    link->setAutoDefault(false);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: #0000c0; "
                       "text-decoration: underline; text-align: left; }"));
    return link;
}

void Load_Icon(QLabel* control, const QString& file, const QColor& back) {
    if (!control) return;
    int width = control->width() > 0 ? control->width() : -1;
    int height = control->height() > 0 ? control->height() : -1;
    const QImage picture = Module_GDI::Load_Image_Picture(
        State().Data_Root + QStringLiteral("icons/") + file, width, height, back, false);
    if (!picture.isNull()) control->setPixmap(QPixmap::fromImage(picture));
}

void Mirror_Design(QWidget* window) {
    if (!Module_LNG::LNG_Right_To_Left()) return;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->parentWidget() || w->parentWidget()->layout()) continue;
        w->move(w->parentWidget()->width() - w->x() - w->width(), w->y());
    }
}

void Lead_Align(QLabel* label) {
    const Qt::Alignment side = Module_LNG::LNG_Right_To_Left() ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(side | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void Load_User_Picture(const QString& pin, QLabel* control, const QColor& back) {
    if (!control) return;
    int width = control->width() > 0 ? control->width() : -1;
    int height = control->height() > 0 ? control->height() : -1;
    const QImage picture =
        Module_GDI::Load_Image_Picture(User_Picture_File(pin), width, height, back, false);
    if (!picture.isNull()) control->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace Module_Users
