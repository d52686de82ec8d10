#include "import_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"

using Old_Install::Codes;
using Old_Install::Lines;
using Old_Install::Put;
using Old_Install::Put_Coded;

Import_Test::Import_Test() : Practice_Test(2) {
    Old_Install::Make_Installation(Old_Root());
    Old_Install::Make_Database(Old_Root(), "DB1", "Old Clinic#2019");
}

QString Import_Test::Old_Root() const {
    return Root.File("old/");
}

QString Import_Test::Old_DB() const {
    return Old_Root() + "vostrika/DB1/";
}

void Import_Test::Make_Full_Patient(const QString& folder, Module_Old_Fun::Code_Page page) {
    const QString f = Old_DB() + folder + "/";
    const bool arabic = page == Module_Old_Fun::Code_Page::Windows_1256;
    const QString first = arabic ? QString::fromUtf8("علي") : QString::fromUtf8("Zoë");
    const QString sur = arabic ? QString::fromUtf8("حسن") : QString::fromUtf8("Müller");
    const auto c = [page](const QString& t) { return Codes(t, page); };
    Put_Coded(f + "id.kv0",
              Lines({QStringList({c(first), c("7001"), c("Old clinic"), c("Dr Old"), c("7002"),
                                  c("12/03/2015"), c("7003"), c("New clinic"), c("Dr New"),
                                  c("7004"), c("02/04/2016 10:00:00"), c("1")})
                         .join("#"),
                     c(sur) + "#" + c("Omar"), c("Zo") + "#0#" + c("Called"), "1",
                     c("0700 555") + "#" + c("evenings") + "$x#1#" + c("Cell"),
                     c("0200 555") + "#" + c("home") + "#0", c("zoe@example.com") + "#1#",
                     c("Baker") + "#0#" + c("Job"), "01/02/1980#1", c("1 High Street") + "#1#",
                     c("careful") + "#" + c("0") + "#", "C:\\pics\\zoe.jpg"}),
              page);
    Put_Coded(f + "ENDO.KV0", Old_Install::Chart(), page);
    Put_Coded(f + "TAG.KV0", Lines({"VIP", "", "Recall"}), page);
    const QString stamp =
        QStringList({c("7001"), c("Old clinic"), c("Dr Old"), c("7002"), c("01/03/2020"), c("7003"),
                     c("New clinic"), c("Dr New"), c("7004"), c("02/03/2020"), c("1")})
            .join("#");
    Put_Coded(f + "visit0.KV0",
              Lines({"05/03/2020 10:30:00#11:15:00#" + stamp, "150#" + c("cash") + "#" + c("card"),
                     c("checked") + "#" + c("1#" + c("Amoxicillin") + "$2#" + c("Ibuprofen")) +
                         "#" + c("pain"),
                     "20/03/2020 09:00:00-30", c("control"), "Filling..16", "",
                     "Crown..11#05/03/2020=12/03/2020=lab1=1=" + c("sent")}),
              page);
    Put_Coded(f + "Visit1.kv0",
              Lines({"06/03/2020 09:00:00", "0", "", "06/03/2020 15:00:00-20", c("same day"),
                     "Cleaning"}),
              page);
    Put_Coded(f + "visit3.KV0", Lines({"08/03/2020", "", c("third")}), page);
    Put(f + "visit_notes.txt", "not a visit");
    Put_Coded(f + "Deal.KV0",
              Lines({"01/01/2020", c("two parts") + "#x#-50", "Crown.11.21", "1#04/03/2019", "2500",
                     "Cleaning", "0", "300"}),
              page);
    Put_Coded(f + "Med.KV0", Lines({"1#Diabetes#x#x#x#" + c("insulin"), "", "1#Asthma"}), page);
    Put_Coded(f + "MedGI.KV0", "172#80", page);
    Put_Coded(f + "IN.KV0", " 57 ", page);
    Put_Coded(Old_Root() + "DATA/lab/lab1/LabName.KV0", "Smile Lab", page);

    // Attachments of old record 57, in the installation's shared folder.
    const QString att = Old_Root() + "vostrika/DB/Attachment/57/Attachment/";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    Put(att + "1.jpg", "entry");
    Put(att + "1-OriginalFile.t", jpeg);
    Put_Coded(att + "1-OriginalName.t", "scan.JPG", page);
    Put_Coded(att + "1-title.t", "Scan", page);
    Put_Coded(att + "1-Desct.t", "first scan", page);
    Put_Coded(att + "1-date.t", "05/03/2020", page);
    Put_Coded(att + "1-teetht.t", "11,12", page);
    Put_Coded(att + "1-teethv.t", "13", page);
    QDir().mkpath(Root.File("scans"));
    image.save(Root.File("scans/a.png"), "PNG");
    QString linked = Root.File("SCANS/A.PNG");
    Put(att + "2.png", "entry");
    Put(att + "2-OriginalFile.t", ("Path=" + linked.replace('/', '\\') + "\r\n").toLatin1());
    Put_Coded(att + "2-OriginalName.t", "a.png", page);
    Put_Coded(att + "2-title.t", "Linked", page);
    Put_Coded(att + "2-date.t", "no date", page);
    Put(att + "3.jpg", "entry");
    Put(att + "3-OriginalFile.t", "PATH=/nowhere/gone.jpg");
    Put_Coded(att + "9-title.t", "only a side file", page);
}

Module_Old_Import::Run_Result Import_Test::Run(Module_Old_Fun::Code_Page page,
                                               Module_Old_Import::Reimport answer) {
    Module_Old_Import::Run_Hooks hooks;
    bool closed = false;
    hooks.Progress = [&](const QString& text) {
        Progress << text;
        if (text == Close_After) closed = true;
    };
    hooks.Closed = [&] { return closed; };
    hooks.Ask_Reimport = [&] {
        ++Asked;
        return answer;
    };
    return Module_Old_Import::Import_Database(Old_DB(), page, hooks);
}

Class_Patient_Info* Import_Test::Record(const QString& pin) {
    return Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pin).toInt());
}

QStringList Import_Test::Imported_PINs() const {
    QStringList pins;
    const QString list = Module_IO::Read_File(Module_Old_Import::Imported_List_File(), true, true);
    // A patient begun and not finished has only its "begun" line.
    for (const QString& line : list.split('\n', Qt::SkipEmptyParts))
        if (line.trimmed().count('#') == 3) pins << line.section('#', 3, 3).trimmed();
    return pins;
}

QStringList Import_Test::Descriptions(int skip) const {
    QStringList out;
    const QStringList lines = Module_IO::Read_File(Root.File("IN_Info.KV1"), true, true)
                                  .split('\n', Qt::SkipEmptyParts)
                                  .mid(1 + skip);  // the file-type line first
    for (const QString& line : lines) out << line.section(' ', 1);
    return out;
}
