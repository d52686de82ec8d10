#include "prescriptions/form_presc_common.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/module_lng.h"
#include "ui_common/form_helpers.h"
#include "visits/form_teeth_chart.h"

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

void Translate_Captions(QWidget* window, const QString& caption) {
    Module_Forms::Translate_Window(window, caption);
    for (QLabel* l : window->findChildren<QLabel*>()) {
        const QVariant english = l->property(English_Property);
        if (english.isValid()) l->setText(Module_LNG::Translate(english.toString()));
    }
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        const QVariant english = b->property(English_Property);
        if (english.isValid()) b->setText(Module_LNG::Translate(english.toString()));
    }
}

}  // namespace Module_Presc_Forms
