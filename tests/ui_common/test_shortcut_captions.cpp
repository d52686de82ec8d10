#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "shortcut_captions.h"

namespace {

// Restores the application's direction that a case turned.
class Shortcut_Caption : public ::testing::Test {
  protected:
    void TearDown() override { QApplication::setLayoutDirection(Qt::LeftToRight); }
};

// A window with each kind of control that shows a caption with a shortcut letter, the caption
// on each, and a menu of its own open; each control named by its kind.
class Captions_Window : public QWidget {
  public:
    explicit Captions_Window(const QString& caption) {
        auto* layout = new QVBoxLayout(this);
        const auto add = [layout](QWidget* control, const char* kind) {
            control->setObjectName(QLatin1String(kind));
            layout->addWidget(control);
        };
        auto* bar = new QMenuBar(this);
        bar->addMenu(caption);
        add(bar, "menu_bar");
        add(new QPushButton(caption, this), "push_button");
        add(new QCheckBox(caption, this), "check_box");
        add(new QRadioButton(caption, this), "radio_button");
        auto* tool = new QToolButton(this);
        tool->setText(caption);
        add(tool, "tool_button");
        auto* label = new QLabel(caption, this);
        auto* box = new QLineEdit(this);
        label->setBuddy(box);
        add(label, "label_with_buddy");
        add(box, "its_box");
        auto* group = new QGroupBox(caption, this);
        group->setMinimumHeight(40);
        add(group, "group_box");
        auto* tabs = new QTabBar(this);
        tabs->addTab(caption);
        tabs->addTab(caption);
        add(tabs, "tab_bar");
        Menu = new QMenu(this);
        Menu->setObjectName(QStringLiteral("menu"));
        Menu->addAction(caption);
        Menu->addAction(caption + QStringLiteral("\tCtrl+Z"));
    }
    QMenu* Menu = nullptr;
};

}  // namespace

// A caption whose letters join, as Arabic's do, reads with its shortcut letter as its word:
// each control draws it as without the mark, the letter joined and no wider (not underlined).
// A caption of letters that stand apart underlines its letter, in a window that reads right to
// left too. So for every kind of control, drawn by the application's style or by a style
// sheet.
TEST_F(Shortcut_Caption, Joined_Letters_Stay_Joined_And_Others_Underline_Their_Letter) {
    const struct {
        const char* Caption;
        Qt::LayoutDirection Direction;
    } cases[] = {
        {"&نعم", Qt::RightToLeft},  {"ت&راجع", Qt::RightToLeft}, {"&Yes", Qt::LeftToRight},
        {"Und&o", Qt::LeftToRight}, {"&OK", Qt::RightToLeft},
    };
    // (A group box whose own rules draw its frame is left out: a style sheet places its title in
    // room measured with the mark, in every language, the title whole and joined.)
    const char* sheets[] = {
        "",
        "QPushButton, QToolButton { border: 1px solid #808080; padding: 3px 8px; }"
        "QCheckBox, QRadioButton, QLabel { color: #202020; }"
        "QTabBar::tab { padding: 4px 10px; } QMenu::item { padding: 4px 20px; }"
        "QMenuBar::item { padding: 2px 8px; }",
    };
    for (const auto& c : cases) {
        for (const char* sheet : sheets) {
            const QString caption = QString::fromUtf8(c.Caption);
            SCOPED_TRACE(caption.toStdString() + (*sheet ? ", with a style sheet" : ""));
            QApplication::setLayoutDirection(c.Direction);
            Captions_Window window(caption);
            window.setStyleSheet(QLatin1String(sheet));
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.Menu->popup(window.mapToGlobal(window.rect().center()));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Menu));
            // Every control holds the caption with its mark.
            for (const char* kind : {"menu_bar", "push_button", "check_box", "radio_button",
                                     "tool_button", "label_with_buddy", "group_box", "tab_bar"}) {
                EXPECT_FALSE(Shortcut_Captions(window.findChild<QWidget*>(kind)).isEmpty()) << kind;
            }
            EXPECT_EQ(Shortcut_Captions(window.Menu).size(), 2);
            EXPECT_EQ(Caption_Faults(&window), "");
            window.Menu->hide();
        }
    }
}
