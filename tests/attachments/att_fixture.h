#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "patient_file_fixture.h"

class Class_Patient_Info;

// The patient windows' practice with the picture theme "0" and the attachment windows
// installed; the source files a test adds live in its "in/" folder.
class Att_Test : public Patient_File_Test {
  protected:
    Att_Test();

    // A source file below in/ with those bytes; its absolute path.
    QString Source(const QString& name, const QByteArray& bytes = "data");
    // A PNG of that size and colour below in/.
    QString Picture(const QString& name, int width, int height, const QColor& colour);
    // The patient "5503" (female), written to its file; its slot as text.
    QString Patient_Slot();
    // An attachment entry with its stored file (and thumbnail when asked) in att/.
    void Add_Entry(Class_Patient_Info& p, const QString& in, const QString& type,
                   const QString& teeth, const QString& ext = "jpg", bool thumbnail = true);
    // att/ of the database and its files.
    QString Att(const QString& name = QString()) const;
    QStringList Att_Files() const;
    QStringList Queue() const;
    // IN.KV1's lines: one per number taken.
    int Numbers_Taken() const;
    // A media tool that logs each start to tool.log and then runs ffmpeg.
    void Counting_Media_Tool();
    int Tool_Runs() const;
};
