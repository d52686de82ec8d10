#pragma once

#include <QList>
#include <QStringList>

class QWidget;

// The texts a window shows of its own, as the translation passes see them: its title, the
// text of every label and button, every tool tip, the items of combo and list boxes, group
// box titles, tab captions and tips, the actions of its menus, placeholders and the text of
// boxes the user cannot change, the cells, tips and headers of lists, tables and trees; a
// rich text as it reads. Hidden controls count: they show at some point.
QStringList Shown_Texts(const QWidget* window);

// Each shown text with the name of the control that shows it (or of its nearest named
// owner); with boxes set, also the text standing in every text box but a password's.
struct Shown_Text {
    QString Text;
    QString Control;
};
QList<Shown_Text> Shown_Texts_Of_Controls(const QWidget* window, bool boxes = false);

// The Latin words of a shown text that the program wrote: what is left once the practice's
// own texts (data), addresses, file names, codes holding a digit, placeholders and the texts
// and words kept English are taken out; "" when none.
QString Latin_Words_Left(const QString& text, const QStringList& data = {});
// Every shown text of the window, the text boxes' included, still holding such a word, as
// "text [control: words]", each once.
QStringList Latin_Words_Shown(const QWidget* window, const QStringList& data = {});

// Those of the English texts (shown with English active) that the active vocabulary leaves
// as they are: holding an English word, neither data of the test nor kept English.
QStringList Without_Entry(const QStringList& english_texts, const QStringList& data = {});

// Those shown texts that are still English under the active language: holding an English
// word and no Arabic letter, and neither one of the test's data nor a text the vocabulary
// keeps in English (data/lng_source/keep_english.txt). Each once, in the window's order.
QStringList Left_In_English(const QWidget* window, const QStringList& data = {});
