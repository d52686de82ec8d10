#pragma once

// The advanced search without its program, for tests and the benchmark: the same
// predicates and framework operations called directly over the criteria, and a generated
// patient table to search.
#include <QStringList>

#include "search/search_host.h"

class Class_My_List;

// A bar that only keeps what it is given.
class Plain_Bar : public Search_Bar {
  public:
    bool Visible() const override { return Shown; }
    void Set_Visible(bool visible) override {
        Shown = visible;
        ++(visible ? Times_Shown : Times_Hidden);
    }
    int Width() const override { return Value; }
    bool Set_Width(int width) override {
        Value = width;
        return true;
    }
    int Back_Width() const override { return Back; }

    bool Shown = false;
    int Times_Shown = 0, Times_Hidden = 0;
    int Value = 0;
    int Back = 400;
};

namespace Search_Oracle {

// Every criterion in list order with the pass rule of its program line, through the host's
// own functions; stops a patient at the first criterion it fails. Codes must be valid.
void Direct_Search(const Search_Host& host, const QStringList& codes, Class_My_List& results,
                   Search_Bar& bar);

// Appends that many varied patients to the open patient table (names, contacts, birth
// dates whole and partial, agreements, visits with payments and appointments, attachments,
// weights and heights), the same for the same seed.
void Fill_Table(int count, unsigned seed);

}  // namespace Search_Oracle
