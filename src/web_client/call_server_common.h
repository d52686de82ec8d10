#pragma once

#include <QString>

// Shared pieces of the endpoint wrappers; not for callers outside the web client.
namespace Module_Call_Server {

extern const QString Error_No_Internet;  // "error: no internet connection"
extern const QString Error_Empty;        // "error: empty response"
// A reply the endpoint never gives on success; used where acting on it would delete or
// overwrite something.
extern const QString Error_Unexpected;  // "error: unexpected response"

// The base address followed by the service folder "ServerFunctions/2_post/".
QString Service_Address();
// The base address with its trailing "/".
QString Server_Address();

// The query text of one request: the page, then each key "=" its form-encoded value,
// joined by "?" for the first pair and "&" after it.
class Query {
  public:
    explicit Query(const QString& page) : Text(page) {}
    Query& Add(const QString& key, const QString& value);
    // vostid and pw (the upload password), the first keys of every account-bound page.
    Query& Account();
    QString Text;

  private:
    bool First = true;
};

struct Reply {
    QString Status;
    QString Body;
};
Reply Send(const Query& query);

// "error: " and the status for a status other than "200", empty_text for an empty body,
// the body otherwise (the service's own "error:" texts included).
QString Standard_Answer(const Reply& reply, const QString& empty_text = Error_Empty);
// Probe, request, standard answer; offline gives "error: no internet connection".
QString Standard_Call(const Query& query);

// The UploadUserInfo.php request, and its answer as Upload_User_Info gives it.
Reply Send_User_Info(const QString& type, const QString& text);
QString User_Info_Answer(const Reply& reply);

bool Is_Error(const QString& text);  // begins with "error:"
// Only Base64 characters (standard alphabet) and white space; "#" too when allowed.
bool Is_Base64_Text(const QString& text, bool allow_hash);

}  // namespace Module_Call_Server
