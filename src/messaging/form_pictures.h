#pragma once

#include <QString>

class QAbstractButton;

// The theme's pictures on the buttons and pictures of the message windows.
namespace Messaging_Pictures {

// The named theme picture on the button at size × size, on a clear background; a button
// with a caption shows it beside the picture. A missing picture leaves the button as it
// was (its caption, or its tool tip's text).
void Set_Button_Picture(QAbstractButton* button, const QString& name, int size);

}  // namespace Messaging_Pictures
