#pragma once

#include <QSet>
#include <QString>
#include <QStringView>
#include <memory>
#include <mutex>
#include <vector>

// Short texts kept for as long as their store lives. A table of thousands of patients holds
// the same captions, stamps and flags over and over; copies of a kept text share its
// characters without a reference count, so copying and dropping them costs no locked
// instruction. Nothing kept is freed before the store: it keeps equal texts once, at most
// Most_Bytes in all, and beyond that gives each text back as it is. Thread-safe.
class Lasting_Texts {
  public:
    explicit Lasting_Texts(qint64 most_bytes) : Most_Bytes(most_bytes) {}
    Lasting_Texts(const Lasting_Texts&) = delete;
    Lasting_Texts& operator=(const Lasting_Texts&) = delete;

    // The store of the whole run, never destroyed: its texts may be anywhere, up to the
    // last static that goes.
    static Lasting_Texts& Of_The_Run();

    // A text equal to value whose characters lie in the store (value itself when the store
    // is full, or value is empty).
    QString Keep(const QString& value);
    // The bytes the store takes: its characters and its index.
    qint64 Bytes() const;
    // Whether the text's characters lie in the store.
    bool Holds(const QString& text) const;

  private:
    // Characters in blocks, each text followed by a 0 as a string's own are; blocks are
    // never moved or freed, so every view into them stays valid.
    static constexpr qsizetype Block_Chars = 32 * 1024;
    // What an entry of the index takes, roughly: its view and the table's own share.
    static constexpr qint64 Entry_Bytes = 2 * qint64(sizeof(QStringView));

    qint64 Size() const { return Block_Bytes + qint64(Kept.capacity()) * Entry_Bytes; }
    QStringView Put(QStringView text);

    const qint64 Most_Bytes;
    mutable std::mutex Mutex;
    std::vector<std::unique_ptr<char16_t[]>> Blocks;
    std::vector<std::pair<const char16_t*, const char16_t*>> Spans;  // each block's range
    qsizetype Used = Block_Chars;                                    // of the last block
    qint64 Block_Bytes = 0;
    QSet<QStringView> Kept;
};
