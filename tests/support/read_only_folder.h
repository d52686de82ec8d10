#pragma once

#include <QString>

// A folder no file can be written into while it lives: read-only for an ordinary user; for
// root, which ignores permissions, the folder is moved aside and a plain file stands in its
// place. Put back as it was afterwards.
class Read_Only_Folder {
  public:
    explicit Read_Only_Folder(const QString& folder);
    ~Read_Only_Folder();
    Read_Only_Folder(const Read_Only_Folder&) = delete;
    Read_Only_Folder& operator=(const Read_Only_Folder&) = delete;

  private:
    QString Folder;
    bool Moved = false;
};
