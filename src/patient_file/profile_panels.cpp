/*
 * Works out what the panels of the patient window paint: texts, icon choices and pixel places.
 * Identity, Tags, Deals, Health and Strip each read a constant record and return a filled
 * structure or list. Deals also turns the stored payer into a name, which can come from another
 * patient's record. Deal_Row_At maps a press back to an agreement's index, and Viewer_Argument
 * builds the string that Start_Image_Viewer hands to an external program.
 */
#include "patient_file/profile_panels.h"

#include <QFileInfo>
#include <QProcess>
#include <algorithm>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "core/module_tables.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "ui_common/module_date.h"
#include "ui_common/module_support.h"

using Module_Fun::Format_Money;
using Module_Fun::Shown_Money;
using Module_LNG::Translate;

namespace Profile_Panels {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A number or an address reads left to right inside an Arabic line; typed text keeps its own
// direction.
enum class Reads { Left_To_Right, Own };

// Each line of the band is one row. A part holding a break (the identity window's pen writes
// notes of lines) reads as that window's one-line boxes show it, made one line before it is
// isolated: a break at its end goes rather than standing as a blank inside the isolate.
QString Titled_Line(const QString& show, QString title, QString value, Reads reads,
                    QString note = QString()) {
    // The three strings are copies, so the record keeps its breaks. This runs before the test
    // below so that emptiness is judged on the text as it will be shown.
    for (QString* part : {&title, &value, &note}) *part = Module_Fun::As_One_Line(*part);
    // Only the exact text "0" hides a line; an empty show field counts as shown. An empty value
    // drops the whole line, its title and note included.
    if (show == QLatin1String("0") || value.isEmpty()) return {};
    QString line = Translate(title) + QLatin1Char(' ') +
                   (reads == Reads::Left_To_Right ? Module_Fun::Shown_LTR(value)
                                                  : Module_Fun::Shown_Typed(value));
    if (!note.isEmpty())
        line += QLatin1Char('(') + Module_Fun::Shown_Typed(note) + QLatin1Char(')');
    return line;
}

// The separator and currency Format_Money puts after an amount.
QString Currency_Suffix() {
    // Formats a zero amount and cuts off its first character, which holds only as long as
    // Format_Money writes zero as the single digit "0" at the front.
    return Format_Money(QStringLiteral("0")).mid(1);
}

}  // namespace

Identity_Texts Identity(const Class_Patient_Info& p) {
    Identity_Texts t;
    // The name and the nick name are rows of the band too.
    t.Complete_Name = Module_Fun::As_One_Line(p.Patient_ID_Complete_Name());
    if (p.Patient_ID_Nick_Name_Show != QLatin1String("0"))
        t.Nick_Name = Module_Fun::As_One_Line(p.Patient_ID_Nick_Name);
    const Reads ltr = Reads::Left_To_Right, own = Reads::Own;
    t.Mobile = Titled_Line(p.Patient_ID_Mobile_Show, p.Patient_ID_Mobile_Title, p.Patient_ID_Mobile,
                           ltr, p.Patient_ID_Mobile_Note);
    t.Telephone = Titled_Line(p.Patient_ID_Telephone_Show, p.Patient_ID_Telephone_Title,
                              p.Patient_ID_Telephone, ltr, p.Patient_ID_Telephone_Note);
    t.Email =
        Titled_Line(p.Patient_ID_Email_Show, p.Patient_ID_Email_Title, p.Patient_ID_Email, ltr);
    t.Work = Titled_Line(p.Patient_ID_work_Show, p.Patient_ID_work_Title, p.Patient_ID_work, own);
    t.Adress =
        Titled_Line(p.Patient_ID_Adress_Show, p.Patient_ID_Adress_Title, p.Patient_ID_Adress, own);
    t.Note = Titled_Line(p.Patient_ID_Note_Show, p.Patient_ID_Note_Title, p.Patient_ID_Note, own);
    return t;
}

Tag_Texts Tags(const Class_Patient_Info& p) {
    Tag_Texts t;
    // With seven tags only the first five become chips; the others are left out without a sign.
    const int n = std::min(p.Get_Tag_Count(), Max_Tag_Chips);
    for (int k = 0; k < n; ++k) t.Chips << Translate(p.Get_TAG_Title(k));
    t.No_Tags = n <= 0;
    return t;
}

int Deal_Row_At(int y, int line_height, int count) {
    if (y < 0 || line_height <= 0) return -1;
    const int row = y / line_height;
    return row < count ? row : -1;
}

Deal_Texts Deals(const Class_Patient_Info& p) {
    Deal_Texts t;
    t.Finished = p.Get_Deal_Finished_All;
    if (t.Finished)
        t.Finished_Tip = Translate(QStringLiteral("All agreed procedures have been completed."));
    t.Count = p.Get_Deal_Count();
    // All 20 places start Hidden, so rows without an agreement stay that way, and so does a row
    // whose status is none of those tested below.
    t.Icons.assign(Deal_Icon_Rows, Deal_Icon::Hidden);
    for (int i = 0; i < t.Count; ++i) {
        const QString date = p.Get_Deal_Date(i);
        // Only the row just above is compared, so a date that returns after a different one is
        // written out again. A repeated date still adds a line, which keeps Date_Lines and
        // Proc_Lines at one entry per agreement.
        if (i > 0 && date == p.Get_Deal_Date(i - 1))
            t.Date_Lines << QStringLiteral("  ");
        else
            t.Date_Lines << QStringLiteral("   ") +
                                Module_Fun::Shown_LTR(Module_Date::Format_User_Date(date, true)) +
                                QLatin1Char(' ');
        // The teeth follow their procedure and the amount keeps its currency on its right,
        // in an Arabic line too.
        QString line = Translate(p.Get_Deal_Proc(i)) + QLatin1Char('.') +
                       Module_Fun::Shown_LTR(p.Get_Deal_Teeth(i)) + QStringLiteral(" (") +
                       Shown_Money(p.Get_Deal_Price_After_Discount(i)) + QLatin1Char(')');
        const QString note = p.Get_Deal_Note(i);
        if (!note.isEmpty())
            line += QStringLiteral(" [") + Module_Fun::Shown_Typed(note) + QLatin1Char(']');
        t.Proc_Lines << line + QLatin1Char(' ');
        // Later agreements keep their text lines but get no icon; going on from here would write
        // past the end of Icons.
        if (i >= Deal_Icon_Rows) continue;
        const QString status = p.Get_Deal_Status(i);
        if (status == QLatin1String("finish"))
            t.Icons[size_t(i)] = Deal_Icon::OK;
        else if (status == QLatin1String("warning"))
            t.Icons[size_t(i)] = Deal_Icon::Warning;
        else if (status == QLatin1String("removed"))
            t.Icons[size_t(i)] = Deal_Icon::Removed;
        else if (status.isEmpty())
            t.Icons[size_t(i)] = Deal_Icon::Empty;
    }

    const Money paid = p.Get_Deal_Payed();
    if (t.Count > 0) {
        const Money total = p.Get_Deal_Total();
        const QString d = p.Patient_Deal_Discount_Total;
        // The net reads the discount as the line below does (Money::Read_Discount).
        const Money net = Module_Fun::Price_After_Discount(total.Text(), d);
        // When the net equals what was paid, Payed stays empty. Otherwise a net of 90 with 40 paid
        // shows a rest of 50, and with 100 paid a rest of -10.
        if (net == paid) {
            t.Net_Rest =
                Translate(QStringLiteral("All paid")) + QLatin1Char(' ') + Shown_Money(net);
        } else {
            t.Net_Rest = Translate(QStringLiteral("Net:")) + QLatin1Char(' ') + Shown_Money(net) +
                         Module_LNG::List_Separator() + Translate(QStringLiteral("Rest:")) +
                         QLatin1Char(' ') + Shown_Money(net - paid);
            t.Payed = Shown_Money(paid) + QLatin1Char(' ') + Translate(QStringLiteral("payed"));
        }
        const std::optional<Money::Discount> adjustment = Money::Read_Discount(d);
        // An empty discount, "0" and text that cannot be read as a discount all get the same line.
        // Testing adjustment here is also what allows the branch below to dereference it.
        if (d.isEmpty() || d == QLatin1String("0") || !adjustment) {
            t.Total_Discount = Translate(QStringLiteral("No total discount or tax"));
        } else {
            // The discount as typed, its sign and its "%" or currency reading with it.
            const QString shown_d = adjustment->Percent ? d : d + Currency_Suffix();
            // The sign only chooses the label and stays in the shown value, so "-10%" reads
            // "Discount:" followed by "-10%", and a positive entry reads "Tax:".
            t.Total_Discount = Translate(QStringLiteral("Total:")) + QLatin1Char(' ') +
                               Shown_Money(total) + Module_LNG::List_Separator() +
                               Translate(adjustment->Value.Sign() < 0 ? QStringLiteral("Discount:")
                                                                      : QStringLiteral("Tax:")) +
                               QLatin1Char(' ') + Module_Fun::Shown_LTR(shown_d);
        }
    } else if (!paid.Is_Zero()) {
        t.No_Note =
            Shown_Money(paid) + QLatin1Char(' ') + Translate(QStringLiteral("total paid so far."));
    }

    const QString note = p.Patient_Deal_Note_Total;
    if (note.isEmpty()) {
        t.Total_Note = Translate(QStringLiteral("Click to add note"));
    } else {
        const QString wrapped = Module_Fun::Wrap_Text(note, 50);
        t.Total_Note = Translate(QStringLiteral("Note:")) + CRLF + wrapped;
        // Appended rather than assigned, so that a "total paid so far" text set above is kept and
        // the note follows it after an empty line.
        t.No_Note += CRLF + CRLF + wrapped;
    }

    // The cases run from the most to the least specific: no payer, the word "payer" in any letter
    // case, the PIN of a patient who has a slot, a name found by Get_Payer_Name, and last
    // "Unknown". Each lookup runs only when the ones before it found nothing.
    const QString payer = p.Patient_Deal_Payer;
    const QString linked = Translate(QStringLiteral("Financially linked to")) + QLatin1Char(' ');
    if (payer.isEmpty()) {
        t.Fin = Translate(QStringLiteral("Financially independent"));
    } else if (payer.toLower() == QLatin1String("payer")) {
        t.Fin = Translate(QStringLiteral("Payer"));
    } else if (const QString slot = Module_Profile::Patient_Index_By_PIN(payer);
               slot != QLatin1String("-1")) {
        const Class_Patient_Info* other = Module_Profile::Patient(slot.toInt());
        // A slot without a record leaves the sentence with no name at its end rather than reading
        // through a null pointer.
        t.Fin = linked + (other ? other->Patient_ID_Complete_Name() : QString());
    } else if (const QString name = Module_Fun::Get_Payer_Name(payer); !name.isEmpty()) {
        t.Fin = linked + name;
    } else {
        t.Fin = linked + Translate(QStringLiteral("Unknown"));
    }
    return t;
}

QString Measure_Line(const QString& stored, const QString& estimate, const QString& unit) {
    QString value = stored;
    // The asterisk marks an estimate: with an estimate of "170", an empty or non-numeric stored
    // value gives " 170* cm", while a stored "172" gives "172 cm".
    if (value.isEmpty() || !Record_Values::Is_Number(value))
        value = QLatin1Char(' ') + estimate + QLatin1Char('*');
    return value + QLatin1Char(' ') + Translate(unit);
}

Health_Layout Health(const Class_Patient_Info& p, int name_height) {
    Health_Layout h;
    const int n = p.Get_Health_Count();
    h.Placeholder = n == 0;
    // The first row keeps its laid-out places: name 4 and note 23 below the frame's top.
    Health_Row first;
    first.Icon_Top = 0;
    first.Name_Top = 4;
    first.Note_Top = 23;
    // The placeholder also keeps Rows from being empty, which the calls to back() below rely on.
    if (h.Placeholder) {
        Health_Row placeholder = first;
        placeholder.Note = Translate(QStringLiteral("No special health condition"));
        placeholder.Icon = QStringLiteral("heart_green");
        placeholder.Placeholder = true;
        h.Rows.push_back(placeholder);
    }
    for (int i = 0; i < n; ++i) {
        Health_Row r = i == 0 ? first : Health_Row{};
        // Each icon starts 43 + 8 = 51 pixels below the last, so rows 1 and 2 begin at 51 and 102.
        // A name without a note starts 14 pixels down instead of 4, as it has the space beside the
        // icon to itself.
        if (i > 0) {
            r.Icon_Top = h.Rows.back().Icon_Top + Health_Icon_Height + Health_Row_Gap;
            r.Name_Top = r.Icon_Top + (p.Get_Health_Note(i).isEmpty() ? 14 : 4);
            r.Note_Top = r.Name_Top + name_height;
        }
        r.Stored_Name = p.Get_Health_Name(i);
        r.Name = Translate(r.Stored_Name);
        r.Note = p.Get_Health_Note(i);
        r.Icon = p.Get_Health_Icon(i);
        h.Rows.push_back(r);
    }
    // The gap after the last row is counted too: three rows give 102 + 43 + 8 = 153.
    h.Frame_Height = h.Rows.back().Icon_Top + Health_Icon_Height + Health_Row_Gap;
    // The limit is 417 - 20 = 397. Seven rows are 357 high and are centred with the top at 30;
    // eight are 408 high and scroll, with a maximum of 408 - 417 + 50 = 41.
    if (h.Frame_Height > Health_Panel_Height - 20) {
        h.Scrolls = true;
        h.Scroll_Max = h.Frame_Height - Health_Panel_Height + 50;
        h.Frame_Top = 0;
    } else {
        h.Frame_Top = Health_Panel_Height / 2.0 - h.Frame_Height / 2.0;
    }
    h.Add_Top = h.Frame_Top + h.Frame_Height + 8;
    h.Height_Line = Measure_Line(
        p.Health_Height, Module_Fun::Default_Height(p.Patient_ID_Birthday, p.Patient_ID_Gender),
        QStringLiteral("cm"));
    h.Weight_Line = Measure_Line(
        p.Health_Weight, Module_Fun::Default_Weight(p.Patient_ID_Birthday, p.Patient_ID_Gender),
        QStringLiteral("kg"));
    return h;
}

std::vector<Strip_Item> Strip(const Class_Patient_Info& p) {
    std::vector<Strip_Item> items;
    // The count is stored as text; text that is not a number reads as 0 and gives an empty strip.
    const int n = p.Get_Att_Count().toInt();
    for (int i = 0; i < n; ++i)
        items.push_back({i, p.Get_Att_IN(i), p.Get_Att_Ext(i), p.Get_Att_Title(i),
                         p.Get_Att_Type(i), i * Thumb_Width});
    return items;
}

QString Viewer_Argument(const QString& pin, const QString& in, const QString& ext,
                        const QString& db_id, const QString& user_in, const QString& type) {
    // The order of the fields is fixed and an empty one still keeps its place between two "#", so
    // "p#1#2#jpg###T" has an empty database id and user IN. The fields are joined as they are,
    // without escaping a "#" inside them.
    return QStringList{QStringLiteral("p"), pin, in, ext, db_id, user_in, type}.join(
        QLatin1Char('#'));
}

void Start_Image_Viewer(const QString& argument, const QString& file) {
    QString viewer;
    for (const char* name : {"VostrikaImageViewer", "VostrikaImageViewer.exe"}) {
        // Data_Root is put directly before the name, so it has to end with a separator. The first
        // name that is an executable file wins.
        const QFileInfo f(State().Data_Root + QString::fromLatin1(name));
        if (f.isFile() && f.isExecutable()) {
            viewer = f.absoluteFilePath();
            break;
        }
    }
    // The argument travels as one list element, so spaces in it need no quoting. It is used only
    // by the viewer, and file only when no viewer was found.
    if (!viewer.isEmpty())
        QProcess::startDetached(viewer, {argument}, State().Data_Root);
    else
        (void)Module_Fun::Open_With_Program(file);
}

}  // namespace Profile_Panels
