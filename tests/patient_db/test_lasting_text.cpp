/*
 * Checks a store that keeps one lasting copy of each text under a kind and a key, and hands that
 * copy out again on later calls. Keeper wraps the store and counts how often a text had to be
 * made, so a test can tell a found text from a new one. Equal constData() pointers show that two
 * strings share the same characters, which comparing their contents would not.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QString>
#include <thread>
#include <vector>

#include "patient_db/lasting_text.h"

namespace {

// The text a key stands for, kept in the store, and how often it had to be made.
struct Keeper {
    explicit Keeper(qint64 most) : Store(most) {}
    QString Keep(const QByteArray& key, quint8 kind = 0) {
        // The kind goes into the hash as well as into the call, so equal bytes of two kinds also
        // get different hashes. The lambda runs when the store needs the text made. Made is a
        // plain int, so the threads test relies on the store running it for one caller at a time.
        return Store.Keep(kind, key, quint64(qHash(key)) ^ kind, [&] {
            ++Made;
            return QString::fromUtf8(key);
        });
    }
    Lasting_Texts Store;
    int Made = 0;
};

}  // namespace

TEST(Lasting_Texts, A_Key_Is_Made_Once_And_Its_Text_Shared) {
    Keeper k(1 << 20);
    const QString a = k.Keep("Dr. Hana Saleh");
    // Put together at run time in a buffer of its own, so the match must come from the bytes of
    // the key, not from their address.
    const QString b = k.Keep(QByteArray("Dr. Hana ") + "Saleh");
    EXPECT_EQ(a, "Dr. Hana Saleh");
    EXPECT_EQ(a.constData(), b.constData());
    EXPECT_EQ(k.Made, 1);
    EXPECT_TRUE(k.Store.Holds(a));
    EXPECT_EQ(a.constData()[a.size()], QChar(0));  // ended as a string's own characters are
    // Another kind of the same bytes is another text.
    const QString other = k.Keep("Dr. Hana Saleh", 1);
    EXPECT_NE(other.constData(), a.constData());
    EXPECT_EQ(k.Made, 2);
    // A copy shares the characters; a change makes the copy its own and leaves them.
    QString copy = a;
    EXPECT_TRUE(k.Store.Holds(copy));
    // Appending detaches the copy from the shared characters. Holds goes by where the characters
    // are, so it now says no.
    copy += QLatin1String(" (retired)");
    EXPECT_FALSE(k.Store.Holds(copy));
    EXPECT_EQ(k.Keep("Dr. Hana Saleh"), "Dr. Hana Saleh");
    EXPECT_EQ(copy, "Dr. Hana Saleh (retired)");

    // Keys of odd and even lengths, one longer than a block, side by side.
    std::vector<std::pair<QByteArray, QString>> kept;
    for (const QByteArray& key : {QByteArray("a"), QByteArray("ab"), QByteArray(100000, 'z'),
                                  QByteArray("abc"), QByteArray("\xd8\xb9\xd9\x8a\xd9\x86")})
        kept.emplace_back(key, k.Keep(key));
    // Checked after all keys are in, so a later text written over an earlier one would show.
    for (const auto& [key, text] : kept) {
        EXPECT_TRUE(k.Store.Holds(text));
        EXPECT_EQ(text, QString::fromUtf8(key));
        EXPECT_EQ(k.Keep(key).constData(), text.constData());
    }
    // A key that makes no text keeps nothing.
    EXPECT_TRUE(k.Store.Keep(0, "x", 1, [] { return QString(); }).isNull());
    EXPECT_FALSE(k.Store.Holds(QString()));
}

TEST(Lasting_Texts, A_Full_Store_Gives_New_Texts_As_Made_And_Finds_What_It_Holds) {
    constexpr qint64 Most = 300 << 10;
    Keeper k(Most);
    std::vector<QString> kept;
    QString refused;
    // Stops at the first text that the store does not hold. The upper bound ends the loop if the
    // store never fills.
    for (int i = 0; i < 100000 && refused.isNull(); ++i) {
        const QByteArray key = "caption number " + QByteArray::number(i) + " of the practice";
        const QString got = k.Keep(key);
        EXPECT_EQ(got, QString::fromUtf8(key));
        if (k.Store.Holds(got))
            kept.push_back(got);
        else
            refused = got;
    }
    ASSERT_FALSE(refused.isNull()) << "the store never filled";
    ASSERT_GT(kept.size(), 1000u);
    EXPECT_LE(k.Store.Bytes(), Most);
    const int made = k.Made;
    EXPECT_EQ(k.Keep("caption number 0 of the practice").constData(), kept.front().constData());
    EXPECT_EQ(k.Made, made);
    // A full store still makes and returns the text but does not keep it, so Made rises by one.
    EXPECT_FALSE(k.Store.Holds(k.Keep("a caption never seen")));
    EXPECT_EQ(k.Made, made + 1);
    // The loop stopped at the first refusal, so kept has no gaps and position i holds caption i.
    // Every 97th is sampled.
    for (size_t i = 0; i < kept.size(); i += 97)
        EXPECT_EQ(kept[i], QStringLiteral("caption number %1 of the practice").arg(i));
    EXPECT_LE(k.Store.Bytes(), Most);
}

TEST(Lasting_Texts, Threads_Keeping_The_Same_Keys_Get_The_Same_Copy) {
    Keeper k(4 << 20);
    constexpr int Threads = 4, Texts = 2000;
    std::vector<std::vector<QString>> got(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&k, &got, t] {
            // 7 shares no factor with 2000, so each thread asks for every key once, starting 13
            // apart. That makes 8000 calls for 2000 texts. Each thread fills a vector of its own,
            // so the results need no lock.
            for (int i = 0; i < Texts; ++i)
                got[size_t(t)].push_back(k.Keep(QByteArray::number((i * 7 + t * 13) % Texts)));
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(k.Made, Texts);
    std::vector<const QChar*> first(Texts, nullptr);
    for (int t = 0; t < Threads; ++t)
        for (int i = 0; i < Texts; ++i) {
            const QString& text = got[size_t(t)][size_t(i)];
            const int value = (i * 7 + t * 13) % Texts;
            ASSERT_EQ(text, QString::number(value));
            // The first copy seen of a value sets the pointer that the other threads' copies must
            // match.
            if (!first[size_t(value)]) first[size_t(value)] = text.constData();
            EXPECT_EQ(text.constData(), first[size_t(value)]);
        }
}
