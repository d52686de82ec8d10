#pragma once

class QLabel;
class QWidget;

namespace Module_Forms {

// The translation pass of a window laid out by hand: with a language active, the window's
// caption and every control's text and tool tip are translated; with a right-to-left
// language every control is then mirrored inside its container (left edge, left and right
// alignment, reading direction), once per window. Controls created later are not touched.
void Translate_Form(QWidget* window);
// A label's left and right alignment swapped (centred stays), made absolute: a plain text
// otherwise takes its side from the direction of its own letters, so an Arabic text set to the
// right would stand at the left.
void Mirror_Alignment(QLabel* label);
// Whether Translate_Form has mirrored the window.
bool Is_Mirrored(const QWidget* window);

}  // namespace Module_Forms
