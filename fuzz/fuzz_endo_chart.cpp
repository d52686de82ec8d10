// Chart texts, raw or built from arbitrary tooth records, through LoadEndo and ApplyEndo:
// no crash, every tooth drawn from its own record alone, every note inside the window.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "root_canal/chart_model.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_design.h"
#include "root_canal/endo_renderer.h"

namespace {

bool Same(const Endo_Control& a, const Endo_Control& b) {
    return a.Visible == b.Visible && a.Left == b.Left && a.Top == b.Top && a.Width == b.Width &&
           a.Height == b.Height && a.Fill == b.Fill && a.Border == b.Border && a.Fore == b.Fore &&
           a.Caption == b.Caption;
}

bool Same(const std::vector<Endo_Control>& a, const std::vector<Endo_Control>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    // Odd first byte: the bytes are the stored chart; even: decoded records joined by "#".
    const QString chart =
        (data[0] & 1) ? text : Endo_Chart::Join_Chart(text.split(QLatin1Char('#')));

    Reset_State();
    Class_Patient_Info& p = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    p.Patient_PIN = QStringLiteral("1001");
    p.Str_Endo = chart;

    Chart_Model model;
    model.LoadEndo(QStringLiteral("1001"));
    model.ApplyEndo();
    for (size_t k = 0; k < model.Teeth.size(); ++k) {
        const Endo_Tooth_Controls& got = model.Teeth[k];
        Endo_Tooth_Controls alone = model.Design[k];
        Endo_Renderer_Engine::Render_Tooth(alone, model.List1[int(k)]);
        if (!Same(got.Lines, alone.Lines) || !Same(got.Markers, alone.Markers) ||
            !Same(got.Labels, alone.Labels) || !Same({got.Note}, {alone.Note}))
            __builtin_trap();
        const Endo_Control& n = got.Note;
        if (n.Visible && (n.Left < 0 || n.Top < 0 || n.Left + n.Width > Endo_Design::Window_Width ||
                          n.Top + n.Height > Endo_Design::Window_Height))
            __builtin_trap();
    }
    return 0;
}
