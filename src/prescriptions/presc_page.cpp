/*
 * Lays out and paints a prescription page, and reads and writes its design. A page starts from
 * default positions; Apply_Design lays a stored design over them, Redraw_Persc makes one row per
 * medicine line, and Arrange_Items then stacks the rows, which needs the captions in place because
 * empty texts take less height. Paint_Page draws the result and wraps or shrinks patient texts
 * that lack room. One key table serves both the writer and the reader of the design text.
 * Measuring and Draw_Image share one resolution, so measured boxes match the drawn text.
 */
#include "prescriptions/presc_page.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextLayout>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/module_fun_template.h"
#include "prescriptions/prescription_text.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"

namespace Module_Presc_Page {

namespace {

// 96 / 0.0254 is 3779.5 dots per metre, rounded up.
constexpr int Dpm_96 = 3780;  // 96 dots per inch
constexpr double Max_Position = 1e6;

// A one-pixel image that lends its resolution to font measuring, so sizes do not depend on the
// screen: at 96 dots per inch 9.75 points are 13 pixels and 12 points are 16.
const QImage& Measure_Device() {
    static const QImage device = [] {
        QImage d(1, 1, QImage::Format_RGB32);
        d.setDotsPerMeterX(Dpm_96);
        d.setDotsPerMeterY(Dpm_96);
        return d;
    }();
    return device;
}

Page_Text Text(const char* name, double left, double top, const char* tag = "",
               qint64 colour = System_Text_Color, double size = 9.75) {
    Page_Text t;
    t.Name = QString::fromLatin1(name);
    t.Left = left;
    t.Top = top;
    t.Tag = QString::fromUtf8(tag);
    t.Color = colour;
    t.Font_Size = size;
    return t;
}

Page_Picture Picture(const char* name, double left, double top) {
    Page_Picture p;
    p.Name = QString::fromLatin1(name);
    p.Left = left;
    p.Top = top;
    return p;
}

// Red sits in the lowest byte and blue in the third, the order To_QColor unpacks: Rgb(0, 0, 64) is
// 4194304.
constexpr qint64 Rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

}  // namespace

double Page_Text::Width() const {
    return QFontMetricsF(Text_Font(*this), &Measure_Device()).horizontalAdvance(Caption);
}

double Page_Text::Height() const {
    // One pixel instead of a full line lets Arrange_Items close up the place of a missing note.
    if (Caption.isEmpty() && Shrink_When_Empty) return 1;
    return QFontMetricsF(Text_Font(*this), &Measure_Device()).height();
}

Presc_Page::Presc_Page()
    : Header(Picture("Image_Header", 504, 8)),
      Rx(Picture("Image_Rx", 8, 112)),
      Bottom(Picture("Image_BottomMargin", -56, 610)),
      Line(Picture("Image_LineEnd", 0, 0)),
      Name(Text("Label_Name", 24, 16, "Name: %PatientCompleteName%", Rgb(0, 0, 64))),
      Gender(Text("Label_Gender", 24, 40, "Gender: %PatientGender%", Rgb(0, 0, 64))),
      Age(Text("Label_Age", 24, 64, "Age: %PatientAge%", Rgb(0, 0, 64))),
      Date(Text("Label_Date", 24, 88, "Date: %TodayDate%", Rgb(0, 0, 64))),
      // The doctor's line prints on white: light grey would not read there.
      DrName(Text("Label_DrName", 24, 628, "Doctor: %UserName%", Rgb(0, 0, 64))) {
    // This first row is the pattern for the others: Redraw_Persc copies its fonts, colours and
    // left positions for each further medicine, and the design keys write into it.
    Page_Row row;
    row.Index = Text("Label_MedIndex", 48, 0, "", System_Text_Color, 12);
    row.Name = Text("Label_MedName", 80, 0, "", System_Text_Color, 12);
    row.Dose = Text("Label_MedDose", 424, 0);
    row.Note = Text("Label_MedNote", 80, 0);
    row.Patient_Note = Text("Label_MedPatientNote", 88, 0);
    for (Page_Text* t : {&row.Index, &row.Name, &row.Dose, &row.Note, &row.Patient_Note}) {
        t->Shrink_When_Empty = true;
        // Hidden until Redraw_Persc puts a medicine into the row.
        t->Visible = false;
    }
    Rows.push_back(row);
    Line.Visible = false;
}

// The pointers lead into this page's own members, so they must not outlive it and do not follow a
// copy of the page.
std::vector<Page_Text*> Presc_Page::Patient_Block() {
    return {&DrName, &Name, &Gender, &Age, &Date};
}

std::vector<Page_Picture*> Presc_Page::Pictures() {
    return {&Header, &Rx, &Bottom, &Line};
}

QImage Holder_Picture(const QString& name, const QSize& holder) {
    // A damaged file in the user's theme must not hide the built-in picture behind it.
    for (const QString& path : Module_Theme::Theme_Picture_Files(name)) {
        QImageReader reader(path);
        // The format is taken from the file's content, so a picture with a misleading suffix still
        // loads.
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        if (image.isNull()) continue;
        const QRect fit = Module_FitPicToPic::Fit_Rect(image.size(), holder, true);
        const QImage fitted =
            Module_GDI::Fit_Image(image, fit.width(), fit.height(), Qt::white, false);
        if (!fitted.isNull()) return fitted;
    }
    // A null image means that no candidate could be read; the painting code skips null pictures.
    return {};
}

Presc_Page Builtin_Page() {
    Presc_Page page;
    const struct {
        Page_Picture* Target;
        const char* Name;
        int W, H;
    } builtin[] = {{&page.Header, "presc_def_header", 72, 97},
                   {&page.Line, "presc_def_line", 187, 30},
                   {&page.Rx, "presc_def_rx", 578, 29},
                   {&page.Bottom, "presc_def_bottom", 677, 55}};
    for (const auto& b : builtin) {
        b.Target->Default = Holder_Picture(QString::fromLatin1(b.Name), QSize(b.W, b.H));
        // Default stays behind as the picture to return to when a design names no path or its
        // picture file is missing.
        b.Target->Image = b.Target->Default;
    }
    return page;
}

// A negative value is a system colour chosen by its low byte: -2147483643 ends in 5 and gives
// white. Other values unpack byte by byte, so 4194304 gives a blue of 64.
QColor To_QColor(qint64 c) {
    if (c < 0) {
        // System colours: the window background and button face are light, the rest is text.
        switch (c & 0xFF) {
            case 5:
                return QColor(255, 255, 255);
            case 15:
                return QColor(240, 240, 240);
            default:
                return QColor(0, 0, 0);
        }
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

qint64 From_QColor(const QColor& colour) {
    return Rgb(colour.red(), colour.green(), colour.blue());
}

QFont Text_Font(const Page_Text& t) {
    QFont f(t.Font_Name);
    // Qt does not accept a point size of zero or less, so such a size falls back to the default
    // one.
    f.setPointSizeF(t.Font_Size > 0 ? t.Font_Size : 9.75);
    f.setBold(t.Bold);
    f.setItalic(t.Italic);
    f.setUnderline(t.Underline);
    f.setStrikeOut(t.Strikethru);
    return f;
}

// Each "#" or "0" is a place for a digit and other characters are copied. "00" turns 7 into "07",
// "##" turns it into "7", and "#." turns 12 into "12.".
QString Number_Text(const QString& pattern, int number) {
    const QString digits = QString::number(number);
    int places = 0;
    for (QChar c : pattern)
        if (c == u'#' || c == u'0') ++places;
    // A pattern without places is put behind the number: ")" gives "7)".
    if (places == 0) return digits + pattern;
    // Digits fill the places from the right; what does not fit goes into the leftmost place.
    QString out;
    int next = int(digits.size()) - 1;
    int seen = 0;
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        const QChar c = pattern[i];
        if (c != u'#' && c != u'0') {
            out.prepend(c);
            continue;
        }
        ++seen;
        QString piece;
        // The leftmost place takes the digits still left, so a long number is not cut: 123 in "00"
        // puts 3 on the right and 12 on the left.
        if (seen == places) {
            piece = next >= 0 ? digits.left(next + 1) : QString();
            next = -1;
        } else if (next >= 0) {
            piece = digits[next--];
        }
        if (piece.isEmpty() && c == u'0') piece = QStringLiteral("0");
        out.prepend(piece);
    }
    return out;
}

QStringList Split_Lines(const QString& text) {
    QStringList lines = Module_Presc::Split_Lines(text);
    lines.removeAll(QString());
    return lines;
}

// Runs over the rows in their present order, counting from 1. Any Show_Numbering other than 1
// empties the captions, and empty number labels are not painted.
void Renumber(Presc_Page& page) {
    for (size_t i = 0; i < page.Rows.size(); ++i)
        page.Rows[i].Index.Caption =
            page.Show_Numbering == 1 ? Number_Text(page.Numeric, int(i) + 1) : QString();
}

// Fills captions and visibility from page.Lines and leaves the positions to Arrange_Items. With no
// lines the pattern row remains, hidden, so Rows is not left empty.
void Redraw_Persc(Presc_Page& page) {
    // Keeps the first row for its styling and drops the rows of the previous medicines.
    page.Rows.resize(1);
    Page_Row& first = page.Rows[0];
    for (Page_Text* t : {&first.Index, &first.Name, &first.Dose, &first.Note, &first.Patient_Note})
        t->Visible = false;
    first.Band_Visible = false;
    for (qsizetype i = 0; i < page.Lines.size(); ++i) {
        if (i > 0) page.Rows.push_back(page.Rows[0]);
        // Taken after push_back, which may move the rows and would leave an earlier reference
        // dangling.
        Page_Row& row = page.Rows[size_t(i)];
        const QStringList fields = page.Lines[i].split(u';');
        auto field = [&fields](int n) {
            // A line may have fewer than four fields; the missing ones become empty captions. Each
            // field is decoded after the split, so a ";" inside a name does not break the line.
            return n < fields.size() ? Module_Base64::Base64_Decode(fields[n]) : QString();
        };
        row.Name.Caption = field(0);
        row.Dose.Caption = field(1);
        row.Note.Caption = field(2);
        row.Patient_Note.Caption = field(3);
        for (Page_Text* t : {&row.Index, &row.Name, &row.Dose, &row.Note, &row.Patient_Note})
            t->Visible = true;
        row.Band_Visible = page.Use_Color == 1;
    }
    Renumber(page);
}

// Places each row below the one before it, then the finishing line below the last. It needs at
// least one row and the final captions, because the heights come from them.
void Arrange_Items(Presc_Page& page) {
    page.Ver_Spacing = std::max(page.Ver_Spacing, 0);
    page.Note_Name_Spacing = std::max(page.Note_Name_Spacing, 0);
    page.Patient_Note_Spacing = std::max(page.Patient_Note_Spacing, 0);
    const double half = page.Ver_Spacing / 2.0;
    for (size_t i = 0; i < page.Rows.size(); ++i) {
        Page_Row& row = page.Rows[i];
        if (i == 0) {
            row.Name.Top = page.Up_Margin;
        } else {
            const Page_Text& before = page.Rows[i - 1].Patient_Note;
            // The patient note is the lowest text of a row, so the next row starts from its bottom
            // edge.
            row.Name.Top = before.Top + before.Height() + page.Ver_Spacing;
        }
        row.Index.Top = row.Name.Top;
        row.Dose.Top = row.Name.Top;
        // The gap counts only when there is a name above it; the same goes for the patient note
        // below the note.
        row.Note.Top = row.Name.Top + row.Name.Height() +
                       (row.Name.Caption.isEmpty() ? 0 : page.Note_Name_Spacing);
        row.Patient_Note.Top = row.Note.Top + row.Note.Height() +
                               (row.Note.Caption.isEmpty() ? 0 : page.Patient_Note_Spacing);
        // Half the spacing on either side makes neighbouring bands meet. With a spacing of 10, a
        // name at 150 and a patient note ending at 200, the band runs from 145 to 205; the next
        // name is at 210 and its band starts at 205.
        row.Band_Top = row.Name.Top - half;
        row.Band_Height = row.Patient_Note.Top + row.Patient_Note.Height() - row.Band_Top + half;
        row.Band_Color = i % 2 == 0 ? QColor(235, 235, 235) : QColor(245, 245, 245);
    }
    const Page_Row& last = page.Rows.back();
    // The line's place follows the rows and is centred on the page, so a position read from a
    // design is replaced here.
    page.Line.Top = last.Band_Top + last.Band_Height + 8;
    page.Line.Left = page.Width / 2 - page.Line.Image.width() / 2.0;
    // Without a filled first row there is nothing to close off, so the line stays hidden even when
    // the design asks for it.
    page.Line.Visible = page.Rows[0].Name.Visible && page.Show_Line == 1;
}

void Load_Default_Patient_Info(Presc_Page& page, const QString& name, const QString& gender,
                               const QString& age, const QString& date, const QString& doctor) {
    using Module_LNG::Translate;
    page.Name.Caption = Translate(QStringLiteral("Name:")) + u' ' + name;
    page.Age.Caption = Translate(QStringLiteral("Age:")) + u' ' + age;
    // The gender is itself a translatable word, so its value is translated along with its label;
    // the other values go in as given.
    page.Gender.Caption = Translate(QStringLiteral("Gender:")) + u' ' + Translate(gender);
    page.Date.Caption = Translate(QStringLiteral("Date:")) + u' ' + date;
    page.DrName.Caption = Translate(QStringLiteral("Doctor:")) + u' ' + doctor;
}

void Set_Tag_To_Caption(Presc_Page& page, int slot, int visit) {
    // Without a patient slot the captions are left as they are.
    if (slot < 0) return;
    for (Page_Text* t : {&page.Age, &page.Date, &page.DrName, &page.Gender, &page.Name})
        t->Caption = Module_Fun::Fill_Template(t->Tag, slot, visit);
}

// Accepts "." or "," before the fraction, blanks around the number and a sign, but no exponent and
// no thousands separator. On failure value is left untouched.
bool Read_Number(const QString& text, double& value) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?)([0-9]*)(?:[.,]([0-9]*))?\\s*$"));
    const auto m = number.match(text);
    if (!m.hasMatch()) return false;
    const QString whole = m.captured(2), fraction = m.captured(3);
    // The pattern also matches a lone sign or a lone point; those are no numbers.
    if (whole.isEmpty() && fraction.isEmpty()) return false;
    bool ok = false;
    const double v =
        (QStringLiteral("0") + whole + u'.' + fraction + QStringLiteral("0")).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    value = m.captured(1) == u'-' ? -v : v;
    return true;
}

QString Decimal_Text(double value) {
    QString s = QString::number(double(float(value)), 'g', 7);
    // Read_Number takes no exponent, so large values are written out: 10000000 first comes out as
    // "1e+07" and is then written in full.
    if (s.contains(u'e')) s = QString::number(double(float(value)), 'f', 0);
    return s;
}

double Round_Even(double value) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    return std::nearbyint(value);
}

// ---- the page design text ----

namespace {

// The kind fixes the type behind Key::Target: int for Whole, Option and Charset, double for
// Decimal, bool for both flags, qint64 for Colour and QString for the rest. A wrong pairing is not
// caught by the compiler, because Target is a void pointer. The two flags differ just in how they
// are written, "True" or "true".
enum class Kind { Whole, Decimal, Flag, Small_Flag, Option, Colour, Charset, Name, Path, Stored };

// One entry of the design text, tied to a place in a page. The pointers lead into that page and
// into its first row, so a key table must not be kept across a change to Rows.
struct Key {
    QString Name;
    Kind Kind_;
    void* Target;
    // A second element the reader sets too (the number label beside a medicine name).
    void* Also = nullptr;
    // The limits are checked for Decimal and Charset; the other kinds have their own tests or
    // none.
    double Min = -Max_Position, Max = Max_Position;
    // Run after the value was set (picture paths load their picture).
    std::function<void()> After;
    // Such a key is understood when read but left out when the design is written.
    bool Read_Only = false;
};

// The old picture is replaced only after the new one has loaded, so a bad path leaves it in place.
bool Load_Picture(const QString& path, QImage& into) {
    if (path.isEmpty()) return false;
    QImage image(path);
    if (image.isNull()) return false;
    into = image;
    return true;
}

// Adds the keys of one text. The order of the calls is the order of the lines in the written
// design, which differs between patient texts and medicine texts. When also is given, most values
// go to that second text too.
void Text_Keys(std::vector<Key>& keys, const QString& prefix, Page_Text& t, bool patient,
               Page_Text* also = nullptr) {
    auto add = [&](const char* suffix, Kind kind, void* target, void* second,
                   double min = -Max_Position, double max = Max_Position) {
        keys.push_back({prefix + QLatin1String(suffix), kind, target, second, min, max, {}, false});
    };
    if (patient) {
        add("Text", Kind::Stored, &t.Tag, nullptr);
        add("Left", Kind::Decimal, &t.Left, nullptr);
        add("Top", Kind::Decimal, &t.Top, nullptr);
    } else {
        add("Top", Kind::Decimal, &t.Top, also ? &also->Top : nullptr);
        // The left position is not shared with the number label, which stands in its own column
        // left of the name.
        add("Left", Kind::Decimal, &t.Left, nullptr);
    }
    add("Font", Kind::Name, &t.Font_Name, also ? &also->Font_Name : nullptr);
    // A size outside 1 to 1000 is ignored on reading, and the text keeps the size it had.
    add("FontSize", Kind::Decimal, &t.Font_Size, also ? &also->Font_Size : nullptr, 1, 1000);
    add("FontBold", Kind::Flag, &t.Bold, also ? &also->Bold : nullptr);
    add("FontItalic", Kind::Flag, &t.Italic, also ? &also->Italic : nullptr);
    add("FontColor", Kind::Colour, &t.Color, also ? &also->Color : nullptr);
    if (patient)
        add("Visible", prefix == u"DrName" ? Kind::Small_Flag : Kind::Flag, &t.Visible, nullptr);
    add("FontChr", Kind::Charset, &t.Charset, also ? &also->Charset : nullptr, 0, 255);
    if (!patient) {
        // Redraw_Persc decides whether medicine texts show, so their visibility is accepted from a
        // design but not written into one.
        add("Visible", Kind::Flag, &t.Visible, also ? &also->Visible : nullptr);
        keys.back().Read_Only = true;
    }
}

// Describes the whole design once for both directions: Creat_Design walks the table to write, and
// Apply_Design_Text searches it to read. A new setting needs one entry here.
std::vector<Key> Design_Keys(Presc_Page& page) {
    std::vector<Key> keys;
    auto add = [&keys](const char* name, Kind kind, void* target, double min = -Max_Position,
                       double max = Max_Position, std::function<void()> after = {}) {
        keys.push_back(
            {QString::fromLatin1(name), kind, target, nullptr, min, max, std::move(after), false});
    };
    add("UpMargin", Kind::Whole, &page.Up_Margin);
    add("VerSpacing", Kind::Whole, &page.Ver_Spacing);
    add("NoteNameSpacing", Kind::Whole, &page.Note_Name_Spacing);
    add("PatientNoteSpacing", Kind::Whole, &page.Patient_Note_Spacing);
    add("UseColorDiv", Kind::Option, &page.Use_Color);
    add("ShowFinishLine", Kind::Option, &page.Show_Line);
    add("ShowNumbering", Kind::Option, &page.Show_Numbering);
    // An empty path removes the background; a path that does not load keeps the one already there.
    add("BackPicture", Kind::Path, &page.Back_Picture_Path, 0, 0, [&page] {
        if (page.Back_Picture_Path.isEmpty())
            page.Back_Picture = QImage();
        else
            Load_Picture(page.Back_Picture_Path, page.Back_Picture);
    });
    add("BackWidth", Kind::Decimal, &page.Width, 1, Max_Page_Pixels);
    add("BackHeight", Kind::Decimal, &page.Height, 1, Max_Page_Pixels);
    add("BackColor", Kind::Colour, &page.Back_Color);
    const struct {
        const char* Prefix;
        Page_Picture* P;
        bool Visible_Key;
    } pictures[] = {{"HeaderImage", &page.Header, true},
                    {"RxImage", &page.Rx, true},
                    {"bottomImage", &page.Bottom, true},
                    {"LineImage", &page.Line, false}};
    for (const auto& p : pictures) {
        // The callback below runs after this loop has ended, so it captures this pointer by value
        // and not the loop variable.
        Page_Picture* picture = p.P;
        const QString prefix = QString::fromLatin1(p.Prefix);
        keys.push_back({prefix, Kind::Path, &picture->Path, nullptr, 0, 0,
                        [picture] {
                            if (picture->Path.isEmpty())
                                picture->Image = picture->Default;
                            else
                                Load_Picture(picture->Path, picture->Image);
                        },
                        false});
        auto plain = [&keys, &prefix](const char* suffix, Kind kind, void* target) {
            keys.push_back({prefix + QLatin1String(suffix),
                            kind,
                            target,
                            nullptr,
                            -Max_Position,
                            Max_Position,
                            {},
                            false});
        };
        plain("Left", Kind::Decimal, &picture->Left);
        plain("Top", Kind::Decimal, &picture->Top);
        // The finishing line has no such key, since Arrange_Items works out its visibility from
        // Show_Line.
        if (p.Visible_Key) plain("Visible", Kind::Flag, &picture->Visible);
    }
    add("NumericType", Kind::Stored, &page.Numeric);
    Text_Keys(keys, QStringLiteral("DrName"), page.DrName, true);
    Text_Keys(keys, QStringLiteral("PatientName"), page.Name, true);
    Text_Keys(keys, QStringLiteral("PatientGender"), page.Gender, true);
    Text_Keys(keys, QStringLiteral("PatientAge"), page.Age, true);
    Text_Keys(keys, QStringLiteral("PatientDate"), page.Date, true);
    Page_Row& row = page.Rows[0];
    // The number label takes its font, colour and top from the medicine name, so the two stay on
    // one line.
    Text_Keys(keys, QStringLiteral("MedName"), row.Name, false, &row.Index);
    Text_Keys(keys, QStringLiteral("MedDose"), row.Dose, false);
    Text_Keys(keys, QStringLiteral("MedNote"), row.Note, false);
    Text_Keys(keys, QStringLiteral("MedNotePatient"), row.Patient_Note, false);
    return keys;
}

// The counterpart of Apply_Value: both switch over the same kinds, and the cast for a kind has to
// be the same in each.
QString Value_Text(const Key& k) {
    switch (k.Kind_) {
        case Kind::Whole:
        case Kind::Option:
        case Kind::Charset:
            return QString::number(*static_cast<int*>(k.Target));
        case Kind::Decimal:
            return Decimal_Text(*static_cast<double*>(k.Target));
        case Kind::Flag:
            return *static_cast<bool*>(k.Target) ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Small_Flag:
            return *static_cast<bool*>(k.Target) ? QStringLiteral("true") : QStringLiteral("false");
        case Kind::Colour:
            return QString::number(*static_cast<qint64*>(k.Target));
        case Kind::Name:
        case Kind::Path:
            return *static_cast<QString*>(k.Target);
        case Kind::Stored:
            // Encoding keeps a "#" or a line break in the user's text from being taken for the
            // design's own separators.
            return Module_Base64::Base64_Encode(*static_cast<QString*>(k.Target), false);
    }
    return QString();
}

template <class T>
void Put(const Key& k, const T& value) {
    *static_cast<T*>(k.Target) = value;
    if (k.Also) *static_cast<T*>(k.Also) = value;
}

// A value that cannot be read or is out of bounds returns early: the page keeps its setting and
// After does not run.
void Apply_Value(const Key& k, const QString& value) {
    double number = 0;
    switch (k.Kind_) {
        case Kind::Whole:
            if (!Read_Number(value, number)) return;
            number = Round_Even(number);
            // Tested before the conversion, because turning a double that does not fit into an int
            // is undefined.
            if (number < -2147483648.0 || number > 2147483647.0) return;
            Put(k, int(number));
            break;
        case Kind::Option:
            if (!Read_Number(value, number)) return;
            number = Round_Even(number);
            // The test follows the rounding, so 1.4 counts as 1 while 3 is ignored.
            if (number != 0 && number != 1 && number != 2) return;
            Put(k, int(number));
            break;
        case Kind::Charset:
            // Here the limits apply before rounding: 255.4 is refused and not rounded down to 255.
            if (!Read_Number(value, number) || number < k.Min || number > k.Max) return;
            Put(k, int(Round_Even(number)));
            break;
        case Kind::Decimal:
            if (!Read_Number(value, number) || number < k.Min || number > k.Max) return;
            // Passing through float gives the value the same precision Decimal_Text writes, so
            // reading and saving a design does not make its numbers drift.
            Put(k, double(float(number)));
            break;
        case Kind::Flag:
        case Kind::Small_Flag:
            // Text other than "true", in whatever case, switches the flag off, "1" included.
            Put(k, value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            break;
        case Kind::Colour: {
            if (!Read_Number(value, number) || number != Round_Even(number)) return;
            // A system colour has the sign bit and a low byte with nothing between: -2147483643
            // passes, while -1 has the middle bits set and is refused.
            const bool system =
                number < 0 && number >= -2147483648.0 && (qint64(number) & 0x7FFFFF00) == 0;
            if (!system && (number < 0 || number > 0xFFFFFF)) return;
            Put(k, qint64(number));
            break;
        }
        case Kind::Name:
        case Kind::Path:
            Put(k, value);
            break;
        case Kind::Stored:
            Put(k, Module_Base64::Base64_Decode(value));
            break;
    }
    // Comes after the value is stored, since the callbacks read the path from the page.
    if (k.After) k.After();
}

}  // namespace

QString Creat_Design(const Presc_Page& page) {
    // The writer only reads; the key table is shared with the reader.
    QString text;
    for (const Key& k : Design_Keys(const_cast<Presc_Page&>(page))) {
        // These keys exist for reading older or foreign lines of the text; their values are set
        // elsewhere.
        if (k.Read_Only) continue;
        text += k.Name + u'#' + Value_Text(k) + QStringLiteral("\r\n");
    }
    return text;
}

// Takes the lines in the order they come, so of two lines with the same key the later valid one
// wins. Lines without "#" and unknown keys are passed over, and settings the text does not mention
// keep their values.
void Apply_Design_Text(Presc_Page& page, const QString& text) {
    const std::vector<Key> keys = Design_Keys(page);
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const qsizetype hash = line.indexOf(u'#');
        if (hash < 0) continue;
        const QString key = line.left(hash);
        QString value = line.mid(hash + 1);
        // The value ends at a second "#": "UpMargin#150#x" sets 150.
        const qsizetype end = value.indexOf(u'#');
        if (end >= 0) value.truncate(end);
        for (const Key& k : keys)
            if (k.Name.compare(key, Qt::CaseInsensitive) == 0) {
                Apply_Value(k, value);
                break;
            }
    }
}

namespace {

const char* const Picture_Files[] = {"BottomMargin.KV0", "Header.KV0", "LineEnd.KV0", "Rx.KV0"};

// The order has to match Picture_Files, because the two are paired by position when loading and
// saving.
std::vector<Page_Picture*> File_Pictures(Presc_Page& page) {
    return {&page.Bottom, &page.Header, &page.Line, &page.Rx};
}

}  // namespace

QString Design_Folder(const QString& pin) {
    return State().Data_Root + QStringLiteral("users/") + pin + u'/';
}

// The folder has to end in "/", as the one from Design_Folder does, because the file name is
// simply appended.
QString Design_File(const QString& folder) {
    return folder + QStringLiteral("User_presc_Design.KV0");
}

// False means there was no design text to apply, and the page is unchanged.
bool Apply_Design(Presc_Page& page, const QString& folder) {
    const QString file = Design_File(folder);
    if (!QFileInfo(file).isFile()) return false;
    const QString text = Module_IO::Read_File(file, false, true);
    if (text.isEmpty()) return false;
    Apply_Design_Text(page, text);
    const std::vector<Page_Picture*> pictures = File_Pictures(page);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Runs after the text, so a picture file in the folder takes precedence over a picture
        // loaded from a path in the design; a missing file leaves that one in place.
        Load_Picture(folder + QLatin1String(Picture_Files[i]), pictures[i]->Image);
        if (pictures[i]->Image.isNull()) pictures[i]->Image = pictures[i]->Default;
    }
    return true;
}

// Saves in stages: the contents are prepared in memory, written to temporary files, and only then
// renamed over the old ones. A failure before the renaming leaves the previous design as it was.
// Returns an empty string on success, otherwise the message to show.
QString Save_Design(const Presc_Page& page, const QString& folder) {
    const QString failed =
        Module_LNG::Translate(QStringLiteral("The page design could not be saved."));
    if (!QDir().mkpath(folder)) return failed;
    struct Part {
        QString Target;
        QByteArray Bytes;
        bool Remove = false;
        QString Temp;
    };
    std::vector<Part> parts;
    parts.push_back({Design_File(folder),
                     Module_IO::To_File_Bytes(Creat_Design(page) + QStringLiteral("\r\n")), false,
                     QString()});
    const std::vector<Page_Picture*> pictures = File_Pictures(const_cast<Presc_Page&>(page));
    for (size_t i = 0; i < pictures.size(); ++i) {
        Part part{folder + QLatin1String(Picture_Files[i]), {}, false, QString()};
        // A picture that is missing leaves no file, so the reader falls back to the built-in.
        if (pictures[i]->Image.isNull()) {
            part.Remove = true;
        } else {
            // The buffer writes straight into part.Bytes, so part is copied into the list after
            // this block has ended.
            QBuffer buffer(&part.Bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!pictures[i]->Image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"))
                return failed;
        }
        parts.push_back(part);
    }
    // Removes the temporary files that have not been renamed yet; a renamed part has an empty Temp
    // and is passed over.
    auto drop_temps = [&parts] {
        for (const Part& p : parts)
            if (!p.Temp.isEmpty()) QFile::remove(p.Temp);
    };
    for (Part& p : parts) {
        if (p.Remove) continue;
        // Made in the target folder itself, so the later rename stays within one file system.
        QTemporaryFile temp(folder + QStringLiteral(".design_XXXXXX"));
        // The file has to outlive this object until it is renamed; from here on drop_temps is what
        // cleans it up.
        temp.setAutoRemove(false);
        if (!temp.open()) {
            drop_temps();
            return failed;
        }
        p.Temp = temp.fileName();
        // The flush is part of the test, because a full disk may show only when the buffered bytes
        // are written out.
        const bool written = temp.write(p.Bytes) == p.Bytes.size() && temp.flush();
        temp.close();
        if (!written) {
            drop_temps();
            return failed;
        }
    }
    // Every target must take its file before any is replaced.
    for (const Part& p : parts)
        if (QFileInfo::exists(p.Target) && !QFileInfo(p.Target).isFile()) {
            drop_temps();
            return failed;
        }
    for (Part& p : parts) {
        if (p.Remove) {
            QFile::remove(p.Target);
        } else if (std::rename(QFile::encodeName(p.Temp).constData(),
                               QFile::encodeName(p.Target).constData()) != 0) {
            drop_temps();
            return failed;
        }
        // Marks the file as moved, so that a later failure does not try to remove it.
        p.Temp.clear();
    }
    return QString();
}

// Goes on after a file that cannot be removed and reports at the end. Files that were not there
// count as deleted.
bool Delete_Design(const QString& folder) {
    bool left = false;
    QStringList files{Design_File(folder)};
    for (const char* f : Picture_Files) files << folder + QLatin1String(f);
    for (const QString& f : files) {
        if (QFileInfo::exists(f)) QFile::remove(f);
        // Looks at what is left on disk instead of at the result of the removal.
        if (QFileInfo::exists(f)) left = true;
    }
    return !left;
}

namespace {

// The built-in pictures stand this far inside the page's edges; a text keeps as far from
// the page's right edge and from what stands on its right.
constexpr double Page_Margin = 8;
// Smaller type than this does not read on paper.
constexpr double Min_Points = 6;
// From 9.75 points down to 6 this makes 15 steps, so at most 16 sizes are tried.
constexpr double Points_Step = 0.25;

// Compares addresses, so the text has to be the page's own member; a copy of it is not recognised.
bool Is_Patient_Text(const Presc_Page& page, const Page_Text& t) {
    for (const Page_Text* p : {&page.Name, &page.Gender, &page.Age, &page.Date, &page.DrName})
        if (p == &t) return true;
    return false;
}

QRectF Own_Line(const Page_Text& t) {
    return QRectF(t.Left, t.Top, t.Width(), t.Height());
}

// Everything else that shows on the page, at its own size.
std::vector<QRectF> Other_Elements(const Presc_Page& page, const Page_Text& self) {
    // The other texts count with their single-line boxes, not their fitted ones. Fitting one text
    // thus does not depend on fitting another, which would otherwise call back into this function.
    std::vector<QRectF> out;
    for (const Page_Picture* p : {&page.Header, &page.Rx, &page.Bottom, &page.Line})
        if (p->Visible && !p->Image.isNull())
            out.emplace_back(QPointF(p->Left, p->Top), QSizeF(p->Image.size()));
    const auto text = [&](const Page_Text& t) {
        if (&t != &self && t.Visible && !t.Caption.isEmpty()) out.push_back(Own_Line(t));
    };
    for (const Page_Text* t : {&page.Name, &page.Gender, &page.Age, &page.Date, &page.DrName})
        text(*t);
    for (const Page_Row& r : page.Rows)
        for (const Page_Text* t : {&r.Index, &r.Name, &r.Dose, &r.Note, &r.Patient_Note}) text(*t);
    return out;
}

// The text broken into lines no wider than the width: at blanks, inside a word too long.
QStringList Wrap(const QString& text, const QFont& font, double width, bool rtl) {
    QTextLayout layout(text, font, const_cast<QImage*>(&Measure_Device()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next line is created, because it decides where that
        // line starts.
        line.setLineWidth(width);
        // Trimming drops the blank at which the text was broken.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

double Widest(const QStringList& lines, const QFont& font) {
    const QFontMetricsF metrics(font, &Measure_Device());
    double widest = 0;
    for (const QString& l : lines) widest = std::max(widest, metrics.horizontalAdvance(l));
    return widest;
}

}  // namespace

// Finds font, lines and box for a text. A medicine text, an empty caption or a text that fits
// keeps its designed font on one line. A patient text that is too wide is wrapped, and its type is
// made smaller step by step until the lines fit the free height.
Text_Layout Patient_Text_Layout(const Presc_Page& page, const Page_Text& t) {
    Text_Layout out;
    out.Font = Text_Font(t);
    out.Right_To_Left = t.Caption.isRightToLeft();
    out.Line_Height = t.Height();
    out.Lines = QStringList{t.Caption};
    out.Box = Own_Line(t);
    if (!Is_Patient_Text(page, t) || t.Caption.isEmpty()) return out;

    // The room: up to what stands on the text's line right of it, and down to what stands
    // below it within that width.
    const QRectF own = Own_Line(t);
    const std::vector<QRectF> others = Other_Elements(page, t);
    // A text at 24 with a header picture at 504 on the same line may reach to 496, which leaves a
    // width of 472.
    double right = page.Width - Page_Margin;
    for (const QRectF& o : others)
        if (o.left() > t.Left && o.top() < own.bottom() && o.bottom() > own.top())
            right = std::min(right, o.left() - Page_Margin);
    // Keeps the width positive when an element stands directly beside the text.
    const double width = std::max(1.0, right - t.Left);
    if (own.width() <= width) return out;
    double bottom = page.Height;
    for (const QRectF& o : others)
        if (o.top() > t.Top && o.left() < t.Left + width && o.right() > t.Left)
            bottom = std::min(bottom, o.top());
    // At least the text's own line counts as free, even when the element below overlaps it.
    const double height = std::max(bottom - t.Top, own.height());

    QFont font = out.Font;
    const double design = font.pointSizeF();
    for (double size = design;; size -= Points_Step) {
        // Stops at 6 points, or at the designed size when that is smaller already: 6.1 is followed
        // by 6, and a text designed at 5 is tried at 5 alone.
        size = std::max(size, std::min(design, Min_Points));
        font.setPointSizeF(size);
        const double line = QFontMetricsF(font, &Measure_Device()).height();
        // In a height of 24 a line of 16 fits once and a line of 12 twice, so smaller type gains
        // lines as well as width.
        const int room = std::max(1, int(std::floor(height / line)));
        QStringList lines = Wrap(t.Caption, font, width, out.Right_To_Left);
        const bool last = size <= std::min(design, Min_Points);
        // The smallest size is accepted whether or not it fits, which is what ends the loop.
        if (lines.size() <= room || last) {
            if (lines.size() > room) {
                // The smallest type holds no more lines: the last one ends in "…".
                QString rest = lines.mid(room - 1).join(u' ');
                // With room for two of four lines, the first stays and the other three, joined
                // above, are shortened into the second.
                lines = lines.mid(0, room - 1);
                lines << QFontMetricsF(font, &Measure_Device())
                             .elidedText(rest, Qt::ElideRight, width);
            }
            out.Font = font;
            out.Lines = lines;
            out.Line_Height = line;
            // The box is as wide as its widest line, so right-aligned text lines up with the text
            // itself and not with the edge of the free room.
            out.Box = QRectF(t.Left, t.Top, std::min(width, Widest(lines, font)),
                             line * double(lines.size()));
            return out;
        }
    }
}

// The area a text really covers: the fitted box for a patient text, the single line for a medicine
// text.
QRectF Text_Box(const Presc_Page& page, const Page_Text& text) {
    if (!Is_Patient_Text(page, text)) return Own_Line(text);
    return Patient_Text_Layout(page, text).Box;
}

// Draws from back to front: colour, background picture, bands, pictures, texts. Changing the order
// would let bands or pictures cover the writing.
void Paint_Page(QPainter& painter, const Presc_Page& page, bool bands) {
    painter.fillRect(QRectF(0, 0, page.Width, page.Height), To_QColor(page.Back_Color));
    if (!page.Back_Picture.isNull()) painter.drawImage(QPointF(0, 0), page.Back_Picture);
    if (bands)
        for (const Page_Row& row : page.Rows)
            if (row.Band_Visible)
                painter.fillRect(QRectF(0, row.Band_Top, page.Width, row.Band_Height),
                                 row.Band_Color);
    for (const Page_Picture* p : {&page.Bottom, &page.Header, &page.Line, &page.Rx})
        if (p->Visible && !p->Image.isNull()) painter.drawImage(QPointF(p->Left, p->Top), p->Image);
    // Every text keeps its place on the page and reads in its own direction, whatever the
    // painter's.
    auto label = [&painter](const Page_Text& t) {
        if (!t.Visible || t.Caption.isEmpty()) return;
        painter.setPen(To_QColor(t.Color));
        painter.setFont(Text_Font(t));
        // The oversized rectangle keeps a medicine text from being cut; with left and top
        // alignment its position depends on the corner alone.
        Module_GDI::Draw_Text_In_Its_Direction(painter, QRectF(t.Left, t.Top, 100000, 100000),
                                               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                                               t.Caption);
    };
    for (const Page_Text* t : {&page.Age, &page.Date, &page.DrName, &page.Gender, &page.Name}) {
        if (!t->Visible || t->Caption.isEmpty()) continue;
        // Fitted anew at each painting, because the free room depends on the captions and
        // positions of the other elements.
        const Text_Layout fit = Patient_Text_Layout(page, *t);
        painter.setPen(To_QColor(t->Color));
        painter.setFont(fit.Font);
        const int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip |
                          (fit.Right_To_Left ? Qt::AlignRight : Qt::AlignLeft);
        // Each line gets the direction of the whole caption, so a wrapped line holding just a
        // number is aligned like its neighbours.
        for (qsizetype i = 0; i < fit.Lines.size(); ++i)
            Module_GDI::Draw_Text_In_Its_Direction(
                painter,
                QRectF(fit.Box.left(), fit.Box.top() + double(i) * fit.Line_Height, fit.Box.width(),
                       fit.Line_Height),
                flags, fit.Lines[i], fit.Right_To_Left);
    }
    for (const Page_Row& row : page.Rows)
        for (const Page_Text* t : {&row.Name, &row.Dose, &row.Index, &row.Note, &row.Patient_Note})
            label(*t);
}

QImage Draw_Image(const Presc_Page& page, bool bands) {
    // Rounding up keeps the last partial pixel: a width of 793.7 gives 794. At least one pixel is
    // needed, since an image without size cannot be painted on.
    QImage image(std::max(1, int(std::ceil(page.Width))), std::max(1, int(std::ceil(page.Height))),
                 QImage::Format_RGB32);
    // Set before painting starts, because point sizes become pixels through this resolution; with
    // another one the text would no longer fit the boxes measured for it.
    image.setDotsPerMeterX(Dpm_96);
    image.setDotsPerMeterY(Dpm_96);
    QPainter painter(&image);
    Paint_Page(painter, page, bands);
    return image;
}

}  // namespace Module_Presc_Page
