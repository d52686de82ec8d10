/*
 * Checks how the practice settings travel between memory and the sealed file Info.KV1. Tests fill
 * the settings or write a file by hand, call Load_Info_Settings or Save_Info_Settings, and compare
 * fields, file bytes and the messages shown. Settings, hooks and the data root are reached through
 * global accessors, so a test resets the settings in memory before a load that must prove its
 * values came from the file. Catalogues are kept in parallel columns, where one index across the
 * lists makes one record, and stored as delimited text with the free text in Base64. Several tests
 * save once to get the normal form of a file and then require later saves to match it byte for
 * byte.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include "core/app_state.h"
#include "core/core_hooks.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_io_values.h"
#include "core/module_settings.h"
#include "temp_data_root.h"

using namespace Module_Fun;

namespace {

// Base64 uses none of the separators of the records, so free text in this form can hold a
// semicolon, a comma or a number sign without splitting its record.
QString Stored(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// Copies a column in order, so that one comparison checks its length, its values and their
// positions together.
QStringList Items(const Class_My_List& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

// A data root whose Info.KV1 is written from element text, sealed or not; messages shown
// through the plain message box are collected.
class Info_File : public ::testing::Test {
  protected:
    // Set before the test body runs, so that messages from loading land in the list, where a test
    // can require exact texts or none.
    void SetUp() override {
        State().Plain_Message = [this](const QString& text) { Messages << text; };
    }
    // Builds a file the loader accepts: header, contents and a valid seal. Seal_Hash removes line
    // breaks, so the body cannot bring any into the file. A failed assertion here ends only this
    // helper and marks the test as failed; the calling test runs on.
    void Put_Sealed(const QString& body) {
        ASSERT_TRUE(Module_IO::Write_File(
            root.File("Info.KV1"),
            Seal_Hash("<file_type>vostrika_info</file_type><file_version>1</file_version>"
                      "<contents>" +
                      body + "</contents>"),
            false));
    }
    // A reference to the live settings. Assigning a fresh Practice_Settings resets the object in
    // place, so references taken earlier see the new values and those of later loads.
    Practice_Settings& S() { return State().Settings; }

    // GoogleTest makes a new fixture object for each test, so each gets its own root and an empty
    // message list.
    Temp_Data_Root root;
    QStringList Messages;
};

// Numbers are chosen inside their accepted ranges and the protocol is a known one, since a load
// would replace other values and the comparison would fail for the wrong reason.
TEST_F(Info_File, Round_Trip_Of_Every_Element) {
    Practice_Settings& s = S();
    s.vostid = "55";
    s.name = "Smile Clinic";
    s.email = "desk@example.org";
    s.phone = "+20 2 555 0100";
    s.country = "Egypt";
    s.upload_pw = "up-pw";
    s.w_vost_id = "77";
    s.w_pw = "wait-pw";
    s.admin_hsh = Module_Hash::Hash_Text("secret", "");
    s.auth_code = Module_Hash::Hash_Text("code", "");
    s.mobile_country_code = "20";
    s.mobile_country_code_start_with = "01";
    s.main_look_for_timer_delay = 350;
    s.time_zone = "Africa/Cairo";
    s.currency = QString::fromUtf8("ج.م");
    s.msg_auto_hide_delay = 4500;
    // The blanks around this value are not kept: it is expected back as the bare word.
    s.login_pw = "  reception ";
    s.http_connect = 1000;
    s.http_receive = 2000;
    s.http_resolve = 3000;
    s.http_send = 4000;
    s.http_protocol = "WinHttp.WinHttpRequest.5.1";
    s.backup_start_at_startup = "0";
    s.backup_local_path = "/srv/backups/clinic one";
    // One procedure in the order of the stored record. Only the name is stored in Base64, so only
    // the name may hold the two separators here.
    const QStringList proc = {"Crown #1; test", "12.5", "0", "1", "to", "lab-9", "3", "1", "101"};
    Class_My_List* proc_cols[] = {
        &s.Proc_Name_List,      &s.Proc_Price_List,       &s.Proc_Price_For_All_List,
        &s.Proc_LAB_List,       &s.Proc_LAB_Way_List,     &s.Proc_LAB_ID_List,
        &s.Proc_LAB_Price_List, &s.Proc_LAB_For_All_List, &s.Proc_Show_In_List};
    // One item goes into each column, so index 0 describes a single procedure across all nine.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(proc_cols[i]->AddItem(proc[i]));
    // The name and the message are the encoded fields of a laboratory. The line feed and both
    // separators in the message must come back, though the file itself may hold no line feed but
    // its last.
    const QStringList lab = {QString::fromUtf8("مختبر النور"), "lab-9", "0123", "lab@example.org",
                             "Dear lab,\nplease send #1; today"};
    Class_My_List* lab_cols[] = {&s.LAB_Name_List, &s.LAB_ID_List, &s.LAB_Phone_List,
                                 &s.LAB_Email_List, &s.LAB_MSG_List};
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(lab_cols[i]->AddItem(lab[i]));
    // Diseases are separated by commas in the file, so this one comes back as a single item only
    // because each item is encoded.
    ASSERT_TRUE(s.Disease_List.AddItem("asthma, severe"));
    ASSERT_TRUE(s.Disease_List.AddItem("diabetes"));
    // Payers swap the separators: a number sign stands between records and a semicolon between
    // fields. The identifier is stored plain, while name and e-mail carry separators here and so
    // have to be encoded.
    const QStringList payer = {"p1", "Insurer; Ltd", "0100", "0200", "pay#er@example.org"};
    Class_My_List* payer_cols[] = {&s.Payer_ID_List, &s.Payer_Name_List, &s.Payer_Mobile_List,
                                   &s.Payer_Telephone_List, &s.Payer_Email_List};
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(payer_cols[i]->AddItem(payer[i]));
    ASSERT_TRUE(s.Pay_Method_List.AddItem("Card"));
    ASSERT_TRUE(s.Pay_Method_List.AddItem("Cash"));
    ASSERT_TRUE(Save_Info_Settings());

    const QByteArray bytes = root.Get("Info.KV1");
    EXPECT_TRUE(
        bytes.startsWith("<file_type>vostrika_info</file_type><file_version>1</file_version>"
                         "<contents><vostid>55</vostid><name>"));
    EXPECT_TRUE(bytes.endsWith("</hash>\r\n"));
    // The only line break is the final CR LF. Another LF inside would mean that the message above
    // was stored unencoded.
    EXPECT_EQ(bytes.count('\n'), 1);
    EXPECT_EQ(bytes.count('\r'), 1);

    // Without this reset the comparisons below could pass on values left in memory, even if the
    // load read nothing.
    State().Settings = Practice_Settings();
    Load_Info_Settings();
    EXPECT_TRUE(Messages.isEmpty());
    const Practice_Settings& r = S();
    EXPECT_EQ(r.vostid, "55");
    EXPECT_EQ(r.name, "Smile Clinic");
    EXPECT_EQ(r.email, "desk@example.org");
    EXPECT_EQ(r.phone, "+20 2 555 0100");
    EXPECT_EQ(r.country, "Egypt");
    EXPECT_EQ(r.upload_pw, "up-pw");
    EXPECT_EQ(r.w_vost_id, "77");
    EXPECT_EQ(r.w_pw, "wait-pw");
    EXPECT_EQ(r.admin_hsh, Module_Hash::Hash_Text("secret", ""));
    EXPECT_EQ(r.auth_code, Module_Hash::Hash_Text("code", ""));
    EXPECT_EQ(r.mobile_country_code, "20");
    EXPECT_EQ(r.mobile_country_code_start_with, "01");
    EXPECT_EQ(r.main_look_for_timer_delay, 350);
    EXPECT_EQ(r.time_zone, "Africa/Cairo");
    EXPECT_EQ(r.currency, QString::fromUtf8("ج.م"));
    EXPECT_EQ(r.msg_auto_hide_delay, 4500);
    EXPECT_EQ(r.login_pw, "reception");
    EXPECT_EQ(r.http_connect, 1000);
    EXPECT_EQ(r.http_receive, 2000);
    EXPECT_EQ(r.http_resolve, 3000);
    EXPECT_EQ(r.http_send, 4000);
    EXPECT_EQ(r.http_protocol, "WinHttp.WinHttpRequest.5.1");
    EXPECT_EQ(r.backup_start_at_startup, "0");
    EXPECT_EQ(r.backup_local_path, "/srv/backups/clinic one");
    const Class_My_List* rproc[] = {
        &r.Proc_Name_List,      &r.Proc_Price_List,       &r.Proc_Price_For_All_List,
        &r.Proc_LAB_List,       &r.Proc_LAB_Way_List,     &r.Proc_LAB_ID_List,
        &r.Proc_LAB_Price_List, &r.Proc_LAB_For_All_List, &r.Proc_Show_In_List};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Items(*rproc[i]), QStringList{proc[i]}) << i;
    const Class_My_List* rlab[] = {&r.LAB_Name_List, &r.LAB_ID_List, &r.LAB_Phone_List,
                                   &r.LAB_Email_List, &r.LAB_MSG_List};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Items(*rlab[i]), QStringList{lab[i]}) << i;
    EXPECT_EQ(Items(r.Disease_List), (QStringList{"asthma, severe", "diabetes"}));
    const Class_My_List* rpayer[] = {&r.Payer_ID_List, &r.Payer_Name_List, &r.Payer_Mobile_List,
                                     &r.Payer_Telephone_List, &r.Payer_Email_List};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Items(*rpayer[i]), QStringList{payer[i]}) << i;
    EXPECT_EQ(Items(r.Pay_Method_List), (QStringList{"Card", "Cash"}));
}

// An empty value writes no element at all, and a missing element is read as its default, so a
// setting that has a default cannot be stored as deliberately empty.
TEST_F(Info_File, Empty_Values_Come_Back_As_Their_Defaults) {
    S().vostid = "55";
    S().w_vost_id = "";
    S().backup_start_at_startup = "";
    S().mobile_country_code_start_with = "";
    S().http_protocol = "";
    ASSERT_TRUE(S().Proc_Name_List.AddItem("Only"));
    ASSERT_TRUE(S().LAB_Name_List.AddItem("Lab"));
    // The other laboratory columns need an item at the same index, even an empty one, to stay
    // level with the name.
    for (Class_My_List* c :
         {&S().LAB_ID_List, &S().LAB_Phone_List, &S().LAB_Email_List, &S().LAB_MSG_List})
        ASSERT_TRUE(c->AddItem(""));
    ASSERT_TRUE(Save_Info_Settings());
    const QString text = QString::fromUtf8(root.Get("Info.KV1"));
    for (const char* absent : {"<w_vost_id>", "<disease>", "<fin>", "<payment_methods>", "<name>",
                               "<backup_start_at_startup>", "<currency>", "<http_protocol>"})
        EXPECT_FALSE(text.contains(absent)) << absent;

    Practice_Settings& s = S();
    s = Practice_Settings();
    // A value that is neither empty nor the default shows that the load really assigns 09 and does
    // not just leave the field alone.
    s.mobile_country_code_start_with = "x";
    Load_Info_Settings();
    // The second account has no value of its own and takes over the first one, 55.
    EXPECT_EQ(s.w_vost_id, "55");
    EXPECT_EQ(s.backup_start_at_startup, "1");
    EXPECT_EQ(s.mobile_country_code_start_with, "09");
    EXPECT_EQ(s.http_protocol, "MSXML2.ServerXMLHTTP");
    EXPECT_EQ(s.Disease_List.ListCount(), 43);
    EXPECT_EQ(Items(s.Pay_Method_List), QStringList{"Cash"});
    EXPECT_EQ(s.Payer_ID_List.ListCount(), 0);
}

TEST_F(Info_File, Numbers_And_Choices_Are_Checked_On_Reading) {
    // The two delays fall back to their default when out of range: 1 to 2000 with 200, and 1000 to
    // 10000 with 3000. The http times are cut to 100000 when larger, so 250000 becomes 100000, but
    // a negative one gives the default of its element. Text that is not wholly a number, such as
    // 12abc, also gives the default, while blanks around a number are allowed.
    struct Case {
        const char* element;
        const char* value;  // nullptr: element absent
        int expected;
    } cases[] = {
        {"main_look_for_timer_delay", "2000", 2000},
        {"main_look_for_timer_delay", "1", 1},
        {"main_look_for_timer_delay", "2001", 200},
        {"main_look_for_timer_delay", "0", 200},
        {"main_look_for_timer_delay", "abc", 200},
        {"main_look_for_timer_delay", "12abc", 200},
        {"main_look_for_timer_delay", nullptr, 200},
        {"main_look_for_timer_delay", "300.5", 300},  // halves to even
        {"main_look_for_timer_delay", "301.5", 302},
        {"main_look_for_timer_delay", "1e3", 1000},
        {"msg_auto_hide_delay", " 1000 ", 1000},
        {"msg_auto_hide_delay", "10000", 10000},
        {"msg_auto_hide_delay", "999", 3000},
        {"msg_auto_hide_delay", "10001", 3000},
        {"msg_auto_hide_delay", "", 3000},
        {"http_connect", "-5", 60000},
        {"http_connect", "100001", 100000},
        {"http_connect", "0", 0},
        {"http_connect", "x", 60000},
        {"http_receive", "-1", 30000},
        {"http_receive", "250000", 100000},
        {"http_resolve", "-1", 0},
        {"http_resolve", "100000", 100000},
        {"http_resolve", nullptr, 0},
        {"http_send", "nan", 30000},
        {"http_send", "inf", 30000},
        {"http_send", "77", 77},
    };
    for (const Case& c : cases) {
        // A null value gives an empty body, which tests the missing element apart from the one
        // that is present but empty.
        Put_Sealed(c.value ? QString("<%1>%2</%1>").arg(c.element, c.value) : QString());
        Load_Info_Settings();
        const Practice_Settings& s = S();
        const QString e = c.element;
        // The last branch takes any name not matched before it, so a row for a new element also
        // needs a branch here or it would be compared with http_send.
        const int got = e == "main_look_for_timer_delay" ? s.main_look_for_timer_delay
                        : e == "msg_auto_hide_delay"     ? s.msg_auto_hide_delay
                        : e == "http_connect"            ? s.http_connect
                        : e == "http_receive"            ? s.http_receive
                        : e == "http_resolve"            ? s.http_resolve
                                                         : s.http_send;
        EXPECT_EQ(got, c.expected) << c.element << " = " << (c.value ? c.value : "(absent)");
    }

    // Too large for 32 bits: the value held before reading, then the range checks.
    S().http_connect = 5000;
    // Both numbers differ from the defaults 200 and 60000 and from the limit 100000, so finding
    // them afterwards shows that the earlier values were kept. The negative one is not treated
    // like -5 above, which gave the default.
    S().main_look_for_timer_delay = 150;
    Put_Sealed(
        "<http_connect>99999999999</http_connect>"
        "<main_look_for_timer_delay>-99999999999</main_look_for_timer_delay>");
    Load_Info_Settings();
    EXPECT_EQ(S().http_connect, 5000);
    EXPECT_EQ(S().main_look_for_timer_delay, 150);

    // Known protocols are matched without regard to case and keep the spelling of the file;
    // anything else becomes the default.
    struct Protocol {
        const char* stored;
        const char* expected;
    } protocols[] = {
        {"winhttp.winhttprequest.5.1", "winhttp.winhttprequest.5.1"},
        {"msxml2.serverxmlhttp", "msxml2.serverxmlhttp"},
        {"curl", "MSXML2.ServerXMLHTTP"},
        {"", "MSXML2.ServerXMLHTTP"},
    };
    for (const Protocol& p : protocols) {
        Put_Sealed(QString("<http_protocol>%1</http_protocol>").arg(p.stored));
        Load_Info_Settings();
        EXPECT_EQ(S().http_protocol, p.expected) << p.stored;
    }
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(Info_File, Derived_Defaults_And_The_Search_Timer) {
    // Stays at -1 unless the load calls the hook, so the checks below prove both the call and its
    // value.
    int applied = -1;
    Hooks().Set_Look_For_Timer_Delay = [&applied](int ms) { applied = ms; };
    // Only the fallback for the administrator digest. It carries no seal and is still read.
    root.Put("files/install.kv1", "<admin_hsh>install-digest</admin_hsh>\r\n");

    Put_Sealed(
        "<vostid>55</vostid><country>Egypt</country>"
        "<main_look_for_timer_delay>700</main_look_for_timer_delay>");
    Load_Info_Settings();
    // The file names a country but no dialling code, so the code is derived: Egypt gives 20.
    EXPECT_EQ(S().mobile_country_code, "20");
    EXPECT_EQ(applied, 700);
    EXPECT_EQ(S().w_vost_id, "55");
    EXPECT_EQ(S().admin_hsh, "install-digest");

    // Values present in the file win over derived ones: 0020 is kept as written, and neither the
    // installed digest nor the first account replaces what is stored.
    Put_Sealed(
        "<country>Egypt</country><mobile_country_code>0020</mobile_country_code>"
        "<admin_hsh>own</admin_hsh><w_vost_id>9</w_vost_id>");
    Load_Info_Settings();
    EXPECT_EQ(S().mobile_country_code, "0020");
    EXPECT_EQ(S().admin_hsh, "own");
    EXPECT_EQ(S().w_vost_id, "9");
    // The file has no delay, so the hook is called with the default 200 and the timer does not
    // stay at 700 from the load before.
    EXPECT_EQ(applied, 200);
}

TEST(Info_Install, Shipped_Initial_Administrator_Digest) {
    Temp_Data_Root root;
    // The new root has no install file yet, which gives an empty digest and no failure.
    EXPECT_EQ(Initial_Admin_Hash(), "");
    // Read from the folder named by the environment variable, before it is copied into the root. A
    // file that cannot be opened gives an empty array, which the assertion below stops on, so a
    // wrong test setup is not mistaken for a wrong digest.
    const QByteArray shipped = [] {
        QFile f(qEnvironmentVariable("VOSTRIKA_TEST_DATA") + "/files/install.kv1");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(shipped.isEmpty());
    root.Put("files/install.kv1", shipped);
    EXPECT_EQ(Initial_Admin_Hash(), Module_Hash::Hash_Text("pelto", ""));
}

TEST(Info_Catalogues, Built_In_Catalogues_Exactly) {
    const QStringList procs = Default_Procedures().split(';');
    ASSERT_EQ(procs.size(), 66);
    for (const QString& r : procs) EXPECT_EQ(r.split('#').size(), 9) << r.toStdString();
    // Decodes the name and joins the fields with a bar so that empty ones stay visible. Index 14
    // reads as E-max, price 10, not for all, laboratory work, direction from, no laboratory
    // number, laboratory price 5, not for all, shown in 111.
    const auto record = [](const QString& r) {
        QStringList f = r.split('#');
        f[0] = Module_Base64::Base64_Decode(f[0]);
        return f.join('|');
    };
    struct Expect {
        int index;
        const char* fields;
    } expected[] = {
        {0, "Removal of broken file||1|0|||||100"},
        {1, "Adhesion|10|0|0|||||110"},
        {4, "Cleaning and shaping||1|0|||||0"},
        {5, "Polish|10|1|0|||||110"},
        {14, "E-max|10|0|1|from||5|0|111"},
        {15, "Wax ridges||1|1|from|||0|101"},
        {17, "Partial denture|10|1|1|from||5|1|11"},
        {18, "Full denture|10|1|1|from|||0|11"},
        {20, "PFM Porcelain-on-metal crown|10|0|1|from||5|0|11"},
        {33, "Temporary bridge|10|1|1|from||5|0|1"},
        {50, "Wax bite||1|1|to||||101"},
        {62, "Casted post|10|0|1|from||5|0|111"},
        {63, "Palatal Expanders|10|1|1|from||5|1|11"},
        {65, "Direct pulp capping||0|0|||||100"},
    };
    for (const Expect& e : expected) EXPECT_EQ(record(procs[e.index]), e.fields) << e.index;

    // These records have eight fields, one fewer than the built-in ones: the last column, where a
    // procedure is shown, is missing and has to be filled in on reading.
    const QStringList fallback = Fallback_Procedures().split(';');
    ASSERT_EQ(fallback.size(), 33);
    EXPECT_EQ(record(fallback[0]), "Open access|5|0|1|from|234|3|0");
    EXPECT_EQ(record(fallback[1]), "Clean canals|||||||");
    EXPECT_EQ(record(fallback[32]), "Implant|||||||");
    for (const QString& r : fallback) EXPECT_EQ(r.split('#').size(), 8) << r.toStdString();

    const QStringList diseases = Default_Diseases().split(',');
    ASSERT_EQ(diseases.size(), 43);
    EXPECT_EQ(Module_Base64::Base64_Decode(diseases[0]), "AIDS");
    EXPECT_EQ(Module_Base64::Base64_Decode(diseases[9]), "artificial (prosthetic) heart valve");
    EXPECT_EQ(Module_Base64::Base64_Decode(diseases[42]), "Lupus");
}

// Follows a catalogue through three states: no element gives the built-in list, an element
// replaces that list as a whole, and a list without any named entry is saved as the writer's
// fallback.
TEST_F(Info_File, Catalogues_Absent_Present_And_Fallback) {
    Put_Sealed("<vostid>55</vostid>");
    Load_Info_Settings();
    const Practice_Settings& s = S();
    EXPECT_EQ(s.Proc_Name_List.ListCount(), 66);
    EXPECT_EQ(s.Proc_Name_List.List(14), "E-max");
    EXPECT_EQ(s.Proc_Show_In_List.List(14), "111");
    EXPECT_EQ(s.Proc_LAB_Way_List.List(50), "to");
    EXPECT_EQ(s.Disease_List.ListCount(), 43);
    // A missing laboratory list yields one placeholder with number 0, so the column is not empty
    // after a load.
    EXPECT_EQ(Items(s.LAB_Name_List), QStringList{"unknown"});
    EXPECT_EQ(Items(s.LAB_ID_List), QStringList{"0"});
    EXPECT_EQ(Items(s.LAB_MSG_List), QStringList{""});
    EXPECT_EQ(Items(s.Pay_Method_List), QStringList{"Cash"});
    EXPECT_EQ(s.Payer_ID_List.ListCount(), 0);

    Put_Sealed("<procedures>" + Stored("Mine") + "#1#1#0#####100</procedures><disease>" +
               Stored("gout") + "</disease>");
    Load_Info_Settings();
    // The one stored procedure stands alone; it is not added to the 66 built-in ones.
    EXPECT_EQ(Items(s.Proc_Name_List), QStringList{"Mine"});
    EXPECT_EQ(Items(s.Disease_List), QStringList{"gout"});

    // No named procedure and no named laboratory: the writer's fallbacks.
    State().Settings = Practice_Settings();
    S().vostid = "55";
    // A procedure without a name does not count, so the writer treats this list as having nothing
    // to store.
    ASSERT_TRUE(S().Proc_Name_List.AddItem(""));
    ASSERT_TRUE(Save_Info_Settings());
    // The first save does not put its default laboratory into the settings in memory, so the
    // second save finds none again and takes the next number.
    ASSERT_TRUE(Save_Info_Settings());
    const QString text = QString::fromUtf8(root.Get("Info.KV1"));
    EXPECT_TRUE(text.contains("<procedures>" + Fallback_Procedures() + "</procedures>"));
    // Each save without laboratories takes another number: the data root's first, then its
    // second.
    const qint64 low = Module_Fun::IN_Range() * Module_Fun::IN_Range_Size;
    const QString first = "550" + QString::number(low + 1),
                  second = "550" + QString::number(low + 2);
    EXPECT_TRUE(text.contains("<lab>" + Stored("Default LAB") + "#" + second + "###</lab>"))
        << text.toStdString();
    // Each number taken is also logged on its own line, in the order of issue, so the log ends
    // with both although the settings file holds only the second.
    EXPECT_TRUE(
        root.Get("IN_Info.KV1")
            .endsWith((first + " default lab id\r\n" + second + " default lab id\r\n").toUtf8()));

    Load_Info_Settings();
    ASSERT_EQ(s.Proc_Name_List.ListCount(), 33);
    for (int i = 0; i < 33; ++i) {
        // The eight-field records get 111 for the missing ninth field and 0 for an empty
        // price-for-all, while an empty price stays empty and is not turned into 0.
        EXPECT_EQ(s.Proc_Show_In_List.List(i), "111") << i;
        EXPECT_EQ(s.Proc_Price_For_All_List.List(i), "0") << i;
        EXPECT_EQ(s.Proc_Price_List.List(i), i == 0 ? "5" : "") << i;
    }
    EXPECT_EQ(s.Proc_LAB_ID_List.List(0), "234");
    EXPECT_EQ(Items(s.LAB_Name_List), QStringList{"Default LAB"});
}

TEST_F(Info_File, Bad_Catalogue_Entries) {
    // Each catalogue holds short, empty and undecodable pieces. The loader repairs single fields
    // and keeps the record, so an odd field does not shift the values that follow it.
    Put_Sealed("<procedures>" + Stored("Short") + ";;" + Stored("Priced") +
               "#abc#x#1#from#7#2#1#1a;" + Stored("Free") + "##1###### 11;!!!#5</procedures>" +
               "<lab>" + Stored("L1") + ";#9;" + Stored("L2") + "#3#4#5#%%%</lab>" + "<disease>" +
               Stored("a") + ",,***," + Stored("b") + "</disease>" + "<fin>p1;" + Stored("One") +
               "##p3;;" + Stored("m") + "</fin>" + "<payment_methods>" + Stored("Card") +
               ";extra;more##" + Stored("Cheque") + "</payment_methods>");
    Load_Info_Settings();
    const Practice_Settings& s = S();
    // The empty piece between ";;" is a procedure without a name.
    EXPECT_EQ(Items(s.Proc_Name_List), (QStringList{"Short", "", "Priced", "Free", ""}));
    // An empty price stays empty, but abc, which is no number, becomes 0. The last entry keeps its
    // 5 although its name cannot be decoded.
    EXPECT_EQ(Items(s.Proc_Price_List), (QStringList{"", "", "0", "", "5"}));
    EXPECT_EQ(Items(s.Proc_Price_For_All_List), (QStringList{"0", "0", "0", "1", "0"}));
    EXPECT_EQ(Items(s.Proc_LAB_List), (QStringList{"", "", "1", "", ""}));
    EXPECT_EQ(Items(s.Proc_LAB_ID_List), (QStringList{"", "", "7", "", ""}));
    // The value 1a is replaced by 111, while a blank in place of a digit is accepted and kept.
    EXPECT_EQ(Items(s.Proc_Show_In_List), (QStringList{"111", "111", "111", " 11", "111"}));
    EXPECT_EQ(Items(s.LAB_Name_List), (QStringList{"L1", "", "L2"}));
    EXPECT_EQ(Items(s.LAB_ID_List), (QStringList{"", "9", "3"}));
    EXPECT_EQ(Items(s.LAB_MSG_List), (QStringList{"", "", ""}));
    // An item that decodes to nothing is no disease: it would not be written back.
    EXPECT_EQ(Items(s.Disease_List), (QStringList{"a", "b"}));
    // The empty piece between the two number signs is a payer with empty fields. It keeps its
    // place, so p3 stays at index 2 in every payer column.
    EXPECT_EQ(Items(s.Payer_ID_List), (QStringList{"p1", "", "p3"}));
    EXPECT_EQ(Items(s.Payer_Name_List), (QStringList{"One", "", ""}));
    EXPECT_EQ(Items(s.Payer_Mobile_List), (QStringList{"", "", "m"}));
    // Only the part before the first semicolon is read as the method, and the empty piece between
    // the number signs is dropped.
    EXPECT_EQ(Items(s.Pay_Method_List), (QStringList{"Card", "Cheque"}));
    EXPECT_TRUE(Messages.isEmpty());

    // Nameless procedures and laboratories and empty methods are dropped when written.
    ASSERT_TRUE(Save_Info_Settings());
    Load_Info_Settings();
    EXPECT_EQ(Items(s.Proc_Name_List), (QStringList{"Short", "Priced", "Free"}));
    EXPECT_EQ(Items(s.LAB_Name_List), (QStringList{"L1", "L2"}));
    // The empty payer is not dropped as a nameless laboratory is, so the count stays at 3 after
    // the save.
    EXPECT_EQ(s.Payer_ID_List.ListCount(), 3);
}

// Files from elsewhere whose values hold markup: each value is left out once at reading with
// a message naming its element, the rest is read as it stands, and what the first save writes
// reads back and saves again byte for byte.
TEST_F(Info_File, Values_Holding_Markup_Are_Left_Out_Once) {
    const QString lab =
        "<lab>" + Stored("Lab One") + "#5#0100#lab@x.org#" + Stored("Dear") + "</lab>";
    const QString proc = "<procedures>" + Stored("Crown") + "#20#1#1#to#5#8#1#111;" +
                         Stored("Filling") + "#10#0</procedures>";
    // Each row gives a file body and the elements expected in the message, in the order in which
    // the message names them.
    const struct {
        const char* Case;
        QString Body;
        QStringList Left_Out;
    } cases[] = {
        {"clean",
         "<vostid>55</vostid><phone>0100</phone>" + proc + lab + "<fin>p1;" + Stored("Payer") +
             "</fin>",
         {}},
        // The laboratory list must not start inside the phone and swallow the catalogue.
        {"phone holds a lab tag", "<phone><lab>x</phone>" + proc + lab, {"phone"}},
        {"a procedure's laboratory fields hold tags",
         "<procedures>" + Stored("Crown") + "#20#1#1#<lab>#5<b>#8#1#111;" + Stored("Filling") +
             "#10#0</procedures>" + lab,
         {"procedures"}},
        {"a laboratory's phone holds a lab tag",
         "<lab>" + Stored("Lab One") + "#5#<lab>#lab@x.org#" + Stored("Dear") + "</lab>" + proc,
         {"lab"}},
        {"a payer id holds markup",
         proc + lab + "<fin><i>;" + Stored("Payer") + "#p2;" + Stored("Two") + "</fin>",
         {"fin"}},
        {"stored text holding markup",
         "<currency><b></currency>" + proc + lab + "<disease>" + Stored("asthma") + ",<x>y" +
             "</disease>",
         {"currency", "disease"}},
        // An element found only inside another one's value is not there.
        {"nested element",
         "<name><vostid>9</vostid></name><email>a@b.c</email>" + proc + lab,
         {"name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The rows share the global settings and the message list, so both are cleared; a message
        // from an earlier row would fail the comparison.
        State().Settings = Practice_Settings();
        Messages.clear();
        Put_Sealed(c.Body);
        Load_Info_Settings();
        const Practice_Settings& s = S();
        if (c.Left_Out.isEmpty())
            EXPECT_TRUE(Messages.isEmpty());
        else
            EXPECT_EQ(Messages, QStringList{"Some practice settings held text that cannot be "
                                            "stored and were left out: " +
                                            c.Left_Out.join(", ")});
        // What the file rightly holds is read whole.
        if (QString(c.Case) != "a procedure's laboratory fields hold tags") {
            EXPECT_EQ(Items(s.Proc_Name_List), (QStringList{"Crown", "Filling"}));
            EXPECT_EQ(Items(s.Proc_LAB_ID_List), (QStringList{"5", ""}));
        } else {
            // Only the two fields with markup are emptied, not the record: the laboratory price 8
            // between its neighbours is still read.
            EXPECT_EQ(Items(s.Proc_LAB_Way_List), (QStringList{"", ""}));
            EXPECT_EQ(Items(s.Proc_LAB_ID_List), (QStringList{"", ""}));
            EXPECT_EQ(Items(s.Proc_LAB_Price_List), (QStringList{"8", ""}));
        }
        EXPECT_EQ(Items(s.LAB_Name_List), QStringList{"Lab One"});
        EXPECT_EQ(Items(s.LAB_ID_List), QStringList{"5"});
        for (const Class_My_List* column : {&s.LAB_Phone_List, &s.Payer_ID_List})
            for (int i = 0; i < column->ListCount(); ++i)
                EXPECT_FALSE(Module_IO::Holds_Markup(column->List(i)));
        EXPECT_FALSE(Module_IO::Holds_Markup(s.phone + s.name + s.vostid));

        ASSERT_TRUE(Save_Info_Settings());
        const QByteArray first = root.Get("Info.KV1");
        // A second opening would show that markup from some value had been written back into the
        // file.
        EXPECT_EQ(QString::fromUtf8(first).count("<lab>"), 1);
        Messages.clear();
        Load_Info_Settings();
        // The save wrote the cleaned values, so the same file no longer causes a message.
        EXPECT_TRUE(Messages.isEmpty());
        ASSERT_TRUE(Save_Info_Settings());
        EXPECT_EQ(root.Get("Info.KV1"), first);
    }
    // The nested case reads the account the other element held, as every reader of the
    // file finds it first; a payer whose id was left out keeps its other fields.
    EXPECT_EQ(S().vostid, "9");
    EXPECT_EQ(S().email, "a@b.c");
}

// The account identifier starts every number the program issues: one of more than digits
// is taken as damaged, said once and left out, so the default laboratory's number a save
// allocates splits no record, and the next reading finds the one laboratory again.
TEST_F(Info_File, An_Account_Identifier_Of_More_Than_Digits_Is_Damaged) {
    for (const char* vostid : {"5;", "5$0", "5#", "55a", "5;0"}) {
        SCOPED_TRACE(vostid);
        State().Settings = Practice_Settings();
        Messages.clear();
        // One Base64 character carries six bits, less than a byte, so the name decodes to nothing.
        // The laboratory counts as nameless, which forces the save below to allocate the default
        // one with a new number.
        Put_Sealed(QStringLiteral("<vostid>%1</vostid><lab>T</lab>").arg(vostid));
        Load_Info_Settings();
        EXPECT_EQ(Messages,
                  QStringList{QStringLiteral("The practice's account identifier in the settings "
                                             "is damaged (it may hold only digits), so it was "
                                             "left out: %1")
                                  .arg(vostid)});
        EXPECT_EQ(S().vostid, "");
        // This field normally copies the first account when it is missing, so the damaged value
        // must be dropped before that happens.
        EXPECT_EQ(S().w_vost_id, "");
        ASSERT_TRUE(Save_Info_Settings());
        const QByteArray first = root.Get("Info.KV1");
        EXPECT_FALSE(first.contains("<vostid>"));
        Messages.clear();
        State().Settings = Practice_Settings();
        Load_Info_Settings();
        EXPECT_TRUE(Messages.isEmpty());
        EXPECT_EQ(Items(S().LAB_Name_List), QStringList{"Default LAB"});
        ASSERT_EQ(S().LAB_ID_List.ListCount(), 1);
        // The number was issued without an account in front and must still be digits only, or it
        // could split the record it stands in.
        EXPECT_TRUE(Module_Fun::Is_Digits(S().LAB_ID_List.List(0)))
            << S().LAB_ID_List.List(0).toStdString();
        ASSERT_TRUE(Save_Info_Settings());
        // The default laboratory now comes from the file, so this save takes no new number and the
        // bytes stay the same.
        EXPECT_EQ(root.Get("Info.KV1"), first);
    }
    // Digits, or no account at all, are taken as they stand.
    for (const char* vostid : {"55", "0123"}) {
        State().Settings = Practice_Settings();
        Messages.clear();
        Put_Sealed(QStringLiteral("<vostid>%1</vostid>").arg(vostid));
        Load_Info_Settings();
        EXPECT_EQ(S().vostid, vostid);
        EXPECT_TRUE(Messages.isEmpty());
    }
}

// A catalogue record whose plain field would carry a separator of the records (or markup,
// or a line break) is never written: the next reading would split it into entries of no
// real name, for good. Nothing is written then.
TEST_F(Info_File, A_Record_Field_Never_Carries_A_Separator) {
    Put_Sealed("<vostid>55</vostid><lab>" + Stored("Lab One") + "#5501#0100##</lab><fin>p1;" +
               Stored("Payer") + "</fin><procedures>" + Stored("Crown") +
               "#20#1#1#to#5501#8#1#111</procedures>");
    Load_Info_Settings();
    ASSERT_TRUE(Messages.isEmpty());
    // Saving once brings the file into the writer's own form, which the comparisons in the loop
    // need.
    ASSERT_TRUE(Save_Info_Settings());
    const QByteArray before = root.Get("Info.KV1");
    // A copy, unlike the references elsewhere in these tests: it must not change when the loop
    // alters the live settings.
    const Practice_Settings loaded = S();
    const struct {
        const char* Case;
        // A pointer to member lets each row name the column it spoils; the loop applies it to the
        // live settings.
        Class_My_List Practice_Settings::*Column;
        QString Value;
        // The refusal: the entry, the field by its caption, the character.
        const char* Entry;
        const char* Field;
        const char* Character;
    } cases[] = {
        {"a laboratory number holding ;", &Practice_Settings::LAB_ID_List, "55;01", "Lab One", "ID",
         ";"},
        {"a laboratory number holding #", &Practice_Settings::LAB_ID_List, "55#01", "Lab One", "ID",
         "#"},
        {"a laboratory phone holding a line feed", &Practice_Settings::LAB_Phone_List, "01\n00",
         "Lab One", "Phone:", "\n"},
        {"a laboratory phone holding a lone CR", &Practice_Settings::LAB_Phone_List, "0100\r",
         "Lab One", "Phone:", "\n"},
        {"a laboratory e-mail holding markup", &Practice_Settings::LAB_Email_List, "<a>", "Lab One",
         "Email:", "<"},
        {"a payer identifier holding #", &Practice_Settings::Payer_ID_List, "p#1", "Payer", "ID",
         "#"},
        {"a payer identifier holding ;", &Practice_Settings::Payer_ID_List, "p;1", "Payer", "ID",
         ";"},
        {"a procedure's laboratory number holding ;", &Practice_Settings::Proc_LAB_ID_List, "55;01",
         "Crown", "Default LAB", ";"},
        {"a procedure's price holding #", &Practice_Settings::Proc_Price_List, "2#0", "Crown",
         "Price from patient", "#"},
        {"a procedure's laboratory price holding >", &Practice_Settings::Proc_LAB_Price_List, "8>",
         "Crown", "Price paid to LAB", ">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Restored first, so that the only bad field is the one this row sets; otherwise a column
        // spoiled by an earlier row could be the one reported.
        S() = loaded;
        (S().*c.Column).Set_List(0, c.Value);
        // The character found is returned, and empty means the value fits. A lone CR is reported
        // as a line feed, so both kinds of line break give the same answer.
        EXPECT_EQ(Record_Field_Refused(c.Value), c.Character);
        Refused_Record_Field refused;
        EXPECT_FALSE(Save_Info_Settings(&refused));
        // The refusal comes before the file is touched: one bad field stops the whole save, not
        // just its own record.
        EXPECT_EQ(root.Get("Info.KV1"), before);
        EXPECT_EQ(refused.Entry, c.Entry);
        EXPECT_EQ(refused.Field, c.Field);
        EXPECT_EQ(refused.Character, c.Character);
    }
    // Blanks, other signs and letters of any script fit.
    for (const QString fits : {"", "+20 2 555 0100 x12", "lab@dent.example", "٠١٢٣", "a\tb"})
        EXPECT_EQ(Record_Field_Refused(fits), "") << fits.toStdString();
    S() = loaded;
    S().Proc_LAB_ID_List.Set_List(0, "55;01");
    // A refused field makes the whole string empty, not just its own record, so an empty result
    // here does not mean an empty catalogue.
    EXPECT_EQ(Build_Procedures_String(S()), "");
    S() = loaded;
    EXPECT_EQ(Build_Procedures_String(S()), Stored("Crown") + "#20#1#1#to#5501#8#1#111");
}

// A large file of openings whose closing tags lie far away (as a recovery or a copy can
// leave it) is read at once, with the reading of every smaller file: an element that starts
// inside another one's value is not taken for it.
TEST_F(Info_File, Large_File_Of_Repeated_Openings_Loads_At_Once) {
    QString body = "<vostid>55</vostid>";
    // Each piece has 35 characters, so about 17,500 of them fill the 600 KB, and the four closing
    // tags follow only at the very end. A search that ran to the end for each opening would take
    // time that grows with the square of the size.
    const QString openings = "<name><phone><procedures><lab>x</b>";
    while (body.size() < 600 * 1024) body += openings;
    body += "</name></phone></procedures></lab>";
    Put_Sealed(body);
    // Started after the file is built and sealed, so that only the load counts towards the limit
    // of two seconds.
    QElapsedTimer clock;
    clock.start();
    Load_Info_Settings();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(S().vostid, "55");
    EXPECT_EQ(S().name, "");
    // Each element is named once, however many openings it has in the file.
    EXPECT_EQ(Messages, QStringList{"Some practice settings held text that cannot be stored and "
                                    "were left out: name, phone, procedures, lab"});
    EXPECT_EQ(Items(S().LAB_Name_List), QStringList{"unknown"});
}

// A file written here reads and saves again unchanged, byte for byte.
TEST_F(Info_File, Load_And_Save_Leave_A_Written_File_As_It_Was) {
    // The body is full of things a save writes differently: blanks around a password, an empty
    // element, pieces that decode to nothing and procedures without a name. The first save settles
    // them.
    Put_Sealed(
        "<vostid>55</vostid><name>Clinic</name><login_pw> pw </login_pw>"
        "<mobile_country_code></mobile_country_code><disease>" +
        Stored("a") + ",,***," + Stored("b") + "</disease><payment_methods>" + Stored("Card") +
        "#!!!#" + Stored("Cheque") + "</payment_methods><procedures>!!!#5;#2</procedures>");
    Load_Info_Settings();
    // No procedure has a name: the catalogue reads as the list a save stores for it.
    ASSERT_EQ(S().Proc_Name_List.ListCount(), 33);
    EXPECT_EQ(S().Proc_Name_List.List(0), "Open access");
    EXPECT_EQ(Items(S().Disease_List), (QStringList{"a", "b"}));
    EXPECT_EQ(Items(S().Pay_Method_List), (QStringList{"Card", "Cheque"}));
    ASSERT_TRUE(Save_Info_Settings());
    const QByteArray first = root.Get("Info.KV1");
    // Two rounds from fresh settings show that the settled form is stable, and that nothing is
    // added or dropped a little at a time.
    for (int round = 0; round < 2; ++round) {
        State().Settings = Practice_Settings();
        Load_Info_Settings();
        ASSERT_TRUE(Save_Info_Settings());
        EXPECT_EQ(root.Get("Info.KV1"), first);
    }
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(Info_File, Broken_Seal_Is_Not_Read_And_The_File_Is_Kept) {
    Put_Sealed("<vostid>55</vostid><name>Clinic</name><phone>123</phone>");
    const QString good = QString::fromUtf8(root.Get("Info.KV1"));
    // Six is the length of the opening tag, so this is the index of the first digit of the digest.
    const int at = good.indexOf("<hash>") + 6;
    QString altered_hash = good;
    // Picks a different letter in either case, so the digest is certain to change while its length
    // and form stay valid.
    altered_hash[at] = altered_hash[at] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    QString altered_text = good;
    altered_text.replace("<phone>123</phone>", "<phone>124</phone>");
    QString no_hash = good;
    // The final line break is trimmed and put back, so this file differs from the good one only by
    // the missing seal.
    no_hash = Module_IO::Remove_Tag(no_hash.trimmed(), "hash") + "\r\n";

    for (const QString& bad : {altered_hash, altered_text, no_hash}) {
        root.Put("Info.KV1", bad.toUtf8());
        Messages.clear();
        State().Settings = Practice_Settings();
        // Values set beforehand show what a failed seal does to memory: the account and the name
        // are cleared, while the phone keeps what it held.
        S().vostid = "old";
        S().phone = "kept";
        Load_Info_Settings();
        EXPECT_EQ(Messages, QStringList{"error The data has been changed illegally."});
        EXPECT_EQ(S().vostid, "");
        EXPECT_EQ(S().name, "");
        EXPECT_EQ(S().phone, "kept");
    }

    // The next save keeps the broken file beside the new one, once.
    ASSERT_TRUE(Save_Info_Settings());
    // The first save replaced the broken file with a sealed one, so this save has nothing to set
    // aside and makes no second copy.
    ASSERT_TRUE(Save_Info_Settings());
    const QStringList copies =
        QDir(root.Path()).entryList(QStringList{"Info.KV1.broken-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // The loop ended with the file without a seal, so that is the one found on disk and kept, byte
    // for byte.
    EXPECT_EQ(root.Get(copies[0]), no_hash.toUtf8());
    Messages.clear();
    Load_Info_Settings();
    EXPECT_TRUE(Messages.isEmpty());
    // The new file was written from memory, so it holds the phone that outlived the failed loads.
    EXPECT_EQ(S().phone, "kept");
}

// A change the file cannot take, refused or not written, leaves the settings in memory as the
// file holds them, so the next save of anything else is written.
TEST_F(Info_File, A_Change_That_Is_Not_Written_Leaves_The_Settings_As_They_Were) {
    Put_Sealed("<vostid>55</vostid><lab>" + Stored("Lab One") + "#5501#0100##</lab>");
    Load_Info_Settings();
    ASSERT_TRUE(Save_Info_Settings());
    const QByteArray before = root.Get("Info.KV1");
    // Makes a change to two settings at once, the phone that may be refused and a currency that is
    // valid, to show that a failed change is undone as a whole.
    const auto lab_phone = [](const QString& phone) {
        return [phone](Practice_Settings& s) {
            s.LAB_Phone_List.Set_List(0, phone);
            s.currency = "EGP";
        };
    };

    Refused_Record_Field refused;
    EXPECT_FALSE(Save_Settings_Change(lab_phone("+20 2 555 0100 #12"), &refused));
    EXPECT_EQ(refused.Field, "Phone:");
    EXPECT_EQ(refused.Character, "#");
    EXPECT_EQ(root.Get("Info.KV1"), before);
    EXPECT_EQ(S().LAB_Phone_List.List(0), "0100");
    // The currency alone would have been accepted. It is back to empty because the settings from
    // before the change were restored, not just the refused field.
    EXPECT_EQ(S().currency, "");
    ASSERT_TRUE(Save_Info_Settings());
    EXPECT_EQ(root.Get("Info.KV1"), before);

    // Not written (a folder stands where the new file is made): nothing refused, memory back.
    ASSERT_TRUE(QDir().mkpath(root.File(".Info.KV1.tmp/x")));
    EXPECT_FALSE(Save_Settings_Change(lab_phone("0200"), &refused));
    // The same object still held the number sign from the refusal above, so the call must clear
    // it. An empty character tells a failed write from a refused field.
    EXPECT_TRUE(refused.Character.isEmpty());
    EXPECT_EQ(S().LAB_Phone_List.List(0), "0100");
    // Taken away again, since the next change is meant to reach the disk.
    ASSERT_TRUE(QDir(root.File(".Info.KV1.tmp")).removeRecursively());

    EXPECT_TRUE(
        Save_Settings_Change([](Practice_Settings& s) { s.backup_local_path = "/b/"; }, &refused));
    Load_Info_Settings();
    // Loaded again from the file, so this proves that the change was written and not only made in
    // memory.
    EXPECT_EQ(S().backup_local_path, "/b/");
    EXPECT_EQ(S().LAB_Phone_List.List(0), "0100");
}

TEST_F(Info_File, Missing_File_And_Failed_Write) {
    // Without a file the load clears the account and the name, keeps the other values it finds in
    // memory and shows no message, unlike the case of a broken seal.
    S().vostid = "55";
    S().name = "n";
    S().currency = "$";
    S().phone = "p";
    Load_Info_Settings();
    EXPECT_EQ(S().vostid, "");
    EXPECT_EQ(S().name, "");
    EXPECT_EQ(S().currency, "$");
    EXPECT_EQ(S().phone, "p");
    EXPECT_TRUE(Messages.isEmpty());

    // The folder does not exist and saving does not create it, so the failure has to come back as
    // false.
    State().Data_Root = root.File("no/such/folder/");
    EXPECT_FALSE(Save_Info_Settings());
}

}  // namespace
