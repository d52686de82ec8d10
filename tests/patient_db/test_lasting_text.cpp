#include <gtest/gtest.h>

#include <QString>
#include <thread>
#include <vector>

#include "patient_db/lasting_text.h"

namespace {

// A text made at run time, so that no two calls share its characters.
QString Made(const char* text) {
    return QString::fromUtf8(QByteArray(text));
}

}  // namespace

TEST(Lasting_Texts, Equal_Texts_Share_One_Copy_That_Reads_As_The_Text) {
    Lasting_Texts store(1 << 20);
    const QString a = store.Keep(Made("Dr. Hana Saleh"));
    const QString b = store.Keep(Made("Dr. Hana Saleh"));
    EXPECT_EQ(a, "Dr. Hana Saleh");
    EXPECT_EQ(a.constData(), b.constData());
    EXPECT_TRUE(store.Holds(a));
    EXPECT_EQ(a.constData()[a.size()], QChar(0));  // ended as a string's own characters are
    // A copy shares the characters; a change makes the copy its own and leaves them.
    QString copy = a;
    EXPECT_TRUE(store.Holds(copy));
    copy += QLatin1String(" (retired)");
    EXPECT_FALSE(store.Holds(copy));
    EXPECT_EQ(store.Keep(Made("Dr. Hana Saleh")), "Dr. Hana Saleh");
    EXPECT_EQ(copy, "Dr. Hana Saleh (retired)");

    // Empty texts stay as they are, null or not; a text longer than a block is kept whole.
    EXPECT_TRUE(store.Keep(QString()).isNull());
    EXPECT_FALSE(store.Keep(QString(QLatin1String(""))).isNull());
    EXPECT_FALSE(store.Holds(QString()));
    const QString longest(100000, QChar(0x0639));
    const QString kept = store.Keep(longest);
    EXPECT_TRUE(store.Holds(kept));
    EXPECT_EQ(kept, longest);
    EXPECT_TRUE(store.Holds(store.Keep(Made("x"))));
    EXPECT_FALSE(store.Holds(Made("Dr. Hana Saleh")));
}

TEST(Lasting_Texts, A_Full_Store_Gives_Texts_Back_And_Keeps_What_It_Holds) {
    constexpr qint64 Most = 300 << 10;
    Lasting_Texts store(Most);
    std::vector<QString> kept;
    QString refused;
    for (int i = 0; i < 100000 && refused.isNull(); ++i) {
        const QString value = QStringLiteral("caption number %1 of the practice").arg(i);
        const QString got = store.Keep(value);
        EXPECT_EQ(got, value);
        if (store.Holds(got))
            kept.push_back(got);
        else
            refused = got;
    }
    ASSERT_FALSE(refused.isNull()) << "the store never filled";
    ASSERT_GT(kept.size(), 1000u);
    EXPECT_LE(store.Bytes(), Most);
    // Full, it still finds what it holds, and gives the rest back as it is.
    EXPECT_EQ(store.Keep(Made("caption number 0 of the practice")).constData(),
              kept.front().constData());
    EXPECT_FALSE(store.Holds(store.Keep(Made("a caption never seen"))));
    for (size_t i = 0; i < kept.size(); i += 97)
        EXPECT_EQ(kept[i], QStringLiteral("caption number %1 of the practice").arg(i));
    EXPECT_LE(store.Bytes(), Most);
}

TEST(Lasting_Texts, Threads_Keeping_The_Same_Texts_Get_The_Same_Copy) {
    Lasting_Texts store(4 << 20);
    constexpr int Threads = 4, Texts = 2000;
    std::vector<std::vector<QString>> got(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&store, &got, t] {
            for (int i = 0; i < Texts; ++i)
                got[size_t(t)].push_back(store.Keep(QString::number((i * 7 + t * 13) % Texts)));
        });
    for (std::thread& t : threads) t.join();
    std::vector<const QChar*> first(Texts, nullptr);
    for (int t = 0; t < Threads; ++t)
        for (int i = 0; i < Texts; ++i) {
            const QString& text = got[size_t(t)][size_t(i)];
            const int value = (i * 7 + t * 13) % Texts;
            ASSERT_EQ(text, QString::number(value));
            if (!first[size_t(value)]) first[size_t(value)] = text.constData();
            EXPECT_EQ(text.constData(), first[size_t(value)]);
        }
}
