#pragma once

#include <QDate>
#include <QString>

// A demo data root made with the program's own writers: practice settings (read as the
// program reads them, so with the built-in catalogues, and the practice's laboratories),
// one user without a password and with full access, and one local database of varied
// patients (visits in date order with procedures and payments, agreements, appointments
// today and in the coming days, tags, health conditions). The same seed and day give the
// same files.
namespace Demo_Data {

struct Options {
    QString Root;  // the folder to fill; it must not hold a practice already
    int Patients = 36;
    // A folder holding the shipped files/ and lng/ (the build's data folder); copied into
    // the root. Without it the names come from a short built-in list.
    QString Shipped_Data;
    QDate Today = QDate::currentDate();
    quint32 Seed = 20260314;
    // The administrator password of the demo practice; empty keeps the installation's
    // initial one (files/install.kv1).
    QString Admin_Password;
};

struct Result {
    bool Ok = false;
    QString Error;  // what went wrong, in English
    QString User_PIN;
    QString User_Name;
    QString DB_ID;
};

// What to type at the start: the user to pick and, when the demo set one, the
// administrator password.
QString Sign_In_Line(const Result& result, const Options& options);

// Fills the root through the shared state (its data root, settings, user and open
// database are left pointing at the demo, with the patients in the table).
Result Build(const Options& options);

}  // namespace Demo_Data
