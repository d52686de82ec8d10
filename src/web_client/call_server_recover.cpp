#include "core/module_base64.h"
#include "web_client/call_server_common.h"
#include "web_client/module_call_server.h"

namespace Module_Call_Server {

namespace {

Query Recover_Query(const QString& page, const QString& email, const QString& auth) {
    Query q(QStringLiteral("recover/") + page);
    q.Add(QStringLiteral("email"), Module_Base64::Base64_Encode(email, true))
        .Add(QStringLiteral("auth"), auth);
    return q;
}

}  // namespace

QString Recover_Request(const QString& page, const QString& email, const QString& auth) {
    return Standard_Answer(Send(Recover_Query(page, email, auth)));
}

QString Recover_Request(const QString& page, const QString& email, const QString& auth,
                        const QString& pin) {
    return Standard_Answer(Send(Recover_Query(page, email, auth).Add(QStringLiteral("pin"), pin)));
}

}  // namespace Module_Call_Server
