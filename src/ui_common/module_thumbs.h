#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Attachment thumbnails made by the media tool (ffmpeg), with the theme's file icon for
// files it cannot read.
namespace Module_Fun {

// Makes the thumbnail of the source with the media tool, awaited, with a time-out. The
// thumbnail is replaced only by a picture that reads back; a source the tool gave nothing
// for is remembered for the run and the tool is not started for it again.
void Make_Video_Thumb(const QString& source, const QString& thumbnail);

// One awaited run of the media tool from the source to the thumbnail through the filter,
// with the time-out; the thumbnail is replaced only by a picture that reads back. True
// when it was. Knows nothing of earlier failures.
bool Run_Thumb_Tool(const QString& source, const QString& thumbnail, const QString& filter);
// Failures are remembered by the source's path, size and time, so a replaced file is
// tried again.
bool Thumb_Failed_Before(const QString& source);
void Remember_Thumb_Failure(const QString& source);

// The file Att_Thumb_Picture shows for attachment IN with extension ext of the database
// folder (trailing "/"): att/<IN>_thmb.jpg, made first when missing, else the current
// picture theme's "144_file.png".
QString Att_Thumb_File(const QString& db_folder, const QString& in, const QString& ext);

// That file stretched to width × height over the colour; a thumbnail that does not read
// as a picture gives the file icon instead. Null when neither can be read.
QImage Att_Thumb_Image(const QString& db_folder, const QString& in, const QString& ext, int width,
                       int height, const QColor& back);

// The media tool to run: the configured one, else ffmpeg from the search path ("" when
// there is none).
QString Media_Tool_Path();

}  // namespace Module_Fun
