/*
 * Shows the dental chart, finds the tooth under the pointer and opens the matching editor or the
 * quick menu for it. The pointer is located through a hidden map, Picture1, in which the colour of
 * a pixel identifies the tooth; Model turns that colour into Hover_Code, which clicks then use.
 * Model holds the chart data and control states, the window shows its selected picture, and an
 * overlay paints the controls above it. After an edit or a clear the picture is refreshed; saving
 * closes the window only if Model reports success.
 */
#include "root_canal/form_patient_endo.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

#include "core/module_lng.h"
#include "root_canal/endo_chart.h"
#include "root_canal/endo_paint.h"
#include "root_canal/form_endo_common.h"
#include "root_canal/form_patient_endo_editor.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"

using Module_LNG::Translate;

namespace {

// Also the size of the selection pictures and of the colour map, so a pointer position can be used
// directly as a pixel position in the map.
const QRect Chart_Rect = Endo_Paint::Chart_Rect();

// Draws the controls the renderers have shown, over the whole window: markers and notes
// stand beside the chart picture.
class Chart_Overlay : public QWidget {
  public:
    // The overlay spans the whole window, so it must let mouse events through to the controls it
    // covers.
    Chart_Overlay(Chart_Model& model, QWidget* parent) : QWidget(parent), Model(model) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Painter.Paint_Controls(p, Model);
    }

  private:
    // A reference to the window's own model, read afresh at each paint; a change shows after
    // update().
    Chart_Model& Model;
    Endo_Paint::Chart_Painter Painter;
};

class Pointer_Filter : public QObject {
  public:
    explicit Pointer_Filter(Form_Patient_Endo* window) : QObject(window), Window(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            Window->Pointer_Move(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            // Refreshes the hover first, so that the press acts on the tooth under it even if no
            // move event came before.
            Window->Pointer_Move(e->position().toPoint());
            Window->Pointer_Down(e->position().toPoint(), e->button());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    Form_Patient_Endo* Window;
};

const int Sel_Pictures[] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 31,
                            32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48, 71};

}  // namespace

Form_Patient_Endo::Form_Patient_Endo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Patient_Endo"));
    setModal(true);
    setWindowTitle(QStringLiteral("Endodontic chart"));
    // The chart keeps its anatomical sides in every language.
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(888, 678);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(250, 250, 250));
    setPalette(p);
    setAutoFillBackground(true);

    for (const QRect& r : {QRect(0, 300, 1000, 1), QRect(441, 0, 1, 624)}) {
        auto* line = new QFrame(this);
        line->setObjectName(r.height() == 1 ? QStringLiteral("Line1") : QStringLiteral("Line2"));
        line->setGeometry(r);
        line->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    }
    Image_Back = Endo_Forms::Label(QStringLiteral("Image_Back"), QString(), this, Chart_Rect);
    // Stacking follows creation: the overlay lies above the chart picture, and Image_Move above
    // both, where it receives the pointer.
    Overlay = new Chart_Overlay(Model, this);
    Overlay->setGeometry(rect());
    Image_Move = new QWidget(this);
    Image_Move->setObjectName(QStringLiteral("Image_Move"));
    // Without tracking Qt reports moves only while a button is held, and hovering would not work.
    Image_Move->setMouseTracking(true);
    Image_Move->installEventFilter(new Pointer_Filter(this));
    Label1 = Endo_Forms::Label(QStringLiteral("Label1"), QString(), this, QRect(0, 0, 30, 14));
    Label1->hide();
    Label_Ok = Endo_Forms::Save_Bar(this, 624, 888);
    // Save_Bar has already translated this text. Putting the source text back lets TransForm
    // translate it once, along with the others.
    Label_Ok->setText(QStringLiteral("Save"));
    Label_Ok->On_Click = [this] { Save(); };

    MNU_Fast = new QMenu(this);
    MNU_Fast->setObjectName(QStringLiteral("MNU_Fast"));
    MNU_Edit = MNU_Fast->addAction(QStringLiteral("Edit..."));
    MNU_Edit->setObjectName(QStringLiteral("MNU_Edit"));
    MNU_Clear = MNU_Fast->addAction(QStringLiteral("Clear"));
    MNU_Clear->setObjectName(QStringLiteral("MNU_Clear"));
    // Menu_Code is read when the entry is chosen, not when the connection is made, so it names the
    // tooth the menu was opened on.
    connect(MNU_Edit, &QAction::triggered, this, [this] { Edit_Tooth(Menu_Code); });
    connect(MNU_Clear, &QAction::triggered, this, [this] { Clear_Tooth(Menu_Code); });

    // Load.
    TransForm();
    Image_Move->setGeometry(Image_Back->geometry());
    for (int n : Sel_Pictures) {
        const QImage picture =
            Module_Theme::Theme_Picture(QStringLiteral("endo_sel_%1").arg(n), Chart_Rect.width(),
                                        Chart_Rect.height(), Qt::white);
        // A picture that cannot be loaded is left out; Show_Picture then keeps the one already on
        // display.
        if (!picture.isNull()) Image_Sel.insert(n, picture);
    }
    // The first file that can be read becomes the map; later ones are not tried.
    for (const QString& file : Module_Theme::Theme_Picture_Files(QStringLiteral("endo_back_sel"))) {
        const QImage map(file);
        if (map.isNull()) continue;
        Picture1 = Colour_Map(map);
        break;
    }
    // Comes last because it shows a picture, which needs Image_Sel filled.
    LoadEndo(QString());
}

QImage Form_Patient_Endo::Colour_Map(const QImage& theme_map) {
    // ARGB32 gives each pixel as one QRgb with its own alpha, which the loop below reads and
    // rewrites in place.
    QImage map = theme_map.convertToFormat(QImage::Format_ARGB32);
    if (map.size() != Chart_Rect.size())
        map = map.scaled(Chart_Rect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // No blending: a pixel keeps its exact code colour, and a transparent one reads as the
    // background (RGB(71, 0, 0), whose value ends in 71) rather than as white, which would
    // read as tooth 15.
    for (int y = 0; y < map.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(map.scanLine(y));
        for (int x = 0; x < map.width(); ++x)
            line[x] = qAlpha(line[x]) == 0 ? qRgb(71, 0, 0) : (line[x] | 0xFF000000u);
    }
    // All pixels are opaque by now, so dropping the alpha channel changes no code colour.
    return map.convertToFormat(QImage::Format_RGB32);
}

// Uses the texts now on the controls as translation keys, so it is meant to run once, while they
// still hold the source texts.
void Form_Patient_Endo::TransForm() {
    setWindowTitle(Translate(windowTitle()));
    Label_Ok->setText(Translate(Label_Ok->text()));
    MNU_Edit->setText(Translate(MNU_Edit->text()));
    MNU_Clear->setText(Translate(MNU_Clear->text()));
}

void Form_Patient_Endo::LoadEndo(const QString& pin) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Model.LoadEndo(pin);
    Show_Picture();
    QApplication::restoreOverrideCursor();
}

void Form_Patient_Endo::ApplyEndo() {
    Model.ApplyEndo();
    Show_Picture();
}

void Form_Patient_Endo::Show_Picture() {
    if (Image_Sel.contains(Model.Shown_Picture))
        Image_Back->setPixmap(QPixmap::fromImage(Image_Sel.value(Model.Shown_Picture)));
    Overlay->update();
}

// The pixel's colour value decides the hover code, the cursor shape and the picture, so all three
// change together.
void Form_Patient_Endo::Pointer_Move(const QPoint& at) {
    Model.Hover(Module_GDI::Pixel_Color(Picture1, at.x(), at.y()));
    Label1->setText(Model.Hover_Code);
    Image_Move->setCursor(Model.Hand_Pointer ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Show_Picture();
}

void Form_Patient_Endo::Pointer_Down(const QPoint& at, Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        Edit_Tooth(Model.Hover_Code);
    } else if (button == Qt::RightButton) {
        // Keeps a copy, because popup() returns at once and the hover code may change before an
        // entry is chosen.
        Menu_Code = Model.Hover_Code;
        MNU_Fast->popup(Image_Move->mapToGlobal(at));
    }
}

// Each editor gets Model.List1 to work on. A code without an editor, such as one off the teeth,
// returns before a window opens.
void Form_Patient_Endo::Edit_Tooth(const QString& code) {
    std::unique_ptr<Form_Patient_Endo_Editor> editor;
    switch (Endo_Chart::Editor_For(code)) {
        case Endo_Chart::Editor_Kind::One:
            editor = std::make_unique<Form_Patient_Endo_One>(Model.List1, this);
            break;
        case Endo_Chart::Editor_Kind::Premolar:
            editor = std::make_unique<Form_Patient_Endo_Premolar>(Model.List1, this);
            break;
        case Endo_Chart::Editor_Kind::Molar_Up:
            editor = std::make_unique<Form_Patient_Endo_Molar_Up>(Model.List1, this);
            break;
        case Endo_Chart::Editor_Kind::Molar_Down:
            editor = std::make_unique<Form_Patient_Endo_Molar_Down>(Model.List1, this);
            break;
        case Endo_Chart::Editor_Kind::None:
            return;
    }
    // The editor has to know its tooth before exec() starts its modal loop.
    editor->Set_Label_ID(code);
    editor->exec();
    editor.reset();
    // Runs however the editor was closed, as the result of exec() is not looked at; the editor is
    // destroyed first.
    ApplyEndo();
}

void Form_Patient_Endo::Clear_Tooth(const QString& code) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vostrika"),
                    Translate(QStringLiteral("Clear information for this tooth?")),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    // Answering No or closing the box leaves the tooth untouched.
    if (box.exec() != QMessageBox::Yes) return;
    Model.Clear(code);
    Show_Picture();
}

void Form_Patient_Endo::Save() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Chart_Model::Save_Outcome out = Model.Save();
    // The wait cursor is taken off before a message box can appear.
    QApplication::restoreOverrideCursor();
    if (out.Saved) {
        accept();
        return;
    }
    // On failure the window stays open with its data; an empty message means that nothing is
    // reported.
    if (!out.Message.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Vostrika"), out.Message,
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

// Replaces QDialog's own key handling: Enter saves just like the button, Escape closes without
// saving, and other keys do nothing here.
void Form_Patient_Endo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Save();
    }
}
