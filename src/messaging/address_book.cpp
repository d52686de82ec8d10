/*
 * Turns patients, laboratories and payers into one common contact shape, builds a list's rows and
 * search texts from it, and later turns a clicked row back into a contact. Searching works on the
 * texts already built, while a click reads the patient records or the settings columns again. A
 * row therefore carries what is needed to find its contact a second time, not the contact itself.
 */
#include "messaging/address_book.h"

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"

namespace Module_Address_Book {

namespace {

// The values follow the field order of Contact. They are all strings there, so two swapped ones
// would still compile.
Contact Patient_Contact(const Class_Patient_Info& p) {
    return {p.Patient_ID_Complete_Name(), p.Patient_ID_Mobile.Get(), p.Patient_ID_Telephone.Get(),
            p.Patient_ID_Email, p.Patient_ID_Nick_Name};
}

// The index must lie inside the columns; both callers check it against the name list's count. A
// laboratory's one phone goes into Mobile, leaving Telephone and Nick_Name empty.
Contact Column_Contact(Category category, int i) {
    const Practice_Settings& s = State().Settings;
    if (category == Labs)
        return {s.LAB_Name_List.List(i), s.LAB_Phone_List.List(i), QString(),
                s.LAB_Email_List.List(i), QString()};
    return {s.Payer_Name_List.List(i), s.Payer_Mobile_List.List(i), s.Payer_Telephone_List.List(i),
            s.Payer_Email_List.List(i), QString()};
}

}  // namespace

// A separator is added only when something already stands before it. A payer with no mobile,
// telephone 22 and email e gives "22", CR LF, "e"; a laboratory with phone 11 and email e gives
// "11 | e".
QString Details_Text(Category category, const Contact& c) {
    QString out = c.Mobile;
    if (category == Labs) {
        if (!c.Email.isEmpty())
            out += (out.isEmpty() ? QString() : QStringLiteral(" | ")) + c.Email;
        return out;
    }
    if (!c.Telephone.isEmpty())
        out += (out.isEmpty() ? QString() : QStringLiteral(" | ")) + c.Telephone;
    if (!c.Email.isEmpty()) out += (out.isEmpty() ? QString() : QStringLiteral("\r\n")) + c.Email;
    return out;
}

Book_Index Build_Index(Category category) {
    Book_Index index;
    const auto add = [&](int source, const QString& pin, const Contact& c) {
        const QString details = Details_Text(category, c);
        // Leaving before both pushes keeps Rows and Joined the same length, which Filter and
        // Build_Rows rely on. Source keeps the original index: if contact 1 of 0 to 2 has no
        // details, position 1 holds Source 2.
        if (details.isEmpty()) return;
        index.Rows.push_back({source, pin, c.Name, details});
        index.Joined.push_back(details + c.Name + c.Nick_Name);
    };
    if (category == Patients) {
        const int n = Module_Profile::Patient_Count();
        for (int i = 0; i < n; ++i) {
            const Class_Patient_Info* p = Module_Profile::Patient(i);
            if (p) add(i, p->Patient_PIN.Get(), Patient_Contact(*p));
        }
        return index;
    }
    const int n = category == Labs ? State().Settings.LAB_Name_List.ListCount()
                                   : State().Settings.Payer_Name_List.ListCount();
    for (int i = 0; i < n; ++i) add(i, QString(), Column_Contact(category, i));
    return index;
}

void Filter(const Book_Index& index, const QString& search, std::vector<int>& out) {
    out.clear();
    const int n = int(index.Joined.size());
    if (search.isEmpty()) {
        out.resize(size_t(n));
        for (int i = 0; i < n; ++i) out[size_t(i)] = i;
        return;
    }
    for (int i = 0; i < n; ++i)
        if (index.Joined[size_t(i)].contains(search, Qt::CaseSensitive)) out.push_back(i);
}

std::vector<Row> Build_Rows(Category category, const QString& search) {
    const Book_Index index = Build_Index(category);
    std::vector<int> found;
    Filter(index, search, found);
    std::vector<Row> rows;
    rows.reserve(found.size());
    for (const int i : found) rows.push_back(index.Rows[size_t(i)]);
    return rows;
}

QString Shown_Text(const Row& row) {
    // Numbers and addresses read left to right on their lines in an Arabic window too.
    QStringList details = row.Details.split(QLatin1String("\r\n"));
    for (QString& line : details) line = Module_Fun::Shown_LTR(line);
    return row.Name + QLatin1Char('\n') + details.join(QLatin1Char('\n'));
}

bool Contact_Of(Category category, const Row& row, Contact& out) {
    if (category == Patients) {
        // The PIN is looked up again because a patient's slot can differ from the Source noted
        // when the list was built.
        const int slot = Module_Profile::Patient_Index_By_PIN(row.PIN).toInt();
        const Class_Patient_Info* p = slot < 0 ? nullptr : Module_Profile::Patient(slot);
        if (!p) return false;
        out = Patient_Contact(*p);
        return true;
    }
    const int n = category == Labs ? State().Settings.LAB_Name_List.ListCount()
                                   : State().Settings.Payer_Name_List.ListCount();
    if (row.Source < 0 || row.Source >= n) return false;
    out = Column_Contact(category, row.Source);
    return true;
}

Pick Single_Detail(Category category, const Contact& c) {
    Pick pick;
    const auto take = [&](const QString& value, const char* kind) {
        if (value.isEmpty()) return;
        ++pick.Present;
        pick.Value = value;
        pick.Kind = QString::fromLatin1(kind);
    };
    take(c.Email, "email");
    if (category != Labs) take(c.Telephone, "telephone");
    take(c.Mobile, "mobile");
    // Each present detail overwrites the one before, so the value means something only when
    // exactly one was found. Mobile and email together give Present 2 with Value and Kind empty.
    if (pick.Present != 1) pick.Value.clear(), pick.Kind.clear();
    return pick;
}

}  // namespace Module_Address_Book
