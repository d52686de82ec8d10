#include <QByteArrayView>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_cmd.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/lasting_text.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/patient_file_fields.h"
#include "patient_db/plain_value.h"
#include "patient_db/record_values.h"

// The file is read on its UTF-8 bytes: "<", ">", "/", ";", "#" and "," are single bytes
// there and never part of another character, so the elements are cut out of the bytes and
// only the values become texts.

namespace Module_DB {

namespace {

// A hash of a short byte string (an element name, a short value), eight bytes at a time;
// the last bytes are read with loads that may overlap the ones before, never past the end.
quint64 Hash_Bytes(QByteArrayView b) {
    const auto load = [](const char* p, size_t size) {
        quint64 k = 0;
        std::memcpy(&k, p, size);
        return k;
    };
    const char* p = b.data();
    const size_t n = size_t(b.size());
    quint64 h = 0x9E3779B97F4A7C15ULL ^ quint64(n);
    const auto mix = [&h](quint64 k) {
        h = (h ^ k) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    };
    if (n >= 8) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) mix(load(p + i, 8));
        if (i < n) mix(load(p + n - 8, 8));
    } else if (n >= 4) {
        mix(load(p, 4) | load(p + n - 4, 4) << 32);
    } else if (n > 0) {
        mix(quint64(quint8(p[0])) | quint64(quint8(p[n / 2])) << 8 |
            quint64(quint8(p[n - 1])) << 16);
    }
    return h ^ (h >> 29);
}

// Whether two short byte strings are equal, compared in place eight bytes at a time.
Q_ALWAYS_INLINE bool Same(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    const auto load8 = [](const char* p) {
        quint64 k = 0;
        std::memcpy(&k, p, 8);
        return k;
    };
    const auto load4 = [](const char* p) {
        quint32 k = 0;
        std::memcpy(&k, p, 4);
        return k;
    };
    const char* p = a.data();
    const char* q = b.data();
    const size_t n = size_t(a.size());
    if (n >= 8) {
        for (size_t i = 0; i + 8 <= n; i += 8)
            if (load8(p + i) != load8(q + i)) return false;
        return load8(p + n - 8) == load8(q + n - 8);
    }
    if (n >= 4) return load4(p) == load4(q) && load4(p + n - 4) == load4(q + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

// Against a fixed name the size is known where it is written: a plain compare of that many
// bytes, which the compiler unrolls (and never reads the eight-byte path of a short name).
template <size_t N>
Q_ALWAYS_INLINE bool Same(QByteArrayView a, const char (&name)[N]) {
    return size_t(a.size()) == N - 1 && std::memcmp(a.data(), name, N - 1) == 0;
}

template <size_t N>
Q_ALWAYS_INLINE bool Starts(QByteArrayView text, const char (&prefix)[N]) {
    return size_t(text.size()) >= N - 1 && std::memcmp(text.data(), prefix, N - 1) == 0;
}

}  // namespace

// What the reader keeps from one file to the next during a load.
struct Load_Cache {
    using Rule = Class_Patient_Info::Value_Rule;
    // Short values met while loading: equal ones are decoded once and then share one text,
    // so a table of thousands of patients keeps one copy of each caption, stamp and flag.
    // Two-way sets, the way used longer ago replaced: values seen in every file stay.
    static constexpr qsizetype Longest = 64;  // longer values are seldom repeated
    static constexpr size_t Sets = 1024;
    // Which rules keep a value as it is: every plain rule when it holds no "<", ">", CR,
    // LF, "#" or ";"; the date rule a "yyyy/mm/dd" day, the time rule "hh:mm:ss".
    struct Kept {
        bool Clean = false, Day = false, Time = false;
    };
    // The text and the start of the key share the first cache line of an entry.
    struct alignas(64) Entry {
        QString Value;
        quint32 Hash = 0;
        qint16 Size = -1;
        bool Stored = false;
        Kept Keeps;
        char Key[Longest];
    };
    std::vector<Entry> Entries = std::vector<Entry>(2 * Sets);
    std::vector<quint8> Last_Way = std::vector<quint8>(Sets);
    // The table's cache keeps its values for the whole run, so that the records copy and
    // drop them without counting references.
    bool Lasting = false;
    QString Scratch;                                  // a value not kept
    QString Ruled_Scratch;                            // a value a rule changed
    QCryptographicHash Md5{QCryptographicHash::Md5};  // the seal check's, reset for each file
    const QString Empty;

    // The element index's table (Elements), reused: a slot is taken when it holds this
    // file's generation.
    struct Slot {
        quint32 Generation = 0;
        quint32 Hash = 0;
        qsizetype Name_At = 0, Name_Size = 0, Value_At = 0;
        qsizetype Value_End = -1;  // where the first "</name>" after the value starts; -1: none
    };
    std::vector<Slot> Slots;
    quint32 Generation = 0;

    // The elements of the repeated groups (visits, agreements, attachments) in file
    // order, every occurrence (the readers take the first of a name), and what Item_Fields
    // makes of them. They stay out of the element index, which would otherwise grow with
    // every name a damaged file holds.
    enum Group { Visit_Group, Deal_Group, Att_Group, Groups };
    struct Element_At {
        qsizetype Name_At, Name_Size, Value_At, Value_End;
    };
    std::vector<Element_At> Group_Elements[Groups];
    // The closing tags of item elements that stand after an item element not closed at
    // once: where its name starts (after "</") and how long it is, and where the tag
    // starts. Empty for a file whose elements close where they should.
    struct Closing_At {
        qsizetype Name_At, Name_Size, At;
    };
    std::vector<Closing_At> Group_Closings;
    // Elements with the names of the identity loop that stand where a piece of it starts
    // (right after a ">"): Kind and Index as Identity_Names gives them; the name starts at
    // Name_At and ends at the tag's ">" at Gt; the value runs to the next "<" at Next (-1:
    // none), which starts the element's closing tag when Closed.
    struct Identity_At {
        int Kind, Index;
        qsizetype Name_At, Gt, Next;
        bool Closed;
    };
    std::vector<Identity_At> Identity_Elements;
    std::vector<QByteArrayView> Item_INs, Item_Cells;
    std::vector<int> Item_First, IN_Table;

    // The last value read for each field, in front of the sets: most fields hold the same
    // value file after file, found again there without a hash.
    enum Field : int {
        Identity_Field = 0,  // + the index in Identity_Fields()
        Visit_Field = 64,    // + the index in Visit_Fields()
        Proc_Field = 96,     // + the field of the procedure entry
        Deal_Field = 112,    // + the index in Deal_Fields()
        Att_Field = 128,     // + the index in Att_Fields()
        Album_Field = 144,   // + the index in Album_Fields()
        Tag_Field = 162,
        Health_Field = 163,      // name, note, icon
        Deal_Total_Field = 166,  // note, discount, payer
        Weight_Field = 169,
        Height_Field = 170,
        Fields = 171
    };
    static constexpr qsizetype Memo_Longest = 37;  // an entry fills one cache line
    struct alignas(64) Memo {
        QString Value;
        qint16 Size = -1;
        bool Stored = false;
        char Key[Memo_Longest];
    };
    std::vector<Memo> Memos = std::vector<Memo>(Fields);

    // A field is always read with the same rule. An empty value and the field's last one
    // are answered here, in the caller.
    Q_ALWAYS_INLINE const QString& Get(int field, bool stored, QByteArrayView key,
                                       Rule how = Rule::As_Is) {
        if (key.isEmpty()) return Empty;
        Memo& m = Memos[size_t(field)];
        if (m.Size == key.size() && m.Stored == stored &&
            Same(QByteArrayView(m.Key, key.size()), key))
            return m.Value;
        return Remember(m, stored, key, how);
    }
    Q_NEVER_INLINE const QString& Remember(Memo& m, bool stored, QByteArrayView key, Rule how) {
        const QString& value = Get(stored, key, how);
        if (key.size() > Memo_Longest) return value;
        m.Value = value;
        m.Size = qint16(key.size());
        m.Stored = stored;
        std::memcpy(m.Key, key.data(), size_t(key.size()));
        return m.Value;
    }

    // The value of the key, valid until the next call: callers copy what they keep, and
    // that copy is the only one made of a shared value.
    const QString& Get(bool stored, QByteArrayView key, Rule how = Rule::As_Is) {
        if (key.isEmpty()) return Empty;
        if (key.size() > Longest || (!stored && Unique_Number(key))) {
            Scratch = Make(stored, key);
            return how == Rule::As_Is ? Scratch : Ruled(Scratch, Keeps_Of(Scratch), how);
        }
        const quint64 h = Hash_Bytes(key) ^ (stored ? 1 : 0);
        const size_t set = (h >> 32) & (Sets - 1);
        Entry* ways = &Entries[2 * set];
        for (quint8 w = 0; w < 2; ++w) {
            const Entry& e = ways[w];
            if (e.Hash == quint32(h) && e.Size == key.size() && e.Stored == stored &&
                Same(QByteArrayView(e.Key, key.size()), key)) {
                Last_Way[set] = w;
                return Ruled(e.Value, e.Keeps, how);
            }
        }
        const quint8 w = Last_Way[set] ^ 1;
        Entry& e = ways[w];
        e.Value = Lasting ? Lasting_Texts::Of_The_Run().Keep(quint8(stored), key, h,
                                                             [&] { return Make(stored, key); })
                          : Make(stored, key);
        e.Keeps = Keeps_Of(e.Value);
        e.Hash = quint32(h);
        e.Size = qint16(key.size());
        e.Stored = stored;
        std::memcpy(e.Key, key.data(), size_t(key.size()));
        Last_Way[set] = w;
        return Ruled(e.Value, e.Keeps, how);
    }
    // The value as the column's rule stores it: the value itself when the rule keeps it,
    // which it does for nearly every value.
    const QString& Ruled(const QString& value, Kept keeps, Rule how) {
        switch (how) {
            case Rule::As_Is:
                return value;
            case Rule::Plain:
            case Rule::Plain_IN:
            case Rule::Plain_Proc:
                if (keeps.Clean) return value;
                break;
            case Rule::Date:
                if (keeps.Day) return value;
                break;
            case Rule::Time:
                if (keeps.Time) return value;
                break;
        }
        Ruled_Scratch = Class_Patient_Info::Apply_Rule(how, value);
        return Ruled_Scratch;
    }
    static Kept Keeps_Of(const QString& value) {
        Kept k;
        for (const QChar c : value) {
            const char16_t u = c.unicode();
            if (u == u'<' || u == u'>' || u == u'\r' || u == u'\n' || u == u'#' || u == u';')
                return k;
        }
        k.Clean = true;
        k.Day = Day_Text(value);
        k.Time = Time_Text(value);
        return k;
    }
    // "yyyy/mm/dd" and "hh:mm:ss", which the date and the time rules keep as they are.
    static bool Digits_At(const QString& v, std::initializer_list<int> at) {
        for (const int i : at)
            if (v[i] < QLatin1Char('0') || v[i] > QLatin1Char('9')) return false;
        return true;
    }
    static bool Day_Text(const QString& v) {
        return v.size() == 10 && v[4] == QLatin1Char('/') && v[7] == QLatin1Char('/') &&
               Digits_At(v, {0, 1, 2, 3, 5, 6, 8, 9}) && Record_Values::Date_To_YMD(v) == v;
    }
    static bool Time_Text(const QString& v) {
        return v.size() == 8 && v[2] == QLatin1Char(':') && v[5] == QLatin1Char(':') &&
               Digits_At(v, {0, 1, 3, 4, 6, 7}) && Record_Values::Time_To_HMS(v) == v;
    }
    // Unique record numbers are never repeated: not worth keeping.
    static bool Unique_Number(QByteArrayView key) {
        if (key.size() < 5) return false;
        for (const char c : key)
            if (c < '0' || c > '9') return false;
        return true;
    }
    static QString Make(bool stored, QByteArrayView key) {
        return stored ? Module_Base64::Base64_Decode_Bytes(key) : Module_IO::From_File_Bytes(key);
    }
};

namespace {

using namespace Patient_File_Fields;
using R = Class_Patient_Info;

Load_Cache& Cache() {
    auto& cache = DB_State().Value_Cache;
    if (!cache) {
        cache = std::make_shared<Load_Cache>();
        cache->Lasting = true;
    }
    return *cache;
}

qsizetype Find(QByteArrayView bytes, char c, qsizetype from) {
    if (from >= bytes.size()) return -1;
    const void* at = std::memchr(bytes.data() + from, c, size_t(bytes.size() - from));
    return at ? static_cast<const char*>(at) - bytes.data() : -1;
}

// The parts of a list between the separators, empty ones included (as QString::split).
template <class F>
void For_Each_Part(QByteArrayView list, char separator, F&& f) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Find(list, separator, from);
        f(list.sliced(from, (at < 0 ? list.size() : at) - from));
        if (at < 0) return;
        from = at + 1;
    }
}

// How many parts For_Each_Part gives for a list that is not empty; 0 for an empty one.
int Part_Count(QByteArrayView list, char separator) {
    if (list.isEmpty()) return 0;
    return int(qMin<qsizetype>(std::count(list.begin(), list.end(), separator) + 1, INT_MAX));
}

// The names the identity loop knows, in an open-addressing table of their own.
class Identity_Names {
  public:
    enum class Kind { None, Field, Change_Log, Pin };
    struct Found {
        Kind What = Kind::None;
        const Identity_Field* Field = nullptr;
        int Index = 0;  // of the field in Identity_Fields()
    };
    Identity_Names() {
        Add("change_log", {Kind::Change_Log, nullptr});
        Add("pin", {Kind::Pin, nullptr});
        const std::vector<Identity_Field>& fields = Identity_Fields();
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].Set) Add(fields[i].Tag, {Kind::Field, &fields[i], int(i)});
    }
    Found Find(QByteArrayView name) const {
        // Most pieces are items of the repeated groups, whose first letters no name here
        // has.
        if (name.isEmpty() || !First_Letter[static_cast<unsigned char>(name[0])]) return {};
        for (size_t i = Hash_Bytes(name) & (Size - 1);; i = (i + 1) & (Size - 1)) {
            const Entry& e = Table[i];
            if (e.Name.isNull()) return {};
            if (Same(e.Name, name)) return e.Value;
        }
    }

  private:
    static constexpr size_t Size = 256;  // well above twice the names
    struct Entry {
        QByteArrayView Name;
        Found Value;
    };
    void Add(const char* tag, Found value) {
        const QByteArrayView name(tag);
        First_Letter[static_cast<unsigned char>(name[0])] = true;
        size_t i = Hash_Bytes(name) & (Size - 1);
        while (!Table[i].Name.isNull()) i = (i + 1) & (Size - 1);
        Table[i] = {name, value};
    }
    Entry Table[Size] = {};
    bool First_Letter[256] = {};
};

// An index of where the elements the readers ask for first open (Get_Tag_Value's first
// occurrence), made in one pass over the file into the cache's open-addressing table.
class Elements {
  public:
    Elements(QByteArrayView bytes, Load_Cache& cache) : Values(cache), Bytes(bytes) {
        // An element takes sixteen bytes at the least, nearly always: the table starts
        // at twice that many slots (for a file of a usual size) and doubles when half full.
        size_t size = 64;
        while (size < 4096 && size < size_t(bytes.size() / 8)) size *= 2;
        Use_Table(size);
        for (auto& elements : cache.Group_Elements) elements.clear();
        cache.Group_Closings.clear();
        cache.Identity_Elements.clear();
        static const Identity_Names identity;
        // Regular: the text starts with a tag, no tag holds a "<" and the last "<" has its
        // ">". Then every piece of the identity loop that can hold a value starts at a tag
        // the scan meets, right after a ">".
        Regular = !bytes.isEmpty() && bytes[0] == '<';
        size_t used = 0;
        // Indexed first elements whose closing tag has not come yet: the closing tags the
        // scan meets end them, so no value is ever looked for again in the rest of the text
        // (a file of unclosed elements would make that quadratic).
        qsizetype unclosed = 0;
        // Item elements not closed at once so far: the closing tags of items are kept then.
        qsizetype items_unclosed = 0;
        const auto item_closing = [&](qsizetype name_at, qsizetype name_size, qsizetype at) {
            if (items_unclosed > 0 && Group_Of(bytes.sliced(name_at, name_size)) >= 0)
                cache.Group_Closings.push_back({name_at, name_size, at});
        };
        qsizetype gt = -1;
        qsizetype lt = Find(bytes, '<', 0);
        while (lt >= 0) {
            if (gt <= lt) {
                gt = Find(bytes, '>', lt + 1);
                if (gt < 0) {
                    Regular = false;  // a text cut off inside a tag
                    break;
                }
            } else {
                Regular = false;  // a "<" inside a tag
            }
            qsizetype from = lt + 1;     // where the next "<" is looked for
            if (bytes[lt + 1] != '/') {  // a closing tag opens nothing
                const QByteArrayView name = bytes.sliced(lt + 1, gt - lt - 1);
                // The next "<" ends the value; when it starts the element's closing tag
                // (nearly always), the tag is stepped over at once.
                const qsizetype next = Find(bytes, '<', lt + 1);
                const qsizetype end = next + 2 + name.size();
                const bool inside = next >= 0 && next < gt;
                const bool closed = next >= 0 && !inside && end < bytes.size() &&
                                    bytes[next + 1] == '/' && bytes[end] == '>' &&
                                    Same(bytes.sliced(next + 2, name.size()), name);
                const int group = Group_Of(name);
                if (group >= 0) {
                    cache.Group_Elements[group].push_back(
                        {lt + 1, name.size(), gt + 1, closed ? next : -1});
                    if (closed)
                        item_closing(next + 2, name.size(), next);
                    else
                        ++items_unclosed;
                }
                if ((group < 0 || Read_Directly(name)) && Looked_Up(name)) {
                    const quint32 h = quint32(Hash_Bytes(name));
                    Load_Cache::Slot& slot = Probe(name, h);
                    if (slot.Generation != Generation) {  // the first occurrence counts
                        slot = {Generation, h, lt + 1, name.size(), gt + 1, closed ? next : -1};
                        if (!closed) ++unclosed;
                        if (2 * ++used > Mask + 1) Grow();
                    } else if (closed && slot.Value_End < 0) {
                        slot.Value_End = next;  // the first "</name>" after the first one
                        --unclosed;
                    }
                } else if (group < 0 && lt > 0 && bytes[lt - 1] == '>') {
                    const Identity_Names::Found found = identity.Find(name);
                    if (found.What != Identity_Names::Kind::None)
                        cache.Identity_Elements.push_back(
                            {int(found.What), found.Index, lt + 1, gt, next, closed});
                }
                if (next < 0) break;
                if (!closed) {
                    lt = next;
                    continue;
                }
                gt = end;
                from = end + 1;
            } else {
                const QByteArrayView name = bytes.sliced(lt + 2, gt - lt - 2);
                item_closing(lt + 2, name.size(), lt);
                if (unclosed > 0 && Looked_Up(name)) {
                    Load_Cache::Slot& slot = Probe(name);
                    if (slot.Generation == Generation && slot.Value_End < 0 &&
                        slot.Value_At <= lt) {
                        slot.Value_End = lt;
                        --unclosed;
                    }
                }
            }
            lt = from < bytes.size() && bytes[from] == '<' ? from : Find(bytes, '<', from);
        }
    }
    // The value of the name's first element, up to the first "</name>" after it; empty
    // when absent or not closed.
    QByteArrayView View(QByteArrayView name) const {
        const Load_Cache::Slot& slot = Probe(name);
        if (slot.Generation != Generation) return {};
        return Value_Of(slot.Value_At, slot.Value_End);
    }
    // The value from start to end; empty without an end (no closing tag).
    QByteArrayView Value_Of(qsizetype start, qsizetype end) const {
        return end >= 0 ? Bytes.sliced(start, end - start) : QByteArrayView();
    }
    // The value of an item element: up to the first "</name>" after it; empty (but not
    // null, so a later element of the name does not take its place) when none follows.
    QByteArrayView Item_Value(const Load_Cache::Element_At& el) const {
        if (el.Value_End >= 0) return Bytes.sliced(el.Value_At, el.Value_End - el.Value_At);
        const std::vector<Load_Cache::Closing_At>& closings = Values.Group_Closings;
        if (Closings.isEmpty() && !closings.empty())
            for (const Load_Cache::Closing_At& c : closings)
                Closings[Bytes.sliced(c.Name_At, c.Name_Size)].push_back(c.At);
        const auto found = Closings.constFind(Bytes.sliced(el.Name_At, el.Name_Size));
        if (found != Closings.cend()) {
            const auto at = std::lower_bound(found->begin(), found->end(), el.Value_At);
            if (at != found->end()) return Bytes.sliced(el.Value_At, *at - el.Value_At);
        }
        return Bytes.sliced(el.Value_At, 0);
    }
    // Item-group names the readers also ask for by name.
    static bool Read_Directly(QByteArrayView name) {
        switch (name.size()) {
            case 6:
                return Same(name, "att_in");
            case 7:
                return Same(name, "deal_in");
            case 8:
                return Same(name, "visit_in");
            case 10:
                return Same(name, "deal_payer");
            case 15:
                return Same(name, "deal_note_total");
            case 19:
                return Same(name, "deal_discount_total");
            default:
                return false;
        }
    }
    bool Has(QByteArrayView name) const { return Start(name) >= 0; }
    QByteArrayView All() const { return Bytes; }
    Load_Cache& Scratch() const { return Values; }
    // Which repeated group a name's element belongs to; -1 for none.
    static int Group_Of(QByteArrayView name) {
        if (name.isEmpty()) return -1;
        switch (name[0]) {
            case 'v':
                return Starts(name, "visit_") ? Load_Cache::Visit_Group : -1;
            case 'd':
                return Starts(name, "deal_") ? Load_Cache::Deal_Group : -1;
            case 'a':
                return Starts(name, "att_") ? Load_Cache::Att_Group : -1;
            default:
                return -1;
        }
    }
    // Where the name's first value starts; -1 when there is none.
    qsizetype Start(QByteArrayView name) const {
        const Load_Cache::Slot& slot = Probe(name);
        return slot.Generation == Generation ? slot.Value_At : -1;
    }

    // A value as the record keeps it (decoded, shared with equal ones).
    // Valid until the next value is decoded (Load_Cache::Get).
    const QString& Decoded(int field, Encoding enc, QByteArrayView value,
                           R::Value_Rule how = R::Value_Rule::As_Is) const {
        return Values.Get(field, enc == Encoding::Stored, value, how);
    }
    const QString& Text(int field, QByteArrayView name) const {
        return Decoded(field, Encoding::Plain, View(name));
    }

  private:
    // Only what the item readers and the checks ask for is indexed (the identity block is
    // read piece by piece): the header checks, the seal, and the visit,
    // agreement, attachment, album, tag and health elements.
    static bool Looked_Up(QByteArrayView name) {
        if (name.isEmpty()) return false;
        switch (name[0]) {
            case 'v':
                return Starts(name, "visit_");
            case 'd':
                return Starts(name, "deal_") || Same(name, "db_in");
            case 'a':
                return Starts(name, "att_") || Starts(name, "album_");
            case 'h':
                return Starts(name, "health") || Same(name, "hash");
            case 't':
                return Same(name, "tag");
            case 'f':
                return Same(name, "file_type");
            default:
                return false;
        }
    }
    // The name's slot, or the free slot where it would go.
    Load_Cache::Slot& Probe(QByteArrayView name, quint32 h) const {
        for (size_t i = h & Mask;; i = (i + 1) & Mask) {
            Load_Cache::Slot& slot = Table[i];
            if (slot.Generation != Generation) return slot;
            if (slot.Hash == h && Same(Bytes.sliced(slot.Name_At, slot.Name_Size), name))
                return slot;
        }
    }
    Load_Cache::Slot& Probe(QByteArrayView name) const {
        return Probe(name, quint32(Hash_Bytes(name)));
    }
    // The first size slots of the cache's table, all free: slots of earlier files hold an
    // older generation.
    void Use_Table(size_t size) {
        std::vector<Load_Cache::Slot>& table = Values.Slots;
        if (table.size() < size) table.resize(size);
        if (++Values.Generation == 0) {  // wrapped: every slot could look taken
            std::fill(table.begin(), table.end(), Load_Cache::Slot());
            Values.Generation = 1;
        }
        Table = table.data();
        Mask = size - 1;
        Generation = Values.Generation;
    }
    void Grow() {
        std::vector<Load_Cache::Slot> taken;
        taken.reserve((Mask + 1) / 2 + 1);
        for (size_t i = 0; i <= Mask; ++i)
            if (Table[i].Generation == Generation) taken.push_back(Table[i]);
        // What the table held is stale once the generation moves on: a larger table is
        // made afresh, not copied.
        std::vector<Load_Cache::Slot>& table = Values.Slots;
        if (table.size() < 2 * (Mask + 1)) {
            table.clear();
            table.resize(2 * (Mask + 1));
        }
        Use_Table(2 * (Mask + 1));
        for (Load_Cache::Slot slot : taken) {
            slot.Generation = Generation;
            Probe(Bytes.sliced(slot.Name_At, slot.Name_Size), slot.Hash) = slot;
        }
    }

  public:
    // Whether the text is regular (see the constructor), so that the identity loop's pieces
    // are the elements listed in Load_Cache::Identity_Elements.
    bool Regular = false;

  private:
    Load_Cache& Values;
    QByteArrayView Bytes;
    Load_Cache::Slot* Table = nullptr;
    size_t Mask = 0;
    quint32 Generation = 0;
    // Where the closing tags of each item name stand, made when first needed.
    mutable QHash<QByteArrayView, QList<qsizetype>> Closings;
};

void Apply_Default(const Identity_Field& f, R& r) {
    if (!f.Get(r).isEmpty()) return;
    switch (f.If_Empty) {
        case Empty_Default::Shown:
            f.Set(r, QStringLiteral("1"));
            break;
        case Empty_Default::Caption:
            f.Set(r, State().User.*f.Caption);
            break;
        case Empty_Default::Male:
            f.Set(r, QStringLiteral("male"));
            break;
        case Empty_Default::Year_1992:
            f.Set(r, QStringLiteral("1992"));
            break;
        case Empty_Default::None:
            break;
    }
}

// One element of the header or the identity block, whole.
void Set_Identity(Identity_Names::Kind kind, int index, QByteArrayView value, const Elements& e,
                  R& r) {
    switch (kind) {
        case Identity_Names::Kind::Change_Log:
            r.Change_Log = Module_IO::From_File_Bytes(value);
            break;
        case Identity_Names::Kind::Pin:  // the rule's, set once the block is read
            break;
        case Identity_Names::Kind::Field: {
            const Identity_Field& f = Identity_Fields()[size_t(index)];
            f.Set(r, e.Decoded(Load_Cache::Identity_Field + index, f.Enc, value));
            Apply_Default(f, r);
            break;
        }
        case Identity_Names::Kind::None:
            break;
    }
}

// The header and identity elements piece by piece in file order (the text split at every
// "><"), each whole one handed to set(kind, index, value), so the last occurrence of a name
// wins.
template <typename Set>
void For_Each_Identity(QByteArrayView all, Set&& set) {
    static const Identity_Names known;
    for (qsizetype from = 0;;) {
        // The piece runs to the next "><"; its name to its first ">".
        const qsizetype first_gt = Find(all, '>', from);
        qsizetype sep = first_gt;
        while (sep >= 0 && !(sep + 1 < all.size() && all[sep + 1] == '<'))
            sep = Find(all, '>', sep + 1);
        const QByteArrayView piece = all.sliced(from, (sep < 0 ? all.size() : sep) - from);
        const qsizetype gt = first_gt < 0 || first_gt == sep ? -1 : first_gt - from;
        from = sep + 2;
        const QByteArrayView name = gt < 0 ? piece : piece.first(gt);
        const Identity_Names::Found found = known.Find(name);
        if (found.What != Identity_Names::Kind::None) {
            // A piece without ">" is an empty element; one whose value holds ">" or lacks
            // its closing tag cannot be cut out and leaves its field as it is.
            QByteArrayView value;
            bool whole = true;
            if (gt >= 0) {
                const QByteArrayView rest = piece.sliced(gt + 1);
                const qsizetype cut = rest.size() - name.size() - 2;
                whole = !rest.contains('>') && cut >= 0 && Same(rest.sliced(cut, 2), "</") &&
                        Same(rest.sliced(cut + 2), name);
                if (whole) value = rest.first(cut);
            }
            if (whole) set(found.What, found.Index, value);
        }
        if (sep < 0) break;
    }
}

// The same for a regular text (Elements::Regular) ending at limit, from the elements the
// scan found where pieces start. A piece is the name alone (an empty element) when "<"
// follows its tag; else it runs to the next "><", and is whole when it is
// "name>value</name" without another ">".
template <typename Set>
void For_Each_Identity_Element(qsizetype limit, const Elements& e, Set&& set) {
    const QByteArrayView all = e.All();
    for (const Load_Cache::Identity_At& at : e.Scratch().Identity_Elements) {
        if (at.Gt + 1 < limit && all[at.Gt + 1] == '<') {
            set(Identity_Names::Kind(at.Kind), at.Index, QByteArrayView());
            continue;
        }
        if (at.Next < 0 || at.Next >= limit) continue;
        const QByteArrayView value = all.sliced(at.Gt + 1, at.Next - at.Gt - 1);
        if (value.contains('>')) continue;
        // Closed by its own tag, which "<" follows (a text cut off in a tag is not regular).
        const qsizetype end = at.Next + 2 + (at.Gt - at.Name_At);  // the closing tag's ">"
        const bool whole = at.Closed && end + 1 < limit && all[end + 1] == '<';
        if (whole) set(Identity_Names::Kind(at.Kind), at.Index, value);
    }
}

// The header and identity elements of the text without its seal (unsealed), each handed to
// set as the identity loops do.
template <typename Set>
void Identity_Pieces(QByteArrayView unsealed, const Elements& e, Set&& set) {
    // The seal's element closes the text nearly always: what is left of it is the start.
    if (e.Regular && unsealed.data() == e.All().data())
        For_Each_Identity_Element(unsealed.size(), e, set);
    else
        For_Each_Identity(unsealed, set);
}

void Read_Identity(QByteArrayView unsealed, const Elements& e, R& r) {
    Identity_Pieces(unsealed, e, [&e, &r](Identity_Names::Kind kind, int index, QByteArrayView v) {
        Set_Identity(kind, index, v, e, r);
    });
}

// The PIN as the record holds it and the table looks it up (trimmed).
QString PIN_Text(QByteArrayView pin) {
    return Plain_Text(Module_IO::From_File_Bytes(pin)).trimmed();
}

// Whether two values of `pin` elements name the same patient.
bool Same_PIN_Value(QByteArrayView a, QByteArrayView b) {
    return Same(a, b) || PIN_Text(a) == PIN_Text(b);
}

// The PIN a patient file stands for, the one rule of every reader of patient files: the
// value of its whole `pin` elements (as the identity loop finds them), which must all name
// the same patient. A piece at the very start that lost its "<" is no element.
struct File_PIN {
    QByteArrayView Pin;    // the last whole element's value; null when there is none
    QByteArrayView First;  // the first one's
    QByteArrayView Other;  // the first whole element naming another patient; null: none
};

File_PIN Pin_Of(QByteArrayView unsealed, const Elements& e) {
    File_PIN out;
    const auto take = [&out](Identity_Names::Kind kind, int, QByteArrayView v) {
        if (kind != Identity_Names::Kind::Pin) return;
        const QByteArrayView value = v.isNull() ? QByteArrayView("") : v;
        if (out.First.isNull())
            out.First = value;
        else if (out.Other.isNull() && !Same_PIN_Value(out.First, value))
            out.Other = value;
        out.Pin = value;
    };
    if (!Starts(unsealed, "pin>") && !Same(unsealed, "pin")) {
        Identity_Pieces(unsealed, e, take);
        return out;
    }
    // The loop's pieces after the first, as it would cut them.
    qsizetype sep = Find(unsealed, '>', 0);
    while (sep >= 0 && !(sep + 1 < unsealed.size() && unsealed[sep + 1] == '<'))
        sep = Find(unsealed, '>', sep + 1);
    if (sep >= 0) For_Each_Identity(unsealed.sliced(sep + 2), take);
    return out;
}

QString IN_Text(QByteArrayView in) {
    return Module_IO::From_File_Bytes(in);
}

// The base names of a repeated group's fields (each followed by an item's IN), found by
// name in a table of their own.
class Item_Bases {
  public:
    explicit Item_Bases(std::vector<const char*> bases) : Names(std::move(bases)) {
        Table.assign(Size, -1);
        for (int f = 0; f < int(Names.size()); ++f) {
            size_t i = Hash_Bytes(QByteArrayView(Names[size_t(f)])) & (Size - 1);
            while (Table[i] >= 0) i = (i + 1) & (Size - 1);
            Table[i] = f;
        }
    }
    int Count() const { return int(Names.size()); }
    QByteArrayView Name(int f) const { return QByteArrayView(Names[size_t(f)]); }
    // The field whose base name this is; -1 for none.
    int Find(QByteArrayView base) const {
        for (size_t i = Hash_Bytes(base) & (Size - 1);; i = (i + 1) & (Size - 1)) {
            if (Table[i] < 0) return -1;
            if (Same(Name(Table[i]), base)) return Table[i];
        }
    }

  private:
    static constexpr size_t Size = 128;  // well above twice the fields of a group
    std::vector<const char*> Names;
    std::vector<int> Table;
};

// The values of the fields of a repeated group's items: for each of the first `most`
// items of the list, the first element named by the field's base name followed by the
// item's IN. When no IN holds "_", every element of the group splits at its last "_" into
// a base name and an IN, so one pass over the group's elements finds them all; otherwise
// the names are looked up among the group's elements.
class Item_Fields {
  public:
    Item_Fields(const Elements& e, const Item_Bases& bases, Load_Cache::Group group,
                QByteArrayView list, size_t most)
        : Bases(bases), C(e.Scratch()) {
        C.Item_INs.clear();
        For_Each_Part(list, ';', [&](QByteArrayView in) {
            if (C.Item_INs.size() < most)
                C.Item_INs.push_back(in);
            else
                More = true;
        });
        const size_t n = C.Item_INs.size();
        size_t size = 16;
        while (size < 2 * n) size *= 2;
        C.IN_Table.assign(size, -1);
        C.Item_First.resize(n);
        bool split = true;
        for (size_t i = 0; i < n; ++i) {
            if (C.Item_INs[i].contains('_')) split = false;
            size_t at = Hash_Bytes(C.Item_INs[i]) & (size - 1);
            while (C.IN_Table[at] >= 0 && !Same(C.Item_INs[size_t(C.IN_Table[at])], C.Item_INs[i]))
                at = (at + 1) & (size - 1);
            if (C.IN_Table[at] < 0) C.IN_Table[at] = int(i);
            C.Item_First[i] = C.IN_Table[at];  // an IN listed twice reads as its first
        }
        const size_t fields = size_t(bases.Count());
        C.Item_Cells.assign(n * fields, QByteArrayView());
        const QByteArrayView all = e.All();
        const std::vector<Load_Cache::Element_At>& elements = C.Group_Elements[group];
        // A cell is taken by the first element of its name (a null view until then).
        const auto take = [&](size_t cell, const Load_Cache::Element_At& el) {
            if (C.Item_Cells[cell].isNull()) C.Item_Cells[cell] = e.Item_Value(el);
        };
        if (!split) {
            QHash<QByteArrayView, size_t> first;
            for (size_t k = 0; k < elements.size(); ++k) {
                const QByteArrayView name = all.sliced(elements[k].Name_At, elements[k].Name_Size);
                if (!first.contains(name)) first.insert(name, k);
            }
            QByteArray name;
            for (size_t i = 0; i < n; ++i) {
                if (C.Item_First[i] != int(i)) continue;
                for (size_t f = 0; f < fields; ++f) {
                    name = bases.Name(int(f)).toByteArray() + C.Item_INs[i].toByteArray();
                    const auto found = first.constFind(QByteArrayView(name));
                    if (found != first.cend()) take(i * fields + f, elements[*found]);
                }
            }
            return;
        }
        int last = -1;  // the item of the element before
        for (const Load_Cache::Element_At& el : elements) {
            const QByteArrayView name = all.sliced(el.Name_At, el.Name_Size);
            qsizetype cut = name.size();  // just after the last "_"
            while (cut > 0 && name[cut - 1] != '_') --cut;
            if (cut == 0) continue;
            const int f = bases.Find(name.first(cut));
            if (f < 0) continue;
            const QByteArrayView in = name.sliced(cut);
            // An item's elements stand together: its IN is mostly the one before.
            if (last < 0 || !Same(C.Item_INs[size_t(last)], in)) {
                last = -1;
                for (size_t at = Hash_Bytes(in) & (size - 1); C.IN_Table[at] >= 0;
                     at = (at + 1) & (size - 1)) {
                    if (Same(C.Item_INs[size_t(C.IN_Table[at])], in)) {
                        last = C.IN_Table[at];
                        break;
                    }
                }
                if (last < 0) continue;
            }
            take(size_t(last) * fields + size_t(f), el);
        }
    }
    size_t Count() const { return C.Item_INs.size(); }
    // Items beyond the first `most`.
    bool Beyond() const { return More; }
    QByteArrayView IN(size_t i) const { return C.Item_INs[i]; }
    QByteArrayView Field(size_t i, int f) const {
        return C.Item_Cells[size_t(C.Item_First[i]) * size_t(Bases.Count()) + size_t(f)];
    }

  private:
    const Item_Bases& Bases;
    Load_Cache& C;
    bool More = false;
};

// Each reader returns false when the record could not hold every item of the file.
bool Read_Visits(const Elements& e, R& r) {
    r.Reset_Visits();
    const QByteArrayView list = e.View("visit_in");
    if (list.isEmpty()) return true;
    // The visit fields, then the procedure and the attachment lists.
    static const Item_Bases bases = [] {
        std::vector<const char*> names;
        for (const Visit_Field& f : Visit_Fields()) names.push_back(f.Tag);
        names.push_back("visit_proc_");
        names.push_back("visit_att_");
        return Item_Bases(std::move(names));
    }();
    const int proc_field = bases.Count() - 2, att_field = bases.Count() - 1;
    const Item_Fields items(e, bases, Load_Cache::Visit_Group, list,
                            size_t(Class_Small_List::Max_Items));
    bool whole = !items.Beyond();
    const std::vector<Visit_Field>& fields = Visit_Fields();
    const std::vector<Proc_Field>& proc_fields = Proc_Fields();
    // Each column's rule, the IN's among them.
    static const std::vector<R::Value_Rule> rules = [&fields] {
        std::vector<R::Value_Rule> out;
        for (const Visit_Field& f : fields) out.push_back(R::Visit_Rule(f.Column));
        return out;
    }();
    static const std::vector<R::Value_Rule> proc_rules = [&proc_fields] {
        std::vector<R::Value_Rule> out;
        for (const Proc_Field& f : proc_fields) out.push_back(R::Proc_Rule(f.Column));
        return out;
    }();
    using V = R::Visit_Column;
    using P = R::Proc_Column;
    for (size_t item = 0; item < items.Count(); ++item) {
        const int i = r.Add_Visit();
        if (i < 0) return false;
        QString* cols = Load_Visit_Columns(r, i);
        cols[size_t(V::IN)] = R::Apply_Rule(R::Value_Rule::Plain_IN, IN_Text(items.IN(item)));
        for (size_t k = 0; k < fields.size(); ++k) {
            const Visit_Field& f = fields[k];
            const QString& value = e.Decoded(Load_Cache::Visit_Field + int(k), f.Enc,
                                             items.Field(item, int(k)), rules[k]);
            // A new visit's columns are empty already; the duration becomes "0" and sets
            // the end of the next appointment.
            if (f.Column == V::Next_Period)
                r.Set_Visit(f.Column, i, value);
            else if (!value.isEmpty())
                cols[size_t(f.Column)] = value;
        }
        const QByteArrayView procs = items.Field(item, proc_field);
        if (!procs.isEmpty()) {
            Reserve_Visit_Procs(r, i, Part_Count(procs, '#'));
            For_Each_Part(procs, '#', [&](QByteArrayView entry) {
                // Fifteen fields; missing ones are empty. An entry without its IN takes a
                // new one as Add_Visit_Proc gives it.
                QByteArrayView parts[15];
                int k = 0;
                For_Each_Part(entry, ';', [&](QByteArrayView part) {
                    if (k < 15) parts[k] = part;
                    ++k;
                });
                const auto value = [&](int f) -> const QString& {
                    return e.Decoded(Load_Cache::Proc_Field + f, proc_fields[size_t(f)].Enc,
                                     parts[f], proc_rules[size_t(f)]);
                };
                if (parts[14].isEmpty()) {
                    QString v[15];
                    for (int f = 0; f < 15; ++f) v[f] = value(f);
                    whole &= r.Add_Visit_Proc(i, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                              v[8], v[9], v[10], v[11], v[12], v[13], v[14]);
                    return;
                }
                QString* row = Load_New_Proc(r, i);
                if (!row) {
                    whole = false;
                    return;
                }
                for (int f = 0; f < 15; ++f) {
                    const QString& v = value(f);
                    if (v.isEmpty()) continue;
                    const P column = proc_fields[size_t(f)].Column;
                    row[size_t(column)] = v;
                    if (column == P::Lab_LabID) row[size_t(P::Lab_ID)] = v;
                }
            });
        }
        const QByteArrayView atts = items.Field(item, att_field);
        if (!atts.isEmpty())
            For_Each_Part(atts, ';',
                          [&](QByteArrayView att) { whole &= r.Add_Visit_Att(i, IN_Text(att)); });
    }
    return whole;
}

// The items of an agreement or attachment list: for each, a new row from add (nullptr when
// the group is full) gets its IN and the value of every field, cleaned by the column's
// rule. False when not every item of the list was taken.
template <class Field, class Rule_Of, class Add>
bool Read_Items(const Elements& e, const std::vector<Field>& fields, Load_Cache::Group group,
                int memo, QByteArrayView list, Rule_Of&& rule_of, Add&& add) {
    static const Item_Bases bases = [&fields] {
        std::vector<const char*> names;
        for (const Field& f : fields) names.push_back(f.Tag);
        return Item_Bases(std::move(names));
    }();
    static const std::vector<R::Value_Rule> rules = [&fields, &rule_of] {
        std::vector<R::Value_Rule> out;
        for (const Field& f : fields) out.push_back(rule_of(f.Column));
        return out;
    }();
    const Item_Fields items(e, bases, group, list, size_t(Class_Small_List::Max_Items));
    for (size_t item = 0; item < items.Count(); ++item) {
        QString* row = add();
        if (!row) return false;
        // The IN is the first column of both.
        row[0] = R::Apply_Rule(R::Value_Rule::Plain_IN, IN_Text(items.IN(item)));
        for (size_t k = 0; k < fields.size(); ++k)
            row[int(fields[k].Column)] =
                e.Decoded(memo + int(k), fields[k].Enc, items.Field(item, int(k)), rules[k]);
    }
    return !items.Beyond();
}

bool Read_Deals(const Elements& e, R& r) {
    r.Patient_Deal_Note_Total =
        e.Decoded(Load_Cache::Deal_Total_Field, Encoding::Stored, e.View("deal_note_total"));
    r.Patient_Deal_Discount_Total = e.Decoded(Load_Cache::Deal_Total_Field + 1, Encoding::Stored,
                                              e.View("deal_discount_total"));
    r.Patient_Deal_Payer = e.Text(Load_Cache::Deal_Total_Field + 2, "deal_payer");
    const QByteArrayView list = e.View("deal_in");
    using C = R::Deal_Column;
    static_assert(int(C::IN) == 0);
    const bool whole = list.isEmpty() ||
                       Read_Items(e, Deal_Fields(), Load_Cache::Deal_Group, Load_Cache::Deal_Field,
                                  list, &R::Deal_Rule, [&r] { return Load_New_Deal(r); });
    r.Get_Deal_Finished_All = r.Get_Deal_Finished_All_Must();
    return whole;
}

bool Read_Atts(const Elements& e, R& r) {
    const QByteArrayView list = e.View("att_in");
    if (list.isEmpty()) return true;
    using C = R::Att_Column;
    static_assert(int(C::IN) == 0);
    const bool whole = Read_Items(e, Att_Fields(), Load_Cache::Att_Group, Load_Cache::Att_Field,
                                  list, &R::Att_Rule, [&r] { return Load_New_Att(r); });
    const std::vector<Album_Field>& album = Album_Fields();
    for (size_t k = 0; k < album.size(); ++k)
        r.*album[k].Slot = e.Text(Load_Cache::Album_Field + int(k), album[k].Tag);
    return whole;
}

bool Read_Tags_Health(const Elements& e, R& r) {
    bool whole = true;
    r.Remove_Tag_All();
    const QByteArrayView tag_list = e.View("tag");
    if (!tag_list.isEmpty()) {
        For_Each_Part(tag_list, '#', [&](QByteArrayView piece) {
            const QString& title = e.Decoded(Load_Cache::Tag_Field, Encoding::Stored, piece);
            if (!title.isEmpty()) whole &= r.Add_Tag(title);
        });
    }
    r.Clear_Health();
    const QByteArrayView health = e.View("health");
    if (!health.isEmpty()) {
        For_Each_Part(health, '#', [&](QByteArrayView piece) {
            QByteArrayView parts[3];
            int k = 0;
            For_Each_Part(piece, ',', [&](QByteArrayView part) {
                if (k < 3) parts[k] = part;
                ++k;
            });
            if (k < 3) return;
            const QString name = e.Decoded(Load_Cache::Health_Field, Encoding::Stored, parts[0]);
            const QString note =
                e.Decoded(Load_Cache::Health_Field + 1, Encoding::Stored, parts[1]);
            whole &= r.Add_Health(
                name, note, e.Decoded(Load_Cache::Health_Field + 2, Encoding::Stored, parts[2]));
        });
    }
    r.Health_Weight = e.Text(Load_Cache::Weight_Field, "health_weight");
    r.Health_Height = e.Text(Load_Cache::Height_Field, "health_height");
    return whole;
}

// The server note beside a patient file: "<PIN>_server_note.kv1" for "<PIN>.kv1" (the
// extension tested in any case), else the whole path followed by that ending.
QString Server_Note_Path(const QString& path) {
    QString base = path;
    if (path.toLower().endsWith(QLatin1String(".kv1"))) base.chop(4);
    return base + QStringLiteral("_server_note.kv1");
}

// The seal digest (Module_Fun::Seal_Digest, not yet in hexadecimal) of the text whose UTF-8
// bytes these are, with a hash reused from file to file. Valid until the hash is used again.
QByteArrayView Seal_Digest(QCryptographicHash& md5, QByteArrayView utf8) {
    md5.reset();
    md5.addData(utf8);
    char number[24];
    const auto end = std::to_chars(number, number + sizeof number,
                                   Module_Hash::Length_Number_Of_Size(qint64(utf8.size())))
                         .ptr;
    md5.addData(QByteArrayView(number, end - number));
    return md5.resultView();
}

// Whether the seal is the digest in lower-case hexadecimal.
bool Seal_Matches(QByteArrayView digest, QByteArrayView hex) {
    if (hex.size() != 2 * digest.size()) return false;
    static constexpr char Digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < digest.size(); ++i) {
        const auto byte = static_cast<unsigned char>(digest[i]);
        if (hex[2 * i] != Digits[byte >> 4] || hex[2 * i + 1] != Digits[byte & 15]) return false;
    }
    return true;
}

// The work on a normalised file that needs no table. The seal is taken to close the file,
// as it nearly always does; the reader checks that its index agrees before it trusts it.
Patient_File_Ahead Ahead_Of(QByteArray file) {
    Patient_File_Ahead a;
    a.Removed = file.startsWith("removed");
    if (a.Removed) return a;
    a.Digest = File_Digest::Of(file);
    if (file.contains('\n')) file.replace('\n', QByteArray());
    if (file.endsWith("</hash>")) {
        const qsizetype from = file.lastIndexOf("<hash>");
        if (from >= 0) {
            QCryptographicHash md5(QCryptographicHash::Md5);
            a.Seal_Digest = Seal_Digest(md5, QByteArrayView(file).first(from)).toByteArray();
            a.Seal_From = from;
        }
    }
    a.Bytes = std::move(file);
    return a;
}

// The text without its seal element, as Remove_Tag gives it: every copy of
// "<hash>" seal "</hash>" removed. Nearly always the seal closes the file and is its only
// copy: the text before it is then shared, not copied.
QByteArrayView Without_Seal(QByteArrayView bytes, const Elements& e, QByteArrayView seal,
                            QByteArray& buffer) {
    if (!e.Has("hash")) return bytes;
    const qsizetype from = e.Start("hash") - 6;
    const qsizetype size = 6 + seal.size() + 7;
    // Not closed right after its value: an element that is not there as a whole.
    if (!bytes.sliced(from + 6 + seal.size()).startsWith("</hash>")) return bytes;
    if (from + size == bytes.size()) return bytes.first(from);
    const QByteArrayView element = bytes.sliced(from, size);
    buffer.reserve(bytes.size() - size);
    qsizetype at = 0;
    for (qsizetype found = from; found >= 0; found = bytes.indexOf(element, at)) {
        buffer.append(bytes.sliced(at, found - at));
        at = found + size;
    }
    buffer.append(bytes.sliced(at));
    return buffer;
}

// The file's database id and the one the file must belong to compare equal after trimming
// and lower-casing.
bool Same_DB(QByteArrayView file_db, const QString& db_id) {
    // Usually the very same ASCII text: compared as it stands.
    if (file_db.size() == db_id.size()) {
        qsizetype i = 0;
        while (i < file_db.size() && db_id[i].unicode() < 128 &&
               char16_t(static_cast<unsigned char>(file_db[i])) == db_id[i].unicode())
            ++i;
        if (i == file_db.size()) return true;
    }
    const QString file = Module_IO::From_File_Bytes(file_db);
    return file.trimmed().toLower() == db_id.trimmed().toLower();
}

// The digits of a path whose file name is "<digits>.kv1" (extension in any case): the PIN
// the file is named by. Empty for any other name.
QStringView Named_PIN(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView name = QStringView(path).sliced(slash + 1);
    if (name.size() <= 4 || name.last(4).compare(QLatin1String(".kv1"), Qt::CaseInsensitive) != 0)
        return {};
    const QStringView digits = name.chopped(4);
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    return digits;
}

// Whether the file's PIN, as the record would hold it and the table would look it up
// (trimmed), is the one its name gives.
bool Same_PIN(QByteArrayView pin, QStringView named) {
    if (pin.size() == named.size()) {  // nearly always the very digits
        qsizetype i = 0;
        while (i < pin.size() && char16_t(static_cast<unsigned char>(pin[i])) == named[i].unicode())
            ++i;
        if (i == pin.size()) return true;
    }
    return PIN_Text(pin) == named;
}

// Whether the file's PIN (by the rule) lets it stand under its path's name.
bool Fits_Name(const File_PIN& pin, const QString& path) {
    if (!pin.Other.isNull()) return false;
    const QStringView named = Named_PIN(path);
    return named.isEmpty() || Same_PIN(pin.Pin, named);
}

// A patient file refused for its PIN, said once for each file while a database is open
// (700 server changes for it give one message).
void Report_Wrong_PIN(const QString& path, const File_PIN& pin) {
    Patient_DB_State& st = DB_State();
    if (st.Wrong_PIN_Files.contains(path)) return;
    st.Wrong_PIN_Files.insert(path);
    const QString name = QFileInfo(path).fileName();
    using Module_LNG::Translate;
    Module_Fun::Show_Plain_Message(
        pin.Other.isNull()
            ? Translate(QStringLiteral("A damaged patient file was not loaded: %1 holds the PIN "
                                       "\"%2\" instead of its own."))
                  .arg(name, PIN_Text(pin.Pin))
            : Translate(QStringLiteral("A damaged patient file was not loaded: %1 holds two "
                                       "PINs, \"%2\" and \"%3\"."))
                  .arg(name, PIN_Text(pin.First), PIN_Text(pin.Other)));
}

// The rule on a file's bytes (normalised, line feeds removed), on any thread.
template <typename Use>
auto With_File_PIN(QByteArrayView bytes, Use&& use) {
    thread_local Load_Cache cache;
    const Elements e(bytes, cache);
    QByteArray buffer;
    return use(Pin_Of(Without_Seal(bytes, e, e.View("hash"), buffer), e));
}

// Loads the file into the slot; the record keeps the digest of its bytes as its File_Data.
int Load_Record(int slot, const QString& Path, const QString& DB_ID, const Patient_File_Ahead& file,
                const QSet<QString>* folder_files) {
    if (slot < 0 || slot >= Module_Profile::Patient_Count()) return 0;
    if (file.Removed) {
        DB_State().Wrong_PIN_Files.remove(Path);
        return 0;
    }
    const QByteArray& bytes = file.Bytes;
    const Elements e(bytes, Cache());
    if (e.View("file_type") != "patient_info") return 1;
    if (!Same_DB(e.View("db_in"), DB_ID.isEmpty() ? Current_DB().DB_Pin : DB_ID) &&
        State().User.PIN != QLatin1String("0"))
        return 2;

    const QByteArrayView seal = e.View("hash");
    QByteArray buffer;
    const QByteArrayView unsealed = Without_Seal(bytes, e, seal, buffer);
    // A file named by a PIN holds that patient, or the table would take it for another one;
    // one of two patients is none.
    const File_PIN pin = Pin_Of(unsealed, e);
    if (!Fits_Name(pin, Path)) {
        Report_Wrong_PIN(Path, pin);
        return Read_Wrong_PIN;
    }
    DB_State().Wrong_PIN_Files.remove(Path);
    if (seal.isEmpty()) Module_Fun::Show_Plain_Message(QStringLiteral("empty patient hash"));
    bool seal_wrong = false;
    if (!seal.isEmpty()) {
        const bool ahead = file.Seal_From >= 0 && unsealed.data() == bytes.constData() &&
                           unsealed.size() == file.Seal_From;
        seal_wrong = !Seal_Matches(
            ahead ? QByteArrayView(file.Seal_Digest) : Seal_Digest(Cache().Md5, unsealed), seal);
    }
    if (seal_wrong) Module_Fun::Show_Plain_Message(QStringLiteral("error patient hash"));

    auto& table = DB_State().Patient_Array;
    const bool fresh = !table[size_t(slot)];
    R& r = *Module_Profile::Patient(slot);
    if (!fresh) r.Reset_All();  // a new record is empty already
    r.File_Data = file.Digest;
    r.Patient_FN = Path;
    // Every read decides it afresh: a file saved since (with a new seal) no longer raises the
    // patient window's seal alert, and one without a seal does not raise it.
    r.Hash_Error = seal_wrong;

    Read_Identity(unsealed, e, r);
    // The rule's PIN, whatever a piece held; a file without one leaves what the slot held.
    if (!pin.Pin.isNull()) r.Patient_PIN = Module_IO::From_File_Bytes(pin.Pin);
    Reserve_Groups(r, Part_Count(e.View("visit_in"), ';'), Part_Count(e.View("deal_in"), ';'),
                   Part_Count(e.View("att_in"), ';'), Part_Count(e.View("tag"), '#'));
    bool whole = Read_Visits(e, r);
    whole &= Read_Deals(e, r);
    whole &= Read_Atts(e, r);
    whole &= Read_Tags_Health(e, r);
    r.Load_Overflow = !whole;
    r.Fast_Search_Srtring_Create();

    bool has_note = false;
    QString note;
    if (!folder_files || !folder_files->isEmpty()) {
        note = Server_Note_Path(Path);
        has_note = folder_files ? folder_files->contains(QFileInfo(note).fileName())
                                : QFileInfo(note).isFile();
    }
    r.Cloud_Server_Note = has_note ? Module_IO::Read_File(note, true, true) : QString();
    r.Cloud_Server_Note_Show.clear();
    return 0;
}

// Read_File's normalising, byte-wise (CR and LF are single bytes in UTF-8): the final
// CR LF, every CR and up to two final LFs removed. In place when the bytes are not shared.
void Normalize(QByteArray& bytes) {
    if (bytes.endsWith("\r\n")) bytes.chop(2);
    if (bytes.contains('\r')) bytes.replace('\r', QByteArray());
    for (int i = 0; i < 2 && bytes.endsWith('\n'); ++i) bytes.chop(1);
}

}  // namespace

int Read_Patient_File(const QString& Slot, const QString& Path, const QString& DB_ID) {
    bool is_number = false;
    const int slot = Slot.toInt(&is_number);
    if (!is_number || slot < 0 || slot >= Module_Profile::Patient_Count()) return 0;
    // The bytes as they are: the record's digest is then the one a check of the file gives.
    return Read_Patient_Bytes(slot, Path, DB_ID, Read_Stored_Bytes(Path));
}

int Read_Patient_Text(int slot, const QString& Path, const QString& DB_ID, const QString& data) {
    return Load_Record(slot, Path, DB_ID, Ahead_Of(Module_IO::To_File_Bytes(data)), nullptr);
}

QString Patient_File_PIN(const QString& text) {
    return Patient_File_PIN_Of_Bytes(Module_IO::To_File_Bytes(text));
}

QString Patient_File_PIN_Of_Bytes(QByteArray bytes) {
    Normalize(bytes);
    if (bytes.contains('\n')) bytes.replace('\n', QByteArray());
    return With_File_PIN(bytes, [](const File_PIN& pin) {
        return pin.Other.isNull() ? PIN_Text(pin.Pin) : QString();
    });
}

bool Fits_Its_Name(const QString& Path, QByteArray bytes) {
    Normalize(bytes);
    if (bytes.contains('\n')) bytes.replace('\n', QByteArray());
    return With_File_PIN(bytes, [&Path](const File_PIN& pin) { return Fits_Name(pin, Path); });
}

Patient_File_Facts Patient_File_Facts_Of_Bytes(QByteArrayView file) {
    // Normalised as the reader normalises it; copied only for a CR or LF inside.
    Patient_File_Facts f;
    QByteArrayView bytes = file;
    if (bytes.endsWith("\r\n")) bytes.chop(2);
    f.Breaks = bytes.contains('\r') || bytes.contains('\n');
    QByteArray copy;
    if (f.Breaks) {
        copy = file.toByteArray();
        Normalize(copy);
        if (copy.contains('\n')) copy.replace('\n', QByteArray());
        bytes = copy;
    }
    thread_local Load_Cache cache;
    const Elements e(bytes, cache);
    f.Removed = bytes.startsWith("removed");
    f.Kind = e.View("file_type").toByteArray();
    f.DB = e.View("db_in").toByteArray();
    QByteArray buffer;
    const File_PIN pin = Pin_Of(Without_Seal(bytes, e, e.View("hash"), buffer), e);
    f.PIN = pin.Other.isNull() ? PIN_Text(pin.Pin) : QString();
    return f;
}

bool Patient_File_Facts::Patient() const {
    return Kind == "patient_info";
}

bool Patient_File_Facts::Opens_As(const QString& pin, const QString& db_id) const {
    // Opening skips a removed profile whatever database it names.
    return Patient() && !pin.isEmpty() && PIN == pin && (Removed || Same_DB(DB, db_id));
}

bool Has_End_Mark(const QString& text) {
    static const QString end = QStringLiteral("<end_of_file>");
    const qsizetype at = text.lastIndexOf(end);
    if (at < 0) return false;
    const QStringView rest = QStringView(text).sliced(at + end.size()).trimmed();
    if (rest.isEmpty()) return true;
    // Only the seal may follow, whole.
    return rest.startsWith(QLatin1String("<hash>")) && rest.endsWith(QLatin1String("</hash>")) &&
           rest.size() >= 13 && !rest.sliced(6, rest.size() - 13).contains(QLatin1Char('<'));
}

int Read_Patient_Bytes(int slot, const QString& Path, const QString& DB_ID, QByteArray bytes,
                       const QSet<QString>* folder_files) {
    return Load_Record(slot, Path, DB_ID, Patient_Bytes_Ahead(std::move(bytes)), folder_files);
}

Patient_File_Ahead Patient_Bytes_Ahead(QByteArray bytes) {
    Normalize(bytes);
    return Ahead_Of(std::move(bytes));
}

int Read_Patient_Ahead(int slot, const QString& Path, const QString& DB_ID,
                       const Patient_File_Ahead& file, const QSet<QString>* folder_files) {
    return Load_Record(slot, Path, DB_ID, file, folder_files);
}

QByteArray Read_Stored_Bytes(const QString& path, bool* read) {
    if (read) *read = false;
    if (path.isEmpty()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return {};
    if (read) *read = true;
    Normalize(bytes);
    return bytes;
}

QByteArray Normalized_Bytes(const QByteArray& bytes) {
    QByteArray out = bytes;
    Normalize(out);
    return out;
}

void Reload_Patient(const QString& Slot) {
    bool is_number = false;
    const R* rec = Module_Profile::Patient(Slot.toInt(&is_number));
    if (!is_number || !rec) return;
    const QString path = rec->Patient_FN;
    (void)Read_Patient_File(Slot, path, QString());
}

}  // namespace Module_DB
