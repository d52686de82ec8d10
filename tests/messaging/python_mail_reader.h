#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>

// Each message as Python's standard email package reads it (/usr/bin/python3, the modern
// policy): one object per message with "senders" (how many From addresses), "name" and
// "address" of the first, "to" (the addresses), "subject", "defects" (the parser's
// complaints about the headers) and "longest" (the longest line, line break excluded).
// An empty array when Python could not be run.
QJsonArray Python_Read_Mails(const QList<QByteArray>& messages);
