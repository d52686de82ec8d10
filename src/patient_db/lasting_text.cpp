#include "patient_db/lasting_text.h"

#include <algorithm>

namespace {

QString Sharing(QStringView kept) {
    return QString::fromRawData(kept.data(), kept.size());
}

}  // namespace

Lasting_Texts& Lasting_Texts::Of_The_Run() {
    static Lasting_Texts* const store = new Lasting_Texts(8 << 20);
    return *store;
}

QStringView Lasting_Texts::Put(QStringView text) {
    const qsizetype need = text.size() + 1;
    if (Used + need > Block_Chars) {
        const qsizetype size = std::max(Block_Chars, need);
        Blocks.push_back(std::make_unique<char16_t[]>(size_t(size)));
        Spans.emplace_back(Blocks.back().get(), Blocks.back().get() + size);
        Block_Bytes += qint64(size) * qint64(sizeof(char16_t));
        Used = 0;
    }
    char16_t* at = Blocks.back().get() + Used;
    std::copy(text.utf16(), text.utf16() + text.size(), at);
    at[text.size()] = 0;
    Used += need;
    return QStringView(at, text.size());
}

QString Lasting_Texts::Keep(const QString& value) {
    if (value.isEmpty()) return value;
    const std::lock_guard lock(Mutex);
    if (const auto found = Kept.constFind(QStringView(value)); found != Kept.constEnd())
        return Sharing(*found);
    // A new block, and the index doubling, must still fit.
    const qint64 need = std::max(Block_Chars, value.size() + 1) * qint64(sizeof(char16_t)) +
                        qint64(Kept.capacity() + 1) * Entry_Bytes;
    if (Size() + need > Most_Bytes) return value;
    const QStringView kept = Put(value);
    Kept.insert(kept);
    return Sharing(kept);
}

qint64 Lasting_Texts::Bytes() const {
    const std::lock_guard lock(Mutex);
    return Size();
}

bool Lasting_Texts::Holds(const QString& text) const {
    if (text.isEmpty()) return false;
    const auto* p = reinterpret_cast<const char16_t*>(text.constData());
    const std::lock_guard lock(Mutex);
    return std::any_of(Spans.begin(), Spans.end(),
                       [p](const auto& span) { return p >= span.first && p < span.second; });
}
