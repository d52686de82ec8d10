#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <string>
#include <utility>

#include "between_keys.h"
#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_io_values.h"
#include "core/module_lng.h"
#include "core/money.h"
#include "drawn_lines.h"
#include "keyboard.h"
#include "main_window/module_instance.h"
#include "main_window/module_wizard.h"
#include "modal_script.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/plain_value.h"
#include "patient_file/form_patient_health.h"
#include "patient_file/form_patient_id.h"
#include "patient_file/form_patient_profile.h"
#include "patient_file/form_patient_profile_views.h"
#include "patient_file/form_patient_tag.h"
#include "patient_file/profile_panels.h"
#include "patient_file/profile_timeline.h"
#include "real_display.h"
#include "shown_texts.h"
#include "start_fixture.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/form_msg.h"
#include "ui_common/form_text.h"
#include "ui_common/ui_state.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {

using Body = std::function<void(Form_Patient_Profile*)>;

}  // namespace

class Patient_Window : public Start_Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Put_Demo_Practice(8));
        Module_Start::Write_Running("0");
        ASSERT_NE(Start_Logged_In(), nullptr);
        Rich = Richest();
        ASSERT_FALSE(Rich.isEmpty());
    }
    void TearDown() override {
        Launchers().Form_Patient_Profile_Hash = nullptr;
        Launchers().Open_Patient_Visit = nullptr;
    }

    // The demo patient with the most in its file.
    static QString Richest() {
        QString best;
        int most = -1;
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
            const Class_Patient_Info* p = Module_Profile::Patient(i);
            const int size = p->Get_Visit_Count().toInt() + p->Get_Deal_Count() +
                             p->Get_Health_Count() + p->Get_Tag_Count();
            if (size > most) {
                most = size;
                best = p->Patient_PIN;
            }
        }
        return best;
    }
    static Class_Patient_Info* Record(const QString& pin) {
        const QString slot = Module_Profile::Patient_Index_By_PIN(pin);
        return slot == "-1" ? nullptr : Module_Profile::Patient(slot.toInt());
    }

    // Opens the patient's window the way the program does and runs the body in it once its
    // splash is gone; the window is closed afterwards if the body left it open.
    void Open(const QString& pin, const Body& body, const std::function<void()>& opener = {}) {
        bool ran = false;
        // Polled from the window's own loop, so the body never runs inside its opening.
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            auto* f = qobject_cast<Form_Patient_Profile*>(QApplication::activeModalWidget());
            if (!f || !f->Opening_Done()) return;
            poll->stop();
            poll->deleteLater();
            ran = true;
            EXPECT_FALSE(f->Picture_Splash->isVisible());
            const QPointer<Form_Patient_Profile> alive(f);
            body(f);
            if (alive && alive->isVisible()) static_cast<QDialog*>(alive.data())->reject();
        });
        poll->start(10);
        if (opener)
            opener();
        else
            Launchers().Open_Patient_Profile(pin, "-1", false, false);
        // A click opens the window once the click has been delivered.
        EXPECT_TRUE(ran || Wait_Until([&] { return ran; }));
        if (!ran) delete poll;
    }

    QString Change_Log() const { return QString::fromUtf8(Root.Get("files/change_log.kv1")); }

    QString Rich;
};

TEST_F(Patient_Window, Opens_From_The_Main_List_And_Shows_The_File) {
    ASSERT_GT(Main->Label_All_Name.size(), 0);
    const QString pin = Main->Label_All_Name[0]->property("Tag").toString();
    const Class_Patient_Info* p = Record(pin);
    ASSERT_NE(p, nullptr);
    Open(
        pin,
        [&](Form_Patient_Profile* f) {
            EXPECT_EQ(f->Label_PIN->text(), pin);
            EXPECT_EQ(f->Label_ID_Complete_Name->text(), p->Patient_ID_Complete_Name());
            EXPECT_EQ(f->Label_VisitCount->text(), p->Get_Visit_Count() + " Visits:");
            EXPECT_EQ(f->Deal_Count(), p->Get_Deal_Count());
            EXPECT_EQ(f->Label_TagNo->isVisible(), p->Get_Tag_Count() == 0);
            // Opened scrolled to the end when the timeline is longer than its panel.
            const auto& l = f->Picture_Visits_Frame->Current();
            EXPECT_EQ(f->Picture_Visits_Frame->y(), l.Scrolls ? 473 - l.Frame_Height : 0);
        },
        [&] { QTest::mouseClick(Main->Label_All_Name[0], Qt::LeftButton); });
}

TEST_F(Patient_Window, F5_Escape_And_The_Menu) {
    Open(Rich, [&](Form_Patient_Profile* f) {
        Class_Patient_Info* p = Record(Rich);
        const QString stored = p->Patient_ID_First_Name;
        p->Patient_ID_First_Name = "Unsaved";
        f->Refresh_Info();
        EXPECT_TRUE(f->Label_ID_Complete_Name->text().startsWith("Unsaved"));
        ASSERT_TRUE(Keyboard::Focus(f));  // nothing in the file takes the focus
        Keyboard::Press(Qt::Key_F5);
        EXPECT_EQ(Record(Rich)->Patient_ID_First_Name, stored) << "F5 reads the file again";
        EXPECT_FALSE(f->Label_ID_Complete_Name->text().startsWith("Unsaved"));

        QLabel* menu_icon = f->findChild<QLabel*>("Image_QM");
        ASSERT_NE(menu_icon, nullptr);
        QTest::mouseClick(menu_icon, Qt::LeftButton);
        EXPECT_TRUE(f->Picture_Over_Set->isVisible());
        ASSERT_TRUE(Keyboard::Focus(f));
        Keyboard::Press(Qt::Key_Escape);
        EXPECT_FALSE(f->Picture_Over_Set->isVisible());
        EXPECT_TRUE(f->isVisible()) << "the first Escape only closes the menu";
        // Ctrl held shows the shortcuts; letting it go hides them.
        {
            Seen_Between_Keys shortcuts([f] { return f->Picture_CTRL->isVisible(); });
            Keyboard::Press(Qt::Key_Control);
            EXPECT_EQ(shortcuts.After(), QList<bool>({true, false}));
        }
        Keyboard::Press(Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    });
}

// Ctrl held in the patient file over a click that opens a window: Ctrl comes up there, and
// the window closes on Escape, whose release comes up in the file: the shortcuts go.
TEST_F(Patient_Window, A_Key_That_Came_Up_In_Another_Window_Leaves_No_Shortcuts_Shown) {
    Real_Display::Also_On_Display(240000);
    Open(Rich, [&](Form_Patient_Profile* f) {
        ASSERT_TRUE(Keyboard::Focus(f));  // nothing in the file takes the focus
        Keyboard::Down(Qt::Key_Control);
        ASSERT_TRUE(f->Picture_CTRL->isVisible());
        bool closed = false;
        When_Modal(
            [&](QWidget* w) {
                ASSERT_TRUE(Keyboard::Activate(w));
                Keyboard::Up(Qt::Key_Control);
                Keyboard::Down(Qt::Key_Escape);
                EXPECT_FALSE(w->isVisible());
                // The file takes the keyboard again, as a desktop gives it back.
                ASSERT_TRUE(Keyboard::Activate(f));
                Keyboard::Up(Qt::Key_Escape);
                closed = true;
            },
            "Form_InputBox");
        QTest::mouseClick(f->Label_Deal_Total_Discount, Qt::LeftButton, Qt::ControlModifier);
        ASSERT_TRUE(Wait_Until([&closed] { return closed; }));
        EXPECT_FALSE(f->Picture_CTRL->isVisible());
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(Keyboard::Held().isEmpty());
        ASSERT_TRUE(Keyboard::Focus(f));
        Keyboard::Press(Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    });
}

TEST_F(Patient_Window, Ctrl_Keys_Open_The_Agreement_The_Identity_And_The_Attachment) {
    const Window_Launchers kept = Launchers();
    QString opened;
    Launchers().Form_Patient_Deal = [&](QWidget*, const QString&, const QString&) {
        opened = "agreement";
    };
    Launchers().Add_Atth = [&](QWidget*, const QString&, const QString&, bool, bool) {
        opened = "attachment";
        return QString();
    };
    // The agreement has a launcher of its own; the others open their modal window.
    const struct {
        Qt::Key Key;
        QString Opens;
    } cases[] = {
        {Qt::Key_A, "agreement"}, {Qt::Key_I, "Form_Patient_ID"}, {Qt::Key_T, "QFileDialog"}};
    Open(Rich, [&](Form_Patient_Profile* f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Opens.toStdString());
            opened.clear();
            const QByteArray modal = c.Opens.toLatin1();
            if (c.Opens != "agreement")
                When_Modal(
                    [&](QWidget* w) {
                        opened = c.Opens;
                        static_cast<QDialog*>(w)->reject();
                    },
                    modal.constData());
            ASSERT_TRUE(Keyboard::Focus(f));  // nothing in the file takes the focus
            Keyboard::Press(c.Key, Qt::ControlModifier);
            EXPECT_TRUE(Wait_Until([&] { return !opened.isEmpty(); }));
            EXPECT_EQ(opened, c.Opens);
            EXPECT_FALSE(f->Picture_CTRL->isVisible());
        }
    });
    Launchers() = kept;
}

TEST_F(Patient_Window, Server_Change_Waits_For_The_Editor_Then_Says_Updated) {
    Open(Rich, [&](Form_Patient_Profile* f) {
        // The file gets another first name; the record in memory keeps the old one.
        Class_Patient_Info* p = Record(Rich);
        const QString old_name = p->Patient_ID_First_Name;
        p->Patient_ID_First_Name = "Fromserver";
        ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
        p->Patient_ID_First_Name = old_name;
        QStringList titles;
        When_Modal(
            [&](QWidget* w) {
                // The note editor is open: the change waits.
                Module_DB::DB_State().Refresh_Patient_Windows(Rich);
                QTest::qWait(400);
                EXPECT_TRUE(f->Timer_Refresh->isActive());
                EXPECT_EQ(Record(Rich)->Patient_ID_First_Name, old_name);
                When_Modal(
                    [&](QWidget* m) {
                        titles << static_cast<Form_MSG*>(m)->Label_Title->text();
                        static_cast<QDialog*>(m)->reject();
                    },
                    "Form_MSG");
                static_cast<QDialog*>(w)->reject();
            },
            "Form_Text");
        f->Edit_Total_Note();
        f->activateWindow();
        EXPECT_TRUE(Wait_Until([&] { return !titles.isEmpty(); }));
        EXPECT_EQ(titles, QStringList{"Updated,"});
        EXPECT_FALSE(f->Timer_Refresh->isActive());
        EXPECT_TRUE(f->Label_ID_Complete_Name->text().startsWith("Fromserver"));
    });
}

TEST_F(Patient_Window, Removal_Discount_Note_And_Health_Reasons) {
    Class_Patient_Info* p = Record(Rich);
    ASSERT_GE(p->Get_Visit_Count().toInt(), 2);
    if (p->Get_Health_Count() == 0) {
        ASSERT_TRUE(p->Add_Health("Asthma", "", ""));
        ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    }
    Open(Rich, [&](Form_Patient_Profile* f) {
        Class_Patient_Info* r = Record(Rich);
        const int visits = r->Get_Visit_Count().toInt();
        const QString first_in = r->Get_Visit_IN(0), second_in = r->Get_Visit_IN(1);
        // A right press on row 0 selects it; the menu's item removes that visit.
        const auto& rows = f->Picture_Visits_Frame->Current().Rows;
        ASSERT_EQ(int(rows.size()), visits);
        f->Picture_Visits_Frame->Row_Pressed(0, Qt::RightButton, QPoint(10, 10));
        f->MNU_Visit_Fast->hide();
        EXPECT_EQ(f->Pressed_Visit_Row(), 0);
        f->MNU_Visit_Fast->findChild<QAction*>("MNU_RemoveVisit")->trigger();
        EXPECT_EQ(Record(Rich)->Get_Visit_Count().toInt(), visits - 1);
        EXPECT_EQ(Record(Rich)->Get_Visit_IN(0), second_in);
        EXPECT_TRUE(Change_Log().contains("#visit_remove_0_" + first_in));
        EXPECT_EQ(f->Pressed_Visit_Row(), -1);
        EXPECT_EQ(f->Picture_Visits_Frame->Current().Rows.size(), size_t(visits - 1));
        // After the redraw no row is pressed: the item removes nothing.
        f->MNU_Visit_Fast->findChild<QAction*>("MNU_RemoveVisit")->trigger();
        EXPECT_EQ(Record(Rich)->Get_Visit_Count().toInt(), visits - 1);

        // Discount or tax on the whole: typed, saved, shown.
        When_Modal(
            [](QWidget* w) {
                auto* box = static_cast<Form_InputBox*>(w);
                box->Text_Input->setText("-10%");
                QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
            },
            "Form_InputBox");
        if (f->Deal_Count() > 0)
            QTest::mouseClick(f->Label_Deal_Total_Discount, Qt::LeftButton);
        else
            f->Edit_Total_Discount();
        EXPECT_EQ(Record(Rich)->Patient_Deal_Discount_Total, "-10%");
        EXPECT_TRUE(Change_Log().trimmed().endsWith("#deal_change_discount"));
        if (f->Deal_Count() > 0) {
            EXPECT_TRUE(f->Label_Deal_Total_Discount->text().contains("-10%"));
        }
        // Cancelling changes nothing and writes nothing.
        const QString log = Change_Log();
        When_Modal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }, "Form_InputBox");
        f->Edit_Total_Discount();
        EXPECT_EQ(Change_Log(), log);

        // The note on the whole.
        When_Modal(
            [](QWidget* w) {
                auto* t = static_cast<Form_Text*>(w);
                t->Text1->setPlainText("monthly");
                QTest::mouseClick(t->Label_Ok, Qt::LeftButton);
            },
            "Form_Text");
        f->Edit_Total_Note();
        EXPECT_EQ(Record(Rich)->Patient_Deal_Note_Total, "monthly");
        EXPECT_TRUE(Change_Log().trimmed().endsWith("#deal_change_note"));

        // Health: the row's menu, confirmed, removes that condition.
        const int conditions = Record(Rich)->Get_Health_Count();
        f->Picture_Health_Frame->Row_Pressed(0, Qt::RightButton, QPoint(10, 10));
        f->MNU_Health_Fast->hide();
        EXPECT_EQ(f->Pressed_Health_Row(), 0);
        When_Modal(
            [](QWidget* w) {
                ASSERT_TRUE(Keyboard::Focus(w));  // nothing in a message takes the focus
                Keyboard::Press(Qt::Key_Return);
            },
            "Form_MSG");
        f->Remove_Pressed_Health();
        EXPECT_EQ(Record(Rich)->Get_Health_Count(), conditions - 1);
        EXPECT_TRUE(Change_Log().trimmed().endsWith("#health_remove_0"));
    });
    // What was saved is what the file holds.
    Module_DB::Reload_Patient(Module_Profile::Patient_Index_By_PIN(Rich));
    EXPECT_EQ(Record(Rich)->Patient_Deal_Discount_Total, "-10%");
    EXPECT_EQ(Record(Rich)->Patient_Deal_Note_Total, "monthly");
}

// The discount or tax of all agreements written in the input box's pen, in English and in
// Arabic: what the editor wrote comes back into the box as typing enters it, Arabic digits and
// decimal separator as Latin ones, and is stored and shown on the panel so, the net reading it.
// A text the panel would read as no discount is refused with the agreements' message and the
// box opens again with it; Cancel there keeps the stored value. Empty and "0" mean none.
TEST_F(Patient_Window, A_Total_Discount_From_The_Pen_Is_Stored_As_The_Panel_Reads_It) {
    const struct {
        const char16_t* written;
        const char16_t* back;
        bool refused;
    } cases[] = {
        {u"-\u0661\u0662\u066B\u0665", u"-12.5", false},
        {u"9%", u"9%", false},
        {u"abc", u"abc", true},
        {u"\u0661\u0662abc", u"12abc", true},
        {u"-", u"-", true},
        {u"%", u"%", true},
        {u"\u066A", u"\u066A", true},
        {u"1e9", u"1e9", true},
        {u"--5", u"--5", true},
        {u"0", u"0", false},
        {u"", u"", false},
    };
    const auto whole = [](const QLabel* l) {
        return l->toolTip().isEmpty() ? l->text() : l->toolTip();
    };
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(Module_LNG::LNG_Load(code), 0);
        const QString invalid = Module_LNG::Translate("Invalid discount/tax value");
        if (QLatin1String(code) == QLatin1String("ar")) {
            EXPECT_NE(invalid, "Invalid discount/tax value");
        }
        Open(Rich, [&](Form_Patient_Profile* f) {
            ASSERT_GT(f->Deal_Count(), 0);
            // The profile is the test's own: up before the script starts.
            Modal_Script script;
            for (const auto& c : cases) {
                const QString written = QString::fromUtf16(c.written);
                const QString back = QString::fromUtf16(c.back);
                SCOPED_TRACE(written.toStdString());
                const QString stored = Record(Rich)->Patient_Deal_Discount_Total;
                const QString shown = whole(f->Label_Deal_Total_Discount);
                QString came_back, again;
                script.Then("Form_InputBox", [&](QWidget* w) {
                    auto* box = static_cast<Form_InputBox*>(w);
                    ASSERT_TRUE(Keyboard::Focus(box->Text_Input));
                    Keyboard::Press(Qt::Key_A, Qt::ControlModifier);
                    Keyboard::Press(Qt::Key_Backspace);
                    QString opened = "-not opened-";
                    Add_In_Next_Text_Editor(written, opened);
                    QTest::mouseClick(box->Image_Pen, Qt::LeftButton);
                    ASSERT_TRUE(Wait_Until([&] {
                        return opened != "-not opened-" && QApplication::activeModalWidget() == box;
                    }));
                    EXPECT_EQ(opened, "");
                    came_back = box->Text_Input->text();
                    ASSERT_TRUE(Keyboard::Focus(box->Text_Input));
                    Keyboard::Press(Qt::Key_Return);
                });
                if (c.refused) {
                    script.Then("Form_InputBox", [&](QWidget* w) {
                        auto* box = static_cast<Form_InputBox*>(w);
                        again = box->Text_Input->text();
                        QTest::mouseClick(box->Label_Cancel, Qt::LeftButton);
                    });
                }
                const qsizetype messages = script.Messages.size();
                QTest::mouseClick(f->Label_Deal_Total_Discount, Qt::LeftButton);
                EXPECT_EQ(script.Pending(), 0);
                EXPECT_EQ(came_back, back);
                const Class_Patient_Info* p = Record(Rich);
                if (c.refused) {
                    ASSERT_EQ(script.Messages.size(), messages + 1);
                    EXPECT_EQ(script.Messages.last().Text, invalid);
                    EXPECT_EQ(again, back);
                    EXPECT_EQ(p->Patient_Deal_Discount_Total, stored);
                    EXPECT_EQ(whole(f->Label_Deal_Total_Discount), shown);
                    continue;
                }
                EXPECT_EQ(script.Messages.size(), messages);
                EXPECT_EQ(p->Patient_Deal_Discount_Total, back);
                const QString line = whole(f->Label_Deal_Total_Discount);
                if (back.isEmpty() || back == "0") {
                    EXPECT_EQ(line, Module_LNG::Translate("No total discount or tax"));
                } else {
                    EXPECT_TRUE(line.contains(back)) << line.toStdString();
                }
                const Money net =
                    Module_Fun::Price_After_Discount(p->Get_Deal_Total().Text(), back);
                EXPECT_TRUE(whole(f->Label_Deal_Net_Rest).contains(Module_Fun::Shown_Money(net)))
                    << whole(f->Label_Deal_Net_Rest).toStdString();
            }
        });
        // What was stored is what the file holds.
        Module_DB::Reload_Patient(Module_Profile::Patient_Index_By_PIN(Rich));
        EXPECT_EQ(Record(Rich)->Patient_Deal_Discount_Total, "");
    }
    ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
}

TEST_F(Patient_Window, Broken_Seal_Alert_And_Patient_Gone_Meanwhile) {
    QStringList alerts;
    Launchers().Form_Patient_Profile_Hash = [&](QWidget*, const QString& pin) { alerts << pin; };
    Record(Rich)->Hash_Error = true;
    Open(Rich, [&](Form_Patient_Profile* f) {
        EXPECT_EQ(alerts, QStringList{Rich});
        // Another workstation removed the patient: the next redraw closes the window.
        Record(Rich)->Patient_PIN = "999999";
        ASSERT_TRUE(Keyboard::Focus(f));
        Keyboard::Press(Qt::Key_F5);
        EXPECT_FALSE(f->isVisible());
    });
}

TEST_F(Patient_Window, New_Visit_Values_Go_To_The_Visit_Editor_And_Leave_No_Trace) {
    QStringList calls;
    Window_Launchers::New_Visit_Values seen;
    Launchers().Open_Patient_Visit = [&](const QString& pin, const QString& visit, bool new_visit) {
        calls << pin + "|" + visit + "|" + (new_visit ? "new" : "old");
        seen = Launchers().New_Visit;
    };
    Open(Rich, [&](Form_Patient_Profile* f) {
        const int visits = Record(Rich)->Get_Visit_Count().toInt();
        ASSERT_TRUE(Keyboard::Focus(f));
        Keyboard::Press(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0], Rich + "|" + QString::number(visits) + "|new");
        EXPECT_FALSE(seen.IN.isEmpty());
        EXPECT_EQ(seen.Date, QDate::currentDate().toString("yyyy/MM/dd"));
        EXPECT_EQ(seen.Create_UIN, State().User.PIN);
        EXPECT_EQ(Record(Rich)->Get_Visit_Count().toInt(), visits) << "nothing appended";
        EXPECT_TRUE(
            QString::fromUtf8(Root.Get("IN_Info.KV1")).contains("new visit for patient " + Rich));
        ASSERT_TRUE(Keyboard::Focus(f));
        Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(calls.size(), 2);
        f->Picture_Visits_Frame->Row_Clicked(0);
        EXPECT_EQ(calls.back(), Rich + "|0|old");
    });
}

namespace {

// A real picture file of that colour.
void Put_Picture(const QString& path, const QColor& colour) {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path));
}

}  // namespace

TEST_F(Patient_Window, Strip_Thumbnails_Links_And_The_Viewer) {
    Ui_State().Media_Tool = "/usr/bin/ffmpeg";
    Ui_State().Thumb_Failed.clear();
    const QString db = Module_DB::Current_DB().DB_Folder;
    Class_Patient_Info* p = Record(Rich);
    const int before = p->Get_Att_Count().toInt();
    const QString own = Rich + "_a1", link = Rich + "_a2", gone = Rich + "_a3";
    Put_Picture(db + "att/" + own + ".png", Qt::red);
    const QString elsewhere = Root.File("elsewhere/scan.png");
    Put_Picture(elsewhere, Qt::blue);
    Root.Put(QDir(Root.Path()).relativeFilePath(db + "att/" + link + ".png"),
             ("target_path=" + elsewhere).toUtf8());
    Root.Put(QDir(Root.Path()).relativeFilePath(db + "att/" + gone + ".png"),
             ("target_path=" + Root.File("moved/away.png")).toUtf8());
    for (const QString& in : {own, link, gone})
        ASSERT_TRUE(p->Add_New_Att(in, "", "", "", "png", "", "title " + in, "2024/05/01", "", "",
                                   in == gone ? "" : "other", "", "", ""));
    ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    // The viewer: a program of the data root that notes its argument.
    const QString noted = Root.File("viewer_argument.txt");
    Root.Put("VostrikaImageViewer", ("#!/bin/sh\nprintf '%s' \"$1\" > '" + noted + "'\n").toUtf8());
    QFile(Root.File("VostrikaImageViewer"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    Open(Rich, [&](Form_Patient_Profile* f) {
        const auto& items = f->Picture_Att->Items();
        ASSERT_EQ(int(items.size()), before + 3);
        EXPECT_TRUE(QFile::exists(db + "att/" + own + "_thmb.jpg"));
        // The link's thumbnail is made from its target: blue, not the file icon.
        ASSERT_TRUE(QFile::exists(db + "att/" + link + "_thmb.jpg"));
        const QImage thumb(db + "att/" + link + "_thmb.jpg");
        const QColor middle = thumb.pixelColor(thumb.width() / 2, thumb.height() / 2);
        EXPECT_GT(middle.blue(), 200);
        EXPECT_LT(middle.red(), 60);

        // A click on the linked thumbnail starts the viewer with its seven fields.
        const int link_item = before + 1;
        QTest::mouseClick(f->Picture_Att, Qt::LeftButton, {},
                          QPoint(items[size_t(link_item)].Left + 20, 20));
        ASSERT_TRUE(Wait_Until([&] { return QFile::exists(noted); }, 5000));
        const QString arg = QString::fromUtf8(Root.Get("viewer_argument.txt"));
        EXPECT_EQ(arg, "p#" + Rich + "#" + link + "#png#" + Module_DB::Current_DB().DB_Pin + "#" +
                           State().User.PIN + "#other");
        EXPECT_EQ(arg.count('#'), 6);

        // A link whose target is gone: "File not found".
        QString text;
        When_Modal(
            [&](QWidget* w) {
                text = static_cast<Form_MSG*>(w)->Label_Text->text();
                static_cast<QDialog*>(w)->reject();
            },
            "Form_MSG");
        f->Open_Attachment(before + 2);
        EXPECT_EQ(text, "File not found");
    });
}

TEST_F(Patient_Window, Strip_Tips_Show_The_Title_As_Written) {
    Class_Patient_Info* p = Record(Rich);
    const int item = p->Get_Att_Count().toInt();
    ASSERT_TRUE(p->Add_New_Att(Rich + "_t", "", "", "", "png", "", "At5<b>pano</b>", "2024/05/01",
                               "", "", "other", "", "", ""));
    ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    Open(Rich, [&](Form_Patient_Profile* f) {
        const auto& items = f->Picture_Att->Items();
        ASSERT_EQ(int(items.size()), item + 1);
        EXPECT_EQ(Shown_Tool_Tip(f->Picture_Att, QPoint(items[size_t(item)].Left + 20, 20)),
                  "At5<b>pano</b>");
    });
}

TEST_F(Patient_Window, Screenshots_English_And_Right_To_Left) {
    // The menu's back arrow, which points against the reading direction.
    QImage back;
    const auto back_arrow = [](Form_Patient_Profile* f) {
        return f->findChild<QLabel*>("Image_Set_Back")->pixmap().toImage();
    };
    Open(Rich, [&](Form_Patient_Profile* f) {
        Save_Screenshot(f, "patient_window_en");
        EXPECT_EQ(f->findChild<QLabel*>("Label9")->x(), 900);
        back = back_arrow(f);
    });
    ASSERT_FALSE(back.isNull());
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    Open(Rich, [&](Form_Patient_Profile* f) {
        EXPECT_EQ(back_arrow(f), back.mirrored(true, false));
        EXPECT_EQ(f->layoutDirection(), Qt::RightToLeft);
        // Mirrored once, although the translation runs twice while it opens.
        QLabel* heading = f->findChild<QLabel*>("Label9");
        EXPECT_EQ(heading->x(), 1271 - 900 - heading->width());
        Save_Screenshot(f, "patient_window_rtl");
        // The patient's own: name, tag, conditions and notes.
        const QStringList left = Left_In_English(f, {"Joshua Sabbagh", "Under treatment"});
        EXPECT_TRUE(left.isEmpty()) << "shown in English:\n" << left.join('\n').toStdString();
    });
    Module_LNG::LNG_Load("en");
}

// The health page and its editor under Arabic: the shipped diseases (the lowercase ones too)
// and the health icons read in Arabic, and the chosen ones are stored in English.
TEST_F(Patient_Window, Health_Page_And_Editor_Show_Diseases_And_Icons_In_Arabic) {
    Class_Patient_Info* p = Record(Rich);
    ASSERT_NE(p, nullptr);
    p->Clear_Health();
    const char* const conditions[][2] = {{"allergy", "alert"},       {"asthma", "inhaler"},
                                         {"pregnant", "pregnancy"},  {"hepatitis", "hepatitis"},
                                         {"pacemaker", "pacemaker"}, {"Tobacco", "smoking"}};
    for (const auto& c : conditions)
        ASSERT_TRUE(p->Add_Health(QString::fromLatin1(c[0]), "", QString::fromLatin1(c[1])));
    ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    Open(Rich, [&](Form_Patient_Profile* f) {
        const QStringList left = Left_In_English(f, {p->Patient_ID_Complete_Name()});
        EXPECT_TRUE(left.isEmpty()) << "shown in English:\n" << left.join('\n').toStdString();
        Save_Screenshot(f, "patient_health_ar");
    });
    Form_Patient_Health editor({"allergy", "", "alert"});
    editor.show();
    EXPECT_EQ(editor.Combo_Health->currentText(), QString::fromUtf8("حساسية"));
    EXPECT_GE(editor.Combo_Health->count(), 43);
    EXPECT_EQ(editor.Combo_Icon->count(), 26);
    const QStringList left = Left_In_English(&editor);
    EXPECT_TRUE(left.isEmpty()) << "shown in English:\n" << left.join('\n').toStdString();
    for (QComboBox* box : {editor.Combo_Health, editor.Combo_Icon}) {
        box->showPopup();
        QTest::qWait(20);
        Save_Screenshot(box->view()->window(), box == editor.Combo_Health
                                                   ? QStringLiteral("health_diseases_ar")
                                                   : QStringLiteral("health_icons_ar"));
        box->hidePopup();
    }
    editor.Combo_Icon->setCurrentIndex(
        editor.Combo_Icon->findText(QString::fromUtf8("بخاخ الربو")));
    EXPECT_EQ(editor.Values().Name, "allergy");
    EXPECT_EQ(editor.Values().Icon, "inhaler");
    editor.Combo_Icon->setCurrentIndex(editor.Combo_Icon->findText(QString::fromUtf8("علامة خطأ")));
    EXPECT_EQ(editor.Values().Icon, "error");
    Save_Screenshot(&editor, "health_editor_ar");
    Module_LNG::LNG_Load("en");
}

TEST_F(Patient_Window, Long_Tags_Keep_Their_Chips_And_Show_Whole_In_Their_Tips) {
    Class_Patient_Info* p = Record(Rich);
    ASSERT_NE(p, nullptr);
    p->Remove_Tag_All();
    const QStringList tags = {"VIP", "Orthodontics", "Insurance company patient",
                              QString::fromUtf8("تقويم الأسنان")};
    for (const QString& t : tags) ASSERT_TRUE(p->Add_Tag(t));
    const auto check = [&](Form_Patient_Profile* f) {
        for (int k = 0; k < tags.size(); ++k) {
            QLabel* chip = f->Label_Tag[k];
            ASSERT_TRUE(chip->isVisible()) << k;
            // The chip keeps the size of its background.
            EXPECT_EQ(chip->size(), QSize(70, 17)) << tags[k].toStdString();
            // A title the vocabulary knows shows in the user's language.
            const QString shown = Module_LNG::Translate(tags[k]);
            const bool fits = chip->fontMetrics().horizontalAdvance(shown) <= chip->width();
            if (fits) {
                EXPECT_EQ(chip->text(), shown);
                EXPECT_EQ(chip->toolTip(), "");
            } else {
                EXPECT_NE(chip->text(), shown);
                EXPECT_EQ(Shown_Tool_Tip(chip, chip->rect().center()), shown)
                    << tags[k].toStdString();
            }
        }
        // The long one does not fit in any of the program's fonts.
        EXPECT_EQ(Shown_Tool_Tip(f->Label_Tag[2], f->Label_Tag[2]->rect().center()), tags[2]);
    };
    Open(Rich, [&](Form_Patient_Profile* f) {
        check(f);
        Save_Screenshot(f, "patient_tags_en");
    });
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    Open(Rich, [&](Form_Patient_Profile* f) {
        check(f);
        Save_Screenshot(f, "patient_tags_rtl");
    });
    Module_LNG::LNG_Load("en");
}

TEST_F(Patient_Window, Long_Names_Show_Whole_In_The_Header_And_The_Tags_Window) {
    Class_Patient_Info* p = Record(Rich);
    ASSERT_NE(p, nullptr);
    // Names as typed: too long for their place, or holding a code or markup.
    const QStringList tags = {"VIP", Long_Names::Sixty_Name(), Long_Names::Two_Hundred(),
                              "%PatientFirstName%", "<b>x</b>"};
    p->Remove_Tag_All();
    for (const QString& t : tags) ASSERT_TRUE(p->Add_Tag(t));
    const auto name_as = [&](const QStringList& parts, const QString& nick) {
        p->Patient_ID_First_Name = parts.value(0);
        p->Patient_ID_Father_Name = parts.value(1);
        p->Patient_ID_Sur_Name = parts.value(2);
        p->Patient_ID_Nick_Name = nick;
        p->Patient_ID_Nick_Name_Show = "1";
        ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    };
    const QStringList sixty = {Long_Names::Sixty[0], Long_Names::Sixty[1], Long_Names::Sixty[2]};
    // The header: every line keeps its box; a long one is cut and whole in its tip, which a
    // pause over the band shows although the band's click cover lies over it.
    const auto header = [&](Form_Patient_Profile* f, const QString& name, const QString& nick) {
        EXPECT_EQ(f->Label_ID_Complete_Name->size(), QSize(330, 30));
        EXPECT_EQ(Fitted_Fault(f->Label_ID_Complete_Name, name), "");
        EXPECT_EQ(Fitted_Fault(f->Label_ID_NickName, nick), "");
        EXPECT_EQ(f->Label_ID_Complete_Name->textFormat(), Qt::PlainText);
    };
    // The tags window: a long title keeps the list's width and is whole in its row's tip.
    const auto tags_window = [&](Form_Patient_Profile* f, const QString& shot) {
        bool seen = false;
        When_Modal(
            [&](QWidget* w) {
                auto* tag = static_cast<Form_Patient_TAG*>(w);
                QListWidget* list = tag->List1;
                ASSERT_EQ(list->count(), tags.size());
                for (int row = 0; row < list->count(); ++row) {
                    const QRect at = list->visualItemRect(list->item(row));
                    // A title the vocabulary knows ("VIP") shows in the user's language.
                    const QString shown = Module_LNG::Translate(tags[row]);
                    const bool fits = list->fontMetrics().horizontalAdvance(shown) < at.width() - 8;
                    EXPECT_EQ(list->item(row)->text(), shown);
                    EXPECT_EQ(Shown_Tool_Tip(list->viewport(), at.center()),
                              fits ? QString() : shown)
                        << row;
                }
                const QRect sixty_row = list->visualItemRect(list->item(1));
                Save_Screenshot_With_Tip(tag, list->viewport()->mapTo(tag, sixty_row.center()),
                                         shot);
                seen = true;
                tag->reject();
            },
            "Form_Patient_TAG");
        f->Open_Tags();
        EXPECT_TRUE(seen);
    };
    const auto name_tip_shot = [](Form_Patient_Profile* f, const QString& shot) {
        QLabel* name = f->Label_ID_Complete_Name;
        Save_Screenshot_With_Tip(f, name->mapTo(f, name->rect().center()), shot);
    };
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        const QString suffix = language == QString("en") ? "en" : "rtl";
        ASSERT_EQ(Module_LNG::LNG_Load(language), 0);
        name_as(sixty, "%PatientNickName% <b>x</b>");
        Open(Rich, [&](Form_Patient_Profile* f) {
            header(f, Long_Names::Sixty_Name(), "%PatientNickName% <b>x</b>");
            name_tip_shot(f, "patient_header_long_name_" + suffix);
            tags_window(f, "patient_tags_window_long_names_" + suffix);
        });
        name_as({Long_Names::Two_Hundred()}, Long_Names::Two_Hundred());
        Open(Rich, [&](Form_Patient_Profile* f) {
            header(f, Long_Names::Two_Hundred(), Long_Names::Two_Hundred());
            name_tip_shot(f, "patient_header_200_" + suffix);
        });
        name_as({"%PatientFirstName%", "<b>x</b>"}, "");
        Open(Rich, [&](Form_Patient_Profile* f) { header(f, "%PatientFirstName% <b>x</b>", ""); });
    }
    Module_LNG::LNG_Load("en");
}

namespace {

// What keeps a line of the band from reading as one row of its label: "" when its text holds
// no break and the height and width that text needs fit the label's box.
std::string Row_Fault(const QLabel* label) {
    const QString text = label->text();
    if (Module_IO::Holds_Line_Break(text)) return "holds a break: " + text.toStdString();
    const QRect box = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(box, int(label->alignment()), text);
    if (needed.height() > box.height())
        return "needs " + std::to_string(needed.height()) + " px of a row of " +
               std::to_string(box.height());
    if (needed.width() > box.width()) return "wider than its row: " + text.toStdString();
    return {};
}

// Three kinds of line break put into the parts of the band.
struct Band_Breaks {
    const char* what;
    QString a, b, c;
    const char* shot = nullptr;
};
const Band_Breaks Band_Kinds[] = {
    {"CR and LF", "\r\n", "\n", "\r", "patient_header_lines_of_every_row"},
    {"separators and NEXT LINE", "\u2028", "\u2029", "\u0085",
     "patient_header_separators_of_every_row"},
    {"form feed and vertical tab", "\f", "\v", "\u2028"},
};

// Every line of the band with breaks of the kinds in its name, note, titles and values.
void Fill_Band(Class_Patient_Info& r, const Band_Breaks& k) {
    r.Patient_ID_Note = "Allergic to penicillin" + k.b + "Prefers mornings";
    r.Patient_ID_First_Name = "Rana" + k.a + "Marie";
    r.Patient_ID_Father_Name = "";
    r.Patient_ID_Sur_Name = "Aziz";
    r.Patient_ID_Nick_Name = "Ro" + k.b + "Ro";
    r.Patient_ID_Nick_Name_Show = "1";
    // The numbers hold no break (the record takes none); their notes and titles may.
    r.Patient_ID_Mobile = "0912 345 678";
    r.Patient_ID_Mobile_Note = "evenings" + k.a + "after 5";
    r.Patient_ID_Telephone = "555 1234";
    r.Patient_ID_Telephone_Note = k.b + "home" + k.b;
    r.Patient_ID_Email = "rana@example.org" + k.b;
    r.Patient_ID_work = "Smile" + k.c + "Clinic";
    r.Patient_ID_work_Title = "Work:" + k.a;
    r.Patient_ID_Adress = "12 Palm Street" + k.a + "Flat 3";
    for (Plain_Value* show :
         {&r.Patient_ID_Mobile_Show, &r.Patient_ID_Telephone_Show, &r.Patient_ID_Email_Show,
          &r.Patient_ID_work_Show, &r.Patient_ID_Adress_Show})
        *show = "1";
}

}  // namespace

// A note of lines, as the identity window's pen writes it, reads in the header as that
// window's one-line box shows it: its lines joined by a blank, on the note's one row, cut
// with "…" at the row's end when too long. So does every other line of the band, with a break
// of any kind (text copied from a web page or a PDF file brings line and paragraph
// separators), in English and in Arabic, and so do the identity window's one-line boxes. What
// is stored stays as it was.
TEST_F(Patient_Window, A_Note_Of_Lines_Keeps_To_Its_Row_Of_The_Header) {
    Class_Patient_Info* p = Record(Rich);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Patient_ID_Note_Title, "Note:") << "the default title";
    p->Patient_ID_Note = "Allergic to penicillin";
    p->Patient_ID_Note_Show = "1";
    ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    const QString two_lines = "Note: Allergic to penicillin Prefers mornings";

    // The pen of the identity window, reached from the band, adds a line to the note.
    Open(Rich, [&](Form_Patient_Profile* f) {
        QString opened;
        When_Modal(
            [&](QWidget* w) {
                auto* id = static_cast<Form_Patient_ID*>(w);
                Add_In_Next_Text_Editor("\nPrefers mornings", opened);
                QTest::mouseClick(id->Image_EditNote, Qt::LeftButton);
                ASSERT_TRUE(Wait_Until([&] { return !opened.isEmpty(); }));
                QTest::mouseClick(id->Label_Ok, Qt::LeftButton);
            },
            "Form_Patient_ID");
        QTest::mouseClick(f->Label_ID_Over, Qt::LeftButton);
        EXPECT_EQ(opened, "Allergic to penicillin");
        EXPECT_EQ(Record(Rich)->Patient_ID_Note, "Allergic to penicillin\nPrefers mornings");
        EXPECT_EQ(f->Label_ID_Note->text(), two_lines);
        EXPECT_EQ(Row_Fault(f->Label_ID_Note), "");
        Save_Screenshot(f, "patient_header_note_of_two_lines");
    });

    QStringList many;
    for (int i = 1; i <= 30; ++i)
        many << QString("Line %1: take the tablets after meals with a full glass of water").arg(i);
    const struct {
        const char* what;
        QString note, shown;
        const char* shot = nullptr;
    } notes[] = {
        {"LF", "Allergic to penicillin\nPrefers mornings", two_lines},
        {"CR LF", "Allergic to penicillin\r\nPrefers mornings", two_lines},
        {"lone CR", "Allergic to penicillin\rPrefers mornings", two_lines},
        {"one line", "Allergic to penicillin", "Note: Allergic to penicillin"},
        {"a break at each end", "\r\nAllergic to penicillin\n", "Note: Allergic to penicillin"},
        // Nothing to show, as an empty note.
        {"only breaks", "\r\n\n\r\r\n", ""},
        {"long, of lines", "Allergic to penicillin\nPrefers mornings\r\n" + many.join("\r\n"),
         two_lines + " " + many.join(' '), "patient_header_note_long"},
        {"many long lines", many.join('\n') + "\n", "Note: " + many.join(' ')},
        {"LINE SEPARATOR", "Allergic to penicillin\u2028Prefers mornings", two_lines,
         "patient_header_note_line_separator"},
        {"PARAGRAPH SEPARATOR", "Allergic to penicillin\u2029Prefers mornings", two_lines},
        {"NEXT LINE", "Allergic to penicillin\u0085Prefers mornings", two_lines},
        {"vertical tab", "Allergic to penicillin\vPrefers mornings", two_lines},
        {"form feed", "Allergic to penicillin\fPrefers mornings", two_lines},
        {"a separator at each end", "\u2029Allergic to penicillin\u2028",
         "Note: Allergic to penicillin"},
        {"NEXT LINE at each end", "\u0085Allergic to penicillin\u0085",
         "Note: Allergic to penicillin"},
        {"a separator alone", "\u2028", ""},
        {"only breaks of every kind", "\u2028\u2029\u0085\v\f\r\n", ""},
    };
    Open(Rich, [&](Form_Patient_Profile* f) {
        QLabel* row = f->Label_ID_Note;
        const QSize designed = row->size();
        for (const auto& c : notes) {
            SCOPED_TRACE(c.what);
            Record(Rich)->Patient_ID_Note = c.note;
            f->Refresh_Info();
            EXPECT_EQ(row->size(), designed);
            EXPECT_EQ(Row_Fault(row), "");
            // Whole when it fits; else cut with "…" at the row's end, whole in its tip.
            EXPECT_EQ(Fitted_Fault(row, c.shown), "");
            if (row->text() != c.shown) {
                EXPECT_TRUE(row->text().endsWith(QChar(0x2026))) << row->text().toStdString();
                EXPECT_TRUE(row->text().startsWith(c.shown.left(12))) << row->text().toStdString();
            }
            if (c.shot) Save_Screenshot(f, c.shot);
        }

        // Every line of the band, a break of each kind in any of its parts.
        for (const Band_Breaks& k : Band_Kinds) {
            SCOPED_TRACE(k.what);
            Class_Patient_Info& r = *Record(Rich);
            Fill_Band(r, k);
            const QString t = r.Patient_ID_Telephone_Title, e = r.Patient_ID_Email_Title,
                          a = r.Patient_ID_Adress_Title, m = r.Patient_ID_Mobile_Title;
            f->Refresh_Info();
            const std::pair<QLabel*, QString> lines[] = {
                {f->Label_ID_Complete_Name, "Rana Marie Aziz"},
                {f->Label_ID_NickName, "Ro Ro"},
                {f->Label_ID_Mobile, m + " 0912 345 678(evenings after 5)"},
                {f->Label_ID_Telephone, t + " 555 1234(home)"},
                {f->Label_ID_Email, e + " rana@example.org"},
                {f->Label_ID_Work, "Work: Smile Clinic"},
                {f->Label_ID_Adress, a + " 12 Palm Street Flat 3"},
                {f->Label_ID_Note, two_lines},
            };
            for (const auto& [label, shown] : lines) {
                SCOPED_TRACE(label->objectName().toStdString());
                EXPECT_EQ(label->text(), shown);
                EXPECT_EQ(Row_Fault(label), "");
            }
            if (k.shot) Save_Screenshot(f, k.shot);
        }
    });

    // The identity window opened from the band: its one-line boxes show one line, and what is
    // stored stays as written while nothing is typed.
    const auto identity_boxes = [&](Form_Patient_Profile* f) {
        const auto stored = [&] {
            const Class_Patient_Info& r = *Record(Rich);
            return QStringList{r.Patient_ID_First_Name, r.Patient_ID_Nick_Name,
                               r.Patient_ID_Mobile_Note, r.Patient_ID_work, r.Patient_ID_Note};
        };
        const QStringList before = stored();
        bool seen = false;
        When_Modal(
            [&](QWidget* w) {
                auto* id = static_cast<Form_Patient_ID*>(w);
                const std::pair<Id_Box, QString> boxes[] = {
                    {Id_Box::First_Name, "Rana Marie"},        {Id_Box::Nick_Name, "Ro Ro"},
                    {Id_Box::Mobile_Note, "evenings after 5"}, {Id_Box::Telephone_Note, "home"},
                    {Id_Box::Email, "rana@example.org"},       {Id_Box::Work, "Smile Clinic"},
                    {Id_Box::Adress, "12 Palm Street Flat 3"},
                };
                for (const auto& [box, shown] : boxes)
                    EXPECT_EQ(id->Box(box)->text(), shown)
                        << id->Box(box)->objectName().toStdString();
                // The note's box keeps its lines for the pen's editor.
                EXPECT_EQ(id->Box(Id_Box::Note)->text(), Record(Rich)->Patient_ID_Note);
                seen = true;
                QTest::mouseClick(id->Label_Ok, Qt::LeftButton);
            },
            "Form_Patient_ID");
        QTest::mouseClick(f->Label_ID_Over, Qt::LeftButton);
        EXPECT_TRUE(seen);
        EXPECT_EQ(stored(), before);
    };
    Fill_Band(*Record(Rich), Band_Kinds[1]);
    ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    Open(Rich, identity_boxes);

    // Under Arabic too, a break at a value's end goes rather than standing as a blank inside
    // the value's own direction; every line of the band keeps to its row.
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    for (const Band_Breaks& k : Band_Kinds) {
        SCOPED_TRACE(k.what);
        Fill_Band(*Record(Rich), k);
        ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
        Open(Rich, [&](Form_Patient_Profile* f) {
            EXPECT_EQ(f->Label_ID_Complete_Name->text(), "Rana Marie Aziz");
            EXPECT_EQ(f->Label_ID_NickName->text(), "Ro Ro");
            for (QLabel* row : {f->Label_ID_Complete_Name, f->Label_ID_NickName, f->Label_ID_Mobile,
                                f->Label_ID_Telephone, f->Label_ID_Email, f->Label_ID_Work,
                                f->Label_ID_Adress, f->Label_ID_Note})
                EXPECT_EQ(Row_Fault(row), "") << row->objectName().toStdString();
        });
    }
    Open(Rich, identity_boxes);
    QString ends;
    for (const QString& end : {QString("\r\n"), QString("\u2028"), QString("\u0085")}) {
        ends = "\n" + QString("Allergic to penicillin") + end;
        Record(Rich)->Patient_ID_Note = ends;
        ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
        Open(Rich, [&](Form_Patient_Profile* f) {
            EXPECT_EQ(f->Label_ID_Note->text(),
                      Module_LNG::Translate("Note:") +
                          QString::fromUtf8(" \u2068Allergic to penicillin\u2069"));
            EXPECT_EQ(Row_Fault(f->Label_ID_Note), "");
            Save_Screenshot(f, "patient_header_note_rtl");
        });
    }
    Module_LNG::LNG_Load("en");

    // Shown only: the record and its file keep the note as written.
    EXPECT_EQ(Record(Rich)->Patient_ID_Note, ends);
    Module_DB::Reload_Patient(Module_Profile::Patient_Index_By_PIN(Rich));
    EXPECT_EQ(Record(Rich)->Patient_ID_Note, ends);
}

// A server change puts another condition first while the window still shows the earlier
// rows (or while the editor is open): the pressed condition is the one changed or removed,
// and one the server took away is said to be gone, nothing written.
TEST_F(Patient_Window, Health_Actions_Find_The_Pressed_Condition_After_A_Server_Change) {
    // What a server change leaves: the record read again from a file with these conditions.
    const auto server_change = [this](const QList<QStringList>& conditions) {
        Class_Patient_Info* r = Record(Rich);
        r->Clear_Health();
        for (const QStringList& c : conditions) ASSERT_TRUE(r->Add_Health(c[0], c[1], c[2]));
        ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    };
    const auto names = [this] {
        QStringList out;
        for (int i = 0; i < Record(Rich)->Get_Health_Count(); ++i)
            out << Record(Rich)->Get_Health_Name(i) + "/" + Record(Rich)->Get_Health_Note(i);
        return out;
    };
    server_change({{"Asthma", "mild", "alert"}, {"Diabetes", "type 2", "heart"}});
    Open(Rich, [&](Form_Patient_Profile* f) {
        // Removal: Diabetes pressed, then the server puts Smoking first.
        f->Picture_Health_Frame->Row_Pressed(1, Qt::RightButton, QPoint(5, 5));
        f->MNU_Health_Fast->hide();
        server_change({{"Smoking", "", "smoking"},
                       {"Asthma", "mild", "alert"},
                       {"Diabetes", "type 2", "heart"}});
        When_Modal(
            [](QWidget* w) {
                ASSERT_TRUE(Keyboard::Focus(w));  // nothing in a message takes the focus
                Keyboard::Press(Qt::Key_Return);
            },
            "Form_MSG");
        f->Remove_Pressed_Health();
        EXPECT_EQ(names(), QStringList({"Smoking/", "Asthma/mild"}));
        EXPECT_TRUE(Change_Log().trimmed().endsWith("#health_remove_2"));

        // Change: Asthma pressed; the server puts Gum first while the editor is open.
        When_Modal(
            [&](QWidget* w) {
                server_change({{"Gum", "", "alert"},
                               {"Smoking", "", "smoking"},
                               {"Asthma", "mild", "alert"}});
                auto* e = static_cast<Form_Patient_Health*>(w);
                e->Text_Note->setText("severe");
                QTest::mouseClick(e->Label_Ok, Qt::LeftButton);
            },
            "Form_Patient_Health");
        f->Picture_Health_Frame->Row_Pressed(1, Qt::LeftButton, QPoint());
        EXPECT_EQ(names(), QStringList({"Gum/", "Smoking/", "Asthma/severe"}));
        EXPECT_TRUE(Change_Log().trimmed().endsWith("#health_change"));

        // Gone: Smoking pressed, then removed by the server.
        f->Picture_Health_Frame->Row_Pressed(1, Qt::RightButton, QPoint(5, 5));
        f->MNU_Health_Fast->hide();
        server_change({{"Gum", "", "alert"}, {"Asthma", "severe", "alert"}});
        const QString log = Change_Log();
        const QByteArray file =
            Root.Get("DB/" + Module_DB::Current_DB().DB_Pin + "/" + Rich + ".kv1");
        QString said;
        When_Modal(
            [&](QWidget* question) {
                When_Modal(
                    [&](QWidget* w) {
                        said = static_cast<Form_MSG*>(w)->Label_Text->text();
                        static_cast<QDialog*>(w)->reject();
                    },
                    "Form_MSG");
                ASSERT_TRUE(Keyboard::Focus(question));
                Keyboard::Press(Qt::Key_Return);
            },
            "Form_MSG");
        f->Remove_Pressed_Health();
        EXPECT_EQ(said, "This condition is no longer in the patient's file.");
        EXPECT_EQ(names(), QStringList({"Gum/", "Asthma/severe"}));
        EXPECT_EQ(Change_Log(), log);
        EXPECT_EQ(Root.Get("DB/" + Module_DB::Current_DB().DB_Pin + "/" + Rich + ".kv1"), file);
    });
}

TEST_F(Patient_Window, Health_Add_Change_And_Placeholder) {
    Class_Patient_Info* p = Record(Rich);
    p->Clear_Health();
    ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    const auto type_into = [](const QString& name, const QString& note) {
        When_Modal(
            [name, note](QWidget* w) {
                auto* e = static_cast<Form_Patient_Health*>(w);
                // Active as for a user, so leaving the box runs its focus handling.
                EXPECT_TRUE(Keyboard::Activate(e));
                e->Combo_Health->setEditText(name);
                e->Text_Note->setText(note);
                QTest::mouseClick(e->Label_Ok, Qt::LeftButton);
            },
            "Form_Patient_Health");
    };
    Open(Rich, [&](Form_Patient_Profile* f) {
        // A left press on the placeholder adds a condition.
        ASSERT_EQ(f->Picture_Health_Frame->Rows().size(), 1u);
        type_into("Asthma", "mild");
        f->Picture_Health_Frame->Row_Pressed(0, Qt::LeftButton, QPoint());
        ASSERT_EQ(Record(Rich)->Get_Health_Count(), 1);
        EXPECT_EQ(Record(Rich)->Get_Health_Name(0), "Asthma");
        EXPECT_TRUE(Change_Log().trimmed().endsWith("#health_add"));
        EXPECT_EQ(f->Picture_Health_Frame->Rows()[0].Note, "mild");

        // Cancelling a new condition adds nothing and writes nothing.
        const QString log = Change_Log();
        When_Modal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }, "Form_Patient_Health");
        ASSERT_TRUE(Keyboard::Focus(f));
        Keyboard::Press(Qt::Key_H, Qt::ControlModifier);
        EXPECT_EQ(Record(Rich)->Get_Health_Count(), 1);
        // Saved unchanged: nothing written either.
        type_into("Asthma", "mild");
        f->Picture_Health_Frame->Row_Pressed(0, Qt::LeftButton, QPoint());
        EXPECT_EQ(Change_Log(), log);
        type_into("Asthma", "severe");
        f->Picture_Health_Frame->Row_Pressed(0, Qt::LeftButton, QPoint());
        EXPECT_EQ(Record(Rich)->Get_Health_Note(0), "severe");
        EXPECT_TRUE(Change_Log().trimmed().endsWith("#health_change"));
        // The menu on a patient's only row, then the placeholder: nothing left to remove.
        When_Modal(
            [](QWidget* w) {
                ASSERT_TRUE(Keyboard::Focus(w));  // nothing in a message takes the focus
                Keyboard::Press(Qt::Key_Return);
            },
            "Form_MSG");
        f->Picture_Health_Frame->Row_Pressed(0, Qt::RightButton, QPoint(5, 5));
        f->MNU_Health_Fast->hide();
        f->Remove_Pressed_Health();
        EXPECT_EQ(Record(Rich)->Get_Health_Count(), 0);
        const QString after = Change_Log();
        f->Picture_Health_Frame->Row_Pressed(0, Qt::RightButton, QPoint(5, 5));
        f->MNU_Health_Fast->hide();
        f->Remove_Pressed_Health();
        EXPECT_EQ(Change_Log(), after);
        EXPECT_EQ(Record(Rich)->Get_Health_Count(), 0);
    });
}

namespace {

// Where the cursor before position pos of the text stands on one line laid out right to
// left in that font, as a label of a right-to-left window lays it out.
qreal X_Right_To_Left(const QString& text, int pos, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    return line.cursorToX(pos);
}

bool Holds_Isolates(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2069) return true;
    return false;
}

}  // namespace

// Under Arabic a foreign mobile number, a tooth with its procedure and an amount with its
// currency read left to right inside their lines, never reordered; what is stored holds
// them as typed.
TEST_F(Patient_Window, Numbers_And_Codes_Read_In_Their_Own_Direction) {
    Real_Display::Also_On_Display(120000);
    const QString suffix = Real_Display::On_Display() ? "_display" : "";
    Class_Patient_Info* p = Record(Rich);
    ASSERT_NE(p, nullptr);
    ASSERT_GT(p->Get_Deal_Count(), 0);
    p->Patient_ID_Mobile = "+44 7700 900123";
    p->Patient_ID_Mobile_Show = "1";
    p->Set_Deal_Proc(0, "Amalgam filling");
    p->Set_Deal_Teeth(0, "36");
    ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    const QString file =
        Module_IO::Read_File(Module_DB::Current_DB().DB_Folder + Rich + ".kv1", true, true);
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        const bool arabic = language == QString("ar");
        ASSERT_EQ(Module_LNG::LNG_Load(language), 0);
        Open(Rich, [&](Form_Patient_Profile* f) {
            const QString mobile = f->Label_ID_Mobile->text();
            ASSERT_TRUE(mobile.contains("+44 7700 900123")) << mobile.toStdString();
            EXPECT_EQ(Holds_Isolates(mobile), arabic);
            const QString deal = Profile_Panels::Deals(*Record(Rich)).Proc_Lines.value(0);
            const QString money =
                Module_Fun::Format_Money(Record(Rich)->Get_Deal_Price_After_Discount(0));
            const QString tooth =
                Module_LNG::Translate("Amalgam filling") + "." + Module_Fun::Shown_LTR("36");
            ASSERT_TRUE(deal.startsWith(tooth)) << deal.toStdString();
            if (arabic) {
                const QFont font = f->Label_ID_Mobile->font();
                // Cursors inside each group: "+44" stays at the left of "7700", "7700" at
                // the left of "900123".
                const auto x = [&font](const QString& text, int pos) {
                    return X_Right_To_Left(text, pos, font);
                };
                const int plus = int(mobile.indexOf('+')), mid = int(mobile.indexOf("7700")),
                          end = int(mobile.indexOf("900123"));
                EXPECT_LT(x(mobile, plus + 1), x(mobile, mid + 1));
                EXPECT_LT(x(mobile, mid + 1), x(mobile, end + 1));
                // The tooth follows its procedure (at its left); the amount keeps its digits
                // and its currency in their order.
                const int three = int(deal.indexOf("36"));
                EXPECT_LT(x(deal, three + 1), x(deal, 1));
                const int amount = int(deal.indexOf(money));
                ASSERT_GE(amount, 0) << deal.toStdString();
                ASSERT_GE(money.size(), 3);
                EXPECT_LT(x(deal, amount + 1), x(deal, amount + int(money.size()) - 1));
            }
            Save_Screenshot(f,
                            QString("patient_header_numbers_") + (arabic ? "rtl" : "en") + suffix);
        });
    }
    Module_LNG::LNG_Load("en");
    // Shown only: the file and the record keep what was typed.
    EXPECT_EQ(Record(Rich)->Patient_ID_Mobile.Get(), "+44 7700 900123");
    EXPECT_EQ(Module_IO::Read_File(Module_DB::Current_DB().DB_Folder + Rich + ".kv1", true, true),
              file);
    EXPECT_FALSE(Holds_Isolates(file));
}

// With no tags, the line that says so shows whole in both directions (it was cut at both
// ends in Arabic).
TEST_F(Patient_Window, The_No_Tags_Line_Shows_Whole) {
    Class_Patient_Info* p = Record(Rich);
    ASSERT_NE(p, nullptr);
    p->Remove_Tag_All();
    ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(Module_LNG::LNG_Load(language), 0);
        Open(Rich, [&](Form_Patient_Profile* f) {
            QLabel* line = f->Label_TagNo;
            ASSERT_TRUE(line->isVisible());
            const QString whole = Module_LNG::Translate("No tags, click to add");
            EXPECT_EQ(line->text(), whole);
            EXPECT_EQ(Fitted_Fault(line, whole), "");
            EXPECT_TRUE(f->rect().contains(line->geometry()));
        });
    }
    Module_LNG::LNG_Load("en");
}

// Under Arabic the agreements' summary of a patient who paid more than the net, and the
// timeline's payment beside it, read every amount as the English window does: the sign, the
// digits and the currency in their order (the discount used to read "$ 5-"). An amount of a
// hundred digits, negative, reads so too, its lines cut with "…" and whole in their tips.
TEST_F(Patient_Window, Arabic_Summary_Of_A_Negative_Rest_Reads_Its_Amounts_As_In_English) {
    Class_Patient_Info* p = Record(Rich);
    ASSERT_NE(p, nullptr);
    while (p->Get_Deal_Count() > 1) (void)p->Remove_deal(p->Get_Deal_IN(1));
    ASSERT_EQ(p->Get_Deal_Count(), 1);
    p->Set_Deal_Discount(0, "");
    p->Set_Deal_Status(0, "");
    p->Patient_Deal_Discount_Total = "-5";
    const int visits = p->Get_Visit_Count().toInt();
    ASSERT_GT(visits, 0);
    for (int v = 0; v < visits; ++v) p->Set_Visit_Pay(v, v == 0 ? "470" : "0");
    const QString hundred = QString(100, '9');
    for (const QString& price : {QString("25"), "-" + hundred}) {
        SCOPED_TRACE(price.left(10).toStdString());
        Record(Rich)->Set_Deal_Price(0, price);
        ASSERT_EQ(Module_DB::Write_Patient_File(Rich, false, ""), Module_DB::Save_Result::Stored);
        // A line too long for its box shows cut, whole in its tip.
        const auto whole = [](const QLabel* l) {
            return l->toolTip().isEmpty() ? l->text() : l->toolTip();
        };
        // The English window's lines, and the amounts they hold.
        QStringList english;
        ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
        Open(Rich, [&](Form_Patient_Profile* f) {
            english = {whole(f->Label_Deal_Total_Discount), whole(f->Label_Deal_Net_Rest),
                       whole(f->Label_Deal_Payed)};
        });
        const Money value = *Money::Read(price);
        const QString M = Module_Fun::Format_Money(value);
        const QString net = Module_Fun::Format_Money(value - Money(5));
        const QString rest = Module_Fun::Format_Money(value - Money(5 + 470));
        if (price == "25") {
            EXPECT_EQ(english, QStringList({"Total: 25 $, Discount: -5 $",
                                            "Net: 20 $, Rest: -450 $", "470 $ payed"}));
        }
        const QStringList amounts[] = {{M, "-5 $"}, {net, rest}, {"470 $"}};
        for (int line = 0; line < 3; ++line)
            for (const QString& amount : amounts[line])
                EXPECT_TRUE(english.value(line).contains(amount))
                    << english.value(line).toStdString();

        ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
        Open(Rich, [&](Form_Patient_Profile* f) {
            QLabel* const labels[] = {f->Label_Deal_Total_Discount, f->Label_Deal_Net_Rest,
                                      f->Label_Deal_Payed};
            for (int line = 0; line < 3; ++line) {
                const QString text = whole(labels[line]);
                EXPECT_EQ(Fitted_Fault(labels[line], text), "");
                // Two parts of a line are joined with the Arabic comma.
                EXPECT_EQ(text.contains(QString::fromUtf8("\u060C ")), line < 2)
                    << text.toStdString();
                EXPECT_FALSE(text.contains(", ")) << text.toStdString();
                // The paid line holds no agreement's amount.
                EXPECT_EQ(labels[line]->toolTip().isEmpty(), price == "25" || line == 2);
                EXPECT_TRUE(text.isRightToLeft()) << text.toStdString();
                for (const QString& amount : amounts[line]) {
                    const int at = int(text.indexOf(amount));
                    ASSERT_GE(at, 0) << text.toStdString() << " / " << amount.toStdString();
                    EXPECT_TRUE(
                        Drawn_Left_To_Right(text, at, int(amount.size()), labels[line]->font()))
                        << text.toStdString() << " / " << amount.toStdString();
                }
            }
            // The agreement's row and the visit's payment in the timeline.
            const QString row = Profile_Panels::Deals(*Record(Rich)).Proc_Lines.value(0);
            const QString paid = Profile_Timeline::Texts(*Record(Rich), 0).Payed;
            for (const auto& [text, amount] :
                 {std::pair{row, M}, std::pair{paid, QString("470 $")}}) {
                const int at = int(text.indexOf(amount));
                ASSERT_GE(at, 0) << text.toStdString();
                EXPECT_TRUE(Drawn_Left_To_Right(text, at, int(amount.size()), f->font()))
                    << text.toStdString();
            }
            Save_Screenshot(f, price == "25" ? "patient_window_negative_rest_rtl"
                                             : "patient_window_hundred_digits_rtl");
        });
    }
    Module_LNG::LNG_Load("en");
}
