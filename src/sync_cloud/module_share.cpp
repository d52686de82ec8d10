/*
 * Turns the service's plain string replies into a Result that a link window can act on. Each
 * create function reports a step through the status sink, makes its blocking request and passes
 * the final reply to one shared check; the attachment path first makes sure the file is on the
 * service. No state is kept between calls.
 */
#include "sync_cloud/module_share.h"

#include <QUrl>

#include "web_client/module_call_server.h"

namespace Module_Share {

namespace {

// A link request's reply: the link unless it begins with the lower-case "error:".
Result Link_Reply(const QString& reply) {
    if (reply.left(6) == QLatin1String("error:")) return {Outcome::Failed, reply};
    return {Outcome::Link, reply};
}

void Tell(const Status_Sink& status, const char* text) {
    // Calling an empty std::function would throw, so a caller may pass no sink.
    if (status) status(QString::fromLatin1(text));
}

}  // namespace

QList<Lifetime> Lifetimes(bool with_once) {
    // "48 hours" stands before "36 hours"; each still sends its own value.
    static const char* const Table[][2] = {
        {"1 hour", "1"},         {"2 hours", "2"},    {"6 hours", "6"},     {"8 hours", "8"},
        {"12 hours", "12"},      {"24 hours", "24"},  {"48 hours", "48"},   {"36 hours", "36"},
        {"72 hours", "72"},      {"one week", "168"}, {"two weeks", "336"}, {"one month", "730"},
        {"for ever", "for_ever"}};
    QList<Lifetime> list;
    // The extra entry moves the others down by one: index 5 is "24 hours" without it and "12
    // hours" with it.
    if (with_once) list.append({QStringLiteral("once"), QStringLiteral("once")});
    for (const auto& row : Table)
        list.append({QString::fromLatin1(row[0]), QString::fromLatin1(row[1])});
    return list;
}

QString Att_Server_Name(const QString& in, const QString& ext) {
    return in + QLatin1Char('.') + ext;
}

Result Create_Att_Link(const QString& server_name, const QString& local_file,
                       const QString& lifetime, const Status_Sink& status) {
    Tell(status, "Checking if the file exists on the server...");
    const QString exists = Module_Call_Server::Att_Check_Exist(server_name);
    if (exists == QLatin1String("no")) {
        Tell(status, "Uploading to server...");
        // Only the reply "0" counts as uploaded; after anything else no link is requested, and the
        // result carries no text.
        if (Module_Call_Server::Upload_Att(local_file, server_name) != QLatin1String("0"))
            return {Outcome::Upload_Failed, {}};
    } else if (exists != QLatin1String("yes")) {
        // The unexpected answer itself becomes the text to show.
        return {Outcome::Failed, exists};
    }
    Tell(status, "Creating link...");
    return Link_Reply(Module_Call_Server::Att_Prepare_Link(server_name, lifetime));
}

Result Create_Upload_Link(const QString& lifetime, const QString& title,
                          const Status_Sink& status) {
    Tell(status, "Creating link...");
    return Link_Reply(Module_Call_Server::Cloud_Storage_Create_Link(lifetime, title));
}

Result Create_Download_Link(const QString& item, const QString& lifetime,
                            const Status_Sink& status) {
    Tell(status, "Creating link...");
    return Link_Reply(Module_Call_Server::Cloud_Storage_Create_Download_Link(item, lifetime));
}

bool Is_Openable_Link(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

}  // namespace Module_Share
