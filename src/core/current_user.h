#pragma once

#include <QString>
#include <array>

#include "core/class_my_list.h"

// The logged-in user as the lower layers need it: stamps, placeholders, money and date
// formats, default field captions. Filled at login; PIN "0" is the built-in administrator.
struct Current_User {
    QString PIN;
    QString Name;
    QString Email;

    QString currency_format = QStringLiteral("###,###");
    QString currency_space = QStringLiteral("1");
    QString date_format_long;
    QString date_format_short;

    // Captions a new patient's captioned identity fields receive.
    QString Title_Nick_Name = QStringLiteral("NickName:");
    QString Title_Mobile = QStringLiteral("Mobile:");
    QString Title_Telephone = QStringLiteral("Telephone:");
    QString Title_Email = QStringLiteral("Email:");
    QString Title_Work = QStringLiteral("Work:");
    QString Title_Adress = QStringLiteral("Adress:");
    QString Title_Note = QStringLiteral("Note:");

    // The rest of the profile as the login applies it (users_settings fills every value).
    // The user's profile folder: data root + "users/" + PIN + "/"; "" for the administrator.
    QString Folder;
    QString Mobile;
    QString LNG_Code;
    QString Theme;
    // The main window's lock key: a Windows virtual-key code and its mask (1 Shift, 2 Ctrl,
    // 4 Alt); 0 for none.
    qint16 Lock_Key_Code = 0;
    qint16 Lock_Key_Shift = 0;

    QString Main_Clock_Style = QStringLiteral("arabic numbers");
    bool Main_Clock_Show = true;
    QString Main_Logo_Path;

    bool Noti_Proc_Late_Enabled = true;
    int Noti_Proc_Late_Days = 7;
    bool Noti_Proc_Send_Enabled = true;
    bool Noti_Visit_Oncall_Enabled = true;
    int Noti_Visit_Oncall_Days = 7;
    bool Noti_Server_Note_Enabled = true;

    QString Default_Payment_Method;

    // Index 0 Saturday to 6 Friday; 1 marks a holiday.
    std::array<int, 7> Holiday_Weekdays{};
    // Holiday dates "yyyy/mm/dd" joined by ";".
    QString Holiday_List;
    // An empty start or end leaves that shift out.
    QString Work_Shift_1_Start = QStringLiteral("08:00:00");
    QString Work_Shift_1_End = QStringLiteral("16:00:00");
    QString Work_Shift_2_Start, Work_Shift_2_End, Work_Shift_3_Start, Work_Shift_3_End;

    // "0" WhatsApp, "1" bulk-SMS account, "2" e-mail.
    QString Default_Message_Method = QStringLiteral("0");
    QString Email_Server, Email_Port, Email_UN, Email_PW, Email_Template_Code, Email_From,
        Email_Subject;
    QString Bulk_SMS_Server, Bulk_SMS_UN, Bulk_SMS_PW;
    Class_My_List Message_Template_Titles, Message_Template_Texts;
    bool Auto_Messages_Enabled = false;
    QString Auto_Message_New_Patient, Auto_Message_New_Visit, Auto_Message_Appointment,
        Auto_Message_Reminder, Auto_Message_Payment;

    // Waiting-room arrivals that match no patient become patient records.
    bool Waiting_Add_New = false;
    Class_My_List Saved_Presc_Titles, Saved_Presc_Texts;

    // 0 attachments stay where they are, 1 copied into the database, 2 into Att_Copy_To.
    int Att_Place = 1;
    QString Att_Copy_To;
    QString Att_Rename_To = QStringLiteral("%PatientCompleteName%");

    // 0-9 from the profile, 10-30 from the open database's permission string.
    std::array<int, 31> Permission_Flags{};
};
