#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "core/app_state.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"
#include "web_fixture.h"

using namespace Module_Call_Server;

namespace {
using Post_Request_Test = Web_Test;

// Every awkward character a value can hold.
const QString Awkward = QStringLiteral("a&b=c+d%20e?f \"q\" 'x'  Ωλ نامه 漢字 #;/\\");
}  // namespace

TEST_F(Post_Request_Test, Sends_The_Form_Body_With_The_Time_Zone_And_Both_Headers) {
    struct Case {
        const char* what;
        QString vostid, zone, query;
        QString path;
        QByteArray body;
    } cases[] = {
        {"keys", "1000", "Asia/Tehran", "Set_Login_PW.php?vostid=1000&pw=up-1",
         "/ServerFunctions/2_post/Set_Login_PW.php", "vostid=1000&pw=up-1&timezone=Asia%2FTehran"},
        {"no question mark", "1000", "Asia/Tehran", "library_get_list.php",
         "/ServerFunctions/2_post/library_get_list.php", "timezone=Asia%2FTehran"},
        {"no zone", "1000", "", "waiting/waiting_get_pw.php?vostid=1000",
         "/ServerFunctions/2_post/waiting/waiting_get_pw.php", "vostid=1000"},
        {"no zone, no question mark", "1000", "", "library_get_list.php",
         "/ServerFunctions/2_post/library_get_list.php", ""},
        {"no account", "", "Europe/London", "SendAuthCode.php?vostid=",
         "/ServerFunctions/2_post/SendAuthCode.php", "vostid=&timezone=Europe%2FLondon"},
        {"the first ? splits", "1000", "", "x.php?a=1?b&c", "/ServerFunctions/2_post/x.php",
         "a=1?b&c"},
    };
    Service.Set_Reply("x.php", 200, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State().Settings.vostid = c.vostid;
        State().Settings.time_zone = c.zone;
        Forget();
        QString status;
        Post_Request(c.query, status);
        EXPECT_EQ(status, "200");
        const Web_Service_Double::Request r = Service.Last();
        EXPECT_EQ(r.Method, "POST");
        EXPECT_EQ(r.Path, c.path);
        EXPECT_EQ(r.Body, c.body);
        EXPECT_EQ(r.Headers.value("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(r.Headers.value("user-agent"), "vostrika." + c.vostid);
        EXPECT_FALSE(r.Headers.contains("expect"));
    }
}

TEST_F(Post_Request_Test, Status_And_Body_Come_Back_And_A_Failed_Transfer_Leaves_Status_As_Given) {
    Service.Set_Reply("p.php", 404, "gone");
    QString status;
    EXPECT_EQ(Post_Request("p.php?a=1", status), "gone");
    EXPECT_EQ(status, "404");

    Service.Set_Reply("p.php", 200, "Ωλ ok");
    EXPECT_EQ(Post_Request("p.php", status), "Ωλ ok");
    EXPECT_EQ(status, "200");

    Stop_Server();
    status = "as given";
    EXPECT_EQ(Post_Request("p.php", status), "");
    EXPECT_EQ(status, "as given");
}

TEST_F(Post_Request_Test, A_Reply_Forced_On_The_Nth_Request_Leaves_The_Others_As_Served) {
    Service.Set_Reply("p.php", 200, "usual");
    Service.Set_Reply_On("p.php", 2, 500, "second");
    Service.Set_Reply_On("p.php", 3, 200, "third");
    QString status;
    QStringList got;
    for (int i = 0; i < 4; ++i) got += Post_Request("p.php", status) + "/" + status;
    EXPECT_EQ(got, QStringList({"usual/200", "second/500", "third/200", "usual/200"}));

    Service.Set_Reply_On("p.php", 1, 403, "once");
    Service.Clear_Replies();
    EXPECT_EQ(Post_Request("p.php", status), "not found");
}

TEST_F(Post_Request_Test, Awkward_Values_Arrive_Intact) {
    // Through the encoder into a hand-built query, and through wrappers of each kind of
    // value: a plain one, one taken unchanged, one in the URL-safe stored form.
    QString status;
    Post_Request("p.php?a=" + Form_Encode(Awkward) + "&b=" + Form_Encode("x"), status);
    EXPECT_EQ(Service.Last().Form_Keys(), (QStringList{"a", "b", "timezone"}));
    EXPECT_EQ(Service.Last().Value("a"), Awkward);

    EXPECT_EQ(Set_Login_PW(Awkward), "0");
    EXPECT_EQ(Service.Last().Value("l_pw"), Awkward);
    EXPECT_EQ(Service.Snapshot().Login_PW, Awkward);

    EXPECT_EQ(Waiting_Set_PW(Awkward), "0");
    EXPECT_EQ(Service.Snapshot().W_PW, Awkward);

    EXPECT_EQ(Send_Error_Report(Awkward), "error: no data");  // no Info.KV1 yet
    Root.Put("Info.KV1", "<vostid>1000</vostid>\r\n");
    EXPECT_EQ(Send_Error_Report(Awkward), "0");
    EXPECT_EQ(Service.Snapshot().Error_Reports, QStringList{Awkward});

    State().Settings.time_zone = Awkward;
    Post_Request("p.php", status);
    EXPECT_EQ(Service.Last().Value("timezone"), Awkward);
}

TEST_F(Post_Request_Test, A_Server_That_Never_Answers_Fails_Within_The_Receive_Time_Out) {
    State().Settings.http_receive = 700;
    Service.Set_Never_Answer(true);
    QElapsedTimer clock;
    clock.start();
    QString status;
    EXPECT_EQ(Post_Request("waiting/waiting_get_pw.php?vostid=1000", status), "");
    const qint64 took = clock.elapsed();
    EXPECT_EQ(status, "");
    EXPECT_GE(took, 650);
    EXPECT_LT(took, 700 + 1000);
    EXPECT_EQ(Service.Count(), 1);  // the request did arrive

    // A wrapper turns that into its failure text, within the same time.
    clock.restart();
    EXPECT_EQ(Waiting_Get_PW(), "error: ");
    EXPECT_LT(clock.elapsed(), 700 + 1000);
    Service.Set_Never_Answer(false);
}

TEST_F(Post_Request_Test, A_Request_With_Events_Keeps_The_Interface_Running) {
    State().Settings.http_receive = 400;
    Service.Set_Never_Answer(true);
    for (const bool do_events : {false, true}) {
        SCOPED_TRACE(do_events);
        bool fired = false;
        QTimer::singleShot(50, [&] { fired = true; });
        QString status;
        Post_Request("p.php", status, do_events);
        EXPECT_EQ(fired, do_events);
        QCoreApplication::processEvents();
        EXPECT_TRUE(fired);
    }
    Service.Set_Never_Answer(false);
}

TEST_F(Post_Request_Test, The_Probe_Reaches_Its_Own_Address_Only) {
    EXPECT_TRUE(Module_Check::Is_Internet_Connected());
    Go_Offline();
    EXPECT_FALSE(Module_Check::Is_Internet_Connected());
    Web_State().Probe_Address = "file:///etc/passwd";
    EXPECT_FALSE(Module_Check::Is_Internet_Connected());
    EXPECT_EQ(Service.Count(), 0);  // a connection only, no request
}

TEST(Practice_Settings_Server, The_Built_In_Address_Is_The_Vendors_Service) {
    const Practice_Settings s;
    EXPECT_EQ(s.server_url, "https://www.vostrika.com/");
}
