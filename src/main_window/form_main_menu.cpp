#include "main_window/form_main.h"

#include <QKeyEvent>
#include <QLabel>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main_parts.h"
#include "main_window/main_window_state.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"
#include "users_settings/key_codes.h"

using namespace Main_Parts;
using Main_Forms::Busy;
using Main_Forms::Fill;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Main_Forms::Set_Text_Colour;
using Module_GDI::Win_Color;
using Module_LNG::Translate;

void Form_Main::Build_Side_Menu() {}

void Form_Main::Set_Items() {
    const Current_Database& db = Module_DB::Current_DB();
    if (Label_DB_Name->text() != db.DB_Name) Label_DB_Name->setText(db.DB_Name);
}

void Form_Main::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift && event->modifiers() == Qt::ShiftModifier) Shift_Held = true;
    if (Main_State().Main_Window_Locked) {
        Unlock_Main();
        return;
    }
    // The user's lock key, while nothing covers the window.
    const Current_User& u = State().User;
    if (u.Lock_Key_Code != 0 && !Picture_Splash_Over->isVisible() &&
        Module_Users::Win_Key_Code(event->key(), event->modifiers().testFlag(Qt::KeypadModifier)) ==
            u.Lock_Key_Code &&
        Module_Users::Win_Shift_Mask(event->modifiers()) == u.Lock_Key_Shift) {
        Lock_Main();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form_Main::keyReleaseEvent(QKeyEvent* event) {
    Shift_Held = false;
    QWidget::keyReleaseEvent(event);
}
