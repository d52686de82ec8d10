#include "users_settings/form_settings_server.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "ui_common/form_controls.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/settings_pages.h"

Form_Settings_Server::Form_Settings_Server(QWidget* parent)
    : Settings_Page(parent, "Form_Settings_Server", "Server") {
    namespace P = Module_Settings_Pages;
    Combo_HTTP = new QComboBox(this);
    Combo_HTTP->setObjectName(QStringLiteral("Combo_HTTP"));
    const auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        Module_Fun::Number_Box(e);
        return e;
    };
    Text_Http_Resolve = box("Text_Http_Resolve");
    Text_Http_Connect = box("Text_Http_Connect");
    Text_Http_Send = box("Text_Http_Send");
    Text_Http_Receive = box("Text_Http_Receive");
    Add_Row("HTTP:", Combo_HTTP);
    Add_Row("Http time out (Resolve)", Text_Http_Resolve, "(default 0 ms)");
    Add_Row("Http time out (Connect)", Text_Http_Connect, "(default 60000 ms)");
    Add_Row("Http time out (Send)", Text_Http_Send, "(default 30000 ms)");
    Add_Row("Http time out (Receive)", Text_Http_Receive, "(default 30000 ms)");
    Finish_Rows();

    Translate_Form();
    const Practice_Settings& s = State().Settings;
    Text_Http_Resolve->setText(QString::number(s.http_resolve));
    Text_Http_Connect->setText(QString::number(s.http_connect));
    Text_Http_Send->setText(QString::number(s.http_send));
    Text_Http_Receive->setText(QString::number(s.http_receive));
    Combo_HTTP->addItem(QString::fromLatin1(P::Protocol_Default));
    Combo_HTTP->addItem(QString::fromLatin1(P::Protocol_Other));
    Combo_HTTP->setCurrentIndex(P::Protocol_Index(s.http_protocol));
}

void Form_Settings_Server::Save() {
    namespace P = Module_Settings_Pages;
    Practice_Settings& s = State().Settings;
    s.http_resolve = P::Http_Timeout(Text_Http_Resolve->text(), 0);
    s.http_send = P::Http_Timeout(Text_Http_Send->text(), 30000);
    s.http_receive = P::Http_Timeout(Text_Http_Receive->text(), 30000);
    s.http_connect = P::Http_Timeout(Text_Http_Connect->text(), 60000);
    s.http_protocol = QString::fromLatin1(Combo_HTTP->currentIndex() == 1 ? P::Protocol_Other
                                                                          : P::Protocol_Default);
    if (!P::Write_Settings()) return;
    Module_Fun::Load_Info_Settings();
    Module_Users::Set_Busy(false);
    accept();
}

namespace Module_Users {

void Show_Settings_Server() {
    Form_Settings_Server window(QApplication::activeWindow());
    window.exec();
}

}  // namespace Module_Users
