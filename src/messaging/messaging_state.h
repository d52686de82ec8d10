#pragma once

#include <QString>

// Addresses and limits of the three ways a message leaves the practice. Held in the shared
// state (State().Slot), so tests point them at local doubles and shorten the waits.
struct Messaging_State {
    // Click-to-chat base address, ending in "/".
    QString Chat_Base = QStringLiteral("https://wa.me/");
    // Used when the user's bulk-SMS address is empty.
    QString Bulk_SMS_Default =
        QStringLiteral("https://bulksms.vsms.net/eapi/submission/send_sms/2/2.0");
    // How long the SMS service may stay silent.
    int SMS_Timeout_Ms = 30000;
    // Certificates the SMTP server is checked against; "" means the system's.
    QString CA_File;
    int SMTP_Connect_Ms = 30000;
    // The whole SMTP dialogue, connect included.
    int SMTP_Total_Ms = 120000;

    // The address book's result: the detail chosen ("" none) and its kind, "mobile",
    // "telephone" or "email".
    QString Selected_Contact, Selected_Contact_Kind;
};

Messaging_State& Msg_State();
