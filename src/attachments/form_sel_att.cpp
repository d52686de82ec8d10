/*
 * Lets the user pick one attachment of a patient, or add a new one, and hands back its IN.
 * Select_Att clears Att().Selected_Att_IN, fills the dialog through Load_Att and runs it; Choose
 * or Add writes the answer into that shared field before closing, and Select_Att reads it
 * afterwards. The dialog holds the patient's PIN rather than the slot, and looks the slot up again
 * when a row is chosen or a file added. Sel_Row is the keyboard's position, which Show_SL paints,
 * while a mouse click goes straight to Choose.
 */
#include "attachments/form_sel_att.h"

#include <QApplication>
#include <QKeyEvent>

#include "attachments/form_att.h"
#include "attachments/module_att.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_file/form_patient_common.h"
#include "patient_file/module_profile_pictures.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"

using Att_Forms::Att_Label;
using Module_LNG::Translate;

namespace {

const QColor Back(250, 250, 250);
const QColor Highlight(220, 232, 250);
// A row is as high as its thumbnail. The 3:2 shape matches the 450 by 300 pictures that
// module_att.cpp makes, so those fill the space without a margin.
constexpr int Thumb_W = 150, Thumb_H = 100;

void Fill(QWidget* w, const QColor& colour) {
    // A child widget does not paint its palette's Window colour unless auto fill is on.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

}  // namespace

Form_Sel_Att::Form_Sel_Att(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_Att"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setFixedSize(560, 480);
    Fill(this, Back);
    Label2 = new QLabel(QStringLiteral("Attachemnts list:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 8, 300, 20);
    Image_Add = new Att_Label(QStringLiteral("Image_Add"), this);
    Image_Add->setGeometry(504, 4, 48, 48);
    Image_Add->setCursor(Qt::PointingHandCursor);
    Image_Add->On_Click = [this] { Add(); };
    Picture_Back = new QWidget(this);
    Picture_Back->setObjectName(QStringLiteral("Picture_Back"));
    Picture_Back->setGeometry(12, 56, 520, 412);
    Fill(Picture_Back, Qt::white);
    Picture_Frame = new QWidget(Picture_Back);
    Picture_Frame->setObjectName(QStringLiteral("Picture_Frame"));
    Picture_Frame->setGeometry(0, 0, 520, 412);
    Fill(Picture_Frame, Qt::white);
    Scroll1 = new ucScrollbar(this);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->setGeometry(534, 56, 16, 412);
    Scroll1->hide();
    // Picture_Back is the fixed opening and Picture_Frame the long sheet behind it, cut off at the
    // parent's edges. A scroll value of 50 puts the sheet at y = -50.
    const auto move = [this] {
        if (Scroll1->isVisible()) Picture_Frame->move(0, -Scroll1->Value());
    };
    connect(Scroll1, &ucScrollbar::Change, this, move);
    connect(Scroll1, &ucScrollbar::Scroll, this, move);

    Picture_No = new QWidget(this);
    Picture_No->setObjectName(QStringLiteral("Picture_No"));
    Fill(Picture_No, Back);
    Picture_No->hide();
    Image_No = new Att_Label(QStringLiteral("Image_No"), Picture_No);
    Image_No->resize(96, 96);
    Image_No->setCursor(Qt::PointingHandCursor);
    Image_No->On_Click = [this] { Add(); };
    Label_No = new Att_Label(QStringLiteral("Label_No"), Picture_No);
    Label_No->setText(QStringLiteral("No attachments found, click to add new one"));
    Label_No->setAlignment(Qt::AlignCenter);

    // Has to come after the labels are made, because it translates the ones it finds as children
    // at that moment. Rows come later, and Load_Att translates their type text itself.
    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_att_add"), Image_Add, Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_att_add"), Image_No, Back);
}

void Form_Sel_Att::Translate_Form() {
    Att_Forms::Translate_Window(this, QStringLiteral("Select attachment"));
    for (QLabel* l : findChildren<QLabel*>())
        if (!l->text().isEmpty()) l->setText(Translate(l->text()));
}

// Rebuilds the whole list, so it can be called again for another patient. A missing patient counts
// as one with no attachments and gets the "No attachments found" panel.
void Form_Sel_Att::Load_Att(const QString& slot) {
    const Class_Patient_Info* p = Module_Profile::Patient(slot.toInt());
    PIN = p ? QString(p->Patient_PIN) : QString();
    Sel_Row = -1;
    // The labels belong to Picture_Frame, which outlives the rows, so clearing the vector alone
    // would leave the old ones on screen.
    for (const Row& r : Rows)
        for (Att_Label* l :
             {r.Label_Over, r.Image_Att, r.Label_Title, r.Label_Date, r.Label_Type, r.Label_Note})
            delete l;
    Rows.clear();
    const int n = p ? p->Get_Att_Count().toInt() : 0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int width = Picture_Frame->width();
    // Left to right, or mirrored within the row for a right-to-left language.
    const auto place = [&](QWidget* w, int left, int top, int w_, int h) {
        // In a frame 520 wide, the thumbnail (left 0, width 150) moves to x = 520 - 0 - 150 = 370
        // for a right-to-left language, and the text (left 162, width 354) to x = 4.
        w->setGeometry(rtl ? width - left - w_ : left, top, w_, h);
    };
    int top = 0;
    for (int i = 0; i < n; ++i) {
        Row r{};
        const auto label = [&](const QString& name, const QString& text, int at) {
            auto* l = new Att_Label(name, Picture_Frame);
            l->setText(text);
            // Beside the thumbnail, whichever direction the line's own letters read in.
            l->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute |
                            Qt::AlignVCenter);
            place(l, Thumb_W + 12, top + at, width - Thumb_W - 16, 20);
            return l;
        };
        r.Label_Over = new Att_Label(QStringLiteral("Label_Over"), Picture_Frame);
        place(r.Label_Over, 0, top, width, Thumb_H);
        r.Image_Att = new Att_Label(QStringLiteral("Image_Att"), Picture_Frame);
        place(r.Image_Att, 0, top, Thumb_W, Thumb_H);
        const QString in = p->Get_Att_IN(i);
        Module_Profile::Load_Picture_File(
            r.Image_Att,
            Module_Att::Route_File(Module_Att::Picture_Route::Thumb, in, p->Get_Att_Ext(i)),
            Qt::white, Thumb_W, Thumb_H, QStringLiteral("144_file"));
        const QString date = p->Get_Att_Date(i);
        r.Label_Title = label(QStringLiteral("Label_Title"), p->Get_Att_Title(i), 16);
        r.Label_Date = label(QStringLiteral("Label_Date"),
                             date + QStringLiteral(" (") +
                                 Module_Fun::Relative_Date_Text(date, false) + QStringLiteral(")"),
                             48);
        r.Label_Type = label(QStringLiteral("Label_Type"), Translate(p->Get_Att_Type(i)), 72);
        r.Label_Note = label(QStringLiteral("Label_Note"), p->Get_Att_Note(i), 96);
        // Every label of the row gets the same handler, so a click counts wherever in the row it
        // lands. The handler captures i by value, since the loop variable is gone by the time of
        // the click.
        for (Att_Label* l :
             {r.Label_Over, r.Image_Att, r.Label_Title, r.Label_Date, r.Label_Type, r.Label_Note}) {
            l->On_Click = [this, i] { Choose(i); };
            l->setCursor(Qt::PointingHandCursor);
            // Widgets added to a parent that is already visible stay hidden until they are shown.
            l->show();
        }
        // Label_Over spans the whole row and carries the highlight, so it must lie beneath the
        // picture and the texts.
        r.Label_Over->lower();
        Rows.push_back(r);
        top += Thumb_H + 8;
    }
    if (n > 0) {
        Picture_Frame->setGeometry(0, 0, width, top);
        // Each row takes 108 pixels. Three rows need 324 and fit the 412 of Picture_Back; four
        // need 432, so the scrollbar gets a maximum of 20.
        const int overflow = top - Picture_Back->height();
        if (overflow > 0) {
            Scroll1->Set_Max(overflow);
            Scroll1->Set_Value(0);
            Scroll1->show();
        } else {
            Scroll1->hide();
        }
        Picture_No->hide();
        Show_SL();
        return;
    }
    Scroll1->hide();
    // The empty panel covers the whole dialog, 560 by 480, and is raised above the other controls.
    // The picture lands at x = 232, y = 172 and the text below it at y = 280.
    Picture_No->setGeometry(rect());
    Image_No->move((Picture_No->width() - Image_No->width()) / 2,
                   Picture_No->height() / 2 - Image_No->height() / 2 - 20);
    Label_No->setGeometry(0, Image_No->y() + Image_No->height() + 12, Picture_No->width(), 24);
    Picture_No->show();
    Picture_No->raise();
}

void Form_Sel_Att::Show_SL() {
    for (int i = 0; i < int(Rows.size()); ++i) {
        Att_Label* over = Rows[size_t(i)].Label_Over;
        // Only the chosen row fills its background; the others turn the fill off and so lose an
        // earlier highlight. With Sel_Row at -1 no row is marked.
        over->setAutoFillBackground(i == Sel_Row);
        QPalette pal = over->palette();
        pal.setColor(QPalette::Window, Highlight);
        over->setPalette(pal);
        over->update();
    }
}

void Form_Sel_Att::Choose(int row) {
    // The slot is looked up again from the PIN. If the patient can no longer be found the answer
    // is "". The row number serves as the attachment's position in the record, so Rows must keep
    // the record's order.
    const QString slot = Module_Profile::Patient_Index_By_PIN(PIN);
    const Class_Patient_Info* p = Module_Profile::Patient(slot.toInt());
    Module_Att::Att().Selected_Att_IN =
        p && slot != QLatin1String("-1") ? p->Get_Att_IN(row) : QString();
    accept();
}

void Form_Sel_Att::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            if (Sel_Row != 0) --Sel_Row;
            Show_SL();
            return;
        case Qt::Key_Down:
            // From -1, no row yet, the first press goes to row 0, and the last row is the end.
            // With an empty list the limit is 0 - 1 = -1, so nothing moves.
            if (Sel_Row != int(Rows.size()) - 1) ++Sel_Row;
            Show_SL();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter without a chosen row is swallowed here and does not reach QDialog, which could
            // press a default button.
            if (Sel_Row != -1) Choose(Sel_Row);
            return;
        case Qt::Key_Escape:
            reject();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void Form_Sel_Att::Add() {
    const QString path = Patient_Forms::Choose_Attachment_File(this);
    // Cancelling the file choice leaves the picker open. After an attempt to add, the dialog
    // closes whatever came back, and an empty IN then reads as no choice.
    if (path.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString in =
        Form_Att::Add_Atth(this, Module_Profile::Patient_Index_By_PIN(PIN), path, true, false);
    Module_Att::Att().Selected_Att_IN = in;
    QApplication::restoreOverrideCursor();
    accept();
}

namespace Module_Fun {

QString Select_Att(QWidget* owner, const QString& slot) {
    // The field is shared state and keeps its last value. Without this, closing the picker with
    // Escape would return the attachment chosen the time before.
    Module_Att::Att().Selected_Att_IN.clear();
    Form_Sel_Att picker(owner);
    picker.Load_Att(slot);
    picker.exec();
    return Module_Att::Att().Selected_Att_IN;
}

}  // namespace Module_Fun
