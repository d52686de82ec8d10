#pragma once

#include <QString>
#include <QStringList>

#include "legacy_import/module_old_import.h"
#include "old_install.h"
#include "practice_fixture.h"

class Class_Patient_Info;

// The demo practice (two patients) with an older installation in old/ of the data root:
// database folder DB1 ("Old Clinic"), its patient folders written by the tests.
class Import_Test : public Practice_Test {
  protected:
    Import_Test();

    // The installation root and the database folder, ending in "/".
    QString Old_Root() const;
    QString Old_DB() const;
    // A patient folder of DB1 with every kind of file: identity with a lock set by an older
    // user, chart, tags, visits 0, 1 and 3 with procedures and laboratory parts, agreements,
    // health with a gap, height and weight, and the attachments of old record number 57 (a
    // stored copy, a link, a broken link and a lone side file).
    void Make_Full_Patient(const QString& folder, Module_Old_Fun::Code_Page page);
    // The same import the window starts; the progress texts are kept.
    Module_Old_Import::Run_Result Run(
        Module_Old_Fun::Code_Page page = Module_Old_Fun::Code_Page::Windows_1252,
        Module_Old_Import::Reimport answer = Module_Old_Import::Reimport::Cancel);
    // The record of that PIN in the table.
    Class_Patient_Info* Record(const QString& pin);
    // The PINs old_import.kv1 lists as imported whole, in order.
    QStringList Imported_PINs() const;
    // The descriptions of the numbers taken after the first skip ones.
    QStringList Descriptions(int skip = 0) const;

    QStringList Progress;
    int Asked = 0;
    // Set by a test: the run stops once this progress text has been shown.
    QString Close_After;
};
