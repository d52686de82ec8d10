/*
 * Tests the theme code against a temporary data folder: reading a theme's info file, listing
 * themes, finding pictures, the built-in picture set and a theme's own scripts. Helpers write
 * theme folders there, and a case then loads a theme and looks at what follows. The link between
 * the steps is State().Picture_Theme: Theme_Load sets it and Theme_Picture looks there first, with
 * folder "0" as its fallback. Some cases set that field themselves to reach a state that a load
 * would refuse. The cases on the built-in set read the pictures directly from the source tree's
 * table and the built-in folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QSet>
#include <QTextStream>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_lng.h"
#include "temp_data_root.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"
#include "ui_common/theme_run_script.h"
#include "ui_test_support.h"

using namespace Module_Theme;

namespace {
// One flat colour, so scaling to any size leaves each pixel the same and a test can tell by pixel
// (1, 1) which file was used.
QImage Solid(const QColor& c) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// The ASSERT ends only this helper, not the case that called it; the caller goes on after a failed
// save.
void Put_Picture(const Temp_Data_Root& root, const QString& theme, const QString& name,
                 const QColor& c) {
    // QImage::save makes no folders, so the theme's folder must exist first.
    QDir().mkpath(root.File("theme/" + theme));
    ASSERT_TRUE(Solid(c).save(root.File("theme/" + theme + "/" + name + ".png")));
}

// With seal false the body is written as it stands, which lets a case store text without a hash or
// text sealed earlier and then altered. The line end is added after sealing, so it is not part of
// the sealed text.
void Put_Info(const Temp_Data_Root& root, const QString& theme, const QString& body, bool seal) {
    const QString text = seal ? Module_Fun::Seal_Hash(body) : body;
    root.Put("theme/" + theme + "/info.kv1", (text + "\r\n").toUtf8());
}

// Every picture name of the built-in set's table, with its size.
std::vector<std::pair<QString, QSize>> Table() {
    std::vector<std::pair<QString, QSize>> rows;
    QFile f(QStringLiteral(VOSTRIKA_SOURCE_DIR "/data/theme/pictures.tsv"));
    // A table that can't be opened gives no rows; the caller must check the count, or its loop
    // would pass without testing anything.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return rows;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList cols = line.split('\t');
        // A size column "48x32" becomes QSize(48, 32). value() gives an empty string for a missing
        // column, so a row without a size becomes 0 by 0 instead of failing on the index.
        const QStringList size = cols.value(1).split('x');
        rows.push_back({cols[0], QSize(size.value(0).toInt(), size.value(1).toInt())});
    }
    return rows;
}
}  // namespace

TEST(Theme, Load_Checks_The_Info_File) {
    Temp_Data_Root root;
    const QString good =
        "<file_type>vostrika_theme</file_type><file_version>1</file_version><ico>1</ico>";
    Put_Info(root, "blue", good, true);
    Put_Info(root, "no_icons",
             "<file_type>vostrika_theme</file_type><file_version>1</file_version><ico>0</ico>",
             true);
    // Sealed correctly, so the version is the only thing that can be refused.
    Put_Info(root, "v2", "<file_type>vostrika_theme</file_type><file_version>2</file_version>",
             true);
    Put_Info(root, "unsealed", good, false);
    // Sealed with ico 1 and then changed to 2: a hash is present but no longer fits the text,
    // which must give a different error from having no hash at all.
    Put_Info(root, "tampered", Module_Fun::Seal_Hash(good).replace("<ico>1", "<ico>2"), false);
    Put_Info(root, "other", "<file_type>language</file_type>", true);
    QDir().mkpath(root.File("theme/empty"));

    EXPECT_EQ(Theme_Load("blue"), "");
    EXPECT_EQ(State().Picture_Theme, "blue");
    EXPECT_EQ(Theme_Load("no_icons"), "");
    // The load succeeds, yet ico 0 means that the theme's pictures are not used, so the picture
    // theme is the built-in "0".
    EXPECT_EQ(State().Picture_Theme, "0");

    // "../theme/blue" would lead to the valid blue folder if it were simply joined to the path, so
    // its error shows that such a name is refused.
    const struct {
        const char* theme;
        const char* error;
    } bad[] = {{"v2", "error file version"},         {"unsealed", "error theme hash empty"},
               {"tampered", "error theme hash"},     {"other", "error file type"},
               {"empty", "error file type"},         {"missing", "error file type"},
               {"../theme/blue", "error file type"}, {"", "error file type"}};
    for (const auto& c : bad) {
        // Set anew before each load, so the "0" below must come from this failed load and not from
        // the one before.
        State().Picture_Theme = "blue";
        EXPECT_EQ(Theme_Load(c.theme), QString(c.error)) << c.theme;
        EXPECT_EQ(State().Picture_Theme, "0") << c.theme;
    }
}

TEST(Theme, List_Of_Themes) {
    Temp_Data_Root root;
    QStringList names, folders;
    Theme_List(names, folders);
    EXPECT_EQ(names, QStringList({"Default"}));
    EXPECT_EQ(folders, QStringList({"0"}));

    // A real folder "0" must not add a second entry beside the fixed "Default".
    QDir().mkpath(root.File("theme/0"));
    Put_Info(root, "zeta", "<name>" + Module_Base64::Base64_Encode("Sea green", false) + "</name>",
             true);
    QDir().mkpath(root.File("theme/alpha"));
    // The same lists are passed again and end with three entries, so the call replaces their old
    // contents. Both lists run in parallel: "alpha", which has no info file, stands at index 1 in
    // each.
    Theme_List(names, folders);
    EXPECT_EQ(folders, QStringList({"0", "alpha", "zeta"}));
    EXPECT_EQ(names, QStringList({"Default", "[Unknown]", "Sea green"}));
}

// "Back" points against the reading direction: to the left in English, to the right in a
// right-to-left language; a picture without a direction stays as drawn.
TEST(Theme, The_Back_Arrow_Turns_With_The_Reading_Direction) {
    Temp_Data_Root root;
    Install_Builtin_Theme(root);
    const QImage back = Theme_Picture("back", 48, 48, Qt::white);
    const QImage add = Theme_Picture("16_add", 16, 16, Qt::white);
    ASSERT_FALSE(back.isNull());
    // Were the arrow symmetrical, the comparisons with its mirror image below would pass even if
    // nothing turned.
    ASSERT_NE(back, back.mirrored(true, false));
    root.Put("lng/r.kv1",
             "<file_type>language</file_type><code>rr</code><version>1</version>"
             "<right_to_left>1</right_to_left>\r\n");
    ASSERT_EQ(Module_LNG::LNG_Load("rr"), 0);
    EXPECT_EQ(Theme_Picture("back", 48, 48, Qt::white), back.mirrored(true, false));
    EXPECT_EQ(Theme_Picture("16_add", 16, 16, Qt::white), add);
    QLabel label;
    label.resize(48, 48);
    Module_Fun::Load_Theme_Picture("back", &label, Qt::white);
    // QImage equality also compares the format, and the pixmap may hold another one, so it is
    // converted first.
    EXPECT_EQ(label.pixmap().toImage().convertToFormat(back.format()), back.mirrored(true, false));
    ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
    // The same name and size must give the unturned picture again, so a result from the other
    // direction must not be reused.
    EXPECT_EQ(Theme_Picture("back", 48, 48, Qt::white), back);
}

TEST(Theme, Pictures_Fall_Back_To_The_Built_In_Set) {
    Temp_Data_Root root;
    // The colours tell the folders apart: a picture that exists in both is blue in "blue" and red
    // in "0".
    Put_Picture(root, "0", "ok_down", Qt::red);
    Put_Picture(root, "0", "ok_up", Qt::red);
    Put_Picture(root, "blue", "ok_up", Qt::blue);
    // The user's theme lacks a picture, holds a damaged one, or one that is no picture.
    root.Put("theme/blue/cut.png", "\x89PNG\r\n\x1a\n broken");
    // Green can appear only if the damaged file of the same name in "blue" is passed over.
    Put_Picture(root, "0", "cut", Qt::green);
    root.Put("theme/blue/text.png", "hello");
    Put_Picture(root, "0", "text", Qt::yellow);
    root.Put("theme/0/bad_everywhere.png", "nope");

    State().Picture_Theme = "blue";
    EXPECT_EQ(Theme_Picture("ok_up", 4, 3, Qt::white).pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(Theme_Picture("ok_up", 4, 3, Qt::white).size(), QSize(4, 3));
    EXPECT_EQ(Theme_Picture("ok_down", 4, 4, Qt::white).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(Theme_Picture("cut", 4, 4, Qt::white).pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(Theme_Picture("text", 4, 4, Qt::white).pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_TRUE(Theme_Picture("bad_everywhere", 4, 4, Qt::white).isNull());
    EXPECT_TRUE(Theme_Picture("nothing", 4, 4, Qt::white).isNull());
    EXPECT_TRUE(Theme_Picture("", 4, 4, Qt::white).isNull());
    // Seen from theme/blue this path leads to an existing picture, so the null image shows that
    // the name itself is refused.
    EXPECT_TRUE(Theme_Picture("../0/ok_up", 4, 4, Qt::white).isNull());
    State().Picture_Theme = "";
    EXPECT_EQ(Theme_Picture("ok_up", 4, 4, Qt::white).pixelColor(1, 1), QColor(Qt::red));

    // Into a control: its size, its picture kept when there is nothing to show.
    QLabel control;
    control.resize(20, 10);
    Module_Fun::Load_Theme_Picture("ok_up", &control, Qt::white);
    ASSERT_FALSE(control.pixmap().isNull());
    EXPECT_EQ(control.pixmap().size(), QSize(20, 10));
    // The cache key identifies a pixmap's contents; an equal key later means that the control's
    // picture was not replaced.
    const qint64 before = control.pixmap().cacheKey();
    for (const char* name : {"nothing", "", "bad_everywhere"}) {
        Module_Fun::Load_Theme_Picture(name, &control, Qt::white);
        EXPECT_EQ(control.pixmap().cacheKey(), before) << name;
    }
    // A null control must be accepted; returning without a crash is the whole check.
    Module_Fun::Load_Theme_Picture("ok_up", nullptr, Qt::white);
}

TEST(Theme, A_Theme_Without_Info_File_Shows_The_Built_In_Pictures) {
    Temp_Data_Root root;
    Install_Builtin_Theme(root);
    QDir().mkpath(root.File("theme/broken"));
    root.Put("theme/broken/msg_info.png", "garbage");
    EXPECT_EQ(Theme_Load("broken"), "error file type");
    QLabel icon;
    icon.resize(48, 48);
    Module_Fun::Load_Theme_Picture("msg_info", &icon, Qt::white);
    EXPECT_FALSE(icon.pixmap().isNull());
    // Even with the broken theme forced as the picture theme, the built-in one shows.
    State().Picture_Theme = "broken";
    // A fresh label, so its picture cannot be one left from the first load.
    QLabel again;
    again.resize(48, 48);
    Module_Fun::Load_Theme_Picture("msg_info", &again, Qt::white);
    EXPECT_FALSE(again.pixmap().isNull());
}

TEST(Theme, Every_Named_Picture_Is_Built) {
    const auto rows = Table();
    ASSERT_GT(rows.size(), 250u);
    QSet<QString> names;
    for (const auto& [name, size] : rows) {
        EXPECT_FALSE(names.contains(name)) << "twice: " << name.toStdString();
        names.insert(name);
        // size() and read() are checked separately: the size can come from the file's header
        // alone, while read() has to decode the whole picture.
        QImageReader reader(Builtin_Theme_Folder() + "/" + name + ".png");
        EXPECT_EQ(reader.size(), size) << name.toStdString();
        EXPECT_FALSE(reader.read().isNull()) << name.toStdString();
    }
    // Pictures the windows name directly, with names built from tooth numbers.
    for (const char* name :
         {"msg_correct", "msg_error", "msg_info", "msg_question", "tip", "cd", "email_received",
          "144_file", "ok_up", "ok_down", "database_restore", "clock_arabic numbers", "16_femle",
          "QR", "endo_sel_71", "teeth_48", "ext_dcm", "ext_jpg"})
        EXPECT_TRUE(names.contains(name)) << name;
    // q * 10 + t gives 11 to 18, 21 to 28 and so on up to 48. The loop never reaches 71, which is
    // why "endo_sel_71" is in the list above.
    for (int q = 1; q <= 4; ++q)
        for (int t = 1; t <= 8; ++t) {
            EXPECT_TRUE(names.contains(QString("endo_sel_%1").arg(q * 10 + t)));
            EXPECT_TRUE(names.contains(QString("teeth_%1").arg(q * 10 + t)));
        }
}

TEST(Theme, Chart_Colour_Map_Codes) {
    // Every pixel's colour value ends in a tooth number or 71; every tooth has an area.
    QImage map(Builtin_Theme_Folder() + "/endo_back_sel.png");
    ASSERT_FALSE(map.isNull());
    QImage chart(Builtin_Theme_Folder() + "/endo_back.png");
    QSet<int> allowed{71};
    for (int q = 1; q <= 4; ++q)
        for (int t = 1; t <= 8; ++t) allowed.insert(q * 10 + t);
    QSet<int> seen;
    // Wrong pixels are counted and reported once, as a check on each of the 346 x 567 = 196182
    // pixels could flood the output.
    int wrong = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            // The last two decimal digits are the code: a colour value of 1234518 gives 18.
            const int code = int(Module_GDI::Pixel_Color(map, x, y) % 100);
            if (!allowed.contains(code)) ++wrong;
            seen.insert(code);
        }
    EXPECT_EQ(wrong, 0);
    // Equality works both ways: no stray code, and each of the 33 allowed ones occurs at least
    // once, 71 included.
    EXPECT_EQ(seen, allowed);
    EXPECT_EQ(map.size(), QSize(346, 567));
    EXPECT_EQ(chart.size(), QSize(352, 571));
    // Loaded into a control of the map's size the codes survive unchanged.
    Temp_Data_Root root;
    Install_Builtin_Theme(root);
    // Asked for at the map's own size, since scaling could blend neighbouring pixels into colours
    // that end in another number.
    const QImage loaded = Theme_Picture("endo_back_sel", 346, 567, Qt::white);
    EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32),
              map.convertToFormat(QImage::Format_RGB32));
}

// A theme's own script for a window's event runs with the window's controls reachable;
// theme "0", another event or a faulty script leave the window usable.
TEST(Theme_Script, Runs_The_Loaded_Themes_Script_For_The_Event) {
    Temp_Data_Root root;
    QWidget window;
    window.setObjectName("Form_Test");
    auto* label = new QLabel("before", &window);
    label->setObjectName("Label1");
    auto* other = new QLabel("other", &window);
    other->setObjectName("Label2");
    const QString load = Module_Base64::Base64_Encode(
        "Form_Test.Label1.Caption = \"after\"\nForm_Test.Label2.Visible = false", false);
    // The first line is valid and the second is not, so the label's text shows how far the script
    // ran.
    const QString faulty =
        Module_Base64::Base64_Encode("Form_Test.Label1.Caption = \"half\"\nNo_Such 1", false);
    Put_Info(root, "blue",
             "<file_type>vostrika_theme</file_type><file_version>1</file_version><ico>1</ico>"
             "<script_Form_Test_load>" +
                 load + "</script_Form_Test_load>" + "<script_Form_Test_reset>" + faulty +
                 "</script_Form_Test_reset>",
             true);

    EXPECT_EQ(Theme_Run_Script(&window, "load"), 0);  // no theme loaded yet
    EXPECT_EQ(label->text(), "before");

    ASSERT_EQ(Theme_Load("blue"), "");
    // The window itself is never shown, so the test asks isHidden(), not isVisible(). show()
    // clears the label's hidden flag first; only the script can then have set it.
    other->show();
    // The info file's tag ends in "load", so the event's name is matched without regard to case.
    EXPECT_EQ(Theme_Run_Script(&window, "LOAD"), 0);
    EXPECT_EQ(label->text(), "after");
    EXPECT_TRUE(other->isHidden());
    EXPECT_EQ(Theme_Run_Script(&window, "unload"), 0);
    // A faulty script also returns 0; the return value does not tell it from a script that ran
    // through or from an event without one.
    EXPECT_EQ(Theme_Run_Script(&window, "reset"), 0);
    EXPECT_EQ(label->text(), "half");  // what ran before the fault stays

    // Though this load reports an error, it still drops the scripts of "blue": the "load" event
    // below leaves the label alone.
    ASSERT_EQ(Theme_Load("0"), "error file type");  // no info file for the built-in set here
    label->setText("before");
    EXPECT_EQ(Theme_Run_Script(&window, "load"), 0);
    EXPECT_EQ(label->text(), "before");
}
