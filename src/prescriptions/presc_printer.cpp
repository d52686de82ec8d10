/*
 * Turns a page image into a printed sheet and keeps the user's printer choices.
 * Create_Printer_Image reads the image, turns and flips it through FreeImage, has ffmpeg rescale
 * it by way of two working files, and places the result on a white canvas of the paper's size;
 * Print_Canvas then stretches that canvas over the printer's sheet. The current printer lives in
 * the application state, and Ensure_Current has to run before its name and paper code are relied
 * on. Choices are stored per user as one text joined by "#", written by Build_Record and read back
 * field by field by Parse_Record, while CheckInput vets the typed percentages and margins.
 */
#include "prescriptions/presc_printer.h"

#include <FreeImage.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "platform/settings_store.h"
#include "prescriptions/presc_page.h"
#include "ui_common/module_thumbs.h"

namespace Module_Presc_Printer {

using Module_Presc_Page::Read_Number;
using Module_Presc_Page::Round_Even;

bool& Print_Done() {
    return State().Slot<Print_State>().Print_Done;
}

// The name doubles as the marker of the PDF entry: Printer_Listed, Default_Paper_Code and
// Printer_Takes compare against it before they ask the print service. An installed queue of the
// same name would be treated as the PDF entry.
QString Pdf_Printer_Name() {
    return QStringLiteral("PDF file");
}

Current_Printer& Current() {
    return State().Slot<Current_Printer>();
}

QStringList Printer_Names() {
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << Pdf_Printer_Name();
    return names;
}

bool Printer_Listed(const QString& name) {
    return name == Pdf_Printer_Name() || QPrinterInfo::availablePrinterNames().contains(name);
}

// Falls back in three steps: the system default, the first installed printer, then the PDF entry.
// The result is marked as chosen, so the next call keeps it while it is listed. The paper code is
// replaced together with the name because it belonged to the former printer; Portrait and Papers
// stay as they were.
void Ensure_Current() {
    Current_Printer& c = Current();
    // A printer removed since it was chosen gives way to the system's default.
    if (c.Chosen && Printer_Listed(c.Name)) return;
    c.Chosen = true;
    c.Name = QPrinterInfo::defaultPrinterName();
    if (c.Name.isEmpty()) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        c.Name = names.isEmpty() ? Pdf_Printer_Name() : names.first();
    }
    c.Paper_Code = Default_Paper_Code(c.Name);
}

// The fallback 9 is the code of A4, which stands at position 8 in Paper_Names.
int Default_Paper_Code(const QString& printer) {
    if (printer == Pdf_Printer_Name()) return 9;
    const int code = Paper_Code(QPrinterInfo::printerInfo(printer).defaultPageSize());
    return code > 0 ? code : 9;
}

// The order is part of the stored data: a record holds a position in this list and a paper code is
// that position plus one, so inserting or moving a name would change the meaning of saved choices.
const QStringList& Paper_Names() {
    static const QStringList names{QStringLiteral("Letter, 8 1/2 x 11 in."),
                                   QStringLiteral("Letter Small, 8 1/2 x 11 in."),
                                   QStringLiteral("Tabloid, 11 x 17 in."),
                                   QStringLiteral("Ledger, 17 x 11 in."),
                                   QStringLiteral("Legal, 8 1/2 x 14 in."),
                                   QStringLiteral("Statement, 5 1/2 x 8 1/2 in."),
                                   QStringLiteral("Executive, 7 1/2 x 10 1/2 in."),
                                   QStringLiteral("A3, 297 x 420 mm"),
                                   QStringLiteral("A4, 210 x 297 mm"),
                                   QStringLiteral("A4 Small, 210 x 297 mm"),
                                   QStringLiteral("A5, 148 x 210 mm"),
                                   QStringLiteral("B4, 250 x 354 mm"),
                                   QStringLiteral("B5, 182 x 257 mm"),
                                   QStringLiteral("Folio, 8 1/2 x 13 in."),
                                   QStringLiteral("Quarto, 215 x 275 mm"),
                                   QStringLiteral("10 x 14 in."),
                                   QStringLiteral("11 x 17 in."),
                                   QStringLiteral("Note, 8 1/2 x 11 in."),
                                   QStringLiteral("Envelope #9, 3 7/8 x 8 7/8 in."),
                                   QStringLiteral("Envelope #10, 4 1/8 x 9 1/2 in."),
                                   QStringLiteral("Envelope #11, 4 1/2 x 10 3/8 in."),
                                   QStringLiteral("Envelope #12, 4 1/2 x 11 in."),
                                   QStringLiteral("Envelope #14, 5 x 11 1/2 in."),
                                   QStringLiteral("C size sheet"),
                                   QStringLiteral("D size sheet"),
                                   QStringLiteral("E size sheet"),
                                   QStringLiteral("Envelope DL, 110 x 220 mm"),
                                   QStringLiteral("Envelope C5, 162 x 229 mm"),
                                   QStringLiteral("Envelope C3, 324 x 458 mm"),
                                   QStringLiteral("Envelope C4, 229 x 324 mm"),
                                   QStringLiteral("Envelope C6, 114 x 162 mm"),
                                   QStringLiteral("Envelope C65, 114 x 229 mm"),
                                   QStringLiteral("Envelope B4, 250 x 353 mm"),
                                   QStringLiteral("Envelope B5, 176 x 250 mm"),
                                   QStringLiteral("Envelope B6, 176 x 125 mm"),
                                   QStringLiteral("Envelope, 110 x 230 mm"),
                                   QStringLiteral("Envelope Monarch, 3 7/8 x 7 1/2 in."),
                                   QStringLiteral("Envelope, 3 5/8 x 6 1/2 in."),
                                   QStringLiteral("U.S. Standard Fanfold, 14 7/8 x 11 in."),
                                   QStringLiteral("German Standard Fanfold, 8 1/2 x 12 in."),
                                   QStringLiteral("German Legal Fanfold, 8 1/2 x 13 in.")};
    return names;
}

// A code Qt does not know comes back as Custom and is turned into an invalid size, which callers
// detect with isValid().
QPageSize Paper_Size(int code) {
    const QPageSize::PageSizeId id = QPageSize::id(code);
    return id == QPageSize::Custom ? QPageSize() : QPageSize(id);
}

int Paper_Code(const QPageSize& size) {
    return size.isValid() ? size.windowsId() : 0;
}

bool Printer_Takes(const QString& printer, int code) {
    const QPageSize size = Paper_Size(code);
    if (!size.isValid()) return false;
    if (printer == Pdf_Printer_Name()) return true;
    const QList<QPageSize> sizes = QPrinterInfo::printerInfo(printer).supportedPageSizes();
    // A driver that reports no sizes is taken to accept the paper; otherwise no paper could be
    // picked for it.
    if (sizes.isEmpty()) return true;
    // Equal dimensions are enough, so a paper passes even when the driver lists it under another
    // code.
    for (const QPageSize& s : sizes)
        if (s.isEquivalentTo(size) || s.windowsId() == code) return true;
    return false;
}

namespace {
// Passed as both leading arguments of the settings store, for reading and writing alike; a change
// here would lose sight of the choices already saved.
const QString App = QStringLiteral("Vostrika2");
}

QString Record_Setting(const QString& pin) {
    return QStringLiteral("user_print_") + pin;
}
QString Show_Prev_Setting(const QString& pin) {
    return QStringLiteral("user_print_Show_Prev") + pin;
}
QString Get_Value(const QString& name) {
    return Settings_Store::Get_Setting(App, App, name);
}
bool Set_Value(const QString& name, const QString& value) {
    return Settings_Store::Save_Setting(App, App, name, value);
}

bool Set_Flag(const QString& name, bool on) {
    return Set_Value(name, on ? QStringLiteral("1") : QStringLiteral("0"));
}

// Three digits per byte keep the coding free of "#", the record's separator, whatever the printer
// is called. "A" becomes "065", and "é", two bytes in UTF-8, becomes "195169".
QString Encode_Name(const QString& name) {
    QString codes;
    for (const char byte : name.toUtf8())
        codes +=
            QStringLiteral("%1").arg(int(static_cast<unsigned char>(byte)), 3, 10, QChar(u'0'));
    return codes;
}

QString Decode_Name(const QString& codes) {
    if (codes.size() % 3 != 0) return QString();
    QByteArray bytes;
    for (qsizetype i = 0; i < codes.size(); i += 3) {
        bool ok = false;
        const QString piece = codes.mid(i, 3);
        const int value = piece.toInt(&ok);
        // toInt also accepts a sign or leading blanks, so a piece like "+12" or "-00" would pass
        // the range test; the first character must therefore be a digit.
        if (!ok || value < 0 || value > 255 || !piece[0].isDigit()) return QString();
        bytes += char(value);
    }
    const QString name = QString::fromUtf8(bytes);
    // fromUtf8 puts replacement characters in place of invalid bytes. Coding the name again and
    // comparing reveals that, and the damaged name is dropped.
    return name.toUtf8() == bytes ? name : QString();
}

// The positions are the format that Parse_Record reads, so both must change together. Paper is
// written as it stands; its default -1 lies below the range the reader accepts and comes back as
// unset. The last two fields, the page height and width, are written here but not read by
// Parse_Record.
QString Build_Record(const Printer_Record& r) {
    const QString one = QStringLiteral("1"), zero = QStringLiteral("0");
    return QStringList{Encode_Name(r.Printer),
                       QString::number(r.Paper),
                       r.Landscape ? one : zero,
                       r.Left,
                       r.Top,
                       r.Width,
                       r.Height,
                       QString::number(r.Rotate),
                       r.Flip_H ? one : zero,
                       r.Flip_V ? one : zero,
                       r.Page_Height,
                       r.Page_Width}
        .join(u'#');
}

std::optional<Record_Fields> Parse_Record(const QString& record) {
    if (record.isEmpty()) return std::nullopt;
    const QStringList f = record.split(u'#');
    Record_Fields r;
    // split returns at least one piece, so f[0] exists for a non-empty record; the later fields
    // may be missing and are reached through the bounds checks below.
    r.Printer = Decode_Name(f[0]);
    // Reads field n as a whole number within low and high; a missing, unreadable or out-of-range
    // field gives nullopt and leaves the others usable.
    auto whole = [&f](int n, int low, int high) -> std::optional<int> {
        if (n >= f.size()) return std::nullopt;
        bool ok = false;
        const int v = f[n].trimmed().toInt(&ok);
        if (!ok || v < low || v > high) return std::nullopt;
        return v;
    };
    auto text = [&f](int n) -> std::optional<QString> {
        if (n >= f.size()) return std::nullopt;
        return f[n];
    };
    // Positions 0 to 40 of Paper_Names, not paper codes: a stored 8 means A4, whose code is 9.
    r.Paper = whole(1, 0, int(Paper_Names().size()) - 1);
    // Unlike the flips below, a present field with other text than "1" counts as portrait instead
    // of staying unset.
    if (f.size() > 2) r.Landscape = f[2] == u"1";
    r.Left = text(3);
    r.Top = text(4);
    r.Width = text(5);
    r.Height = text(6);
    r.Rotate = whole(7, 0, 2);
    if (const auto h = whole(8, 0, 1)) r.Flip_H = *h == 1;
    if (const auto v = whole(9, 0, 1)) r.Flip_V = *v == 1;
    return r;
}

// Stops at the first box that fails, so the boxes after it are neither checked nor given their
// default. The strings are changed in place, which lets the caller show the filled-in defaults.
// The margins must be numbers but have no range here, while the sizes must lie within 0 and 100.
Check_Result CheckInput(QString& height, QString& width, QString& left, QString& upper) {
    double v = 0;
    if (height.isEmpty()) height = QStringLiteral("100");
    if (!Read_Number(height, v)) return {0, QStringLiteral("Invalid value in item height")};
    if (v < 0 || v > 100) return {0, QStringLiteral("Item height must be between 0% and 100%")};
    if (width.isEmpty()) width = QStringLiteral("100");
    if (!Read_Number(width, v)) return {1, QStringLiteral("Invalid value in item width")};
    if (v < 0 || v > 100) return {1, QStringLiteral("Item width must be between 0% and 100%")};
    if (left.isEmpty()) left = QStringLiteral("0");
    if (!Read_Number(left, v)) return {2, QStringLiteral("Invalid value in item left")};
    if (upper.isEmpty()) upper = QStringLiteral("0");
    if (!Read_Number(upper, v)) return {3, QStringLiteral("Invalid value in item upper margin")};
    return {};
}

// The product is rounded before the division, so the fraction of a pixel is cut off, not rounded:
// 1123 pixels at 50 percent give 56150, then 561. The product is held in 64 bits because it is a
// hundred times the final size.
int Item_Size(int pixels, double percent) {
    return int(qint64(Round_Even(double(pixels) * percent)) / 100);
}

// At 96 pixels to 25.4 mm, 10 mm is 37.8 and becomes 38 pixels. Px_To_Mm turns 38 back into 10,
// but since both round to whole numbers a round trip need not return the exact start value.
int Mm_To_Px(double mm) {
    return int(Round_Even(mm * 96.0 / 25.4));
}
int Px_To_Mm(double px) {
    return int(Round_Even(px * 25.4 / 96.0));
}

namespace {

// FreeImage copies the pixels into its own bitmap, so the local image may go away on return. The
// caller must unload the bitmap. TRUE says that the rows come top first, as QImage keeps them; the
// way back uses the same setting, or the picture would end upside down.
FIBITMAP* To_FreeImage(const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return FreeImage_ConvertFromRawBits(rgb.bits(), rgb.width(), rgb.height(),
                                        int(rgb.bytesPerLine()), 32, FI_RGBA_RED_MASK,
                                        FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
}

bool From_FreeImage(FIBITMAP* dib, QImage& image) {
    if (!dib) return false;
    // The size is taken from the bitmap because a quarter turn swaps width and height. The
    // caller's image is replaced only at the end, so a failure leaves it as it was.
    QImage out(int(FreeImage_GetWidth(dib)), int(FreeImage_GetHeight(dib)), QImage::Format_RGB32);
    if (out.isNull()) return false;
    FreeImage_ConvertToRawBits(out.bits(), dib, int(out.bytesPerLine()), 32, FI_RGBA_RED_MASK,
                               FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    image = out;
    return true;
}

// One FreeImage bitmap at a time: made from the picture, changed, read back, released.
template <class Change>
bool With_FreeImage(QImage& image, Change change) {
    if (image.isNull()) return false;
    FIBITMAP* dib = To_FreeImage(image);
    if (!dib) return false;
    // The change may return a new bitmap (rotation), the one it was given (flips) or null on
    // failure.
    FIBITMAP* result = change(dib);
    const bool ok = From_FreeImage(result, image);
    // A flip returns dib itself, so the two are compared to avoid releasing one bitmap twice.
    if (result && result != dib) FreeImage_Unload(result);
    FreeImage_Unload(dib);
    return ok;
}

}  // namespace

bool Image_Rotate(QImage& image, double angle) {
    return With_FreeImage(image,
                          [angle](FIBITMAP* dib) { return FreeImage_Rotate(dib, angle, nullptr); });
}

bool Image_Flip_Horizontal(QImage& image) {
    return With_FreeImage(image, [](FIBITMAP* dib) {
        return FreeImage_FlipHorizontal(dib) ? dib : static_cast<FIBITMAP*>(nullptr);
    });
}

bool Image_Flip_Vertical(QImage& image) {
    return With_FreeImage(image, [](FIBITMAP* dib) {
        return FreeImage_FlipVertical(dib) ? dib : static_cast<FIBITMAP*>(nullptr);
    });
}

namespace {

// The picture of the file when it reads as one of that size.
QImage Read_Picture(const QString& path, const QSize& expected) {
    QImageReader reader(path);
    QImage image = reader.read();
    // The size test rejects a picture that can be decoded but is not the one the caller just had
    // made.
    if (image.isNull() || image.size() != expected) return QImage();
    return image;
}

}  // namespace

// Each failure returns early with Error set and a null canvas. An item whose width or height comes
// out as 0 is no failure: the result is then a blank sheet.
Canvas_Result Create_Printer_Image(const Canvas_Request& q) {
    Canvas_Result result;
    const QString turned = q.Path + QStringLiteral(".bmp");
    const QString scaled = turned + QStringLiteral(".bmp");
    // The two working pictures live only while the canvas is made, each about a page's
    // worth of megabytes.
    struct Remove_Working {
        // The destructor runs on every return below, so no error path has to delete the files
        // itself.
        QString Turned, Scaled;
        ~Remove_Working() {
            QFile::remove(Turned);
            QFile::remove(Scaled);
        }
    } working{turned, scaled};
    // Files left by an interrupted run are removed first, so that they cannot be mistaken for this
    // run's output.
    QFile::remove(turned);
    QFile::remove(scaled);
    QImage page(q.Path);
    if (page.isNull()) {
        result.Error = QStringLiteral("The page image could not be read.");
        return result;
    }
    bool ok = true;
    // FreeImage counts counter-clockwise, so 90 degrees clockwise is passed as 270.
    if (q.Rotate == 1) ok = Image_Rotate(page, 270);
    if (q.Rotate == 2) ok = Image_Rotate(page, 90);
    // The flips come after the turn and so act on the page as it will stand; flipping first would
    // give another picture for a quarter turn.
    if (ok && q.Flip_V) ok = Image_Flip_Vertical(page);
    if (ok && q.Flip_H) ok = Image_Flip_Horizontal(page);
    // Reading the file back shows that it was written whole before ffmpeg is given it.
    if (!ok || !page.save(turned, "BMP") || Read_Picture(turned, page.size()).isNull()) {
        result.Error = QStringLiteral("The page image could not be turned.");
        return result;
    }
    // The percentages apply to the turned page: 794 x 1123 turned is 1123 x 794, and 50 by 100
    // percent makes it 561 x 794.
    result.W = Item_Size(page.width(), q.Item_W);
    result.H = Item_Size(page.height(), q.Item_H);
    QImage item;
    // ffmpeg reads a 0 as "keep the size": such an item is not placed at all.
    if (result.W > 0 && result.H > 0) {
        const QString tool = Module_Fun::Media_Tool_Path();
        if (tool.isEmpty()) {
            result.Error =
                QStringLiteral("Important file missed (ffmpeg), the page cannot be printed.");
            return result;
        }
        (void)Module_CMD::Run_Command(
            tool,
            {QStringLiteral("-y"), QStringLiteral("-i"), turned, QStringLiteral("-vf"),
             QStringLiteral("scale=%1:%2").arg(result.W).arg(result.H), scaled},
            false, q.Timeout_Ms);
        QFile::remove(turned);
        // The tool's return value is ignored; success is judged by a readable picture of exactly
        // the requested size.
        item = Read_Picture(scaled, QSize(result.W, result.H));
        if (item.isNull()) {
            result.Error = QStringLiteral("The page image could not be rescaled.");
            return result;
        }
    }
    // The paper at 96 dpi, rounded as the PDF's rasteriser rounds (A4: 794 x 1123).
    const QSizeF mm =
        (q.Paper.isValid() ? q.Paper : QPageSize(QPageSize::A4)).size(QPageSize::Millimeter);
    const QSize paper(qRound(mm.width() * 96 / 25.4), qRound(mm.height() * 96 / 25.4));
    const QSize size = q.Portrait ? paper : paper.transposed();
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull()) {
        result.Error = QStringLiteral("The page image could not be made.");
        return result;
    }
    // 96 dots per inch divided by 0.0254 metres is 3779.5, rounded to 3780.
    canvas.setDotsPerMeterX(3780);
    canvas.setDotsPerMeterY(3780);
    // A new QImage holds undefined pixels, so the sheet is whitened even when no item follows.
    canvas.fill(Qt::white);
    // The painter ends with this block, before the canvas is handed out. Parts of the item beyond
    // the sheet's edge are cut off.
    if (!item.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage(QPoint(Mm_To_Px(q.Left_Mm), Mm_To_Px(q.Top_Mm)), item);
    }
    result.Canvas = canvas;
    return result;
}

// The canvas is stretched to the printer's sheet without regard to proportions, so the caller must
// have set the same paper and orientation on the printer that the canvas was built for.
bool Print_Canvas(QPrinter& printer, const QImage& canvas) {
    if (canvas.isNull()) return false;
    // Places the origin at the sheet's corner instead of the printable area's; set before painting
    // begins, like the colour mode.
    printer.setFullPage(true);
    // A queue that names no colour support must still get the page's colours.
    printer.setColorMode(QPrinter::Color);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The rectangle is shifted so that it starts at 0, 0 whatever corner the printer reports.
    painter.drawImage(QRectF(printer.paperRect(QPrinter::DevicePixel))
                          .translated(-printer.paperRect(QPrinter::DevicePixel).topLeft()),
                      canvas);
    return painter.end();
}

}  // namespace Module_Presc_Printer
