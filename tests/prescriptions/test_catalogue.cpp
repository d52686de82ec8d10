#include <gtest/gtest.h>

#include <QDir>

#include "core/module_base64.h"
#include "core/module_lng.h"
#include "prescriptions/class_med.h"
#include "prescriptions/module_med.h"
#include "temp_data_root.h"
#include "ui_test_support.h"

namespace {

QString S(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

QString E(const QString& name, const QString& value) {
    return "<" + name + ">" + value + "</" + name + ">\r\n";
}

QString Head(const QString& type = "medication", const QString& version = "1") {
    return E("file_type", type) + E("file_version", version);
}

QString Block(int n, const QString& min, const QString& max, const QString& usage) {
    return E("num_" + QString::number(n),
             "\r\n" + E("kg_min", min) + E("kg_max", max) + E("usage", S(usage)));
}

// A catalogue folder of good, damaged and foreign files.
class Catalogue : public ::testing::Test {
  protected:
    Catalogue() {
        Put("a.txt", Head() + E("name", S("Amoxicillin")) + E("type", S("Capsule")) +
                         E("dose", S("500 mg")) +
                         // A condition with a reason, one without ";", an empty entry.
                         E("contra_health", S("Asthma, severe") + ";" + S("Bronchospasm") + "#" +
                                                S("diabetes") + "##" + S("kidney trouble") + ";" +
                                                S("Slow clearance")) +
                         E("contra_age_less", "12;" + S("Too young")) +
                         E("contra_age_more", "65;") + Block(0, "0", "40", "Half a capsule") +
                         Block(2, "40", "80", "One capsule") +
                         E("contra_med", "Warfarin;Bleeding#Aspirin"));
        Put("b.kv1", Head("Medication") + E("name", S("Capitalised type")));
        Put("c.kv1", Head("medication", "2") + E("name", S("Version two")));
        QString many = Head() + E("name", S("Many ranges"));
        for (int n = 0; n < 25; ++n)
            many += Block(n, QString::number(n * 8), QString::number(n * 8 + 7),
                          "r" + QString::number(n));
        Put("d.kv1", many);
        Put("e.kv1", "");
        // Cut off inside its second range block.
        Put("f.kv1", Head() + E("name", S("Cut off")) + Block(0, "1", "9", "kept") +
                         "<num_1>\r\n<kg_min>10</kg_min>\r\n<kg_m");
        Put("g.kv1", Head() + E("name", S("Kilos typed")) + Block(0, "10kg", "70kg", "any"));
        Put(".g.kv1.tmp", Head() + E("name", S("Half-written")));
        QDir().mkpath(Root.File("med/folder.kv1"));
        Module_Med::Med_Load_All();
    }
    void Put(const QString& name, const QString& text) { Root.Put("med/" + name, text.toUtf8()); }
    Temp_Data_Root Root;
};

TEST_F(Catalogue, Loads_Every_Medication_File_In_Name_Order_And_Skips_The_Rest) {
    ASSERT_EQ(Module_Med::Med_Count(), 4);
    const char* names[] = {"Amoxicillin", "Many ranges", "Cut off", "Kilos typed"};
    const char* files[] = {"a.txt", "d.kv1", "f.kv1", "g.kv1"};
    const int ranges[] = {2, 21, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Module_Med::Med_Name(i), names[i]);
        EXPECT_EQ(Module_Med::Med_File_Name(i), files[i]);
        EXPECT_EQ(Module_Med::Med(i).Get_Med_Name_Count(), ranges[i]) << names[i];
    }

    const Class_Med& a = Module_Med::Med(0);
    EXPECT_EQ(a.Med_Type, "Capsule");
    EXPECT_EQ(a.Med_Dose, "500 mg");
    // The gap between num_0 and num_2 closes up.
    EXPECT_EQ(a.Get_Med_Kg_Min(1), "40");
    EXPECT_EQ(a.Get_Med_Kg_Max(1), "80");
    EXPECT_EQ(a.Get_Med_Usage(1), "One capsule");
    EXPECT_EQ(Module_Med::Med_Usage(0, -1), "");
    EXPECT_EQ(Module_Med::Med_Usage(0, 2), "");
    ASSERT_EQ(a.Get_Med_Contra_Health_Count(), 3);
    EXPECT_EQ(a.Get_Med_Contra_Health(1), "diabetes");
    EXPECT_EQ(a.Get_Med_Contra_Health_Reason(1), "");
    EXPECT_EQ(a.Get_Med_Contra_Health(2), "kidney trouble");
    EXPECT_EQ(a.Get_Med_Contra_AgeLess(), "12");
    EXPECT_EQ(a.Get_Med_Contra_AgeLess_Reason(), "Too young");
    EXPECT_EQ(a.Get_Med_Contra_AgeMore(), "65");
    EXPECT_EQ(a.Get_Med_Contra_AgeMore_Reason(), "");
    ASSERT_EQ(a.Get_Med_Contra_Med_Count(), 2);
    EXPECT_EQ(a.Get_Med_Contra_Med(0), "Warfarin");
    EXPECT_EQ(a.Get_Med_Contra_Med_Reason(0), "Bleeding");
    EXPECT_EQ(a.Get_Med_Contra_Med(1), "Aspirin");

    const Class_Med& many = Module_Med::Med(1);
    EXPECT_EQ(many.Get_Med_Usage(20), "r20");
    EXPECT_EQ(many.Get_Med_Usage(21), "");
    EXPECT_EQ(many.Get_Med_Contra_AgeLess(), "");
    EXPECT_EQ(Module_Med::Med(2).Get_Med_Usage(0), "kept");

    // A second load replaces the catalogue; an empty or missing folder empties it.
    ASSERT_TRUE(QDir(Root.File("med")).removeRecursively());
    Module_Med::Med_Load_All();
    EXPECT_EQ(Module_Med::Med_Count(), 0);
}

TEST_F(Catalogue, Weight_Picks_The_First_Range_That_Holds_It) {
    const struct {
        int Med;
        const char* Weight;
        int Range;
    } cases[] = {
        {0, "70", 1},
        {0, "40", 0},
        {0, "0", 0},
        {0, "80", 1},
        {0, "80.5", -1},
        {0, "", -1},
        {0, "abc", -1},
        {0, "70kg", -1},
        {0, "-5", -1},
        {0, " 70", -1},
        {0, "7e1", -1},
        {3, "50", 0},
        {3, "70", 0},
        {3, "71", -1},
        {3, "9", -1},
        // A medication of 21 ranges 8 kg apart: 167 lies in the last one read.
        {1, "167", 20},
        {1, "168", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module_Med::Med_Usage_Index(c.Weight, c.Med), c.Range)
            << c.Med << " " << c.Weight;
}

TEST_F(Catalogue, Contraindication_Text_By_Age_And_Conditions) {
    const struct {
        int Med;
        const char* Age;
        QStringList Conditions;
        const char* Text;
    } cases[] = {
        {0, "8", {}, "Age less than 12: Too young"},
        {0, "12", {}, "Age less than 12: Too young"},
        {0, "13", {}, ""},
        {0, "40", {}, ""},
        {0, "65", {}, "Age more than 65"},
        {0, "70.5", {}, "Age more than 65"},
        // An unknown age never counts as safe for a medication with an age limit.
        {0, "", {}, "Age not recorded"},
        {0, "abc", {}, "Age not recorded"},
        {1, "", {}, ""},
        {0, "40", {"Asthma"}, "asthma: Bronchospasm"},
        {0, "40", {"asthma, severe"}, "asthma, severe: Bronchospasm"},
        // A contraindication without a reason still tells its condition.
        {0, "40", {"Diabetes"}, "diabetes"},
        {0, "40", {"", " "}, ""},
        {0, "40", {"Tobacco"}, ""},
        {0, "", {"kidney trouble"}, "Age not recorded\r\nkidney trouble: Slow clearance"},
        {0,
         "8",
         {"asthma", "diabetes"},
         "Age less than 12: Too young\r\nasthma: Bronchospasm\r\ndiabetes"},
        {1, "5", {"asthma"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module_Med::Med_Contra_Text(c.Med, c.Age, c.Conditions), c.Text)
            << c.Med << " '" << c.Age << "' " << c.Conditions.join(",").toStdString();
}

TEST_F(Catalogue, Contraindication_Text_In_The_Interface_Language) {
    Install_Shipped(Root, "lng");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    QString vocabulary;
    // "Age less than" and the disease come from the shipped vocabulary.
    for (const auto& [en, ar] : {std::pair{"Too young", "صغير"}, {"Bronchospasm", "تشنج"}})
        vocabulary += "$" + S(en) + "#" + S(ar);
    ASSERT_TRUE(Module_LNG::Parse_Vocabulary(vocabulary));
    // A condition recorded in the interface language finds the medication's English one.
    EXPECT_EQ(Module_Med::Med_Contra_Text(0, "8", {"الربو"}),
              "العمر أقل من 12: صغير\r\nالربو: تشنج");
    EXPECT_EQ(Module_Med::Med_Contra_Text(0, "8", {"Asthma"}),
              "العمر أقل من 12: صغير\r\nالربو: تشنج");
}

TEST(Class_Med, Reset_Keeps_The_File_Name_And_Getters_Stay_In_Range) {
    Class_Med m;
    m.Med_FN = "x.kv1";
    m.Med_Name = "X";
    ASSERT_TRUE(m.Add_Med("10", "20", "u"));
    ASSERT_TRUE(m.Add_Contra_Health(S("a") + ";" + S("b") + "#"));
    m.Add_Contra_Age_Less(";");
    EXPECT_EQ(m.Get_Med_Contra_AgeLess(), "");
    EXPECT_EQ(m.Get_Med_Contra_AgeLess_Reason(), "");
    EXPECT_EQ(m.Get_Med_Contra_Health_Count(), 1);
    EXPECT_EQ(m.Get_This_Med_For_Patient("10"), 0);
    EXPECT_EQ(m.Get_This_Med_For_Patient("20"), 0);
    EXPECT_EQ(m.Get_This_Med_For_Patient("20.5"), -1);
    for (int i : {-1, 1}) {
        EXPECT_EQ(m.Get_Med_Kg_Min(i), "");
        EXPECT_EQ(m.Get_Med_Usage(i), "");
        EXPECT_EQ(m.Get_Med_Contra_Health_Reason(i), "");
    }
    m.Reset_All();
    EXPECT_EQ(m.Med_FN, "x.kv1");
    EXPECT_EQ(m.Med_Name, "");
    EXPECT_EQ(m.Get_Med_Name_Count(), 0);
    EXPECT_EQ(m.Get_Med_Contra_Health_Count(), 0);
    EXPECT_EQ(m.Get_This_Med_For_Patient("15"), -1);
}

TEST(Med_Numbers, One_Test_For_Weights_And_Ages_And_The_Leading_Number_Of_A_Limit) {
    for (const char* yes : {"0", "70", "70.5", "007"})
        EXPECT_TRUE(Module_Med::Is_Med_Number(yes)) << yes;
    for (const char* no : {"", " 70", "70 ", "-1", "+1", "70.", ".5", "1e2", "70kg", "7,5", "abc"})
        EXPECT_FALSE(Module_Med::Is_Med_Number(no)) << no;
    const struct {
        const char* Text;
        double Value;
    } values[] = {{"70", 70}, {"70.5", 70.5}, {"70kg", 70}, {"  12 years", 12}, {"-3", -3},
                  {"", 0},    {"kg70", 0},    {".5", 0.5},  {"+.", 0},          {"20.25.1", 20.25}};
    for (const auto& v : values) EXPECT_DOUBLE_EQ(Module_Med::Med_Value(v.Text), v.Value) << v.Text;
    // Short numbers are read digit by digit, long ones by the general reading: both give
    // the very double the general reading gives.
    for (const char* text : {"0.1", "0.12", "-0.3", "99999.99999", "5.", "2.675",
                             "0.000000000000001", "123456789012345", "12345678901234.5",
                             "1234567890123456789", "0.1234567890123456789", "9007199254740993"})
        EXPECT_EQ(Module_Med::Med_Value(text), QString::fromLatin1(text).toDouble()) << text;
}

}  // namespace
