// QR pictures, contact cards and the QR windows, offscreen; pictures read back with zbarimg.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "cloud_fixture.h"
#include "core/app_state.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_profile.h"
#include "patient_file/form_patient_profile.h"
#include "patient_file/module_qr_card.h"
#include "sync_cloud/form_qr.h"
#include "sync_cloud/module_qr.h"
#include "ui_test_support.h"

using namespace Module_QR;

namespace {

class QR_Test : public Cloud_Test {
  protected:
    // Where Make_QR_Image writes when it is given an empty path.
    QString Picture_File() const { return Root.File("tmp/qr.bmp"); }
    // The save dialog given that name (accepted), then what it asks before replacing a file.
    void Save_As(const QString& path) {
        // Only queues the answer, so it must come before the click that opens the dialog. The path
        // is captured by value because the answer runs after this method has returned.
        Script.Then("QFileDialog", [path](QWidget* w) { Accept_File_Dialog(w, path); });
    }
};

}  // namespace

TEST_F(QR_Test, Contact_Cards_Decode_Back_To_Their_Text) {
    // 48 characters six times, 288 in all. In the note each byte becomes three characters such as
    // "=65", so the encoded line is several times the length at which a writer might be tempted to
    // fold it.
    const QString long_note =
        QString("Allergic to penicillin; prefers morning visits. ").repeated(6);
    const struct {
        const char* what;
        QString card;
    } cases[] = {
        {"name only", Patient_VCard_Text("Mina Karimi", "", "", "", "", "", "", "")},
        {"Arabic", Patient_VCard_Text(QString::fromUtf8("محمد بن علي"),
                                      QString::fromUtf8("أبو علي"), "+966 50 123 4567", "011-222",
                                      "m@example.com", QString::fromUtf8("الرياض، شارع الملك"),
                                      QString::fromUtf8("مهندس"), QString::fromUtf8("ملاحظة"))},
        {"long note on one line", Patient_VCard_Text("Lina Haddad", "", "0501234567", "", "", "",
                                                     "Teacher", long_note + "\r\nend")},
        // Not a card: a text outside ASCII goes in as its UTF-8 bytes.
        {"plain UTF-8", QString::fromUtf8("https://example.com/قاعة?x=1&y=€")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString path;
        // The path goes in empty and comes back filled with the default place.
        ASSERT_TRUE(Make_QR_Image(c.card, path));
        EXPECT_EQ(path, Picture_File());
        const QImage picture(path);
        EXPECT_EQ(picture.size(), QSize(Picture_Size, Picture_Size));
        EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white));  // the quiet zone
        EXPECT_EQ(Decode_QR(path), c.card);
    }
    // The card's note stays one property on one line however long it is.
    const QStringList lines = cases[2].card.split("\r\n");
    // Empty fields get no line. The profession gives two, ORG and TITLE, so the nine are BEGIN,
    // VERSION, N, FN, ORG, TITLE, TEL;CELL, NOTE and END, with the note at index 7.
    EXPECT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[7].startsWith("NOTE;")) << lines[7].toStdString();
    // Even plain letters are encoded: the line break is =0D=0A and "end" is =65=6E=64, so no break
    // in the note can end its line.
    EXPECT_TRUE(lines[7].endsWith("=0D=0A=65=6E=64"));
    // Plain collects the error texts of Make_QR_Image; none may have come up.
    EXPECT_TRUE(Plain.isEmpty());
}

TEST_F(QR_Test, A_Line_Break_In_A_Field_Never_Starts_A_Line_Of_The_Card) {
    // Stored fields with every kind of line break; the phone numbers go in as they stand.
    const QString card = Patient_VCard_Text(
        "Mina\r\nKarimi", "Mi\nna", "0501\r\n234", "011\r222\n333", "m@\nexample.com",
        "Street 1\r\nCity", "Teacher\nHead", QString("one\r\ntwo") + QChar(0x2028) + "three");
    QString path;
    ASSERT_TRUE(Make_QR_Image(card, path));
    const QString read = Decode_QR(path);
    EXPECT_EQ(read, card);
    const QStringList lines = read.split("\r\n");
    // With all eight fields filled the card has these 13 lines. A raw CR LF from a field would add
    // a line and break the count.
    const QStringList starts = {
        "BEGIN:VCARD", "VERSION:2.1", "N;",          "FN;",       "NICKNAME;", "ORG:",     "TITLE;",
        "TEL;CELL:",   "TEL;HOME:",   "EMAIL;HOME;", "ADR;HOME;", "NOTE;",     "END:VCARD"};
    // Must stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(lines.size(), starts.size()) << read.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith(starts[i])) << lines[i].toStdString();
        // Splitting on CR LF would miss a lone CR, a lone LF or U+2028, so each character is
        // checked as well.
        for (const QChar c : lines[i])
            EXPECT_FALSE(c == '\r' || c == '\n' || c == QChar(0x2028)) << lines[i].toStdString();
    }
    // CR LF together count as one break and give one space; the lone CR and the lone LF in the
    // next number give one each.
    EXPECT_EQ(lines[7], "TEL;CELL:0501 234");
    EXPECT_EQ(lines[8], "TEL;HOME:011 222 333");
    // U+2028 is encoded as its three UTF-8 bytes, E2 80 A8.
    EXPECT_TRUE(lines[11].endsWith("=0D=0A=74=77=6F=E2=80=A8=74=68=72=65=65"));

    // Each kind of break in a number is one space; the rest stays as typed.
    const struct {
        // Two LF are two breaks and give two spaces. A number that is nothing but a break is not
        // empty, so its line stays, with a single space as its value.
        QString Mobile, Line;
    } numbers[] = {
        {"+98 (912)", "TEL;CELL:+98 (912)"},
        {"1\n\n2", "TEL;CELL:1  2"},
        {QString("1\v2\f3") + QChar(0x85) + "4" + QChar(0x2029) + "5", "TEL;CELL:1 2 3 4 5"},
        {"\r\n", "TEL;CELL: "},
    };
    // With only name and number filled, BEGIN, VERSION, N and FN come first and the number stands
    // at index 4. value() gives an empty string if the line is absent, so the check fails instead
    // of reading past the end.
    for (const auto& n : numbers)
        EXPECT_EQ(Patient_VCard_Text("a", "", n.Mobile, "", "", "", "", "").split("\r\n").value(4),
                  n.Line);
}

TEST_F(QR_Test, A_Text_Too_Long_Says_Why_And_Leaves_No_Old_Picture) {
    QString path;
    // Writes a picture first, so that the refused text has an old one to remove; otherwise the
    // card of an earlier patient could be shown for a later one.
    ASSERT_TRUE(Make_QR_Image("first", path));
    ASSERT_TRUE(QFile::exists(path));
    // Lower-case letters need the byte mode, and the largest QR code holds 2953 bytes in it, so
    // 3000 cannot fit at any error-correction level.
    EXPECT_FALSE(Make_QR_Image(QString(3000, 'x'), path));
    EXPECT_EQ(Plain, QStringList{"QR-Code error: the text is too long for a QR code"});
    EXPECT_FALSE(QFile::exists(path));
    // Plain keeps growing, so it is emptied before each comparison with a single message.
    Plain.clear();
    EXPECT_FALSE(Make_QR_Image("", path));
    EXPECT_EQ(Plain, QStringList{"QR-Code error: there is no text to encode"});

    // A path of the caller's is used and kept; a folder in the way is a failure too.
    QString own = Root.File("own.bmp");
    ASSERT_TRUE(Make_QR_Image("abc", own));
    EXPECT_EQ(own, Root.File("own.bmp"));
    EXPECT_EQ(Decode_QR(own), "abc");
    // None of these folders has been made, so the file cannot be written and the call returns
    // false.
    QString blocked = Root.File("no/such/folder/x.bmp");
    EXPECT_FALSE(Make_QR_Image("abc", blocked));

    // The window after a refused text opens in its error state.
    Script.Then("Form_QR", [](QWidget* w) {
        auto* q = static_cast<Form_QR*>(w);
        EXPECT_TRUE(q->Picture().isNull());
        EXPECT_FALSE(q->Image_QR->isVisible());
        EXPECT_TRUE(q->Image_Err->isVisible());
        EXPECT_TRUE(q->Label_Err->isVisible());
        EXPECT_EQ(q->Label_Err->text(), "An unexpected error occurred, try again");
        q->Copy_Picture();  // nothing to copy: said so, the window stays
        EXPECT_TRUE(q->isVisible());
        ASSERT_TRUE(Keyboard::Focus(q));  // nothing in the window takes the focus
        Keyboard::Press(Qt::Key_Escape);
    });
    Plain.clear();
    Show_QR(QString(4000, 'y'), "", "");
    // One message for the refused text, and the window opens all the same. The one box counted
    // next comes from Copy_Picture.
    EXPECT_EQ(Plain.size(), 1);
    EXPECT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages.value(0).Title, "Error,");
    EXPECT_EQ(Script.Messages.value(0).Text,
              "An unexpected error occurred, the image may not have been copied.");
}

TEST_F(QR_Test, Save_Names_Get_The_BMP_Extension) {
    EXPECT_EQ(BMP_Path("/x/code"), "/x/code.bmp");
    // The extension is recognised in either case and left as typed; any other extension is kept
    // and gets .bmp after it.
    EXPECT_EQ(BMP_Path("/x/CODE.BMP"), "/x/CODE.BMP");
    EXPECT_EQ(BMP_Path("/x/code.png"), "/x/code.png.bmp");
}

TEST_F(QR_Test, The_Layout_At_Two_Sizes) {
    const QR_Sizes s;
    // Wide: the square on a quarter of the width, the panel centred right of it.
    const QR_Layout wide = Layout_QR_Window(1600, 900, s, false, false);
    // The centre is x = 1600 / 4 = 400 and y = 450. Half of 545 is 272 in whole numbers, so the
    // corner is 400 - 272 = 128 and 450 - 272 = 178. The picture of 500 then starts at 150 and
    // 200.
    EXPECT_EQ(wide.Back, QRect(128, 178, 545, 545));
    EXPECT_EQ(wide.Image, QRect(150, 200, 500, 500));
    // Centred on x = 1200: 1200 - 216 = 984, and 450 - 120 = 330.
    EXPECT_EQ(wide.Title_Back, QRect(984, 330, 433, 241));
    EXPECT_EQ(wide.Title.topLeft(), QPoint(984, 330));
    EXPECT_EQ(wide.Desc.topLeft(), QPoint(984, 386));
    EXPECT_EQ(wide.Save.topLeft(), QPoint(992, 514));
    EXPECT_EQ(wide.Copy.topLeft(), QPoint(992, 546));
    EXPECT_EQ(wide.Err_Image, QRect(332, 354, 137, 129));
    // The error text is centred under its picture, 16 below it: 354 + 129 + 16 = 499.
    EXPECT_EQ(wide.Err_Label.topLeft(), QPoint(400 - s.Err_Label.width() / 2, 499));
    EXPECT_TRUE(wide.Valid.isNull());
    // Narrow: the square at the edge, the picture 32 in.
    const QR_Layout narrow = Layout_QR_Window(900, 700, s, false, false);
    // A quarter of 900 is 225, less than half the square, so the left edge would be negative and
    // is held at 0.
    EXPECT_EQ(narrow.Back.topLeft(), QPoint(0, 78));
    EXPECT_EQ(narrow.Image.topLeft(), QPoint(32, 100));
    EXPECT_EQ(narrow.Title_Back.topLeft(), QPoint(516, 230));
    // Right to left: every place mirrored inside the window.
    const QR_Layout rtl = Layout_QR_Window(1600, 900, s, false, true);
    // A mirrored left edge is the window width less the old left edge and the width of the item,
    // here 927.
    EXPECT_EQ(rtl.Back, QRect(1600 - 128 - 545, 178, 545, 545));
    EXPECT_EQ(rtl.Save.left(), 1600 - 992 - s.Action.width());
    // The login window: no actions, the notice 16 below the description.
    QR_Sizes login_sizes;
    // 40 higher than the default panel, for the notice. Half of 281 is 140, which gives the top
    // checked below.
    login_sizes.Title_Back = QSize(433, 281);
    const QR_Layout login = Layout_QR_Window(1600, 900, login_sizes, true, false);
    EXPECT_TRUE(login.Save.isNull());
    EXPECT_EQ(login.Title_Back.top(), 450 - 140);
    // Top plus height is used because QRect::bottom() is one less than that sum.
    EXPECT_EQ(login.Valid.topLeft(), QPoint(984, login.Desc.top() + login.Desc.height() + 16));
}

TEST_F(QR_Test, Ctrl_Q_On_A_Demo_Patient_Shows_The_Card_To_Copy_And_Save) {
    Demo_Data::Options o;
    o.Root = Root.Path();
    o.Patients = 3;
    o.Shipped_Data = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
    const Demo_Data::Result demo = Demo_Data::Build(o);
    ASSERT_TRUE(demo.Ok) << demo.Error.toStdString();
    const Class_Patient_Info& p = *Module_Profile::Patient(0);
    // Built from the stored fields apart from the window, as the text that each picture below must
    // decode to.
    const QString card =
        Patient_VCard_Text(p.Patient_ID_Complete_Name(), p.Patient_ID_Nick_Name,
                           p.Patient_ID_Mobile, p.Patient_ID_Telephone, p.Patient_ID_Email,
                           p.Patient_ID_Adress, p.Patient_ID_work, p.Patient_ID_Note);
    // The form takes no patient as an argument; the PIN in these shared values has to be set
    // before it is made.
    Profile_Open_Values().Patient_Profile_Form_PIN = p.Patient_PIN;
    auto profile = std::make_unique<Form_Patient_Profile>();
    profile->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return profile->Opening_Done(); }, 10000));

    // Has no extension on purpose: the file is looked for as "code.bmp" at the end.
    const QString fresh = Root.File("saved/code");
    Root.Put("saved/old.bmp", "an older picture");
    bool shown = false;
    // Captures locals by reference, so the test must not leave this scope before the script has
    // run; the wait after Ctrl+Q sees to that.
    Script.Then("Form_QR", [&](QWidget* w) {
        auto* q = static_cast<Form_QR*>(w);
        shown = true;
        EXPECT_EQ(q->windowTitle(), "QR code");
        EXPECT_TRUE(q->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(Decode_QR(Picture_File()), card);
        EXPECT_EQ(q->Label_Title->text(), "Scan with your mobile camera");
        EXPECT_TRUE(q->Image_QR->isVisible());
        EXPECT_FALSE(q->Image_Err->isVisible());

        // The layout follows the window at two sizes.
        for (const QSize size : {QSize(1600, 900), QSize(900, 700)}) {
            // The expected places come from the layout function itself, so this checks that a
            // resize applies it; its numbers are checked in the layout test.
            q->resize(size);
            const QR_Layout l =
                Layout_QR_Window(size.width(), size.height(), QR_Sizes(), false, false);
            EXPECT_EQ(q->Image_QR->geometry(), l.Image);
            EXPECT_EQ(q->Label_Back->geometry(), l.Back);
            EXPECT_EQ(q->Label_Title_Back->geometry(), l.Title_Back);
            EXPECT_EQ(q->Label_Copy->geometry(), l.Copy);
            if (size.width() == 1600) Save_Screenshot(q, "qr_window");
        }

        // Copy: the picture itself on the clipboard.
        QGuiApplication::clipboard()->setText("something else");
        QTest::mouseClick(q->Label_Copy, Qt::LeftButton);
        // Both sides are brought to one format, because images of different formats do not compare
        // equal.
        EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                  q->Picture().convertToFormat(QImage::Format_RGB32));

        // Save to a new name, then over an existing one (confirmed), then cancelled.
        Save_As(fresh);
        QTest::mouseClick(q->Label_Save, Qt::LeftButton);
        Save_As(Root.File("saved/old.bmp"));
        // Queued behind the file dialog, in the order the two boxes appear: first the name, then
        // the question about replacing the file.
        Script.Then("QMessageBox", [](QWidget* box) {
            static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(q->Label_Save, Qt::LeftButton);
        Script.Then("QFileDialog", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        QTest::mouseClick(q->Label_Save, Qt::LeftButton);
        ASSERT_TRUE(Keyboard::Focus(q));
        Keyboard::Press(Qt::Key_Return);  // Enter closes, as Escape does
    });
    ASSERT_TRUE(Keyboard::Focus(profile.get()));  // nothing in the file takes the focus
    Keyboard::Press(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(Decode_QR(fresh + ".bmp"), card);
    EXPECT_EQ(Decode_QR(Root.File("saved/old.bmp")), card);
    // Three clicks on Save but two messages: the cancelled one says nothing, and neither does the
    // copy.
    ASSERT_EQ(Script.Messages.size(), 2);
    EXPECT_EQ(Script.Messages[0].Title, "Done,");
    EXPECT_EQ(Script.Messages[0].Text, "Image saved.");
    profile->close();
}

TEST_F(QR_Test, Caller_Texts_Replace_Only_When_Given_And_Escape_Closes) {
    QString path;
    // Form_QR is given no path here, so the picture must already stand at the default place.
    ASSERT_TRUE(Make_QR_Image("https://example.com/x", path));
    Form_QR kept;
    kept.Set_Texts("", "");
    EXPECT_EQ(kept.Label_Title->text(), "Scan with your mobile camera");
    EXPECT_TRUE(kept.Label_Desc->text().startsWith("Use the camera on your phone"));
    // Each text is replaced on its own, so the empty title leaves the default standing. CR LF
    // becomes a single LF in the label.
    kept.Set_Texts("", "line one\r\nline two");
    EXPECT_EQ(kept.Label_Title->text(), "Scan with your mobile camera");
    EXPECT_EQ(kept.Label_Desc->text(), "line one\nline two");
    kept.show();
    ASSERT_TRUE(Keyboard::Focus(&kept));
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(kept.isVisible());

    // A picture that cannot be written: the error box, the window stays.
    Form_QR q;
    q.show();
    Script.Then("QFileDialog",
                [this](QWidget* w) { Accept_File_Dialog(w, Root.File("tmp/qr.bmp/inside")); });
    q.Save_Picture();
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Title, "Error,");
    EXPECT_EQ(Script.Messages[0].Text, "An unexpected error occurred.");
    EXPECT_TRUE(q.isVisible());
}

TEST_F(QR_Test, The_Login_Window_Shows_The_Picture_With_Its_Notice) {
    QString path;
    ASSERT_TRUE(Make_QR_Image("login 123", path));
    Form_QR_Login w;
    w.resize(1600, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "Form1");
    // The login window has no save button at all, so code shared by both windows must allow for
    // the null pointer.
    EXPECT_EQ(w.Label_Save, nullptr);
    EXPECT_EQ(w.Label_Valid->text(), "This code is valid for 10 seconds");
    // bottom() is the last row inside the label, hence the + 1 before the gap of 16.
    EXPECT_EQ(w.Label_Valid->geometry().top(), w.Label_Desc->geometry().bottom() + 1 + 16);
    EXPECT_EQ(w.Label_Title_Back->height(), 281);
    EXPECT_TRUE(w.Image_QR->isVisible());
    ASSERT_TRUE(Keyboard::Focus(&w));
    Keyboard::Press(Qt::Key_Return);  // Enter does nothing here
    EXPECT_TRUE(w.isVisible());
    Save_Screenshot(&w, "qr_login_window");
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(QR_Test, Screenshot_Right_To_Left) {
    // The language is set before the window is made, so that it is laid out mirrored from the
    // start.
    Use_Arabic();
    QString path;
    ASSERT_TRUE(Make_QR_Image("https://example.com/rtl", path));
    Form_QR w;
    w.resize(1600, 900);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    const QR_Layout l = Layout_QR_Window(1600, 900, QR_Sizes(), false, true);
    EXPECT_EQ(w.Image_QR->geometry(), l.Image);
    // The reverse of the left-to-right window, where the picture stands left of the text panel.
    EXPECT_GT(w.Image_QR->x(), w.Label_Title_Back->x());
    Save_Screenshot(&w, "qr_window_rtl");
}
