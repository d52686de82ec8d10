#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include "modal_script.h"
#include "temp_data_root.h"

class Class_Patient_Info;

// A practice on a temporary data root: the built-in pictures, one open local database
// (the demo's, with its patients, built for the day given: their visits lie before it and
// their appointments on it and the days after), the built-in procedures and the
// laboratories given. The folders' fixtures fill the launchers of the windows they test.
class Practice_Test : public ::testing::Test {
  protected:
    explicit Practice_Test(int demo_patients = 0, const QDate& demo_day = QDate::currentDate());
    ~Practice_Test() override;

    // Replaces the laboratories in memory: names with ids "L1", "L2", ...
    void Set_Labs(const QStringList& names);
    // A new patient in the table (not yet saved), with one visit; its index.
    int Add_Patient(const QString& pin, const QString& first_name, const QString& visit_date);
    // Appends a procedure to visit 0 of the patient; the laboratory values by name.
    void Add_Proc(int patient, const QString& name, const QString& teeth = QString(),
                  const QString& send = QString(), const QString& recieve = QString(),
                  const QString& done = QString(), const QString& done_date = QString(),
                  const QString& lab_id = QString(), const QString& lab_name = QString(),
                  const QString& lab_proc = QString(), const QString& price = QString(),
                  const QString& payed = QString(), const QString& note = QString());
    Class_Patient_Info& Patient(int index);
    QString Info_File() const;
    // Lines of the change log with the reason.
    int Change_Log_Lines(const QString& reason) const;
    // Loads a right-to-left language with these English texts and their translations.
    void Use_Language(const QStringList& pairs);

    Temp_Data_Root Root;
    Modal_Script Script;
    QStringList Plain;
};
