/*
 * Checks how the library keeps its books on disk and where their tiles go. Lists are text files of
 * Base64 names joined by '#' and closed by a line end; updates rewrite them and List_Names turns
 * them back into names. Whether a book is here follows from side files named after it, a .pth for
 * its place and a .title for its caption. The grid arithmetic is tested by itself, without a
 * window.
 */
#include <QDir>
#include <QFile>
#include <optional>

#include "core/module_base64.h"
#include "library/library_grid.h"
#include "library/module_library.h"
#include "library_fixture.h"

using namespace Module_Library;

namespace {
QString C(const QString& name) {
    return Module_Base64::Base64_Encode(name, false);
}
}  // namespace

TEST_F(Library_Test, List_Updates_Keep_Each_Name_Once_Newest_First) {
    // Splitting or trimming this code at line ends would cut the name. The assertion makes sure
    // that the case really holds such a break.
    const QString long_name = QString(80, QLatin1Char('L')) + ".pxq";  // a code with a line feed
    ASSERT_TRUE(C(long_name).contains('\n'));
    struct Case {
        const char* Name;
        // A missing file and an empty one are kept apart: a removal creates no file and leaves an
        // empty one at zero bytes, while taking out the last entry leaves just the line end.
        std::optional<QByteArray> Before;  // nullopt: no file
        bool Remove;
        QString Item;
        std::optional<QByteArray> After;
    } cases[] = {
        {"first name of a missing list", std::nullopt, false, "A.pxq",
         (C("A.pxq") + "\r\n").toUtf8()},
        {"first name of an empty list", "\r\n", false, "A.pxq", (C("A.pxq") + "\r\n").toUtf8()},
        {"third entry moves to the front", (Codes({"A.pxq", "B.pxq", "C.pxq"}) + "\r\n").toUtf8(),
         false, "C.pxq", (Codes({"C.pxq", "A.pxq", "B.pxq"}) + "\r\n").toUtf8()},
        {"empty entries dropped", ("#" + C("A.pxq") + "##" + C("B.pxq") + "#\r\n").toUtf8(), false,
         "D.pxq", (Codes({"D.pxq", "A.pxq", "B.pxq"}) + "\r\n").toUtf8()},
        {"case makes another name", (Codes({"atlas.pxq"}) + "\r\n").toUtf8(), false, "Atlas.pxq",
         (Codes({"Atlas.pxq", "atlas.pxq"}) + "\r\n").toUtf8()},
        {"long code kept whole", (Codes({long_name, "A.pxq"}) + "\r\n").toUtf8(), false, "A.pxq",
         (Codes({"A.pxq", long_name}) + "\r\n").toUtf8()},
        {"removing the only entry", (Codes({"A.pxq"}) + "\r\n").toUtf8(), true, "A.pxq",
         QByteArray("\r\n")},
        {"removing from a missing list", std::nullopt, true, "A.pxq", std::nullopt},
        {"removing from an empty list", "", true, "A.pxq", QByteArray("")},
        {"removing a name not listed", (Codes({"A.pxq", "B.pxq"}) + "\r\n").toUtf8(), true, "Z.pxq",
         (Codes({"A.pxq", "B.pxq"}) + "\r\n").toUtf8()},
        {"removing from the middle", (Codes({"A.pxq", "B.pxq", "C.pxq"}) + "\r\n").toUtf8(), true,
         "B.pxq", (Codes({"A.pxq", "C.pxq"}) + "\r\n").toUtf8()},
    };
    const QString file = Root.File("users/5501/lib_fav.kv1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one file, so the result of the one before has to go first.
        QFile::remove(file);
        if (c.Before) Root.Put("users/5501/lib_fav.kv1", *c.Before);
        const List_Result r = c.Remove ? Remove_From_Fav(c.Item) : Add_To_Fav(c.Item);
        // Done also stands for a removal that found nothing to remove.
        EXPECT_EQ(r, List_Result::Done);
        ASSERT_EQ(QFile::exists(file), c.After.has_value());
        if (c.After) {
            EXPECT_EQ(Root.Get("users/5501/lib_fav.kv1"), *c.After);
        }
    }

    // The installation's list and the user's recently read one follow the same rule.
    EXPECT_EQ(Add_To_Recent_Add("A.pxq"), List_Result::Done);
    EXPECT_EQ(Add_To_Recent_Add("B.pxq"), List_Result::Done);
    EXPECT_EQ(Root.Get("library/lib_recent.kv1"), (Codes({"B.pxq", "A.pxq"}) + "\r\n").toUtf8());
    EXPECT_EQ(Add_To_Recent_Read("A.pxq"), List_Result::Done);
    EXPECT_EQ(Root.Get("users/5501/lib_recent_read.kv1"), (C("A.pxq") + "\r\n").toUtf8());
}

TEST_F(Library_Test, A_User_Without_A_Folder_Gets_No_List_Files) {
    ASSERT_TRUE(QDir(Root.File("users/5501")).removeRecursively());
    // The missing folder has to be noticed before the write and must not be created by it.
    EXPECT_EQ(Add_To_Fav("A.pxq"), List_Result::No_User_Folder);
    EXPECT_EQ(Remove_From_Fav("A.pxq"), List_Result::No_User_Folder);
    EXPECT_EQ(Add_To_Recent_Read("A.pxq"), List_Result::No_User_Folder);
    EXPECT_FALSE(QDir(Root.File("users/5501")).exists());
    // The installation's list needs no user folder; without library/ it is just not written.
    ASSERT_TRUE(QDir(Lib()).removeRecursively());
    EXPECT_EQ(Add_To_Recent_Add("A.pxq"), List_Result::Not_Written);
    EXPECT_FALSE(QDir(Lib()).exists());
}

// Reading drops empty entries, but keeps an undecodable code as an empty name and a repeated name
// twice. Keeping names unique is the work of the updates, so whoever uses List_Names has to cope
// with both.
TEST_F(Library_Test, List_Texts_Read_As_Their_Names) {
    EXPECT_EQ(List_Names("#" + C("A.pxq") + "##" + C("B.pxq") + "#"),
              QStringList({"A.pxq", "B.pxq"}));
    // A code without the stored text's space, a code that is no Base64, a twice-listed name.
    EXPECT_EQ(List_Names("@@@#" + C("A.pxq") + "#" + C("A.pxq")),
              QStringList({"", "A.pxq", "A.pxq"}));
    EXPECT_EQ(List_Names(""), QStringList());
    // Garbage list files read as what they hold: a binary file gives names that name nothing.
    Root.Put("library/lib_recent.kv1", QByteArray("\x00\xff#\x01", 4));
    for (const QString& name : List_Names(Read_List(Recent_Add_File())))
        EXPECT_EQ(State_Of(name), Book_State::Not_In_Library);
    EXPECT_EQ(Read_List(Lib("none.kv1")), "");
}

TEST_F(Library_Test, The_Downloaded_List_Is_Every_Name_Ending_In_Pth) {
    for (const char* f : {"b.pxq.pth", "a.pxq.pth", ".x.pxq.pth", "c.pxq.pth.bak", "d.pxq.PTH",
                          "e.pxq.title", "lib_all.kv1"})
        Root.Put(QStringLiteral("library/") + f, "x");
    QDir().mkpath(Lib("folder.pth"));
    // The ending is matched with its case and at the very end, so d.pxq.PTH and c.pxq.pth.bak stay
    // out, and so does a folder. The names come sorted and without .pth, the hidden .x.pxq among
    // them.
    EXPECT_EQ(Downloaded_List(), Codes({".x.pxq", "a.pxq", "b.pxq"}));
    ASSERT_TRUE(QDir(Lib()).removeRecursively());
    EXPECT_EQ(Downloaded_List(), "");
}

TEST_F(Library_Test, Book_States_And_Captions_Come_From_The_Side_Files) {
    Local_Book("Here.pxq");
    Local_Book("Gone.pxq", false);
    Root.Put("library/Empty.pxq.pth", "\r\n");
    Root.Put("library/Here.pxq.title", "My atlas\r\n");
    Root.Put("library/Gone.pxq.title", "\r\n");
    // A name that is no plain file name names no side file, even when one would match.
    Root.Put("x.pth", "/etc/passwd\r\n");
    // A .pth that holds no path counts as Missing. A blank title falls back to the name less its
    // .pxq, in capitals or not. From library/, ../x would lead to the x.pth written above, so it
    // has to be refused by its name.
    const struct {
        QString Name;
        Book_State State;
        QString Caption;
    } cases[] = {
        {"Here.pxq", Book_State::In_Library, "My atlas"},
        {"Gone.pxq", Book_State::Missing, "Gone"},
        {"Empty.pxq", Book_State::Missing, "Empty"},
        {"Fresh.PXQ", Book_State::Not_In_Library, "Fresh"},
        {"Plain", Book_State::Not_In_Library, "Plain"},
        {"../x", Book_State::Not_In_Library, "../x"},
        {"", Book_State::Not_In_Library, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(State_Of(c.Name), c.State);
        EXPECT_EQ(Caption_Of(c.Name), c.Caption);
    }
    EXPECT_EQ(Book_Path("../x"), "");
    EXPECT_EQ(Side_File("../x", ".jpg"), "");
    EXPECT_EQ(Side_File("..", ".jpg"), "");
}

TEST(Library_Grid, Places_Rows_Of_Four_And_Heights) {
    const auto places = Library_Grid::Places(9);
    // Columns are 185 apart and rows 290: item 5 is in column 5 % 4 = 1 and row 5 / 4 = 1, so at
    // 193, 290. The first caption starts at 0 instead of 8.
    const int lefts[] = {8, 193, 378, 563, 8, 193, 378, 563, 8};
    for (int n = 0; n < 9; ++n) {
        EXPECT_EQ(places[size_t(n)].Frame, QRect(lefts[n], (n / 4) * 290, 161, 217)) << n;
        EXPECT_EQ(places[size_t(n)].Cover.topLeft(),
                  places[size_t(n)].Frame.topLeft() + QPoint(9, 9));
        EXPECT_EQ(places[size_t(n)].Mark,
                  QRect(places[size_t(n)].Frame.topLeft() + QPoint(16, 16), QSize(16, 16)));
        EXPECT_EQ(places[size_t(n)].Caption,
                  QRect(n == 0 ? 0 : lefts[n], (n / 4) * 290 + 216, 175, 65));
    }
    // The height is the end of the last caption plus 8: 216 + 65 + 8 = 289 for one row, and 290
    // for each further one. 513 of it is in view, so five items scroll by 579 - 513 = 66. An empty
    // grid has the height of one row.
    const struct {
        int Count, Height, Max;
    } heights[] = {{0, 289, 0},  {1, 289, 0},  {4, 289, 0},
                   {5, 579, 66}, {8, 579, 66}, {9, 869, 356}};
    for (const auto& h : heights) {
        const int height = Library_Grid::Grid_Height(Library_Grid::Places(h.Count));
        EXPECT_EQ(height, h.Height) << h.Count;
        EXPECT_EQ(Library_Grid::Scroll_Max(height), h.Max) << h.Count;
    }
    // Right to left the grid flows from the right edge.
    const auto rtl = Library_Grid::Places(5, 761, true);
    // A left edge becomes 761 - left - width, here 592. The fifth item starts there again, one row
    // lower.
    EXPECT_EQ(rtl[0].Frame.x(), 761 - 8 - 161);
    EXPECT_EQ(rtl[0].Caption.x(), 761 - 175);
    EXPECT_EQ(rtl[1].Frame.x(), 761 - 193 - 161);
    EXPECT_EQ(rtl[4].Frame, QRect(592, 290, 161, 217));
}
