#include "root_canal/chart_model.h"

#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_outline.h"

namespace {

struct Type_Row {
    const char* Type;
    QStringList Codes;
    int Lines;
};

Type_Row Type_Of(int tooth) {
    const int kind = tooth % 10;
    const bool upper = tooth < 30;
    if (upper) {
        if (kind >= 6) return {"upper molar", {"P", "MB1", "MB2", "DB1", "DB2"}, 7};
        if (kind >= 4) return {"upper premolar", {"P", "MB", "DB"}, 5};
        if (kind == 2) return {"upper lateral incisor", {"B", "P"}, 3};
        return {"upper single canal", {QString()}, 1};
    }
    if (kind >= 6) return {"lower molar", {"MB", "ML", "DB", "DL"}, 9};
    if (kind >= 4) return {"lower premolar", {"MB", "DB", "L"}, 5};
    if (kind == 3) return {"lower canine", {QString()}, 1};
    return {"lower incisor", {"B", "L"}, 3};
}

// Own note labels for 21-28 and 36-38; the others are elements of the Label_Note array.
QString Note_Name(int tooth) {
    const bool own = (tooth >= 21 && tooth <= 28) || (tooth >= 36 && tooth <= 38);
    return own ? QStringLiteral("Label_Note_%1").arg(tooth)
               : QStringLiteral("Label_Note(%1)").arg(tooth);
}

Endo_Tooth_Controls Design_Controls(const Endo_Outline::Chart_Tooth& at) {
    Endo_Tooth_Controls t;
    t.Tooth = at.Number;
    const Type_Row row = Type_Of(at.Number);
    t.Type = QString::fromLatin1(row.Type);
    t.Codes = row.Codes;
    const QPoint centre = at.Centre.toPoint();
    const bool upper = at.Number < 30;
    const int n = int(row.Codes.size());
    for (int i = 0; i < n; ++i) {
        const QString suffix = row.Codes[i].isEmpty()
                                   ? QString::number(at.Number)
                                   : QStringLiteral("%1_%2").arg(at.Number).arg(row.Codes[i]);
        Endo_Control marker;
        marker.Name = QStringLiteral("Shape_") + suffix;
        marker.Pos = centre + QPoint((2 * i - (n - 1)) * 5 - 4, -4);
        Endo_Control label;
        label.Name = QStringLiteral("Label_") + suffix;
        label.Pos = marker.Pos + QPoint(0, upper ? -14 : 10);
        t.Markers.push_back(marker);
        t.Labels.push_back(label);
    }
    if (t.Type == QLatin1String("upper molar")) {
        // MB2 stands level with MB1 at design; renderers move it for some counts.
        t.Markers[2].Pos.setY(t.Markers[1].Pos.y());
        t.Labels[2].Pos.setY(t.Labels[1].Pos.y());
    }
    for (int i = 0; i < row.Lines; ++i) {
        Endo_Control line;
        line.Name = row.Lines == 1 ? QStringLiteral("Shape_C_%1").arg(at.Number)
                                   : QStringLiteral("Shape_C_%1(%2)").arg(at.Number).arg(i);
        line.Pos = centre;
        t.Lines.push_back(line);
    }
    t.Note.Name = Note_Name(at.Number);
    t.Note.Pos = centre + QPoint(-20, upper ? -34 : 26);
    return t;
}

}  // namespace

Endo_Control* Endo_Tooth_Controls::Marker(const QString& code) {
    const int i = int(Codes.indexOf(code));
    return i < 0 ? nullptr : &Markers[size_t(i)];
}

Endo_Control* Endo_Tooth_Controls::Label(const QString& code) {
    const int i = int(Codes.indexOf(code));
    return i < 0 ? nullptr : &Labels[size_t(i)];
}

std::array<Endo_Renderer, 32> Endo_Renderers() {
    return {};
}

Chart_Model::Chart_Model() : Renderers(Endo_Renderers()) {
    for (int k = 0; k < Endo_Chart::Slot_Count; ++k) List1 << QString();
    const std::vector<Endo_Outline::Chart_Tooth> outline = Endo_Outline::Chart_Teeth();
    for (int k = 0; k < Endo_Chart::Slot_Count; ++k)
        for (const Endo_Outline::Chart_Tooth& at : outline)
            if (at.Number == Endo_Chart::Tooth_Of_Slot(k)) Teeth.push_back(Design_Controls(at));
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

void Chart_Model::Reset_Tooth(Endo_Tooth_Controls& t) {
    for (Endo_Control& c : t.Markers) c.Visible = false;
    for (Endo_Control& c : t.Labels) c.Visible = false;
    for (Endo_Control& c : t.Lines) c.Visible = false;
    t.Note.Visible = false;
    if (t.Type == QLatin1String("upper molar")) {
        t.Marker(QStringLiteral("MB2"))->Pos.setY(t.Marker(QStringLiteral("MB1"))->Pos.y());
        t.Label(QStringLiteral("MB2"))->Pos.setY(t.Label(QStringLiteral("MB1"))->Pos.y());
    }
}

void Chart_Model::ApplyEndo() {
    Shown_Picture = Endo_Chart::Background_Code;
    for (Endo_Tooth_Controls& t : Teeth) Reset_Tooth(t);
    // Slots 0 to 23 in order, then the lower left from 38 back to 31.
    auto draw = [this](int slot) {
        if (Renderers[size_t(slot)])
            Renderers[size_t(slot)](*this, Teeth[size_t(slot)], List1[slot]);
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
    const int index = Module_Profile::Patient_Index_By_PIN(Patient_PIN).toInt();
    Class_Patient_Info* record = index >= 0 ? Module_Profile::Patient(index) : nullptr;
    if (!record) {
        // The patient went away while the chart was open (a server change): writing to
        // whatever record stands there now would give the chart to someone else.
        out.Message = Module_LNG::Translate(
            QStringLiteral("This patient is no longer in the database. The chart was not saved."));
        return out;
    }
    const QString before = record->Str_Endo;
    record->Str_Endo = Chart_Text();
    const Module_DB::Save_Result result =
        Module_DB::Write_Patient_File(Patient_PIN, true, QStringLiteral("endo_chart_change"));
    if (result == Module_DB::Save_Result::Stored) {
        out.Saved = true;
        return out;
    }
    // The writer may have read the record again: look it up afresh before putting it back.
    const int again = Module_Profile::Patient_Index_By_PIN(Patient_PIN).toInt();
    if (again >= 0)
        if (Class_Patient_Info* r = Module_Profile::Patient(again)) r->Str_Endo = before;
    const QString why = Module_DB::Save_Failure_Text(result);
    if (!why.isEmpty()) out.Message = Module_LNG::Translate(why);
    return out;
}
