#include "main_window/module_patient_search.h"

#include <array>

#include "core/class_my_list.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"

namespace Module_Patient_Search {

const int Max_Results = Class_My_List::Max_Items;

namespace {

constexpr int Group_Count = 7;
constexpr int Progress_Step = 4096;

// 0 no match, 1 equals, 2 starts with, 3 contains.
int Text_Match(const QString& text, const QString& key) {
    const qsizetype at = text.indexOf(key);
    if (at < 0) return 0;
    if (at > 0) return 3;
    return text.size() == key.size() ? 1 : 2;
}

// The same text as when last seen: a text a record changes gets a buffer of its own,
// because the copy kept here shares the old one.
bool Same(const QString& kept, const QString& now) {
    return kept.constData() == now.constData() && kept.size() == now.size();
}

}  // namespace

int Rank_Group(const QString& name, const QString& mobile, const QString& telephone,
               const QString& fast_search, const QString& key) {
    if (const int m = Text_Match(name, key)) return m;
    if (!mobile.isEmpty())
        if (const int m = Text_Match(mobile, key)) return 3 + m;
    if (!telephone.isEmpty())
        if (const int m = Text_Match(telephone, key)) return 3 + m;
    if (!fast_search.isEmpty() && fast_search.contains(key)) return 7;
    return 0;
}

struct Patient_Search::Impl {
    struct Entry {
        const Class_Patient_Info* Record = nullptr;
        // The record's texts as last seen.
        QString First, Father, Sur, Mobile, Telephone, Fast;
        // Their lower-cased forms.
        QString Name_L, Mobile_L, Telephone_L, Fast_L;
        // The quick-search text holds the name and both phones, so a key it lacks is
        // found nowhere in the record.
        bool Covered = false;
    };

    std::vector<Entry> Entries;
    QString Last_Key;
    bool Has_Last = false;
    // Every patient the last key found, highest index first, without the cap.
    std::vector<int> Last_Found;
    std::vector<int> Candidates;
    std::array<std::vector<int>, Group_Count> Groups;
    std::vector<int> Results;
    int Visited = 0;
    bool Narrowed = false;

    static void Refresh(Entry& e, const Class_Patient_Info* r) {
        e.Record = r;
        e.First = r->Patient_ID_First_Name;
        e.Father = r->Patient_ID_Father_Name;
        e.Sur = r->Patient_ID_Sur_Name;
        e.Mobile = r->Patient_ID_Mobile;
        e.Telephone = r->Patient_ID_Telephone;
        e.Fast = r->Fast_Search_String;
        e.Name_L = r->Patient_ID_Complete_Name().toLower();
        e.Mobile_L = e.Mobile.toLower();
        e.Telephone_L = e.Telephone.toLower();
        e.Fast_L = e.Fast.toLower();
        e.Covered = e.Fast_L.contains(e.Name_L) && e.Fast_L.contains(e.Mobile_L) &&
                    e.Fast_L.contains(e.Telephone_L);
    }

    // Brings the copies in step with the table; true when anything changed.
    bool Sync() {
        const auto& table = Module_DB::DB_State().Patient_Array;
        bool changed = false;
        if (Entries.size() != table.size()) {
            Entries.resize(table.size());
            changed = true;
        }
        for (size_t i = 0; i < table.size(); ++i) {
            const Class_Patient_Info* r = table[i].get();
            Entry& e = Entries[i];
            if (!r) {
                if (e.Record) {
                    e = Entry();
                    changed = true;
                }
                continue;
            }
            if (e.Record == r && Same(e.First, r->Patient_ID_First_Name) &&
                Same(e.Father, r->Patient_ID_Father_Name) && Same(e.Sur, r->Patient_ID_Sur_Name) &&
                Same(e.Mobile, r->Patient_ID_Mobile) &&
                Same(e.Telephone, r->Patient_ID_Telephone) && Same(e.Fast, r->Fast_Search_String))
                continue;
            Refresh(e, r);
            changed = true;
        }
        return changed;
    }

    int Group_Of(const Entry& e, const QString& key) const {
        if (!e.Record) return 0;
        if (e.Covered && !e.Fast_L.contains(key)) return 0;
        return Rank_Group(e.Name_L, e.Mobile_L, e.Telephone_L, e.Fast_L, key);
    }

    void Fill_Results() {
        Results.clear();
        for (const std::vector<int>& g : Groups) {
            for (const int i : g) {
                if (int(Results.size()) >= Max_Results) return;
                Results.push_back(i);
            }
        }
    }
};

Patient_Search::Patient_Search() : D(std::make_unique<Impl>()) {}

Patient_Search::~Patient_Search() = default;

int Patient_Search::Last_Visited() const {
    return D->Visited;
}

bool Patient_Search::Last_Narrowed() const {
    return D->Narrowed;
}

const std::vector<int>& Patient_Search::Search(const QString& key, bool force,
                                               const Progress& progress) {
    Impl& d = *D;
    const bool changed = d.Sync();
    d.Visited = 0;
    d.Narrowed = false;
    d.Results.clear();
    const int count = int(d.Entries.size());
    if (key.isEmpty()) {
        d.Has_Last = false;
        d.Last_Found.clear();
        for (int i = count - 1; i >= 0 && int(d.Results.size()) < Max_Results; --i)
            d.Results.push_back(i);
        return d.Results;
    }

    // Whatever holds the last key is found only where the last key was.
    d.Narrowed = !force && !changed && d.Has_Last && key.contains(d.Last_Key);
    if (!d.Narrowed) {
        d.Candidates.resize(size_t(count));
        for (int k = 0; k < count; ++k) d.Candidates[size_t(k)] = count - 1 - k;
    } else {
        d.Candidates.swap(d.Last_Found);
    }
    d.Last_Found.clear();
    for (std::vector<int>& g : d.Groups) g.clear();
    const int total = int(d.Candidates.size());
    for (int k = 0; k < total; ++k) {
        if (progress && k % Progress_Step == 0) progress(k, total);
        const int i = d.Candidates[size_t(k)];
        const int g = d.Group_Of(d.Entries[size_t(i)], key);
        if (g == 0) continue;
        d.Groups[size_t(g - 1)].push_back(i);
        d.Last_Found.push_back(i);
    }
    d.Visited = total;
    d.Last_Key = key;
    d.Has_Last = true;
    d.Fill_Results();
    return d.Results;
}

}  // namespace Module_Patient_Search
