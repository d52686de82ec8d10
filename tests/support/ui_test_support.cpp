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
#include <QPixmap>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

#include "temp_data_root.h"

void When_Modal(std::function<void(QWidget*)> action, const char* class_name) {
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    const QByteArray wanted = class_name ? QByteArray(class_name) : QByteArray();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, wanted, action] {
        QWidget* w = QApplication::activeModalWidget();
        const bool match = w && w->isVisible() && (wanted.isEmpty() || w->inherits(wanted));
        if (match) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            action(w);
            return;
        }
        if (clock->elapsed() > 15000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "no modal window " << wanted.constData() << " appeared";
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
    });
    timer->start(10);
}

void Type_File_Name(QFileDialog* dialog, const QString& path) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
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

QString Save_Screenshot(QWidget* widget, const QString& name) {
    // Beside the test program: <build>/tests/<folder>/screenshots.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

QString Shown_Tool_Tip(QWidget* widget, const QPoint& pos) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<QLabel*>(w);
        if (!tip || w->objectName() != QLatin1String("qtooltip_label") || !w->isVisible()) continue;
        const QString text = tip->text();
        const bool rich = tip->textFormat() == Qt::RichText ||
                          (tip->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QToolTip::hideText();
        return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    }
    return {};
}
