/*
 * Two modal pickers that exchange their value with the caller through the shared Endo_State
 * instead of a return value. The caller stores the current colour or taper there before building
 * the picker, whose constructor reads it to mark the matching option. A click on an option writes
 * the new value and accepts the dialog; closing it in another way leaves the state untouched.
 * Colours are kept as decimal text, tapers as their caption.
 */
#include "root_canal/form_patient_endo_pickers.h"

#include <QPainter>
#include <QPixmap>

#include "core/module_lng.h"
#include "root_canal/endo_pickers.h"
#include "root_canal/form_endo_common.h"
#include "ui_common/common_dialogue.h"

using Endo_Forms::Click_Label;
using Module_LNG::Translate;

namespace {
// The pixmap is filled first because a new QPixmap holds undefined content. The tip lies at (12,
// 7) for the right arrow and at (2, 7) for the left.
QPixmap Arrow(bool pointing_right) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    const QPolygonF right({QPointF(2, 2), QPointF(12, 7), QPointF(2, 12)});
    const QPolygonF left({QPointF(12, 2), QPointF(2, 7), QPointF(12, 12)});
    p.drawPolygon(pointing_right ? right : left);
    return pixmap;
}

// Changes the Window role alone, so the Button colour that Label_O starts with is still the
// theme's.
void White_Back(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

constexpr int Row_Height = 24;
constexpr int First_Row = 36;
}  // namespace

Form_Patient_Endo_Color::Form_Patient_Endo_Color(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Patient_Endo_Color"));
    setModal(true);
    setWindowTitle(QStringLiteral("Color"));
    White_Back(this);
    // Leaves room for nine rows: 36 + 9 * 24 + 8 = 260, with a dialog height of 296. A tenth fixed
    // colour would start at 252 and overlap the "other color:" row, so the 9 has to follow the
    // length of Fixed_Colors.
    const int other_top = First_Row + 9 * Row_Height + 8;
    setFixedSize(210, other_top + 36);
    Label1 = Endo_Forms::Label(QStringLiteral("Label1"), QStringLiteral("What color did you use?"),
                               this, QRect(12, 8, 190, 20));
    const auto& colours = Endo_Pickers::Fixed_Colors();
    for (int i = 0; i < int(colours.size()); ++i) {
        const int top = First_Row + i * Row_Height;
        auto* swatch = new Click_Label(QStringLiteral("Label_C(%1)").arg(i), QString(), this);
        swatch->setGeometry(36, top, 44, 18);
        swatch->Set_Back(Endo_Forms::Color(colours[size_t(i)].Value));
        swatch->setFrameShape(QFrame::Box);
        // Copied so that the click handler carries its own value and does not depend on the loop
        // index.
        const qint64 value = colours[size_t(i)].Value;
        swatch->On_Click = [this, value] {
            Endo_State().Endo_Sel_Color = QString::number(value);
            accept();
        };
        Label_C << swatch;
        Label_N << Endo_Forms::Label(QStringLiteral("Label_N(%1)").arg(i), colours[size_t(i)].Size,
                                     this, QRect(90, top, 60, 18));
    }
    Label_NO = Endo_Forms::Label(QStringLiteral("Label_NO"), QStringLiteral("other color:"), this,
                                 QRect(12, other_top, 100, 18));
    Label_O = new Click_Label(QStringLiteral("Label_O"), QString(), this);
    Label_O->setGeometry(116, other_top, 44, 18);
    Label_O->setFrameShape(QFrame::Box);
    Label_O->Set_Back(palette().color(QPalette::Button));
    Label_O->On_Click = [this] { Other_Color(); };
    Image_sel =
        Endo_Forms::Label(QStringLiteral("Image_sel"), QString(), this, QRect(16, 0, 14, 14));
    Image_sel->setPixmap(Arrow(true));
    Image_Right =
        Endo_Forms::Label(QStringLiteral("Image_Right"), QString(), this, QRect(170, 0, 14, 14));
    Image_Right->setPixmap(Arrow(false));
    Image_Right->hide();

    // Load.
    ConvertToArabic();
    // Must come after the labels are built, as it goes through the existing children.
    TransForm();
    // The x is read back after ConvertToArabic, so a mirrored position is kept and just the height
    // changes.
    Image_sel->move(Image_sel->x(), 0);
    const int mark = Endo_Pickers::Color_Mark(Endo_State().Endo_Sel_Color);
    if (mark >= 0) {
        // The arrow is 14 high and the swatch 18, so an offset of 2 centres it. For mark 2 the
        // swatch is at 36 + 2 * 24 = 84 and the arrow at 86.
        Image_sel->move(Image_sel->x(), Label_C[mark]->y() + 2);
    } else {
        // A colour outside the fixed list is marked at the "other color:" row. If the state holds
        // no number, the arrow still points there, but the swatch keeps the button colour.
        Image_sel->move(Image_sel->x(), Label_O->y() + 2);
        bool ok = false;
        const qint64 value = Endo_State().Endo_Sel_Color.toLongLong(&ok);
        if (ok) Label_O->Set_Back(Endo_Forms::Color(value));
    }
}

void Form_Patient_Endo_Color::ConvertToArabic() {
    // Does nothing in a left-to-right language or once the Right_To_Left property is set, so a
    // second call does not mirror the dialog back.
    if (!Module_LNG::LNG_Right_To_Left() || property("Right_To_Left").toBool()) return;
    // The hidden Image_Right serves as the store of the left-pointing arrow, which the mark needs
    // when it stands on the other side of the swatches.
    Image_sel->setPixmap(Image_Right->pixmap());
    Endo_Forms::Mirror_Once(this);
}

void Form_Patient_Endo_Color::TransForm() {
    setWindowTitle(Translate(windowTitle()));
    for (QLabel* label : findChildren<QLabel*>())
        if (!label->text().isEmpty()) label->setText(Translate(label->text()));
}

// Opens with the colour that Label_O shows. On cancel the picker stays open and the state is
// unchanged.
void Form_Patient_Endo_Color::Other_Color() {
    const Module_ColorDialog::Color_Choice choice =
        Module_ColorDialog::Show_Color_Dialog(this, true, Endo_Forms::Value(Label_O->Back()));
    if (choice.Cancelled) return;
    Label_O->Set_Back(Endo_Forms::Color(choice.Color));
    Endo_State().Endo_Sel_Color = QString::number(Endo_Forms::Value(Label_O->Back()));
    accept();
}

Form_Patient_Endo_Taper::Form_Patient_Endo_Taper(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Patient_Endo_Taper"));
    setModal(true);
    setWindowTitle(QStringLiteral("Taper"));
    setLayoutDirection(Qt::LeftToRight);
    White_Back(this);
    Label1 = Endo_Forms::Label(QStringLiteral("Label1"), QStringLiteral("File taper:"), this,
                               QRect(12, 8, 120, 20));
    int top = 34;
    const QStringList& captions = Endo_Pickers::Taper_Captions();
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new Click_Label(QStringLiteral("Label_Taper(%1)").arg(i), captions[i], this);
        option->setGeometry(24, top, 80, 20);
        option->setAlignment(Qt::AlignCenter);
        option->Set_Back(QColor(192, 192, 255));
        // The current taper stands out as the one tinted box.
        option->setAutoFillBackground(captions[i] == Endo_State().Endo_Picked_Taper);
        const QString caption = captions[i];
        option->On_Click = [this, caption] {
            Endo_State().Endo_Picked_Taper = caption;
            accept();
        };
        Label_Taper << option;
        // Groups: no taper; SX to S2; F1 to F5.
        top += (i == 0 || i == 3) ? 32 : 22;
    }
    // The last step is already in top: nine captions end with top at 252, which gives a height of
    // 262.
    setFixedSize(128, top + 10);
}
