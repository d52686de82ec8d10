#include "main_window/module_patient_search.h"

#include <array>

#include "core/class_my_list.h"
#include "core/module_fun_helpers.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"

namespace Module_Patient_Search {

const int Max_Results = Class_My_List::Max_Items;

namespace {

constexpr int Group_Count = 7;
constexpr int Progress_Step = 4096;

// 0 no match, 1 equals, 2 starts with, 3 contains.
int Text_Match(QStringView text, QStringView key) {
    const qsizetype at = text.indexOf(key);
    if (at < 0) return 0;
    if (at > 0) return 3;
    return text.size() == key.size() ? 1 : 2;
}

// Text_Match of the part of text at..at+size, where first is the key's first place in text.
int Match_In(QStringView text, QStringView key, qsizetype first, qsizetype at, qsizetype size) {
    const qsizetype last = at + size - key.size();  // the last place the key may start
    if (last < at || first > last) return 0;
    if (first < at) {
        // The key lies earlier too: look in the part alone, its start first.
        const QStringView part = text.sliced(at, size);
        if (part.startsWith(key)) return size == key.size() ? 1 : 2;
        return part.indexOf(key, 1) >= 0 ? 3 : 0;
    }
    if (first > at) return 3;
    return size == key.size() ? 1 : 2;
}

// The same text as when last seen: a text a record changes gets a buffer of its own,
// because the copy kept here shares the old one.
bool Same(const QString& kept, const QString& now) {
    return kept.constData() == now.constData() && kept.size() == now.size();
}

}  // namespace

int Rank_Group(QStringView name, QStringView mobile, QStringView telephone, QStringView fast_search,
               QStringView key) {
    if (const int m = Text_Match(name, key)) return m;
    if (!mobile.isEmpty())
        if (const int m = Text_Match(mobile, key)) return 3 + m;
    if (!telephone.isEmpty())
        if (const int m = Text_Match(telephone, key)) return 3 + m;
    if (!fast_search.isEmpty() && fast_search.contains(key)) return 7;
    return 0;
}

struct Patient_Search::Impl {
    // The record's texts as last seen (only the check for changes reads them).
    struct Seen {
        const Class_Patient_Info* Record = nullptr;
        QString First, Father, Sur, Mobile, Telephone, Fast;
    };
    // What a search reads, kept apart so a scan goes through little memory. Most records'
    // quick-search texts begin with the name and hold both phones: then the lower-cased
    // quick-search text alone is kept, with where the name and phones lie in it, and one
    // search of it serves every test. Otherwise the lower-cased name, mobile, telephone and
    // quick-search text lie one after the other.
    struct Texts {
        QString Lowered;
        int Name_At = 0, Name_Size = 0, Mobile_At = 0, Mobile_Size = 0, Telephone_At = 0,
            Telephone_Size = 0, Fast_At = 0;
        bool Used = false;  // the slot holds a record
        // Lowered is the quick-search text itself, and holds the name and both phones.
        bool Covered = false;

        QStringView Part(int from, int size) const {
            return QStringView(Lowered).sliced(from, size);
        }
    };

    std::vector<Seen> Seen_Texts;
    std::vector<Texts> Lowered;
    // The table's change count when the copies were last brought in step; 0 before.
    quint64 Synced_At = 0;
    QString Last_Key;
    bool Has_Last = false;
    // Every patient the last key found, lowest index first, without the cap.
    std::vector<int> Last_Found;
    std::vector<int> Candidates;
    std::array<std::vector<int>, Group_Count> Groups;
    std::vector<int> Results;
    int Visited = 0;
    bool Narrowed = false;

    static void Refresh(Seen& seen, Texts& t, const Class_Patient_Info* r) {
        seen.Record = r;
        seen.First = r->Patient_ID_First_Name;
        seen.Father = r->Patient_ID_Father_Name;
        seen.Sur = r->Patient_ID_Sur_Name;
        seen.Mobile = r->Patient_ID_Mobile;
        seen.Telephone = r->Patient_ID_Telephone;
        seen.Fast = r->Fast_Search_String;
        // Digits of any script are kept as Latin ones, as the key is searched: a phone typed on
        // the Arabic keyboard before the boxes took its digits as Latin ones is stored so. The
        // sizes and places below are those of these copies.
        const QString name = Module_Fun::Latin_Digits(r->Patient_ID_Complete_Name().toLower());
        const QString mobile = Module_Fun::Latin_Digits(seen.Mobile.toLower());
        const QString telephone = Module_Fun::Latin_Digits(seen.Telephone.toLower());
        QString fast = Module_Fun::Latin_Digits(seen.Fast.toLower());
        t = Texts();
        t.Used = true;
        t.Name_Size = int(name.size());
        t.Mobile_Size = int(mobile.size());
        t.Telephone_Size = int(telephone.size());
        const qsizetype mobile_at = mobile.isEmpty() ? 0 : fast.indexOf(mobile);
        const qsizetype telephone_at = telephone.isEmpty() ? 0 : fast.indexOf(telephone);
        if (fast.startsWith(name) && mobile_at >= 0 && telephone_at >= 0) {
            t.Mobile_At = int(mobile_at);
            t.Telephone_At = int(telephone_at);
            t.Covered = true;
            t.Lowered = std::move(fast);
            return;
        }
        t.Mobile_At = t.Name_Size;
        t.Telephone_At = t.Mobile_At + t.Mobile_Size;
        t.Fast_At = t.Telephone_At + t.Telephone_Size;
        t.Lowered.reserve(name.size() + mobile.size() + telephone.size() + fast.size());
        t.Lowered.append(name).append(mobile).append(telephone).append(fast);
    }

    // Brings the copies in step with the table; true when anything changed. While the
    // table's change count stands still, nothing a search reads can have changed.
    bool Sync() {
        const auto& table = Module_DB::DB_State().Patient_Array;
        const quint64 now = Patient_Table::Changes();
        if (now == Synced_At) return false;
        Synced_At = now;
        const size_t count = table.size();
        bool changed = false;
        if (Seen_Texts.size() != count) {
            Seen_Texts.resize(count);
            Lowered.resize(count);
            changed = true;
        }
        constexpr size_t Ahead = 16;
        for (size_t i = 0; i < count; ++i) {
            // The records lie apart in memory: ask for the fields of later ones early.
            if (i + Ahead < count) {
                if (const Class_Patient_Info* next = table[i + Ahead].get()) {
                    __builtin_prefetch(&next->Patient_ID_First_Name);
                    __builtin_prefetch(&next->Patient_ID_Sur_Name);
                    __builtin_prefetch(&next->Patient_ID_Mobile);
                    __builtin_prefetch(&next->Patient_ID_Telephone);
                    __builtin_prefetch(&next->Fast_Search_String);
                }
            }
            const Class_Patient_Info* r = table[i].get();
            Seen& seen = Seen_Texts[i];
            if (!r) {
                if (seen.Record) {
                    seen = Seen();
                    Lowered[i] = Texts();
                    changed = true;
                }
                continue;
            }
            if (seen.Record == r && Same(seen.First, r->Patient_ID_First_Name) &&
                Same(seen.Father, r->Patient_ID_Father_Name) &&
                Same(seen.Sur, r->Patient_ID_Sur_Name) && Same(seen.Mobile, r->Patient_ID_Mobile) &&
                Same(seen.Telephone, r->Patient_ID_Telephone) &&
                Same(seen.Fast, r->Fast_Search_String))
                continue;
            Refresh(seen, Lowered[i], r);
            changed = true;
        }
        return changed;
    }

    static int Group_Of(const Texts& t, QStringView key) {
        if (!t.Used) return 0;
        if (!t.Covered)
            return Rank_Group(t.Part(0, t.Name_Size), t.Part(t.Mobile_At, t.Mobile_Size),
                              t.Part(t.Telephone_At, t.Telephone_Size),
                              QStringView(t.Lowered).sliced(t.Fast_At), key);
        const QStringView fast(t.Lowered);
        const qsizetype first = fast.indexOf(key);
        if (first < 0) return 0;
        if (const int m = Match_In(fast, key, first, 0, t.Name_Size)) return m;
        if (const int m = Match_In(fast, key, first, t.Mobile_At, t.Mobile_Size)) return 3 + m;
        if (const int m = Match_In(fast, key, first, t.Telephone_At, t.Telephone_Size))
            return 3 + m;
        return 7;
    }

    // Group by group, each from its highest index down, up to the cap.
    void Fill_Results() {
        Results.clear();
        for (const std::vector<int>& g : Groups) {
            for (auto i = g.rbegin(); i != g.rend(); ++i) {
                if (int(Results.size()) >= Max_Results) return;
                Results.push_back(*i);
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

const std::vector<int>& Patient_Search::Search(const QString& typed, bool force,
                                               const Progress& progress) {
    Impl& d = *D;
    const QString key = Module_Fun::Latin_Digits(typed);
    const bool changed = d.Sync();
    d.Visited = 0;
    d.Narrowed = false;
    d.Results.clear();
    const int count = int(d.Lowered.size());
    if (key.isEmpty()) {
        d.Has_Last = false;
        d.Last_Found.clear();
        for (int i = count - 1; i >= 0 && int(d.Results.size()) < Max_Results; --i)
            d.Results.push_back(i);
        return d.Results;
    }

    // Whatever holds the last key is found only where the last key was.
    d.Narrowed = !force && !changed && d.Has_Last && key.contains(d.Last_Key);
    if (d.Narrowed) d.Candidates.swap(d.Last_Found);
    d.Last_Found.clear();
    for (std::vector<int>& g : d.Groups) g.clear();
    // Visited from the lowest index up, which memory serves fastest; the groups are read
    // backwards.
    const int total = d.Narrowed ? int(d.Candidates.size()) : count;
    for (int k = 0; k < total; ++k) {
        if (progress && k % Progress_Step == 0) progress(k, total);
        const int i = d.Narrowed ? d.Candidates[size_t(k)] : k;
        const int g = Impl::Group_Of(d.Lowered[size_t(i)], key);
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
