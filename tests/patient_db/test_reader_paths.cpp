/*
 * Reads patient files with the program's reader and again with a slow, plain reading written here,
 * and compares the two records as text. Read_Long_Way is the measure: it splits the text for the
 * header and identity elements and looks up everything else by name. Both_Ways runs the two on one
 * file and returns both dumps. The texts come from a full patient the program saved, from cases
 * put together by hand, and from a demo database. The field tables of Patient_File_Fields serve
 * the long way too, so a new field there is read without a change here, but a change in the
 * format's rules has to be made in Read_Long_Way as well.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_base64.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/patient_file_fields.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

// The reader takes short cuts on the bytes of a file (one scan for the element index and the
// identity block, the items of a group found in one pass, the seal cut off in place). Each is
// checked here against the reading done the long way, through the public record and the
// text operations, on files the program writes and on texts made to leave every short cut.

using R = Class_Patient_Info;
namespace F = Patient_Fixture;
namespace P = Patient_File_Fields;

namespace {

// A missing element and an empty one both give an empty text. Of an element given twice, the first
// is found.
QString Value(const QString& text, const QString& name) {
    return Module_IO::Get_Tag_Value(text, name, QString());
}

QString Decoded(P::Encoding enc, const QString& value) {
    return enc == P::Encoding::Stored ? Module_Base64::Base64_Decode(value) : value;
}

// Looks at the record after the value was set, so a default is put in only where the field is
// still empty. A caption comes from the current user's settings, so that default depends on who is
// logged in.
void Default_If_Empty(const P::Identity_Field& f, R& r) {
    if (!f.Get(r).isEmpty()) return;
    switch (f.If_Empty) {
        case P::Empty_Default::Shown:
            f.Set(r, "1");
            break;
        case P::Empty_Default::Caption:
            f.Set(r, State().User.*f.Caption);
            break;
        case P::Empty_Default::Male:
            f.Set(r, "male");
            break;
        case P::Empty_Default::Year_1992:
            f.Set(r, "1992");
            break;
        case P::Empty_Default::None:
            break;
    }
}

// The agreements or attachments of the list element: each item's IN and fields looked up
// one by one, handed to add until it refuses one.
template <int Columns, class Field, class Add>
bool Items_Long_Way(const QString& text, const char* list_name, const std::vector<Field>& fields,
                    Add&& add) {
    // Splitting an empty text would give one empty IN and so add an item that is not there; hence
    // the test for empty before each split in this reading.
    const QString list = Value(text, list_name);
    for (const QString& in : list.isEmpty() ? QStringList() : list.split(';')) {
        // Filled by column number, so the order of the field table does not matter. A column with
        // no field stays empty.
        QString v[Columns];
        v[0] = in;  // the IN column
        for (const Field& f : fields) v[int(f.Column)] = Decoded(f.Enc, Value(text, f.Tag + in));
        // Stops at the first item refused, and the false is what later marks the record as
        // overflowing.
        if (!add(v)) return false;
    }
    return true;
}

// The file's text (as Read_File gives it) read into the record the long way: the header
// and identity elements piece by piece between "><" over the text without its seal, every
// repeated group by name lookups in the text.
void Read_Long_Way(QString text, R& r) {
    text.remove(QLatin1Char('\n'));
    r.Reset_All();
    // Splitting at "><" takes the outer brackets off, so an element arrives as pin>5503</pin. The
    // first piece of the text keeps its "<", and its name then matches no field.
    for (const QString& piece : Module_IO::Remove_Tag(text, "hash").split("><")) {
        const qsizetype gt = piece.indexOf('>');
        const QString name = gt < 0 ? piece : piece.left(gt);
        QString value;
        // In pin>5503</pin the name is pin, the rest is 5503</pin, and cutting 3 + 2 characters
        // leaves 5503. A piece without ">" comes from an empty element, as <gender></gender>
        // splits into gender and /gender, and keeps an empty value.
        if (gt >= 0) {
            const QString rest = piece.mid(gt + 1);
            // A piece with a further ">" in it, or one not closed by its own name, is passed over
            // whole: telephone>5>5</telephone sets nothing.
            if (rest.contains('>') || !rest.endsWith("</" + name)) continue;
            value = rest.chopped(name.size() + 2);
        }
        if (name == "change_log") r.Change_Log = value;
        if (name == "pin") r.Patient_PIN = value;
        // The identity fields are set again at each occurrence, so here a repeated element counts
        // by its last one, not its first as in the look-ups by name.
        for (const P::Identity_Field& f : P::Identity_Fields()) {
            if (!f.Set || name != QLatin1String(f.Tag)) continue;
            f.Set(r, Decoded(f.Enc, value));
            // Called only for elements that occur in the text. A field whose element is missing
            // altogether gets no default.
            Default_If_Empty(f, r);
        }
    }
    // Turns false as soon as something is refused. The later &= still call their right side, so
    // items after a refused one are tried as well, which && would not do.
    bool whole = true;

    r.Reset_Visits();
    const QString visit_in = Value(text, "visit_in");
    for (const QString& in : visit_in.isEmpty() ? QStringList() : visit_in.split(';')) {
        const int i = r.Add_Visit();
        // A negative index means there was no room for the visit. The rest of the list is given
        // up, but what was read so far stays.
        if (i < 0) {
            whole = false;
            break;
        }
        r.Set_Visit_IN(i, in);
        for (const P::Visit_Field& f : P::Visit_Fields())
            r.Set_Visit(f.Column, i, Decoded(f.Enc, Value(text, f.Tag + in)));
        const QString procs = Value(text, "visit_proc_" + in);
        for (const QString& entry : procs.isEmpty() ? QStringList() : procs.split('#')) {
            // The 16 added semicolons give even an empty entry 17 pieces, so the 15 read below
            // exist however short the entry is.
            const QStringList v = (entry + QString(16, ';')).split(';');
            QString d[15];
            for (int k = 0; k < 15; ++k) d[k] = Decoded(P::Proc_Fields()[size_t(k)].Enc, v[k]);
            whole &= r.Add_Visit_Proc(i, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9],
                                      d[10], d[11], d[12], d[13], d[14]);
        }
        // An empty name between two semicolons is kept and added like the others; a12;;b12 makes
        // three attachments.
        const QString atts = Value(text, "visit_att_" + in);
        for (const QString& att : atts.isEmpty() ? QStringList() : atts.split(';'))
            whole &= r.Add_Visit_Att(i, att);
    }

    r.Patient_Deal_Note_Total = Decoded(P::Encoding::Stored, Value(text, "deal_note_total"));
    r.Patient_Deal_Discount_Total =
        Decoded(P::Encoding::Stored, Value(text, "deal_discount_total"));
    r.Patient_Deal_Payer = Value(text, "deal_payer");
    using D = R::Deal_Column;
    whole &= Items_Long_Way<int(D::Count)>(text, "deal_in", P::Deal_Fields(), [&r](QString* v) {
        return r.Add_New_Deal(v[int(D::IN)], v[int(D::Proc)], v[int(D::Teeth)], v[int(D::Date)],
                              v[int(D::Status)], v[int(D::Price)], v[int(D::Discount)],
                              v[int(D::Note)]);
    });
    // Worked out by the record itself once its deals are in; no element of the file is read for
    // it.
    r.Get_Deal_Finished_All = r.Get_Deal_Finished_All_Must();

    using C = R::Att_Column;
    whole &= Items_Long_Way<int(C::Count)>(text, "att_in", P::Att_Fields(), [&r](QString* v) {
        return r.Add_New_Att(v[int(C::IN)], v[int(C::UserIN)], v[int(C::UserName)],
                             v[int(C::UserEmail)], v[int(C::Ext)], v[int(C::Note)],
                             v[int(C::Title)], v[int(C::Date)], v[int(C::Original_Name)],
                             v[int(C::Path)], v[int(C::Type)], v[int(C::Teeth_Visible)],
                             v[int(C::Teeth_Target)], v[int(C::Points)]);
    });
    // The album places are read only when the file lists attachments. Without a list, an album
    // element in the text has no effect.
    const QString att_in = Value(text, "att_in");
    if (!att_in.isEmpty())
        for (const P::Album_Field& f : P::Album_Fields()) r.*f.Slot = Value(text, f.Tag);

    r.Remove_Tag_All();
    const QString tags = Value(text, "tag");
    for (const QString& piece : tags.isEmpty() ? QStringList() : tags.split('#')) {
        const QString title = Decoded(P::Encoding::Stored, piece);
        // Empty pieces are dropped, so the encoded VIP and Child with "##" between them make two
        // tags, not three.
        if (!title.isEmpty()) whole &= r.Add_Tag(title);
    }
    r.Clear_Health();
    const QString health = Value(text, "health");
    for (const QString& piece : health.isEmpty() ? QStringList() : health.split('#')) {
        const QStringList parts = piece.split(',');
        // An entry needs three parts. The one with two parts in the cases below is skipped without
        // counting as overflow, while an empty middle part is accepted.
        if (parts.size() < 3) continue;
        whole &= r.Add_Health(Decoded(P::Encoding::Stored, parts[0]),
                              Decoded(P::Encoding::Stored, parts[1]),
                              Decoded(P::Encoding::Stored, parts[2]));
    }
    r.Health_Weight = Value(text, "health_weight");
    r.Health_Height = Value(text, "health_height");
    r.Load_Overflow = !whole;
    // Comes last, as the search text is made from the finished record.
    r.Fast_Search_Srtring_Create();
}

// The change log, the search text and the overflow mark are added to the fixture's dump by hand. A
// field in neither place would not be compared.
QString Everything(const R& r) {
    return F::Dump(r) + "\nchange log = " + r.Change_Log + "\nsearch = " + r.Fast_Search_String +
           "\noverflow = " + (r.Load_Overflow ? "1" : "0");
}

// Reads the file with the reader and the long way; both records, everything stored.
std::pair<QString, QString> Both_Ways(const QString& path) {
    // A new slot for each file, so nothing from the text read before can hide a value the reader
    // failed to set.
    const int slot = Module_Profile::Add_Patient_Slot();
    // An EXPECT, because an ASSERT can only be used in a function that returns nothing.
    EXPECT_EQ(Module_DB::Read_Patient_File(QString::number(slot), path, QString()), 0)
        << path.toStdString();
    R long_way;
    Read_Long_Way(Module_IO::Read_File(path, true, true), long_way);
    return {Everything(*Module_Profile::Patient(slot)), Everything(long_way)};
}

// Takes out line breaks the encoder may put in, so the value stands in the element as one unbroken
// piece.
QString B64(const QString& text) {
    return Module_Base64::Base64_Encode(text, false).remove(QLatin1Char('\n'));
}

// A patient file of the open database around the given contents, sealed at its end.
QString Sealed(const QString& contents) {
    const QString header = QStringLiteral(
        "<file_type>patient_info</file_type><file_version>1</file_version><pin>5503</pin>"
        "<db_in>5502</db_in><change_log>5503_x;a;b</change_log>");
    // The header has its own hash, and the closing one is taken over everything before it. The
    // order of building matters: anything added must be in the text before the last hash is made.
    const QString text = "<header>" + header + "</header><header_hash>" +
                         Module_Hash::Hash_Text(header, {}) + "</header_hash><contents>" +
                         contents + "</contents><end_of_file>";
    return text + "<hash>" + Module_Hash::Hash_Text(text, {}) + "</hash>\r\n";
}

// One visit of every kind of field, under the IN.
QString Visit(const QString& in, const QString& date) {
    // Adds the IN to the element's name, so visit_date_ for IN 12 becomes visit_date_12.
    const auto e = [&in](const char* base, const QString& v) {
        return Tag_Element(QString::fromLatin1(base) + in, v);
    };
    // The first procedure has all 15 parts: 7 stands at index 7, Lab at 8, 40 at 11 and, for IN
    // 12, the procedure's own IN 12p at 14. The note holds < and > inside its encoding, where they
    // must not be taken for tags.
    return e("visit_create_vostid_", "55") + e("visit_create_un_", B64("Dana Rivers")) +
           e("visit_create_date_", date) + e("visit_date_", date) + e("visit_time_", "09:30") +
           e("visit_pay_", "40.5") + e("visit_pay_methode_", "Cash") +
           e("visit_note_", B64("Review <soon>")) + e("visit_next_", "2026/04/01") +
           e("visit_next_time_", "10:00") + e("visit_next_period_", "45") +
           e("visit_proc_", B64("Filling") + ";11.12;;;;;;7;" + B64("Lab") + ";;;40;;;" + in +
                                "p#" + B64("Crown") + ";21;;;;;;;;;;;;;" + in + "q") +
           e("visit_att_", "a" + in + ";;b" + in);
}

}  // namespace

class Reader_Paths_Test : public ::testing::Test {
  protected:
    void SetUp() override {
        F::Prepare(Root.Path());
        State().Plain_Message = [](const QString&) {};
        // A caption with a text of its own, so that an empty element falling back on it shows in
        // the compared dumps.
        State().User.Title_Note = QStringLiteral("Remark:");
    }
    // Named by no PIN: the texts hold PIN 5503 or none.
    QString Put(const QString& text) {
        const QString name = QStringLiteral("DB/5502/case_%1.kv1").arg(++Files);
        Root.Put(name, text.toUtf8());
        return Root.File(name);
    }
    Temp_Data_Root Root;
    // Counts up before each use, so the first file is case_7001 and no case writes over another's
    // file.
    int Files = 7000;
};

TEST_F(Reader_Paths_Test, Files_The_Program_Writes_Read_As_The_Long_Way) {
    // Takes slot 0 and is filled before the save; Both_Ways then reads the file into a slot of its
    // own.
    R& full = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    F::Fill_Full_Patient(full, F::PIN);
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"),
              Module_DB::Save_Result::Stored);
    const auto [read, long_way] = Both_Ways(Root.File("DB/5502/5503.kv1"));
    EXPECT_EQ(read, long_way);
    // Two records that both lost their visits would still compare equal, so this makes sure the
    // deepest part was really there.
    EXPECT_TRUE(read.contains("visit 2 proc 1"));  // the full patient has it all
}

TEST_F(Reader_Paths_Test, Texts_That_Leave_Each_Short_Cut_Read_As_The_Long_Way) {
    // Two visits with every field filled, so a value taken from the wrong visit shows as a
    // difference.
    const QString visits = Visit("12", "2026/03/01") + Visit("34", "2026/03/02");
    // Two elements are empty on purpose to reach the defaults, and the mobile number has digits
    // outside ASCII, so bytes and characters do not count the same.
    const QString identity = "<first_name>" + B64("Nour") + "</first_name><gender></gender>" +
                             "<mobile>٠٥٠١</mobile><note_title></note_title>";
    // Holds the odd forms of each group: a deal listed twice, a discount in percent, an album
    // place, an empty tag and a health entry of two parts.
    const QString groups =
        "<deal_proc_d1>" + B64("Crown") + "</deal_proc_d1><deal_price_d1>300</deal_price_d1>" +
        "<deal_discount_d1>-10%</deal_discount_d1><deal_status_d1>" + B64("finish") +
        "</deal_status_d1><deal_in>d1;d1</deal_in><att_title_a1>" + B64("Panoramic") +
        "</att_title_a1><att_date_a1>2026/03/01</att_date_a1><album_peri_18>a1</album_peri_18>"
        "<att_in>a1</att_in><tag>" +
        B64("VIP") + "##" + B64("Child") + "</tag><health>" + B64("Asthma") + ",," + B64("lungs") +
        "#" + B64("two") + "," + B64("parts") + "</health>" + "<health_weight>70</health_weight>";
    // Most texts differ from the plain one in one respect, told by the name. In the case with
    // underscores, visit_next_time_5 is the visit_next_time_ element of IN 5 and also the
    // visit_next_ element of IN time_5, so a reader that cuts a name at a fixed place would give
    // it to only one of them.
    struct Case {
        const char* name;
        QString text;
    } cases[] = {
        {"plain", Sealed(identity + visits + "<visit_in>12;34</visit_in>" + groups)},
        // Lists before their items, an IN listed twice, an empty IN, items of no listed IN,
        // and an element given twice (the first counts).
        {"lists and items in any order",
         Sealed("<visit_in>34;;12;34</visit_in>" + visits + Visit("", "2026/01/01") +
                Visit("99", "2026/02/02") + "<visit_date_12>2000/01/01</visit_date_12>" + groups +
                identity)},
        // INs holding "_": each field is looked up, and one element can serve two INs.
        {"INs with underscores",
         Sealed(Visit("1_2", "2026/03/03") + "<visit_next_time_5>10:15:00</visit_next_time_5>" +
                "<visit_in>1_2;time_5;5</visit_in>" + identity)},
        // Irregular texts: the identity block is read piece by piece.
        {"values holding >", Sealed(identity + "<telephone>5>5</telephone><work>" + B64("w") +
                                    "</work><visit_note_12>a>b</visit_note_12>" + visits +
                                    "<visit_in>12</visit_in><mobile>2></mobile><fax>")},
        {"text between elements",
         Sealed(identity + "junk<sur_name>" + B64("Sami") + "</sur_name>x<nick_name>" + B64("N") +
                "</nick_name><visit_in>12</visit_in>" + visits)},
        {"< inside a tag", Sealed("<first_name<mobile>1</mobile>" + identity + visits +
                                  "<visit_<in>x</visit_<in><visit_in>34</visit_in>")},
        {"unclosed and mismatched", Sealed("<gender><mobile>3</mobile><sur_name>" + B64("K") +
                                           "</first_name>" + "<birthday>1990</birthday>")},
        {"not starting with <",
         "telephone>9</telephone>" + Sealed(identity + visits + "<visit_in>12</visit_in>")},
        // The seal elsewhere than at the end, or twice.
        {"seal in the middle",
         QString(Sealed(identity + visits + "<visit_in>12</visit_in><sur_name>" + B64("S") +
                        "<hash>00</hash></sur_name>"))
             .replace("<end_of_file>", "<hash>00</hash><end_of_file><hash>00</hash>")},
        {"identity element just before the seal",
         "<header><file_type>patient_info</file_type><db_in>5502</db_in></header>" + identity +
             "<mobile>7</mobile><hash>00</hash>"},
        {"no seal", QString(Sealed(identity)).replace(QRegularExpression("<hash>.*</hash>"), "")},
        // Cut off: in a closing tag, in an opening tag, and before the seal.
        {"ends in a closing tag",
         "<header><db_in>5502</db_in><file_type>patient_info</file_type>"
         "</header><mobile>5</mobile><sur_name>" +
             B64("Cut") + "</sur_name"},
        {"ends in an opening tag",
         "<header><db_in>5502</db_in><file_type>patient_info</file_type></header><gender"},
        {"closing tag cut before the seal",
         QString(Sealed(identity))
             .replace("</contents><end_of_file>", "<nick_name>" + B64("N") + "</nick_name")},
    };
    for (const Case& c : cases) {
        // The expected side is worked out from the same file, so a new case needs only a name and
        // a text, with no result to write down.
        const auto [read, long_way] = Both_Ways(Put(c.text));
        EXPECT_EQ(read, long_way) << c.name;
    }
}

TEST(Reader_Paths, Demo_Database_Reads_As_The_Long_Way) {
    Temp_Data_Root root;
    State().Plain_Message = [](const QString&) {};
    Demo_Data::Options o;
    o.Root = root.Path();
    o.Patients = 60;
    // A fixed day, so the build is not given the day of the test run.
    o.Today = QDate(2026, 3, 14);
    const Demo_Data::Result built = Demo_Data::Build(o);
    ASSERT_TRUE(built.Ok) << built.Error.toStdString();
    // Build leaves the new database open, so its folder can be asked for here.
    const QString folder = Module_DB::Current_DB().DB_Folder;
    const QStringList names = Module_DB::Patient_File_Names(folder);
    // Without this, an empty folder would pass, as the loop below would compare nothing.
    ASSERT_EQ(names.size(), 60);
    for (const QString& name : names) {
        // The folder's path already ends in a slash, so the name is added directly.
        const auto [read, long_way] = Both_Ways(folder + name);
        EXPECT_EQ(read, long_way) << name.toStdString();
    }
}
