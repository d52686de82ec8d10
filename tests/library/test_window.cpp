#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "library/form_library.h"
#include "library/form_library_removed.h"
#include "library/library_windows.h"
#include "library/module_library.h"
#include "library_fixture.h"
#include "modal_script.h"
#include "shown_texts.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/form_msg.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "web_client/web_client_state.h"

using Module_Library::Book_State;

namespace {

class Library_Window : public Library_Service_Test {
  protected:
    // The window shown and past its start-up step.
    std::unique_ptr<Form_Library> Open() {
        auto w = std::make_unique<Form_Library>();
        w->show();
        // Waiting runs the event loop, so that the start-up step behind Timer1 can do its work.
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Timer1->isActive(); }, 5000));
        return w;
    }
    static void Press(QWidget* w, Qt::MouseButton button) {
        QTest::mousePress(w, button, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(w, button, Qt::NoModifier, QPoint(5, 5));
    }
    static void Click(QWidget* w) { Press(w, Qt::LeftButton); }
    // The menu a right press on item n pops up; closed again.
    static QMenu* Menu_Of(Form_Library& w, int n) {
        // The press also sets Selected_Item, the item that a menu action triggered afterwards
        // works on.
        Press(w.Items[size_t(n)].Label_Item_Caption, Qt::RightButton);
        QMenu* shown = nullptr;
        // Does not stop at the first visible menu, so that two open at once are noticed. Hiding
        // them lets the next press start with none open; without a menu the result is null.
        for (QMenu* m : {w.MNU_Fast, w.MNU_Fast_Down, w.MNU_Fast_Remove, w.MNU_Fast_Fav}) {
            if (m->isVisible()) {
                EXPECT_EQ(shown, nullptr);
                shown = m;
                m->hide();
            }
        }
        return shown;
    }
    static QStringList Captions(const Form_Library& w) {
        QStringList c;
        // Stops at Item_Count and not at the size of Items, which may be larger after a build that
        // was stopped.
        for (int i = 0; i < w.Item_Count; ++i) c << w.Items[size_t(i)].Label_Item_Caption->text();
        return c;
    }
    // A cover picture of that colour for an item.
    void Cover(const QString& item_name, const QColor& colour) {
        // 143 by 199 is the size of a cover in the grid. With the file in place the window need
        // not fetch it.
        Root.Put("library/" + item_name + ".jpg", Doc_Builder::Picture(143, 199, colour));
    }
    // The stand-in reader of the data root: it writes its argument to reader.txt.
    void Stand_In_Reader() {
        // printf '%s' adds no line end, so the file holds exactly the argument. The shell creates
        // reader.txt before anything is written to it, so a test has to wait for content and not
        // just for the file.
        Root.Put("VostrikaDigitalDocument",
                 ("#!/bin/sh\nprintf '%s' \"$1\" > " + Root.File("reader.txt") + "\n").toUtf8());
        QFile::setPermissions(Root.File("VostrikaDigitalDocument"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The last message box shown, "" when none was.
    QString Last_Message() const {
        return Script.Messages.isEmpty() ? QString() : Script.Messages.back().Text;
    }
    // Urls collects the addresses the window opens; Script collects the message boxes and runs the
    // queued answers.
    Url_Recorder Urls;
    Modal_Script Script;
};

}  // namespace

TEST_F(Library_Window, Opens_On_The_Downloaded_Books_Or_Falls_Back_To_The_Catalogue) {
    Catalogue({"Atlas.pxq", "../x", "Bones.pxq"});
    ASSERT_EQ(Module_Library::Fetch_Catalogue(), "");
    Service.Edit([](Web_Service_Double::Service_State& s) {
        s.Library_Files["Atlas.pxq.b64"] = Doc_Builder::Picture(121, 161, Qt::red);
        s.Library_Files["Bones.pxq.b64"] = Doc_Builder::Picture(121, 161, Qt::blue);
    });
    // Clears away what the fetch left in the folder. The list is then written anew, with a doubled
    // '#' that must not give an empty tile.
    ASSERT_TRUE(QDir(Lib()).removeRecursively());
    Root.Put("library/lib_all.kv1",
             ("#" + Codes({"Atlas.pxq", "../x"}) + "##" + Codes({"Bones.pxq"}) + "\r\n").toUtf8());
    Service.Clear_Requests();
    {
        auto w = Open();
        // No book of this PC: the catalogue, with the covers fetched into the grid.
        EXPECT_TRUE(QDir(Lib()).exists());
        EXPECT_EQ(w->Current_List, 0);
        EXPECT_EQ(w->Label_Caption->text(), "Books currently available on the server:");
        EXPECT_TRUE(w->Image1->isVisible());
        EXPECT_EQ(w->Label_Sel->y(), 78);
        EXPECT_EQ(Captions(*w), QStringList({"Atlas", "../x", "Bones"}));
        // ../x gets a tile like the others, but it is no plain file name, so no cover is asked for
        // it.
        EXPECT_EQ(Cover_Requests(), QStringList({"Atlas.pxq.b64", "Bones.pxq.b64"}));
        const QImage atlas = w->Items[0].Image_Item->pixmap().toImage();
        // The picture was sent as 121 by 161 and is scaled to the tile. The colour is tested
        // against a threshold, which leaves room for small changes from encoding.
        ASSERT_EQ(atlas.size(), QSize(143, 199));
        EXPECT_GT(atlas.pixelColor(70, 100).red(), 200);
        // A second pass has nothing left to ask for.
        Service.Clear_Requests();
        w->Rfrsh();
        EXPECT_EQ(Service.Requests_To("library_get_b64.php").size(), 0);
        EXPECT_EQ(w->Item_Count, 3);
    }
    // One .pth is enough to make the downloaded books the first tab.
    Local_Book("Atlas.pxq");
    auto w = Open();
    EXPECT_EQ(w->Current_List, 1);
    EXPECT_EQ(w->Label_Caption->text(), "Books downloaded to the device:");
    EXPECT_FALSE(w->Image1->isVisible());
    EXPECT_EQ(w->Label_Sel->y(), 126);
    EXPECT_EQ(Captions(*w), QStringList({"Atlas"}));
}

TEST_F(Library_Window, The_Catalogue_Says_At_Once_When_There_Is_No_Connection) {
    Catalogue({"Atlas.pxq"});
    Root.Put("library/lib_all.kv1", (Codes({"Atlas.pxq"}) + "\r\n").toUtf8());
    Web_State().Probe_Address = "http://127.0.0.1:1/";  // refused
    Service.Clear_Requests();
    auto w = Open();
    ASSERT_EQ(w->Current_List, 0);
    // Before any reload: the line, and the books of the last update.
    EXPECT_TRUE(w->Label_Offline->isVisible());
    EXPECT_EQ(w->Label_Offline->text(), "No internet connection");
    EXPECT_EQ(Captions(*w), QStringList({"Atlas"}));
    // Opening probes the connection and shows the stored list, but does not ask the service for a
    // new one.
    EXPECT_TRUE(Service.Requests_To("library_get_list.php").isEmpty());
    Save_Screenshot(w.get(), "library_offline");
    // Only the catalogue's tab says it.
    Click(w->Label_List_All);
    EXPECT_FALSE(w->Label_Offline->isVisible());
    Click(w->Label_List_OnServer);
    EXPECT_TRUE(w->Label_Offline->isVisible());
    // A reload that fails keeps it; connected again, a reload takes it away.
    Click(w->Image1);
    EXPECT_EQ(Script.Titles(), QStringList({"Error,"}));
    EXPECT_TRUE(w->Label_Offline->isVisible());
    Web_State().Probe_Address = Service.Base_Url();
    Click(w->Image1);
    EXPECT_FALSE(w->Label_Offline->isVisible());
    // One request for two reloads: the first ended at the refused probe, before the list was asked
    // for.
    EXPECT_EQ(Service.Requests_To("library_get_list.php").size(), 1);

    // Connected from the start, nothing is said.
    auto online = Open();
    EXPECT_EQ(online->Current_List, 0);
    EXPECT_FALSE(online->Label_Offline->isVisible());
}

TEST_F(Library_Window, Marks_Colours_And_Menus_Follow_Each_Books_State) {
    Local_Book("Here.pxq");
    Local_Book("Gone.pxq", false);
    // The same three books go into each list file, so a difference between the tabs comes from the
    // tabs and not from the data.
    const QString all = Codes({"Here.pxq", "Gone.pxq", "Fresh.pxq"});
    Root.Put("library/lib_all.kv1", (all + "\r\n").toUtf8());
    Root.Put("library/lib_recent.kv1", (all + "\r\n").toUtf8());
    Root.Put("users/5501/lib_fav.kv1", (all + "\r\n").toUtf8());
    auto w = Open();
    w->Show_List(0);
    ASSERT_EQ(w->Item_Count, 3);
    const QImage check = w->Image_Ico_Check->pixmap().toImage();
    const QImage cross = w->Image_Ico_Cross->pixmap().toImage();
    // An empty icon, or the same one twice, would let the comparisons below pass without showing
    // anything.
    ASSERT_FALSE(check.isNull());
    ASSERT_NE(check, cross);
    const struct {
        bool Mark;
        QImage Picture;
        QColor Colour;
        QString Tip;
        QMenu* Menu;
    } want[] = {
        {true, check, QColor(0x00, 0xC0, 0x00), "Here (This book has been downloaded before)",
         w->MNU_Fast},
        {true, cross, QColor(0xFF, 0x00, 0x00), "Gone (The book was not found)",
         w->MNU_Fast_Remove},
        {false, {}, QColor(0x1D, 0x2B, 0x6D), "Fresh (Click to download)", w->MNU_Fast_Down},
    };
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const Form_Library::Grid_Item& it = w->Items[size_t(n)];
        EXPECT_EQ(it.Image_Ext->isVisible(), want[n].Mark);
        if (want[n].Mark) {
            EXPECT_EQ(it.Image_Ext->pixmap().toImage(), want[n].Picture);
        }
        EXPECT_EQ(it.Label_Item_Caption->palette().color(QPalette::WindowText), want[n].Colour);
        EXPECT_EQ(it.Label_Item_Caption->toolTip(), want[n].Tip);
        EXPECT_EQ(it.Image_Item->toolTip(), want[n].Tip);
        EXPECT_EQ(Menu_Of(*w, n), want[n].Menu);
        EXPECT_EQ(w->Selected_Item, n);
    }
    EXPECT_EQ(w->MNU_Fast->actions().size(), 4);
    EXPECT_EQ(w->MNU_Fast_Remove->actions().size(), 2);

    // The kept lists show only books with a .pth; the favourites' menu is always its own.
    w->Show_List(2);
    // Fresh is in the file but has no .pth and is left out. Gone keeps its tile because its .pth
    // is still there, though the book is not.
    EXPECT_EQ(Captions(*w), QStringList({"Here", "Gone"}));
    w->Show_List(4);
    EXPECT_EQ(w->Label_Sel->y(), 246);
    EXPECT_EQ(w->Label_Caption->text(), "Books added to favourites:");
    EXPECT_EQ(Captions(*w), QStringList({"Here", "Gone"}));
    EXPECT_EQ(Menu_Of(*w, 0), w->MNU_Fast_Fav);
    EXPECT_EQ(Menu_Of(*w, 1), w->MNU_Fast_Fav);
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(w->Tab_Labels[size_t(t)]->palette().color(QPalette::WindowText),
                  t == 4 ? QColor(Qt::black) : QColor(0x61, 0x61, 0x61));
}

TEST_F(Library_Window, The_Grid_Grows_In_Rows_Of_Four_And_Scrolls) {
    auto w = Open();
    const struct {
        int Count, Height;
        bool Bar;
    } cases[] = {{1, 289, false}, {4, 289, false}, {5, 579, true}, {8, 579, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Count);
        QStringList names;
        for (int i = 0; i < c.Count; ++i) names << QString("Book %1.pxq").arg(i);
        // With false as second argument, books are shown whether or not they have a .pth; true,
        // used further down, leaves out those without one. The result is the number of tiles.
        EXPECT_EQ(w->Get_Lib_From_String(Codes(names), false), c.Count);
        EXPECT_EQ(w->Picture_Frame->height(), c.Height);
        EXPECT_EQ(w->Picture_Frame->y(), 0);
        EXPECT_TRUE(w->Picture_Frame->isVisible());
        EXPECT_FALSE(w->Picture_MSG->isVisible());
        EXPECT_EQ(w->Scroll1->isVisible(), c.Bar);
        if (c.Bar) {
            EXPECT_EQ(w->Scroll1->Max(), 66);
        }
        if (c.Count >= 5) {
            EXPECT_EQ(w->Items[4].Image_Item_Frame->geometry(), QRect(8, 290, 161, 217));
        }
        EXPECT_EQ(w->Items[size_t(c.Count - 1)].Label_Item_Caption->text(),
                  QString("Book %1").arg(c.Count - 1));
    }
    // Scrolling moves the grid; the bottom of the grid meets the bottom of the area.
    w->Scroll1->Set_Value(66);
    EXPECT_EQ(w->Picture_Frame->y(), -66);
    // QRect's bottom() is y + height - 1, hence the + 1: -66 + 579 = 513, the height of the view.
    EXPECT_EQ(w->Picture_Frame->geometry().bottom() + 1, w->Picture_Back->height());
    // A rebuild starts at the top; empty entries leave no gap, a name twice gives two items.
    EXPECT_EQ(w->Get_Lib_From_String("##" + Codes({"A.pxq", "A.pxq"}) + "##", false), 2);
    EXPECT_EQ(w->Picture_Frame->y(), 0);
    EXPECT_EQ(w->Items[1].Image_Item_Frame->x(), 193);
    // Nothing to show: the message panel, no bar.
    for (const QString& text : {QString(), Codes({"Fresh.pxq"})}) {
        EXPECT_EQ(w->Get_Lib_From_String(text, true), 0);
        EXPECT_TRUE(w->Picture_MSG->isVisible());
        EXPECT_EQ(w->Label_MSG->text(), "No books here");
        EXPECT_FALSE(w->Picture_Frame->isVisible());
        EXPECT_FALSE(w->Scroll1->isVisible());
    }
}

TEST_F(Library_Window, Opening_Runs_The_Reader_Or_Shows_The_Removed_Item) {
    Stand_In_Reader();
    Local_Book("Here.pxq");
    Local_Book("Gone.pxq", false);
    Root.Put("library/lib_all.kv1",
             (Codes({"Here.pxq", "Gone.pxq", "Fresh.pxq"}) + "\r\n").toUtf8());
    auto w = Open();
    w->Show_List(0);

    Click(w->Items[0].Image_Item);
    // The reader runs as a process of its own, so the test waits first for its file and then for
    // the content.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Root.File("reader.txt")); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Root.Get("reader.txt").isEmpty(); }, 5000));
    EXPECT_EQ(QString::fromUtf8(Root.Get("reader.txt")), "5501;" + Root.File("in/Here.pxq"));
    EXPECT_EQ(Root.Get("users/5501/lib_recent_read.kv1"), (Codes({"Here.pxq"}) + "\r\n").toUtf8());

    // The missing book: Enter opens its download page again, "Remove from library" forgets it.
    QString fn;
    // Queued before the click, because the dialog keeps that click from returning until something
    // closes it, here the press on Label6. Enter has to leave it open, or the press on Label6
    // would come too late.
    Script.Then("Form_Library_Removed", [&](QWidget* d) {
        auto* removed = static_cast<Form_Library_Removed*>(d);
        fn = removed->Label_Fn->text();
        EXPECT_FALSE(removed->Label_Fn->isVisible());
        // Keys go to the active window, so the dialog has to become active before Enter is
        // pressed.
        ASSERT_TRUE(Keyboard::Activate(removed));
        Keyboard::Press(Qt::Key_Return);
        EXPECT_TRUE(removed->isVisible());
        Click(removed->Label6);
    });
    Click(w->Items[1].Label_Item_Caption);
    EXPECT_EQ(fn, "Gone.pxq");
    ASSERT_EQ(Urls.Opened.size(), 1);
    EXPECT_EQ(Urls.Opened[0].toString(), Service.Base_Url() + "library/files/Gone.pxq");
    EXPECT_FALSE(QFile::exists(Lib("Gone.pxq.pth")));
    // Removing deletes the .pth and builds the current tab again, so the book stays in the
    // catalogue, now without its cross.
    EXPECT_EQ(w->Current_List, 0);
    EXPECT_FALSE(w->Items[1].Image_Ext->isVisible());
    EXPECT_EQ(Module_Library::State_Of("Gone.pxq"), Book_State::Not_In_Library);

    // Without the user's folder the book opens all the same, after the message.
    ASSERT_TRUE(QDir(Root.File("users/5501")).removeRecursively());
    // The file of the first run has to go, or the wait below would be over before the reader ran
    // again.
    QFile::remove(Root.File("reader.txt"));
    Click(w->Items[0].Image_Item);
    EXPECT_EQ(Last_Message(), "Cann't complete process for this user");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Root.Get("reader.txt").isEmpty(); }, 5000));
    EXPECT_FALSE(QDir(Root.File("users/5501")).exists());
}

TEST_F(Library_Window, Download_Opens_The_Page_And_The_Added_Book_Gets_Its_Check_Mark) {
    Catalogue({"Atlas.pxq"});
    Service.Edit([](Web_Service_Double::Service_State& s) {
        s.Library_Documents["Atlas.pxq"] = Doc_Builder::Book("Atlas", 400, 600, Qt::darkGreen);
    });
    auto w = Open();
    ASSERT_EQ(w->Current_List, 0);
    // The catalogue fetched by the reload icon.
    Click(w->Image1);
    EXPECT_EQ(w->Label_Caption->text(), "Books currently available on the server:");
    ASSERT_EQ(Captions(*w), QStringList({"Atlas"}));
    EXPECT_FALSE(w->Picture_MSG->isVisible());
    EXPECT_FALSE(w->Items[0].Image_Ext->isVisible());

    ASSERT_EQ(Menu_Of(*w, 0), w->MNU_Fast_Down);
    w->MNU_D_Download->trigger();
    // The browser does the download, so the window cannot add the book by itself; the message
    // tells the user to hand the file over afterwards.
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Atlas");
    EXPECT_EQ(
        Script.Messages[0].Text.toStdString(),
        "After the download is complete, click 'Add New Book'\nand select the downloaded file.");
    ASSERT_EQ(Urls.Opened.size(), 1);
    const QString address = Urls.Opened[0].toString();
    EXPECT_EQ(address, Service.Base_Url() + "library/files/Atlas.pxq");

    // The browser's part: the file fetched from that address.
    const QString file = Root.File("in/Atlas (1).pxq");
    QDir().mkpath(Root.File("in"));
    // With -f curl fails on an HTTP error instead of saving the error page, so exit code 0 means
    // that the address really gave a file.
    ASSERT_EQ(QProcess::execute("curl", {"-s", "-f", "-o", file, address}), 0);
    Script.Then("QFileDialog", [&](QWidget* d) { Accept_File_Dialog(d, file); });
    // Whatever its name says, this label adds a book through the file dialog.
    Click(w->Label_Backup_Now_Over);
    EXPECT_EQ(w->Current_List, 1);
    EXPECT_EQ(Captions(*w), QStringList({"Atlas"}));
    // The chosen file is "Atlas (1).pxq", as a browser names a repeated download, but the book is
    // listed as Atlas.pxq. That name ties it to the catalogue entry, which gets its check mark
    // below.
    EXPECT_EQ(Root.Get("library/lib_recent.kv1"), (Codes({"Atlas.pxq"}) + "\r\n").toUtf8());
    EXPECT_EQ(QImage(Lib("Atlas.pxq.jpg")).size(), QSize(286, 400));

    Click(w->Label_List_OnServer);
    EXPECT_EQ(w->Current_List, 0);
    EXPECT_TRUE(w->Items[0].Image_Ext->isVisible());
    EXPECT_EQ(w->Items[0].Label_Item_Caption->palette().color(QPalette::WindowText),
              QColor(0x00, 0xC0, 0x00));
    EXPECT_EQ(Menu_Of(*w, 0), w->MNU_Fast);
}

TEST_F(Library_Window, Rename_Remove_And_Favourites_Through_The_Menus) {
    Local_Book("Here.pxq");
    Root.Put("library/Here.pxq.title", "Here\r\n");
    auto w = Open();
    ASSERT_EQ(w->Current_List, 1);
    ASSERT_EQ(Menu_Of(*w, 0), w->MNU_Fast);
    w->MNU_Fav->trigger();
    EXPECT_EQ(Root.Get("users/5501/lib_fav.kv1"), (Codes({"Here.pxq"}) + "\r\n").toUtf8());

    // Cancelled: nothing written. Saved: the caption changes, the item name stays.
    Script.Then("Form_InputBox",
                [](QWidget* d) { static_cast<Form_InputBox*>(d)->Label_Cancel->click(); });
    w->MNU_Rename->trigger();
    EXPECT_EQ(Lib_Bytes("Here.pxq.title"), "Here\r\n");
    QString offered;
    Script.Then("Form_InputBox", [&](QWidget* d) {
        auto* box = static_cast<Form_InputBox*>(d);
        offered = box->Text_Input->text();
        // The tags have to show as typed: the caption is set to plain text, and the tool tip,
        // which Qt would otherwise take for rich text, carries them escaped.
        box->Text_Input->setText("My <b>atlas</b>");
        box->Label_Ok->click();
    });
    w->MNU_Rename->trigger();
    EXPECT_EQ(offered, "Here");
    EXPECT_EQ(Lib_Bytes("Here.pxq.title"), "My <b>atlas</b>\r\n");
    EXPECT_EQ(Captions(*w), QStringList({"My <b>atlas</b>"}));
    EXPECT_EQ(w->Items[0].Label_Item_Caption->textFormat(), Qt::PlainText);
    EXPECT_TRUE(w->Items[0].Image_Item->toolTip().contains("&lt;b&gt;"));

    // Removing forgets the book here; its favourite entry stays but the tab hides it.
    ASSERT_EQ(Menu_Of(*w, 0), w->MNU_Fast);
    w->MNU_Remove->trigger();
    // Removal takes away the .pth and the title but leaves the book file itself, which lies
    // outside library/.
    EXPECT_FALSE(QFile::exists(Lib("Here.pxq.pth")));
    EXPECT_FALSE(QFile::exists(Lib("Here.pxq.title")));
    EXPECT_TRUE(QFile::exists(Root.File("in/Here.pxq")));
    EXPECT_EQ(w->Item_Count, 0);
    EXPECT_TRUE(w->Picture_MSG->isVisible());
    w->Show_List(4);
    EXPECT_EQ(w->Item_Count, 0);
    EXPECT_EQ(Root.Get("users/5501/lib_fav.kv1"), (Codes({"Here.pxq"}) + "\r\n").toUtf8());

    // Back in the library, then out of the favourites.
    Local_Book("Here.pxq");
    // The favourite entry was kept in the file, so a new .pth is enough to bring the tile back.
    w->Rfrsh();
    ASSERT_EQ(w->Item_Count, 1);
    ASSERT_EQ(Menu_Of(*w, 0), w->MNU_Fast_Fav);
    w->MNU_Fav_Remove->trigger();
    EXPECT_EQ(Root.Get("users/5501/lib_fav.kv1"), "\r\n");
    EXPECT_EQ(w->Item_Count, 0);
}

TEST_F(Library_Window, The_Users_Tabs_Need_The_Users_Folder) {
    Local_Book("Here.pxq");
    ASSERT_TRUE(QDir(Root.File("users/5501")).removeRecursively());
    auto w = Open();
    ASSERT_EQ(w->Current_List, 1);
    for (QWidget* tab : {static_cast<QWidget*>(w->Label_List_Recently),
                         static_cast<QWidget*>(w->Label_List_Fav)}) {
        // Cleared for each tab, so that the single message expected below is the one of this
        // click.
        Script.Messages.clear();
        Click(tab);
        ASSERT_EQ(Script.Messages.size(), 1);
        EXPECT_EQ(Script.Messages[0].Title, "Error,");
        EXPECT_EQ(Script.Messages[0].Text, "Cann't complete process for this user");
        // The folder has to be checked before the switch: tab, heading and tiles stay as they
        // were.
        EXPECT_EQ(w->Current_List, 1);
        EXPECT_EQ(w->Label_Caption->text(), "Books downloaded to the device:");
        EXPECT_EQ(Captions(*w), QStringList({"Here"}));
    }
    // Favouring a book writes nothing for this user either.
    ASSERT_EQ(Menu_Of(*w, 0), w->MNU_Fast);
    Script.Messages.clear();
    w->MNU_Fav->trigger();
    EXPECT_EQ(Last_Message(), "Cann't complete process for this user");
    EXPECT_FALSE(QDir(Root.File("users/5501")).exists());
}

TEST_F(Library_Window, A_Second_Request_Stops_The_Running_Build_And_Runs_After_It) {
    QStringList many;
    // Forty entries make the catalogue's build long enough for events to come in between.
    for (int i = 0; i < 40; ++i) many << QString("Book %1.pxq").arg(i);
    Root.Put("library/lib_all.kv1", (Codes(many) + "\r\n").toUtf8());
    Local_Book("Here.pxq");
    Root.Put("library/lib_recent.kv1", (Codes({"Here.pxq"}) + "\r\n").toUtf8());
    auto w = Open();
    // A tab click that comes during the catalogue's build.
    QTimer::singleShot(0, w.get(), [&] { Click(w->Label_List_Added); });
    // The zero timer fires when Show_List lets events run, so the click asks for list 2 while list
    // 0 is being built. The first build stops and the requested one follows before this call
    // returns, which is why list 2 can be checked right away.
    w->Show_List(0);
    EXPECT_EQ(w->Current_List, 2);
    EXPECT_EQ(Captions(*w), QStringList({"Here"}));
    // Widgets given to deleteLater live until their event is handled, and nothing runs the event
    // loop here, so the events are delivered by hand. The two labels that remain are those of the
    // one tile; more would be left over from the stopped build.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->Picture_Frame->findChildren<Library_Label*>().size(), 2);

    // Closing the window ends the build at its next entry: the close comes after the
    // tab's first pass over the events, during the build.
    QTimer::singleShot(0, w.get(), [&] { QTimer::singleShot(0, w.get(), [&] { w->close(); }); });
    w->Show_List(0);
    // After the close no tile counts, and at most two of the forty entries had been built by then.
    EXPECT_EQ(w->Item_Count, 0);
    EXPECT_LE(w->Items.size(), 2u);
    EXPECT_FALSE(w->Picture_Frame->isVisible());
}

TEST_F(Library_Window, Screenshots_With_Covers_Left_To_Right_And_Right_To_Left) {
    const QStringList names{"Atlas.pxq", "Bones.pxq", "Crowns and bridges.pxq",
                            "Dental materials.pxq", "Endodontics.pxq"};
    const QColor colours[] = {QColor(200, 60, 60), QColor(60, 120, 200), QColor(60, 160, 90),
                              QColor(200, 150, 40), QColor(130, 70, 170)};
    for (int i = 0; i < int(names.size()); ++i) Cover(names[i], colours[i]);
    Local_Book("Atlas.pxq");
    Local_Book("Bones.pxq", false);
    Root.Put("library/lib_all.kv1", (Codes(names) + "\r\n").toUtf8());
    {
        auto w = Open();
        w->Show_List(0);
        ASSERT_EQ(w->Item_Count, 5);
        EXPECT_TRUE(w->Scroll1->isVisible());
        Save_Screenshot(w.get(), "library_en");
    }
    Install_Shipped(Root, "lng");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    auto w = Open();
    w->Show_List(0);
    ASSERT_EQ(w->Item_Count, 5);
    // Mirrored: the grid flows from the right, the bar on the left.
    EXPECT_EQ(w->Picture_Back->x(), 1053 - 264 - 769);
    EXPECT_EQ(w->Scroll1->x(), 1053 - 1024 - 17);
    EXPECT_EQ(w->Items[0].Image_Item_Frame->x(), 761 - 8 - 161);
    EXPECT_EQ(w->Items[1].Image_Item_Frame->x(), 761 - 193 - 161);
    EXPECT_EQ(w->Items[4].Image_Item_Frame->geometry(), QRect(592, 290, 161, 217));
    EXPECT_EQ(w->Label_Caption->geometry().right() + 1, 1053 - 264);
    EXPECT_EQ(w->Tab_Labels[0]->x(), 1053 - 20 - 217);
    Save_Screenshot(w.get(), "library_rtl");
    // The books' titles are the books' own.
    QStringList titles = names;
    // Captions are the names without .pxq. These English titles are handed over as exceptions, so
    // that what is left over are texts of the window itself.
    titles.replaceInStrings(".pxq", "");
    const QStringList left = Left_In_English(w.get(), titles);
    EXPECT_TRUE(left.isEmpty()) << left.join('\n').toStdString();
}

TEST_F(Library_Window, The_Settings_Tile_Opens_The_Window) {
    // The launchers are shared between tests. The entry is cleared first, to prove that Install
    // fills it, and again at the end, so that it does not stay behind for a later test.
    Launchers().Form_Library = nullptr;
    Library_Windows::Install();
    ASSERT_TRUE(Launchers().Form_Library);
    bool shown = false;
    // Rejecting the dialog lets the launcher call return, and shown stays false if no window of
    // that title came up.
    Script.Then("Form_Library", [&](QWidget* d) {
        shown = d->windowTitle() == "Library";
        static_cast<QDialog*>(d)->reject();
    });
    Launchers().Form_Library();
    EXPECT_TRUE(shown);
    Launchers().Form_Library = nullptr;
}

// The service may send its codes without the appended blank: each still reads as its whole
// name, so its cover, its marks and its download page are that name's.
TEST_F(Library_Window, Codes_Without_The_Blank_Give_The_Whole_Names) {
    const QString arabic = QString::fromUtf8("\xd9\x85\xd8\xb1\xd8\xac\xd8\xb9.pxq");
    // "A" is the shortest case: a reader that cut off one character in place of the missing blank
    // would leave nothing of it.
    const QStringList names = {"Atlas.pxq", arabic, "A"};
    QStringList bare;
    // Encodes the bare UTF-8 bytes, without the blank that the stored codes carry.
    for (const QString& n : names) bare << Module_Base64::Bytes_To_Base64(n.toUtf8());
    Service.Edit([&](Web_Service_Double::Service_State& s) {
        s.Library_Catalogue = bare.join('#');
        s.Library_Files["Atlas.pxq.b64"] = Doc_Builder::Picture(121, 161, Qt::red);
        s.Library_Files[arabic + ".b64"] = Doc_Builder::Picture(121, 161, Qt::blue);
        s.Library_Documents["Atlas.pxq"] = Doc_Builder::Book("Atlas");
    });
    auto w = Open();
    Click(w->Image1);
    ASSERT_EQ(w->Current_List, 0);
    EXPECT_EQ(Captions(*w), QStringList({"Atlas", arabic.chopped(4), "A"}));
    // A is asked for too, although the service has no cover under that name.
    EXPECT_EQ(Cover_Requests(), QStringList({"Atlas.pxq.b64", arabic + ".b64", "A.b64"}));
    EXPECT_TRUE(QFile::exists(Lib("Atlas.pxq.jpg")));
    EXPECT_TRUE(QFile::exists(Lib(arabic + ".jpg")));
    EXPECT_GT(w->Items[0].Image_Item->pixmap().toImage().pixelColor(70, 100).red(), 200);
    EXPECT_GT(w->Items[1].Image_Item->pixmap().toImage().pixelColor(70, 100).blue(), 200);
    // The caption drops .pxq, while the tag keeps the whole item name.
    EXPECT_EQ(w->Items[0].Tag, "Atlas.pxq");

    ASSERT_EQ(Menu_Of(*w, 0), w->MNU_Fast_Down);
    w->MNU_D_Download->trigger();
    ASSERT_EQ(Urls.Opened.size(), 1);
    EXPECT_EQ(Urls.Opened[0].toString(), Service.Base_Url() + "library/files/Atlas.pxq");

    // The book of this PC under the whole name: its check mark in the catalogue.
    Local_Book("Atlas.pxq");
    Click(w->Label_List_OnServer);
    EXPECT_TRUE(w->Items[0].Image_Ext->isVisible());
    EXPECT_FALSE(w->Items[1].Image_Ext->isVisible());
    EXPECT_EQ(Menu_Of(*w, 0), w->MNU_Fast);
}
