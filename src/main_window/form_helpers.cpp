#include "main_window/form_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_gdi.h"

namespace Main_Forms {

namespace {

const char* const Key_Property = "lng_key";
const char* const Data_Property = "lng_data";

class Click_Filter : public QObject {
  public:
    Click_Filter(QWidget* widget, std::function<void()> action)
        : QObject(widget), Action(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint()))
            Action();
        return false;
    }

  private:
    std::function<void()> Action;
};

}  // namespace

QLabel* Plain_Label(QWidget* parent, const char* name, const QString& english_key) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    if (!english_key.isEmpty()) {
        label->setProperty(Key_Property, english_key);
        label->setText(Module_LNG::Translate(english_key));
    }
    return label;
}

QLabel* Data_Label(QWidget* parent, const char* name) {
    QLabel* label = Plain_Label(parent, name);
    label->setProperty(Data_Property, true);
    return label;
}

bool Is_Data_Label(const QObject* control) {
    return control->property(Data_Property).toBool();
}

QWidget* Panel(QWidget* parent, const char* name, const QColor& colour) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    Fill(panel, colour);
    return panel;
}

void Fill(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void Set_Text_Colour(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

void On_Click(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new Click_Filter(widget, std::move(action)));
}

void Translate_Labels(QWidget* root) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const QString key = label->property(Key_Property).toString();
        if (!key.isEmpty()) label->setText(Module_LNG::Translate(key));
    }
}

void Load_File_Picture(QLabel* label, const QString& path, const QColor& back) {
    int w = label->width(), h = label->height();
    const QImage picture = Module_GDI::Load_Image_Picture(path, w, h, back, false);
    label->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

QWidget* Picture_Button(QWidget* parent, const char* label_name, const char* image_name,
                        const QString& english_caption, const QString& picture,
                        std::function<void()> action, QLabel** label, QLabel** image) {
    auto* holder = new QWidget(parent);
    holder->setFixedSize(150, 34);
    QLabel* back = Plain_Label(holder, image_name);
    back->setGeometry(0, 0, 150, 34);
    Module_Fun::Load_Theme_Picture(picture, back, parent->palette().color(QPalette::Window));
    QLabel* caption = Plain_Label(holder, label_name, english_caption);
    caption->setGeometry(0, 0, 150, 34);
    caption->setAlignment(Qt::AlignCenter);
    caption->setCursor(Qt::PointingHandCursor);
    // The button pictures are outlines: the caption takes the outline's colour.
    Set_Text_Colour(
        caption, picture == QLatin1String("btn_back") ? QColor(94, 92, 100) : QColor(28, 113, 216));
    On_Click(caption, std::move(action));
    if (label) *label = caption;
    if (image) *image = back;
    return holder;
}

void Busy(bool on) {
    if (on) {
        if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace Main_Forms
