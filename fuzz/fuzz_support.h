#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

// A temporary data root for the life of a fuzz target, with a trailing "/" and the given
// folders made below it. It lies in memory where the system has such a folder: the readers
// that also write replace files whole, and waiting for a disk would leave few runs.
inline QString Fuzz_Data_Root(std::initializer_list<const char*> folders = {}) {
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/vostrika-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/vostrika-fuzz-XXXXXX"));
    const QString root = dir.path() + QStringLiteral("/");
    for (const char* f : folders) QDir().mkpath(root + QString::fromLatin1(f));
    return root;
}

// The fuzz run's data root, emptied before an input where a target wants no file of the last
// one, with the folders named below it.
inline QString Fuzz_Fresh_Root(std::initializer_list<const char*> folders) {
    const QString root = Fuzz_Data_Root();
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    for (const char* f : folders) QDir().mkpath(root + QString::fromLatin1(f));
    return root;
}

inline void Fuzz_Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// A property a target asserts: false is a crash the fuzzer reports with its input.
inline void Fuzz_Check(bool ok) {
    if (!ok) __builtin_trap();
}
