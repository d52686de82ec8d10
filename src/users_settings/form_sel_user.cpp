#include "users_settings/form_sel_user.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/module_files.h"
#include "users_settings/form_users_common.h"
#include "users_settings/module_users.h"
#include "users_settings/users_launchers.h"
#include "users_settings/users_state.h"
#include "web_client/module_call_server.h"

namespace {
constexpr int List_Width = 380;
constexpr int List_Height = 420;
constexpr int Picture_Size = 64;
}  // namespace

Form_Sel_User::Form_Sel_User(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_User"));
    setModal(true);
    setFixedSize(List_Width + 32, List_Height + 32);

    const Module_Users::Create_Strip strip = Module_Users::Make_Create_Strip(
        this, List_Width, QStringLiteral("Create new user profile..."), this);
    Picture_New = strip.Picture_New;
    Image_New_Ico = strip.Image_New_Ico;
    Label_New_Name = strip.Label_New_Name;
    const Module_Users::List_Area list =
        Module_Users::Make_List_Area(this, 16, 16, List_Width, List_Height,
                                     QStringLiteral("Picture_User_Sel"), [this] { Scroll_Rows(); });
    Picture_Back = list.Picture_Back;
    Picture_User_Sel = list.Picture_Frame;
    Scroll1 = list.Scroll1;

    MNU_Fast = new QMenu(this);
    MNU_Fast->setObjectName(QStringLiteral("MNU_Fast"));
    MNU_Fast_Remove_User = MNU_Fast->addAction(QStringLiteral("Remove user account"));
    MNU_Fast_Remove_User->setObjectName(QStringLiteral("MNU_Fast_Remove_User"));
    connect(MNU_Fast_Remove_User, &QAction::triggered, this,
            [this] { QTimer::singleShot(0, this, [this] { Remove_User(); }); });

    Add_Row(0);
    Translate_Form();
}

void Form_Sel_User::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Module_LNG::Translate(QStringLiteral("Select user")));
    Label_New_Name->setText(Module_LNG::Translate(QStringLiteral("Create new user profile...")));
    MNU_Fast_Remove_User->setText(Module_LNG::Translate(QStringLiteral("Remove user account")));
}

void Form_Sel_User::Show_New() {
    Picture_New->move(Picture_Back->x(), 16);
    Picture_New->show();
    const int top = Picture_New->y() + Picture_New->height();
    Picture_Back->setGeometry(Picture_Back->x(), top, Picture_Back->width(),
                              Picture_Back->height() - Picture_New->height() - 16);
    Scroll1->setFixedHeight(Picture_Back->height());
}

void Form_Sel_User::Add_Row(int index) {
    const int top =
        index == 0 ? 8 : Image_User_Sel.back()->y() + Image_User_Sel.back()->height() + 16;
    auto* frame = new QFrame(Picture_User_Sel);
    frame->setObjectName(QStringLiteral("Shape_User_Sel"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(0, top, Picture_User_Sel->width(), Picture_Size);
    auto* picture = new QLabel(Picture_User_Sel);
    picture->setObjectName(QStringLiteral("Image_User_Sel"));
    picture->setGeometry(8, top, Picture_Size, Picture_Size);
    auto* name = new QLabel(Picture_User_Sel);
    name->setObjectName(QStringLiteral("Label_User_Sel"));
    name->setTextFormat(Qt::PlainText);
    name->setGeometry(Picture_Size + 24, top + 16, Picture_User_Sel->width() - Picture_Size - 32,
                      32);
    auto* over = new QLabel(Picture_User_Sel);
    over->setObjectName(QStringLiteral("Label_User_Sel_Over"));
    over->setGeometry(frame->geometry());
    over->setCursor(Qt::PointingHandCursor);
    over->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(frame), static_cast<QWidget*>(picture),
                       static_cast<QWidget*>(name), static_cast<QWidget*>(over)})
        w->hide();
    Shape_User_Sel.push_back(frame);
    Image_User_Sel.push_back(picture);
    Label_User_Sel.push_back(name);
    Label_User_Sel_Over.push_back(over);
}

void Form_Sel_User::Load_Users() {
    // Row 0 belongs to the window; the rows of an earlier build go.
    while (Image_User_Sel.size() > 1) {
        delete Shape_User_Sel.back();
        delete Image_User_Sel.back();
        delete Label_User_Sel.back();
        delete Label_User_Sel_Over.back();
        Shape_User_Sel.pop_back();
        Image_User_Sel.pop_back();
        Label_User_Sel.pop_back();
        Label_User_Sel_Over.pop_back();
    }
    for (QWidget* w :
         {static_cast<QWidget*>(Shape_User_Sel[0]), static_cast<QWidget*>(Image_User_Sel[0]),
          static_cast<QWidget*>(Label_User_Sel[0]), static_cast<QWidget*>(Label_User_Sel_Over[0])})
        w->hide();

    const int count = Module_Users::Users_Count();
    const QColor back = palette().color(QPalette::Window);
    for (int i = 0; i < count; ++i) {
        if (i > 0) Add_Row(i);
        const auto row = static_cast<size_t>(i);
        Label_User_Sel_Over[row]->setGeometry(Shape_User_Sel[row]->geometry());
        Shape_User_Sel[row]->show();
        Image_User_Sel[row]->show();
        Label_User_Sel[row]->show();
        Label_User_Sel_Over[row]->show();
        // The frame is drawn over the picture's edge, the click area over everything.
        Shape_User_Sel[row]->raise();
        Label_User_Sel_Over[row]->raise();
        const QString pin = Module_Users::User_Pin_At(i);
        Label_User_Sel[row]->setText(QStringLiteral("  ") + Module_Users::User_Name(pin) +
                                     QStringLiteral("  "));
        Module_Users::Load_User_Picture(pin, Image_User_Sel[row], back);
    }

    const QFrame* last = Shape_User_Sel.back();
    const int height = count > 0 ? last->y() + last->height() + 20 : 20;
    Picture_User_Sel->setGeometry(0, 0, Picture_User_Sel->width(), height);
    if (height > Picture_Back->height()) {
        Scroll1->Set_Max(height - Picture_Back->height());
        Scroll1->Set_Value(0);
        Scroll1->show();
    } else {
        Scroll1->hide();
    }
}

void Form_Sel_User::Scroll_Rows() {
    if (Scroll1->isVisible()) Picture_User_Sel->move(0, -Scroll1->Value());
}

bool Form_Sel_User::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (size_t i = 0; i < Label_User_Sel_Over.size(); ++i) {
            if (watched != Label_User_Sel_Over[i]) continue;
            if (mouse->button() == Qt::LeftButton) {
                Module_Users::Users().Selected_User_Index = static_cast<int>(i);
                accept();
            } else if (mouse->button() == Qt::RightButton) {
                Right_Clicked_Row = static_cast<int>(i);
                MNU_Fast->popup(mouse->globalPosition().toPoint());
            }
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == Picture_New || watched == Label_New_Name || watched == Image_New_Ico)) {
        QTimer::singleShot(0, this, [this] { Create_User(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Form_Sel_User::Create_User() {
    if (Module_Users::Admin_Password_Passed(true)) Module_Users::Show_User_New();
}

void Form_Sel_User::Remove_User() {
    const QString pin = Module_Users::User_Pin_At(Right_Clicked_Row);
    if (!pin.isEmpty() && pin == State().User.PIN) {
        Module_Users::Show_Message(
            QStringLiteral("Error,"),
            {QStringLiteral("You cannot delete a user profile while it is in use."),
             QStringLiteral("You can log in as Admin to control all user files.")},
            4);
        return;
    }
    if (pin.isEmpty()) {
        Module_Users::Show_Message(QStringLiteral("Error,"),
                                   {QStringLiteral("An unexpected error occurred.")}, 2);
        return;
    }
    if (!Module_Users::Admin_Password_Passed(true)) return;
    const QString answer = Module_Call_Server::Remove_Col(pin);
    if (answer == QLatin1String("-1")) return;
    if (answer != QLatin1String("0")) {
        Module_Users::Show_Message(QStringLiteral("Error,"), {answer}, 2);
        return;
    }
    (void)Module_Files::Delete_Folder(Module_Users::Users_Folder() + pin);
    Load_Users();
    Module_Users::Show_Message(QStringLiteral("Done,"),
                               {QStringLiteral("User profile has been deleted.")}, 1);
}

namespace Module_Users {

int Show_Sel_User() {
    Users().Selected_User_Index = -1;
    Form_Sel_User window(QApplication::activeWindow());
    window.Show_New();
    window.Load_Users();
    window.exec();
    return Users().Selected_User_Index;
}

}  // namespace Module_Users
