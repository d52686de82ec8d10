#include "ui_common/form_controls.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTextDocument>
#include <QWheelEvent>
#include <vector>

#include "ui_common/module_arrange.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"
#include "ui_common/module_thumbs.h"
#include "ui_common/ui_state.h"

namespace Module_Fun {

void Load_Theme_Picture(const QString& name, QLabel* control, const QColor& back,
                        bool keep_aspect) {
    if (!control || name.isEmpty()) return;
    const bool sized = control->width() > 0 && control->height() > 0;
    const QImage picture = Module_Theme::Theme_Picture(
        name, sized ? control->width() : -1, sized ? control->height() : -1, back, keep_aspect);
    if (picture.isNull()) return;
    control->setPixmap(QPixmap::fromImage(picture));
}

QString Plain_Tool_Tip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

void Fill_Back(QWidget* control, const QColor& colour) {
    control->setAutoFillBackground(true);
    QPalette p = control->palette();
    p.setColor(QPalette::Window, colour);
    control->setPalette(p);
}

void Att_Thumb_Picture(QLabel* control, const QString& in, const QString& ext, QColor back,
                       int& width, int& height) {
    if (!control) return;
    if (!back.isValid()) back = control->palette().color(control->backgroundRole());
    if (height == -1) height = control->height();
    if (width == -1) width = control->width();
    const Ui_Common_State& ui = Ui_State();
    const QString folder = ui.DB_Folder ? ui.DB_Folder() : QString();
    const QImage picture = Att_Thumb_Image(folder, in, ext, width, height, back);
    control->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

}  // namespace Module_Fun

namespace Module_Arrange {

void Sort_List(QListWidget* list, int order) {
    if (!list) return;
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    std::vector<QListWidgetItem*> items;
    while (list->count() > 0) items.push_back(list->takeItem(0));
    for (int i : Sort_Order(texts, order)) list->addItem(items[static_cast<size_t>(i)]);
}

void Sort_List(QComboBox* combo, int order) {
    if (!combo) return;
    QStringList texts;
    QVariantList data;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
        data << combo->itemData(i);
    }
    const QString current = combo->currentText();
    combo->clear();
    for (int i : Sort_Order(texts, order)) combo->addItem(texts[i], data[i]);
    if (combo->isEditable()) combo->setEditText(current);
}

}  // namespace Module_Arrange

namespace Module_FitPicToPic {

void Fit_Pic_To_Pic(QWidget* source, QWidget* inner, QWidget* frame, bool enlarge, bool flag) {
    Q_UNUSED(flag);
    if (!source || !inner || !frame) return;
    inner->setGeometry(Fit_Rect(source->size(), frame->size(), enlarge));
    inner->update();
}

}  // namespace Module_FitPicToPic

namespace Module_MouseWheel {

namespace {
class Wheel_Filter : public QObject {
  public:
    using QObject::QObject;
    std::function<void()> Up;
    std::function<void()> Down;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta > 0 && Up) Up();
        if (delta < 0 && Down) Down();
        return true;
    }
};
}  // namespace

void Wheel_Start(QWidget* control, std::function<void()> wheel_up,
                 std::function<void()> wheel_down) {
    if (!control) return;
    Wheel_Filter* filter = nullptr;
    for (QObject* child : control->children())
        if (auto* f = dynamic_cast<Wheel_Filter*>(child)) filter = f;
    if (!filter) {
        filter = new Wheel_Filter(control);
        control->installEventFilter(filter);
    }
    filter->Up = std::move(wheel_up);
    filter->Down = std::move(wheel_down);
}

}  // namespace Module_MouseWheel
