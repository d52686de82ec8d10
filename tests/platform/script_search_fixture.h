#pragma once

// A stand-in for the advanced search: a small patient table, the operations the generated
// search program calls, the program generator and a direct evaluation of the same criteria,
// so the interpreter's results can be checked (and timed) against plain C++.
#include <QString>
#include <QStringList>
#include <vector>

class Script_Host;

namespace Search_Fixture {

struct Visit {
    QString Date;
    QString Time;
    QString Pay;
    QString Next_Date;
    QString Next_Time;
};

struct Patient {
    QString First_Name, Father_Name, Sur_Name, Nick_Name, Gender, Mobile, Mobile_Note, Telephone,
        Telephone_Note, Email, Work, Adress, Note, Birthday, Weight, Height;
    int Deal_Total = 0;
    int Deal_Paid = 0;
    bool Deal_Finished = false;
    int Att_Count = 0;
    std::vector<Visit> Visits;
};

using Table = std::vector<Patient>;

// The result list and the progress bar a search fills.
struct Run_State {
    QStringList Results;
    bool Bar_Visible = false;
    int Bar_Shown = 0;
    int Bar_Hidden = 0;
    int Bar_Width = 0;
    int Bar_Back_Width = 400;
};

constexpr int Max_Results = 30001;

// The search program text for the criterion codes, and one code's fragment line (the
// advanced search's own generator).
QString Create_Script(const QStringList& codes);
QString Trns_Script(const QString& code);

// The framework operations and predicates, and the labels Label_Prg and Label_Prg_Back.
void Register(Script_Host& host, const Table& table, Run_State& state);
// The same search without a script.
void Direct_Search(const Table& table, const QStringList& codes, Run_State& state);

// A deterministic table of varied patients.
Table Make_Table(int count, unsigned seed);

}  // namespace Search_Fixture
