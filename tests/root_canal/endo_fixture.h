#pragma once

#include <gtest/gtest.h>

#include <QString>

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

// A folder no file can be written into while it lives: read-only for an ordinary user; for
// root, which ignores permissions, the folder is moved aside and a plain file stands in its
// place. Put back as it was afterwards.
class Read_Only_Folder {
  public:
    explicit Read_Only_Folder(const QString& folder);
    ~Read_Only_Folder();
    Read_Only_Folder(const Read_Only_Folder&) = delete;
    Read_Only_Folder& operator=(const Read_Only_Folder&) = delete;

  private:
    QString Folder;
    bool Moved = false;
};
