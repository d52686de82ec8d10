#include "diary/form_diaries2.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "diary/form_diary_controls.h"
#include "patient_db/module_profile.h"
#include "patient_file/module_profile_pictures.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/module_date.h"
#include "ui_common/show_msg.h"
#include "ui_common/translate_form.h"
#include "ui_common/window_launchers.h"

using Diary_Controls::New_Label;
using Diary_Controls::Set_Back;
using Module_LNG::Translate;
namespace D = Module_Diary;

namespace {
constexpr int Window_Width = 1081;
constexpr int Window_Height = 631;
constexpr int Marker_Size = 19;
const QColor Panel_Blue(0, 59, 100);
const QColor Grey_Text(128, 128, 128);
const QColor Visit_Back(175, 179, 207);
const QColor App_Back(191, 210, 249);
const char* const Day_Titles[] = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};

void Set_Text_Colour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

QFont Tahoma(double points) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    return f;
}

// Where the cell's number is drawn, in its parent: the middle of the digits' ink, as the
// label places its centred line of text.
QPointF Number_Centre(const QLabel& cell) {
    const QFontMetricsF fm(cell.font());
    const QRectF box = cell.geometry();
    const QString text = cell.text();
    const QRectF ink = fm.tightBoundingRect(text);
    const double left = box.left() + (box.width() - fm.horizontalAdvance(text)) / 2.0;
    const double baseline = box.top() + (box.height() - fm.height()) / 2.0 + fm.ascent();
    return ink.center() + QPointF(left, baseline);
}

QPixmap Disc() {
    QPixmap pic(Marker_Size, Marker_Size);
    pic.fill(Panel_Blue);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE2, 0xE4, 0xE7));
    p.drawEllipse(QRectF(0.5, 0.5, Marker_Size - 1, Marker_Size - 1));
    return pic;
}
}  // namespace

Form_Diaries2::Form_Diaries2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Diaries2"));
    setWindowTitle(QStringLiteral("Diaries"));
    setModal(true);
    setFixedSize(Window_Width, Window_Height);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setFont(Tahoma(9.75));
    Set_Back(this, Qt::white);

    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 417, 633);
    Set_Back(Shape1, Panel_Blue);
    Line_Separate = new QFrame(this);
    Line_Separate->setObjectName(QStringLiteral("Line_Separate"));
    Line_Separate->setGeometry(416, 0, 1, 632);
    Set_Back(Line_Separate, Grey_Text);

    Label_DD = New_Label(this, QStringLiteral("Label_DD"), {8, 72, 393, 73}, Qt::AlignCenter);
    Label_DD->setFont(Tahoma(48));
    Set_Text_Colour(Label_DD, Qt::white);
    Label_MM = New_Label(this, QStringLiteral("Label_MM"), {8, 192, 393, 33}, Qt::AlignCenter);
    Label_MM->setFont(Tahoma(14.25));
    Set_Text_Colour(Label_MM, QColor(0xE0, 0xE0, 0xE0));
    Label_Date = New_Label(this, QStringLiteral("Label_Date"), {0, 0, 1, 1});
    Label_Month = New_Label(this, QStringLiteral("Label_Month"), {0, 0, 1, 1});
    Label_Year = New_Label(this, QStringLiteral("Label_Year"), {0, 0, 1, 1});
    for (QLabel* hidden : {Label_Date, Label_Month, Label_Year}) hidden->hide();

    Picture_Date = new QWidget(this);
    Picture_Date->setObjectName(QStringLiteral("Picture_Date"));
    Picture_Date->setGeometry(32, 280, 345, 265);
    Set_Back(Picture_Date, Panel_Blue);
    // The marker lies behind the numbers: made first.
    Image_DD =
        New_Label(Picture_Date, QStringLiteral("Image_DD"), {0, 0, Marker_Size, Marker_Size});
    Image_DD->setPixmap(Disc());
    Image_DD->hide();
    for (int k = 0; k < 7; ++k) {
        QLabel* t = New_Label(Picture_Date, QStringLiteral("Label_DayTitle_%1").arg(k),
                              {8 + 48 * k, 16, 41, 25}, Qt::AlignCenter);
        t->setText(QString::fromLatin1(Day_Titles[k]));
        Set_Text_Colour(t, D::Previous_Month_Colour);
        Label_DayTitle[size_t(k)] = t;
    }
    for (int j = 0; j < D::Grid_Cells; ++j) {
        QLabel* c = New_Label(Picture_Date, QStringLiteral("LabelDay_%1").arg(j),
                              {8 + 48 * (j % 7), 56 + 32 * (j / 7), 41, 25}, Qt::AlignCenter);
        c->setProperty("Cell", j);
        c->installEventFilter(this);
        LabelDay[size_t(j)] = c;
    }

    // "No patients in this day" shows where the list area is hidden.
    Label_NoPatient = New_Label(this, QStringLiteral("Label_NoPatient"), {677, 336, 127, 16});
    Label_NoPatient->setText(QStringLiteral("No patients in this day"));
    Set_Text_Colour(Label_NoPatient, Grey_Text);
    Picture_Up = new QWidget(this);
    Picture_Up->setObjectName(QStringLiteral("Picture_Up"));
    Picture_Up->setGeometry(424, 0, 700, 41);
    Set_Back(Picture_Up, QColor(0xF3, 0xF3, 0xF3));
    Label1 = New_Label(Picture_Up, QStringLiteral("Label1"), {48, 24, 185, 17});
    Label1->setText(QStringLiteral("Patient name"));
    Label_TitleProc = New_Label(Picture_Up, QStringLiteral("Label_TitleProc"), {256, 24, 241, 17},
                                Qt::AlignCenter);
    Label_Total =
        New_Label(Picture_Up, QStringLiteral("Label_Total"), {496, 24, 97, 17}, Qt::AlignCenter);
    for (QLabel* l : {Label1, Label_TitleProc, Label_Total}) Set_Text_Colour(l, Grey_Text);
    Picture_Back = new QWidget(this);
    Picture_Back->setObjectName(QStringLiteral("Picture_Back"));
    Picture_Back->setGeometry(424, 48, 633, 577);
    Set_Back(Picture_Back, Qt::white);
    Picture_Frame = new QWidget(Picture_Back);
    Picture_Frame->setObjectName(QStringLiteral("Picture_Frame"));
    Picture_Frame->setGeometry(0, 0, 633, 577);
    Scroll1 = new ucScrollbar(this);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->setGeometry(1064, 48, 17, 577);
    Scroll1->SmoothScrollFactor = 0.15;
    Scroll1->hide();
    connect(Scroll1, &ucScrollbar::Change, this, &Form_Diaries2::Scroll_List);
    connect(Scroll1, &ucScrollbar::Scroll, this, &Form_Diaries2::Scroll_List);

    Picture_Splash = new QWidget(this);
    Picture_Splash->setObjectName(QStringLiteral("Picture_Splash"));
    Set_Back(Picture_Splash, QColor(0xFA, 0xFA, 0xFA));
    Image_Splash = New_Label(Picture_Splash, QStringLiteral("Image_Splash"), {0, 0, 109, 106});
    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &Form_Diaries2::Apply_Start_Date);

    // The window's Load.
    Picture_Splash->setGeometry(0, 0, Window_Width, Window_Height);
    Image_Splash->move((Window_Width - Image_Splash->width()) / 2,
                       (Window_Height - Image_Splash->height()) / 2);
    Module_Fun::Load_Theme_Picture(QStringLiteral("calendar"), Image_Splash,
                                   QColor(0xFA, 0xFA, 0xFA));
    Picture_Splash->raise();
    Picture_Splash->show();
    Scroll1->TrackMouseWheelOnHwnd(Picture_Back);
    Translate_Form();
    LoadDate();
    Timer1->start();
}

Form_Diaries2::~Form_Diaries2() {
    Scroll1->TrackMouseWheelOnHwndStop();
}

void Form_Diaries2::Translate_Form() {
    Module_Forms::Translate_Form(this);
    // Its width follows its text; its left edge stays.
    Label_NoPatient->adjustSize();
}

void Form_Diaries2::Apply_Start_Date() {
    if (!isVisible()) return;
    Timer1->stop();
    Set_Date_Text(QString());
    Set_Date_Text(Launchers().Diary_Start_Date);
    Picture_Splash->hide();
}

void Form_Diaries2::Set_Date_Text(const QString& text) {
    if (Label_Date->text() == text) return;
    Label_Date->setText(text);
    Date_Change();
}

void Form_Diaries2::Date_Change() {
    if (Label_Date->text().isEmpty()) return;
    const QDate d = D::Chosen_Date(Label_Date->text());
    if (d.isValid()) {
        Label_DD->setText(QString::number(d.day()));
        Label_MM->setText(Module_Date::Month_Name(d.month()));
        Label_Month->setText(QString::number(d.month()));
        Label_Year->setText(QString::number(d.year()));
    }
    LoadDate();
    Load_Diaries(D::YMD(d));
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    Picture_Splash->hide();
    repaint();
}

void Form_Diaries2::LoadDate() {
    for (QLabel* t : Label_DayTitle) Set_Text_Colour(t, D::Previous_Month_Colour);
    const QDate chosen = D::Chosen_Date(Label_Date->text());
    Grid_Now = D::Build_Grid(chosen, QDate::currentDate());
    for (int j = 0; j < D::Grid_Cells; ++j) {
        const D::Grid_Cell& c = Grid_Now.Cells[size_t(j)];
        QLabel* l = LabelDay[size_t(j)];
        l->setText(c.Day ? QString::number(c.Day) : QString());
        Set_Text_Colour(l, c.Colour);
        QFont f = font();
        f.setUnderline(c.Underline);
        l->setFont(f);
    }
    if (Grid_Now.Marker_Cell >= 0) {
        const QPointF centre = Number_Centre(*LabelDay[size_t(Grid_Now.Marker_Cell)]);
        Image_DD->move(int(std::lround(centre.x() - Marker_Size / 2.0)),
                       int(std::lround(centre.y() - Marker_Size / 2.0)));
        Image_DD->show();
    }
}

void Form_Diaries2::Cell_Click(int cell) {
    Image_DD->hide();
    const QDate chosen = D::Chosen_Date(Label_Date->text());
    // Cells of the shown month take the month and year the date change wrote.
    QDate day = D::Cell_Date(Grid_Now, chosen, cell);
    if (day.isValid() && Grid_Now.Cells[size_t(cell)].Month_Offset == 0)
        day = QDate(Label_Year->text().toInt(), Label_Month->text().toInt(), day.day());
    if (day.isValid()) Set_Date_Text(D::Click_Text(day));
    LoadDate();
}

void Form_Diaries2::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        reject();
        return;
    }
    if (key == Qt::Key_F5) {
        Date_Change();
        return;
    }
    const int days = D::Key_Days(key);
    if (days == 0) return;
    QDate d = D::Chosen_Date(Label_Date->text());
    if (!d.isValid()) d = QDate::currentDate();
    Set_Date_Text(D::YMD(d.addDays(days)));
}

bool Form_Diaries2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched->property("Cell").isValid()) {
        Cell_Click(watched->property("Cell").toInt());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->property("Item").isValid()) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton) return true;
        const int index = watched->property("Item").toInt();
        if (watched->property("Mark").toBool())
            Mark_Click(index);
        else
            Open_Item(index);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the day list ----

int Form_Diaries2::Strip_X(int x, int width) const {
    return Module_Forms::Is_Mirrored(this) ? Picture_Frame->width() - x - width : x;
}

Form_Diaries2::Item_Controls Form_Diaries2::Make_Item(int index) {
    const bool rtl = Module_Forms::Is_Mirrored(this);
    const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const auto label = [&](const char* name, int x, int w, int h, Qt::Alignment align) {
        QLabel* l =
            New_Label(Picture_Frame, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index),
                      {Strip_X(x, w), 0, w, h}, align);
        l->setProperty("Item", index);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        if (rtl) l->setLayoutDirection(Qt::RightToLeft);
        return l;
    };
    Item_Controls c;
    c.Back = label("Label_Item_Back", 0, 633, D::Item_Height, lead);
    c.Back->setAutoFillBackground(true);
    c.Profile = label("Image_Item_Profile", 0, 41, 41, Qt::AlignCenter);
    c.Name = label("Label_Item_PatientName", 48, 209, 22, lead | Qt::AlignVCenter);
    c.Name->setFont(Tahoma(12));
    c.Nick_Name = label("Label_Item_NickName", 48, 209, 20, lead | Qt::AlignVCenter);
    c.Proc = label("Label_Item_Proc", 256, 241, 22, Qt::AlignCenter);
    c.Pay = label("Label_Item_Pay", 496, 97, 22, Qt::AlignCenter);
    c.Ico = label("Image_Item_Ico", 600, 17, 17, Qt::AlignCenter);
    c.Ico->setProperty("Mark", false);
    c.Back->lower();
    return c;
}

void Form_Diaries2::Load_Diaries(const QString& date) {
    Label_Total->setText(QStringLiteral("0"));
    Label_TitleProc->setText(Translate(QStringLiteral("procedures")));
    for (const Item_Controls& c : Items)
        for (QLabel* l : {c.Back, c.Profile, c.Name, c.Nick_Name, c.Proc, c.Pay, c.Ico}) delete l;
    Items.clear();
    List = D::Build_Day_List(date);
    Items.reserve(List.Items.size());
    for (int i = 0; i < int(List.Items.size()); ++i) {
        const D::Day_Item& it = List.Items[size_t(i)];
        Item_Controls c = Make_Item(i);
        const int top = D::Item_Top(i);
        const QColor back = it.Visit ? Visit_Back : App_Back;
        c.Back->move(c.Back->x(), top);
        Set_Back(c.Back, back);
        c.Profile->move(c.Profile->x(), top);
        // The labels keep their size: a long name is cut, whole in its tip.
        Module_Fun::Show_Fitted_Text(c.Name, it.Name);
        Module_Fun::Show_Fitted_Text(c.Nick_Name, it.Nick_Name);
        c.Name->move(c.Name->x(), top + (it.Nick_Name.isEmpty() ? 10 : 0));
        c.Nick_Name->move(c.Nick_Name->x(), top + c.Name->height() + 2);
        c.Pay->setText(D::Pay_Text(it));
        c.Pay->move(c.Pay->x(), top + 12);
        c.Proc->setText(it.Proc);
        c.Proc->move(c.Proc->x(), top + D::Proc_Top(it, i));
        c.Ico->move(c.Ico->x(), top + 8);
        Module_Profile::Load_Patient_Picture(it.PIN, c.Profile, 96, back);
        const QString mark = D::Mark_Picture(it.Item_Mark);
        if (!mark.isEmpty()) {
            Module_Fun::Load_Theme_Picture(mark, c.Ico, back);
            c.Ico->setProperty("Mark", true);
        }
        Items.push_back(c);
        for (QLabel* l : {c.Back, c.Profile, c.Name, c.Nick_Name, c.Proc, c.Pay, c.Ico}) l->show();
    }
    // "Notes" when the day has no visit item.
    Label_TitleProc->setText(Translate(List.Proc_Title));
    Label_Total->setText(Module_Fun::Format_Money(List.Total));
    const int n = int(List.Items.size());
    Picture_Frame->setGeometry(0, 0, Picture_Frame->width(), qMax(D::Strip_Height(n), 1));
    const int max = D::Scroll_Max(n, Picture_Back->height());
    if (max > 0) {
        Scroll1->Set_Max(max);
        Scroll1->Set_Value(0);
        Scroll1->show();
    } else {
        Scroll1->hide();
    }
    Picture_Back->setVisible(n > 0);
    Picture_Up->setVisible(n > 0);
}

void Form_Diaries2::Scroll_List() {
    if (Scroll1->isVisible()) Picture_Frame->move(0, -Scroll1->Value());
}

void Form_Diaries2::Open_Item(int index) {
    const QString pin =
        index >= 0 && index < int(List.Items.size()) ? List.Items[size_t(index)].PIN : QString();
    // The table may have changed since the fill: the patient is looked up again.
    if (pin.isEmpty() || Module_Profile::Patient_Index_By_PIN(pin) == QLatin1String("-1")) {
        Module_Fun::Show_MSG(Translate(QStringLiteral("Unexpected error,")),
                             Translate(QStringLiteral("Cann't load patient profile")), 2);
        return;
    }
    if (Launchers().Open_Patient_Profile)
        Launchers().Open_Patient_Profile(pin, QStringLiteral("-1"), false, false);
}

void Form_Diaries2::Mark_Click(int index) {
    if (index < 0 || index >= int(List.Items.size())) return;
    const D::Mark m = List.Items[size_t(index)].Item_Mark;
    if (m == D::Mark::None) {
        Open_Item(index);
        return;
    }
    Module_Fun::Show_MSG(Translate(QString()), Translate(D::Mark_Text(m)), 3);
}
