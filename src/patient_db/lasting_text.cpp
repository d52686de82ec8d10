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
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& s = Slots[i];
        if (!s.Key) return nullptr;
        if (s.Hash == hash && s.Kind == kind && s.Key_Size == key.size() &&
            std::memcmp(s.Key, key.data(), size_t(key.size())) == 0)
            return &s;
    }
}

qint64 Lasting_Texts::Size() const {
    return All_Blocks + qint64(Slots.size() * sizeof(Slot));
}

QString Lasting_Texts::Put(quint8 kind, QByteArrayView key, quint64 hash, const QString& text) {
    if (text.isEmpty()) return text;
    // The key, then the characters on an even byte with their 0.
    const qsizetype need = key.size() + 1 + (text.size() + 1) * qsizetype(sizeof(char16_t));
    const bool new_block = Used + need > Block_Bytes;
    const bool grow = 2 * (Taken + 1) > Slots.size();
    const size_t wanted = grow ? std::max<size_t>(2 * Slots.size(), 1024) : Slots.size();
    const qint64 more = (new_block ? std::max(Block_Bytes, need) : 0) +
                        qint64((wanted - Slots.size()) * sizeof(Slot));
    if (Size() + more > Most_Bytes) return text;
    if (new_block) {
        const qsizetype size = std::max(Block_Bytes, need);
        Blocks.push_back(std::make_unique<char[]>(size_t(size)));
        Spans.emplace_back(Blocks.back().get(), Blocks.back().get() + size);
        All_Blocks += size;
        Used = 0;
    }
    if (grow) {
        const std::vector<Slot> old = std::exchange(Slots, std::vector<Slot>(wanted));
        const size_t mask = Slots.size() - 1;
        for (const Slot& s : old) {
            if (!s.Key) continue;
            size_t i = size_t(s.Hash) & mask;
            while (Slots[i].Key) i = (i + 1) & mask;
            Slots[i] = s;
        }
    }
    char* at = Blocks.back().get() + Used;
    std::memcpy(at, key.data(), size_t(key.size()));
    char* chars = at + key.size() + ((key.size() & 1) ? 1 : 0);
    // The block starts on an even address (new[] of char aligns to far more), so does this.
    std::memcpy(chars, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    std::memset(chars + text.size() * qsizetype(sizeof(char16_t)), 0, sizeof(char16_t));
    Used = (chars - Blocks.back().get()) + (text.size() + 1) * qsizetype(sizeof(char16_t));

    const size_t mask = Slots.size() - 1;
    size_t i = size_t(hash) & mask;
    while (Slots[i].Key) i = (i + 1) & mask;
    Slot& s = Slots[i];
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
    return std::any_of(Spans.begin(), Spans.end(),
                       [p](const auto& span) { return p >= span.first && p < span.second; });
}
