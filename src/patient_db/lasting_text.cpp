/*
 * Keeps short texts in append-only blocks and finds them through a hash table with linear probing.
 * Keep, in the header, holds the mutex while Find looks for the key and, on a miss, Put copies key
 * and characters into the last block and fills a slot. Find, Put, Free_Slot and Size therefore
 * take no lock themselves; the mutex is not recursive.
 */
#include "patient_db/lasting_text.h"

#include <algorithm>
#include <cstring>

Lasting_Texts& Lasting_Texts::Of_The_Run() {
    static Lasting_Texts* const store = new Lasting_Texts(8 << 20);
    return *store;
}

QString Lasting_Texts::Sharing(const Slot& s) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(s.Text), s.Text_Size);
}

const Lasting_Texts::Slot* Lasting_Texts::Find(quint8 kind, QByteArrayView key,
                                               quint64 hash) const {
    if (Slots.empty()) return nullptr;
    const size_t mask = Slots.size() - 1;
    // Ends because at least half the slots are free; slots are never emptied singly, so a free one
    // proves the key absent.
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& s = Slots[i];
        if (!s.Key) return nullptr;
        if (s.Hash == hash && s.Kind == kind && s.Key_Size == key.size() &&
            std::memcmp(s.Key, key.data(), size_t(key.size())) == 0)
            return &s;
    }
}

Lasting_Texts::Slot& Lasting_Texts::Free_Slot(quint64 hash) {
    const size_t mask = Slots.size() - 1;
    size_t i = size_t(hash) & mask;
    while (Slots[i].Key) i = (i + 1) & mask;
    return Slots[i];
}

qint64 Lasting_Texts::Size() const {
    return All_Blocks + qint64(Slots.size() * sizeof(Slot));
}

QString Lasting_Texts::Put(quint8 kind, QByteArrayView key, quint64 hash, const QString& text) {
    if (text.isEmpty()) return text;
    // The key, then the characters on an even byte with their 0.
    const qsizetype need = key.size() + 1 + (text.size() + 1) * qsizetype(sizeof(char16_t));
    // Used starts at Block_Bytes, so the first text opens a block. One needing more than 64 KiB
    // gets a block of its own size.
    const qsizetype block = Used + need > Block_Bytes ? std::max(Block_Bytes, need) : 0;
    // With 1024 slots the 512th text still fits; the 513th doubles the table.
    const bool grow = 2 * (Taken + 1) > Slots.size();
    const size_t wanted = grow ? std::max<size_t>(2 * Slots.size(), 1024) : Slots.size();
    // Tested before anything changes, so a refused text leaves the store as it was.
    if (Size() + block + qint64((wanted - Slots.size()) * sizeof(Slot)) > Most_Bytes) return text;
    if (block > 0) {
        Blocks.push_back({std::make_unique<char[]>(size_t(block)), block});
        All_Blocks += block;
        Used = 0;
    }
    if (grow) {
        const std::vector<Slot> old = std::exchange(Slots, std::vector<Slot>(wanted));
        // Only slots move; their pointers into the blocks stay valid.
        for (const Slot& s : old)
            if (s.Key) Free_Slot(s.Hash) = s;
    }
    char* at = Blocks.back().Bytes.get() + Used;
    std::memcpy(at, key.data(), size_t(key.size()));
    // A 5-byte key puts the characters at offset 6. Used then stays even for the next key.
    char* chars = at + key.size() + ((key.size() & 1) ? 1 : 0);
    // The block starts on an even address (new[] of char aligns to far more), so does this.
    std::memcpy(chars, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    std::memset(chars + text.size() * qsizetype(sizeof(char16_t)), 0, sizeof(char16_t));
    Used = (chars - Blocks.back().Bytes.get()) + (text.size() + 1) * qsizetype(sizeof(char16_t));

    Slot& s = Free_Slot(hash);
    s.Hash = hash;
    s.Key = at;
    s.Key_Size = qint32(key.size());
    s.Text = reinterpret_cast<const char16_t*>(chars);
    s.Text_Size = qint32(text.size());
    s.Kind = kind;
    ++Taken;
    return Sharing(s);
}

qint64 Lasting_Texts::Bytes() const {
    const std::lock_guard lock(Mutex);
    return Size();
}

bool Lasting_Texts::Holds(const QString& text) const {
    if (text.isEmpty()) return false;
    const char* p = reinterpret_cast<const char*>(text.constData());
    const std::lock_guard lock(Mutex);
    // Compares addresses, not contents: an equal text with its own buffer gives false.
    return std::any_of(Blocks.begin(), Blocks.end(), [p](const Block& b) {
        return p >= b.Bytes.get() && p < b.Bytes.get() + b.Size;
    });
}
