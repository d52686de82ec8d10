#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

// Small pieces the start-up windows share.
namespace Main_Forms {

// A label of plain text named by its control name; english_key, when given, is its text in
// English, translated now and again by Translate_Labels.
QLabel* Plain_Label(QWidget* parent, const char* name, const QString& english_key = QString());
// A plain label that shows what the practice holds or the program works out (a name, a note,
// a notice, a date): the window's translation passes leave its text alone, since a database
// named "Demo" is no caption, and translate only a tip it was given as a key.
QLabel* Data_Label(QWidget* parent, const char* name);
// Whether the translation passes leave the control alone (Data_Label).
bool Is_Data_Label(const QObject* control);
// A panel filled with the colour.
QWidget* Panel(QWidget* parent, const char* name, const QColor& colour);
void Fill(QWidget* widget, const QColor& colour);
void Set_Text_Colour(QWidget* widget, const QColor& colour);
// Runs the action when the widget is clicked with the left button (released over it).
void On_Click(QWidget* widget, std::function<void()> action);
// Every label below the widget that carries an English key gets its translation.
void Translate_Labels(QWidget* root);
// The picture file drawn into the label at its size over the colour; an empty picture when
// the file cannot be read.
void Load_File_Picture(QLabel* label, const QString& path, const QColor& back);
// A button made of a caption over a theme picture ("btn", "btn_back"); returns the
// holder, and the caption and picture through their pointers.
QWidget* Picture_Button(QWidget* parent, const char* label_name, const char* image_name,
                        const QString& english_caption, const QString& picture,
                        std::function<void()> action, QLabel** label = nullptr,
                        QLabel** image = nullptr);
// The hourglass over the whole program, on or off; calls need not pair up.
void Busy(bool on);

}  // namespace Main_Forms
