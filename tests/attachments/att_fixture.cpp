/*
 * Sets up what the attachment tests start from and reads back what they leave on disk. Everything
 * lives under Root: sources in in/, stored files in DB/5502/att/, beside the upload queue and the
 * number file. The reading helpers open their file or folder afresh on each call, so a test can
 * take a count before an action and compare it afterwards.
 */
#include "att_fixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>

#include "attachments/attachment_windows.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "ui_common/ui_state.h"
#include "ui_test_support.h"

Att_Test::Att_Test() {
    Install_Builtin_Theme(Root);
    Attachment_Windows::Install();
}

QString Att_Test::Source(const QString& name, const QByteArray& bytes) {
    Root.Put("in/" + name, bytes);
    return Root.File("in/" + name);
}

QString Att_Test::Picture(const QString& name, int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(Root.File("in"));
    const QString path = Root.File("in/" + name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

QString Att_Test::Patient_Slot() {
    Add("5503", "Mina", "", "Karimi");
    Store("5503");
    return "0";
}

void Att_Test::Add_Entry(Class_Patient_Info& p, const QString& in, const QString& type,
                         const QString& teeth, const QString& ext, bool thumbnail) {
    // A failed ASSERT in this void helper ends only the helper; the calling test runs on without
    // the files below.
    ASSERT_TRUE(p.Add_New_Att(in, "5501", "Dana Rivers", "", ext, "", "title " + in, "2024/05/01",
                              in + "." + ext, "/x/" + in, type, teeth, teeth, ""));
    QImage image(90, 60, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QDir().mkpath(Att());
    // Any letter case of jpg gets a real picture; other extensions get text that cannot be
    // decoded.
    if (ext.toLower() == "jpg")
        image.save(Att(in + "." + ext), "JPG");
    else
        Root.Put("DB/5502/att/" + in + "." + ext, "not a picture");
    if (thumbnail) image.save(Att(in + "_thmb.jpg"), "JPG");
}

QString Att_Test::Att(const QString& name) const {
    return Root.File("DB/5502/att/" + name);
}

QStringList Att_Test::Att_Files() const {
    return QDir(Att()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList Att_Test::Queue() const {
    QStringList lines;
    for (const QString& line :
         Module_IO::Read_File(Root.File("server/to_upload.kv1"), true, true).split("\n"))
        if (line.startsWith("att#")) lines << line;
    return lines;
}

int Att_Test::Numbers_Taken() const {
    // Empty parts are skipped so a closing newline adds nothing: "1\n2\n" counts as 2.
    return Module_IO::Read_File(Root.File("IN.KV1"), true, true)
        .split("\n", Qt::SkipEmptyParts)
        .size();
}

void Att_Test::Counting_Media_Tool() {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    ASSERT_FALSE(ffmpeg.isEmpty());
    // The log line is written before exec, so a run that fails still counts. exec hands ffmpeg's
    // exit code straight to the caller, and "$@" keeps arguments with spaces whole.
    Root.Put("tool/media",
             ("#!/bin/sh\necho run >> " + Root.File("tool.log") + "\nexec " + ffmpeg + " \"$@\"\n")
                 .toUtf8());
    QFile::setPermissions(Root.File("tool/media"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Ui_State().Media_Tool = Root.File("tool/media");
}

int Att_Test::Tool_Runs() const {
    return Module_IO::Read_File(Root.File("tool.log"), true, true)
        .split("\n", Qt::SkipEmptyParts)
        .size();
}
