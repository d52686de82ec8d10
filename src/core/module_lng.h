#pragma once

#include <QLocale>
#include <QString>
#include <functional>

class Class_String_List;

// The active vocabulary: English texts of the program to the current language's texts.
// Language files live in lng/ under the data root; English is built in and has no file.
namespace Module_LNG {

// The translation of the first key equal to the text ignoring case whose translation is
// not empty and keeps every value of the key (%1 ... %9, %Name%); the text unchanged when
// none matches, when it is empty or in English.
QString Translate(const QString& text);
// The English key of a text shown in the active language; the text when none matches.
QString Translate_Back(const QString& text);
// The same two lookups in the vocabulary last loaded, also while translation is off: a user's
// session is reset (English) before the next user's language loads, and until then the
// windows still show the last one, which must go back to English keys first.
QString Translate_Held(const QString& text);
QString Translate_Back_Held(const QString& text);
// A text that English writes as `english` but another language reads as it reads `key`: one
// English word for two actions that language tells apart ("Remove" of what is gone for good
// reads as "Delete"). The translation of `key` where the active language has one, else
// Translate(english); English shows `english`.
QString Translate_As(const QString& key, const QString& english);

// A text holding a count, with the count put in for %1: in English `one` for a count of 1
// and `other` for any other count. In the active language, the entry of `other` followed by
// the form the count takes there, in brackets: "[zero]", "[one]", "[two]", "[few]",
// "[many]" or "[other]" (Count_Form). Only the forms of 0, 1 and 2 may leave out the %1
// (they spell the number out); a negative count whose form spells its number takes the
// "[other]" entry. An entry missing, empty or without a %1 it needs gives the English
// text. Other placeholders of the text (%2 ...) stay for the caller to fill in.
QString Translate_Count(qint64 count, const QString& one, const QString& other);
// The text as it reads of a patient of that gender ("female", "male"): in the active
// language the entry of the text followed by "[female]" for a woman, where the vocabulary
// has one; else Translate of the text.
QString Translate_Gendered(const QString& text, const QString& gender);
// What stands between the items of a list shown in one line: ", ", and the Arabic comma "، "
// in a language written in Arabic letters.
QString List_Separator();
// The form a count takes in the active language, as Translate_Count looks it up. Arabic:
// zero 0, one 1, two 2, few 3-10 (and 103-110 ...), many 11-99 (and 111-199 ...), other
// 100-102, 200-202, 1000 ...; any other language: zero 0, one 1, other the rest.
QString Count_Form(qint64 count);
bool LNG_Is_English();
bool LNG_Right_To_Left();
// Code of the active language in lower case; "en" once English was chosen, "" before.
QString LNG_Code();
// The locale of the active language, for what Qt writes itself (a calendar's month and
// day names): English while English is active, not the system's. A language whose own
// locale writes other digits takes the locale of the same language and names that writes
// 0-9, as every other number the program shows (Arabic: the first such territory Qt
// lists, Libya, with the month and day names of Egypt and the Gulf).
QLocale LNG_Locale();
// Fresh after every change of the vocabulary, the language or its direction: a text worked
// out from translations can be kept while this stays the same.
quint64 LNG_Stamp();

// Loads the language of that code: 0 loaded (or English for "en" and ""), 1 its file has
// a version other than "1", 2 no language file has that code. On 1 and 2 the program is
// left in English, left to right, as if "en" had been chosen. Qt follows: the application
// takes the language's direction, which every window, menu, tool tip, message box, calendar
// and list it opens reads in, and Qt's own texts (file dialogs, standard buttons) the
// translation Qt ships for the language, taken away again for English, one at a time.
int LNG_Load(const QString& code);
// What LNG_Load of that code would give, with nothing loaded: a choice of language can be
// refused before it is stored.
int Language_Available(const QString& code);

// Fills the vocabulary from the text of a "vocabulary" element, after what it holds.
// False when the text could not be taken in full (an entry without "#", or more entries
// than the vocabulary holds); the entries before the faulty one are kept.
bool Parse_Vocabulary(const QString& vocabulary);

// "English (Default)" (in the active language) / "en", then the name and code of every
// language file, in the order of the file names.
void List_Languages(Class_String_List& names, Class_String_List& codes);

// English, left to right (the application's direction too), as at start-up and when the
// current user is cleared. The vocabulary and the code stay, unless empty_vocabulary is set
// (a language change).
void Translation_Off(bool empty_vocabulary);

// The language a user was last loaded in on this computer (the program's settings store),
// else the system's; "" for none. The windows shown before anyone logs in read in it.
QString Last_Language();
// False when it could not be stored.
bool Remember_Language(const QString& code);
// Runs show under Last_Language while no language is in force (before a user is loaded:
// the abnormal-stop report, the account recovery), then puts back what was in force.
void With_Last_Language(const std::function<void()>& show);

}  // namespace Module_LNG
