#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "read_only_folder.h"
#include "temp_data_root.h"

class Class_Patient_Info;

// The demo practice on a temporary data root, its database open and its patients loaded.
class Endo_Demo_Test : public ::testing::Test {
  protected:
    Endo_Demo_Test();
    Class_Patient_Info& Patient();
    QString PIN() const { return Pin; }
    // The patient file of the patient as stored.
    QString Stored_File() const;

    Temp_Data_Root Root;
    QString Pin;
    QString DB_ID;
};
