// Criterion codes of the advanced search, as a hand-edited saved list could hold them: every
// code is described without a crash, and a code taken as valid becomes exactly one test
// line of a program that compiles and runs, never a statement of its own.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "core/class_my_list.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "search/module_advsearch.h"
#include "search/search_host.h"

namespace {

class Bar : public Search_Bar {
  public:
    bool Visible() const override { return Shown; }
    void Set_Visible(bool visible) override { Shown = visible; }
    int Width() const override { return Value; }
    bool Set_Width(int width) override {
        Value = width;
        return true;
    }
    int Back_Width() const override { return 100; }
    bool Shown = false;
    int Value = 0;
};

void Fill_Table() {
    if (Module_Profile::Patient_Count() > 0) return;
    const char* const names[] = {"Ann", "Bob", ""};
    for (const char* name : names) {
        Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        r.Patient_ID_First_Name = QString::fromLatin1(name);
        r.Patient_ID_Birthday = "1985";
        r.Health_Weight = "70";
        const int v = r.Add_Visit();
        r.Set_Visit_Date(v, "2024/01/10");
        r.Set_Visit_Time(v, "10:00:00");
        r.Set_Visit_Pay(v, "100");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fill_Table();
    const QString saved = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& code : Module_AdvSearch::Split_Codes(saved)) {
        (void)Module_AdvSearch::TrnsDoctor(code);
        const bool valid = Module_AdvSearch::Code_Is_Valid(code);
        const QString line = Module_AdvSearch::TrnsScript(code);
        if (valid != !line.isEmpty()) __builtin_trap();
        if (!valid) continue;
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) ||
            !line.startsWith(QLatin1String("if ")) || !line.endsWith(QLatin1String(" then")))
            __builtin_trap();
        Class_My_List found;
        Bar bar;
        const Search_Host host(found, bar);
        const Script_Error e = host.Run(Module_AdvSearch::CreateScript({code}));
        // The program runs to its end and finds at most every patient.
        if (e.Failed() || found.ListCount() > Module_Profile::Patient_Count() || bar.Shown)
            __builtin_trap();
    }
    return 0;
}
