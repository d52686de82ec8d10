#include "main_window/form_main.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/module_main_layout.h"
#include "main_window/module_noti.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/module_gdi.h"

namespace {

namespace L = Module_Main_Layout;

// A placement is applied only where it changes something; a negative width or height (a
// minimised window) leaves that size as it was.
void Apply(QWidget* w, const QRect& r) {
    const QRect now = w->geometry();
    const QRect target(r.topLeft(), QSize(r.width() < 0 ? now.width() : r.width(),
                                          r.height() < 0 ? now.height() : r.height()));
    if (target != now) w->setGeometry(target);
}

QColor Back_Colour(const QWidget* w) {
    return w->palette().color(w->backgroundRole());
}

}  // namespace

QWidget* Form_Main::Layout_Control(const QString& name) {
    QPointer<QWidget>& cached = Layout_Controls[name];
    if (!cached) {
        for (QWidget* w : findChildren<QWidget*>(name)) {
            if (w->window() != this) continue;
            cached = w;
            break;
        }
    }
    return cached;
}

void Form_Main::Form_Resize_Fun() {
    L::Layout_Input in;
    in.W = width();
    in.H = height();
    in.Outer_Width = frameGeometry().width();
    const QScreen* s = screen();
    in.Screen_Width = s ? s->geometry().width() : in.Outer_Width;
    in.Right_To_Left = Module_LNG::LNG_Right_To_Left();
    in.DB_Open = !Module_DB::Current_DB().DB_Pin.isEmpty();
    in.Clock_Shown = State().User.Main_Clock_Show;
    for (const QString& name : L::Control_Names()) {
        QWidget* w = Layout_Control(name);
        if (!w) continue;
        L::Box b;
        b.Rect = w->geometry();
        b.Text = w->sizeHint();
        b.Shown = !w->isHidden();
        if (const auto* bar = qobject_cast<const ucScrollbar*>(w)) b.Value = bar->Value();
        in.Controls.insert(name, b);
    }

    const L::Layout out = L::Main_Layout(in);
    for (auto it = out.Places.cbegin(); it != out.Places.cend(); ++it) {
        QWidget* w = Layout_Control(it.key());
        const L::Placement& place = it.value();
        auto* bar = qobject_cast<ucScrollbar*>(w);
        if (bar && place.Max >= 0 && bar->Max() != place.Max) bar->Set_Max(place.Max);
        Apply(w, place.Rect);
        if (place.Visible >= 0 && w->isHidden() == (place.Visible == 1))
            w->setVisible(place.Visible == 1);
    }
    if (auto* msg = qobject_cast<QLabel*>(Layout_Control(QStringLiteral("Label_Waiting_MSG")))) {
        const Qt::Alignment a = (msg->alignment() & Qt::AlignVertical_Mask) | Qt::AlignAbsolute |
                                (out.Waiting_MSG_Right ? Qt::AlignRight : Qt::AlignLeft);
        if (msg->alignment() != a) msg->setAlignment(a);
    }
    if (QWidget* splash = Layout_Control(QStringLiteral("Picture_Splash_Over"))) splash->raise();

    // As many patient rows as now fit, and the scroll range that follows the new height.
    if (isVisible()) {
        Refresh_Patients_All_Number(false);
        Refresh_Patients_All_Info();
    }
    Place_Logo();
}

void Form_Main::Place_Logo() {
    QWidget* frame = Layout_Control(QStringLiteral("Picture_Noti_Logo_Frame"));
    auto* inner = qobject_cast<QLabel*>(Layout_Control(QStringLiteral("Picture_Noti_Logo_IMG")));
    if (!frame || !inner || frame->isHidden()) return;
    auto* origin =
        qobject_cast<QLabel*>(Layout_Control(QStringLiteral("Picture_Noti_Logo_Origin")));
    const QString path = State().User.Main_Logo_Path;
    // A logo that changed on disc shows at the next pass; an unchanged one is not drawn again.
    const QFileInfo file(path);
    const QString key = QStringLiteral("%1|%2|%3|%4x%5")
                            .arg(path, file.lastModified().toString(Qt::ISODateWithMs))
                            .arg(file.size())
                            .arg(frame->width())
                            .arg(frame->height());
    if (key == Logo_Key) return;
    Logo_Key = key;

    int natural_w = -1, natural_h = -1;
    const QImage natural = path.isEmpty()
                               ? QImage()
                               : Module_GDI::Load_Image_Picture(
                                     path, natural_w, natural_h,
                                     origin ? Back_Colour(origin) : Back_Colour(frame), false);
    if (natural.isNull()) {
        if (origin) origin->setPixmap(QPixmap());
        inner->setPixmap(QPixmap());
        return;
    }
    if (origin) {
        origin->resize(natural.size());
        origin->setPixmap(QPixmap::fromImage(natural));
    }
    // Scaled down with its proportions kept until it fits the frame, and centred there.
    Apply(inner, Module_FitPicToPic::Fit_Rect(natural.size(), frame->size(), false));
    inner->setPixmap(QPixmap::fromImage(Module_GDI::Fit_Image(
        natural, inner->width(), inner->height(), Back_Colour(inner), false)));
}

void Form_Main::Set_Loading_Progress(double fraction) {
    const int full = Label_Splash_Stat->width() + 40;
    Label_Splash_PRG->resize(Module_Main_Layout::Nearest(full * std::clamp(fraction, 0.0, 1.0)),
                             Label_Splash_PRG->height());
}

void Form_Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize_Fun();
}

void Form_Main::Timer_Resize_Tick() {
    if (size() != Last_Size) {
        Last_Size = size();
        Form_Resize_Fun();
    }
    const quint64 change = Module_Noti::Noti().Noti_Change;
    if (isVisible() && change != Last_Noti_Change) {
        Last_Noti_Change = change;
        // Not again when the panel was just drawn from this very change.
        if (change != Noti_Drawn_Change) Refresh_Noti();
    }
    Update_DB_Label();
}

void Form_Main::Update_DB_Label() {
    const Current_Database& db = Module_DB::Current_DB();
    // Another part may set the caption first; the colour follows the name all the same.
    if (Label_DB_Name->text() == db.DB_Name && DB_Label_Name == db.DB_Name) return;
    DB_Label_Name = db.DB_Name;
    if (Label_DB_Name->text() != db.DB_Name) Label_DB_Name->setText(db.DB_Name);
    const QString kind = Module_DB::DB_Type_By_Index(Module_DB::DB_Index_By_Pin(db.DB_Pin).toInt());
    const struct {
        const char* Kind;
        qint64 Colour;
        const char* Tip;
    } kinds[] = {{"local", 8421504, "Local database"},
                 {"cloud", 8388608, "Cloud database"},
                 {"related", 32896, "Remote database"}};
    // Any other kind (a removable database) keeps the colour and tool tip shown before.
    for (const auto& k : kinds) {
        if (kind != QLatin1String(k.Kind)) continue;
        Main_Forms::Set_Text_Colour(Label_DB_Name, Module_GDI::Win_Color(k.Colour));
        Label_DB_Name->setProperty("lng_tip", QString::fromLatin1(k.Tip));
        Label_DB_Name->setToolTip(Module_LNG::Translate(QString::fromLatin1(k.Tip)));
    }
}
