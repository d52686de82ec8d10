/*
 * Lets the user keep a list of search criteria and run them as one search over the patients.
 * Hidden List_Con holds the criterion codes and List_Show one readable sentence per code; the two
 * lists match row by row, so a row number found in one is used in the other. Adding and editing
 * pass a single code to and from the modal Form_AdvSearch_Add through Edited_Criterion_Code in the
 * shared search state. Starting a search checks and saves the codes, turns them into a program,
 * empties the main window's results and runs the program through DoScr. Events are let in during
 * that run, so the handlers test Run_Active first.
 */
#include "search/form_advsearch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "core/class_my_list.h"
#include "core/module_cmd.h"
#include "core/module_lng.h"
#include "patient_db/patient_db_state.h"
#include "search/form_advsearch_add.h"
#include "search/module_advsearch.h"
#include "search/search_host.h"
#include "search/search_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/main_list_hooks.h"
#include "ui_common/translate_form.h"
#include "users_settings/form_users_common.h"

namespace {

constexpr int Window_Width = 576;
constexpr int Window_Height = 335;
constexpr int Row_Height = 30;
// The run repaints its bar and lets events in at most this often.
constexpr int Paint_Every_Ms = 50;
// Dynamic property in which SetListItemHeight leaves the row height, so that TranslateList can
// give it to the rows it creates later.
const char* const Item_Height_Property = "Item_Height";
const QColor Window_Back(255, 255, 255);
const QColor Band_Back(243, 243, 243);

QLabel* New_Label(QWidget* parent, const char* name, const QRect& where) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(where);
    return l;
}

}  // namespace

// The bar the search program drives: it keeps the width it is given and shows it, letting
// the window's events in, at most every 50 ms; Escape meanwhile stops the run.
class Form_AdvSearch::Window_Bar : public Search_Bar {
  public:
    explicit Window_Bar(Form_AdvSearch& w) : W(w) {}
    bool Visible() const override { return Shown; }
    void Set_Visible(bool visible) override {
        Shown = visible;
        Show_Width();
        W.Label_Prg->setVisible(visible);
    }
    int Width() const override { return Value; }
    // Value is stored on each call, even when the painting is skipped. The result turns false once
    // Stop_Asked is set, which is how Escape reaches the running program.
    bool Set_Width(int width) override {
        Value = width;
        // With calls 10 ms apart, about four in five only store the width and the fifth paints it,
        // so a long run is not slowed by repainting.
        if (W.Since_Paint.elapsed() >= Paint_Every_Ms) {
            Show_Width();
            W.Label_Prg->repaint();
            // Delivers waiting keys and clicks to this window while DoScr is still on the stack.
            // Without it Escape would go unnoticed until the end; because of it the handlers must
            // refuse work while Run_Active is set.
            QApplication::processEvents();
            W.Since_Paint.restart();
        }
        return !W.Stop_Asked;
    }
    int Back_Width() const override { return W.Label_Prg_Back->width(); }

  private:
    void Show_Width() {
        // Only the drawn width is clamped: over a 576 pixel background a Value of 600 is drawn as
        // 576 and one of -5 as 0, while Width() still returns the number that was set.
        W.Label_Prg->resize(std::clamp(Value, 0, W.Label_Prg_Back->width()), W.Label_Prg->height());
    }
    Form_AdvSearch& W;
    // Kept apart from the label's own isVisible(), which is also false whenever the window itself
    // is hidden.
    bool Shown = false;
    int Value = 0;
};

// The bar is created before any widget exists, which works because its constructor only stores the
// reference to the window.
Form_AdvSearch::Form_AdvSearch(QWidget* parent)
    : QDialog(parent), Bar(std::make_unique<Window_Bar>(*this)) {
    setObjectName(QStringLiteral("Form_AdvSearch"));
    setWindowTitle(QStringLiteral("Advanced search"));
    setModal(true);
    setFixedSize(Window_Width, Window_Height);
    Module_Fun::Fill_Back(this, Window_Back);

    Label1 = New_Label(this, "Label1", {8, 6, 400, 18});
    Label1->setText(QStringLiteral("List of search queries:"));
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(8, 28, 504, 240);
    Shape1->setFrameShape(QFrame::Box);
    Module_Fun::Fill_Back(Shape1, Qt::white);
    List_Show = new QListWidget(Shape1);
    List_Show->setObjectName(QStringLiteral("List_Show"));
    // Inset by one pixel on each side (502 of 504, 238 of 240), so the list does not cover the box
    // line that Shape1 draws.
    List_Show->setGeometry(1, 1, 502, 238);
    List_Show->installEventFilter(this);
    connect(List_Show, &QListWidget::itemDoubleClicked, this, &Form_AdvSearch::Edit_Click);
    List_Con = new QListWidget(this);
    List_Con->setObjectName(QStringLiteral("List_Con"));
    List_Con->hide();
    Image_Add = New_Label(this, "Image_Add", {524, 28, 40, 40});
    Image_Add->setToolTip(QStringLiteral("Add"));
    Image_Remove = New_Label(this, "Image_Remove", {524, 76, 40, 40});
    Image_Remove->setToolTip(QStringLiteral("Remove"));
    for (QLabel* l : {Image_Add, Image_Remove}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(0, 279, Window_Width, 52);
    Module_Fun::Fill_Back(Shape2, Band_Back);
    const Module_Users::Picture_Button ok = Module_Users::Make_Picture_Button(
        Shape2, QStringLiteral("Label_Ok"), QStringLiteral("Image_Ok_Up"),
        QStringLiteral("Image_Ok_Down"), QSize(140, 36));
    ok.Shape->setObjectName(QStringLiteral("Shape_Ok"));
    ok.Shape->move(Window_Width - 152, 8);
    Label_Ok = ok.Label;
    Label_Ok->setText(QStringLiteral("Search"));
    Image_Ok_Up = ok.Image_Up;
    Image_Ok_Down = ok.Image_Down;
    connect(Label_Ok, &QPushButton::clicked, this, &Form_AdvSearch::Search_Click);

    // The band above ends at 279 + 52 = 331, which is also Window_Height - 4, so the bar takes
    // exactly the last four pixel rows. Label_Prg is created after its background and therefore
    // lies on top of it.
    Label_Prg_Back = New_Label(this, "Label_Prg_Back", {0, Window_Height - 4, Window_Width, 4});
    Module_Fun::Fill_Back(Label_Prg_Back, QColor(192, 192, 192));
    Label_Prg = New_Label(this, "Label_Prg", {0, Window_Height - 4, 0, 4});
    Module_Fun::Fill_Back(Label_Prg, QColor(128, 128, 128));
    Label_Prg->hide();
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();

    // The window's load.
    Translate_Form();
    List_Show->setFrameShape(QFrame::NoFrame);
    // The list is still empty here, so this call only records the height. It has to come before
    // TranslateList, which reads it for the new rows.
    SetListItemHeight(List_Show, Row_Height);
    Module_Fun::Load_Theme_Picture(QStringLiteral("add"), Image_Add, Window_Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("remove"), Image_Remove, Window_Back);
    const QColor shape_fill = Shape1->palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("ok_up"), Image_Ok_Up, shape_fill);
    Module_Fun::Load_Theme_Picture(QStringLiteral("ok_down"), Image_Ok_Down, shape_fill);
    Label_Prg->move(Label_Prg_Back->x(), Label_Prg->y());
    for (const QString& code : Module_AdvSearch::Saved_Criteria()) List_Con->addItem(code);
    TranslateList();
}

// Defined here because the unique_ptr can delete Window_Bar only where that class is complete; the
// header merely declares it.
Form_AdvSearch::~Form_AdvSearch() = default;

void Form_AdvSearch::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

// A list remembers the height for rows added later. A combo box gets it only on the entries it has
// now, so it needs another call after new ones are added.
void Form_AdvSearch::SetListItemHeight(QWidget* control, int height) {
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->setProperty(Item_Height_Property, height);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSizeHint(QSize(list->item(i)->sizeHint().width(), height));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemData(i, QSize(0, height), Qt::SizeHintRole);
    } else {
        return;
    }
    control->update();
}

// Rebuilds all rows, which also drops the selection. A height that was never recorded reads as 0
// and leaves the rows at their default size.
void Form_AdvSearch::TranslateList() {
    List_Show->clear();
    const int height = List_Show->property(Item_Height_Property).toInt();
    for (const QString& code : Codes()) {
        auto* item = new QListWidgetItem(Module_AdvSearch::TrnsDoctor(code), List_Show);
        if (height > 0) item->setSizeHint(QSize(0, height));
    }
}

QStringList Form_AdvSearch::Codes() const {
    QStringList codes;
    for (int i = 0; i < List_Con->count(); ++i) codes << List_Con->item(i)->text();
    return codes;
}

QString Form_AdvSearch::CreateScript() const {
    return Module_AdvSearch::CreateScript(Codes());
}

// Hits are collected in a local list and reach the main window only after the run. The copy
// appends, so the caller has to empty the old results first, as Search_Click does.
void Form_AdvSearch::DoScr(const QString& program) {
    if (Run_Active) return;
    Run_Active = true;
    Stop_Asked = false;
    // Server changes and database loads wait while the table is searched.
    Patient_DB_State& db = Module_DB::DB_State();
    // The earlier value is put back afterwards rather than a plain false, so a load that was
    // already marked stays marked.
    const bool was_loading = db.Loading;
    db.Loading = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Class_My_List found;
    // Must be started before the program first sets the bar's width, since elapsed() on a timer
    // that was never started is undefined.
    Since_Paint.start();
    {
        // The outcome of the run is ignored on purpose: a run ended by Escape is treated like a
        // complete one, and whatever is in found by then is kept.
        const Search_Host host(found, *Bar);
        (void)host.Run(program);
    }
    // The last Set_Width may have come less than 50 ms after a painting and been stored only, so
    // the final width is drawn here.
    Label_Prg->resize(std::clamp(Bar->Width(), 0, Label_Prg_Back->width()), Label_Prg->height());
    QApplication::restoreOverrideCursor();
    Module_DB::DB_State().Loading = was_loading;
    Run_Active = false;
    const Main_List_Hooks& main = Main_List();
    Class_My_List* results = main.Search_Res ? main.Search_Res() : nullptr;
    if (!results) return;
    // Copying ends at the first slot the results refuse, so they then hold the leading part of
    // found, in order.
    for (int i = 0; i < found.ListCount(); ++i)
        if (!results->AddItem(found.List(i))) break;
}

// The shared code is emptied first because an empty code has two meanings: it tells the editor to
// start from its presets, and on return it tells this method that nothing was added.
void Form_AdvSearch::Add_Click() {
    if (Run_Active) return;
    Module_AdvSearch::Search().Edited_Criterion_Code.clear();
    {
        Form_AdvSearch_Add editor(this);
        editor.exec();
    }
    const QString code = Module_AdvSearch::Search().Edited_Criterion_Code;
    if (code.isEmpty()) return;
    List_Con->addItem(code);
    TranslateList();
}

// Also gives -1 when the shown row has no code behind it, so callers can index List_Con with any
// result that is not negative.
int Form_AdvSearch::Selected_Row() const {
    const QList<QListWidgetItem*> chosen = List_Show->selectedItems();
    if (chosen.isEmpty()) return -1;
    const int row = List_Show->row(chosen[0]);
    return row < List_Con->count() ? row : -1;
}

void Form_AdvSearch::Edit_Click() {
    const int row = Selected_Row();
    if (Run_Active || row < 0) return;
    Module_AdvSearch::Search().Edited_Criterion_Code = List_Con->item(row)->text();
    {
        Form_AdvSearch_Add editor(this);
        editor.exec();
    }
    // The editor's result needs no check: it overwrites the shared code only on Add, so after a
    // cancel this writes the row's old code back.
    List_Con->item(row)->setText(Module_AdvSearch::Search().Edited_Criterion_Code);
    TranslateList();
}

void Form_AdvSearch::Remove_Click() {
    const int row = Selected_Row();
    if (Run_Active || row < 0) return;
    // takeItem hands the item over to the caller, hence the delete. The same row leaves both
    // lists, which keeps them matched without a rebuild.
    delete List_Con->takeItem(row);
    delete List_Show->takeItem(row);
}

// All codes are checked before anything is saved or cleared, so an invalid one leaves both the
// saved list and the main window's results as they were.
void Form_AdvSearch::Search_Click() {
    if (Run_Active) return;
    const QStringList codes = Codes();
    // A code that breaks its form (a hand-edited saved list) is never run: its row is shown.
    for (int i = 0; i < codes.size(); ++i) {
        if (Module_AdvSearch::Code_Is_Valid(codes[i])) continue;
        // Selects the first invalid row, so that the user can edit or remove it straight away.
        List_Show->setCurrentRow(i);
        Module_Fun::Show_Plain_Message(Module_LNG::Translate(QStringLiteral("Invalid value")));
        return;
    }
    (void)Module_AdvSearch::Save_Criteria(codes);
    const QString program = CreateScript();
    Text1->setPlainText(program);
    {
        const Main_List_Hooks& main = Main_List();
        if (Class_My_List* results = main.Search_Res ? main.Search_Res() : nullptr)
            results->Clear();
    }
    DoScr(program);
    // Reached after a stopped run too: Stop_Asked is not tested, so the partial result is shown
    // and the window closes. Each hook may be unset and is tested before its call.
    const Main_List_Hooks& main = Main_List();
    if (main.Forget_Search_Text) main.Forget_Search_Text();
    if (main.Refresh_Patients_All_Number) main.Refresh_Patients_All_Number(true);
    if (main.Refresh_Patients_All_Info) main.Refresh_Patients_All_Info();
    accept();
}

// Serves both keyPressEvent and the event filter; true means the key goes no further. During a run
// that holds for all keys, so none can start an action.
bool Form_AdvSearch::Window_Key(int key, Qt::KeyboardModifiers modifiers) {
    if (Run_Active) {
        // Only Escape counts while the search runs: it ends the run.
        if (key == Qt::Key_Escape) Stop_Asked = true;
        return true;
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Search_Click();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Delete:
            Remove_Click();
            return true;
        case Qt::Key_Plus:
            // Only the plus of the numeric keypad adds a criterion; the one on the main keyboard
            // is passed on.
            if (!(modifiers & Qt::KeypadModifier)) return false;
            Add_Click();
            return true;
        default:
            return false;
    }
}

void Form_AdvSearch::keyPressEvent(QKeyEvent* event) {
    if (!Window_Key(event->key(), event->modifiers())) QDialog::keyPressEvent(event);
}

// Closing is refused during a run because DoScr, still on the stack, goes on using the widgets and
// the bar.
void Form_AdvSearch::closeEvent(QCloseEvent* event) {
    if (Run_Active) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Form_AdvSearch::reject() {
    if (!Run_Active) QDialog::reject();
}

bool Form_AdvSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The window takes its keys before the list does.
        auto* key = static_cast<QKeyEvent*>(event);
        // A false result lets the watched widget handle the key itself, so the arrow keys still
        // move through the list.
        return Window_Key(key->key(), key->modifiers());
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == Image_Add || watched == Image_Remove)) {
        // A release of another button on the pictures is swallowed without any action.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched == Image_Add)
                Add_Click();
            else
                Remove_Click();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
