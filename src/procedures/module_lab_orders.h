#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Class_Patient_Info;

// Laboratory orders: the laboratory part of one visit procedure, its values as the order
// dialog edits them, and the overview of every order of the open database.
namespace Module_Lab_Orders {

// The values the order dialog edits, each as the record stores it.
struct Lab_Order {
    QString Teeth;  // the procedure's own teeth
    QString Lab_ID;
    QString Lab_Proc;
    QString Price;
    QString Payed;
    QString Send;
    QString Recieve;
    QString IsDone;
    QString Done_Date;
    QString Note;
};
Lab_Order Read_Lab_Order(const Class_Patient_Info& r, int visit, int proc);
// Writes every value; a position that names no procedure changes nothing.
void Write_Lab_Order(Class_Patient_Info& r, int visit, int proc, const Lab_Order& order);

// Where an order stands, kept across a modal window: the patient's PIN and the INs of the
// visit and the procedure, never table positions.
struct Order_Key {
    QString PIN, Visit_IN, Proc_IN;
};
// The positions the key names now; false when the patient, visit or procedure is gone.
bool Find_Order(const Order_Key& key, int& patient, int& visit, int& proc);

// The twelve filters of the overview, by their index in its filter box.
enum Filter_Kind {
    All_Procedures,
    Tagged_Done,
    Not_Tagged_Done,
    Not_Sent,
    Sent_Not_Received,
    Received,
    Date_Between,
    Sent_Between,
    Received_Between,
    Lab_Name,
    Procedure,
    Required_Procedure,
    Filter_Count
};
// The English caption of a filter.
QString Filter_Caption(int kind);

struct Order_Filter {
    int Kind = All_Procedures;  // -1: none chosen, nothing is listed
    QString Lab_Text;           // filter 9, searched as it is
    QString Proc_Text;          // filters 10 and 11, as the box shows it
    QString From, To;           // filters 6 to 8, "yyyy/mm/dd"
};

struct Order_Row {
    int Patient = -1, Visit = -1, Proc = -1;
    Order_Key Key;
    QString Complete_Name, Proc_Name, Teeth, Lab_Proc, Date, Send, Recieve, Done_Date, Done,
        Lab_Name, Note, Price, Payed;
};

// Every order of the patient table that passes the filter, by patient, visit and
// procedure. A visit procedure is an order when it has a sent date, a note or a price,
// when the first catalogue procedure of its name (any case) has the laboratory flag, or
// when a laboratory has its name (any case). Its laboratory name is that of the
// laboratory with the order's id, else the name stored with the order.
std::vector<Order_Row> List_Orders(const Order_Filter& filter);

// The texts of a row, lines joined by "\n".
QString Proc_Text(const Order_Row& row);
QString Send_Text(const Order_Row& row);
QString Recieve_Text(const Order_Row& row);
QString Lab_Text(const Order_Row& row);

// The entries of the overview's boxes: every laboratory name, untranslated; the
// translated names of the catalogue's laboratory procedures for the filter (at the start,
// any laboratory procedure; filter 10 those sent to the laboratory and offered in the
// visit lists; filter 11 those made by it and offered in the laboratory list).
QStringList Lab_Box_Names();
QStringList Proc_Box_Names(int kind);

}  // namespace Module_Lab_Orders
