#pragma once

#include <QList>
#include <QString>
#include <functional>

// Time-limited links to an attachment or a cloud-storage item, and upload links into the
// cloud storage: the lifetimes offered and the requests that make each link.
namespace Module_Share {

struct Lifetime {
    QString Caption;  // English; shown translated
    QString Value;    // sent unchanged
};
// The lifetimes in their list order; "once" first only for an upload link.
QList<Lifetime> Lifetimes(bool with_once);
// The entry every link window selects when it opens.
inline constexpr int Default_Entry = 5;

// An attachment's name on the service: its IN, ".", its extension.
QString Att_Server_Name(const QString& in, const QString& ext);

enum class Outcome {
    Link,           // Text is the link, as received
    Failed,         // Text is the reply to show
    Upload_Failed,  // the attachment could not be uploaded; the window closes
};
struct Result {
    Outcome Kind = Outcome::Failed;
    QString Text;
};
// Receives each step's English status text before its request blocks.
using Status_Sink = std::function<void(const QString& status)>;

// The attachment's link: uploaded first when the service says "no", straight to the link
// when it says "yes"; any other answer is a failure.
Result Create_Att_Link(const QString& server_name, const QString& local_file,
                       const QString& lifetime, const Status_Sink& status);
// An upload link into the cloud storage under that title (empty allowed).
Result Create_Upload_Link(const QString& lifetime, const QString& title, const Status_Sink& status);
// A download link of the cloud item (its decoded name).
Result Create_Download_Link(const QString& item, const QString& lifetime,
                            const Status_Sink& status);

// True for a link the program hands to the browser: an https address with a host.
bool Is_Openable_Link(const QString& link);

}  // namespace Module_Share
