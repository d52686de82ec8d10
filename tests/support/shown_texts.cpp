#include "shown_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QWidget>

#include "core/module_lng.h"

namespace {

QString As_Read(const QString& text, Qt::TextFormat format) {
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The texts the vocabulary keeps in English, in lower case as the lookup compares them.
const QSet<QString>& Kept_English() {
    static const QSet<QString> kept = [] {
        QSet<QString> out;
        QFile f(QStringLiteral(VOSTRIKA_LNG_SOURCE_DIR "/keep_english.txt"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (!t.isEmpty() && !t.startsWith(QLatin1Char('#'))) out.insert(t.toLower());
        }
        return out;
    }();
    return kept;
}

// A text holding an English word that is neither the test's data nor kept English.
bool Needs_Arabic(const QString& text, const QStringList& data) {
    static const QRegularExpression english_word(QStringLiteral("[A-Za-z]{2}"));
    return text.contains(english_word) && !data.contains(text) &&
           !Kept_English().contains(text.toLower());
}

}  // namespace

QStringList Shown_Texts(const QWidget* window) {
    QStringList out;
    const auto add = [&out](const QString& text) {
        if (!text.trimmed().isEmpty()) out << text.trimmed();
    };
    const auto actions = [&add](const QList<QAction*>& list) {
        for (const QAction* a : list) {
            add(a->text());
            // Without a tip of its own an action gives its text, without "&" and "...".
            QString plain = QString(a->text()).remove(QLatin1Char('&'));
            if (plain.endsWith(QLatin1String("..."))) plain.chop(3);
            if (a->toolTip() != plain.trimmed()) add(a->toolTip());
        }
    };
    add(window->windowTitle());
    QList<QWidget*> controls{const_cast<QWidget*>(window)};
    controls += window->findChildren<QWidget*>();
    for (const QWidget* w : std::as_const(controls)) {
        if (w != window) add(As_Read(w->toolTip(), Qt::AutoText));
        if (const auto* l = qobject_cast<const QLabel*>(w))
            add(As_Read(l->text(), l->textFormat()));
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) add(b->text());
        if (const auto* g = qobject_cast<const QGroupBox*>(w)) add(g->title());
        if (const auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
        if (const auto* list = qobject_cast<const QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i) add(list->item(i)->text());
        if (const auto* tabs = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i));
        if (const auto* m = qobject_cast<const QMenu*>(w)) actions(m->actions());
        if (w != window || !w->actions().isEmpty()) actions(w->actions());
    }
    return out;
}

QStringList Without_Entry(const QStringList& english_texts, const QStringList& data) {
    QStringList out;
    for (const QString& t : english_texts)
        if (Module_LNG::Translate(t) == t && Needs_Arabic(t, data) && !out.contains(t)) out << t;
    return out;
}

QStringList Left_In_English(const QWidget* window, const QStringList& data) {
    static const QRegularExpression arabic_letter(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    QStringList out;
    for (const QString& t : Shown_Texts(window))
        if (!t.contains(arabic_letter) && Needs_Arabic(t, data) && !out.contains(t)) out << t;
    return out;
}
