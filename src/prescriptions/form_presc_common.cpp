/*
 * Builds the captions, buttons and check boxes of the prescription windows and stores each one's
 * English text on the widget itself. Translate_Captions later walks a window's children and
 * translates from that stored text, so it can run again after any language change, and refits the
 * picture buttons to their new captions. Beside these stand message helpers, the wait cursor and
 * the key handling for windows that run on a timer.
 */
#include "prescriptions/form_presc_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/key_preview.h"
#include "visits/form_teeth_chart.h"

namespace Module_Presc_Forms {

namespace {

const char* const English_Property = "english_caption";
// Marks the buttons made by Ok_Button, whose parent is the shape to resize. Fit_Ok_Button leaves
// every other button alone.
const char* const Ok_Property = "ok_button";

class Select_Note_Filter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The selection waits until the current event is over, because a mouse press that brings
        // the focus goes on to place the text cursor and would clear it. With the box as context,
        // the call is dropped if the box is destroyed first.
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QPlainTextEdit*>(watched))
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void Select_All_On_Focus(QWidget* box) {
    if (auto* note = qobject_cast<QPlainTextEdit*>(box)) {
        note->installEventFilter(new Select_Note_Filter(note));
        return;
    }
    Form_Teeth_Chart::Select_All_On_Focus(box);
}

void Message(const QString& title, const QStringList& lines, int icon, int auto_close_ms) {
    Module_Forms::Show_Message(title, lines, icon, auto_close_ms);
}

void Error(const QString& text) {
    Message(QStringLiteral("Error,"), {text}, 2);
}

QLabel* Caption(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text keeps a translation containing markup characters from being rendered as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    l->setProperty(English_Property, QString::fromLatin1(text));
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and would then take Enter.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty(English_Property, QString::fromLatin1(text));
    return b;
}

Module_Users::Picture_Button Ok_Button(QWidget* parent, const char* name, const char* text) {
    Module_Users::Picture_Button b = Module_Users::Make_Picture_Button(
        parent, QString::fromLatin1(name), QStringLiteral("Image_Ok_Up"),
        QStringLiteral("Image_Ok_Down"), QSize(140, 36));
    b.Shape->setObjectName(QStringLiteral("Shape1"));
    b.Label->setText(QString::fromLatin1(text));
    b.Label->setProperty(English_Property, QString::fromLatin1(text));
    b.Label->setProperty(Ok_Property, true);
    const QColor back = b.Shape->palette().color(QPalette::Window);
    for (QLabel* picture : {b.Image_Up, b.Image_Down}) {
        // The picture stretches with the button when a caption widens it.
        picture->setScaledContents(true);
        Module_Fun::Load_Theme_Picture(
            picture == b.Image_Up ? QStringLiteral("ok_up") : QStringLiteral("ok_down"), picture,
            back);
    }
    // Comes last, since it measures the caption and looks for the mark set above.
    Fit_Ok_Button(b.Label);
    return b;
}

void Fit_Ok_Button(QPushButton* label) {
    QWidget* shape = label->parentWidget();
    if (!shape || !label->property(Ok_Property).toBool()) return;
    QFont bold = label->font();
    bold.setBold(true);
    // Measured in bold with 40 pixels to spare and never under 140: a caption 90 pixels wide stays
    // at 140, one of 120 gives 160.
    const int width = std::max(140, QFontMetrics(bold).horizontalAdvance(label->text()) + 40);
    shape->setFixedWidth(width);
    for (QLabel* picture : shape->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        picture->setFixedWidth(width);
}

Loading_Cursor::Loading_Cursor(QWidget* window, bool release_on_show)
    : QObject(window), Release_On_Show(release_on_show) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window->installEventFilter(this);
}

Loading_Cursor::~Loading_Cursor() {
    Done();
}

void Loading_Cursor::Done() {
    // The timer, a hide, the destructor and outside callers can all arrive here. Override cursors
    // form a stack, so a second restore would remove one that somebody else had set.
    if (!Active) return;
    Active = false;
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

bool Loading_Cursor::eventFilter(QObject* watched, QEvent* event) {
    // The zero timer lets the events already waiting run before the cursor changes back.
    if (event->type() == QEvent::Show && Release_On_Show)
        QTimer::singleShot(0, this, [this] { Done(); });
    if (event->type() == QEvent::Hide) Done();
    return QObject::eventFilter(watched, event);
}

QCheckBox* Check_Box(QWidget* parent, const char* name, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setProperty(English_Property, QString::fromUtf8(text));
    return c;
}

void Timer_Keys(QDialog* window, QTimer* timer, std::function<void()> enter) {
    Module_Fun::Key_Preview(window, [window, timer, enter](QWidget*, QKeyEvent* e) {
        // The timer stops before the visibility test, so a key pressed while the window is still
        // hidden also cancels the automatic start.
        if (e->key() != 0) timer->stop();
        if (!window->isVisible()) return false;
        switch (e->key()) {
            case Qt::Key_Escape:
                window->reject();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                enter();
                return true;
            default:
                return false;
        }
    });
}

void Translate_Captions(QWidget* window, const QString& caption) {
    Module_Forms::Translate_Window(window, caption);
    for (QLabel* l : window->findChildren<QLabel*>()) {
        const QVariant english = l->property(English_Property);
        if (english.isValid()) l->setText(Module_LNG::Translate(english.toString()));
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QVariant english = b->property(English_Property);
        if (english.isValid()) b->setText(Module_LNG::Translate(english.toString()));
        // Called for every push button, as unmarked ones return at once.
        if (auto* push = qobject_cast<QPushButton*>(b)) Fit_Ok_Button(push);
    }
}

}  // namespace Module_Presc_Forms
