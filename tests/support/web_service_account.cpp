/*
 * Copies the double's current account id and upload password into the shared settings once, so a
 * password the double changes later does not reach them by itself.
 */
#include "web_service_account.h"

#include "core/app_state.h"
#include "web_client/web_client_state.h"
#include "web_service_double.h"

void Use_Service_Account(const Web_Service_Double& service) {
    Practice_Settings& s = State().Settings;
    const Web_Service_Double::Service_State account = service.Snapshot();
    s.vostid = account.Vostid;
    s.upload_pw = account.Upload_PW;
    s.http_connect = 3000;
    s.http_receive = 3000;
    service.Use_As_Server();
    Web_Client_State& w = Web_State();
    w.Probe_Address = service.Base_Url();
    w.Warning_Box = [](const QString&) {};
}
