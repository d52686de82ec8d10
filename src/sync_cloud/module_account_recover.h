#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Rebuilding an installation from the account on the vendor's service: the practice
// settings, the unique numbers, every database's info file, every user profile and every
// patient file. Everything is fetched first; then all files are written into a fresh
// folder under tmp/ and moved into the data root together, so a failure at any point
// leaves the data root as it was.
namespace Module_Account_Recover {

// One item of the service's listing: "id;kind[;...]".
struct Listed_Item {
    QString Id;
    QString Kind;  // "info", "db" or "user"
};
// The items of a listing split at "#"; empty items and items without a kind are skipped.
QList<Listed_Item> Parse_Listing(const QString& listing);

// A name the service gave that may become part of a path under the data root: not empty,
// not "." or "..", and free of "/", "\" and ":".
bool Is_Safe_Name(const QString& name);

struct Recovered_Item {
    QString Id, Kind, Text;  // Text decoded from the stored-text form
};
// What the service sent, in the order it came.
struct Recovered_Data {
    QString IN_Text;  // the unique-number file as it came ("" for "empty")
    QList<Recovered_Item> Items;
    QStringList Patients;      // decoded patient-file texts, in patient-list order
    QStringList Patient_PINs;  // the PIN each of them was asked for, in the same order
};

struct Planned_File {
    QString Path;  // below the data root: "Info.KV1", "DB/<id>/info.kv1", ...
    QString Text;  // written with one CR LF appended
};
// The files the data makes, in writing order, each path once (a later item for the same
// path replaces the earlier text): IN.KV1; per item "info" resealed into Info.KV1, "db"
// resealed into DB/<id>/info.kv1, "user" as received (less one trailing CR LF) into
// users/<id>/user_info.kv1; every whole patient text (Module_DB::Has_End_Mark) whose PIN
// (Module_DB::Patient_File_PIN) is of digits and with a db_in, resealed into
// DB/<db_in>/<pin>.kv1. Items whose names are not safe are left out, and so are patients
// damaged or without a safe name: their PINs as asked for (Patient_PINs) go to left_out.
QList<Planned_File> Plan_Files(const Recovered_Data& data, QStringList* left_out = nullptr);

// Writes every file into a fresh folder under the data root's tmp/, then moves them into
// the data root; a file it replaces is kept until all are in. "" on success; otherwise the
// failure text, with the data root as it was (folders made for the move removed again).
QString Write_Files(const QList<Planned_File>& files);

struct Progress {
    // The status text; step is false for the per-patient counts.
    std::function<void(const QString& text, bool step)> Status;
    // The pause after a status text, in seconds.
    std::function<void(double seconds)> Pause;
    // After the files were written: the PINs (as asked for) of the patients left out because
    // the server sent them damaged or without a place of their own.
    std::function<void(const QStringList& pins)> Left_Out;
};
// What the window says of those patients (English).
QString Left_Out_Text(const QStringList& pins);

// The whole recovery with the e-mail address and the authentication code as typed: "" when
// every file was written, else the failure text ("No internet connection", "error: ...").
// Nothing is written before every request has succeeded. A damaged patient is left out and
// named (Progress::Left_Out); when every patient came damaged, nothing is written.
QString Recover_Email(const QString& email, const QString& auth, const Progress& progress);

// The recovery window's pauses are multiplied by this (State().Slot; tests shorten them).
struct Recover_Timing {
    double Wait_Scale = 1.0;
};
Recover_Timing& Timing();

}  // namespace Module_Account_Recover
