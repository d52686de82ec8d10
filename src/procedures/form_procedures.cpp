/*
 * Shows the procedure catalogue as a scrolling table and edits it one row at a time. Both dialogs
 * work on a single scratch copy of the settings: the window fills it from the live settings when
 * it is built, and the editor holds a reference to it. Clicking a row opens the editor with that
 * row's index; Ok or removal changes the copy and makes the window rebuild its rows. A procedure
 * is one position across several parallel lists, so that index is its only identity while the
 * editor is open. The edits go no further than the copy until Save hands it on.
 */
#include "procedures/form_procedures.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "core/money.h"
#include "patient_db/module_fun_lookups.h"
#include "procedures/module_procedures.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/module_support.h"
#include "ui_common/show_msg.h"

using Module_LNG::Translate;
namespace P = Module_Procedures;

namespace {
// Has to hold all the columns: the last one starts at 850 and is 44 wide, ending at 894.
constexpr int Frame_Width = 900;
// Each row takes 24 + 1 = 25 pixels, so 17 rows (425) fit without a scroll bar and 18 rows (450)
// need one.
constexpr int Visible_Height = 440;
constexpr int Bar_Width = 16;
constexpr int Cell_Height = 24;
// 8 twips between rows.
constexpr int Row_Gap = 1;
// Left edge and width of the nine columns.
constexpr int Column_X[9] = {4, 228, 402, 466, 590, 744, 750, 800, 850};
// The sixth column, "Appears in", spans 744 to 894 and so lies behind the three tick columns at
// 750, 800 and 850.
constexpr int Column_W[9] = {220, 170, 60, 120, 150, 150, 44, 44, 44};
const char* const Column_Titles[9] = {"Procedure name:", "Price from patient", "From/To",
                                      "Default LAB",     "Price paid to LAB",  "Appears in",
                                      "Visit",           "Agreement",          "Required from LAB"};
}  // namespace

// ---- the editor ----

Form_Procedures_Item::Form_Procedures_Item(Form_Procedures* catalogue, Practice_Settings& copy)
    : QDialog(catalogue), Catalogue(catalogue), Copy(copy) {
    setObjectName(QStringLiteral("Form_Procedures_Item"));
    setModal(true);
    const auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    // Carries the catalogue index as text for Store and Remove, which parse it back. It stays at
    // -1 until load_proc runs.
    Label_Index = new QLabel(QStringLiteral("-1"), this);
    name(Label_Index, "Label_Index");
    Label_Index->hide();
    Text_Name = new QLineEdit(this);
    name(Text_Name, "Text_Name");
    Text_Price = new QLineEdit(this);
    name(Text_Price, "Text_Price");
    Module_Fun::Number_Box(Text_Price, Module_Fun::Box_Reads::Decimals);
    Option_ForAll = new QRadioButton(this);
    name(Option_ForAll, "Option_ForAll");
    Option_ForEvery = new QRadioButton(this);
    name(Option_ForEvery, "Option_ForEvery");
    Check_LAB = new QCheckBox(this);
    name(Check_LAB, "Check_LAB");
    Option_LAB_From = new QRadioButton(this);
    name(Option_LAB_From, "Option_LAB_From");
    Option_LAB_To = new QRadioButton(this);
    name(Option_LAB_To, "Option_LAB_To");
    Text_LAB_Price = new QLineEdit(this);
    name(Text_LAB_Price, "Text_LAB_Price");
    Module_Fun::Number_Box(Text_LAB_Price, Module_Fun::Box_Reads::Decimals);
    Option_LAB_All = new QRadioButton(this);
    name(Option_LAB_All, "Option_LAB_All");
    Option_LAB_Every = new QRadioButton(this);
    name(Option_LAB_Every, "Option_LAB_Every");
    Combo_LAB = new QComboBox(this);
    name(Combo_LAB, "Combo_LAB");
    Check_Show_Visit = new QCheckBox(this);
    name(Check_Show_Visit, "Check_Show_Visit");
    Check_Show_Deal = new QCheckBox(this);
    name(Check_Show_Deal, "Check_Show_Deal");
    Check_Show_LAB = new QCheckBox(this);
    name(Check_Show_LAB, "Check_Show_LAB");
    Label_Remove_Over = new QPushButton(this);
    name(Label_Remove_Over, "Label_Remove_Over");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter with the focus
    // here would then remove the procedure.
    Label_Remove_Over->setAutoDefault(false);
    Label_Support = new QLabel(this);
    name(Label_Support, "Label_Support");
    Label_Support->setCursor(Qt::PointingHandCursor);
    Label_Support->installEventFilter(this);
    Label_Ok = new QPushButton(this);
    name(Label_Ok, "Label_Ok");
    Label_Ok->setDefault(true);
    Label_Show_In = new QLabel(this);

    // Qt makes radio buttons with the same parent exclude one another. Without a group for each
    // pair, choosing "For all" would clear the choice of lab direction.
    for (auto pair :
         {std::pair{Option_ForAll, Option_ForEvery}, std::pair{Option_LAB_From, Option_LAB_To},
          std::pair{Option_LAB_All, Option_LAB_Every}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }
    // The state the editor opens with.
    Option_ForEvery->setChecked(true);
    // load_proc leaves both lab pairs alone when a procedure is not related to a lab, so these
    // settings are what the user then sees.
    Option_LAB_To->setChecked(true);
    Option_LAB_Every->setChecked(true);

    for (int i = 0; i < 4; ++i) Captions << new QLabel(this);
    auto* grid = new QGridLayout;
    grid->addWidget(Captions[0], 0, 0);
    grid->addWidget(Text_Name, 0, 1, 1, 2);
    grid->addWidget(Captions[1], 1, 0);
    grid->addWidget(Text_Price, 1, 1, 1, 2);
    grid->addWidget(Option_ForAll, 2, 1);
    grid->addWidget(Option_ForEvery, 2, 2);
    grid->addWidget(Check_LAB, 3, 0, 1, 3);
    grid->addWidget(Option_LAB_From, 4, 1, 1, 2);
    grid->addWidget(Option_LAB_To, 5, 1, 1, 2);
    grid->addWidget(Captions[2], 6, 0);
    grid->addWidget(Text_LAB_Price, 6, 1, 1, 2);
    grid->addWidget(Option_LAB_All, 7, 1);
    grid->addWidget(Option_LAB_Every, 7, 2);
    grid->addWidget(Captions[3], 8, 0);
    grid->addWidget(Combo_LAB, 8, 1, 1, 2);
    grid->addWidget(Label_Show_In, 9, 0, 1, 3);
    grid->addWidget(Check_Show_Visit, 10, 1, 1, 2);
    grid->addWidget(Check_Show_Deal, 11, 1, 1, 2);
    grid->addWidget(Check_Show_LAB, 12, 1, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label_Remove_Over);
    bottom->addWidget(Label_Support, 1);
    bottom->addWidget(Label_Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    // Only the user's own clicks link the ticks (clicked is not raised by setChecked).
    connect(Check_LAB, &QCheckBox::clicked, this, &Form_Procedures_Item::LAB_Clicked);
    connect(Check_Show_LAB, &QCheckBox::clicked, this, &Form_Procedures_Item::Show_LAB_Clicked);
    connect(Option_LAB_From, &QRadioButton::clicked, this, &Form_Procedures_Item::From_Clicked);
    connect(Option_LAB_To, &QRadioButton::clicked, this, &Form_Procedures_Item::To_Clicked);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Procedures_Item::Store);
    connect(Label_Remove_Over, &QPushButton::clicked, this, &Form_Procedures_Item::Remove);
    Translate_Form();

    QStringList names;
    // List_LAB holds the ids and Combo_LAB the names, matched by position. Whatever is added to
    // one later must be added to the other as well, as load_proc and Store do.
    Module_Fun::Fill_LAB_List(List_LAB, names);
    Combo_LAB->addItems(names);
    // Filling an empty combo selects its first entry. Clearing that keeps a lab from appearing
    // chosen before load_proc has picked one.
    Combo_LAB->setCurrentIndex(-1);
}

void Form_Procedures_Item::Translate_Form() {
    Module_Forms::Translate_Window(this, QStringLiteral("Procedure"));
    // The first "Price:" is the patient's price, the second the price paid to the lab.
    const char* captions[] = {"Name:", "Price:", "Price:", "Default LAB:"};
    for (int i = 0; i < 4; ++i) Captions[i]->setText(Translate(QString::fromLatin1(captions[i])));
    Option_ForAll->setText(Translate(QStringLiteral("For all")));
    Option_ForEvery->setText(Translate(QStringLiteral("For every teeth")));
    Check_LAB->setText(Translate(QStringLiteral("Related to LAB")));
    Option_LAB_From->setText(Translate(QStringLiteral("It will be sent from the lab.")));
    Option_LAB_To->setText(Translate(QStringLiteral("It will be sent to the LAB")));
    Option_LAB_All->setText(Translate(QStringLiteral("For all")));
    Option_LAB_Every->setText(Translate(QStringLiteral("For every teeth")));
    Label_Show_In->setText(Translate(QStringLiteral("Show this procedure in")));
    Check_Show_Visit->setText(Translate(QStringLiteral("List of procedures within the visit")));
    Check_Show_Deal->setText(Translate(QStringLiteral("List of Agreed Actions (Agreements)")));
    Check_Show_LAB->setText(Translate(QStringLiteral("List of procedures required from the LAB")));
    Label_Remove_Over->setText(Translate(QStringLiteral("Remove this procedure")));
    Label_Support->setText(
        Translate(QStringLiteral("Learn more about the procedures and details.")));
    Label_Ok->setText(Translate(QStringLiteral("Ok")));
}

// Copies position i of the parallel lists into the widgets. It is meant for a freshly built editor
// and an existing index: the lab fields of a procedure without a lab are not reset, so values from
// an earlier load would remain.
void Form_Procedures_Item::load_proc(int i) {
    Label_Index->setText(QString::number(i));
    Text_Name->setText(Copy.Proc_Name_List.List(i));
    Text_Price->setText(Copy.Proc_Price_List.List(i));
    (Copy.Proc_Price_For_All_List.List(i) == QLatin1String("1") ? Option_ForAll : Option_ForEvery)
        ->setChecked(true);
    if (Copy.Proc_LAB_List.List(i) == QLatin1String("1")) {
        Check_LAB->setChecked(true);
        (Copy.Proc_LAB_Way_List.List(i) == QLatin1String("from") ? Option_LAB_From : Option_LAB_To)
            ->setChecked(true);
        Text_LAB_Price->setText(Copy.Proc_LAB_Price_List.List(i));
        (Copy.Proc_LAB_For_All_List.List(i) == QLatin1String("1") ? Option_LAB_All
                                                                  : Option_LAB_Every)
            ->setChecked(true);
        const QString id = Copy.Proc_LAB_ID_List.List(i);
        int chosen = -1;
        for (int k = 0; k < List_LAB.size(); ++k)
            if (List_LAB[k] == id) chosen = k;  // the last match wins
        // A stored id that the list of labs does not have gets an entry of its own, so Ok keeps it
        // instead of switching to another lab. With ids 1 and 2 listed and 7 stored, "Unknown
        // LAB(7)" is added at index 2 of both lists.
        if (chosen < 0) {
            List_LAB << id;
            Combo_LAB->addItem(Translate(QStringLiteral("Unknown LAB")) + QLatin1Char('(') + id +
                               QLatin1Char(')'));
            chosen = Combo_LAB->count() - 1;
        }
        Combo_LAB->setCurrentIndex(chosen);
    }
    // One stored value codes all three places. setChecked does not raise clicked, so the stored
    // combination is shown as it is, even one that the linking handlers below would not produce.
    const P::Show_In show = P::Show_In_Flags(Copy.Proc_Show_In_List.List(i));
    Check_Show_Visit->setChecked(show.Visit);
    Check_Show_Deal->setChecked(show.Deal);
    Check_Show_LAB->setChecked(show.Lab);
}

bool Form_Procedures_Item::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label_Support && event->type() == QEvent::MouseButtonRelease) {
        (void)Module_Fun::Open_Support_Page(QStringLiteral("procedures"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Ticking the lab adds the procedure to the lab list only when the direction is "from"; with "to"
// selected that tick is left alone. Unticking removes it from the lab list in both cases.
void Form_Procedures_Item::LAB_Clicked() {
    if (Check_LAB->isChecked()) {
        if (Option_LAB_From->isChecked()) Check_Show_LAB->setChecked(true);
    } else {
        Check_Show_LAB->setChecked(false);
    }
}

// A procedure that is required from the lab must be related to a lab and come from it, so ticking
// sets both. Unticking drops the lab relation too but leaves the direction as it was. Since
// setChecked raises no clicked, the handlers do not set each other off.
void Form_Procedures_Item::Show_LAB_Clicked() {
    Check_LAB->setChecked(Check_Show_LAB->isChecked());
    if (Check_Show_LAB->isChecked()) Option_LAB_From->setChecked(true);
}

// Choosing a direction implies a lab, so Check_LAB goes on here and in To_Clicked; the two differ
// only in whether the procedure joins the lab list.
void Form_Procedures_Item::From_Clicked() {
    Check_LAB->setChecked(true);
    Check_Show_LAB->setChecked(true);
}

void Form_Procedures_Item::To_Clicked() {
    Check_LAB->setChecked(true);
    Check_Show_LAB->setChecked(false);
}

// Stores in two passes: a trial on a throwaway catalogue finds out whether the values are
// accepted, and only then is the shared copy changed.
void Form_Procedures_Item::Store() {
    P::Procedure_Values v;
    v.Name = Text_Name->text();
    v.Price = Text_Price->text();
    v.Price_For_All = Option_ForAll->isChecked();
    v.Lab = Check_LAB->isChecked();
    v.Lab_From = Option_LAB_From->isChecked();
    v.Lab_Price = Text_LAB_Price->text();
    v.Lab_For_All = Option_LAB_All->isChecked();
    v.Show_Visit = Check_Show_Visit->isChecked();
    v.Show_Deal = Check_Show_Deal->isChecked();
    v.Show_Lab = Check_Show_LAB->isChecked();
    // The name is checked before anything in the window changes.
    const int index = Label_Index->text().toInt();
    // The trial gets its own values and its own catalogue, so whatever Store_Procedure does to
    // them, v and Copy stay as they were. The lab id is not filled in yet at this stage.
    P::Procedure_Values probe = v;
    Practice_Settings trial;
    P::Copy_Catalogue(Copy, trial);
    const P::Store_Result check = P::Store_Procedure(trial, index, probe);
    // A refusal is explained and the editor stays open with the typed text, ready to be corrected.
    if (check != P::Store_Result::Stored) {
        QString title, text;
        P::Refusal_Text(check, title, text);
        (void)Module_Fun::Show_MSG(title, text, 4, QStringLiteral("Vostrika"),
                                   Translate(QStringLiteral("For more information click here")),
                                   QString(), QColor(0, 0, 128), 0,
                                   Translate(QStringLiteral("Ok")));
        return;
    }
    // Clears only the boxes on screen; v still holds the text as typed. An empty price is allowed
    // and skips the test.
    if (!v.Price.isEmpty() && !Money::Is_Number(v.Price)) Text_Price->clear();
    if (!v.Lab_Price.isEmpty() && !Money::Is_Number(v.Lab_Price)) Text_LAB_Price->clear();
    // Makes sure an entry is selected before the id is looked up. With no labs at all, a "No LAB"
    // entry with id 0 is added to both lists; with labs but no choice, the first one is taken.
    // This runs even when Check_LAB is off.
    if (Combo_LAB->count() == 0) {
        List_LAB << QStringLiteral("0");
        Combo_LAB->addItem(Translate(QStringLiteral("No LAB")));
        Combo_LAB->setCurrentIndex(0);
    } else if (Combo_LAB->currentIndex() < 0) {
        Combo_LAB->setCurrentIndex(0);
    }
    v.Lab_ID = List_LAB.value(Combo_LAB->currentIndex());
    (void)P::Store_Procedure(Copy, index, v);
    // The rows show texts built from the copy, so they have to be rebuilt after it changes.
    Catalogue->Refresh_Items();
    accept();
}

// Acts on the copy without asking first; closing the catalogue window without Save still leaves
// the live settings alone. It ends with accept, as Store does, because Add_Item takes any other
// result for a cancelled addition and would remove the same index a second time.
void Form_Procedures_Item::Remove() {
    P::Remove_Procedure(Copy, Label_Index->text().toInt());
    Catalogue->Refresh_Items();
    accept();
}

// ---- the catalogue window ----

Form_Procedures::Form_Procedures(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Procedures"));
    setModal(true);
    // Must come before Refresh_Items, which builds the rows from Copy.
    P::Copy_Catalogue(State().Settings, Copy);
    const int left = 16, top = 16;
    for (int c = 0; c < 9; ++c) {
        auto* title = new QLabel(this);
        title->setObjectName(QStringLiteral("Label_Title_%1").arg(c));
        title->setWordWrap(true);
        Titles << title;
    }
    Picture_Back = new QWidget(this);
    Picture_Back->setObjectName(QStringLiteral("Picture_Back"));
    Picture_Back->setAutoFillBackground(true);
    Picture_Back->setGeometry(left, top + 40, Frame_Width + Bar_Width, Visible_Height);
    // Holds the rows and can grow taller than Picture_Back, which clips it. Scrolling means moving
    // this widget upwards.
    Picture_Frame = new QWidget(Picture_Back);
    Picture_Frame->setObjectName(QStringLiteral("Picture_Frame"));
    Picture_Frame->setGeometry(0, 0, Frame_Width, Visible_Height);
    Scroll1 = new ucScrollbar(Picture_Back);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->hide();
    // A value of 60 moves the frame to y = -60 and hides its top 60 pixels. Changes are ignored
    // while the bar is hidden, so a table that fits stays in place; isVisibleTo covers the time
    // before the window itself is shown. The x position is kept because it is not 0 in a
    // right-to-left layout.
    connect(Scroll1, &ucScrollbar::Change, this, [this] {
        if (Scroll1->isVisible() || Scroll1->isVisibleTo(Picture_Back))
            Picture_Frame->move(Picture_Frame->x(), -Scroll1->Value());
    });
    Scroll1->TrackMouseWheelOnHwnd(Picture_Back);
    // Left edge of the button column: 16 + 900 + 16 + 16 = 948, which makes the window 948 + 48 +
    // 16 = 1012 wide.
    const int side = left + Frame_Width + Bar_Width + 16;
    Image_Add = new QLabel(this);
    Image_Add->setObjectName(QStringLiteral("Image_Add"));
    Image_Restore = new QLabel(this);
    Image_Restore->setObjectName(QStringLiteral("Image_Restore"));
    for (QLabel* l : {Image_Add, Image_Restore}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    Label_Ok = new QPushButton(this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setDefault(true);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Procedures::Save);
    Translate_Form();
    // The size has to be final before the Place calls, since Place mirrors positions against the
    // window's width.
    setFixedSize(side + 48 + 16, top + 40 + Visible_Height + 16);
    Place(Picture_Back, left, top + 40, Frame_Width + Bar_Width, Visible_Height);
    Place(Image_Add, side, top + 40, 48, 48);
    Place(Image_Restore, side, top + 104, 48, 48);
    Place(Label_Ok, side - 8, top + 40 + Visible_Height - 32, 64, 32);
    // "Appears in" above the three tick columns, their titles small beneath it.
    for (int c = 0; c < 9; ++c) {
        // The last three titles start 14 pixels lower and are 26 high, while "Appears in" is cut
        // to 14. Stacked, they fill the same 40 pixels as the other titles.
        const bool tick = c > 5;
        Place(Titles[c], left + Column_X[c] - (tick ? 4 : 0), tick ? top + 14 : top,
              Column_W[c] + (tick ? 6 : 0), tick ? 26 : (c == 5 ? 14 : 40));
        if (tick) {
            QFont small = Titles[c]->font();
            small.setPointSizeF(small.pointSizeF() * 0.75);
            Titles[c]->setFont(small);
            Titles[c]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }
    }
    const QColor back = palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("backup"), Image_Restore, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("add"), Image_Add, QColor(255, 255, 255));
    Refresh_Items();
}

// Takes x as for a left-to-right layout and mirrors it inside the parent when the layout runs the
// other way. In a parent 900 wide, a cell at 4 with width 220 moves to 900 - 4 - 220 = 676. The
// parent must already have its final width.
void Form_Procedures::Place(QWidget* w, int x, int y, int width, int height) {
    const QWidget* parent = w->parentWidget();
    const int outer = parent == this ? this->width() : parent->width();
    if (layoutDirection() == Qt::RightToLeft) x = outer - x - width;
    w->setGeometry(x, y, width, height);
}

void Form_Procedures::Translate_Form() {
    Module_Forms::Translate_Window(this, QStringLiteral("Procedures"));
    for (int c = 0; c < 9; ++c)
        Titles[c]->setText(Translate(QString::fromLatin1(Column_Titles[c])));
    Label_Ok->setText(Translate(QStringLiteral("Save")));
    Image_Add->setToolTip(Translate(QStringLiteral("Add")));
    Image_Restore->setToolTip(Translate(QStringLiteral("Restore default")));
}

// Throws away all rows and builds them again from the copy. Each label carries its row number from
// the moment it is made, so patching single rows after a removal would leave wrong numbers behind.
// The view returns to the top.
void Form_Procedures::Refresh_Items() {
    // Row holds plain pointers, so clearing Rows alone would leave the old widgets in the frame as
    // its children.
    for (const Row& r : Rows)
        for (QWidget* w :
             {static_cast<QWidget*>(r.Label_Name), static_cast<QWidget*>(r.Label_Price),
              static_cast<QWidget*>(r.Label_LAB_Stat), static_cast<QWidget*>(r.Label_LAB),
              static_cast<QWidget*>(r.Label_LAB_PRice), static_cast<QWidget*>(r.Label_Appear),
              static_cast<QWidget*>(r.Check_Visit), static_cast<QWidget*>(r.Check_Deal),
              static_cast<QWidget*>(r.Check_LAB)})
            delete w;
    Rows.clear();
    const int count = Copy.Proc_Name_List.ListCount();
    int top = 0;
    // The "row" property is how eventFilter gets from a clicked cell to a catalogue index, so a
    // click in any of these columns opens the same procedure.
    const auto label = [this](const char* name, int row) {
        auto* l = new QLabel(Picture_Frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setProperty("row", row);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        return l;
    };
    // The "tick" property makes eventFilter swallow clicks and keys, and NoFocus keeps the box out
    // of the tab order. With no "row" property, a click here does not open the editor either.
    const auto tick = [this](const char* name) {
        auto* c = new QCheckBox(Picture_Frame);
        c->setObjectName(QString::fromLatin1(name));
        // The ticks only show the code.
        c->setProperty("tick", true);
        c->installEventFilter(this);
        c->setFocusPolicy(Qt::NoFocus);
        return c;
    };
    for (int i = 0; i < count; ++i) {
        const P::Row_Texts t = P::Catalogue_Row(Copy, i);
        // The widgets go in by position, so their order must follow the members of Row.
        Row r{label("Label_Name", i), label("Label_Price", i),     label("Label_LAB_Stat", i),
              label("Label_LAB", i),  label("Label_LAB_PRice", i), new QLabel(Picture_Frame),
              tick("Check_Visit"),    tick("Check_Deal"),          tick("Check_LAB")};
        r.Label_Appear->setObjectName(QStringLiteral("Label_Appear"));
        r.Label_Appear->setAutoFillBackground(true);
        r.Label_Appear->setStyleSheet(QStringLiteral("background-color: #F0F0F0;"));
        r.Label_Name->setText(t.Name);
        r.Label_Price->setText(t.Price);
        r.Label_LAB_Stat->setText(t.Way);
        r.Label_LAB->setText(t.Lab);
        r.Label_LAB_PRice->setText(t.Lab_Price);
        r.Check_Visit->setChecked(t.Ticks.Visit);
        r.Check_Deal->setChecked(t.Ticks.Deal);
        r.Check_LAB->setChecked(t.Ticks.Lab);
        QWidget* cells[9] = {r.Label_Name,  r.Label_Price,     r.Label_LAB_Stat,
                             r.Label_LAB,   r.Label_LAB_PRice, r.Label_Appear,
                             r.Check_Visit, r.Check_Deal,      r.Check_LAB};
        for (int c = 0; c < 9; ++c) {
            Place(cells[c], Column_X[c], top, Column_W[c], Cell_Height);
            // Qt does not show a child that is added to an already visible parent, so rows built
            // after an edit need this call.
            cells[c]->show();
        }
        // Its grey background spans the tick columns and has to lie beneath the boxes.
        r.Label_Appear->lower();
        Rows.push_back(r);
        top += Cell_Height + Row_Gap;
    }
    const int height = top;
    // At least 1 pixel high, so an empty catalogue still gives a usable rectangle. Place then sets
    // the horizontal position, mirrored if needed.
    Picture_Frame->setGeometry(0, 0, Frame_Width, qMax(height, 1));
    Place(Picture_Frame, 0, 0, Frame_Width, qMax(height, 1));
    Place(Scroll1, Frame_Width, 0, Bar_Width, Visible_Height);
    if (height > Visible_Height) {
        // The range is the part that does not fit: 20 rows make 500 pixels, so the maximum is 500
        // - 440 = 60.
        Scroll1->Set_Max(height - Visible_Height);
        // The frame has just been put back at y = 0, and the bar must agree with it.
        Scroll1->Set_Value(0);
        Scroll1->show();
    } else {
        Scroll1->hide();
    }
}

bool Form_Procedures::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Mouse and key events for a tick end here, so its state cannot be changed by the user; other
    // events, painting included, go on as normal.
    if (watched->property("tick").isValid() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress))
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Image_Add) {
            Add_Item();
            return true;
        }
        if (watched == Image_Restore) {
            Restore_Default();
            return true;
        }
        // A widget without the property gives an invalid QVariant and falls through to the base
        // class.
        const QVariant row = watched->property("row");
        if (row.isValid()) {
            // The editor can rebuild the table and so delete the clicked label, which is why
            // watched is not used after this call.
            Open_Item(row.toInt());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An index outside the list is ignored. The result of exec is not needed, because the editor has
// already changed the copy and refreshed the rows by the time it closes.
void Form_Procedures::Open_Item(int index) {
    if (index < 0 || index >= Copy.Proc_Name_List.ListCount()) return;
    Form_Procedures_Item item(this, Copy);
    item.load_proc(index);
    item.exec();
}

// The new entry goes into the copy first, so the editor can treat it as an ordinary row with a
// valid index. A negative index means that there was no room, and nothing has to be undone.
void Form_Procedures::Add_Item() {
    const int index = P::Add_Procedure(Copy);
    if (index < 0) {
        Module_Forms::Show_Message(QStringLiteral("Procedures"),
                                   {QStringLiteral("The list of procedures is full.")}, 4);
        return;
    }
    Refresh_Items();
    Form_Procedures_Item item(this, Copy);
    item.load_proc(index);
    // An added procedure whose editor is closed without Ok leaves nothing.
    if (item.exec() != QDialog::Accepted) {
        P::Remove_Procedure(Copy, index);
        Refresh_Items();
    }
}

void Form_Procedures::Restore_Default() {
    const QColor blue(0, 0, 192), white(255, 255, 255);
    const int answer = Module_Fun::Show_MSG(
        Translate(QStringLiteral("Restore default,")),
        Translate(QStringLiteral("Do you want to restore the default list of actions?")) +
            QStringLiteral("\r\n") +
            Translate(QStringLiteral("You will lose any changes you made.")),
        5, QStringLiteral("Vostrika"), Translate(QStringLiteral("For more information click here")),
        QString(), QColor(0, 0, 128), 0, Translate(QStringLiteral("Restore")), blue, white,
        Translate(QStringLiteral("cancel")), blue, white, QString(), blue, white, white, white, 0,
        1);
    // Only the answer 1 goes ahead; every other one keeps the list.
    if (answer != 1) return;
    // The defaults go into the copy, so closing the window without Save still discards them.
    Module_Fun::Parse_Procedures_String(Copy, Module_Fun::Default_Procedures());
    Refresh_Items();
}

// Closes the window only when Save_Edited returns true; otherwise it stays open and the user can
// try again.
void Form_Procedures::Save() {
    if (Module_Forms::Save_Edited(Copy, P::Copy_Catalogue)) accept();
}
