#pragma once

#include <QString>
#include <vector>

// The contacts the address book lists: patients of the open database, the laboratories and
// the external payers of the practice settings.
namespace Module_Address_Book {

enum Category { Patients = 0, Labs = 1, Payers = 2 };

struct Contact {
    QString Name, Mobile, Telephone, Email, Nick_Name;
};

// One listed contact. Patients are held by PIN and found again at the click, laboratories
// and payers by their index in the columns.
struct Row {
    int Source = -1;
    QString PIN;
    QString Name;
    QString Details;
};

// The details line: patients and payers "mobile | telephone" CR LF "email", laboratories
// "phone | email"; only the details present.
QString Details_Text(Category category, const Contact& c);
// The listable contacts of a category (those with a details text), in source order, with
// the text a search looks in: details, name and (patients) nick name joined without a gap.
// Read once per list so typing does not walk the records again; a click reads the contact
// afresh (Contact_Of).
struct Book_Index {
    std::vector<Row> Rows;
    std::vector<QString> Joined;
};
Book_Index Build_Index(Category category);
// The positions in index.Rows whose joined text holds the search (case-sensitive), all for
// "". out is refilled in place, so typing reuses its storage.
void Filter(const Book_Index& index, const QString& search, std::vector<int>& out);
// Both steps at once, as rows.
std::vector<Row> Build_Rows(Category category, const QString& search);
// The text a list shows for a row: the name, then the details, on their own lines.
QString Shown_Text(const Row& row);

// The contact a row stands for as it is now; false when it is gone (a patient removed).
bool Contact_Of(Category category, const Row& row, Contact& out);

// The choice a click makes: one detail is taken at once; two or three need the contact
// choice. Kind "mobile" (a laboratory's phone too), "telephone" or "email".
struct Pick {
    int Present = 0;
    QString Value, Kind;
};
Pick Single_Detail(Category category, const Contact& c);

}  // namespace Module_Address_Book
