#pragma once

#include <QtGlobal>
#include <atomic>

// A number not handed out before in this run. A state that takes a fresh one on every
// change holds the same content whenever it shows the same stamp, so a result worked out
// from it can be kept until the stamp moves.
inline quint64 Fresh_Stamp() {
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
