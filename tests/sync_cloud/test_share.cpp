// The attachment share window and the cloud-storage link windows through the web-service
// double, with the real transfer tool; the browser and the message window caught.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "attachments/form_att_prop.h"
#include "cloud_fixture.h"
#include "core/app_state.h"
#include "core/module_base64.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "sync_cloud/form_qr.h"
#include "sync_cloud/form_share_link.h"
#include "sync_cloud/module_share.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "web_client/web_client_state.h"

namespace {

// Puts one attachment on the local disk. Whether the service already holds it is left to each
// test, and that decides the path: the window asks if the file exists, uploads it if not, then
// requests the link and shows it in Picture1.
class Share_Test : public Cloud_Test {
  protected:
    Share_Test() {
        Root.Put("files/5503_1.jpg", Bytes);
        File = Root.File("files/5503_1.jpg");
    }
    // Opens the attachment share window, chooses the lifetime entry, creates the link and
    // hands the window to the check; the window is closed afterwards when still open.
    void Share(int entry, const std::function<void(Form_Att_Share&)>& check,
               const QString& file = QString()) {
        Form_Att_Share w;
        w.Set_Attachment("5503_1", "jpg", file.isEmpty() ? File : file);
        w.show();
        // Each window starts on the default lifetime; a negative entry keeps it, other values pick
        // that row of the list.
        EXPECT_EQ(w.Combo1->currentIndex(), Module_Share::Default_Entry);
        if (entry >= 0) w.Combo1->setCurrentIndex(entry);
        // The click returns after the whole check, upload and link sequence, so the check function
        // sees the final state of the window.
        QTest::mouseClick(w.Label_Download_Now_Over, Qt::LeftButton);
        check(w);
        w.close();
    }
    // The length is given because the text contains a zero byte, where a plain conversion would
    // stop. The 26 bytes are 25 written ones and the closing zero, and 50 repeats make 1300 bytes.
    QByteArray Bytes = QByteArray("\x89PNG attachment bytes \x00\x01\x02", 26).repeated(50);
    QString File;
};

}  // namespace

TEST_F(Share_Test, The_Lifetimes_In_Their_Order) {
    const QList<Module_Share::Lifetime> att = Module_Share::Lifetimes(false);
    QStringList values;
    for (const auto& l : att) values << l.Value;
    // The order is not numeric: 36 stands after 48, at index 7. Tests and windows choose by index,
    // so moving an entry changes which lifetime is sent.
    EXPECT_EQ(values, QStringList({"1", "2", "6", "8", "12", "24", "48", "36", "72", "168", "336",
                                   "730", "for_ever"}));
    EXPECT_EQ(att[Module_Share::Default_Entry].Caption, "24 hours");
    const QList<Module_Share::Lifetime> upload = Module_Share::Lifetimes(true);
    EXPECT_EQ(upload.size(), 14);
    EXPECT_EQ(upload[0].Value, "once");
    // Both lists share one default index, 5. In the attachment list that is 24 hours; "once" at
    // the front of the upload list moves every later entry down by one, so the same index gives 12
    // hours.
    EXPECT_EQ(upload[Module_Share::Default_Entry].Caption, "12 hours");
    EXPECT_EQ(Module_Share::Att_Server_Name("5503_1", "jpg"), "5503_1.jpg");
    // The scheme is matched without regard to letter case, but a leading space, a missing host or
    // another scheme in the list below is refused.
    for (const char* link : {"https://share.example/a/1", "HTTPS://share.example/x"})
        EXPECT_TRUE(Module_Share::Is_Openable_Link(link)) << link;
    for (const char* link : {"http://share.example/a", "Error: x", "javascript:alert(1)",
                             "file:///etc/passwd", "https://", " https://share.example/a", ""})
        EXPECT_FALSE(Module_Share::Is_Openable_Link(link)) << link;
}

TEST_F(Share_Test, Yes_Skips_The_Upload_And_The_Link_Follows) {
    // With the file already stored at the service the existence check succeeds, so no upload
    // should follow.
    Service.Edit(
        [this](Web_Service_Double::Service_State& s) { s.Attachments["5503_1.jpg"] = Bytes; });
    Share(-1, [this](Form_Att_Share& w) {
        EXPECT_TRUE(w.Picture1->isVisible());
        const auto links = Service.Snapshot().Links;
        ASSERT_EQ(links.size(), 1);
        EXPECT_EQ(w.Label_Link->text(), links[0].Url);
        EXPECT_EQ(links[0].Target, "5503_1.jpg");
        // The selection was left alone, so the default entry's value is what reaches the service.
        EXPECT_EQ(links[0].Lifetime, "24");
    });
    EXPECT_EQ(Sent("att_check_exist.php"), 1);
    EXPECT_EQ(Sent("Upload_Att.php"), 0);
    EXPECT_EQ(Service.Requests_To("att_check_exist.php").value(0).Value("att_in"), "5503_1.jpg");
}

TEST_F(Share_Test, No_Uploads_Through_The_Transfer_Tool_Then_Links_With_36_Hours) {
    // Entry 7 is the one out of numeric order, so this also shows that the caption on screen and
    // the value sent belong to the same entry.
    Share(7, [](Form_Att_Share& w) {
        EXPECT_EQ(w.Combo1->currentText(), "36 hours");
        EXPECT_TRUE(w.Picture1->isVisible());
        EXPECT_FALSE(w.Label_Link->text().isEmpty());
    });
    // The comparison covers the zero bytes too, so a transfer that treated the content as text
    // would fail here.
    EXPECT_EQ(Service.Snapshot().Attachments.value("5503_1.jpg"), Bytes);
    EXPECT_EQ(Service.Requests_To("att_prepare_link.php").value(0).Value("att_sec"), "36");
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(Share_Test, A_Failed_Upload_Closes_The_Window) {
    // The local file is gone, then the service refuses the file.
    for (const QString& file : {Root.File("files/missing.jpg"), File}) {
        SCOPED_TRACE(file.toStdString());
        // Each round must count its own message, not the one left by the round before.
        Script.Messages.clear();
        // Set for the second round alone; the first has to fail at the local file without help
        // from the service.
        if (file == File) Service.Set_Reply("Upload_Att.php", 200, "error: disk full");
        Share(
            -1, [](Form_Att_Share& w) { EXPECT_FALSE(w.isVisible()); }, file);
        ASSERT_EQ(Script.Messages.size(), 1);
        EXPECT_EQ(Script.Messages[0].Title, "Unexpected error,");
        EXPECT_EQ(Script.Messages[0].Text, "Couldn't upload file\nTry again later.");
    }
    // After a failed upload the sequence ends, and no link is requested for a file the service
    // does not hold.
    EXPECT_EQ(Sent("att_prepare_link.php"), 0);
}

TEST_F(Share_Test, Odd_Replies_Are_Shown_Or_Become_The_Link) {
    Service.Edit(
        [this](Web_Service_Double::Service_State& s) { s.Attachments["5503_1.jpg"] = Bytes; });
    // Only the six lower-case characters "error:" mark a failure.
    Service.Set_Reply("att_prepare_link.php", 200, "Error: x");
    Share(-1, [](Form_Att_Share& w) {
        EXPECT_TRUE(w.Picture1->isVisible());
        EXPECT_EQ(w.Label_Link->text(), "Error: x");
    });
    Service.Set_Reply("att_prepare_link.php", 200, "error: expired account");
    Share(-1, [](Form_Att_Share& w) {
        EXPECT_TRUE(w.isVisible());
        // Neither result panel appears after the error, and the status keeps the text of the step
        // that failed.
        EXPECT_FALSE(w.Picture1->isVisible());
        EXPECT_FALSE(w.Picture_Valid->isVisible());
        EXPECT_EQ(w.Label_Status->text(), "Creating link...");
    });
    // The check's answer is compared exactly.
    Service.Clear_Replies();
    // The capital letter makes this an unknown answer: it is shown as an error and the sequence
    // stops at the check, with no upload.
    Service.Set_Reply("att_check_exist.php", 200, "Yes");
    Share(-1, [](Form_Att_Share& w) {
        EXPECT_EQ(w.Label_Status->text(), "Checking if the file exists on the server...");
    });
    // A failed HTTP status with an empty body reaches the window as "error: 500".
    Service.Set_Reply("att_check_exist.php", 500, "");
    Share(-1, [](Form_Att_Share&) {});
    // Four links were tried but three messages are listed, since "Error: x" was taken for a link.
    EXPECT_EQ(Shown(), QStringList({"Unexpected error,|error: expired account",
                                    "Unexpected error,|Yes", "Unexpected error,|error: 500"}));
    EXPECT_EQ(Sent("Upload_Att.php"), 0);
}

TEST_F(Share_Test, The_Link_Actions) {
    Service.Edit(
        [this](Web_Service_Double::Service_State& s) { s.Attachments["5503_1.jpg"] = Bytes; });
    // Only an https link goes to the browser; the double's own is http.
    Share(-1, [this](Form_Att_Share& w) {
        EXPECT_FALSE(w.Image_SMS_Over->isEnabled());  // no message window in this build
        QTest::mouseClick(w.Label_Link, Qt::LeftButton);
        EXPECT_TRUE(Browser.Opened.isEmpty());
        QTest::mouseClick(w.Image_Copy_Over, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        // The window is closed but not destroyed, so its label can still be compared with the
        // clipboard.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), w.Label_Link->text());
    });
    Service.Set_Reply("att_prepare_link.php", 200, "https://share.example/a/1?k=2&x=3");
    QStringList sent;
    // Set before the next window is built: the SMS button was disabled in the window above, which
    // was built without this launcher.
    Launchers().Open_Message_Window = [&sent](const QString& slot, int visit,
                                              const QString& recipient, const QString& message,
                                              bool book) {
        sent << slot << QString::number(visit) << recipient << message << (book ? "1" : "0");
    };
    Share(-1, [&](Form_Att_Share& w) {
        EXPECT_EQ(w.Label_Link->text(), "https://share.example/a/1?k=2&x=3");
        QTest::mouseClick(w.Label_Link, Qt::LeftButton);
        ASSERT_EQ(Browser.Opened.size(), 1);
        EXPECT_EQ(Browser.Opened[0], QUrl("https://share.example/a/1?k=2&x=3"));
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.Image_SMS_Over, Qt::LeftButton);
        // The link travels as the message text, with no recipient and -1 for both slot and visit.
        EXPECT_EQ(sent, QStringList({"-1", "-1", "", "https://share.example/a/1?k=2&x=3", "1"}));
        EXPECT_TRUE(w.isVisible());
        // The QR code of the link; this window closes after it.
        QString decoded;
        // Registered before the click, because the click returns once the QR window has closed.
        // The image is decoded inside the handler, while that window is open.
        Script.Then("Form_QR", [&decoded, this](QWidget* q) {
            decoded = Decode_QR(Root.File("tmp/qr.bmp"));
            EXPECT_EQ(static_cast<Form_QR*>(q)->Label_Desc->text(),
                      "Scan the code with your camera, the browser will open to the link "
                      "directly.");
            static_cast<QDialog*>(q)->accept();
        });
        QTest::mouseClick(w.Image_QR_Over, Qt::LeftButton);
        EXPECT_EQ(decoded, "https://share.example/a/1?k=2&x=3");
        EXPECT_FALSE(w.isVisible());
    });
}

TEST_F(Share_Test, The_Attachment_Properties_Open_It_With_The_Attachment) {
    Demo_Data::Options o;
    o.Root = Root.Path();
    o.Patients = 2;
    o.Shipped_Data = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
    ASSERT_TRUE(Demo_Data::Build(o).Ok);
    Class_Patient_Info& p = *Module_Profile::Patient(0);
    ASSERT_TRUE(p.Add_New_Att("7001", "1", "Dana", "", "png", "", "x-ray", "2024/05/01", "x.png",
                              "/x/x.png", "periapical", "", "", ""));
    const QString stored = Module_DB::DB_State().Current.DB_Folder + "att/7001.png";
    // Put takes a name below the root, so the root part is cut off the full path.
    Root.Put(stored.mid(Root.Path().size()), Bytes);
    QStringList seen;
    Script.Then("Form_Att_Share", [&seen](QWidget* w) {
        auto* s = static_cast<Form_Att_Share*>(w);
        seen << s->windowTitle() << s->Label_Att_IN->text() << s->Label_Att_Ext->text()
             << s->Label_FN->text();
        // The share window has to be closed here, or the click that opened it would not return.
        s->reject();
    });
    Form_Att_Prop d;
    ASSERT_TRUE(d.Load_Att_Prop("0", "7001"));
    d.show();
    ASSERT_TRUE(d.Label_Share_Over->isEnabled());
    d.Label_Share_Over->click();
    EXPECT_EQ(seen, QStringList({"Share attachment", "7001", "png", stored}));
}

TEST_F(Share_Test, Upload_And_Download_Links_Send_Their_Title_And_Lifetime) {
    // The title mixes a non-ASCII letter, an ampersand and a slash, which a form field sent
    // without encoding would damage. The second round sends an empty title.
    const QString title = QString::fromUtf8("Röntgen & co / 2024");
    for (const QString& typed : {title, QString()}) {
        Form_CloudStorage_Link w;
        w.show();
        EXPECT_EQ(w.windowTitle(), "Create upload link");
        EXPECT_EQ(w.Combo1->currentText(), "12 hours");
        w.Text_Title->setText(typed);
        QTest::mouseClick(w.Label_Download_Now_Over, Qt::LeftButton);
        EXPECT_TRUE(w.Picture1->isVisible());
        const auto r = Service.Last();
        EXPECT_EQ(r.Page, "cloud_storage_create_link.php");
        EXPECT_EQ(r.Value("time"), "12");
        EXPECT_EQ(r.Value("title"), Module_Base64::Base64_Encode(typed, false));
        // The request carries the title in Base64, and the service's record shows that it decodes
        // to what was typed.
        EXPECT_EQ(Service.Snapshot().Links.last().Title, typed);
        EXPECT_EQ(w.Label_Link->text(), Service.Snapshot().Links.last().Url);
    }
    // "once" only in the upload window, where it comes first.
    {
        Form_CloudStorage_Link w;
        w.show();
        w.Combo1->setCurrentIndex(0);
        // Clicking Label5 starts the creation as well.
        QTest::mouseClick(w.Label5, Qt::LeftButton);
        EXPECT_EQ(Service.Last().Value("time"), "once");
    }

    Service.Edit([](Web_Service_Double::Service_State& s) {
        // The key contains a slash, a plus and an equals sign; an unescaped plus in a form field
        // would arrive as a space.
        s.Cloud.append({"k/1+=", "scan.pdf", "2024/05/01", "scan", 10});
    });
    Form_CloudStorage_Link_Download d;
    d.Set_Item("k/1+=");
    d.show();
    EXPECT_EQ(d.windowTitle(), "Download link");
    EXPECT_EQ(d.Combo1->currentText(), "24 hours");
    // One entry fewer than in the upload window, as "once" is missing here; index 12 is therefore
    // the last entry, "for_ever".
    EXPECT_EQ(d.Combo1->count(), 13);
    d.Combo1->setCurrentIndex(12);
    QTest::mouseClick(d.Label_Download_Now_Over, Qt::LeftButton);
    EXPECT_EQ(Service.Last().Page, "cloud_storage_create_download_link.php");
    EXPECT_EQ(Service.Last().Value("fn"), "k/1+=");
    // This page takes the lifetime as "tme", whereas the upload page takes it as "time".
    EXPECT_EQ(Service.Last().Value("tme"), "for_ever");
    EXPECT_TRUE(d.Picture1->isVisible());
    // A missing item: the service's reply, the window stays.
    Form_CloudStorage_Link_Download gone;
    gone.Set_Item("nothing");
    gone.show();
    QTest::mouseClick(gone.Label_Download_Now_Over, Qt::LeftButton);
    EXPECT_TRUE(gone.isVisible());
    EXPECT_EQ(Shown(), QStringList{"Unexpected error,|error: file not found"});
}

TEST_F(Share_Test, Escape_During_The_Upload_Closes_Without_A_Result) {
    // A transfer tool that takes a while and then reports the file stored.
    Root.Put("slow_curl", "#!/bin/sh\ncat > /dev/null\nsleep 1\nprintf 0\n");
    // The script must carry the execute permission to be started as the transfer tool.
    QFile::setPermissions(Root.File("slow_curl"), QFile::ReadOwner | QFile::ExeOwner);
    Web_State().Transfer_Tool = Root.File("slow_curl");
    Form_Att_Share w;
    w.Set_Attachment("5503_1", "jpg", File);
    w.show();
    // Escape while the upload runs, wherever the focus went once the choices hid.
    ASSERT_TRUE(Keyboard::Focus(w.Combo1));
    // Armed before Create_Link, which returns after the transfer. At 200 ms the key falls inside
    // the script's one-second sleep, so it arrives only if events are processed during the upload.
    QTimer::singleShot(200, &w, [] { Keyboard::Press(Qt::Key_Escape); });
    w.Create_Link();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_EQ(Sent("att_prepare_link.php"), 1);  // the sequence ran to its end, unseen
    EXPECT_TRUE(Script.Messages.isEmpty());
}

TEST_F(Share_Test, Screenshots) {
    Service.Edit(
        [this](Web_Service_Double::Service_State& s) { s.Attachments["5503_1.jpg"] = Bytes; });
    // English comes first because nothing inside the loop switches the language back after
    // Use_Arabic.
    for (const bool arabic : {false, true}) {
        if (arabic) Use_Arabic();
        const QString suffix = arabic ? "_rtl" : "";
        Form_CloudStorage_Link up;
        up.show();
        EXPECT_EQ(up.layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        Save_Screenshot(&up, "share_upload_link" + suffix);
        Share(-1,
              [&suffix](Form_Att_Share& w) { Save_Screenshot(&w, "share_link_ready" + suffix); });
    }
}
