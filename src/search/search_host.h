#pragma once

#include <QString>

#include "platform/script/script_host.h"
#include "platform/script/script_program.h"

class Class_My_List;

// The progress bar the search program drives (Label_PRG on Label_PRG_Back).
class Search_Bar {
  public:
    virtual ~Search_Bar() = default;
    virtual bool Visible() const = 0;
    virtual void Set_Visible(bool visible) = 0;
    virtual int Width() const = 0;
    // False ends the run where it stands; the patients found until then stay.
    virtual bool Set_Width(int width) = 0;
    virtual int Back_Width() const = 0;
};

// What the generated search program can reach, and nothing else: the framework operations
// (PatientsCount, AddToResults, Base64_Decode_String_Local, LookFor, DateBetween,
// TimeBetween, NumBetween), the patient predicates over the open patient table (a patient
// number pi counts from 1: slot pi - 1), and the two labels of the progress bar. Found
// patients are appended to the results as their slot numbers.
class Search_Host {
  public:
    Search_Host(Class_My_List& results, Search_Bar& bar);
    Search_Host(const Search_Host&) = delete;
    Search_Host& operator=(const Search_Host&) = delete;

    const Script_Host& Host() const { return Host_Of; }
    // DoScr: runs the search program text. A text the interpreter refuses runs nothing; a
    // failing statement or the bar's stop ends the run, keeping what was found.
    Script_Error Run(const QString& program) const;

  private:
    Script_Host Host_Of;
};
