/*
 * Checks how a label or check box makes room when Module_Forms::Set_Caption gives it a translated
 * text, and that the English text puts it back. Each entry of a table builds its controls in a new
 * window; one loop then sets the translation, measures the result with Caption_Rooms and compares
 * place and font with the design. The control under test is found by its object name "Caption", so
 * a builder must give that name to it alone.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "caption_room.h"
#include "ui_common/caption_fit.h"

namespace {

// Built at the first call, from inside a running test: a QFont needs the application object, which
// does not exist yet during static initialisation.
const QFont& Font() {
    static const QFont f(QStringLiteral("DejaVu Sans"), 10);
    return f;
}

int Width_Of(const QString& text) {
    return QFontMetrics(Font()).horizontalAdvance(text);
}

// What the caption keeps as it takes its new text.
enum class Kept { Left, Right, Centre, Top, Place };

struct Fit_Case {
    const char* Name;
    // Builds the control in the window with the English text, and its neighbours.
    std::function<QWidget*(QWidget* window)> Build;
    // Its translation.
    const QString& Text;
    // Names the part of the designed rectangle that must not move. Place means the whole
    // rectangle; the top edge must stay for every value.
    Kept Edge;
    // Its font may shrink, or must keep its size.
    bool Shrinks;
    // Even at its smallest font the caption cannot fit.
    bool Stays_Cut = false;
};

const QString Thursday = QString::fromUtf8("الخميس");
const QString Shortcuts = QString::fromUtf8("اختصارات لوحة المفاتيح");
const QString Long_Note = QString::fromUtf8(
    "لتطبيق إعدادات السمة على النافذة الرئيسية يجب إعادة تشغيل البرنامج ثم تسجيل الدخول");

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& place,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setAlignment(align);
    return l;
}

// Seven day titles over their columns, 7 px apart: the middle one gets a name wider than its
// box but narrower than its column.
QWidget* Day_Titles(QWidget* window, int width) {
    QWidget* middle = nullptr;
    for (int k = 0; k < 7; ++k) {
        // With a width of 40 the boxes start at 8, 55, 102, 149 and so on. The caller makes them 3
        // px narrower than the new name, which the 7 px gaps on both sides can supply.
        QLabel* t = Label(window, k == 3 ? "Caption" : "Day", QStringLiteral("Thu"),
                          {8 + (width + 7) * k, 16, width, 25}, Qt::AlignCenter);
        if (k == 3) middle = t;
    }
    return middle;
}

// The builders run only when the test calls them, since widgets cannot be made before the
// application.
const Fit_Case Cases[] = {
    {"a label sized to its English text",
     [](QWidget* w) {
         // The 10 by 10 size is a placeholder that adjustSize() replaces with the size of the
         // English text. The icon ends at x 87 in the same rows, so the room to grow lies on the
         // right.
         QLabel* l = Label(w, "Caption", QStringLiteral("Keyboard shortcuts"), {104, 40, 10, 10});
         l->adjustSize();
         Label(w, "Icon", QString(), {24, 20, 64, 64});
         return l;
     },
     Shortcuts, Kept::Left, false},
    {"a label sized to its text, reading right to left before its window is mirrored",
     [](QWidget* w) {
         // It stands where the window laid it out, left to right: mirroring moves it later.
         w->setLayoutDirection(Qt::RightToLeft);
         // Qt shows a plain AlignLeft on the right in a right-to-left widget, yet here the left
         // edge is the one to keep.
         QLabel* l = Label(w, "Caption", QStringLiteral("Keyboard shortcuts"), {104, 40, 10, 10});
         l->adjustSize();
         return l;
     },
     Shortcuts, Kept::Left, false},
    {"a label sized to its text in a mirrored window",
     [](QWidget* w) {
         // AlignAbsolute keeps right as right; without it Qt would swap the side in a
         // right-to-left label.
         QLabel* l = Label(w, "Caption", QStringLiteral("Keyboard shortcuts"), {300, 40, 10, 10},
                           Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
         l->setLayoutDirection(Qt::RightToLeft);
         l->adjustSize();
         // Moved only after adjustSize(), as the place depends on the final width: the right edge
         // meets the window's 480 px, leaving growth to the left.
         l->move(480 - l->width(), 40);
         return l;
     },
     Shortcuts, Kept::Right, false},
    {"a centred title with room beside it",
     [](QWidget* w) { return Day_Titles(w, Width_Of(Thursday) - 3); }, Thursday, Kept::Centre,
     false},
    {"a centred title its neighbours hold in",
     [](QWidget* w) {
         // The columns lie 1 px apart: the text takes a smaller font.
         QWidget* middle = nullptr;
         // A text of 50 px gets a box of 45, and the 1 px gaps cannot supply the rest. A font
         // about a tenth smaller fits, which is still above the floor of 0.8.
         const int width = Width_Of(Thursday) * 9 / 10;
         for (int k = 0; k < 3; ++k) {
             QLabel* t = Label(w, k == 1 ? "Caption" : "Day", QStringLiteral("Thu"),
                               {8 + (width + 1) * k, 16, width, 25}, Qt::AlignCenter);
             if (k == 1) middle = t;
         }
         return middle;
     },
     Thursday, Kept::Place, true},
    {"a caption far too long for its place",
     [](QWidget* w) {
         // This label ends at x 39, the caption covers 41 to 140 and the next label starts at 141,
         // so there is next to no room to take.
         Label(w, "Left", QStringLiteral("From"), {0, 10, 40, 20});
         Label(w, "Right", QStringLiteral("To"), {141, 10, 40, 20});
         return Label(w, "Caption", QStringLiteral("Thu"), {41, 10, 100, 20});
     },
     Long_Note, Kept::Place, true, true},
    {"a label that wraps, with room below",
     [](QWidget* w) {
         // A wrapping label grows downward: 80 px are free between its last row, 39, and the next
         // label at 120.
         QLabel* l = Label(w, "Caption", QStringLiteral("Restart."), {20, 20, 160, 20},
                           Qt::AlignLeft | Qt::AlignTop);
         l->setWordWrap(true);
         Label(w, "Below", QStringLiteral("Next"), {20, 120, 160, 20});
         return l;
     },
     Long_Note, Kept::Top, false},
    {"a check box",
     [](QWidget* w) {
         auto* box = new QCheckBox(QStringLiteral("Thu"), w);
         box->setObjectName(QStringLiteral("Caption"));
         box->setGeometry(20, 60, 50, 20);
         return box;
     },
     Thursday, Kept::Left, false},
    {"a label the window has not placed yet",
     [](QWidget* w) {
         // The toolkit sizes it to its text as it first shows.
         auto* l = new QLabel(QStringLiteral("Thu"), w);
         // The window is never shown, so the label still has its default size and the long text
         // measures as cut; place and font must both be left alone.
         l->setObjectName(QStringLiteral("Caption"));
         return static_cast<QWidget*>(l);
     },
     Long_Note, Kept::Place, false, true},
    {"a label placed by a layout",
     [](QWidget* w) {
         auto* row = new QWidget(w);
         row->setGeometry(0, 100, 400, 30);
         auto* layout = new QHBoxLayout(row);
         QLabel* l = Label(row, "Caption", QStringLiteral("Thu"), {});
         layout->addWidget(l);
         // Without a shown window the layout must be run by hand, or the designed geometry would
         // be taken before the label has its place.
         row->layout()->activate();
         return static_cast<QWidget*>(l);
     },
     Thursday, Kept::Place, false},
};

// The result points into the list, so the list must outlive it; null when no control matches.
const Caption_Room* Room_Of(const QList<Caption_Room>& rooms, const QString& place) {
    for (const Caption_Room& r : rooms)
        if (r.Control.endsWith(place)) return &r;
    return nullptr;
}

}  // namespace

// A caption that takes its translation is sized to it, or grows into the free room beside it
// with its alignment edge kept, or takes a smaller font down to its floor; it never covers a
// neighbour nor leaves its container. Its English text back, it is as designed.
TEST(Caption_Fit, A_Translated_Caption_Takes_Room_Or_A_Smaller_Font_And_Gives_Them_Back) {
    for (const Fit_Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        QWidget window;
        // Set before Build, because the children inherit this font and adjustSize() measures with
        // it.
        window.setFont(Font());
        window.resize(480, 200);
        QWidget* w = c.Build(&window);
        // Anything that is not a label is taken for a check box, here and in set below; a case
        // with another control needs its own branch in both.
        const QString english = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                         : qobject_cast<QCheckBox*>(w)->text();
        const QRect designed = w->geometry();
        const QFont designed_font = w->font();
        QList<QWidget*> apart;
        // Only siblings are compared, as their geometry shares the parent's coordinates. Those
        // that overlap the control by design are left out.
        for (QWidget* n : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (n != w && !n->geometry().intersects(designed)) apart << n;
        const auto set = [w](const QString& t) {
            if (auto* l = qobject_cast<QLabel*>(w))
                Module_Forms::Set_Caption(l, t);
            else
                Module_Forms::Set_Caption(qobject_cast<QCheckBox*>(w), t);
        };

        set(c.Text);
        const QRect g = w->geometry();
        const QList<Caption_Room> rooms = Caption_Rooms(&window);
        const Caption_Room* room = Room_Of(rooms, QStringLiteral("Caption"));
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->Fits(), !c.Stays_Cut) << room->Needed << " > " << room->Room;
        for (const QWidget* n : std::as_const(apart))
            EXPECT_FALSE(g.intersects(n->geometry())) << n->objectName().toStdString();
        EXPECT_TRUE(w->parentWidget()->rect().contains(g));
        switch (c.Edge) {
            case Kept::Left:
                EXPECT_EQ(g.left(), designed.left());
                break;
            case Kept::Right:
                EXPECT_EQ(g.right(), designed.right());
                break;
            case Kept::Centre:
                EXPECT_GT(g.width(), designed.width());
                // An odd growth cannot be split evenly between two sides, so the centre may shift
                // by 1 px.
                EXPECT_NEAR(g.center().x(), designed.center().x(), 1);
                break;
            case Kept::Top:
                EXPECT_GT(g.height(), designed.height());
                EXPECT_EQ(g.top(), designed.top());
                break;
            case Kept::Place:
                EXPECT_EQ(g, designed);
                break;
        }
        EXPECT_EQ(g.top(), designed.top());
        if (c.Shrinks) {
            EXPECT_LT(w->font().pointSizeF(), designed_font.pointSizeF());
            // The 10 pt font may go down to 8 pt.
            EXPECT_GE(w->font().pointSizeF(), designed_font.pointSizeF() * 0.8);
        } else {
            EXPECT_EQ(w->font(), designed_font);
        }

        set(english);
        EXPECT_EQ(w->geometry(), designed);
        EXPECT_EQ(w->font(), designed_font);
        // An equal font is not enough: with this attribute set the control would keep a font of
        // its own and not simply inherit its window's.
        EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont));
    }
}
