#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

// The prescription page as data: its elements with their places, fonts and pictures, the
// medicine rows laid out from the prescription lines, the per-user design text that saves and
// restores it, and the page image that is printed. The page window only shows and edits it.
namespace Module_Presc_Page {

// Larger pages are refused: the page image is held in memory whole.
constexpr double Max_Page_Pixels = 5000;

// Windows colour value of the system's text colour (a system colour has the sign bit set).
constexpr qint64 System_Text_Color = -2147483640;

// One text of the page: the template it is filled from (patient block), its caption, its
// place in page pixels (96 dpi) and its font; it sizes itself to its caption on one line.
struct Page_Text {
    QString Name;
    QString Tag;
    QString Caption;
    double Left = 0, Top = 0;
    QString Font_Name = QStringLiteral("Tahoma");
    double Font_Size = 9.75;
    bool Bold = false, Italic = false, Underline = false, Strikethru = false;
    int Charset = 178;
    qint64 Color = System_Text_Color;
    bool Visible = true;
    // Medicine texts shrink to 1 pixel high when empty.
    bool Shrink_When_Empty = false;

    double Width() const;
    double Height() const;
};

struct Page_Picture {
    QString Name;
    QImage Image;
    double Left = 0, Top = 0;
    bool Visible = true;
    // The file the picture came from; "" for the built-in picture.
    QString Path;
    // The built-in picture it falls back to.
    QImage Default;
};

struct Page_Row {
    Page_Text Index, Name, Dose, Note, Patient_Note;
    double Band_Top = 0, Band_Height = 0;
    QColor Band_Color;
    bool Band_Visible = false;
};

struct Presc_Page {
    double Width = 593, Height = 665;
    qint64 Back_Color = 0xFFFFFF;
    QString Back_Picture_Path;
    QImage Back_Picture;
    int Up_Margin = 128, Ver_Spacing = 16, Note_Name_Spacing = 8, Patient_Note_Spacing = 8;
    // Check-box states: 0 off, 1 on, 2 greyed (counts as off).
    int Use_Color = 0, Show_Line = 1, Show_Numbering = 1;
    QString Numeric = QStringLiteral("#- ");
    Page_Picture Header, Rx, Bottom, Line;
    Page_Text Name, Gender, Age, Date, DrName;
    // Row 0 always exists and is the template of the others; it is hidden with no lines.
    std::vector<Page_Row> Rows;
    QStringList Lines;

    Presc_Page();
    std::vector<Page_Text*> Patient_Block();
    std::vector<Page_Picture*> Pictures();
};

// The theme picture fitted into a holder with its proportions kept and of the fitted size
// (it stands at the holder's top-left), over white; null when the theme has no readable one.
QImage Holder_Picture(const QString& name, const QSize& holder);
// The built-in page with the theme's built-in pictures fitted into their holders.
Presc_Page Builtin_Page();

QColor To_QColor(qint64 windows_colour);
qint64 From_QColor(const QColor& colour);
QFont Text_Font(const Page_Text& text);

// The row number in the numbering pattern: "#" the digits without leading zeros, "0" a
// digit padded with a zero, other characters as they stand; "" gives the bare number.
QString Number_Text(const QString& pattern, int number);

// The prescription lines of a "#"-joined text, empty pieces dropped.
QStringList Split_Lines(const QString& text);
// Rebuilds the rows from the lines: row 0 keeps its looks, later rows copy row 0.
void Redraw_Persc(Presc_Page& page);
// Rewrites the row numbers only (numbering pattern or switch changed).
void Renumber(Presc_Page& page);
// Lays the rows out from the four spacings and places the end line.
void Arrange_Items(Presc_Page& page);

// The patient block with the fixed labels: "Name:", "Gender:", "Age:", "Date:", "Doctor:"
// and the values given (the labels translated).
void Load_Default_Patient_Info(Presc_Page& page, const QString& name, const QString& gender,
                               const QString& age, const QString& date, const QString& doctor);
// The five captions filled from their templates for the patient's table slot and visit.
void Set_Tag_To_Caption(Presc_Page& page, int slot, int visit);

// One number reader for the page and printer values: optional sign, digits with "." or ","
// as the decimal point, no exponent, nothing else but surrounding blanks.
bool Read_Number(const QString& text, double& value);
// A decimal as the page design writes it: up to 7 significant digits, "." as the point.
QString Decimal_Text(double value);
// Rounds halves to the even neighbour.
double Round_Even(double value);

// The page design text: 109 lines of key "#" value, each ending in CR LF.
QString Creat_Design(const Presc_Page& page);
// Applies a design text line by line; unusable lines change nothing.
void Apply_Design_Text(Presc_Page& page, const QString& text);

// The user's design folder (data root + "users/" + PIN + "/").
QString Design_Folder(const QString& pin);
QString Design_File(const QString& folder);
// The saved design of the folder over the page: false when there is none (missing or empty
// file), and then nothing changed.
bool Apply_Design(Presc_Page& page, const QString& folder);
// Writes the five files through temporary files, all replaced only once all are written;
// "" on success, else why not (the old design then stays).
QString Save_Design(const Presc_Page& page, const QString& folder);
// Removes the five files; true when none is left.
bool Delete_Design(const QString& folder);

// Where a text of the patient block stands on the page. It keeps its place and, while it
// fits, its font on one line. A text that would run into a picture or a text on its right,
// or past the page's right margin, takes smaller type, then more lines down to what stands
// below it; what still does not fit ends in "…". Lines read in the text's own direction.
struct Text_Layout {
    QFont Font;
    QStringList Lines;
    double Line_Height = 0;
    bool Right_To_Left = false;
    // What the lines cover, in page pixels.
    QRectF Box;
};
Text_Layout Patient_Text_Layout(const Presc_Page& page, const Page_Text& text);
// The box a text covers on the page: the laid-out box for the patient block, else its one
// line at its own size.
QRectF Text_Box(const Presc_Page& page, const Page_Text& text);

// The page image: the background, the visible pictures and texts in print order, cut at the
// page's edges; with bands the colour bands too (the screen shows them, printing never).
QImage Draw_Image(const Presc_Page& page, bool bands = false);
void Paint_Page(QPainter& painter, const Presc_Page& page, bool bands);

}  // namespace Module_Presc_Page
