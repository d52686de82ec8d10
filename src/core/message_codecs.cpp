#include "core/message_codecs.h"

#include <QStringList>

#include "core/module_base64.h"

namespace Module_Messages {

using Module_Base64::Base64_Decode;
using Module_Base64::Base64_Encode;

std::vector<Message_Template> Decode_Templates(const QString& value, bool keep_untitled) {
    std::vector<Message_Template> out;
    if (value.isEmpty()) return out;
    for (const QString& item : value.split(QLatin1Char('#'))) {
        if (item.isEmpty()) continue;
        const QStringList parts = item.split(QLatin1Char(';'));
        const QString title = Base64_Decode(parts[0]);
        if (title.isEmpty() && !keep_untitled) continue;
        out.push_back({title, Base64_Decode(parts.value(1))});
    }
    return out;
}

QString Encode_Templates(const std::vector<Message_Template>& templates) {
    QStringList items;
    for (const Message_Template& t : templates)
        items += Base64_Encode(t.Title, false) + QLatin1Char(';') + Base64_Encode(t.Text, false);
    return items.join(QLatin1Char('#'));
}

Auto_Messages Decode_Auto(const QString& value) {
    const QStringList fields = value.split(QLatin1Char(';'));
    Auto_Messages out;
    out.Enabled = fields.value(0) == QLatin1String("1");
    for (int i = 0; i < 5; ++i) out.Texts[size_t(i)] = Base64_Decode(fields.value(i + 1));
    return out;
}

QString Encode_Auto(const Auto_Messages& messages) {
    QString out = messages.Enabled ? QStringLiteral("1") : QStringLiteral("0");
    for (const QString& text : messages.Texts) out += QLatin1Char(';') + Base64_Encode(text, false);
    return out;
}

}  // namespace Module_Messages
