#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

#include "temp_data_root.h"
#include "ui_common/form_text.h"

namespace {

void Close_Modal(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

}  // namespace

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
    QObject::connect(timer, &QTimer::timeout, timer, [=]() mutable {
        const auto done = [&] {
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
        if (match) {
            done();
            action(w);
            return;
        }
        if (clock->elapsed() > 15000) {
            ADD_FAILURE() << "no modal window " << wanted.constData() << " appeared";
            gave_up = true;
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
