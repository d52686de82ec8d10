#include <gtest/gtest.h>

#include "diary/module_diary.h"

namespace D = Module_Diary;

namespace {
// The cell texts of a range as "d,d,..." and whether they all have the colour.
QString Days(const D::Month_Grid& g, int from, int to) {
    QStringList out;
    for (int j = from; j <= to; ++j) out << QString::number(g.Cells[size_t(j)].Day);
    return out.join(',');
}
bool All_Coloured(const D::Month_Grid& g, int from, int to, const QColor& c) {
    for (int j = from; j <= to; ++j)
        if (g.Cells[size_t(j)].Colour != c) return false;
    return true;
}
QString Range(int from, int to) {
    QStringList out;
    for (int d = from; d <= to; ++d) out << QString::number(d);
    return out.join(',');
}
}  // namespace

TEST(Month_Grid, Weeks_Start_On_Saturday) {
    struct Case {
        QDate Chosen;
        int First_Cell, Days;
        QString Previous;  // the cells before the 1st
        int Next_Count;
    } cases[] = {
        // The 1st is a Saturday: a whole first row of February.
        {{2025, 3, 14}, 7, 31, Range(22, 28), 4},
        // The 1st is a Sunday: one cell of January, thirteen of March.
        {{2026, 2, 3}, 1, 28, "31", 13},
        {{2024, 2, 10}, 5, 29, Range(27, 31), 8},
        {{2025, 2, 10}, 7, 28, Range(25, 31), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Chosen.toString().toStdString());
        const D::Month_Grid g = D::Build_Grid(c.Chosen, QDate(2000, 1, 1));
        EXPECT_EQ(g.First_Cell, c.First_Cell);
        EXPECT_EQ(g.Days, c.Days);
        EXPECT_EQ(Days(g, 0, c.First_Cell - 1), c.Previous);
        EXPECT_TRUE(All_Coloured(g, 0, c.First_Cell - 1, D::Previous_Month_Colour));
        EXPECT_EQ(Days(g, c.First_Cell, c.First_Cell + c.Days - 1), Range(1, c.Days));
        const int next = c.First_Cell + c.Days;
        EXPECT_EQ(D::Grid_Cells - next, c.Next_Count);
        EXPECT_EQ(Days(g, next, D::Grid_Cells - 1), Range(1, c.Next_Count));
        EXPECT_TRUE(All_Coloured(g, next, D::Grid_Cells - 1, D::Next_Month_Colour));
        // The chosen day is blue and carries the marker.
        const int chosen = c.First_Cell + c.Chosen.day() - 1;
        EXPECT_EQ(g.Marker_Cell, chosen);
        EXPECT_EQ(g.Cells[size_t(chosen)].Colour, D::Chosen_Colour);
    }
}

TEST(Month_Grid, Today_Is_Underlined_Only_In_Its_Month) {
    const QDate today(2025, 3, 5);
    const auto underlined = [](const D::Month_Grid& g) {
        QList<int> cells;
        for (int j = 0; j < D::Grid_Cells; ++j)
            if (g.Cells[size_t(j)].Underline) cells << j;
        return cells;
    };
    EXPECT_EQ(underlined(D::Build_Grid({2025, 3, 20}, today)), QList<int>{11});
    // April shows 5 March among its grey cells, not underlined; February shows 1 to 7 March.
    EXPECT_TRUE(underlined(D::Build_Grid({2025, 4, 1}, today)).isEmpty());
    EXPECT_TRUE(underlined(D::Build_Grid({2025, 2, 1}, today)).isEmpty());
    // Today chosen: blue and underlined.
    const D::Month_Grid g = D::Build_Grid(today, today);
    EXPECT_EQ(g.Cells[11].Colour, D::Chosen_Colour);
    EXPECT_TRUE(g.Cells[11].Underline);
    // No chosen day: today's month with today chosen.
    EXPECT_EQ(D::Build_Grid(QDate(), today).Marker_Cell, 11);
}

TEST(Month_Grid, Grey_Cells_Choose_Days_Across_A_Year_End) {
    const QDate january(2025, 1, 15), december(2024, 12, 10);
    const D::Month_Grid jan = D::Build_Grid(january, january);
    ASSERT_EQ(jan.Cells[0].Colour, D::Previous_Month_Colour);
    EXPECT_EQ(D::Cell_Date(jan, january, 0), QDate(2024, 12, jan.Cells[0].Day));
    const D::Month_Grid dec = D::Build_Grid(december, december);
    ASSERT_EQ(dec.Cells[41].Colour, D::Next_Month_Colour);
    EXPECT_EQ(D::Cell_Date(dec, december, 41), QDate(2025, 1, dec.Cells[41].Day));
    EXPECT_EQ(D::Cell_Date(dec, december, 10), QDate(2024, 12, dec.Cells[10].Day));
    EXPECT_FALSE(D::Cell_Date(dec, december, 42).isValid());
}

TEST(Month_Grid, Keys_And_Date_Texts) {
    struct Case {
        QDate From;
        int Key;
        QDate To;
    } cases[] = {
        {{2025, 3, 1}, Qt::Key_Right, {2025, 2, 28}},
        {{2024, 12, 31}, Qt::Key_Left, {2025, 1, 1}},
        {{2025, 1, 31}, Qt::Key_PageDown, {2025, 2, 28}},
        {{2024, 3, 1}, Qt::Key_PageUp, {2024, 2, 2}},
        {{2024, 3, 1}, Qt::Key_Up, {2024, 2, 23}},
        {{2024, 2, 26}, Qt::Key_Down, {2024, 3, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.From.addDays(D::Key_Days(c.Key)), c.To);
    EXPECT_EQ(D::Key_Days(Qt::Key_A), 0);

    EXPECT_EQ(D::Chosen_Date("5/3/2025"), QDate(2025, 3, 5));  // a click: day first
    EXPECT_EQ(D::Chosen_Date("2025/03/05"), QDate(2025, 3, 5));
    EXPECT_EQ(D::Click_Text({2025, 3, 5}), "5/3/2025");
    EXPECT_EQ(D::YMD({2025, 3, 5}), "2025/03/05");
    for (const char* bad : {"", "31/02/2024", "2024/02/31", "x/y/z", "2024/1"})
        EXPECT_FALSE(D::Chosen_Date(bad).isValid()) << bad;
}
