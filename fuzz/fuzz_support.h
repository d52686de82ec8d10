#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

// A temporary data root for the life of a fuzz target, with a trailing "/" and the given
// folders made below it.
inline QString Fuzz_Data_Root(std::initializer_list<const char*> folders = {}) {
    static QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/");
    for (const char* f : folders) QDir().mkpath(root + QString::fromLatin1(f));
    return root;
}
