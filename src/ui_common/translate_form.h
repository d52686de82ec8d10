#pragma once

class QWidget;

namespace Module_Forms {

// The translation pass of a window laid out by hand: with a language active, the window's
// caption and every control's text and tool tip are translated; with a right-to-left
// language every control is then mirrored inside its container (left edge, left and right
// alignment, reading direction), once per window. Controls created later are not touched.
void Translate_Form(QWidget* window);
// Whether Translate_Form has mirrored the window.
bool Is_Mirrored(const QWidget* window);

}  // namespace Module_Forms
