/*
 * Fills in the user settings window as far as saving needs, and in a second step saves and waits
 * for the window to hide, which counts as the end of the save.
 */
#include "language_settings.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ui_test_support.h"
#include "users_settings/form_set_user.h"
#include "users_settings/module_users.h"

std::unique_ptr<Form_Set_User> Choose_Language(const QString& user_pin, const QString& code) {
    auto w = std::make_unique<Form_Set_User>();
    w->setWindowModality(Qt::NonModal);
    w->Label_User_IN->setText(user_pin);
    w->show();
    Form_Set_User* shown = w.get();
    EXPECT_TRUE(Wait_Until([shown] { return shown->Prepared; }));
    const QString email = QStringLiteral("demo@smile.example");
    // The code is worked out from the same address and PIN the window holds, so the two agree.
    w->Text_Email->setText(email);
    w->Text_Email_Confirm->setText(Module_Users::Email_Auth_Code(email, user_pin));
    // The codes stand beside the names in the window's own list.
    const int index = int(w->List_Lng_Code.indexOf(code));
    EXPECT_GE(index, 0) << code.toStdString();
    // EXPECT_GE only records the failure, so the return is what keeps a negative index from the
    // combo box.
    if (index < 0) return nullptr;
    w->Combo_LNG->setCurrentIndex(index);
    return w;
}

void Save_Language(const QString& user_pin, const QString& code) {
    const auto w = Choose_Language(user_pin, code);
    ASSERT_NE(w, nullptr);
    w->Save();
    ASSERT_TRUE(Wait_Until([&w] { return !w->isVisible(); }));
}
