#pragma once

#include <QString>
#include <QStringList>

#include "root_canal/chart_model.h"

// The tooth renderers: one engine over per-tooth tables turns a decoded tooth record
// (count "$" canals joined by "@" "$" note; a canal is length ";" colour ";" taper) into the
// state of that tooth's controls. A renderer starts from the layout state ApplyEndo puts
// back, only shows, colours, captions and places, and reports nothing.
namespace Endo_Renderer_Engine {

// Draws a record on the controls of their tooth.
void Render_Tooth(Endo_Tooth_Controls& tooth, const QString& record);

// The canal counts a tooth draws, "1" up to its highest.
QStringList Counts_Of(int tooth);

// A canal colour as written by the editors: decimal digits of a value 0 to 16777215.
bool Canal_Colour(const QString& text, qint64& colour);

}  // namespace Endo_Renderer_Engine

// The renderer of each tooth, by its number.
void Load_18(Chart_Model& chart, const QString& record);
void Load_17(Chart_Model& chart, const QString& record);
void Load_16(Chart_Model& chart, const QString& record);
void Load_15(Chart_Model& chart, const QString& record);
void Load_14(Chart_Model& chart, const QString& record);
void Load_13(Chart_Model& chart, const QString& record);
void Load_12(Chart_Model& chart, const QString& record);
void Load_11(Chart_Model& chart, const QString& record);
void Load_21(Chart_Model& chart, const QString& record);
void Load_22(Chart_Model& chart, const QString& record);
void Load_23(Chart_Model& chart, const QString& record);
void Load_24(Chart_Model& chart, const QString& record);
void Load_25(Chart_Model& chart, const QString& record);
void Load_26(Chart_Model& chart, const QString& record);
void Load_27(Chart_Model& chart, const QString& record);
void Load_28(Chart_Model& chart, const QString& record);
void Load_48(Chart_Model& chart, const QString& record);
void Load_47(Chart_Model& chart, const QString& record);
void Load_46(Chart_Model& chart, const QString& record);
void Load_45(Chart_Model& chart, const QString& record);
void Load_44(Chart_Model& chart, const QString& record);
void Load_43(Chart_Model& chart, const QString& record);
void Load_42(Chart_Model& chart, const QString& record);
void Load_41(Chart_Model& chart, const QString& record);
void Load_31(Chart_Model& chart, const QString& record);
void Load_32(Chart_Model& chart, const QString& record);
void Load_33(Chart_Model& chart, const QString& record);
void Load_34(Chart_Model& chart, const QString& record);
void Load_35(Chart_Model& chart, const QString& record);
void Load_36(Chart_Model& chart, const QString& record);
void Load_37(Chart_Model& chart, const QString& record);
void Load_38(Chart_Model& chart, const QString& record);
