#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "temp_data_root.h"

class Class_Patient_Info;

// A practice with its open local database on a temporary data root (the patient database
// fixture's, its clock fixed at 2026/03/14), plain messages caught.
class Search_Test : public ::testing::Test {
  protected:
    Search_Test();
    ~Search_Test() override;

    // A record appended to the table, not yet written.
    Class_Patient_Info& Add(const QString& pin);
    // Writes every record of the table and reads the database folder back with the reader.
    void Store_And_Reload();
    // Arabic, right to left, with these English texts and their translations added.
    void Use_Arabic(const QStringList& pairs);

    Temp_Data_Root Root;
    QStringList Plain;
};
