#pragma once

#include <QDir>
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
