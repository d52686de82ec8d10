#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A stand-in for the vendor's web service: a real HTTP server on 127.0.0.1 (a free port)
// that keeps the account's data in memory and answers every page the program calls with
// the service's replies. Pages below "ServerFunctions/2_post/" are named by the rest of
// their path ("UploadUserInfo.php", "waiting/waiting_get_list.php", "recover/Get_IN.php");
// any other path by its path without the leading "/" ("ServerFunctions/2/Backup_Upload_DBR.php").
// Every request is recorded as it arrived, so a test asserts on what was sent.
class Web_Service_Double {
  public:
    struct File_Part {
        QString Field;
        QString File_Name;
        QByteArray Bytes;
    };
    struct Request {
        QString Method;
        QString Path;  // "/ServerFunctions/2_post/UploadUserInfo.php"
        QString Page;  // "UploadUserInfo.php"
        // Decoded pairs in the order sent: the address's query and the form body.
        QList<QPair<QString, QString>> Query;
        QList<QPair<QString, QString>> Form;
        QByteArray Body;                 // the body as it came (empty for multipart)
        QMap<QString, QString> Headers;  // names in lower case
        QList<File_Part> Files;          // multipart file fields
        bool Cut = false;                // closed by Cut_Body_On before its body had come
        // First value of the key in the form, else in the query; "" when absent.
        QString Value(const QString& key) const;
        bool Has(const QString& key) const;
        QStringList Form_Keys() const;
        QStringList Query_Keys() const;
    };

    struct Patient_File {
        QString DB_In, PIN, Text, Server_Mark, Local_Mark;
    };
    struct Note {
        QString DB_In, Related_Vostid, Related_DB_In, PIN, Value;
    };
    struct Waiting_Entry {
        QString Id, Kind, Data, Since, Note;  // Data: New_Person_Data or the PIN
    };
    struct Backup {
        QString Name, Date;
        QByteArray Bytes;
        qint64 Listed_Size = -1;  // the size the list reports; -1: the bytes' size
    };
    struct Cloud_Item {
        QString Key, File_Name, Date, Title;
        qint64 Size = 0;
    };
    struct Link {
        QString Kind, Target, Lifetime, Title, Url;  // Kind: "att", "upload", "download"
    };
    // Everything the service keeps. Defaults are one account with one upload password.
    struct Service_State {
        QString Vostid = QStringLiteral("1000");
        QString Upload_PW = QStringLiteral("up-1");
        QString W_PW = QStringLiteral("room-1");
        QString Login_PW;
        QString Email = QStringLiteral("owner@example.com");
        QString Auth_Code = QStringLiteral("A1B2C3");
        QString Time_Zone;
        QString Info_File;                 // the practice settings file, as uploaded
        QString IN_File;                   // the unique-number file, for a recovery
        QMap<QString, QString> Users;      // PIN -> profile text
        QMap<QString, QString> Databases;  // database id -> info text
        QList<Patient_File> Patients;      // patient files of the account's databases
        QList<Patient_File> Related_Patients;
        QList<Note> Notes;
        QList<Waiting_Entry> Waiting;
        QString Waiting_Message;
        QList<Backup> Backups;
        QList<Cloud_Item> Cloud;
        QMap<QString, QByteArray> Attachments;  // att_in -> bytes
        QList<Link> Links;
        QString Library_Catalogue;                // library_get_list.php's reply
        QMap<QString, QByteArray> Library_Files;  // fn ("<item>.b64") -> cover bytes
        // Item name -> digital-document container, the download page library/files/<item>.
        QMap<QString, QByteArray> Library_Documents;
        QStringList Error_Reports;  // decoded
        QStringList Auth_Mails;     // addresses a code was sent to
        int Counter = 0;            // for marks, passwords and links
    };

    Web_Service_Double();
    ~Web_Service_Double();
    Web_Service_Double(const Web_Service_Double&) = delete;
    Web_Service_Double& operator=(const Web_Service_Double&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>/": the base address the program's settings point at.
    QString Base_Url() const;
    // Points the practice settings' server address here.
    void Use_As_Server() const;

    Service_State Snapshot() const;
    void Edit(const std::function<void(Service_State&)>& change);

    QList<Request> Requests() const;
    QList<Request> Requests_To(const QString& page) const;
    // The last request; an empty one when none came.
    Request Last() const;
    int Count() const;
    void Clear_Requests();

    // Every request to the page gets this status and body until Clear_Replies.
    void Set_Reply(const QString& page, int status, const QByteArray& body);
    // Only the n-th request to the page from now on (1 for the next) gets this status and
    // body; the others are served as usual. Cleared by Clear_Replies too.
    void Set_Reply_On(const QString& page, int n, int status, const QByteArray& body);
    void Clear_Replies();
    // The n-th request to the page from now on (1 for the next) is served, so the service
    // holds what it sent, but its answer waits until Release_Held: an upload the service has
    // taken while the program still waits for it. Wait_Held waits up to ms for that request.
    void Hold_Reply_On(const QString& page, int n);
    bool Wait_Held(int ms);
    void Release_Held();
    // Requests are read and recorded but never answered while this is on.
    void Set_Never_Answer(bool on);
    // The n-th request to the page from now on (1 for the next) is recorded without its
    // body (Cut), part of the body is read, and the connection is closed: a transfer cut off
    // mid-body, which the service never takes and never answers.
    void Cut_Body_On(const QString& page, int n);

  private:
    struct Impl;
    std::unique_ptr<Impl> D;
};
