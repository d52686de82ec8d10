/*
 * Builds a demo practice of four patients in a temporary folder and gives the tests its first
 * patient, both as loaded in memory and as stored on disk.
 */
#include "endo_fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_profile.h"

Endo_Demo_Test::Endo_Demo_Test() {
    Demo_Data::Options o;
    o.Root = Root.Path();
    o.Patients = 4;
    o.Shipped_Data = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
    // A fixed day keeps the demo data from depending on when the test runs.
    o.Today = QDate(2026, 3, 14);
    const Demo_Data::Result r = Demo_Data::Build(o);
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    DB_ID = r.DB_ID;
    Pin = Module_Profile::Patient(0)->Patient_PIN;
}

// Looks the record up by PIN on each call, so it needs a loaded patient that still has the PIN
// taken in the constructor.
Class_Patient_Info& Endo_Demo_Test::Patient() {
    return *Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(Pin).toInt());
}

QString Endo_Demo_Test::Stored_File() const {
    return Module_IO::Read_File(Root.File("DB/" + DB_ID + "/" + Pin + ".kv1"), true, true);
}
