#include "main_window/form_main.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/form_clock.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main_parts.h"
#include "main_window/module_main_layout.h"
#include "main_window/module_noti.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"

using namespace Main_Parts;
using Main_Forms::Busy;
using Main_Forms::Fill;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Main_Forms::Set_Text_Colour;
using Module_GDI::Win_Color;
using Module_LNG::Translate;

void Form_Main::Form_Resize_Fun() {
    namespace L = Module_Main_Layout;
    L::Layout_Input in;
    in.W = width();
    in.H = height();
    in.Outer_Width = frameGeometry().width();
    const QScreen* s = screen();
    in.Screen_Width = s ? s->geometry().width() : in.Outer_Width;
    in.Right_To_Left = Module_LNG::LNG_Right_To_Left();
    in.DB_Open = !Module_DB::Current_DB().DB_Pin.isEmpty();
    in.Clock_Shown = State().User.Main_Clock_Show;
    in.Side_Menu_Visible = Picture_Settings->isVisibleTo(this);
    in.Clock = Picture_Clock->size();
    in.Title = Label_Title->sizeHint();
    in.Splash_Icon = Image_Splash_Icon->size();
    in.Splash_Stat = Label_Splash_Stat->sizeHint();
    in.Splash_URL = Label_Splash_URL->sizeHint();
    in.Splash_Continue = Label_Splash_Continue->sizeHint();
    in.Splash_Right = Label_Splash_Right->sizeHint();
    in.Login_Admin = Label_User_Login_Admin->sizeHint();
    in.User_Sel_Show = Label_User_Sel_Show->sizeHint();
    in.DB_NO_Image = Image_DB_NO->size();
    in.DB_NO_Label = Label_DB_NO->sizeHint();
    in.DB_NO_URL = Label_DB_NO_URL->sizeHint();
    in.Date_Show = QSize(Picture_Clock->width(), Label_Date_Show->sizeHint().height());
    in.User_Sel_Height = Picture_User_Sel->height();
    in.Noti_List_Height = Picture_Noti_List->height();
    in.Noti_List_Shown = Picture_Noti_List->isVisibleTo(Picture_Noti);
    const L::Layout out = L::Main_Layout(in);

    Place(Picture_Top, out.Top);
    Place(Label_Title, out.Title);
    Place(Picture_Icons, out.Icons);
    Place(Picture_Settings, out.Settings);
    Show(Picture_Settings, out.Settings_Visible);
    Place(Picture_All, out.All);
    Place(Picture_Noti, out.Noti);
    Place(Picture_App, out.App);
    Place(Picture_Waiting, out.Waiting);
    Show(Picture_App, out.App_Visible);
    Show(Picture_Waiting, out.Waiting_Visible);
    Place(Picture_Clock, out.Clock);
    Place(Label_Date_Show, out.Date_Show);
    Show(Picture_Clock, out.Clock_Visible);
    Show(Label_Date_Show, out.Clock_Visible);
    Place(Picture_Noti_Logo_Frame, out.Noti_Logo_Frame);
    Place(Picture_Noti_List, out.Noti_List);
    Place(Picture_Splash_Over, out.Splash);
    Place(Image_Splash_Icon, out.Splash_Icon);
    Place(Label_Splash_Stat, out.Splash_Stat);
    Place(Label_Splash_URL, out.Splash_URL);
    Place(Label_Splash_Continue, out.Splash_Continue);
    Place(Label_Splash_Right, out.Splash_Right);
    Place(Label_User_Login_Admin, out.Login_Admin);
    Place(Picture_User_Sel_Frame, out.User_Sel_Frame);
    Place(Picture_User_Sel, out.User_Sel);
    Place(Label_User_Sel_Show, out.User_Sel_Show);
    Place(Image_DB_NO, out.DB_NO_Image);
    Place(Label_DB_NO, out.DB_NO_Label);
    Place(Label_DB_NO_URL, out.DB_NO_URL);
    // The bar's full width; a database load draws its share of it.
    const QRect bar = out.Splash_PRG;
    if (Label_Splash_PRG->pos() != bar.topLeft() || Label_Splash_PRG->height() != bar.height())
        Place(Label_Splash_PRG, bar);
    Picture_Splash_Over->raise();
}

void Form_Main::Set_Loading_Progress(double fraction) {
    const int full = Label_Splash_Stat->width() + 40;
    Label_Splash_PRG->resize(Module_Main_Layout::Nearest(full * std::clamp(fraction, 0.0, 1.0)),
                             Label_Splash_PRG->height());
}

void Form_Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize_Fun();
}

void Form_Main::Timer_Resize_Tick() {
    if (size() != Last_Size) {
        Last_Size = size();
        Form_Resize_Fun();
    }
    const QString stamp = Module_Noti::Noti().Noti_Stamp;
    if (isVisible() && stamp != Last_Noti_Stamp) {
        Last_Noti_Stamp = stamp;
        if (stamp != Noti_Drawn_Stamp) Refresh_Noti();
    }
    const Current_Database& db = Module_DB::Current_DB();
    if (Label_DB_Name->text() == db.DB_Name) return;
    Label_DB_Name->setText(db.DB_Name);
    const struct {
        const char* Kind;
        qint64 Colour;
        const char* Tip;
    } kinds[] = {{"local", 8421504, "Local database"},
                 {"cloud", 8388608, "Cloud database"},
                 {"related", 32896, "Remote database"}};
    for (const auto& k : kinds) {
        if (db.DB_Type != QLatin1String(k.Kind)) continue;
        Set_Text_Colour(Label_DB_Name, Win_Color(k.Colour));
        Label_DB_Name->setProperty("lng_tip", QString::fromLatin1(k.Tip));
        Label_DB_Name->setToolTip(Translate(QString::fromLatin1(k.Tip)));
    }
}
