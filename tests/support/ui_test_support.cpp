#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

#include "temp_data_root.h"
#include "ui_common/form_text.h"

namespace {

void Close_Modal(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

// When Qt last painted each window on its screen since the window was last shown, and when a
// layout last moved something in it. Qt paints a window as it hands the window its update
// request, or the window's platform window an expose event, while that is exposed; a picture
// taken of a widget (grab, render) is painted off the screen and is no sign of the window.
class Window_Paints : public QObject {
  public:
    using QObject::QObject;
    // Painted since it was shown, and since its layouts last moved anything.
    bool Painted(const QWidget* window) const {
        return Last_Paint.value(window) > Last_Move.value(window);
    }
    bool Moved_Since_Shown(const QWidget* window) const { return Last_Move.contains(window); }
    void Note_Move(const QWidget* window) { Last_Move.insert(window, ++Clock); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                    Last_Paint.remove(watched);
                    Last_Move.remove(watched);
                }
                break;
            case QEvent::UpdateRequest:
            case QEvent::Expose:
                if (watched->isWidgetType())
                    Note_Paint(static_cast<QWidget*>(watched));
                else if (watched->isWindowType())
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->windowHandle() == watched) Note_Paint(w);
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void Note_Paint(QWidget* window) {
        const QWindow* handle = window->windowHandle();
        if (window->isWindow() && window->isVisible() && window->updatesEnabled() && handle &&
            handle->isExposed())
            Last_Paint.insert(window, ++Clock);
    }
    // A window gone while shown stays listed; shown again, a new one at its place is new.
    QHash<const QObject*, quint64> Last_Paint, Last_Move;
    quint64 Clock = 0;
};

Window_Paints* Paints = nullptr;

// Does the layouts of the window that Qt has still to do, as the requests it posted for them
// would do them: a layout keeps no sign of being out of date but its own activate(). The
// innermost go first, since what they place changes what the layouts around them place.
// Whether that moved or resized anything in the window.
bool Finish_Layouts(QWidget* window) {
    QList<QWidget*> widgets{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window) widgets << w;
    QList<QRect> before;
    for (const QWidget* w : widgets) before << w->geometry();
    bool redone = false;
    for (int pass = 0; pass < 10; ++pass) {
        bool again = false;
        // Children come after their parents in the list.
        for (auto w = widgets.crbegin(); w != widgets.crend(); ++w)
            if ((*w)->layout() && (*w)->isVisible() && (*w)->layout()->activate()) again = true;
        if (!again) break;
        redone = true;
    }
    if (!redone) return false;
    for (qsizetype i = 0; i < widgets.size(); ++i)
        if (widgets[i]->geometry() != before[i]) return true;
    return false;
}

}  // namespace

void Watch_Window_Paints() {
    if (Paints || !qApp) return;
    Paints = new Window_Paints(qApp);
    qApp->installEventFilter(Paints);
}

QString Not_Shown_Whole(QWidget* window) {
    Watch_Window_Paints();
    if (!window || !window->isVisible()) return QStringLiteral("is not shown");
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed()) return QStringLiteral("is not exposed on its screen");
    // What the layouts move is painted anew after them.
    if (Finish_Layouts(window)) Paints->Note_Move(window);
    if (!Paints->Painted(window))
        return Paints->Moved_Since_Shown(window)
                   ? QStringLiteral("has not been painted on its screen since it was laid out")
                   : QStringLiteral("has not been painted on its screen since it was shown");
    return {};
}

namespace {

QList<std::pair<const void*, std::function<bool(const QWidget*)>>>& Awaiting() {
    static QList<std::pair<const void*, std::function<bool(const QWidget*)>>> watchers;
    return watchers;
}

}  // namespace

void Await_Windows(const void* watcher, std::function<bool(const QWidget*)> awaits) {
    Awaiting().append({watcher, std::move(awaits)});
}

void Stop_Awaiting(const void* watcher) {
    Awaiting().removeIf([watcher](const auto& w) { return w.first == watcher; });
}

bool Awaited(const QWidget* window) {
    for (const auto& w : Awaiting())
        if (w.second(window)) return true;
    return false;
}

Shown_Before::Shown_Before() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowModality() == Qt::NonModal) continue;
        Windows.append(w);
        w->installEventFilter(this);
    }
}

bool Shown_Before::Contains(const QWidget* window) const {
    return window && Windows.contains(window);
}

bool Shown_Before::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        Windows.removeAll(static_cast<QWidget*>(watched));
        watched->removeEventFilter(this);
    }
    return false;
}

void When_Modal(std::function<void(QWidget*)> action, const char* class_name) {
    auto* timer = new QTimer(qApp);
    auto* before = new Shown_Before;
    before->setParent(timer);
    auto* clock = new QElapsedTimer;
    clock->start();
    const QByteArray wanted = class_name ? QByteArray(class_name) : QByteArray();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    bool gave_up = false;
    Await_Windows(timer, [wanted, before](const QWidget* w) {
        return (wanted.isEmpty() || w->inherits(wanted)) && !before->Contains(w);
    });
    QObject::connect(timer, &QTimer::timeout, timer, [=]() mutable {
        const auto done = [&] {
            Stop_Awaiting(timer);
            timer->stop();
            timer->deleteLater();
            delete clock;
        };
        QWidget* w = QApplication::activeModalWidget();
        const bool match = w && w->isVisible() && (wanted.isEmpty() || w->inherits(wanted)) &&
                           !before->Contains(w);
        if (gave_up) {
            // The window came too late for the test, which has failed already: it must not
            // keep the test waiting on it. Another test's windows are not this driver's.
            if (::testing::UnitTest::GetInstance()->current_test_info() != test) return done();
            if (match) Close_Modal(w);
            return;
        }
        const QString unseen = match ? Not_Shown_Whole(w) : QString();
        if (match && unseen.isEmpty()) {
            done();
            action(w);
            return;
        }
        if (clock->elapsed() > 15000) {
            if (match)
                ADD_FAILURE() << "the modal window " << w->metaObject()->className() << " "
                              << unseen.toStdString() << " (15 s)";
            else
                ADD_FAILURE() << "no modal window " << wanted.constData() << " appeared";
            gave_up = true;
            Stop_Awaiting(timer);
            // Whatever waits for the window is closed too, the topmost first, so each
            // waiting caller returns and the test ends with its failure.
            for (QWidget* open = w; open && open->isVisible();
                 open = QApplication::activeModalWidget()) {
                Close_Modal(open);
                if (QApplication::activeModalWidget() == open) break;
            }
        }
    });
    timer->start(10);
}

void Accept_File_Dialog(QWidget* dialog, const QString& path) {
    auto* d = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(d, nullptr);
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    static_cast<QDialog*>(d)->accept();  // protected in QFileDialog
    if (d->isVisible()) {
        ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
        d->reject();
    }
}

void Add_In_Next_Text_Editor(const QString& added, QString& opened) {
    When_Modal(
        [added, &opened](QWidget* w) {
            auto* editor = static_cast<Form_Text*>(w);
            opened = editor->Text1->toPlainText();
            editor->Text1->moveCursor(QTextCursor::End);
            editor->Text1->insertPlainText(added);
            editor->Label_Ok->click();
        },
        "Form_Text");
}

bool Wait_Until(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

QString Builtin_Theme_Folder() {
    return qEnvironmentVariable("VOSTRIKA_TEST_DATA") + QStringLiteral("/theme/0");
}

void Install_Shipped(const Temp_Data_Root& root, const QString& folder) {
    const QDir from(qEnvironmentVariable("VOSTRIKA_TEST_DATA") + QLatin1Char('/') + folder);
    const QString to = root.File(folder);
    QDir().mkpath(to);
    for (const QString& f : from.entryList(QDir::Files))
        QFile::copy(from.filePath(f), to + "/" + f);
}

void Install_Builtin_Theme(const Temp_Data_Root& root) {
    Install_Shipped(root, QStringLiteral("theme/0"));
}

namespace {

QString Save_Shot(const QPixmap& shot, const QString& name) {
    // Beside the test program: <build>/tests/<folder>/screenshots.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    shot.save(path);
    return path;
}

}  // namespace

QString Save_Screenshot(QWidget* widget, const QString& name) {
    return Save_Shot(widget->grab(), name);
}

namespace {

// The tip label a pause at pos over the widget brings up, or nullptr.
QLabel* Tip_Label(QWidget* widget, const QPoint& pos) {
    // A tip Qt hides fades out for a while: it must not pass for this one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label")) w->hide();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<QLabel*>(w);
        if (tip && w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) return tip;
    }
    return nullptr;
}

QWidget* Topmost(QWidget* window, const QPoint& pos) {
    QWidget* top = window->childAt(pos);
    return top ? top : window;
}

}  // namespace

QString Shown_Tool_Tip(QWidget* widget, const QPoint& pos) {
    if (QLabel* tip = Tip_Label(widget, pos)) {
        const QString text = tip->text();
        const bool rich = tip->textFormat() == Qt::RichText ||
                          (tip->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QToolTip::hideText();
        return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    }
    return {};
}

QString Shown_Tool_Tip_At(QWidget* window, const QPoint& pos) {
    QWidget* top = Topmost(window, pos);
    return Shown_Tool_Tip(top, top->mapFrom(window, pos));
}

QString Save_Screenshot_With_Tip(QWidget* window, const QPoint& pos, const QString& name) {
    QWidget* top = Topmost(window, pos);
    QLabel* tip = Tip_Label(top, top->mapFrom(window, pos));
    const QPixmap own = window->grab();
    if (!tip) return Save_Shot(own, name);
    // The picture grows to hold a tip that stands out of the window.
    const QRect window_box(QPoint(), own.size());
    const QRect tip_box(tip->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()), tip->size());
    const QRect all = window_box | tip_box;
    QPixmap shot(all.size());
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawPixmap(-all.topLeft(), own);
    painter.drawPixmap(tip_box.topLeft() - all.topLeft(), tip->grab());
    painter.end();
    tip->hide();
    return Save_Shot(shot, name);
}

QString Fitted_Fault(QLabel* label, const QString& whole) {
    QWidget* window = label->window();
    const QPoint middle = label->mapTo(window, label->rect().center());
    const QString tip = Shown_Tool_Tip_At(window, middle);
    const int room = label->contentsRect().width();
    if (label->text() == whole) {
        if (label->fontMetrics().horizontalAdvance(whole) > room)
            return QStringLiteral("whole, wider than its box");
        if (label->toolTip().isEmpty()) return {};
        return QStringLiteral("whole, with the tip \"%1\"").arg(tip);
    }
    const QString cut = label->fontMetrics().elidedText(whole, Qt::ElideRight, room);
    if (label->text() != cut) return QStringLiteral("shows \"%1\"").arg(label->text());
    if (tip != whole) return QStringLiteral("cut, its tip \"%1\"").arg(tip);
    return {};
}

namespace Long_Names {

QString Sixty_Name() {
    return QStringList{Sixty[0], Sixty[1], Sixty[2]}.join(u' ');
}

QString Two_Hundred() {
    QString name;
    const QString parts[] = {QString::fromUtf8("عبد الرحمن"), QStringLiteral("Featherstonehaugh"),
                             QString::fromUtf8("آل محمد بن"), QStringLiteral("O'Brien-Smith")};
    for (int i = 0; name.size() < 200; ++i) name += parts[i % 4] + u' ';
    name.truncate(200);
    // Stored names are trimmed.
    if (name.back().isSpace()) name.back() = u'x';
    return name;
}

}  // namespace Long_Names
