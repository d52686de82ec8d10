#include "read_only_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

Read_Only_Folder::Read_Only_Folder(const QString& folder) : Folder(folder) {
    if (::geteuid() != 0) {
        QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
        return;
    }
    Moved = QDir().rename(Folder, Folder + ".aside");
    QFile stand_in(Folder);
    EXPECT_TRUE(stand_in.open(QIODevice::WriteOnly));
}

Read_Only_Folder::~Read_Only_Folder() {
    if (!Moved) {
        QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return;
    }
    QFile::remove(Folder);
    QDir().rename(Folder + ".aside", Folder);
}
