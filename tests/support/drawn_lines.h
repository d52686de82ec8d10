#pragma once

#include <QStringList>

class QFont;
class QLabel;
class QWidget;

// The lines of a label's plain text that the window draws narrower than the line is: cut by
// the label's own edges, by what holds it or by what lies over it. The label is measured as
// the window shows it, line by line as it lays its text out, against the same line drawn
// alone with the same font; lines scrolled out of sight are passed over. Each fault reads
// "Label_Name line 2: 180 of 212 px drawn: <line>"; empty when every line reads whole.
QStringList Cut_Lines(QLabel* label);
// The same for every label with text that the widget holds.
QStringList Cut_Lines_Of(QWidget* widget);

// Whether the characters of the text from `from`, `length` of them, stand on the line from
// left to right in their order, as a label lays the text out (in the direction of its first
// strong letter) and draws it: the amount "-450 $" inside an Arabic line does, drawn as
// "$ 450-" it does not. Blanks and direction marks are not counted.
bool Drawn_Left_To_Right(const QString& text, int from, int length, const QFont& font);
