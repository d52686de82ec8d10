// Bytes as an older-generation file, read in both code pages and handed to every reader of
// the import: no crash, no half-decoded text, and the files it reads are never written.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "legacy_import/old_files/module_old_att.h"
#include "legacy_import/old_files/module_old_fun.h"
#include "legacy_import/old_files/module_old_id.h"
#include "legacy_import/old_files/module_old_patient.h"
#include "legacy_import/old_files/module_old_visits.h"
#include "patient_db/class_patient_info.h"

namespace {

using namespace Module_Old_Fun;

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    Fuzz_Check(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

QByteArray Get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Read_All(const QString& text, Code_Page page, const QString& folder) {
    Class_Patient_Info r;
    r.Reset_All();
    Module_Old_ID::Fill_Old_Identity(r, text, page);
    Fuzz_Check(r.Patient_ID_Gender == "male" || r.Patient_ID_Gender == "female");
    Fuzz_Check(QString(r.Patient_ID_Note_Title).endsWith(QLatin1Char(':')));
    (void)Module_Old_Patient::Old_Tags(text);
    (void)Module_Old_Patient::Old_Record_Number(text);
    const std::vector<Module_Old_Deal::Old_Deal> deals = Module_Old_Deal::Old_Deals(text);
    Fuzz_Check(int(deals.size()) == Module_Old_Deal::Old_Deal_Count(text));
    (void)Module_Old_Deal::Old_Deal_Note_Total(text, page);
    const QString discount = Module_Old_Deal::Old_Deal_Discount_Total(text);
    Fuzz_Check(discount == "0" || Old_Is_Number(discount));
    (void)Module_Old_Med::Old_Health(text, page);
    (void)Module_Old_Med::Old_Height(text);
    (void)Module_Old_Med::Old_Weight(text);
    const Module_Old_Visits::Old_Visit v =
        Module_Old_Visits::Read_Old_Visit(text, page, folder + "DATA/lab/");
    Fuzz_Check(v.Lock_changes == "0" || v.Lock_changes == "1");
    for (const Module_Old_Visits::Old_Proc& p : v.Procs)
        Fuzz_Check(!p.Teeth.contains(QLatin1Char('#')));
    (void)Module_Old_Visits::Old_Presc_Show_Text(text, page);
    (void)Old_YMD(text);
    (void)Old_HMS(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString at = dir.path() + QLatin1Char('/');
    static const bool made = [&] {
        QDir().mkpath(at + "DATA/lab/lab1");
        QDir().mkpath(at + "att");
        Put(at + "att/1.jpg", "entry");
        return true;
    }();
    (void)made;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString file = at + "DATA/lab/lab1/LabName.KV0";
    Put(file, bytes);
    Put(at + "att/1-OriginalFile.t", bytes);
    Put(at + "att/1-title.t", bytes);

    for (const Code_Page page : {Code_Page::Windows_1252, Code_Page::Windows_1256}) {
        const QString raw = Bytes_To_Text(bytes, page);
        Fuzz_Check(raw.size() == bytes.size());
        const QString decoded = Old_Decode_Codes(raw, page);
        Fuzz_Check(decoded == raw || decoded.size() == (raw.size() + 2) / 3);
        const QString text = Old_Read_File(file, true, page);
        Fuzz_Check(Old_Read_Field(file, 0, QString(), page) == Old_Line_At(text, 0));
        Fuzz_Check(Old_Line_Count(text) == int(Old_Lines(text).size()));
        Read_All(text, page, at);
        Read_All(raw, page, at);
        for (const Module_Old_Att::Old_Att_Entry& e :
             Module_Old_Att::Old_Att_Entries(at + "att/", page))
            Fuzz_Check(!e.Source.isEmpty());
    }
    // Only read.
    Fuzz_Check(Get(file) == bytes);
    return 0;
}
