#include "main_window/form_main.h"

#include <QLabel>
#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/form_clock.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main_parts.h"
#include "ui_common/form_controls.h"
#include "ui_common/theme_run_script.h"

namespace {

QString Clock_Style() {
    const QString style = State().User.Main_Clock_Style;
    return style.isEmpty() ? QStringLiteral("arabic numbers") : style;
}

}  // namespace

using namespace Main_Parts;
using Main_Forms::Busy;
using Main_Forms::Fill;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Main_Forms::Set_Text_Colour;
using Module_GDI::Win_Color;
using Module_LNG::Translate;

void Form_Main::Translate_Form() {
    setWindowTitle(Translate(QStringLiteral("Vostrika")));
    Main_Forms::Translate_Labels(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString tip = w->property("lng_tip").toString();
        if (!tip.isEmpty()) w->setToolTip(Translate(tip));
    }
    const Qt::LayoutDirection direction =
        Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() != direction) setLayoutDirection(direction);
    Form_Resize_Fun();
}

void Form_Main::Reset_Default_LNG() {
    Module_LNG::Translation_Off(true);
    Translate_Form();
}

void Form_Main::Load_Theme(bool force) {
    if (!force && Theme_Applied) return;
    Module_Theme::Theme_Run_Script(this, QStringLiteral("load"));
    Fill(this, Window_Back);
    Fill(Picture_Settings, Side_Back);
    Fill(Picture_Top, Top_Back);
    Fill(Picture_Icons, Top_Back);
    Fill(Picture_All, Window_Back);
    Fill(Picture_App, Panel_Back);
    Fill(Picture_Noti, Side_Back);
    for (QWidget* w :
         {Picture_Noti_Logo_Frame, static_cast<QWidget*>(Picture_Noti_Logo_IMG), Picture_Noti_List})
        Fill(w, Side_Back);
    Fill(Picture_Waiting, Panel_Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("lock_white"), Image_Noti_Lock, Top_Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("reload_white"), Image_Noti_Refresh, Top_Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("server_gray"), Image_Http_Status, Top_Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("wifi_gray"), Image_Wifi_Status, Top_Back);
    Picture_Clock->Set_Face(QStringLiteral("clock_") + Clock_Style(), Side_Back);
    if (isVisible()) Theme_Applied = true;
}

void Form_Main::Theme_Reset() {
    Module_Theme::Theme_Run_Script(this, QStringLiteral("reset"));
}
