#pragma once

class QAbstractButton;
class QLabel;
class QString;

namespace Module_Forms {

// Gives a control of a window laid out by hand the caption a translation pass makes of its
// text, and keeps it whole. A label or a check or radio box that was sized to its former text
// is sized to the new one; one whose new caption does not fit takes the free room beside it
// (below it, for a label that wraps) up to its neighbours, its alignment edge kept; what it
// still lacks a smaller font makes up, down to four fifths of its own. What an earlier call
// changed is undone first, so a window that goes back to English shows the control as
// designed. A control placed by a layout keeps its place, the layout sizes it.
void Set_Caption(QLabel* label, const QString& text);
void Set_Caption(QAbstractButton* button, const QString& text);

}  // namespace Module_Forms
