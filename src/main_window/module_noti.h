#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "core/class_my_list.h"

// Composes a notice's text in the language in effect when it is called.
using Noti_Composer = std::function<QString()>;

// The notifications of the main window, in memory only, in order of addition; the same
// index of every list is the same entry (State().Slot<Noti_State>()).
struct Noti_State {
    Class_My_List Noti_ID, Noti_Key, Noti_Text, Noti_Icon, Noti_Color, Noti_Kind, Noti_Param;
    // What composes each entry's text again (one per entry, like the lists above); empty
    // for a text kept as it was given (a message from the agent) or one its source raises
    // again (the database's).
    QList<Noti_Composer> Noti_Compose;
    // "yyyy/mm/dd hh:mm:ss" of the last addition or update; "" at start.
    QString Noti_Stamp;
    // Fresh at every addition or update (Fresh_Stamp), also for two in the same second of
    // Noti_Stamp: the panel is drawn again when it moves. 0 at start.
    quint64 Noti_Change = 0;
    // The main window's loading overlay: shows the English status text translated, with
    // the hourglass. Empty without a window.
    std::function<void(const QString& english)> Show_Status;
};

namespace Module_Noti {

Noti_State& Noti();

// The start-up backup's notice; the update notice is key 5.
constexpr int Backup_Key = 8;

int Noti_Count();
// Adds an entry, or (unless always_add) updates the first one of the key in place: it
// keeps its id, key, kind and position and takes the new text, icon, colour and parameter.
void Noti_Add(int key, const QString& text, const QString& icon, const QString& colour,
              const QString& kind, const QString& param, bool always_add);
// The same with the text composed now, and again by Noti_Compose_Again.
void Noti_Add_Composed(int key, const Noti_Composer& compose, const QString& icon,
                       const QString& colour, const QString& kind, const QString& param,
                       bool always_add);
// After a change of language: every entry that can be composed reads in the language in
// effect, and the entries stand in the order a start raises them. The database's (keys 4
// and 7, raised when the login opens it) come first, then the start-up backup's (once the
// splash has gone), then the update notice (1.6 s after that), then the rest, messages
// from the agent, as they came; each keeps its id.
void Noti_Compose_Again();
// Removes the first entry of the key: 0, or -1 when there is none.
int Noti_Remove(int key);
void Noti_Remove_Key(int key);
// Index of the entry with that id; -1 when none has it.
int Noti_Index_Of(const QString& id);

// What opening an entry leaves for the main window to show.
enum class Noti_Action { None, Server_Notes, Lab_Orders };
// Acts on the entry with that id by its kind: "6" opens its parameter as a link, only an
// http or https one; "8" withdraws every entry of key 4 first. Nothing a notification
// carries ends the program ("7" opens nothing).
Noti_Action Noti_Open(const QString& id);

// After a database was opened: laboratory work to send or overdue and patients to call, as
// key-4 entries (the user's switches and day counts, counted to today); the laboratory entry
// first.
void Noti_Analyse_DB(const QDate& today = QDate::currentDate());
// One key-7 entry while any patient has a server note the user has not seen.
void Noti_Add_Server_Notes();

}  // namespace Module_Noti
