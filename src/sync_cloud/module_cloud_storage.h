#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The account's cloud storage as its list reply gives it, and the free-space figures.
namespace Module_Cloud_Storage {

// The fixed allowance, shown as "1 GB".
inline constexpr qint64 Allowance = 1000000000;

struct Item {
    QString Key;        // the service's name of the item, for its requests
    QString File_Name;  // all four decoded
    QString Date;
    QString Title;
    QString Size_Text;  // field 2 as sent
    qint64 Size = 0;    // its bytes; 0 when it is no whole number
};

// The rows of a list reply in the order sent: "empty" and "" give none, empty rows are
// skipped, and so is a row of fewer than five fields.
QList<Item> Parse_List(const QString& reply);
// The sizes added up exactly.
qint64 Used_Bytes(const QList<Item>& items);

// "<free> free from 1 GB" (translated); never below 0 bytes.
QString Free_Text(qint64 used);
// The fill bar over a background of that width: its width (the whole background beyond the
// allowance) and colour, light green below half, light yellow below 80 percent, light red
// from there on.
int Bar_Width(qint64 used, int back_width);
QColor Bar_Colour(qint64 used);

}  // namespace Module_Cloud_Storage
