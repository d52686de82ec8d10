#include "shown_texts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QWidget>
#include <algorithm>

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

template <typename Add>
void Model_Texts(const QAbstractItemModel* m, const QModelIndex& parent, const Add& add) {
    for (int r = 0; r < m->rowCount(parent); ++r)
        for (int c = 0; c < m->columnCount(parent); ++c) {
            const QModelIndex i = m->index(r, c, parent);
            add(m->data(i, Qt::DisplayRole).toString());
            add(As_Read(m->data(i, Qt::ToolTipRole).toString(), Qt::AutoText));
            if (c == 0 && m->hasChildren(i)) Model_Texts(m, i, add);
        }
}

}  // namespace

QList<Shown_Text> Shown_Texts_Of_Controls(const QWidget* window, bool boxes) {
    QList<Shown_Text> out;
    const QWidget* control = window;
    const auto add = [&out, &control](const QString& text) {
        if (text.trimmed().isEmpty()) return;
        // A control without a name of its own (a combo box's list) goes by its owner's.
        const QWidget* named = control;
        while (named->objectName().isEmpty() && named->parentWidget())
            named = named->parentWidget();
        out.append({text.trimmed(), named->objectName()});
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
        control = w;
        if (w != window) add(As_Read(w->toolTip(), Qt::AutoText));
        if (const auto* l = qobject_cast<const QLabel*>(w))
            add(As_Read(l->text(), l->textFormat()));
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) add(b->text());
        if (const auto* g = qobject_cast<const QGroupBox*>(w)) add(g->title());
        if (const auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            add(e->placeholderText());
            // What the program put in a box the user cannot change; with boxes set, also what
            // stands in the others (a hint to type over, a value), passwords aside.
            if (e->isReadOnly() || !e->isEnabled() || (boxes && e->echoMode() == QLineEdit::Normal))
                add(e->text());
        }
        // Lists, tables and trees, with their headers: every cell and its tip.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            if (view->model()) Model_Texts(view->model(), QModelIndex(), add);
        if (const auto* table = qobject_cast<const QTableView*>(w))
            if (const QAbstractItemModel* m = table->model()) {
                if (!table->horizontalHeader()->isHidden())
                    for (int c = 0; c < m->columnCount(); ++c)
                        add(m->headerData(c, Qt::Horizontal).toString());
                if (!table->verticalHeader()->isHidden())
                    for (int r = 0; r < m->rowCount(); ++r)
                        add(m->headerData(r, Qt::Vertical).toString());
            }
        if (const auto* tabs = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) {
                add(tabs->tabText(i));
                add(tabs->tabToolTip(i));
            }
        if (const auto* m = qobject_cast<const QMenu*>(w)) actions(m->actions());
        if (w != window || !w->actions().isEmpty()) actions(w->actions());
    }
    return out;
}

QStringList Shown_Texts(const QWidget* window) {
    QStringList out;
    for (const Shown_Text& t : Shown_Texts_Of_Controls(window)) out << t.Text;
    return out;
}

QString Latin_Words_Left(const QString& text, const QStringList& data) {
    if (Kept_English().contains(text.toLower())) return QString();
    QString rest = text;
    // Addresses, file names and codes (a word run holding a digit) are no words.
    static const QRegularExpression not_words(QStringLiteral(
        "\\S+@\\S+|\\w+://\\S+|[\\w./-]*\\.(?i:png|jpe?g|pdf|kv1|txt|dcm|zip|bmp|html?)\\b|"
        "\\w+(?:\\.\\w+)+|[\\w-]*\\d[\\w-]*|%\\w+%|"
        // time zone names such as America/Argentina/Buenos_Aires
        "\\b[A-Z]\\w+(?:/[A-Z][\\w-]*)+"));
    rest.replace(not_words, QStringLiteral(" "));
    // Texts the practice typed, as whole words, the longest first so that a name inside a
    // note goes with it.
    static QStringList last_data;
    static QRegularExpression typed;
    if (last_data != data || typed.pattern().isEmpty()) {
        last_data = data;
        QStringList sorted = data;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        QStringList parts;
        for (const QString& d : std::as_const(sorted))
            if (d.size() > 1) parts << QRegularExpression::escape(d);
        typed = QRegularExpression(
            parts.isEmpty()
                ? QStringLiteral("(?!)")
                : QStringLiteral("(?<![A-Za-z])(?:%1)(?![A-Za-z])").arg(parts.join('|')),
            QRegularExpression::CaseInsensitiveOption);
    }
    rest.replace(typed, QStringLiteral(" "));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList words;
    for (auto it = word.globalMatch(rest); it.hasNext();) {
        const QString w = it.next().captured();
        if (!Kept_English().contains(w.toLower())) words << w;
    }
    return words.join(QLatin1Char(' '));
}

QStringList Latin_Words_Shown(const QWidget* window, const QStringList& data) {
    QStringList out;
    for (const Shown_Text& t : Shown_Texts_Of_Controls(window, true)) {
        const QString words = Latin_Words_Left(t.Text, data);
        if (words.isEmpty()) continue;
        const QString line = QStringLiteral("%1 [%2: %3]").arg(t.Text, t.Control, words);
        if (!out.contains(line)) out << line;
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
