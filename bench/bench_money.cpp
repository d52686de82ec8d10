// Exact sums of money: the 200,000 stored payments and agreement prices of a generated
// practice (12,500 patients, eight visit payments and eight agreements each), read and
// summed with Money, against their floor: the same texts read as whole cents into a
// 64-bit integer and added. The records' own sums (agreement totals and payments of every
// patient) are timed beside it.
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

#include "core/money.h"
#include "patient_db/class_patient_info.h"

namespace {

constexpr int Patients = 12500;
constexpr int Per_Patient = 8;
constexpr int Rounds = 7;

// Amounts as the editors store them: plain decimals of at most two places.
QString Amount(quint32& seed) {
    seed = seed * 1664525u + 1013904223u;
    const quint32 r = seed >> 8;
    switch (r % 8) {
        case 0:
            return QStringLiteral("0");
        case 1:
            return QString::number(r % 5000);
        case 2:
            return QString::number(r % 900) + QStringLiteral(".5");
        case 3:
            return QString::number(r % 90000) + QLatin1Char('.') + QString::number(10 + r % 90);
        case 4:
            return QLatin1Char('-') + QString::number(r % 200);
        default:
            return QString::number(100 + r % 3000) + QStringLiteral(".25");
    }
}

std::vector<Class_Patient_Info> Generate() {
    std::vector<Class_Patient_Info> practice(Patients);
    quint32 seed = 2024;
    for (int p = 0; p < Patients; ++p) {
        Class_Patient_Info& r = practice[size_t(p)];
        for (int i = 0; i < Per_Patient; ++i) {
            r.Set_Visit_Pay(r.Add_Visit(), Amount(seed));
            (void)r.Add_New_Deal(QStringLiteral("%1-%2").arg(p).arg(i), QStringLiteral("Crown"),
                                 QString(), QStringLiteral("2024/05/01"), QString(), Amount(seed),
                                 QStringLiteral("0"), QString());
        }
    }
    return practice;
}

// The floor: "12.5" as 1250 cents; a text it cannot read adds nothing.
qint64 Cents(const QString& text) {
    const QChar* p = text.constData();
    const QChar* e = p + text.size();
    bool negative = false;
    if (p < e && *p == u'-') {
        negative = true;
        ++p;
    }
    qint64 whole = 0, cents = 0;
    int places = -1;
    for (; p < e; ++p) {
        const char16_t c = p->unicode();
        if (c == u'.' && places < 0) {
            places = 0;
        } else if (c >= u'0' && c <= u'9') {
            if (places < 0) {
                whole = whole * 10 + (c - u'0');
            } else if (places < 2) {
                cents = cents * 10 + (c - u'0');
                ++places;
            }
        } else {
            return 0;
        }
    }
    if (places == 1) cents *= 10;
    const qint64 v = whole * 100 + cents;
    return negative ? -v : v;
}

}  // namespace

int main() {
    const std::vector<Class_Patient_Info> practice = Generate();
    QStringList texts;
    for (const Class_Patient_Info& r : practice) {
        for (int i = 0; i < Per_Patient; ++i) {
            texts << r.Get_Visit_Pay(i);
            texts << r.Get_Deal_Price(i);
        }
    }
    qint64 best_ours = -1, best_floor = -1, best_records = -1;
    Money sum, records;
    qint64 cents = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer t;
        t.start();
        cents = 0;
        for (const QString& text : texts) cents += Cents(text);
        const qint64 floor = t.nsecsElapsed();
        t.restart();
        sum = Money();
        for (const QString& text : texts) sum += Money::Read_Or_Zero(text);
        const qint64 ours = t.nsecsElapsed();
        t.restart();
        records = Money();
        for (const Class_Patient_Info& r : practice)
            records += r.Deal_Total_Exact() + r.Deal_Payed_Exact();
        const qint64 whole = t.nsecsElapsed();
        if (best_ours < 0 || ours < best_ours) best_ours = ours;
        if (best_floor < 0 || floor < best_floor) best_floor = floor;
        if (best_records < 0 || whole < best_records) best_records = whole;
    }
    const bool same = sum == records && sum * Money(100) == Money(cents);
    std::printf("amounts: %lld, sum: %s, cents floor: %lld, agree: %s\n",
                static_cast<long long>(texts.size()), qPrintable(sum.Text()),
                static_cast<long long>(cents), same ? "yes" : "NO");
    std::printf("money: %.2f ms, floor: %.2f ms, record sums: %.2f ms\n", double(best_ours) / 1e6,
                double(best_floor) / 1e6, double(best_records) / 1e6);
    std::printf("money ratio: %.2f\n", double(best_ours) / double(best_floor));
    return same ? 0 : 1;
}
