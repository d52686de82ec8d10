/*
 * Turns the service's storage list into items and then into free-space figures. Parse_List cuts
 * the reply into items and Used_Bytes sums their sizes; that sum is what Free_Text, Bar_Width and
 * Bar_Colour take, measuring it against Allowance. Nothing is kept between calls.
 */
#include "sync_cloud/module_cloud_storage.h"

#include <QStringList>
#include <algorithm>
#include <limits>

#include "core/module_base64.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"

namespace Module_Cloud_Storage {

namespace {

// A size field: its bytes when it is a whole decimal number, else 0.
qint64 Size_Of(const QString& text) {
    // A minus sign is accepted, so a size can be negative; "12 KB" or a number beyond 64 bits
    // gives 0.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace

QList<Item> Parse_List(const QString& reply) {
    QList<Item> items;
    if (reply == QLatin1String("empty")) return items;
    for (const QString& row : reply.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        // Empty fields are kept, so a blank one does not shift those after it.
        const QStringList f = row.split(QLatin1Char(';'));
        if (f.size() < 5) continue;
        Item i;
        i.Key = Module_Base64::Base64_Decode(f[0]);
        i.File_Name = Module_Base64::Base64_Decode(f[1]);
        i.Size_Text = f[2];
        i.Size = Size_Of(f[2]);
        i.Date = Module_Base64::Base64_Decode(f[3]);
        i.Title = Module_Base64::Base64_Decode(f[4]);
        items.append(i);
    }
    return items;
}

qint64 Used_Bytes(const QList<Item>& items) {
    qint64 used = 0;
    for (const Item& i : items) {
        // Saturating: no list the service sends comes near, but a forged one must not wrap.
        if (i.Size > 0 && used > std::numeric_limits<qint64>::max() - i.Size)
            used = std::numeric_limits<qint64>::max();
        else if (i.Size < 0 && used < std::numeric_limits<qint64>::min() - i.Size)
            used = std::numeric_limits<qint64>::min();
        else
            used += i.Size;
    }
    return used;
}

QString Free_Text(qint64 used) {
    // A negative sum counts as 0, so the subtraction cannot overflow or the result exceed the
    // allowance.
    const qint64 free = used >= Allowance ? 0 : Allowance - std::max<qint64>(used, 0);
    return Module_Fun::Format_File_Size(free) + QLatin1Char(' ') +
           Module_LNG::Translate(QStringLiteral("free from 1 GB"));
}

int Bar_Width(qint64 used, int back_width) {
    if (used <= 0 || back_width <= 0) return 0;
    if (used >= Allowance) return back_width;
    // Rounded down: 250000000 used over a width of 150 gives 37.
    return int(double(used) / double(Allowance) * back_width);
}

QColor Bar_Colour(qint64 used) {
    const QColor green(128, 255, 128), yellow(255, 255, 128), red(255, 128, 128);
    // With both ends settled first, used lies between 0 and the allowance below, and the products
    // cannot overflow.
    if (used >= Allowance) return red;
    if (used <= 0) return green;
    // Compared on whole numbers, so exactly half is yellow and exactly 80 percent red.
    if (used * 5 >= Allowance * 4) return red;
    return used * 2 >= Allowance ? yellow : green;
}

}  // namespace Module_Cloud_Storage
