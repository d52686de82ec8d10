#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "ui_common/module_gdi.h"

class QLabel;
class QObject;
class QTimer;
class QWidget;

// What the files of the main window share: its colours and small placing helpers.
namespace Main_Parts {

inline const QColor Splash_Back = Module_GDI::Win_Color(0xFAFAFA);
inline const QColor Blocked_Back = Module_GDI::Win_Color(0x0000FF);
inline const QColor Status_Colour = Module_GDI::Win_Color(0x404040);
inline const QColor Link_Colour = Module_GDI::Win_Color(0x800000);
inline const QColor Grey = Module_GDI::Win_Color(0x808080);
inline const QColor White = Module_GDI::Win_Color(0xFFFFFF);
inline const QColor Window_Back = Module_GDI::Win_Color(0xF0F0F0);
inline const QColor Top_Back = Module_GDI::Win_Color(0x643B00);
inline const QColor Side_Back = Module_GDI::Win_Color(0xE6E6E6);
inline const QColor Panel_Back = Module_GDI::Win_Color(0xFAFAFA);
inline const QColor Tile_Border = Module_GDI::Win_Color(0xC0C0C0);
inline const QColor Progress_Colour = Module_GDI::Win_Color(0xC7BFB1);

// A status text framed by two blanks on each side.
QString Framed(const QString& shown);
// A file of the data root's icons/ folder.
QString Icon_File(const char* name);
// A placement that cannot be applied (a negative size while minimised) is skipped; an
// unchanged one is not applied again.
void Place(QWidget* w, const QRect& r);
void Show(QWidget* w, bool visible);
// A picture box of that size named by its control name.
QLabel* Picture(QWidget* parent, const char* name, int w, int h);
QTimer* Make_Timer(QObject* owner, const char* name, int interval);
// A further element of a row array: element 0's geometry (so a mirrored element 0 mirrors
// every row), font, colours, alignment and pointer, with its own "index".
QLabel* Copy_Element(QLabel* first, int index);

}  // namespace Main_Parts
