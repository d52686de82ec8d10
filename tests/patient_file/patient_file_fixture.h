#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "qt_print.h"
#include "temp_data_root.h"

class Class_Patient_Info;

// A practice with its logged-in user "5501" and the open local database "5502" on a
// temporary data root, the patient windows installed and every message box caught.
class Patient_File_Test : public ::testing::Test {
  protected:
    Patient_File_Test();

    // A record appended to the table (not written).
    Class_Patient_Info& Add(const QString& pin, const QString& first, const QString& father = {},
                            const QString& sur = {});
    // The record written to its file, as the program would have saved it.
    void Store(const QString& pin);
    Class_Patient_Info* Record(const QString& pin);
    // The patient file's text ("" when there is none) and the change-log lines.
    QString File_Text(const QString& pin) const;
    QStringList Change_Log() const;
    // Arabic, right to left, with the translations of a few health names and icons added.
    void Use_Arabic();
    // The files of the database folder, by name.
    QStringList DB_Files() const;

    Temp_Data_Root Root;
    // "title|text" of every message box shown.
    QStringList Boxes;
};
