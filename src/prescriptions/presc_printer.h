#pragma once

#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

// The printer side of the prescription page: the per-user printer record, the input check of
// the printer window, the printer page (canvas) built from the page image, and printing it.
namespace Module_Presc_Printer {

// Set once the preview has sent the page to the printer; the page window clears it.
struct Print_State {
    bool Print_Done = false;
};
bool& Print_Done();

// The entry after the installed printers: Qt's PDF writer, the file asked at print.
QString Pdf_Printer_Name();

// The program's current printer for the rest of the run, and its paper code (1 to 41, or
// another Windows code the list does not hold).
struct Current_Printer {
    QString Name;
    int Paper_Code = 0;
    bool Portrait = true;
    bool Chosen = false;
    // The paper last chosen for each printer this run.
    QHash<QString, int> Papers;
};
Current_Printer& Current();
// The installed printers by name, in the print service's order, then "PDF file".
QStringList Printer_Names();
// The printer's own default paper (A4 for the PDF writer and when it names none).
int Default_Paper_Code(const QString& printer);
// True for "PDF file" and for a printer the print service lists now.
bool Printer_Listed(const QString& name);
// The system's default printer (or "PDF file" when there is none) until one is chosen, and
// again when the chosen one is no longer listed.
void Ensure_Current();

// The 41 paper names; the entry at position p is paper code p + 1.
const QStringList& Paper_Names();
QPageSize Paper_Size(int code);
// The Windows paper code of a page size, 0 for none.
int Paper_Code(const QPageSize& size);
// True when the printer takes the paper (the PDF writer takes any).
bool Printer_Takes(const QString& printer, int code);

// Registry values of the user.
QString Record_Setting(const QString& pin);
QString Show_Prev_Setting(const QString& pin);
QString Get_Value(const QString& name);
bool Set_Value(const QString& name, const QString& value);
// "1" or "0".
bool Set_Flag(const QString& name, bool on);

// Field 0: the UTF-8 bytes of the name, three decimal digits each; "" when the text is not
// such a coding of valid UTF-8.
QString Encode_Name(const QString& name);
QString Decode_Name(const QString& codes);

// The user's printer choices.
struct Printer_Record {
    QString Printer;
    int Paper = -1;
    bool Landscape = false;
    QString Left = QStringLiteral("0"), Top = QStringLiteral("0");
    QString Width = QStringLiteral("100"), Height = QStringLiteral("100");
    int Rotate = 0;
    bool Flip_H = false, Flip_V = false;
    QString Page_Height, Page_Width;
};
QString Build_Record(const Printer_Record& record);
// The fields of a stored record that can be used; a missing or unusable field stays unset.
struct Record_Fields {
    QString Printer;
    std::optional<int> Paper;
    std::optional<bool> Landscape;
    std::optional<QString> Left, Top, Width, Height;
    std::optional<int> Rotate;
    std::optional<bool> Flip_H, Flip_V;
};
// nullopt for an empty record.
std::optional<Record_Fields> Parse_Record(const QString& record);

// The check of the four boxes, in order height, width, left, upper; empty boxes take their
// default ("100", "0"). Box -1 when all pass, else 0 height, 1 width, 2 left, 3 upper with
// the English message.
struct Check_Result {
    int Box = -1;
    QString Message;
};
Check_Result CheckInput(QString& height, QString& width, QString& left, QString& upper);

// W or H of the item: pixels times percent, rounded half to even, then divided by 100
// truncating.
int Item_Size(int pixels, double percent);
int Mm_To_Px(double mm);
int Px_To_Mm(double px);

// Turns a picture with FreeImage: the angle counter-clockwise, as FreeImage counts it.
bool Image_Rotate(QImage& image, double angle);
bool Image_Flip_Horizontal(QImage& image);
bool Image_Flip_Vertical(QImage& image);

struct Canvas_Request {
    // The page image (tmp/Presc.bmp); the two working pictures go beside it while the
    // canvas is made and are removed before it returns.
    QString Path;
    QPageSize Paper;
    bool Portrait = true;
    // 0 none, 1 "90° clockwise", 2 "90° counterclockwise".
    int Rotate = 0;
    bool Flip_V = false, Flip_H = false;
    double Item_W = 100, Item_H = 100, Left_Mm = 0, Top_Mm = 0;
    int Timeout_Ms = 60000;
};
struct Canvas_Result {
    QImage Canvas;
    // The English message when the page could not be made; the canvas is then null.
    QString Error;
    int W = 0, H = 0;
};
// The paper in the chosen orientation at 96 dpi with the page image turned, flipped,
// rescaled by the media tool and placed at the margins.
Canvas_Result Create_Printer_Image(const Canvas_Request& request);

// Prints the canvas full-page on the printer; true only when the page was drawn and the
// document ended well.
bool Print_Canvas(QPrinter& printer, const QImage& canvas);

}  // namespace Module_Presc_Printer
