#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

// The patient list's search over the patient table: which patients a search text finds and
// in which order. Matches on the name rank above matches on the phones, which rank above
// matches anywhere else in the record's quick-search text.
namespace Module_Patient_Search {

// What a result list holds at most (the capacity of the list the window fills).
extern const int Max_Results;

// The ranking group of a patient for the key, 1 (name equals) to 7 (quick-search text
// contains), 0 when no test holds. Every text, the key included, is already lower-cased and
// has its digits as Latin ones (Latin_Digits); the key is one needle, blanks and all.
int Rank_Group(QStringView name, QStringView mobile, QStringView telephone, QStringView fast_search,
               QStringView key);

// Called now and then while a search visits the table: patients visited, patients to visit.
using Progress = std::function<void(int visited, int total)>;

// One search box's view of the patient table. It keeps lower-cased copies of the texts it
// searches, their digits of any script as Latin ones, made again only for records whose texts
// changed, and the patients the last text found: a text that holds the last one can only find
// some of them.
class Patient_Search {
  public:
    Patient_Search();
    ~Patient_Search();
    Patient_Search(const Patient_Search&) = delete;
    Patient_Search& operator=(const Patient_Search&) = delete;

    // The table indexes found for the lower-cased key typed, its digits of any script read as
    // their digits, so that it finds the records in either script, in display order: group 1
    // first, inside a group the highest index first; the empty key lists every slot, the last
    // one first. At most Max_Results. Force visits every patient again.
    const std::vector<int>& Search(const QString& typed, bool force,
                                   const Progress& progress = Progress());

    // How the last search went: patients whose texts were tested, and whether it only went
    // over the patients found before.
    int Last_Visited() const;
    bool Last_Narrowed() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> D;
};

}  // namespace Module_Patient_Search
