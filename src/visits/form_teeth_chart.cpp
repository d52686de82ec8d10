/*
 * Shows the permanent and temporary teeth as tick boxes around a picture, and turns clicks and
 * keys into a list of teeth and completed procedure names. The state lives in the model Chart:
 * clicks, keys and Set_Teeth change it first, then Show_Model copies it to the boxes and the
 * label, and Teeth_Changed is emitted last. Attach_Procedure_Box ties in the host's combo box,
 * whose keys pass through Take_Key. The host places Label_Teeth and Chart_Switch in its own layout
 * and calls Load_Pictures for the images.
 */
#include "visits/form_teeth_chart.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"

namespace TC = Module_Teeth_Chart;

namespace {

// Hands the new picture label back through the reference. The label is made before the tick boxes,
// so boxes added to the panel later are stacked above it.
QWidget* Make_Panel(QWidget* parent, const QString& name, QLabel*& picture,
                    const QString& picture_name, int width, int height) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setFixedSize(width, height);
    picture = new QLabel(panel);
    picture->setObjectName(picture_name);
    // The picture fills the space between the two columns of boxes; it is drawn for that
    // space, and a theme's picture of another shape keeps its proportions.
    picture->setGeometry(TC::Picture_Left, 0, TC::Picture_Width, height);
    return panel;
}

// Selects the whole text of a box once it has the focus (after the click that gave it).
class Select_All_Filter : public QObject {
  public:
    // The line edit owns the filter, so the two are destroyed together and Edit stays valid as
    // long as the filter exists.
    explicit Select_All_Filter(QLineEdit* edit) : QObject(edit), Edit(edit) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // The selection waits for the next turn of the event loop, because the mouse press that
        // brought the focus is handled after FocusIn and would clear it again. The event itself is
        // never consumed.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, Edit, [edit = Edit] { edit->selectAll(); });
        return false;
    }

  private:
    QLineEdit* Edit;
};

void Show_Fill(QComboBox* combo, const TC::Speed_Fill_Result& fill) {
    // Without a match the box keeps what was typed.
    if (fill.Index < 0) return;
    // The order matters: choosing the index writes the entry's text into the box, and setText
    // drops a selection, so the selection comes last.
    combo->setCurrentIndex(fill.Index);
    combo->lineEdit()->setText(fill.Text);
    combo->lineEdit()->setSelection(fill.Selection_Start, fill.Selection_Length);
}

// Gives null for a combo box that is not editable and for other kinds of widget; callers test for
// it.
QLineEdit* Edit_Of(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

}  // namespace

Form_Teeth_Chart::Form_Teeth_Chart(TC::Chart_Host host, QWidget* parent)
    : QWidget(parent), Host(host), Chart(host) {
    setObjectName(QStringLiteral("Teeth_Chart"));
    // The chart keeps the patient's right side in the left column in every language.
    setLayoutDirection(Qt::LeftToRight);
    Picture_Perm = Make_Panel(this, QStringLiteral("Picture_Perm"), Image1,
                              QStringLiteral("Image1"), TC::Permanent_Width, TC::Permanent_Height);
    Picture_Prim = Make_Panel(this, QStringLiteral("Picture_Prim"), Image2,
                              QStringLiteral("Image2"), TC::Temporary_Width, TC::Temporary_Height);
    const auto add_boxes = [this](QWidget* panel, const QList<TC::Box_Place>& places) {
        for (const TC::Box_Place& place : places) {
            auto* box = new QCheckBox(QString::number(place.Tooth), panel);
            box->setObjectName(QStringLiteral("Check_Teeth_%1").arg(place.Tooth));
            box->setGeometry(place.Left, place.Top, TC::Box_Width, TC::Box_Height);
            const int tooth = place.Tooth;
            // Listens to clicked, not toggled, because clicked is not emitted by setChecked.
            // Show_Model can therefore update the boxes without coming back here.
            connect(box, &QCheckBox::clicked, this, [this, tooth](bool checked) {
                Chart.Set_Checked(tooth, checked);
                Show_Model();
                emit Teeth_Changed(Chart.Label_Teeth());
            });
            // One map serves both charts, so a tooth number has to be unique across the two lists
            // of places.
            Check_Teeth.insert(tooth, box);
        }
    };
    add_boxes(Picture_Perm, TC::Permanent_Places());
    add_boxes(Picture_Prim, TC::Temporary_Places());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Picture_Perm);
    layout->addWidget(Picture_Prim);
    layout->addStretch(1);

    Label_Teeth = new QLabel(this);
    Label_Teeth->setObjectName(QStringLiteral("Label_Teeth"));
    Label_Teeth->setTextFormat(Qt::PlainText);
    Label_Teeth->setWordWrap(true);

    // The switch lies over its links and icons and takes their clicks.
    Chart_Switch = new QWidget(this);
    Chart_Switch->setObjectName(QStringLiteral("Label_Adult_Over"));
    Chart_Switch->setCursor(Qt::PointingHandCursor);
    Chart_Switch->installEventFilter(this);
    const auto make = [this](const QString& name) {
        auto* label = new QLabel(Chart_Switch);
        label->setObjectName(name);
        // The icons and links let the mouse through, so the release arrives at Chart_Switch, where
        // the event filter waits for it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    Image_Adult = make(QStringLiteral("Image_Adult"));
    Image_Baby = make(QStringLiteral("Image_Baby"));
    Label_Adult = make(QStringLiteral("Label_Adult"));
    Label_Baby = make(QStringLiteral("Label_Baby"));
    for (QLabel* icon : {Image_Adult, Image_Baby}) icon->setFixedSize(32, 32);
    for (QLabel* link : {Label_Adult, Label_Baby}) {
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 192));
        link->setPalette(palette);
    }
    auto* switch_layout = new QHBoxLayout(Chart_Switch);
    switch_layout->setContentsMargins(0, 0, 0, 0);
    switch_layout->addWidget(Image_Adult);
    switch_layout->addWidget(Image_Baby);
    switch_layout->addWidget(Label_Adult);
    switch_layout->addWidget(Label_Baby);
    switch_layout->addStretch(1);

    Translate_Chart();
    Show_Model();
    Show_Chart();
}

void Form_Teeth_Chart::Set_Teeth(const QString& teeth) {
    const bool changed = Chart.Set_Teeth(teeth);
    Show_Model();
    // The widgets are refreshed in any case, but listeners hear only of a real change, so setting
    // the same teeth again stays silent.
    if (changed) emit Teeth_Changed(Chart.Label_Teeth());
}

// Returns the text on the label, so the host gets exactly what the user sees.
QString Form_Teeth_Chart::Teeth() const {
    return Label_Teeth->text();
}

// Changes the text alone: the boxes are not redrawn and Teeth_Changed is not emitted. A host that
// wants the boxes to follow calls Set_Teeth afterwards.
void Form_Teeth_Chart::Set_Teeth_Label(const QString& teeth) {
    Chart.Set_Label_Teeth(teeth);
    Label_Teeth->setText(teeth);
}

// Call this once the box has its final model and window, since the connections below are made to
// those of this moment. The box stays the host's property.
void Form_Teeth_Chart::Attach_Procedure_Box(QComboBox* combo) {
    Combo_Proc = combo;
    combo->setEditable(true);
    // Completion is ours; the box's own would fight it.
    combo->setCompleter(nullptr);
    // Enter must not add a typed name to the list as a new entry.
    combo->setInsertPolicy(QComboBox::NoInsert);
    Select_All_On_Focus(combo);
    // The window's keys, where the focus is as each comes: a key may go down in the box and
    // come up in the note, or come up here after its press opened this window.
    Module_Fun::Key_Preview(
        combo->window(), [this](QWidget* target, QKeyEvent* key) { return Take_Key(target, *key); },
        [this](QWidget* target, QKeyEvent* key) { Take_Key(target, *key); });
    // What the keys typed into the box comes as an edit; whatever else changes it (the program
    // setting it, its list, a completion) or takes the keyboard from the window leaves the
    // digits waiting nothing to stand for.
    QLineEdit* edit = combo->lineEdit();
    // For typing, the line edit emits textEdited before textChanged, so the flag is set when the
    // second handler takes and clears it. A setText by the program emits textChanged alone and so
    // drops the waiting digits, unless Set_Box is the one writing.
    connect(edit, &QLineEdit::textEdited, this, [this] { Edited = true; });
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (!std::exchange(Edited, false) && !Setting_Box) Chart.Drop_Waiting();
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this, window = combo->window()](QWidget* old, QWidget* now) {
                // Moving between controls of the same window keeps the digits; losing the focus to
                // another window, or to none, drops them.
                if (old && old->window() == window && (!now || now->window() != window))
                    Chart.Drop_Waiting();
            });
    Entries_Stale = true;
    QAbstractItemModel* model = combo->model();
    // The change is merely noted here; the entries are read again at the next completion, so many
    // changes in a row cost one reading.
    const auto stale = [this] { Entries_Stale = true; };
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::rowsMoved, this, stale);
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);
    connect(model, &QAbstractItemModel::dataChanged, this, stale);
}

void Form_Teeth_Chart::Fill_Procedure_Box() {
    QLineEdit* edit = Combo_Proc->lineEdit();
    const QString text = edit->text();
    if (text.isEmpty()) return;
    if (Entries_Stale) {
        // A catalogue handed to the box as a list is taken as it is, not entry by entry.
        const auto* list = qobject_cast<const QStringListModel*>(Combo_Proc->model());
        // The shortcut holds only if the box shows the first column from the root, because then
        // position i in the string list is also index i of the box.
        if (list && Combo_Proc->modelColumn() == 0 && !Combo_Proc->rootModelIndex().isValid()) {
            Entries = list->stringList();
        } else {
            Entries.clear();
            const int count = Combo_Proc->count();
            Entries.reserve(count);
            for (int i = 0; i < count; ++i) Entries << Combo_Proc->itemText(i);
        }
        Entries_Stale = false;
        // The remembered index belonged to the old entries, so the next search has to begin at 0.
        Filled_Text.clear();
    }
    // Text that continues the last one can only match entries that also matched the shorter text.
    // If "cr" was found at 40, "cro" goes on from 40; if "x" found nothing, "xy" ends at once. The
    // comparison is case sensitive, so "Cr" followed by "cro" simply starts again from 0.
    const bool typed_on = !Filled_Text.isEmpty() && text.startsWith(Filled_Text);
    if (typed_on && Filled_Index < 0) return;  // nothing began with its start either
    const TC::Speed_Fill_Result fill = TC::Speed_Fill(text, Entries, typed_on ? Filled_Index : 0);
    // Remembers the text as typed, read before Show_Fill puts the completed name into the box;
    // otherwise the next letter would not count as typing on.
    Filled_Text = text;
    Filled_Index = fill.Index;
    Show_Fill(Combo_Proc, fill);
}

// Works for a box that is not attached to a chart: nothing is remembered, and the entries are
// collected anew at each call.
void Form_Teeth_Chart::Speed_Fill(QComboBox* combo) {
    if (!combo || !combo->lineEdit()) return;
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    Show_Fill(combo, TC::Speed_Fill(combo->lineEdit()->text(), entries));
}

void Form_Teeth_Chart::Select_All_On_Focus(QWidget* box) {
    QLineEdit* edit = Edit_Of(box);
    if (!edit) return;
    auto* filter = new Select_All_Filter(edit);
    edit->installEventFilter(filter);
    // A combo box takes the focus itself and hands its events to its line edit directly.
    if (box != edit) box->installEventFilter(filter);
}

// With no box attached the state keeps its defaults. Without a selection Qt reports its start as
// -1, which Set_Box understands in turn.
TC::Chart_Model::Box_State Form_Teeth_Chart::Box_Now() const {
    TC::Chart_Model::Box_State box;
    if (QLineEdit* edit = Combo_Proc ? Combo_Proc->lineEdit() : nullptr) {
        box.Text = edit->text();
        box.Cursor = edit->cursorPosition();
        box.Selection_Start = edit->selectionStart();
        box.Selection_Length = edit->selectionLength();
    }
    return box;
}

void Form_Teeth_Chart::Set_Box(const TC::Chart_Model::Box_State& box) {
    QLineEdit* edit = Combo_Proc ? Combo_Proc->lineEdit() : nullptr;
    if (!edit) return;
    // Marks the change as the model's own, so the textChanged handler does not drop the digits the
    // model is still holding. The former value returns when the function ends.
    const QScopedValueRollback<bool> setting(Setting_Box, true);
    edit->setText(box.Text);
    if (box.Selection_Start < 0 || box.Selection_Length <= 0) {
        edit->setCursorPosition(box.Cursor);
    } else if (box.Cursor == box.Selection_Start) {
        // Selected towards the start: the caret stays there.
        edit->setSelection(box.Selection_Start + box.Selection_Length, -box.Selection_Length);
    } else {
        edit->setSelection(box.Selection_Start, box.Selection_Length);
    }
}

// Translates a Qt key event for the model, carries out its answer and returns true if the key must
// not reach its control. It runs for presses and releases alike, with the target as it is at that
// moment.
bool Form_Teeth_Chart::Take_Key(QWidget* target, const QKeyEvent& key) {
    using Key = TC::Chart_Model::Key;
    Key k;
    k.Down = key.type() == QEvent::KeyPress;
    k.Repeat = key.isAutoRepeat();
    k.Time = key.timestamp();
    k.Id = Module_Fun::Key_Id(key);
    k.Digit = TC::Digit_Of_Key(key.key(), key.text(), key.nativeScanCode());
    // Ctrl or Alt makes the key a command, which does not trigger a completion.
    const bool command = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    k.Typed = TC::Typed_Text(key.text(), command);
    k.Completes = !command && TC::Completes_On_Key(key.key());
    // A check box counts as a tooth only if it is in Check_Teeth; another check box in the window
    // keeps the default place.
    auto* box = qobject_cast<QCheckBox*>(target);
    if (Combo_Proc && (target == Combo_Proc || target == Combo_Proc->lineEdit()))
        k.Place = TC::Chart_Model::Key_Place::Procedure_Box;
    else if (box && Check_Teeth.key(box, -1) >= 0)
        k.Place = TC::Chart_Model::Key_Place::Tooth_Box;
    const TC::Chart_Model::Answer answer = Chart.Take_Key(k, Box_Now());
    // The box is written before any completion, because Fill_Procedure_Box reads its text from
    // there.
    if (answer.Box) Set_Box(*answer.Box);
    if (answer.Toggled) {
        Show_Model();
        emit Teeth_Changed(Chart.Label_Teeth());
    }
    if (answer.Complete && Combo_Proc) Fill_Procedure_Box();
    // Alt with a character key types nothing into the box, as Ctrl does not.
    const bool eat = k.Down && k.Place == TC::Chart_Model::Key_Place::Procedure_Box &&
                     (key.modifiers() & Qt::AltModifier) &&
                     !(key.modifiers() & Qt::ControlModifier) &&
                     !TC::Typed_Text(key.text(), false).isEmpty();
    // Only a press in the procedure box is held back, and only with Alt alone: Alt+A is eaten,
    // while Ctrl+Alt, which Windows reports for AltGr, goes through.
    return eat;
}

// Changes which chart is visible and emits nothing. The boxes need no refresh, since Show_Model
// keeps those of both charts up to date.
void Form_Teeth_Chart::Switch_Chart() {
    Chart.Switch_Chart();
    Show_Chart();
}

// Label_Adult is visible while the permanent teeth are shown and names the chart a click leads to,
// hence its "temporary" text; Label_Baby is the reverse.
void Form_Teeth_Chart::Translate_Chart() {
    const bool picker = Host == TC::Chart_Host::Picker;
    Label_Adult->setText(Module_LNG::Translate(picker ? QStringLiteral("Show temporary teeth chart")
                                                      : QStringLiteral("temporary")));
    Label_Baby->setText(Module_LNG::Translate(picker ? QStringLiteral("Show permanent teeth chart")
                                                     : QStringLiteral("permanent")));
}

void Form_Teeth_Chart::Load_Pictures(const QColor& back) {
    const bool picker = Host == TC::Chart_Host::Picker;
    Module_Fun::Load_Theme_Picture(
        picker ? QStringLiteral("teeth_per") : QStringLiteral("teeth_per_deal"), Image1, back,
        true);
    Module_Fun::Load_Theme_Picture(
        picker ? QStringLiteral("teeth_temp") : QStringLiteral("teeth_temp_deal"), Image2, back,
        true);
    // The icons are crossed in the same way as the links: Image_Adult carries the baby picture
    // because it leads to the temporary teeth.
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_baby"), Image_Adult, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_adult_male"), Image_Baby, back);
}

bool Form_Teeth_Chart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Chart_Switch && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that is dragged off the switch before release does not count as a click, nor
        // does another mouse button.
        if (mouse->button() == Qt::LeftButton && Chart_Switch->rect().contains(mouse->pos()))
            Switch_Chart();
        return false;
    }
    return false;
}

void Form_Teeth_Chart::Show_Chart() {
    const bool permanent = Chart.Permanent_Shown();
    Label_Adult->setVisible(permanent);
    Image_Adult->setVisible(permanent);
    Image_Baby->setVisible(!permanent);
    Label_Baby->setVisible(!permanent);
    Picture_Perm->setVisible(permanent);
    Picture_Prim->setVisible(!permanent);
}

void Form_Teeth_Chart::Show_Model() {
    for (auto it = Check_Teeth.cbegin(); it != Check_Teeth.cend(); ++it) {
        QCheckBox* box = it.value();
        // setChecked does not emit clicked, so this loop cannot feed back into the model.
        box->setChecked(Chart.Checked(it.key()));
        QPalette palette = box->palette();
        const QColor colour = QColor::fromRgb(Chart.Colour(it.key()));
        palette.setColor(QPalette::WindowText, colour);
        // The colour goes into both text roles, so it shows whichever of them the style draws the
        // number with.
        palette.setColor(QPalette::ButtonText, colour);
        box->setPalette(palette);
    }
    Label_Teeth->setText(Chart.Label_Teeth());
}
