#pragma once

#include <QString>

// Sending one message with the logged-in user's settings (State().User). Each returns "0"
// when the message was handed over, otherwise a text that describes the failure. The
// passwords go only into the request itself: never into a log, a message or a command line.
namespace Module_Messages {

// Opens the click-to-chat link with the system's link handler: true when a program took
// it; when none did, the program's no-program message has been shown.
bool Send_Via_Whatsapp(const QString& recipient, const QString& text);
QString Send_Via_Bulk(const QString& number, const QString& text);
QString Send_Via_Email(const QString& address, const QString& text);

}  // namespace Module_Messages
