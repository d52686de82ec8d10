#pragma once

#include <QString>
#include <QStringView>

// Reading values of tag-record files that come from elsewhere so that what is written back
// reads again as it was taken.
namespace Module_IO {

// Whether a value holds "<" or ">". A value of a flat element cannot: written back, it
// would end its element early or be taken for another one at the next reading.
bool Holds_Markup(QStringView value);
// The first "<" or ">" of the value, "" when it holds neither.
QString Markup_In(QStringView value);
// Whether a value holds a line break of any kind (Module_Fun::Is_Line_Break): a one-line box
// or row cannot show it as it stands.
bool Holds_Line_Break(QStringView value);

// The value of the first element of that name that lies wholly inside it, for a reader that
// must not take part of one element for another: an occurrence whose value runs into a
// closing tag ("</") starts inside some other value and is passed over. The default when
// occurrences were passed over and none after them is whole (passed_over is set then); as
// Get_Tag_Value otherwise ("" for an opening tag without its closing tag).
QString Get_Whole_Tag_Value(const QString& text, const QString& name, const QString& default_value,
                            bool* passed_over = nullptr);

}  // namespace Module_IO
