#pragma once

#include <QStringList>

class QWidget;

// The texts a window shows of its own, as the translation passes see them: its title, the
// text of every label and button, every tool tip, the items of combo and list boxes, group
// box titles, tab captions and the actions of its menus; a rich text as it reads. Hidden
// controls count: they show at some point.
QStringList Shown_Texts(const QWidget* window);

// Those of the English texts (shown with English active) that the active vocabulary leaves
// as they are: holding an English word, neither data of the test nor kept English.
QStringList Without_Entry(const QStringList& english_texts, const QStringList& data = {});

// Those shown texts that are still English under the active language: holding an English
// word and no Arabic letter, and neither one of the test's data nor a text the vocabulary
// keeps in English (data/lng_source/keep_english.txt). Each once, in the window's order.
QStringList Left_In_English(const QWidget* window, const QStringList& data = {});
