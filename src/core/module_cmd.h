#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Runs outside tools hidden, with an argument list (never a shell line) and a time-out.
namespace Module_CMD {

constexpr int Default_Timeout_Ms = 120000;

// Everything the tool wrote to standard output and standard error, in order, once its
// output ends; nullopt when nothing could be started. An empty program runs the last one
// given again. With do_events the interface handles its events between pieces of output.
// A tool still running after timeout_ms (the default when not above 0) is ended; what it
// wrote until then is returned.
// stdin_data, when given, is written to the tool's standard input, which is then closed.
std::optional<QString> Run_Command(const QString& program, const QStringList& arguments,
                                   bool do_events, int timeout_ms = Default_Timeout_Ms,
                                   const QByteArray& stdin_data = QByteArray());

// Starts the tool as Run_Command does, but returns at once: done runs from the event loop
// once the tool has ended (or was ended at the time-out), with what Run_Command would have
// returned; the "file or command not found" message is shown as there. The returned object
// is the running tool: deleting it ends the tool, and done never runs then. It deletes
// itself after done. It belongs to the application, so none outlives it.
QPointer<QObject> Start_Command(const QString& program, const QStringList& arguments,
                                int timeout_ms, const QByteArray& stdin_data,
                                std::function<void(const std::optional<QString>& output)> done);

}  // namespace Module_CMD

namespace Module_Fun {
// A plain message box through the hook of the window layer (stderr until one is set).
void Show_Plain_Message(const QString& text);
}  // namespace Module_Fun
