#include "prescriptions/form_presc_common.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/module_lng.h"
#include "ui_common/form_helpers.h"
#include "visits/form_teeth_chart.h"
#include "visits/form_visits_common.h"

namespace Module_Presc_Forms {

namespace {

const char* const English_Property = "english_caption";

class Select_Note_Filter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
    l->setTextFormat(Qt::PlainText);
    l->setProperty(English_Property, QString::fromLatin1(text));
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty(English_Property, QString::fromLatin1(text));
    return b;
}

QCheckBox* Check_Box(QWidget* parent, const char* name, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setProperty(English_Property, QString::fromUtf8(text));
    return c;
}

void Timer_Keys(QDialog* window, QTimer* timer, std::function<void()> enter) {
    Module_Visits::Key_Preview(window, [window, timer, enter](QKeyEvent* e) {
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
    }
}

}  // namespace Module_Presc_Forms
