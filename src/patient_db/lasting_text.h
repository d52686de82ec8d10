#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

// Short texts kept for as long as their store lives, each under the bytes it was made from.
// A table of thousands of patients holds the same captions, stamps and flags over and
// over: once kept, such a value is found again by its bytes, without being made again, and
// copies of it share its characters without a reference count, so copying and dropping
// them costs no locked instruction. Nothing kept is freed before the store: it keeps at
// most Most_Bytes in all, and beyond that gives each new text back as it was made.
// Thread-safe.
class Lasting_Texts {
  public:
    explicit Lasting_Texts(qint64 most_bytes) : Most_Bytes(most_bytes) {}
    Lasting_Texts(const Lasting_Texts&) = delete;
    Lasting_Texts& operator=(const Lasting_Texts&) = delete;

    // The store of the whole run, never destroyed: its texts may be anywhere, up to the
    // last static that goes.
    static Lasting_Texts& Of_The_Run();

    // The text kept under the key (kind tells apart keys read in different ways; hash is
    // the caller's, of the key and the kind): the one make() gave the first time. An
    // empty text is not kept.
    template <class Make>
    QString Keep(quint8 kind, QByteArrayView key, quint64 hash, Make&& make) {
        const std::lock_guard lock(Mutex);
        if (const Slot* s = Find(kind, key, hash)) return Sharing(*s);
        return Put(kind, key, hash, make());
    }
    // The bytes the store takes: its keys, its characters and its index.
    qint64 Bytes() const;
    // Whether the text's characters lie in the store.
    bool Holds(const QString& text) const;

  private:
    struct Slot {
        quint64 Hash = 0;
        const char* Key = nullptr;  // none: a free slot
        const char16_t* Text = nullptr;
        qint32 Key_Size = 0, Text_Size = 0;
        quint8 Kind = 0;
    };
    // Keys and characters in blocks, each text followed by a 0 as a string's own are;
    // blocks are never moved or freed, so every text stays where it was put.
    static constexpr qsizetype Block_Bytes = 64 * 1024;

    static QString Sharing(const Slot& s);
    const Slot* Find(quint8 kind, QByteArrayView key, quint64 hash) const;
    // The first free slot from where the hash points (the table is never full).
    Slot& Free_Slot(quint64 hash);
    QString Put(quint8 kind, QByteArrayView key, quint64 hash, const QString& text);
    qint64 Size() const;

    const qint64 Most_Bytes;
    mutable std::mutex Mutex;
    struct Block {
        std::unique_ptr<char[]> Bytes;
        qsizetype Size = 0;
    };
    std::vector<Block> Blocks;
    qsizetype Used = Block_Bytes;  // of the last block
    qint64 All_Blocks = 0;         // their bytes
    std::vector<Slot> Slots;       // open addressing, a power of two, at most half taken
    size_t Taken = 0;
};
