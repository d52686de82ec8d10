#pragma once

#include <QString>
#include <atomic>
#include <type_traits>
#include <utility>

#include "patient_db/plain_value.h"

// A count that moves on every change of what the patient list's search reads: a slot of a
// patient table, or a name, a phone or the quick-search text of any record. A search that
// keeps its own copies of those texts looks at the records again only when it has moved.
namespace Patient_Changes {

inline std::atomic<quint64> Counter{1};

inline void Note() {
    Counter.fetch_add(1, std::memory_order_relaxed);
}

inline quint64 Now() {
    return Counter.load(std::memory_order_relaxed);
}

}  // namespace Patient_Changes

// A record text the patient search reads: a QString, or a Plain_Value that is cleaned as it
// is set. It reads like the text; every assignment is noted in Patient_Changes, and nothing
// can change it without an assignment (it hands out no writable reference).
template <class Value>
class Search_Field {
    static_assert(std::is_same_v<Value, QString> || std::is_same_v<Value, Plain_Value>);

  public:
    Search_Field() = default;
    Search_Field(const QString& text) : V(text) {}  // implicit on purpose
    Search_Field(const char* text) : V(QString::fromUtf8(text)) {}
    Search_Field(const Search_Field& other) : V(other.V) {}
    Search_Field(Search_Field&& other) noexcept : V(std::move(other.V)) {}
    ~Search_Field() = default;

    Search_Field& operator=(const Search_Field& other) {
        V = other.V;
        Patient_Changes::Note();
        return *this;
    }
    Search_Field& operator=(Search_Field&& other) noexcept {
        V = std::move(other.V);
        Patient_Changes::Note();
        return *this;
    }
    Search_Field& operator=(const QString& text) {
        V = text;
        Patient_Changes::Note();
        return *this;
    }
    Search_Field& operator=(const char* text) { return *this = QString::fromUtf8(text); }
    void clear() { *this = QString(); }

    const QString& Get() const {
        if constexpr (std::is_same_v<Value, QString>)
            return V;
        else
            return V.Get();
    }
    operator const QString&() const { return Get(); }

    bool isEmpty() const { return Get().isEmpty(); }
    qsizetype size() const { return Get().size(); }
    QString toLower() const { return Get().toLower(); }
    QString toUpper() const { return Get().toUpper(); }
    QString trimmed() const { return Get().trimmed(); }
    bool contains(const QString& part, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        return Get().contains(part, cs);
    }

    friend bool operator==(const Search_Field& a, const QString& b) { return a.Get() == b; }
    friend bool operator==(const Search_Field& a, const char* b) {
        return a.Get() == QString::fromUtf8(b);
    }
    friend bool operator==(const Search_Field& a, const Search_Field& b) {
        return a.Get() == b.Get();
    }
    friend QString operator+(const Search_Field& a, const QString& b) { return a.Get() + b; }
    friend QString operator+(const QString& a, const Search_Field& b) { return a + b.Get(); }
    friend QString operator+(QChar a, const Search_Field& b) { return a + b.Get(); }
    friend QString operator+(const Search_Field& a, QChar b) { return a.Get() + b; }

  private:
    Value V;
};

using Search_Text = Search_Field<QString>;
using Search_Plain_Value = Search_Field<Plain_Value>;
