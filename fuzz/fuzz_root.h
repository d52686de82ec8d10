#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

// A data root of the fuzz run's own ("/" at its end), emptied by Fuzz_Fresh_Root before each
// input where a target wants no file of the last one.
inline const QString& Fuzz_Root() {
    static QTemporaryDir dir;
    static const QString root = dir.path() + QStringLiteral("/");
    return root;
}

// The data root emptied, with the folders named below it.
inline const QString& Fuzz_Fresh_Root(std::initializer_list<const char*> folders) {
    const QString& root = Fuzz_Root();
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    for (const char* f : folders) QDir().mkpath(root + QString::fromLatin1(f));
    return root;
}

inline void Fuzz_Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}
