#include "main_window/form_main.h"

#include <QLabel>

#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main_parts.h"
#include "main_window/main_window_state.h"
#include "main_window/module_noti.h"
#include "ui_common/form_controls.h"

using namespace Main_Parts;
using Main_Forms::Busy;
using Main_Forms::Fill;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Main_Forms::Set_Text_Colour;
using Module_GDI::Win_Color;
using Module_LNG::Translate;

void Form_Main::Build_Noti() {}

void Form_Main::Noti_Refresh_Click() {}

void Form_Main::Refresh_Noti() {
    for (QWidget* w : Noti_Items) delete w;
    Noti_Items.clear();
    const Noti_State& n = Module_Noti::Noti();
    const int count = Module_Noti::Noti_Count();
    Noti_Drawn_Stamp = n.Noti_Stamp;
    if (count == 0) {
        Picture_Noti_List->hide();
        Picture_Noti_Logo_Frame->show();
        Form_Resize_Fun();
        return;
    }
    int bottom = 0;
    for (int i = 0; i < count; ++i) {
        const int top = i * (20 + 30);
        QLabel* icon = Picture(Picture_Noti_List, "Image_Noti_Item", 20, 20);
        icon->move(45, top);
        Module_Fun::Load_Theme_Picture(n.Noti_Icon.List(i), icon, Side_Back);
        QLabel* text = Plain_Label(Picture_Noti_List, "Label_Noti");
        text->setText(n.Noti_Text.List(i).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        text->setProperty("noti_id", n.Noti_ID.List(i));
        Set_Text_Colour(text, Win_Color(n.Noti_Color.List(i).toLongLong()));
        if (n.Noti_Kind.List(i) != QLatin1String("0")) text->setCursor(Qt::PointingHandCursor);
        text->adjustSize();
        text->move(72, top);
        const QString id = n.Noti_ID.List(i);
        On_Click(text, [this, id] { Open_Noti(id); });
        icon->show();
        text->show();
        Noti_Items << icon << text;
        bottom = top + text->height();
    }
    Picture_Noti_List->resize(Picture_Noti_List->width(), bottom + 8);
    Picture_Noti_List->show();
    Picture_Noti_Logo_Frame->hide();
    Form_Resize_Fun();
}

void Form_Main::Open_Noti(const QString& id) {
    const int i = Module_Noti::Noti_Index_Of(id);
    const bool link = i >= 0 && Module_Noti::Noti().Noti_Kind.List(i) == QLatin1String("6");
    if (link) Busy(true);
    (void)Module_Noti::Noti_Open(id);
    if (link) {
        Module_Start::Start_Wait(0.7, false);
        Busy(false);
    }
    Module_Start::Start_Wait(1, false);
    Refresh_Noti();
}
