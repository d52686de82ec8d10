// The cloud-storage list and window through the web-service double.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "cloud_fixture.h"
#include "core/module_base64.h"
#include "keyboard.h"
#include "sync_cloud/form_cloud_storage.h"
#include "sync_cloud/form_share_link.h"
#include "sync_cloud/module_cloud_storage.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_test_support.h"

using namespace Module_Cloud_Storage;

namespace {

QString B64(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// Only the size goes in as plain text; the other four fields are Base64, whose alphabet has
// neither ";" nor "#", so no name or title can split a row. A size like "12kB" reaches the parser
// just as it is typed here.
QString Row(const QString& key, const QString& name, const QString& size, const QString& date,
            const QString& title) {
    return QStringList{B64(key), B64(name), size, B64(date), B64(title)}.join(';');
}

const QColor Green(128, 255, 128), Yellow(255, 255, 128), Red(255, 128, 128);

// Each test fills the state of the service double, opens the real window on it and reads the
// result back from the window's labels and the double's request log.
class Storage_Test : public Cloud_Test {
  protected:
    // Appends to what the double already holds and numbers from key-0 again, so a second call
    // needs the state cleared first or keys repeat. The date stays one digit long: i = 8 gives
    // 2024/05/09, i = 9 gives 2024/05/01 again.
    void Put_Items(const QList<qint64>& sizes) {
        Service.Edit([&sizes](Web_Service_Double::Service_State& s) {
            for (int i = 0; i < sizes.size(); ++i)
                s.Cloud.append({QString("key-%1").arg(i), QString("file %1.pdf").arg(i),
                                "2024/05/0" + QString::number(i % 9 + 1),
                                "title " + QString::number(i), sizes[i]});
        });
    }
    // The window shown and its list loaded by its own timer.
    std::unique_ptr<Form_CloudStorage> Open() {
        auto w = std::make_unique<Form_CloudStorage>();
        EXPECT_TRUE(w->Picture_Conn->isVisible() || !w->isVisible());
        w->show();
        // The wait runs the event loop, which lets the window's timer fire; Picture_Conn going
        // hidden marks the end of the load. A time-out is only recorded, and the window is
        // returned all the same.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Picture_Conn->isVisible(); }, 10000));
        return w;
    }
    // One "name|title|size|date" string per visible row. The four label lists are read with one
    // index, so they must run in parallel. A label counts as visible only while its window is
    // shown, so a closed window gives no rows.
    static QStringList Rows(const Form_CloudStorage& w) {
        QStringList rows;
        for (int i = 0; i < w.Label_Item_FN.size(); ++i)
            if (w.Label_Item_FN[i]->isVisible())
                rows << w.Label_Item_FN[i]->text() + "|" + w.Label_Item_Title[i]->text() + "|" +
                            w.Label_Item_Size[i]->text() + "|" + w.Label_Item_Date[i]->text();
        return rows;
    }
    // Reads the palette, not pixels, so the colour can be checked even when the bar is 0 wide.
    static QColor Bar(const Form_CloudStorage& w) {
        return w.Label_Prg->palette().color(QPalette::Window);
    }
};

}  // namespace

TEST_F(Storage_Test, The_List_Reply_Read_Row_By_Row) {
    // The word "empty" is a reply of its own meaning no files, not a broken row.
    EXPECT_TRUE(Parse_List("empty").isEmpty());
    EXPECT_TRUE(Parse_List("").isEmpty());
    const QString a = Row("k1", "a.pdf", "999", "2024/05/01", "first");
    const QString b = Row("k2", "b.png", "3000000000", "2024/05/02", "second");
    // A trailing "#" adds no row; one row needs no "#"; order is kept.
    EXPECT_EQ(Parse_List(a + "#").size(), 1);
    EXPECT_EQ(Parse_List(a).size(), 1);
    const QList<Item> two = Parse_List(b + "#" + a);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].Key, "k2");
    EXPECT_EQ(two[0].File_Name, "b.png");
    // Above the range of a signed 32-bit integer, so sizes and their sum must stay qint64.
    EXPECT_EQ(two[0].Size, Q_INT64_C(3000000000));
    EXPECT_EQ(two[0].Date, "2024/05/02");
    EXPECT_EQ(two[0].Title, "second");
    EXPECT_EQ(two[1].Size_Text, "999");
    EXPECT_EQ(Used_Bytes(two), Q_INT64_C(3000000999));

    // Bad rows: too few fields are skipped, fields that are no Base64 read empty, a size
    // that is no whole number counts 0.
    const QList<Item> odd = Parse_List("a;b;3#" + Row("k3", "c", "12kB", "d", "t") +
                                       "#%%;!!;7;??;**#" + Row("k4", "e", "-", "d", "t") + ";x");
    // Five rows go in: "a;b;3" has three fields and is dropped, k3 stays, the row of bad Base64
    // stays with its size 7, and k4 stays although ";x" gives it a sixth field.
    ASSERT_EQ(odd.size(), 3);
    EXPECT_EQ(odd[0].Size, 0);
    // The text of the size is kept as received even when its number counts 0.
    EXPECT_EQ(odd[0].Size_Text, "12kB");
    EXPECT_EQ(odd[1].Key, "");
    EXPECT_EQ(odd[1].File_Name, "");
    EXPECT_EQ(odd[1].Size, 7);
    EXPECT_EQ(odd[2].Size, 0);
    EXPECT_EQ(Used_Bytes(odd), 7);
}

TEST_F(Storage_Test, Free_Space_And_The_Bar) {
    // The allowance is 1,000,000,000 bytes. Widths are cut down, not rounded: 499999999 of it over
    // 300 pixels is 149.99, so 149. The colour follows the exact bytes while the text is rounded,
    // so 499999999 and 500000000 read the same but differ in colour. A negative sum counts as 0.
    const struct {
        qint64 used;
        const char* free;
        int width;  // over 300 pixels
        QColor colour;
    } cases[] = {
        {0, "1 GB free from 1 GB", 0, Green},
        {499999999, "500 MB free from 1 GB", 149, Green},
        {500000000, "500 MB free from 1 GB", 150, Yellow},
        {799999999, "200 MB free from 1 GB", 239, Yellow},
        {800000000, "200 MB free from 1 GB", 240, Red},
        {1000000000, "0 Byte free from 1 GB", 300, Red},
        {3000000000, "0 Byte free from 1 GB", 300, Red},  // beyond the allowance: full
        {-20, "1 GB free from 1 GB", 0, Green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used);
        EXPECT_EQ(Free_Text(c.used), c.free);
        EXPECT_EQ(Bar_Width(c.used, 300), c.width);
        EXPECT_EQ(Bar_Colour(c.used), c.colour);
    }
    // 1000000000 - 1234567 leaves 998765433 bytes, rounded to one decimal.
    EXPECT_EQ(Free_Text(1234567), "998.8 MB free from 1 GB");
}

TEST_F(Storage_Test, The_Window_Lists_Reloads_And_Removes) {
    // The sum is 3000002499 bytes, beyond the allowance, so the window starts with a full red bar.
    Put_Items({1500, 3000000000, 999});
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), "Cloud storage");
    EXPECT_EQ(Rows(*w), QStringList({"file 0.pdf|title 0|1.5 KB|2024/05/01",
                                     "file 1.pdf|title 1|3 GB|2024/05/02",
                                     "file 2.pdf|title 2|999 Byte|2024/05/03"}));
    // The window keeps the service's keys and the unformatted sizes beside the labels; removal
    // goes by key, not by the name shown.
    EXPECT_EQ(w->List_Files, QStringList({"key-0", "key-1", "key-2"}));
    EXPECT_EQ(w->List_Size, QStringList({"1500", "3000000000", "999"}));
    EXPECT_EQ(w->Label_Free_Size->text(), "0 Byte free from 1 GB");
    EXPECT_EQ(w->Label_Prg->width(), w->Label_Prg_Back->width());
    EXPECT_EQ(Bar(*w), Red);
    EXPECT_FALSE(w->Label_No->isVisible());
    EXPECT_TRUE(w->Label_Caption->isVisible());
    EXPECT_FALSE(w->Scroll1->isVisible());
    EXPECT_EQ(Sent("cloud_storage_list_all.php"), 1);
    Save_Screenshot(w.get(), "cloud_storage");

    // F5 asks again; Escape does nothing.
    ASSERT_TRUE(Keyboard::Focus(w.get()));  // nothing in the window takes the focus
    Keyboard::Press(Qt::Key_F5);
    // Sent counts over the whole test, so this is the opening load plus one. There is no wait
    // here: the reload is over by the time Press returns.
    EXPECT_EQ(Sent("cloud_storage_list_all.php"), 2);
    EXPECT_FALSE(w->Picture_Conn->isVisible());
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());

    // A right click on the second row's size selects it; "Remove" asks, then removes it.
    QTest::mousePress(w->Label_Item_Size[1], Qt::RightButton);
    EXPECT_EQ(w->Selected, 1);
    // The menu is waited for because it need not be up when the press returns. It is then hidden
    // and its action triggered directly, without a click in the popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->MNU_Fast->isVisible(); }, 5000));
    w->MNU_Fast->hide();
    // No answer is scripted for this question, and the removal goes through: an unscripted message
    // box is accepted.
    w->MNU_Remove->trigger();
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Confirm,");
    EXPECT_EQ(Script.Messages[0].Text, "Remove file 1.pdf?");
    EXPECT_EQ(Service.Requests_To("cloud_storage_remove_item.php").value(0).Value("file"), "key-1");
    EXPECT_EQ(w->List_Files, QStringList({"key-0", "key-2"}));
    // 1500 + 999 bytes remain, leaving 999997501 free. The unit is chosen before rounding, so this
    // reads "1000 MB", not "1 GB".
    EXPECT_EQ(w->Label_Free_Size->text(), "1000 MB free from 1 GB");
    EXPECT_EQ(Bar(*w), Green);

    // Escape in the question removes nothing.
    Script.Then("Form_MSG", [](QWidget* box) {
        ASSERT_TRUE(Keyboard::Focus(box));
        Keyboard::Press(Qt::Key_Escape);
    });
    // A left press selects the row too; the action works on the selected row.
    QTest::mousePress(w->Label_Item_FN[0], Qt::LeftButton);
    w->MNU_Remove->trigger();
    // Still the one request from the first removal.
    EXPECT_EQ(Sent("cloud_storage_remove_item.php"), 1);

    // "Remove all files": Cancel keeps everything, "Remove" empties the storage.
    Script.Then("Form_MSG", [](QWidget* box) {
        // Label2 is the button that cancels; Label1 is the one that confirms.
        box->findChild<QPushButton*>(QStringLiteral("Label2"))->click();
    });
    QTest::mouseClick(w->Label_Remove_All_Over, Qt::LeftButton);
    EXPECT_EQ(Sent("cloud_storage_remove_all.php"), 0);
    // Taken after the cancelled question, so the check below measures the second one alone.
    const int before = int(Script.Messages.size());
    QTest::mouseClick(w->Label_Remove_All_Over, Qt::LeftButton);
    EXPECT_EQ(Script.Messages.size(), before + 1);
    EXPECT_EQ(Script.Messages.last().Title, "Cloud storage,");
    EXPECT_EQ(Sent("cloud_storage_remove_all.php"), 1);
    EXPECT_TRUE(Service.Snapshot().Cloud.isEmpty());
    EXPECT_TRUE(Rows(*w).isEmpty());
    EXPECT_TRUE(w->Label_No->isVisible());
    EXPECT_FALSE(w->Label_Caption->isVisible());
    EXPECT_EQ(w->Label_Free_Size->text(), "1 GB free from 1 GB");
}

TEST_F(Storage_Test, Bar_Colours_At_0_50_And_80_Percent) {
    const struct {
        QList<qint64> sizes;
        QColor colour;
    } cases[] = {{{}, Green}, {{250000000, 250000000}, Yellow}, {{800000000}, Red}};
    for (const auto& c : cases) {
        // Put_Items appends, so the files of the previous case have to go first.
        Service.Edit([](Web_Service_Double::Service_State& s) { s.Cloud.clear(); });
        Put_Items(c.sizes);
        auto w = Open();
        EXPECT_EQ(Bar(*w), c.colour) << c.sizes.size();
        qint64 used = 0;
        for (const qint64 s : c.sizes) used += s;
        // The expected width comes from the real width of the background, so the test does not
        // depend on a pixel size.
        EXPECT_EQ(w->Label_Prg->width(), Bar_Width(used, w->Label_Prg_Back->width()));
    }
}

TEST_F(Storage_Test, A_Failed_List_Shows_The_Reply_And_The_Empty_State) {
    Put_Items({100});
    Service.Set_Reply("cloud_storage_list_all.php", 500, "oops");
    auto w = Open();
    EXPECT_EQ(Shown(), QStringList{"Error,|error: 500"});
    EXPECT_TRUE(w->Label_No->isVisible());
    EXPECT_EQ(w->Label_Res, "");
    // The file of 100 bytes is still in the service; had it been counted, the text would read
    // "1000 MB free".
    EXPECT_EQ(w->Label_Free_Size->text(), "1 GB free from 1 GB");
    EXPECT_EQ(w->Label_Prg->width(), 0);
    EXPECT_EQ(Bar(*w), Green);

    // A removal of all that fails says so and reloads all the same.
    Service.Clear_Replies();
    // The status is 200, so the failure can be told only from the text of the reply.
    Service.Set_Reply("cloud_storage_remove_all.php", 200, "error: busy");
    Script.Then("Form_MSG", [](QWidget* box) {
        box->findChild<QPushButton*>(QStringLiteral("Label1"))->click();
    });
    QTest::mouseClick(w->Label_Remove_All_Over, Qt::LeftButton);
    EXPECT_EQ(Shown().last(), "Error,|error: busy");
    // The list was empty after the failed load, so key-0 can only come from the reload.
    EXPECT_EQ(w->List_Files, QStringList{"key-0"});
}

TEST_F(Storage_Test, Many_Rows_Scroll_And_Links_Open_From_The_Window) {
    QList<qint64> sizes;
    for (int i = 0; i < 30; ++i) sizes << 1000 * (i + 1);
    Put_Items(sizes);
    auto w = Open();
    ASSERT_EQ(w->Label_Item_FN.size(), 30);
    EXPECT_TRUE(w->Scroll1->isVisible());
    // The scroll range is the part of the frame that does not fit its viewport, and the frame
    // moves up by the scroll value.
    EXPECT_EQ(w->Scroll1->Max(), w->Picture_Frame->height() - w->Picture_Back->height());
    EXPECT_EQ(w->Scroll1->Value(), 0);
    w->Scroll1->Set_Value(40);
    EXPECT_EQ(w->Picture_Frame->y(), -40);

    // The download link of the selected row; the list is not asked again afterwards.
    QString item;
    // The script runs while the dialog is open inside trigger(), so the label is copied out before
    // the dialog is rejected.
    Script.Then("Form_CloudStorage_Link_Download", [&item](QWidget* d) {
        item = static_cast<Form_CloudStorage_Link_Download*>(d)->Label_FN->text();
        static_cast<QDialog*>(d)->reject();
    });
    QTest::mousePress(w->Label_Item_Title[3], Qt::LeftButton);
    w->MNU_Download->trigger();
    EXPECT_EQ(item, "key-3");
    EXPECT_EQ(Sent("cloud_storage_list_all.php"), 1);

    // After the upload-link window the list is asked again, link or not.
    Script.Then("Form_CloudStorage_Link", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    QTest::mouseClick(w->Label_Backup_Now_Over, Qt::LeftButton);
    EXPECT_EQ(Sent("cloud_storage_list_all.php"), 2);
    // Nothing left in the queue proves that both dialogs really opened.
    EXPECT_EQ(Script.Pending(), 0);
}

TEST_F(Storage_Test, Screenshot_Right_To_Left) {
    Use_Arabic();
    // About 45 percent used: a full bar would touch both edges and prove nothing about the side it
    // grows from.
    Put_Items({120000, 450000000});
    auto w = Open();
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    // Rows made after the mirroring stand mirrored too: the name column on the right.
    EXPECT_GT(w->Label_Item_FN[1]->x(), w->Label_Item_Date[1]->x());
    EXPECT_EQ(w->Label_Item_FN[1]->x(), w->Label_Item_FN[0]->x());
    // The bar grows from the right.
    EXPECT_EQ(w->Label_Prg->geometry().right(), w->Label_Prg_Back->geometry().right());
    Save_Screenshot(w.get(), "cloud_storage_rtl");
}
