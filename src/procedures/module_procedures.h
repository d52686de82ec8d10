#pragma once

#include <QString>

struct Practice_Settings;

// The procedures catalogue: nine parallel columns of the practice settings, a procedure
// known by its name (whole text, any case). Each operation works on the settings given, so
// a window can edit a copy and put it in place on Save.
namespace Module_Procedures {

// What the procedure editor hands over.
struct Procedure_Values {
    QString Name;
    QString Price;
    bool Price_For_All = false;
    bool Lab = false;
    bool Lab_From = false;  // "from"; otherwise "to"
    QString Lab_Price;
    bool Lab_For_All = false;
    QString Lab_ID;
    bool Show_Visit = false;
    bool Show_Deal = false;
    bool Show_Lab = false;
};

enum class Store_Result { Stored, Empty_Name, Duplicate_Name };

// Appends "procedure_" and a new IN ("procedure id") with show-in "111"; its index, -1
// when the catalogue is full.
int Add_Procedure(Practice_Settings& s);
// Checks the name (blanks alone count as empty; a name equal to another index's, any case
// and blanks around ignored, is a duplicate) and writes the values at the index. Prices
// that are not numbers are emptied, in the values too. Nothing changes on a refusal.
Store_Result Store_Procedure(Practice_Settings& s, int index, Procedure_Values& values);
// The message a refusal shows: title and lines (English).
void Refusal_Text(Store_Result result, QString& title, QString& text);
void Remove_Procedure(Practice_Settings& s, int index);
// First procedure whose name equals the text ignoring case (no trimming); -1 when none.
int Find_Procedure(const Practice_Settings& s, const QString& name);
int Find_Procedure(const QString& name);

// A number as the show-in code takes it: blanks around allowed. Prices are money
// (Money::Is_Number).
bool Is_Number(const QString& text);

// The three lists a show-in code offers a procedure in, as the catalogue window reads it:
// empty or no number counts as "111"; a number is taken in decimal ("011" is "11"). A code
// outside the eight ticks nothing.
struct Show_In {
    bool Visit = false;
    bool Deal = false;
    bool Lab = false;
};
Show_In Show_In_Flags(const QString& code);
// The digits of the three flags as a decimal number: "011" becomes "11", "000" "0".
QString Show_In_Code(bool visit, bool deal, bool lab);

// The lists of the pickers, which compare the stored code exactly.
enum class Offer_List { Visit, Deal, Lab };
bool Offered_In(const QString& code, Offer_List list);

// The texts of a row of the catalogue window.
struct Row_Texts {
    QString Name, Price, Way, Lab, Lab_Price;
    Show_In Ticks;
};
Row_Texts Catalogue_Row(const Practice_Settings& s, int index);

// Copies the nine columns from one settings object into another.
void Copy_Catalogue(const Practice_Settings& from, Practice_Settings& to);

}  // namespace Module_Procedures
