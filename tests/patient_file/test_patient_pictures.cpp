/*
 * Checks which picture stands for a patient and how it gets into a label. The age icon is tested
 * first, then the order of choice between the patient's own file, the img folder and that icon,
 * and last the loading, where a file may point to another one or give way to a theme picture. Each
 * test has a temporary data root of its own, and the expected paths are built from it.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QLabel>

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_file/module_profile_pictures.h"
#include "qt_print.h"
#include "temp_data_root.h"
#include "ui_test_support.h"

namespace {

// The record comes back by reference, so that a caller can add a picture name to it in the same
// statement.
Class_Patient_Info& Add(const QString& pin, const QString& birthday, const QString& gender) {
    Class_Patient_Info& p = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    p.Patient_PIN = pin;
    p.Patient_ID_Birthday = birthday;
    p.Patient_ID_Gender = gender;
    return p;
}

// A birthday that falls on today's date, so the age is exactly the given number on whatever day
// the test runs.
QString Years_Ago(int years) {
    return QDate::currentDate().addYears(-years).toString(QStringLiteral("yyyy/MM/dd"));
}

}  // namespace

TEST(Patient_Pictures, Age_Icon_By_Age_And_Gender) {
    Temp_Data_Root root;
    // The rows sit on both sides of each limit: 3 is a baby and 3.5 a teen, 14.9 a teen and 15 an
    // adult, 59 an adult and 60 old. Only the exact text "female" gives a female icon; "Female"
    // and an empty gender give the male one. The baby icon is the same for both.
    const struct {
        const char* Age;
        const char* Gender;
        const char* File;
    } cases[] = {
        {"0", "female", "96_baby.png"},          {"3", "male", "96_baby.png"},
        {"3.5", "female", "96_teen_female.png"}, {"14.9", "male", "96_teen_male.png"},
        {"15", "female", "96_adult_female.png"}, {"59", "male", "96_adult_male.png"},
        {"60", "female", "96_old_female.png"},   {"60", "Female", "96_old_male.png"},
        {"30", "", "96_adult_male.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module_Profile::Patient_Age_Icon(c.Age, c.Gender, 96),
                  root.File(QStringLiteral("img/") + c.File))
            << c.Age << " " << c.Gender;
}

TEST(Patient_Pictures, Own_Picture_Then_Img_Folder_Then_Age_Icon) {
    Temp_Data_Root root;
    // One letter is enough as content: this test only asks for paths, and no picture is decoded.
    root.Put(QStringLiteral("img/face.png"), "x");
    root.Put(QStringLiteral("elsewhere/own.png"), "x");
    Add(QStringLiteral("1"), QString(), QStringLiteral("female"));
    Add(QStringLiteral("2"), Years_Ago(40), QStringLiteral("female")).Patient_ID_IMG =
        root.File(QStringLiteral("elsewhere/own.png"));
    Add(QStringLiteral("3"), Years_Ago(70), QStringLiteral("male")).Patient_ID_IMG =
        QStringLiteral("face.png");
    // No such file is created, so the choice has to fall through to the icon for a ten-year-old
    // boy.
    Add(QStringLiteral("4"), Years_Ago(10), QStringLiteral("male")).Patient_ID_IMG =
        QStringLiteral("gone.png");

    EXPECT_EQ(Module_Profile::Patient_Picture_File(QStringLiteral("1"), 96),
              root.File(QStringLiteral("img/96_baby.png")));  // no birthday: age 0
    EXPECT_EQ(Module_Profile::Patient_Picture_File(QStringLiteral("2"), 96),
              root.File(QStringLiteral("elsewhere/own.png")));
    // The blanks around the PIN must not matter.
    EXPECT_EQ(Module_Profile::Patient_Picture_File(QStringLiteral(" 3 "), 96),
              root.File(QStringLiteral("img/face.png")));
    EXPECT_EQ(Module_Profile::Patient_Picture_File(QStringLiteral("4"), 96),
              root.File(QStringLiteral("img/96_teen_male.png")));
    // An unknown PIN gives an empty path here, not an icon.
    EXPECT_EQ(Module_Profile::Patient_Picture_File(QStringLiteral("9"), 96), QString());
}

TEST(Patient_Pictures, Loaded_Into_The_Control_Or_Unknown_Or_Nothing) {
    Temp_Data_Root root;
    Install_Builtin_Theme(root);
    // Unlike the test before, this one decodes pictures, so the real icon files are needed.
    Install_Shipped(root, QStringLiteral("img"));
    Add(QStringLiteral("1"), Years_Ago(30), QStringLiteral("female"));
    Add(QStringLiteral("2"), QString(), QString()).Patient_ID_IMG = QStringLiteral("broken.png");
    root.Put(QStringLiteral("img/broken.png"), "not a picture");

    QLabel label;
    // Smaller than the 96 asked for, to show that the picture is fitted to the label.
    label.resize(41, 41);
    Module_Profile::Load_Patient_Picture(QStringLiteral("1"), &label, 96, Qt::white);
    ASSERT_FALSE(label.pixmap().isNull());
    EXPECT_EQ(label.pixmap().size(), QSize(41, 41));
    // The drawn icon is not just the background.
    const QImage face = label.pixmap().toImage();
    // Both loops end at the first pixel that differs from the white background passed in; one such
    // pixel is enough.
    bool drawn = false;
    for (int y = 0; y < face.height() && !drawn; ++y)
        for (int x = 0; x < face.width() && !drawn; ++x)
            drawn = face.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);

    QLabel unknown;
    unknown.resize(41, 41);
    Module_Profile::Load_Patient_Picture(QStringLiteral("77"), &unknown, 96, Qt::white);
    EXPECT_FALSE(unknown.pixmap().isNull());

    QLabel broken;
    broken.resize(41, 41);
    // Given a picture first, so that an empty label afterwards means the failed load cleared it
    // and not that nothing was ever set.
    broken.setPixmap(label.pixmap());
    Module_Profile::Load_Patient_Picture(QStringLiteral("2"), &broken, 96, Qt::white);
    EXPECT_TRUE(broken.pixmap().isNull());
}

TEST(Patient_Pictures, Picture_Files_Through_Link_Files_Or_The_Theme_Fallback) {
    Temp_Data_Root root;
    Install_Builtin_Theme(root);
    Install_Shipped(root, QStringLiteral("img"));
    const QString real = root.File(QStringLiteral("img/96_baby.png"));
    // Named like a picture, but holding only a line of text with the path of the real one, which
    // the load has to follow.
    root.Put(QStringLiteral("att/7.jpg"), ("target_path=" + real + "\r\n").toUtf8());

    QLabel linked;
    linked.resize(30, 20);
    // With -1 for both sizes the label's own size counts: 30 by 20, although the icon's name gives
    // only one size.
    Module_Profile::Load_Picture_File(&linked, root.File(QStringLiteral("att/7.jpg")), Qt::white,
                                      -1, -1, QString());
    ASSERT_FALSE(linked.pixmap().isNull());
    EXPECT_EQ(linked.pixmap().size(), QSize(30, 20));

    QLabel fallback;
    // The file does not exist, so the theme picture named last takes its place. With an empty
    // name, as in the call after it, the label stays without a picture.
    Module_Profile::Load_Picture_File(&fallback, root.File(QStringLiteral("att/8_thmb.jpg")),
                                      Qt::white, 40, 40, QStringLiteral("144_file"));
    EXPECT_FALSE(fallback.pixmap().isNull());
    QLabel nothing;
    Module_Profile::Load_Picture_File(&nothing, root.File(QStringLiteral("att/8_thmb.jpg")),
                                      Qt::white, 40, 40, QString());
    EXPECT_TRUE(nothing.pixmap().isNull());
}
