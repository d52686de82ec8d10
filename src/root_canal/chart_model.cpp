#include "root_canal/chart_model.h"

#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_design.h"

Endo_Control* Endo_Tooth_Controls::Marker(const QString& code) {
    const int i = int(Codes.indexOf(code));
    return i < 0 ? nullptr : &Markers[size_t(i)];
}

Endo_Control* Endo_Tooth_Controls::Label(const QString& code) {
    const int i = int(Codes.indexOf(code));
    return i < 0 ? nullptr : &Labels[size_t(i)];
}

namespace {

std::vector<Endo_Tooth_Controls> Design_Teeth() {
    std::vector<Endo_Tooth_Controls> teeth;
    for (int k = 0; k < Endo_Chart::Slot_Count; ++k)
        teeth.push_back(Endo_Design::Design_Tooth(Endo_Chart::Tooth_Of_Slot(k)));
    return teeth;
}

}  // namespace

Chart_Model::Chart_Model() : Teeth(Design_Teeth()), Design(Teeth), Renderers(Endo_Renderers()) {
    for (int k = 0; k < Endo_Chart::Slot_Count; ++k) List1 << QString();
}

Endo_Tooth_Controls& Chart_Model::Tooth(int tooth) {
    return Teeth[size_t(Endo_Chart::Slot_Of_Tooth(tooth))];
}

void Chart_Model::LoadEndo(const QString& pin) {
    Patient_PIN = pin;
    QString chart;
    if (!pin.isEmpty()) {
        const int index = Module_Profile::Patient_Index_By_PIN(pin).toInt();
        if (index >= 0)
            if (Class_Patient_Info* record = Module_Profile::Patient(index))
                chart = record->Str_Endo;
    }
    List1 = Endo_Chart::Split_Chart(chart);
    ApplyEndo();
}

void Chart_Model::ApplyEndo() {
    Shown_Picture = Endo_Chart::Background_Code;
    // A tooth the chart's own renderer drew from the same record gets that drawing back in
    // place of its design state, and is not drawn again.
    std::array<bool, 32> kept{};
    for (size_t slot = 0; slot < Teeth.size(); ++slot) {
        const Drawn_Tooth& drawn = Drawn[slot];
        kept[slot] = drawn.Valid && Renderers[slot].target<Endo_Tooth_Renderer>() &&
                     drawn.Record == List1[int(slot)];
        Teeth[slot] = kept[slot] ? drawn.Controls : Design[slot];
    }
    // Slots 0 to 23 in order, then the lower left from 38 back to 31.
    auto draw = [this, &kept](int slot) {
        const size_t k = size_t(slot);
        if (kept[k] || !Renderers[k]) return;
        Renderers[k](*this, Teeth[k], List1[slot]);
        Drawn[k].Valid = Renderers[k].target<Endo_Tooth_Renderer>() != nullptr;
        if (Drawn[k].Valid) {
            Drawn[k].Record = List1[slot];
            Drawn[k].Controls = Teeth[k];
        }
    };
    for (int slot = 0; slot < 24; ++slot) draw(slot);
    for (int slot = 31; slot >= 24; --slot) draw(slot);
}

void Chart_Model::Hover(qint64 pixel) {
    Hover_Code = Endo_Chart::Hover_Code(pixel);
    const int value = Hover_Code.toInt();
    if (Endo_Chart::Slot_Of_Code(Hover_Code) >= 0 || Hover_Code == QLatin1String("71"))
        Shown_Picture = value;
    Hand_Pointer = Hover_Code != QLatin1String("71") && Hover_Code != QLatin1String("-1");
}

void Chart_Model::Clear(const QString& code) {
    const int slot = Endo_Chart::Slot_Of_Code(code);
    if (slot >= 0) List1[slot].clear();
    ApplyEndo();
}

QString Chart_Model::Chart_Text() const {
    return Endo_Chart::Join_Chart(List1);
}

Chart_Model::Save_Outcome Chart_Model::Save() {
    Save_Outcome out;
    if (Module_Profile::Patient_Index_By_PIN(Patient_PIN) == QLatin1String("-1")) {
        // The patient went away while the chart was open (a server change): writing to
        // whatever record stands there now would give the chart to someone else.
        out.Message = Module_LNG::Translate(
            QStringLiteral("This patient is no longer in the database. The chart was not saved."));
        return out;
    }
    const QString chart = Chart_Text();
    // The one save path shows why a save did not go through.
    out.Saved =
        Module_Profile::Save_Patient_Change(Patient_PIN, QStringLiteral("endo_chart_change"),
                                            [&chart](Class_Patient_Info& r) {
                                                r.Str_Endo = chart;
                                                return true;
                                            }) == Module_Profile::Change_Result::Saved;
    return out;
}
