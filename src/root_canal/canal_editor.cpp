/*
 * Runs the canal editors from data: constant tables say which rows a tooth can have, how each
 * canal count captions them and in what order they are stored, and one model works on the table it
 * is given. Set_Tooth applies a tooth's defaults and then parses its record into Rows; Record
 * turns the rows back into text, which Save puts into the slot list. A record reads
 * count$entries$note, with entries parted by @ and each holding length;colour;taper. Reading and
 * writing share the tables' Record_Order, so they stay in step.
 */
#include "root_canal/canal_editor.h"

#include "core/module_base64.h"
#include "core/module_lng.h"

using Module_LNG::Translate;

namespace {

using Shown = QList<QPair<QString, QString>>;

// A row name is a storage place, not the canal it is captioned as: with four canals, row DB reads
// MB2 and row DB2 reads DB. P is shown last but recorded first. Changing a Record_Order would load
// saved values into other rows.
Canal_Editor_Table Molar_Up() {
    Canal_Editor_Table t;
    t.Form_Name = QStringLiteral("Form_Patient_Endo_Molar_Up");
    t.Rows = {{"MB", "mb:", true},
              {"DB", "db:", false},
              {"DB2", "P:", true},
              {"DB3", "P:", true},
              {"P", "P:", true}};
    t.Layouts = {
        {"1 - One central canal", Shown{{"MB", "Central:"}}, {"MB"}},
        {"2 - Two canals: Buccal and Palatal",
         Shown{{"MB", "Buccal:"}, {"DB", "Palatal:"}},
         {"DB", "MB"}},
        {"3 - Three canals: MB, DB and Palatal",
         Shown{{"MB", "MB:"}, {"DB", "DB:"}, {"P", "Palatal:"}},
         {"P", "MB", "DB"}},
        {"4 - Four canals: MB, MB2, DB and Palatal",
         Shown{{"MB", "MB:"}, {"DB", "MB2:"}, {"DB2", "DB:"}, {"P", "Palatal:"}},
         {"P", "MB", "DB", "DB2"}},
        {"5 - Five canals: MB1, MB2, DB1, DB2 and Palatal",
         Shown{{"MB", "MB:"}, {"DB", "MB2:"}, {"DB2", "DB1:"}, {"DB3", "DB2:"}, {"P", "Palatal:"}},
         {"P", "MB", "DB", "DB2", "DB3"}},
    };
    // Tooth, title, slot, highest count, default count. The slot must match the chart's slot order
    // (26 is slot 13), and the highest count must have a layout, or TotalCanals leaves the old
    // list in place.
    t.Teeth = {{18, "Maxillary third molar - Right", 0, 5, 3},
               {17, "Maxillary second molar - Right", 1, 5, 3},
               {16, "Maxillary first molar - Right", 2, 5, 3},
               {26, "Maxillary first molar - Left", 13, 5, 3},
               {27, "Maxillary second molar - Left", 14, 5, 3},
               {28, "Maxillary third molar - Left", 15, 5, 3}};
    return t;
}

Canal_Editor_Table Premolar() {
    Canal_Editor_Table t;
    t.Form_Name = QStringLiteral("Form_Patient_Endo_Premolar");
    // Layout captions say Palatal; ShowCanal swaps in Lingual for the lower teeth.
    t.Jaw_Caption = true;
    t.Rows = {{"MB", "mb:", true}, {"DB", "db:", false}, {"P", "P:", true}};
    t.Layouts = {
        {"1 - One central canal", Shown{{"MB", "Central:"}}, {"MB"}},
        {"2 - Two canals: Buccal and Palatal/Lingual",
         Shown{{"MB", "Buccal:"}, {"DB", "Palatal:"}},
         {"DB", "MB"}},
        {"3 - Three canals: MB, DB and Palatal/Lingual",
         Shown{{"MB", "MB:"}, {"DB", "DB:"}, {"P", "Palatal:"}},
         {"P", "MB", "DB"}},
    };
    t.Teeth = {{12, "Maxillary lateral incisor - Right", 6, 2, 2},
               {14, "Maxillary first premolar - Right", 4, 3, 3},
               {15, "Maxillary second premolar - Right", 3, 3, 3},
               {22, "Maxillary lateral incisor - Left", 9, 2, 2},
               {24, "Maxillary first premolar - Left", 11, 3, 3},
               {25, "Maxillary second premolar - Left", 12, 3, 3},
               {31, "Mandibular first incisor - Left", 24, 2, 2},
               {32, "Mandibular second incisor - Left", 25, 2, 2},
               {34, "Mandibular first premolar - Left", 27, 3, 3},
               {35, "Mandibular second premolar - Left", 28, 3, 3},
               {41, "Mandibular first incisor - Right", 23, 2, 2},
               {42, "Mandibular second incisor - Right", 22, 2, 2},
               {44, "Mandibular first premolar - Right", 20, 3, 2},
               {45, "Mandibular second premolar - Right", 19, 3, 2}};
    return t;
}

Canal_Editor_Table One() {
    Canal_Editor_Table t;
    t.Form_Name = QStringLiteral("Form_Patient_Endo_One");
    // Count_Items stays empty here, so ShowCanal selects layout 0 without looking for a list
    // entry. The layout is still needed, because Record takes its row order from it.
    t.Count_List = false;
    t.Rows = {{"L", "Length:", true}};
    t.Layouts = {{QString(), Shown{{"L", "Length:"}}, {"L"}}};
    t.Teeth = {{11, "Maxillary central incisor - Right", 7, 1, 1},
               {21, "Maxillary central incisor - Left", 8, 1, 1},
               {13, "Maxillary canine - Right", 5, 1, 1},
               {23, "Maxillary canine - Left", 10, 1, 1},
               {33, "Mandibular canine - Left", 26, 1, 1},
               {43, "Mandibular canine - Right", 21, 1, 1}};
    return t;
}

Canal_Editor_Table Molar_Down() {
    Canal_Editor_Table t;
    t.Form_Name = QStringLiteral("Form_Patient_Endo_Molar_Down");
    t.Rows = {{"MB", "mb:", true}, {"DB", "db:", true}, {"DB2", "P:", true}, {"DB3", "P:", true}};
    // With four canals the last two change places between screen and record: DB3 (DL) is stored
    // third and DB2 (DB) fourth.
    t.Layouts = {
        {"1 - One central canal", Shown{{"MB", "Central:"}}, {"MB"}},
        {"2 - Two canals: Mesial and Distal",
         Shown{{"MB", "Mesial:"}, {"DB", "Distal:"}},
         {"MB", "DB"}},
        {"3 - Three canals: MB, ML and Distal",
         Shown{{"MB", "MB:"}, {"DB", "ML:"}, {"DB2", "Distal:"}},
         {"MB", "DB", "DB2"}},
        {"4 - Four canals: MB, ML, DB and DL",
         Shown{{"MB", "MB:"}, {"DB", "ML:"}, {"DB2", "DB:"}, {"DB3", "DL:"}},
         {"MB", "DB", "DB3", "DB2"}},
    };
    t.Teeth = {{36, "Mandiblar first molar - Left", 29, 4, 3},
               {37, "Mandiblar second molar - Left", 30, 4, 3},
               {38, "Mandiblar third molar - Left", 31, 4, 3},
               {46, "Mandiblar first molar - Right", 18, 4, 3},
               {47, "Mandiblar second molar - Right", 17, 4, 3},
               {48, "Mandiblar third molar - Right", 16, 4, 3}};
    return t;
}

}  // namespace

// The tables are built on the first call and live until the program ends; the model needs that, as
// it keeps a reference and no copy. None gives an empty table, on which a model has no rows and
// finds no tooth.
const Canal_Editor_Table& Editor_Table(Endo_Chart::Editor_Kind kind) {
    static const Canal_Editor_Table molar_up = Molar_Up(), premolar = Premolar(), one = One(),
                                    molar_down = Molar_Down(), none{};
    switch (kind) {
        case Endo_Chart::Editor_Kind::Molar_Up:
            return molar_up;
        case Endo_Chart::Editor_Kind::Premolar:
            return premolar;
        case Endo_Chart::Editor_Kind::One:
            return one;
        case Endo_Chart::Editor_Kind::Molar_Down:
            return molar_down;
        case Endo_Chart::Editor_Kind::None:
            break;
    }
    return none;
}

// Rows gets one entry per table row in the same order, so an index from Row_Index fits both lists.
Canal_Editor_Model::Canal_Editor_Model(const Canal_Editor_Table& table) : Table(table) {
    for (const Canal_Row_Def& def : Table.Rows) {
        Canal_Row_Values row;
        row.Caption = def.Design_Caption;
        Rows << row;
    }
    // The full count list at load; a tooth's own list replaces it.
    for (const Count_Layout& layout : Table.Layouts)
        if (Table.Count_List) Count_Items << Translate(layout.Item);
}

int Canal_Editor_Model::Row_Index(const QString& name) const {
    for (int i = 0; i < Table.Rows.size(); ++i)
        if (Table.Rows[i].Name == name) return i;
    return -1;
}

Canal_Row_Values* Canal_Editor_Model::Row(const QString& name) {
    const int i = Row_Index(name);
    return i < 0 ? nullptr : &Rows[i];
}

// Takes the plain digits of a layout number: "3" keeps the first three entries, while a text
// without a layout leaves the list as it was. Selected is not touched.
void Canal_Editor_Model::TotalCanals(const QString& m) {
    for (int n = 1; n <= Table.Layouts.size(); ++n) {
        if (m != QString::number(n)) continue;
        Count_Items.clear();
        if (Table.Count_List)
            for (int i = 0; i < n; ++i) Count_Items << Translate(Table.Layouts[i].Item);
        return;
    }
}

void Canal_Editor_Model::ShowCanal(const QString& n) {
    for (Canal_Row_Values& row : Rows) row.Visible = false;
    for (int count = 1; count <= Table.Layouts.size(); ++count) {
        if (n != QString::number(count)) continue;
        for (const auto& [name, caption] : Table.Layouts[count - 1].Shown) {
            // Each name in a layout must be a row of the same table, as the pointer is not tested.
            Canal_Row_Values* row = Row(name);
            row->Visible = true;
            QString text = caption;
            if (Table.Jaw_Caption && caption == QLatin1String("Palatal:")) {
                // The first digit is the quadrant: 45 gives 4, a lower tooth, and Lingual; 15
                // gives 1 and keeps Palatal. The test compares the untranslated caption, so it
                // must come before Translate.
                const QChar jaw = Tooth_ID.isEmpty() ? QChar() : Tooth_ID[0];
                if (jaw == QLatin1Char('3') || jaw == QLatin1Char('4'))
                    text = QStringLiteral("Lingual:");
                else if (jaw != QLatin1Char('1') && jaw != QLatin1Char('2'))
                    continue;  // keeps the caption it had
            }
            row->Caption = Translate(text);
        }
        // The selection moves only to an entry the list holds: count 5 with three entries shows
        // its rows but leaves Selected alone.
        if (!Table.Count_List || count - 1 < Count_Items.size()) Selected = count - 1;
        return;
    }
}

void Canal_Editor_Model::Set_Tooth(const QString& tooth, const QStringList& slot_list) {
    Tooth_ID = tooth;
    for (Canal_Row_Values& row : Rows) row.Visible = false;
    Current = nullptr;
    for (const Editor_Tooth& t : Table.Teeth)
        if (tooth == QString::number(t.Tooth)) Current = &t;
    // For an unknown tooth, title and slot keep their old values; the null Current is what stops
    // Save from writing into that old slot.
    if (!Current) return;
    Title = Translate(Current->Title);
    Slot_Index = Current->Slot;
    // The list is cut to this tooth first, because ShowCanal selects only what the list holds.
    // These defaults stand when a return below is taken.
    TotalCanals(QString::number(Current->Highest));
    ShowCanal(QString::number(Current->Default_Count));

    const QString record = Slot_Index < slot_list.size() ? slot_list[Slot_Index] : QString();
    const QStringList parts = Endo_Chart::Split_Parts(record, QLatin1Char('$'));
    if (parts.isEmpty()) return;
    // Only the exact digits of a count this tooth can have; "03", " 3" or a count above
    // the tooth's highest open as an empty slot.
    int count = 0;
    for (int n = 1; n <= Current->Highest; ++n)
        if (parts[0] == QString::number(n)) count = n;
    if (count == 0) return;

    QStringList entries;
    if (parts.size() > 1)
        entries = count == 1 ? QStringList{parts[1]}
                             : Endo_Chart::Split_Parts(parts[1], QLatin1Char('@'));
    const QStringList& order = Table.Layouts[count - 1].Record_Order;
    // Entry k belongs to the row at place k of the record order: for an upper molar with three
    // canals the entries fill P, MB and DB. Surplus entries are ignored, and missing ones leave
    // their rows untouched.
    for (int k = 0; k < entries.size() && k < count; ++k) {
        Canal_Row_Values* row = Row(order[k]);
        const QStringList fields = Endo_Chart::Split_Parts(entries[k], QLatin1Char(';'));
        if (fields.size() > 0) row->Length = fields[0];
        if (fields.size() > 1) {
            bool ok = false;
            const qint64 colour = fields[1].toLongLong(&ok);
            // A colour that is no number or out of range is dropped, and the row keeps the one it
            // had.
            if (ok && colour >= 0 && colour <= 0xFFFFFF) row->Color = colour;
        }
        if (fields.size() > 2) row->Taper = Module_Base64::Base64_Decode(fields[2]);
    }
    if (parts.size() > 2) Note = Module_Base64::Base64_Decode(parts[2]);
    ShowCanal(QString::number(count));
}

// Selected counts from 0 and the record from 1, so index 2 of an upper molar gives 3$P@MB@DB$note.
// Rows outside the layout are left out. Taper and note are encoded, which keeps a typed $, @ or ;
// from being read as a separator; the length goes in as it stands, so Save checks it first.
QString Canal_Editor_Model::Record() const {
    if (Selected < 0 || Selected >= Table.Layouts.size()) return {};
    QStringList entries;
    for (const QString& name : Table.Layouts[Selected].Record_Order) {
        const Canal_Row_Values& row = Rows[Row_Index(name)];
        entries << row.Length + QLatin1Char(';') + QString::number(row.Color) + QLatin1Char(';') +
                       Module_Base64::Base64_Encode(row.Taper, false);
    }
    return QString::number(Selected + 1) + QLatin1Char('$') + entries.join(QLatin1Char('@')) +
           QLatin1Char('$') + Module_Base64::Base64_Encode(Note, false);
}

Canal_Editor_Model::Save_Result Canal_Editor_Model::Save(QStringList& slot_list) const {
    // The preset 00,00 counts as valid, so an untouched row does not block saving.
    for (const Canal_Row_Values& row : Rows)
        if (!Endo_Chart::Valid_Length(row.Length)) return Save_Result::Invalid_Value;
    if (!Current || Selected < 0 || Slot_Index >= slot_list.size())
        return Save_Result::Nothing_Written;
    slot_list[Slot_Index] = Record();
    return Save_Result::Written;
}
