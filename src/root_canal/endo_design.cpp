/*
 * Keeps the places of dots, markers, labels and notes in twip tables and turns one tooth's row
 * into named controls measured in pixels. Design_Tooth searches the upper table first and then the
 * lower right one; a lower left tooth borrows the row of the tooth ten numbers higher, and Build
 * reflects its boxes about the middle of the window. Row order carries through to the result, so
 * the position of a dot or badge in a table decides its index in the controls. The tables are
 * built on first use and only read afterwards.
 */
#include "root_canal/endo_design.h"

#include <vector>

namespace Endo_Design {

namespace {

// Left, top, width and height in twips. The tables fill it by position, so the order of the four
// members must not change.
struct Box {
    int L, T, W, H;
};

// One canal's marker and the label that goes with it. The texts are bare pointers that are not
// copied, so they must be string literals or otherwise outlive the tables.
struct Badge {
    // Canal code the renderer tables use; "" for the marker of a one-canal tooth.
    const char* Code;
    // The control names' endings, spelt as the window's controls are named.
    const char* Shape;
    // Kept apart from Shape because the two may differ in letter case: the first badge of tooth 18
    // yields Shape_18_p but Label_18_P.
    const char* Label;
    Box Shape_Box;
    Box Label_Box;
};

// One tooth's layout before scaling. The first entry of Dots is the centre dot, and each further
// entry keeps its place as the index in its control's name.
struct Tooth_Row {
    // In the lower table this is the right-hand tooth, even when the row is used for its left-hand
    // partner; Build therefore takes the real number separately.
    int Tooth;
    const char* Type;
    std::vector<Box> Dots;
    std::vector<Badge> Badges;
    Box Note;
};

// Markers and labels of one row of badges: same place, labels 255 twips high.
Badge B(const char* code, const char* shape, const char* label, int l, int t, int w, int label_l,
        int label_w) {
    // The label shares the marker's top, while its left edge and width are its own. The P badge of
    // tooth 18 gets the marker {4980, 3960, 975, 270}, which is 65 by 18 pixels at (332, 264), and
    // a label 17 pixels high.
    return {code, shape, label, {l, t, w, 270}, {label_l, t, label_w, 255}};
}

// Both upper sides are written out because they are no exact mirror images: the P marker of 18
// would reflect to 13320 - 4980 - 975 = 7365, but that of 28 stands at 7290. A change on one side
// therefore does not reach the other. The returned reference stays valid for the rest of the
// program.
const std::vector<Tooth_Row>& Upper_Rows() {
    static const std::vector<Tooth_Row> rows = {
        {18,
         "upper molar",
         {{4470, 4020, 135, 135},
          {4635, 4020, 90, 90},
          {4410, 4035, 75, 75},
          {4365, 3930, 60, 60},
          {4470, 3960, 60, 60},
          {4380, 4140, 60, 60},
          {4485, 4125, 60, 60}},
         {B("P", "p", "P", 4980, 3960, 975, 4980, 975),
          B("MB1", "mb1", "mb1", 2190, 3810, 975, 2175, 1020),
          B("MB2", "mb2", "mb2", 3150, 3810, 975, 3135, 1020),
          B("DB1", "db1", "db1", 2190, 4065, 975, 2175, 1020),
          B("DB2", "db2", "db2", 3150, 4065, 975, 3135, 1020)},
         {120, 3840, 2025, 600}},
        {17,
         "upper molar",
         {{4545, 3300, 135, 135},
          {4680, 3330, 90, 90},
          {4485, 3300, 75, 75},
          {4470, 3195, 60, 60},
          {4590, 3240, 60, 60},
          {4440, 3420, 60, 60},
          {4545, 3420, 60, 60}},
         {B("P", "P", "P", 4980, 3240, 975, 4980, 975),
          B("MB1", "MB1", "MB1", 2250, 3060, 975, 2250, 975),
          B("MB2", "MB2", "MB2", 3210, 3060, 975, 3210, 975),
          B("DB1", "DB1", "DB1", 2250, 3315, 975, 2250, 975),
          B("DB2", "DB2", "DB2", 3210, 3315, 975, 3210, 975)},
         {120, 3120, 2025, 600}},
        {16,
         "upper molar",
         {{4665, 2640, 135, 135},
          {4800, 2670, 90, 90},
          {4605, 2625, 75, 75},
          {4590, 2520, 60, 60},
          {4710, 2535, 60, 60},
          {4560, 2700, 60, 60},
          {4635, 2745, 60, 60}},
         {B("P", "P", "P", 5085, 2580, 975, 5085, 975),
          B("MB1", "MB1", "MB1", 2400, 2400, 975, 2400, 945),
          B("MB2", "MB2", "MB2", 3360, 2400, 975, 3360, 945),
          B("DB1", "DB1", "DB1", 2400, 2655, 975, 2400, 975),
          B("DB2", "DB2", "DB2", 3360, 2655, 975, 3360, 1020)},
         {120, 2400, 2145, 600}},
        {15,
         "upper premolar",
         {{4845, 2025, 135, 135},
          {5010, 2100, 60, 60},
          {4815, 2025, 60, 60},
          {4815, 1935, 60, 60},
          {4770, 2085, 60, 60}},
         {B("P", "P", "P", 5280, 2040, 975, 5625, 630),
          B("MB", "MB", "MB", 3540, 1860, 975, 3570, 945),
          B("DB", "DB", "DB", 2520, 1920, 975, 2520, 975)},
         {120, 1920, 2265, 225}},
        {14,
         "upper premolar",
         {{5070, 1500, 135, 135},
          {5190, 1575, 60, 60},
          {5025, 1500, 60, 60},
          {5010, 1440, 60, 60},
          {4980, 1560, 60, 60}},
         {B("P", "P", "P", 5445, 1620, 975, 5445, 975),
          B("MB", "MB", "MB", 3840, 1320, 975, 3840, 975),
          B("DB", "DB", "DB", 2805, 1380, 975, 2805, 975)},
         {120, 1320, 1905, 240}},
        {13,
         "upper single canal",
         {{5370, 1080, 135, 135}},
         {B("", "", "", 4230, 840, 855, 4230, 855)},
         {120, 855, 3945, 240}},
        {12,
         "upper lateral incisor",
         {{5700, 750, 135, 135}, {5790, 840, 75, 75}, {5655, 720, 75, 75}},
         {B("B", "B", "B", 4650, 420, 855, 4650, 855), B("P", "P", "P", 5880, 960, 720, 5910, 660)},
         {120, 435, 4425, 240}},
        {11,
         "upper single canal",
         {{6240, 540, 135, 135}},
         {B("", "", "", 5640, 60, 975, 5640, 975)},
         {2160, 60, 3345, 240}},
        {21,
         "upper single canal",
         {{6870, 540, 135, 135}},
         {B("", "", "", 6600, 60, 975, 6690, 825)},
         {7680, 60, 5505, 225}},
        {22,
         "upper lateral incisor",
         {{7395, 750, 135, 135}, {7395, 840, 60, 60}, {7500, 720, 60, 60}},
         {B("B", "B", "B", 7560, 360, 975, 7515, 1050),
          B("P", "P", "P", 6645, 960, 705, 6675, 660)},
         {8520, 360, 4665, 225}},
        {23,
         "upper single canal",
         {{7740, 1080, 135, 135}},
         {B("", "", "", 8040, 840, 975, 8085, 930)},
         {9120, 840, 4155, 225}},
        {24,
         "upper premolar",
         {{8040, 1500, 135, 135},
          {7995, 1575, 60, 60},
          {8160, 1500, 60, 60},
          {8175, 1440, 60, 60},
          {8220, 1560, 60, 60}},
         {B("P", "P", "P", 6810, 1620, 975, 6900, 840),
          B("MB", "MB", "MB", 8445, 1320, 975, 8400, 1080),
          B("DB", "DB", "DB", 9480, 1380, 975, 9555, 840)},
         {10440, 1380, 2505, 225}},
        {25,
         "upper premolar",
         {{8280, 2025, 135, 135},
          {8190, 2100, 60, 60},
          {8400, 2025, 60, 60},
          {8400, 1935, 60, 60},
          {8460, 2085, 60, 60}},
         {B("P", "P", "P", 6990, 2040, 975, 7050, 840),
          B("MB", "MB", "MB", 8700, 1860, 975, 8760, 840),
          B("DB", "DB", "DB", 9735, 1920, 975, 9795, 840)},
         {10800, 1920, 2505, 225}},
        {26,
         "upper molar",
         {{8460, 2640, 135, 135},
          {8385, 2670, 90, 90},
          {8565, 2625, 75, 75},
          {8625, 2520, 60, 60},
          {8505, 2535, 60, 60},
          {8640, 2700, 60, 60},
          {8565, 2745, 60, 60}},
         {B("P", "P", "P", 7200, 2580, 975, 7500, 330),
          B("MB1", "MB1", "MB1", 9840, 2400, 1035, 9885, 960),
          B("MB2", "MB2", "MB2", 8820, 2400, 1035, 8805, 1080),
          B("DB1", "DB1", "DB1", 9840, 2655, 1035, 9825, 1080),
          B("DB2", "DB2", "DB2", 8820, 2655, 1035, 8805, 1050)},
         {10920, 2400, 2025, 465}},
        {27,
         "upper molar",
         {{8610, 3300, 135, 135},
          {8475, 3330, 90, 90},
          {8715, 3300, 75, 75},
          {8775, 3195, 60, 60},
          {8655, 3240, 60, 60},
          {8775, 3420, 60, 60},
          {8670, 3420, 60, 60}},
         {B("P", "P", "P", 7260, 3240, 975, 7305, 930),
          B("MB1", "mb1", "mb1", 10080, 3060, 1080, 10035, 1140),
          B("MB2", "mb2", "mb2", 9000, 3060, 1080, 9090, 960),
          B("DB1", "db1", "db1", 10080, 3315, 1080, 10035, 1140),
          B("DB2", "db2", "db2", 9000, 3315, 1080, 9240, 660)},
         {11160, 3120, 1905, 465}},
        {28,
         "upper molar",
         {{8640, 4020, 135, 135},
          {8520, 4020, 90, 90},
          {8760, 4035, 75, 75},
          {8805, 3930, 60, 60},
          {8700, 3960, 60, 60},
          {8775, 4140, 60, 60},
          {8685, 4125, 60, 60}},
         {B("P", "p", "p", 7290, 3960, 975, 7260, 1035),
          B("MB1", "mb1", "mb1", 10110, 3810, 1080, 10155, 1020),
          B("MB2", "mb2", "mb2", 9060, 3810, 1050, 9075, 1020),
          B("DB1", "db1", "db1", 10110, 4065, 1080, 10155, 1020),
          B("DB2", "db2", "db2", 9060, 4065, 1050, 9075, 1020)},
         {11160, 3840, 2025, 465}},
    };
    return rows;
}

// Lower molar badges: 1050 × 270 markers, 255-high labels.
Badge M(const char* code, int l, int t, int label_l, int label_w) {
    // One text serves as code and as both name endings, so they cannot drift apart. M("MB", 3105,
    // 4935, 3075, 1140) gives a marker from 3105 to 4155 and a label from 3075 to 4215, so the
    // label runs past the marker on both sides.
    return {code, code, code, {l, t, 1050, 270}, {label_l, t, label_w, 255}};
}
// Lower premolar badges: 240-high markers and labels, each label its own place.
Badge P(const char* code, Box shape, Box label) {
    // Takes whole boxes because marker and label differ in top as well as left here: the MB label
    // of tooth 45 lies 15 twips, one pixel, up and left of its marker.
    return {code, code, code, shape, label};
}

// Adds the sizes to nine left and top pairs. The array length is part of the parameter type, so a
// table declared with another length does not compile.
std::vector<Box> Molar_Dots(const int (&at)[9][2]) {
    std::vector<Box> dots;
    for (int k = 0; k < 9; ++k) {
        // The index alone decides the size: dot 0 is 9 by 9 pixels, dots 3 and 4 are bars of 15 by
        // 5, and the rest are 5 by 5. Reordering the pairs would therefore change shapes as well
        // as places.
        const int w = k == 0 ? 135 : (k == 3 || k == 4 ? 225 : 75);
        const int h = k == 0 ? 135 : 75;
        dots.push_back({at[k][0], at[k][1], w, h});
    }
    return dots;
}

// Holds 48 to 41 only; 38 to 31 are derived from these rows, so an edit here moves the controls on
// both sides of the lower jaw.
const std::vector<Tooth_Row>& Lower_Right_Rows() {
    // Pairs 3 and 5 share the corner (4440, 5040) on purpose of the layout: the first becomes a
    // bar 225 wide, the second a dot 75 wide at its left end.
    static const int d48[9][2] = {{4515, 4845}, {4530, 5010}, {4530, 4740},
                                  {4440, 5040}, {4440, 4785}, {4440, 5040},
                                  {4620, 5040}, {4440, 4740}, {4620, 4740}};
    static const int d47[9][2] = {{4515, 5580}, {4530, 5760}, {4530, 5460},
                                  {4440, 5745}, {4440, 5460}, {4440, 5760},
                                  {4650, 5745}, {4410, 5475}, {4650, 5475}};
    static const int d46[9][2] = {{4635, 6240}, {4710, 6420}, {4680, 6150},
                                  {4605, 6405}, {4620, 6150}, {4605, 6405},
                                  {4815, 6390}, {4560, 6165}, {4800, 6150}};
    static const std::vector<Tooth_Row> rows = {
        {48,
         "lower molar",
         Molar_Dots(d48),
         {M("MB", 3105, 4935, 3075, 1140), M("ML", 4980, 4935, 4995, 1020),
          M("DB", 3105, 4680, 3075, 1140), M("DL", 4980, 4680, 4995, 1020)},
         {120, 4680, 2955, 480}},
        {47,
         "lower molar",
         Molar_Dots(d47),
         {M("MB", 3105, 5655, 3075, 1140), M("ML", 4980, 5655, 4995, 1020),
          M("DB", 3105, 5400, 3075, 1140), M("DL", 4980, 5400, 4995, 1020)},
         {120, 5400, 2865, 480}},
        {46,
         "lower molar",
         Molar_Dots(d46),
         {M("MB", 3285, 6375, 3255, 1140), M("ML", 5100, 6315, 5115, 1020),
          M("DB", 3285, 6120, 3255, 1140), M("DL", 5100, 6060, 5115, 1050)},
         {120, 6120, 3105, 480}},
        {45,
         "lower premolar",
         {{4860, 6840, 135, 135},
          {5010, 6840, 90, 90},
          {4770, 6945, 60, 60},
          {4800, 7005, 60, 60},
          {4740, 6885, 60, 60}},
         {P("MB", {3825, 6945, 735, 240}, {3810, 6930, 750, 240}),
          P("DB", {3825, 6720, 735, 240}, {3825, 6705, 750, 240}),
          P("L", {5220, 6750, 750, 240}, {5280, 6735, 600, 240})},
         {120, 6840, 3585, 240}},
        // 44 to 41 continue the layout of 45: buccal markers left of the tooth, the note from
        // the window's edge up to them; the front teeth's markers below the arch.
        {44,
         "lower premolar",
         {{5070, 7365, 135, 135},
          {5220, 7365, 90, 90},
          {4980, 7470, 60, 60},
          {5010, 7530, 60, 60},
          {4950, 7410, 60, 60}},
         {P("MB", {4035, 7470, 735, 240}, {4020, 7455, 750, 240}),
          P("DB", {4035, 7245, 735, 240}, {4035, 7230, 750, 240}),
          P("L", {5430, 7275, 750, 240}, {5490, 7260, 600, 240})},
         {120, 7365, 3795, 240}},
        {43,
         "lower canine",
         {{5370, 7785, 135, 135}},
         {B("", "", "", 4230, 7725, 855, 4230, 855)},
         {120, 7740, 3990, 240}},
        {42,
         "lower incisor",
         {{5700, 8115, 135, 135}, {5805, 8100, 60, 60}, {5670, 8220, 60, 60}},
         {B("B", "B", "B", 4590, 8070, 975, 4590, 975),
          B("L", "L", "L", 4590, 8340, 975, 4590, 975)},
         {120, 8205, 4350, 240}},
        {41,
         "lower incisor",
         {{6240, 8325, 135, 135}, {6330, 8295, 60, 60}, {6225, 8460, 60, 60}},
         {B("B", "B", "B", 4590, 8670, 975, 4590, 975),
          B("L", "L", "L", 5640, 8670, 975, 5640, 975)},
         {120, 8685, 4350, 240}},
    };
    return rows;
}

// 888 × 15 = 13320 twips, which puts the mirror axis at 6660.
constexpr int Window_Twips = Window_Width * 15;

// Reflects a box about the vertical middle. The width is subtracted too because the old right edge
// becomes the new left one. The centre dot of 46 at 4635, 135 wide, lands at 13320 - 4635 - 135 =
// 8550 for tooth 36, or pixel 570. Reflecting twice gives the box back.
Box Mirrored(const Box& b) {
    return {Window_Twips - b.L - b.W, b.T, b.W, b.H};
}

// Divides as float, so a box that is no multiple of 15 twips keeps its fraction; rounding to whole
// pixels is left to the painting.
float Px(int twips) {
    return float(twips) / 15.0f;
}

// Sets only the name and the place. Visibility, colours and caption stay as a new Endo_Control has
// them.
Endo_Control Control(const QString& name, const Box& b) {
    Endo_Control c;
    c.Name = name;
    c.Left = Px(b.L);
    c.Top = Px(b.T);
    c.Width = Px(b.W);
    c.Height = Px(b.H);
    return c;
}

// Own note labels for 21-28 and 36-38; the others are elements of the Label_Note array.
QString Note_Name(int tooth) {
    // 24 gives Label_Note_24 and 36 gives Label_Note_36, while 31 to 35 fall outside both ranges
    // and use the bracketed form, as in Label_Note(31).
    const bool own = (tooth >= 21 && tooth <= 28) || (tooth >= 36 && tooth <= 38);
    return own ? QStringLiteral("Label_Note_%1").arg(tooth)
               : QStringLiteral("Label_Note(%1)").arg(tooth);
}

// Combines the geometry of a row with the number of the tooth wanted. The two differ for the lower
// left: for tooth 36 the boxes come from row 46, but the names read Shape_36_MB and Label_36_MB.
Endo_Tooth_Controls Build(const Tooth_Row& row, int tooth, bool mirror) {
    // Every box of the tooth goes through this one step, so dots, markers, labels and note are
    // mirrored together or not at all.
    auto place = [mirror](const Box& b) { return mirror ? Mirrored(b) : b; };
    Endo_Tooth_Controls t;
    t.Tooth = tooth;
    t.Type = QString::fromLatin1(row.Type);
    // A single dot has no index in its name: tooth 13 has Shape_C_13, tooth 12 has Shape_C_12(0)
    // to Shape_C_12(2).
    const int n_dots = int(row.Dots.size());
    for (int k = 0; k < n_dots; ++k) {
        const QString name = n_dots == 1 ? QStringLiteral("Shape_C_%1").arg(tooth)
                                         : QStringLiteral("Shape_C_%1(%2)").arg(tooth).arg(k);
        t.Lines.push_back(Control(name, place(row.Dots[size_t(k)])));
    }
    for (const Badge& b : row.Badges) {
        // An empty ending also drops the underscore, so the only marker of tooth 13 is Shape_13,
        // while the B marker of tooth 12 is Shape_12_B.
        auto suffix = [tooth](const char* end) {
            return *end ? QStringLiteral("%1_%2").arg(tooth).arg(QLatin1String(end))
                        : QString::number(tooth);
        };
        // Codes, Markers and Labels each grow by one per badge, so the same index in all three
        // means the same canal. Adding to one alone would break that pairing.
        t.Codes << QString::fromLatin1(b.Code);
        t.Markers.push_back(
            Control(QStringLiteral("Shape_") + suffix(b.Shape), place(b.Shape_Box)));
        t.Labels.push_back(Control(QStringLiteral("Label_") + suffix(b.Label), place(b.Label_Box)));
    }
    // The one marker of tooth 23 has a light rim.
    if (tooth == 23) t.Markers[0].Border = 15789545;
    t.Note = Control(Note_Name(tooth), place(row.Note));
    // Notes of the 20s and 30s stand right of their markers and start at them; the others stand
    // left and are right-aligned, so their text ends next to the markers.
    t.Note_Left_Aligned = (tooth > 20 && tooth < 40);
    // The upper left notes get 11 pixels and all others 12. Paint_Controls picks its small font by
    // comparing with exactly 11.
    t.Note_Font_Px = tooth > 20 && tooth < 30 ? 11 : 12;
    return t;
}

}  // namespace

// A number found in neither table, such as 19, gives a default-constructed result rather than an
// error, so callers must allow for a tooth without controls.
Endo_Tooth_Controls Design_Tooth(int tooth) {
    for (const Tooth_Row& row : Upper_Rows())
        if (row.Tooth == tooth) return Build(row, tooth, false);
    // The lower left mirrors the lower right.
    const bool left = tooth > 30 && tooth < 40;
    // 35 becomes 45 and is then built mirrored under its own number. 39 becomes 49, matches no row
    // and so ends in the empty result.
    const int model = left ? tooth + 10 : tooth;
    for (const Tooth_Row& row : Lower_Right_Rows())
        if (row.Tooth == model) return Build(row, tooth, left);
    return {};
}

}  // namespace Endo_Design
