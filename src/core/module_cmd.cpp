#include "core/module_cmd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>
#include <cstdio>

#include "core/app_state.h"
#include "core/module_io.h"

namespace Module_Fun {
void Show_Plain_Message(const QString& text) {
    App_State& st = State();
    if (st.Plain_Message) {
        st.Plain_Message(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}
}  // namespace Module_Fun

namespace Module_CMD {

namespace {
struct CMD_State {
    QString Program;
    QStringList Arguments;
};
constexpr qint64 Piece = 256;
}  // namespace

std::optional<QString> Run_Command(const QString& program, const QStringList& arguments,
                                   bool do_events, int timeout_ms, const QByteArray& stdin_data) {
    CMD_State& remembered = State().Slot<CMD_State>();
    if (!program.isEmpty()) {
        remembered.Program = program;
        remembered.Arguments = arguments;
    }
    if (remembered.Program.isEmpty()) {
        Module_Fun::Show_Plain_Message(QStringLiteral("command line empty"));
        return std::nullopt;
    }

    // A local process object per call, so a nested call from an event handler never
    // touches the output of the call it interrupted.
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(remembered.Program, remembered.Arguments, QIODevice::ReadWrite);
    if (!proc.waitForStarted(10000)) {
        Module_Fun::Show_Plain_Message(QStringLiteral("file or command not found"));
        return std::nullopt;
    }
    if (!stdin_data.isEmpty()) proc.write(stdin_data);
    proc.closeWriteChannel();

    QByteArray output;
    const QDeadlineTimer deadline(timeout_ms > 0 ? timeout_ms : Default_Timeout_Ms);
    // Wait in short steps so the time-out and, when asked, the interface are both served.
    const int step = do_events ? 20 : 100;
    for (;;) {
        while (proc.bytesAvailable() > 0) {
            output += proc.read(Piece);
            if (do_events) QCoreApplication::processEvents();
        }
        if (proc.state() == QProcess::NotRunning) break;
        if (deadline.hasExpired()) {
            // A hung tool is ended; what it wrote until then still counts.
            proc.kill();
            proc.waitForFinished(5000);
            output += proc.readAll();
            break;
        }
        proc.waitForReadyRead(int(qMin<qint64>(step, qMax<qint64>(1, deadline.remainingTime()))));
        if (do_events) QCoreApplication::processEvents();
    }
    if (do_events) QCoreApplication::processEvents();
    return Module_IO::From_File_Bytes(output);
}

namespace {

// One tool started without waiting: its output gathered as it comes, ended at its time-out.
class Background_Command : public QObject {
  public:
    Background_Command(int timeout_ms,
                       std::function<void(const std::optional<QString>& output)> done)
        : QObject(QCoreApplication::instance()), Done(std::move(done)) {
        Proc.setProcessChannelMode(QProcess::MergedChannels);
        Timer.setSingleShot(true);
        Timer.setInterval(timeout_ms > 0 ? timeout_ms : Default_Timeout_Ms);
        connect(&Proc, &QProcess::readyRead, this, [this] { Output += Proc.readAll(); });
        connect(&Proc, &QProcess::finished, this, [this] {
            Output += Proc.readAll();
            Finish(Module_IO::From_File_Bytes(Output));
        });
        connect(&Proc, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) return;
            Module_Fun::Show_Plain_Message(QStringLiteral("file or command not found"));
            Finish(std::nullopt);
        });
        // A hung tool is ended; what it wrote until then still counts (finished follows).
        connect(&Timer, &QTimer::timeout, this, [this] { Proc.kill(); });
    }
    ~Background_Command() override {
        // Ended from outside: the tool goes, and no one is told.
        Proc.disconnect(this);
        if (Proc.state() != QProcess::NotRunning) {
            Proc.kill();
            Proc.waitForFinished(5000);
        }
    }
    void Start(const QString& program, const QStringList& arguments, const QByteArray& input) {
        Timer.start();
        Proc.start(program, arguments, QIODevice::ReadWrite);
        if (!input.isEmpty()) Proc.write(input);
        Proc.closeWriteChannel();
    }

  private:
    void Finish(const std::optional<QString>& output) {
        if (Finished) return;
        Finished = true;
        Timer.stop();
        // Always from the event loop, also when the start failed at once.
        QTimer::singleShot(0, this, [this, output] {
            deleteLater();
            if (Done) Done(output);
        });
    }
    QProcess Proc;
    QTimer Timer;
    QByteArray Output;
    bool Finished = false;
    std::function<void(const std::optional<QString>& output)> Done;
};

}  // namespace

QPointer<QObject> Start_Command(const QString& program, const QStringList& arguments,
                                int timeout_ms, const QByteArray& stdin_data,
                                std::function<void(const std::optional<QString>& output)> done) {
    auto* run = new Background_Command(timeout_ms, std::move(done));
    QPointer<QObject> handle(run);
    run->Start(program, arguments, stdin_data);
    return handle;
}

}  // namespace Module_CMD
