// The album layout as a function of the record: the rows, the choice by teeth and the
// stored choices.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <map>

#include "att_fixture.h"
#include "attachments/module_att.h"
#include "patient_db/class_patient_info.h"

using Module_Att::Att_List;
using Module_Att::Picture_Route;

namespace {

struct Att {
    const char* type;
    const char* teeth;
};

// A record with attachments "A0", "A1", ... of those types and visible teeth.
Class_Patient_Info Record_Of(std::initializer_list<Att> atts) {
    Class_Patient_Info p;
    p.Patient_PIN = "5503";
    int i = 0;
    for (const Att& a : atts) {
        const QString in = QString("A%1").arg(i++);
        EXPECT_TRUE(p.Add_New_Att(in, "", "", "", "jpg", "", "title " + in, "", "", "", a.type,
                                  a.teeth, "", ""));
    }
    return p;
}

// The filled that show something, control name to IN.
std::map<QString, QString> Filled(const Module_Att::Album_Layout& layout) {
    std::map<QString, QString> out;
    for (int s = 0; s < Module_Att::Album_Slot_Count; ++s)
        if (!layout.Slots[size_t(s)].IN.isEmpty())
            out[QString::fromLatin1(Module_Att::Album_Slots()[size_t(s)].Control)] =
                layout.Slots[size_t(s)].IN;
    return out;
}

const Module_Att::Slot_Fill& Slot(const Module_Att::Album_Layout& layout, const char* control) {
    return layout.Slots[size_t(Module_Att::Album_Slot_Index(control))];
}

}  // namespace

TEST(Album_Layout, Types_Go_To_Their_Rows_By_Exact_Text) {
    const struct {
        const char* type;
        Att_List list;
    } cases[] = {
        {"periapical", Att_List::Album},
        {"bitewing", Att_List::Album},
        {"panoramic", Att_List::Panoramic},
        {"intraoral camera", Att_List::Photo},
        {"photograph", Att_List::Photo},
        {"occlusal", Att_List::Other},
        {"cbct", Att_List::Other},
        {"other", Att_List::Other},
        {"Panoramic", Att_List::Other},
        {"Periapical", Att_List::Other},
        {"", Att_List::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(Module_Att::List_Of_Type(c.type), c.list) << c.type;
    const auto layout = Module_Att::Layout_Album(Record_Of({{"photograph", ""},
                                                            {"periapical", "11"},
                                                            {"panoramic", ""},
                                                            {"bitewing", ""},
                                                            {"Periapical", "11"}}));
    EXPECT_EQ(layout.Lists[size_t(Att_List::Album)], (std::vector<int>{1, 3}));
    EXPECT_EQ(layout.Lists[size_t(Att_List::Panoramic)], (std::vector<int>{2}));
    EXPECT_EQ(layout.Lists[size_t(Att_List::Photo)], (std::vector<int>{0}));
    EXPECT_EQ(layout.Lists[size_t(Att_List::Other)], (std::vector<int>{4}));
    // A capital P never reaches the album.
    EXPECT_EQ(Filled(layout), (std::map<QString, QString>{{"Picture_Album_11", "A1"}}));
}

TEST(Album_Layout, Slots_Are_Chosen_By_The_Visible_Teeth) {
    const struct {
        const char* type;
        const char* teeth;
        std::map<QString, QString> filled;
    } cases[] = {
        {"periapical", "17.16.15", {{"Picture_Album_18", "A0"}, {"Picture_Album_15", "A0"}}},
        {"bitewing",
         "17.16.15",
         {{"Picture_Album_Bite_18", "A0"}, {"Picture_Album_Bite_15", "A0"}}},
        {"bitewing", "13", {{"Picture_Album_13", "A0"}}},
        {"bitewing", "38", {{"Picture_Album_Bite_28", "A0"}}},
        {"bitewing", "45", {{"Picture_Album_Bite_15", "A0"}}},
        {"periapical", "11.21", {{"Picture_Album_11", "A0"}}},
        {"periapical", "41", {{"Picture_Album_31", "A0"}}},
        {"periapical", "21", {{"Picture_Album_11", "A0"}}},
        {"periapical", "36", {{"Picture_Album_35", "A0"}}},
        {"periapical", "46", {{"Picture_Album_45", "A0"}}},
        {"periapical", "54.55", {}},
        {"periapical", "", {}},
        {"periapical", " 11.12 ", {{"Picture_Album_11", "A0"}, {"Picture_Album_13", "A0"}}},
        // The text is searched as written: two digits side by side name a tooth anywhere.
        {"periapical", "118", {{"Picture_Album_11", "A0"}, {"Picture_Album_18", "A0"}}},
        {"periapical", "x33y", {{"Picture_Album_33", "A0"}}},
        {"periapical", "1.8,4 1", {}},
        {"periapical", "\u0661\u0661", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Filled(Module_Att::Layout_Album(Record_Of({{c.type, c.teeth}}))), c.filled)
            << c.type << " " << c.teeth;
}

TEST(Album_Layout, The_Last_Match_Wins_And_Routes_Follow_The_Row) {
    // Tooth 12 at index 2 and 5: slot 13 shows the one at 5.
    auto layout = Module_Att::Layout_Album(Record_Of({{"other", ""},
                                                      {"other", ""},
                                                      {"periapical", "12"},
                                                      {"other", ""},
                                                      {"other", ""},
                                                      {"periapical", "12"}}));
    EXPECT_EQ(Slot(layout, "Picture_Album_13").IN, "A5");
    // Bitewings of 37 (index 1) and 27 (index 3) share Bite_28; swapped, 37 wins.
    layout = Module_Att::Layout_Album(
        Record_Of({{"other", ""}, {"bitewing", "37"}, {"other", ""}, {"bitewing", "27"}}));
    EXPECT_EQ(Slot(layout, "Picture_Album_Bite_28").IN, "A3");
    layout = Module_Att::Layout_Album(
        Record_Of({{"other", ""}, {"bitewing", "27"}, {"other", ""}, {"bitewing", "37"}}));
    EXPECT_EQ(Slot(layout, "Picture_Album_Bite_28").IN, "A3");
    EXPECT_EQ(Slot(layout, "Picture_Album_Bite_28").Route, Picture_Route::Thumb);
    // 15.45 on a bitewing: row 45 draws last, by the direct route.
    layout = Module_Att::Layout_Album(Record_Of({{"bitewing", "15.45"}}));
    EXPECT_EQ(Slot(layout, "Picture_Album_Bite_15").Route, Picture_Route::Direct);
    layout = Module_Att::Layout_Album(Record_Of({{"bitewing", "15"}}));
    EXPECT_EQ(Slot(layout, "Picture_Album_Bite_15").Route, Picture_Route::Thumb);
    layout = Module_Att::Layout_Album(Record_Of({{"periapical", "48.18"}}));
    EXPECT_EQ(Slot(layout, "Picture_Album_48").Route, Picture_Route::Direct);
    EXPECT_EQ(Slot(layout, "Picture_Album_18").Route, Picture_Route::Thumb);
    EXPECT_EQ(Slot(layout, "Picture_Album_18").Title, "title A0");
}

TEST(Album_Layout, Stored_Choices_Override_The_Automatic_One) {
    Class_Patient_Info p =
        Record_Of({{"periapical", "17"}, {"photograph", ""}, {"periapical", "11"}});
    p.Att_Album_Peri_18 = "-1";      // filled by A0, kept empty
    p.Att_Album_Peri_11 = "A1";      // a photograph in place of A2
    p.Att_Album_Bite_25 = "A2";      // a periapical in a bitewing slot
    p.Att_Album_Peri_38 = "A2";      // the same IN twice
    p.Att_Album_Peri_13 = " -1";     // taken as an IN: not found
    p.Att_Album_Peri_23 = "a2";      // letter case differs: not found
    p.Att_Album_Peri_33 = "7788_1";  // another patient's attachment
    p.Att_Album_Peri_48 = "-1";      // nothing to empty
    const auto layout = Module_Att::Layout_Album(p);
    EXPECT_EQ(Filled(layout), (std::map<QString, QString>{{"Picture_Album_11", "A1"},
                                                          {"Picture_Album_Bite_25", "A2"},
                                                          {"Picture_Album_38", "A2"}}));
    EXPECT_EQ(Slot(layout, "Picture_Album_11").Title, "title A1");
    EXPECT_EQ(Slot(layout, "Picture_Album_11").Route, Picture_Route::Direct);
    EXPECT_EQ(Slot(layout, "Picture_Album_18").Title, "");
    // The values themselves stay as stored.
    EXPECT_EQ(QString(p.Att_Album_Peri_13), " -1");
}

TEST(Album_Layout, A_Record_Without_Attachments_Shows_Nothing) {
    Class_Patient_Info p;
    p.Att_Album_Peri_18 = "-1";
    const auto layout = Module_Att::Layout_Album(p);
    for (const auto& list : layout.Lists) EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Filled(layout).empty());
}

// The files each route shows when a thumbnail is missing.
class Route_Test : public Att_Test {};

TEST_F(Route_Test, The_Routes_Fall_Back_As_Documented) {
    Class_Patient_Info& p = Add("5503", "Mina");
    Add_Entry(p, "5503_1", "periapical", "48", "JPG", false);
    Add_Entry(p, "5503_2", "periapical", "48", "png", false);
    Add_Entry(p, "5503_3", "periapical", "48", "jpg", true);
    using R = Picture_Route;
    // The stored letter case of the jpg is kept on the direct route.
    EXPECT_EQ(Module_Att::Route_File(R::Direct, "5503_1", "JPG"), Att("5503_1.JPG"));
    EXPECT_EQ(Module_Att::Route_File(R::Direct, "5503_2", "png"), "");
    EXPECT_EQ(Module_Att::Route_File(R::Direct, "5503_3", "jpg"), Att("5503_3_thmb.jpg"));
    EXPECT_EQ(Module_Att::Route_File(R::None, "5503_3", "jpg"), "");
    // An IN that cannot name a file in att/ shows nothing.
    EXPECT_EQ(Module_Att::Route_File(R::Direct, "../5503_3", "jpg"), "");
}
