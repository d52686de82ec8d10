#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

// One drawn control of the chart: a canal marker, its label, a canal line or a note label.
struct Endo_Control {
    QString Name;
    bool Visible = false;
    // Place and size on the chart window, in pixels.
    float Left = 0, Top = 0, Width = 0, Height = 0;
    // Colours as 0x00BBGGRR values.
    qint64 Fill = 16777215;
    qint64 Border = 8421504;
    qint64 Fore = 0;
    QString Caption;

    QRectF Rect() const { return {Left, Top, Width, Height}; }
};

// The controls of one tooth, with their design places.
struct Endo_Tooth_Controls {
    int Tooth = 0;
    // "upper molar", "upper premolar", "upper lateral incisor", "upper single canal",
    // "lower molar", "lower premolar", "lower canine", "lower incisor".
    QString Type;
    // Canal codes of the markers and labels, in the same order ("" for a single canal).
    QStringList Codes;
    // Canal dots, indexed as the dot set of the tooth.
    std::vector<Endo_Control> Markers;
    std::vector<Endo_Control> Labels;
    std::vector<Endo_Control> Lines;
    Endo_Control Note;
    // Notes of the right half of the chart read from the tooth outwards, so left-aligned.
    bool Note_Left_Aligned = false;
    // Pixel size of the note's font.
    int Note_Font_Px = 12;

    // nullptr when the tooth has no canal of that code.
    Endo_Control* Marker(const QString& code);
    Endo_Control* Label(const QString& code);
};

class Chart_Model;
// Draws one tooth from its decoded record: shows and fills only that tooth's controls.
using Endo_Renderer =
    std::function<void(Chart_Model& chart, Endo_Tooth_Controls& tooth, const QString& record)>;
// The chart's own renderer of a tooth. Its drawing depends on the tooth's record alone, so
// the chart keeps what it drew and draws a tooth again only when its record has changed.
struct Endo_Tooth_Renderer {
    void (*Load)(Chart_Model& chart, const QString& record);
    void operator()(Chart_Model& chart, Endo_Tooth_Controls&, const QString& record) const {
        Load(chart, record);
    }
};

// The open chart: 32 decoded tooth records (the slot list), the patient they belong to, the
// controls of every tooth and the hover state.
class Chart_Model {
  public:
    Chart_Model();

    // The slot list, always 32 entries in chart slot order.
    QStringList List1;
    // The patient's PIN as given to LoadEndo; Save looks the record up by it again.
    QString Patient_PIN;
    // Controls by chart slot, and their design state every redraw starts from.
    std::vector<Endo_Tooth_Controls> Teeth;
    const std::vector<Endo_Tooth_Controls> Design;
    // One renderer per chart slot; an empty entry draws nothing.
    std::array<Endo_Renderer, 32> Renderers;

    // The picture the chart shows: a tooth number (highlighted) or 71 (resting).
    int Shown_Picture = 71;
    // Code under the pointer: a tooth number, "71" on the background, "-1" outside the map.
    QString Hover_Code;
    bool Hand_Pointer = false;

    // Fills the slot list from the chart of the patient with that PIN (empty PIN, or a
    // patient not in the table: an empty chart), then redraws.
    void LoadEndo(const QString& pin);
    // Puts every tooth back to its design state (hidden, design places and colours, empty
    // captions), so a drawing depends on its record alone, and hands each slot to its
    // renderer.
    void ApplyEndo();
    // The pointer over a colour-map pixel.
    void Hover(qint64 pixel);
    // Empties the slot of the tooth of that code (nothing for any other code) and redraws.
    void Clear(const QString& code);
    // The chart text of the slot list.
    QString Chart_Text() const;

    struct Save_Outcome {
        bool Saved = false;
        // What to tell the user when not saved; "" when it was already shown.
        QString Message;
    };
    // Stores the chart in the record of Patient_PIN through the one save path (the lock,
    // the write with the reason "endo_chart_change", the record read back on failure). A
    // patient no longer in the table is not written.
    Save_Outcome Save();

    Endo_Tooth_Controls& Tooth(int tooth);

  private:
    // What the chart's own renderer drew for each slot, and from which record.
    struct Drawn_Tooth {
        bool Valid = false;
        QString Record;
        Endo_Tooth_Controls Controls;
    };
    std::array<Drawn_Tooth, 32> Drawn;
};

// The renderers of the 32 teeth by chart slot.
std::array<Endo_Renderer, 32> Endo_Renderers();
