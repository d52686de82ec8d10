/*
 * Drives the message box from the inside and checks the number each call gives back, along with
 * its keys, timer, captions, icon, link line and mirrored layout. Show_MSG returns only once its
 * box has closed, so a test queues an action with When_Modal first, and that action inspects and
 * closes the box while the call is still waiting. What an action learns goes into locals of the
 * test, which are compared after the call. The last tests cover the plain message hook and the
 * messages for a file or link that no program opens.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "core/app_state.h"
#include "keyboard.h"
#include "temp_data_root.h"
#include "ui_common/form_msg.h"
#include "ui_common/module_support.h"
#include "ui_common/show_msg.h"
#include "ui_common/ui_state.h"
#include "ui_test_support.h"
#include "url_handler.h"

using Module_Fun::Show_MSG;

namespace {
// The key pressed once the window is the active one, as a user presses it looking at it.
void Press_In(QWidget* window, Qt::Key key) {
    // A failed assertion leaves only this helper: the key is not sent, but the calling action goes
    // on.
    ASSERT_TRUE(Keyboard::Activate(window));
    Keyboard::Press(key);
}

// A message with three buttons, the given default and auto-close, driven by the action.
int Show_Three(int default_button, int auto_close, std::function<void(Form_MSG*)> action) {
    // Queued before the call below, which does not return while the box is up.
    When_Modal([action](QWidget* w) { action(qobject_cast<Form_MSG*>(w)); }, "Form_MSG");
    // Show_MSG takes the auto-close time before the default button, the reverse of this helper's
    // own order.
    return Show_MSG("Question,", "Keep the changes?", 5, "Vostrika",
                    "For more information click here", "", QColor(0, 0, 128), 0, "Yes",
                    QColor(0, 0, 192), Qt::white, "No", QColor(0, 0, 192), Qt::white, "Cancel",
                    QColor(192, 0, 0), Qt::white, Qt::white, Qt::white, auto_close, default_button);
}
}  // namespace

TEST(Show_MSG, Each_Button_Gives_Its_Number) {
    Temp_Data_Root root;
    for (int button = 1; button <= 3; ++button) {
        const int result = Show_Three(0, 0, [button](Form_MSG* box) {
            // The buttons are found by object name, Label1 to Label3, so the loop number is both
            // the button looked for and the result expected.
            QPushButton* b = box->findChild<QPushButton*>(QStringLiteral("Label%1").arg(button));
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isVisible());
            QTest::mouseClick(b, Qt::LeftButton);
        });
        EXPECT_EQ(result, button);
    }
}

TEST(Show_MSG, Enter_Takes_The_Default_Button) {
    Temp_Data_Root root;
    // Default 0 and 1 both mean button 1; 4 is the hidden fourth button.
    const struct {
        int default_button, expected;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    for (const auto& c : cases) {
        const int result =
            Show_Three(c.default_button, 0, [](Form_MSG* box) { Press_In(box, Qt::Key_Return); });
        EXPECT_EQ(result, c.expected) << "default " << c.default_button;
    }
    // Enter with default 2 still gives 2 when button 2 has no caption.
    When_Modal([](QWidget* w) { Press_In(w, Qt::Key_Enter); }, "Form_MSG");
    // Only button 1 has a caption here; the closing 0 and 2 are no auto-close and default button
    // 2.
    EXPECT_EQ(
        Show_MSG("Done,", "Saved.", 1, "Vostrika", "", "", Qt::black, 0, "Ok", Qt::blue, Qt::white,
                 "", Qt::blue, Qt::white, "", Qt::blue, Qt::white, Qt::white, Qt::white, 0, 2),
        2);
    // An unknown default: Enter does nothing, Escape still closes.
    const int unknown = Show_Three(7, 0, [](Form_MSG* box) {
        // This Enter must leave the box open, so the Escape after it is what ends the call, and
        // the result is -2 rather than a button number.
        Press_In(box, Qt::Key_Return);
        EXPECT_TRUE(box->isVisible());
        Press_In(box, Qt::Key_Escape);
    });
    EXPECT_EQ(unknown, -2);
}

TEST(Show_MSG, Escape_And_Other_Closing) {
    Temp_Data_Root root;
    // Escape gives -2 and the close box -1, so a caller can tell them apart, and neither can be
    // taken for a button.
    EXPECT_EQ(Show_Three(1, 0, [](Form_MSG* box) { Press_In(box, Qt::Key_Escape); }), -2);
    // Escape also without any cancel button.
    When_Modal([](QWidget* w) { Press_In(w, Qt::Key_Escape); }, "Form_MSG");
    EXPECT_EQ(Show_MSG("Done,", "Saved.", 1), -2);
    // The close box.
    EXPECT_EQ(Show_Three(1, 0, [](Form_MSG* box) { box->close(); }), -1);
    // A result of an earlier box does not leak into the next one.
    EXPECT_EQ(Show_Three(1, 0, [](Form_MSG* box) { box->close(); }), -1);
}

TEST(Show_MSG, Automatic_Closing_Intervals) {
    Temp_Data_Root root;
    // From 1000 to 10000, both ends included, the time is used as given; 0 means no timer.
    // Anything else falls back to 3000, as 999, 10001 and -5 do.
    const struct {
        int given, interval;
    } cases[] = {{0, 0}, {999, 3000}, {1000, 1000}, {10000, 10000}, {10001, 3000}, {-5, 3000}};
    for (const auto& c : cases) {
        EXPECT_EQ(Module_Fun::Auto_Close_Interval(c.given), c.interval) << c.given;
        const int result = Show_Three(1, c.given, [c](Form_MSG* box) {
            EXPECT_EQ(box->Timer1->interval(), c.interval) << c.given;
            EXPECT_EQ(box->Timer1->isActive(), c.interval != 0) << c.given;
            // For the 1000 case the key has to arrive before the timer fires, or the box closes by
            // itself with -1 instead of -2.
            Press_In(box, Qt::Key_Escape);
        });
        EXPECT_EQ(result, -2);
    }
    // Closed by its timer, the result is -1; 0 keeps the window until someone acts.
    QElapsedTimer clock;
    // No action is queued for this box, so nothing but its timer can end the call.
    clock.start();
    EXPECT_EQ(
        Show_MSG("Done,", "Saved.", 1, "Vostrika", "", "", Qt::black, 0, "Ok", Qt::blue, Qt::white,
                 "", Qt::blue, Qt::white, "", Qt::blue, Qt::white, Qt::white, Qt::white, 1000, 0),
        -1);
    // The lower bound leaves room for a timer that fires slightly early. The upper one stays under
    // 3000, so a box that used the fallback time instead of the given 1000 fails.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 2900);
    const int stays = Show_Three(1, 0, [](Form_MSG* box) {
        // Waits longer than the shortest interval, 1000, with events still processed so that a
        // running timer could fire. Closing by hand also gives -1, so the visibility check is what
        // shows that no timer closed the box.
        QTest::qWait(1200);
        EXPECT_TRUE(box->isVisible());
        box->close();
    });
    EXPECT_EQ(stays, -1);
}

TEST(Show_MSG, Captions_Icons_And_Plain_Text) {
    Temp_Data_Root root;
    Install_Builtin_Theme(root);
    When_Modal(
        [](QWidget* w) {
            auto* box = qobject_cast<Form_MSG*>(w);
            EXPECT_EQ(box->windowTitle(), "Caption");
            // Text from outside shows as typed, never as markup.
            EXPECT_EQ(box->Label_Text->textFormat(), Qt::PlainText);
            // The text was passed with a \r\n break and the label holds it with \n alone.
            EXPECT_EQ(box->Label_Text->text(), "<b>Name</b>\nline 2");
            EXPECT_TRUE(box->Label1->isVisible());
            EXPECT_FALSE(box->Label2->isVisible());
            EXPECT_FALSE(box->Label3->isVisible());
            EXPECT_FALSE(box->Label4->isVisible());
            EXPECT_FALSE(box->Label_URL->isVisible());
            EXPECT_TRUE(box->Image_Ico->isVisible());
            EXPECT_FALSE(box->Image_Ico->pixmap().isNull());
            box->close();
        },
        "Form_MSG");
    Show_MSG("Error,", "<b>Name</b>\r\nline 2", 2, "Caption");

    // Kind 0 hides the icon; kinds without a picture leave it empty.
    for (int kind : {0, 9, -1}) {
        When_Modal(
            [kind](QWidget* w) {
                auto* box = qobject_cast<Form_MSG*>(w);
                EXPECT_EQ(box->Image_Ico->isVisible(), kind != 0) << kind;
                EXPECT_TRUE(box->Image_Ico->pixmap().isNull()) << kind;
                box->close();
            },
            "Form_MSG");
        Show_MSG("Note,", "Text", kind);
    }

    // A link target shows the link line and keeps target and flag.
    When_Modal(
        [](QWidget* w) {
            auto* box = qobject_cast<Form_MSG*>(w);
            EXPECT_TRUE(box->Label_URL->isVisible());
            EXPECT_EQ(box->Label_URL->text(), "More");
            // The target and the flag are kept as label texts, so the number 3 passed last in the
            // call is read back as "3".
            EXPECT_EQ(box->Label_URL_Website->text(), "https://example.org/a");
            EXPECT_EQ(box->Label_URL_Close->text(), "3");
            box->close();
        },
        "Form_MSG");
    Show_MSG("Note,", "Text", 3, "Vostrika", "More", "https://example.org/a", QColor(0, 0, 128), 3);
}

TEST(Show_MSG, A_Long_Text_Makes_The_Window_Taller) {
    Temp_Data_Root root;
    // Shown with show() instead of through Show_MSG, so nothing blocks and the test can change the
    // text while the box is up.
    Form_MSG box;
    box.Set_Button(1, "Ok", Qt::blue, Qt::white);
    box.Set_Text("One line.");
    box.show();
    const int short_height = box.height();
    box.Set_Text(QString("A longer line of text that wraps. ").repeated(30));
    // Lets pending layout work run before the new height is read.
    QCoreApplication::processEvents();
    // The text is 34 characters repeated 30 times, 1020 in all; the margin of 60 keeps a change of
    // a few pixels from passing as growth.
    EXPECT_GT(box.height(), short_height + 60) << short_height;
}

TEST(Show_MSG, Screenshots_Left_To_Right_And_Mirrored) {
    Temp_Data_Root root;
    Install_Builtin_Theme(root);
    QRect icon_ltr, title_ltr, icon_rtl, title_rtl;
    When_Modal(
        [&](QWidget* w) {
            auto* box = qobject_cast<Form_MSG*>(w);
            Save_Screenshot(box, "msg_box_en");
            // Copied while the box is up, since the comparison comes after both boxes have closed.
            icon_ltr = box->Image_Ico->geometry();
            title_ltr = box->Label_Title->geometry();
            box->close();
        },
        "Form_MSG");
    Show_MSG("Question,", "Keep the changes made to the patient file?", 5, "Vostrika", "", "",
             Qt::black, 0, "Yes", QColor(0, 0, 192), Qt::white, "No", QColor(0, 0, 192), Qt::white,
             "Cancel", QColor(192, 0, 0), Qt::white);

    // Until the translation lands, the mirrored layout is forced through the layout direction.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    When_Modal(
        [&](QWidget* w) {
            auto* box = qobject_cast<Form_MSG*>(w);
            Save_Screenshot(box, "msg_box_rtl");
            icon_rtl = box->Image_Ico->geometry();
            title_rtl = box->Label_Title->geometry();
            box->close();
        },
        "Form_MSG");
    Show_MSG(QString::fromUtf8("تم،"), QString::fromUtf8("تم حفظ ملف المريض."), 1, "Vostrika", "",
             "", Qt::black, 0, QString::fromUtf8("موافق"), QColor(0, 0, 192), Qt::white,
             QString::fromUtf8("إلغاء"), QColor(0, 0, 192), Qt::white);
    // The direction belongs to the whole application, so it is put back or later tests in this
    // process would run mirrored.
    QApplication::setLayoutDirection(Qt::LeftToRight);

    // Qt counts x from the left in either direction, so mirroring shows as the icon moving from
    // the title's left to its right.
    EXPECT_LT(icon_ltr.x(), title_ltr.x());
    EXPECT_GT(icon_rtl.x(), title_rtl.x());
}

TEST(Show_MSG, Plain_Message_Hook) {
    Temp_Data_Root root;
    Module_Fun::Install_Plain_Message();
    ASSERT_TRUE(static_cast<bool>(State().Plain_Message));
    QString shown;
    When_Modal(
        [&](QWidget* w) {
            // This is the name Qt gives the text label inside a QMessageBox. If it is not found,
            // the text stays empty and the comparison at the end fails, while Return is still
            // pressed.
            auto* label = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) shown = label->text();
            Press_In(w, Qt::Key_Return);
        },
        "QMessageBox");
    State().Plain_Message("<i>file or command not found</i>");
    EXPECT_EQ(shown, "<i>file or command not found</i>");
}

TEST(Support, No_Program_For_A_File_Or_A_Link_Is_Said_With_Its_Path) {
    Temp_Data_Root root;
    // The name holds angle brackets, so a path treated as markup would not match the text expected
    // below.
    const QString file = root.File("in/scan <1>.tif");
    root.Put("in/scan <1>.tif", "II*");
    QStringList shown;
    // Queues a reader for one box, hence a call before each attempt that should fail. Its click on
    // the first button lets the blocked attempt return.
    const auto read_box = [&shown] {
        When_Modal(
            [&shown](QWidget* w) {
                auto* box = static_cast<Form_MSG*>(w);
                shown << box->Label_Title->text() + "|" + box->Label_Text->text();
                box->Label1->click();
            },
            "Form_MSG");
    };
    {
        // Made with true, the handler stands for a system where no program takes the address. The
        // block ends its life before the accepting one is made.
        Test_Url_Handler nobody(true);
        read_box();
        EXPECT_FALSE(Module_Fun::Open_With_Program(file));
        read_box();
        EXPECT_FALSE(Module_Fun::Open_Web_Link(QUrl("https://example.org/page?a=1")));
    }
    // Asserted because the next checks index both entries.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Error,|No program is set to open this file.\n" + file);
    EXPECT_EQ(shown[1],
              "Error,|No program is set to open web links.\nhttps://example.org/page?a=1");
    // A program that takes them: no message.
    Test_Url_Handler viewer(false);
    // No reader is queued from here on, and the count of shown texts must still be 2 at the end.
    EXPECT_TRUE(Module_Fun::Open_With_Program(file));
    EXPECT_TRUE(Module_Fun::Open_Web_Link(QUrl("http://example.org")));
    ASSERT_EQ(viewer.Opened.size(), 2);
    EXPECT_EQ(viewer.Opened[0].toLocalFile(), file);
    EXPECT_EQ(shown.size(), 2);
}
