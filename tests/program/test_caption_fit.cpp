#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "between_keys.h"
#include "caption_room.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "main_window/form_main.h"
#include "ui_test_support.h"
#include "window_walk.h"

namespace {

// The captions of every walked window, by window and control.
using Captions = QMap<QString, Caption_Room>;

QString Window_Key(const Window_Case& c, const QWidget* w) {
    return QStringLiteral("%1 (%2)").arg(QLatin1String(c.Name),
                                         QLatin1String(w->metaObject()->className()));
}

// Ctrl pressed alone in the main window; look runs while it is held, the shortcuts panel shown.
void While_Ctrl_Held(Form_Main* main, const std::function<void()>& look) {
    ASSERT_TRUE(Keyboard::Activate(main));
    const Between_Keys held([&look](int key_event) {
        if (key_event == 1) look();
    });
    Keyboard::Press(Qt::Key_Control);
}

}  // namespace

class Caption_Walk : public Window_Walk {
  protected:
    // Every window walked in the language, the main window with its shortcuts panel shown
    // (Ctrl held); with shots named, the panel and the diary saved as pictures.
    Captions Captions_In(const QString& code, const QString& shots = QString()) {
        Captions out;
        Form_Main* main = Start_In(code);
        EXPECT_NE(main, nullptr) << code.toStdString();
        if (!main) return out;
        Walk(main, [&](const Window_Case& c, QWidget* w) {
            const bool panel = w == main;
            const auto look = [&] {
                for (const Caption_Room& r : Caption_Rooms(w))
                    out.insert(Window_Key(c, w) + QLatin1Char('/') + r.Control, r);
                if (!shots.isEmpty() && (panel || c.Class == QLatin1String("Form_Diaries2")))
                    Save_Screenshot(w, QStringLiteral("%1_%2").arg(shots, QLatin1String(c.Name)));
            };
            if (panel) {
                While_Ctrl_Held(main, look);
                EXPECT_TRUE(out.contains(Window_Key(c, w) +
                                         QStringLiteral("/Picture_CTRL/Label_CTRL_Title")))
                    << "Ctrl did not show the shortcuts panel";
            } else {
                look();
            }
        });
        return out;
    }
};

// Wherever a caption fits its control in English, it fits in Arabic: each one cut is named
// with its window, control, texts and widths. The shortcuts panel's title and the diary's day
// titles read whole.
TEST_F(Caption_Walk, Every_Caption_That_Fits_In_English_Fits_In_Arabic) {
    const Captions english = Captions_In(QStringLiteral("en"));
    ASSERT_FALSE(english.isEmpty());
    const Captions arabic = Captions_In(QStringLiteral("ar"), QStringLiteral("captions_ar"));
    ASSERT_TRUE(Module_LNG::LNG_Right_To_Left());
    QStringList cut;
    int compared = 0;
    for (auto e = english.cbegin(); e != english.cend(); ++e) {
        const auto a = arabic.constFind(e.key());
        if (!e->Fits() || a == arabic.cend()) continue;
        ++compared;
        if (!a->Fits())
            cut << QStringLiteral("%1: \"%2\" as \"%3\" needs %4 px, has %5")
                       .arg(e.key(), e->Text, a->Text)
                       .arg(a->Needed)
                       .arg(a->Room);
    }
    // The walk compares the windows' captions, not a handful left over.
    EXPECT_GT(compared, 500);
    EXPECT_TRUE(cut.isEmpty()) << "Captions cut in Arabic that fit in English:\n"
                               << cut.join('\n').toStdString();

    const auto title =
        arabic.constFind(QStringLiteral("main window (Form_Main)/Picture_CTRL/Label_CTRL_Title"));
    ASSERT_NE(title, arabic.cend());
    EXPECT_EQ(title->Text, Module_LNG::Translate(QStringLiteral("Keyboard shortcuts")));
    EXPECT_TRUE(title->Fits()) << title->Needed << " > " << title->Room;
    for (int k = 0; k < 7; ++k) {
        const auto day = arabic.constFind(
            QStringLiteral("diary (Form_Diaries2)/Picture_Date/Label_DayTitle_%1").arg(k));
        ASSERT_NE(day, arabic.cend()) << k;
        EXPECT_TRUE(day->Fits()) << day->Text.toStdString() << ": " << day->Needed << " > "
                                 << day->Room;
    }

    // Switched in place, to English and back, the title is as a fresh start shows it.
    const QString title_place = QStringLiteral("Picture_CTRL/Label_CTRL_Title");
    const auto shown_title = [this, &title_place] {
        Caption_Room shown;
        While_Ctrl_Held(Main, [&] {
            for (const Caption_Room& r : Caption_Rooms(Main))
                if (r.Control == title_place) shown = r;
        });
        return shown;
    };
    for (const auto* fresh : {&english, &arabic}) {
        const QString code = fresh == &english ? QStringLiteral("en") : QStringLiteral("ar");
        SCOPED_TRACE(code.toStdString());
        Main->Reset_Default_LNG();
        (void)Module_LNG::LNG_Load(code);
        Main->Translate_Form();
        const Caption_Room& start =
            fresh->value(QStringLiteral("main window (Form_Main)/") + title_place);
        const Caption_Room now = shown_title();
        EXPECT_EQ(now.Text, start.Text);
        EXPECT_EQ(now.Needed, start.Needed);
        EXPECT_EQ(now.Room, start.Room);
    }
    Module_LNG::LNG_Load(QStringLiteral("en"));
}
