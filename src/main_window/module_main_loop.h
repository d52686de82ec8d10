#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the main window's timers read from the companion agent: the waiting-room file, the
// service status and the version note (the change lines are the patient database's).
// Nothing read here can end the program or start anything: a link from a version note
// only becomes a notification's parameter.
namespace Module_Main_Loop {

// Reads server/waiting.kv1 (decoded); true, with last_text replaced, when it differs from
// last_text. A missing file changes nothing.
bool Waiting_Changed(QString& last_text);

// "server_green" when the per-user value http_status is exactly "200", else "server_red".
QString Http_Status_Picture();

// An update notice made from a version note: its texts of every language and its link,
// so that it reads in whichever language is in effect.
struct Version_Notice {
    // The note's entries as it holds them: a language code, "#" and the stored text; the
    // first is the default.
    QStringList Entries;
    QString Link;  // the download link
    // Decoded, in that language ("" for English), or the note's default.
    QString Text(const QString& lng_code) const;
};
// The notice of a line of server/last_version.kv1 when it names a version newer than
// own_version; nothing for any other line.
std::optional<Version_Notice> Parse_Last_Version(const QString& line, const QString& own_version);

// The update-notice timer: 100 ms until the splash has ended, then 1500 ms until a version
// note was found once, 5000 ms after that.
class Update_Notice {
  public:
    int Interval() const { return Interval_Ms; }
    // One tick; active is false while the main window is hidden or its splash is up.
    // True when a notice was raised (every earlier one of key 5 withdrawn first).
    bool Tick(bool active);

  private:
    int Interval_Ms = 100;
    QString Last_Text;
};

}  // namespace Module_Main_Loop
