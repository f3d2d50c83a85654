// Sending through a real JACK server: every kind of buffer arrives whole,
// to a numbered device and through the MIDI Mapper port, and a long run of
// mixed sends arrives complete and in order while the other core is busy.

#include "display/xg_display.h"
#include "midi/backend/jack_output.h"
#include "midi/backend/midi_system.h"
#include "midi/device_names.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "midi/transport_messages.h"
#include "support/jack_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using testing::JackReceiver;
using testing::JackServer;
using testing::UniqueClientName;

namespace {

std::vector<xg::Bytes> EveryKind() {
    return {
        xg::XgSystemOn(),   // system exclusive
        {0xB0, 0x07, 0x64}, // a three-byte channel message
        {0xFA},             // one real-time byte
        {0xFA, 0xFC},       // two real-time bytes in one buffer
        {0x90, 0x3C, 0x7F}, // note on
        xg::GmSystemOn(),
    };
}

int DeviceNumberOf(xg::OutputPort& port, const QString& name) {
    return static_cast<int>(port.DeviceNames().indexOf(name));
}

// Keeps one core spinning for as long as it lives.
class BusyCore {
public:
    BusyCore()
        : thread_([this] {
              volatile std::uint64_t n = 0;
              while (!stop_) {
                  n = n + 1;
              }
          }) {}
    ~BusyCore() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Passes everything on to a JACK output, but stops its server right after
// a successful open and waits until the client has noticed.
class StopServerAfterOpen final : public xg::OutputPort {
public:
    StopServerAfterOpen(xg::JackOutput& output, JackServer& server)
        : output_(output), server_(server) {}

    bool opened = false;

    QStringList DeviceNames() override { return output_.DeviceNames(); }
    QString MapperName() const override { return output_.MapperName(); }
    bool Open(xg::DeviceNumber device) override {
        opened = output_.Open(device);
        if (opened) {
            server_.Stop();
            const QDeadlineTimer patience(20000);
            while (!output_.ServerGone() && !patience.hasExpired()) {
                QThread::msleep(10);
            }
        }
        return opened;
    }
    bool Send(xg::ByteView bytes) override { return output_.Send(bytes); }
    void Close() override { output_.Close(); }
    QString LastError() const override { return output_.LastError(); }

private:
    xg::JackOutput& output_;
    JackServer& server_;
};

struct LongRun {
    bool complete = false;
    std::uint32_t lateCycles = 0;
    QString report;
};

LongRun SendLongRun(int sends) {
    LongRun run;
    JackReceiver first(UniqueClientName("first"));
    JackReceiver second(UniqueClientName("second"));
    QString error;
    auto output = xg::JackOutput::Connect(UniqueClientName("zunovar"), &error);
    if (!first.IsOpen() || !second.IsOpen() || !output) {
        run.report = QStringLiteral("cannot set up the clients: ") + error;
        return run;
    }
    const int firstDevice = DeviceNumberOf(*output, first.PortName());
    const int secondDevice = DeviceNumberOf(*output, second.PortName());
    if (!first.ConnectFrom(output->MapperName()) || firstDevice < 0 || secondDevice < 0) {
        run.report = QStringLiteral("cannot connect the receivers");
        return run;
    }

    xg::Transmitter transmitter(*output);
    std::vector<xg::Bytes> toFirst;
    std::vector<xg::Bytes> toSecond;
    {
        BusyCore busy;
        for (int i = 0; i < sends; ++i) {
            // Every message carries its number, so order and loss show.
            const auto lo = static_cast<std::uint8_t>(i & 0x7F);
            const auto hi = static_cast<std::uint8_t>((i >> 7) & 0x7F);
            xg::Bytes bytes;
            switch (i % 4) {
            case 0:
                bytes = {0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00, hi, lo, 0xF7};
                break;
            case 1:
                bytes = {0xB0, hi, lo};
                break;
            case 2:
                bytes = {0x90, hi, lo};
                break;
            default:
                bytes = {0xFA, 0xFC};
                break;
            }
            switch ((i / 50) % 3) {
            case 0:
                transmitter.DeviceId = xg::kMidiMapper;
                toFirst.push_back(bytes);
                break;
            case 1:
                transmitter.DeviceId = static_cast<xg::DeviceNumber>(firstDevice);
                toFirst.push_back(bytes);
                break;
            default:
                transmitter.DeviceId = static_cast<xg::DeviceNumber>(secondDevice);
                toSecond.push_back(bytes);
                break;
            }
            transmitter.SendBytes(bytes);
        }
    }
    const auto patience = std::chrono::milliseconds(20000 + sends * 5);
    const auto gotFirst = first.CollectAndLinger(toFirst.size(), patience);
    const auto gotSecond = second.CollectAndLinger(toSecond.size(), patience);
    // Complete means every message, once, in the order sent.
    run.complete = gotFirst == toFirst && gotSecond == toSecond;
    run.lateCycles = first.Xruns();
    run.report = QStringLiteral("%1 of %2 and %3 of %4 messages received; "
                                "late cycles %5, events dropped by the server %6")
                     .arg(gotFirst.size())
                     .arg(toFirst.size())
                     .arg(gotSecond.size())
                     .arg(toSecond.size())
                     .arg(run.lateCycles)
                     .arg(first.LostEvents() + second.LostEvents());
    return run;
}

} // namespace

class JackOutputTest : public QObject {
    Q_OBJECT

    JackServer server_;

private slots:
    void initTestCase() {
        const QString error = server_.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() { server_.Stop(); }

    void everyKindArrivesWholeToANumberedDevice() {
        JackReceiver receiver(UniqueClientName("receiver"));
        QVERIFY(receiver.IsOpen());
        QString error;
        auto output = xg::JackOutput::Connect(UniqueClientName("zunovar"), &error);
        QVERIFY2(output, qPrintable(error));
        const int device = DeviceNumberOf(*output, receiver.PortName());
        QVERIFY2(device >= 0, qPrintable(output->DeviceNames().join(", ")));

        xg::Transmitter transmitter(*output);
        QStringList echoes;
        transmitter.SetEchoSink([&](const QString& text) { echoes << text; });
        transmitter.DeviceId = static_cast<xg::DeviceNumber>(device);
        for (const xg::Bytes& bytes : EveryKind()) {
            transmitter.SendBytes(bytes);
        }

        QCOMPARE(receiver.CollectAndLinger(EveryKind().size(), 5s), EveryKind());
        QCOMPARE(echoes.size(), static_cast<qsizetype>(EveryKind().size()));
    }

    void everyKindArrivesWholeThroughTheMapperPort() {
        JackReceiver receiver(UniqueClientName("receiver"));
        QVERIFY(receiver.IsOpen());
        QString error;
        const QByteArray clientName = UniqueClientName("zunovar");
        auto output = xg::JackOutput::Connect(clientName, &error);
        QVERIFY2(output, qPrintable(error));
        QCOMPARE(output->MapperName(), QString::fromUtf8(clientName) + ":MIDI Mapper");
        // The mapper is not one of the numbered devices.
        QVERIFY(!output->DeviceNames().contains(output->MapperName()));
        QVERIFY(receiver.ConnectFrom(output->MapperName()));

        xg::Transmitter transmitter(*output);
        transmitter.DeviceId = xg::kMidiMapper;
        for (const xg::Bytes& bytes : EveryKind()) {
            transmitter.SendBytes(bytes);
        }

        QCOMPARE(receiver.CollectAndLinger(EveryKind().size(), 5s), EveryKind());
    }

    // The program's own messages, from the picture to the test note, and
    // the device list naming the receiver as it named itself.
    void programMessagesArriveWhole() {
        const QByteArray receiverName = UniqueClientName("module");
        JackReceiver receiver(receiverName);
        QVERIFY(receiver.IsOpen());
        QString error;
        auto output = xg::JackOutput::Connect(UniqueClientName("zunovar"), &error);
        QVERIFY2(output, qPrintable(error));
        const QStringList list = xg::DeviceList(*output);
        QCOMPARE(list.first(), output->MapperName());
        const auto entry = list.indexOf(QString::fromUtf8(receiverName) + ":in");
        QVERIFY2(entry > 0, qPrintable(list.join(", ")));

        display::Picture dots;
        dots.SetDot(0, 0, true);
        dots.SetDot(7, 0, true);
        dots.SetDot(14, 15, true);
        const std::vector<xg::Bytes> messages = {
            display::XgBitmapMessage(dots),
            display::XgLettersMessage(display::Letters(u"Hello\nXG")),
            display::XgEmptyLettersMessage(),
            {0x90, 0x3C, 0x7F},
            {0x90, 0x3C, 0x00},
            xg::ToStartOfSong(false),
            xg::PlaySong(),
            xg::StopSong(),
        };
        xg::Transmitter transmitter(*output);
        transmitter.DeviceId = static_cast<xg::DeviceNumber>(entry - 1);
        for (const xg::Bytes& bytes : messages) {
            transmitter.SendBytes(bytes);
        }
        QCOMPARE(receiver.CollectAndLinger(messages.size(), 5s), messages);
    }

    void deviceBeyondTheListCannotBeOpened() {
        QString error;
        auto output = xg::JackOutput::Connect(UniqueClientName("zunovar"), &error);
        QVERIFY2(output, qPrintable(error));
        xg::Transmitter transmitter(*output);
        QStringList diagnostics;
        bool echoed = false;
        transmitter.SetDiagnosticSink([&](const QString& line) { diagnostics << line; });
        transmitter.SetEchoSink([&](const QString&) { echoed = true; });
        transmitter.DeviceId = static_cast<xg::DeviceNumber>(output->DeviceNames().size());

        transmitter.SendBytes(xg::XgSystemOn());

        QVERIFY(!echoed);
        QCOMPARE(diagnostics.size(), 1);
    }

    // Many mixed sends to two numbered devices and the mapper port, in runs
    // of fifty to one destination, with the other core kept busy.
    //
    // A JACK client that misses its cycle (the server reports it as late)
    // reads its input after the sender has moved on, and JACK itself then
    // drops or repeats events; no sender can prevent that. So when the
    // receivers lost something in a run with late cycles, the run is
    // repeated once and must then arrive whole. A loss without late cycles,
    // or a second loss, fails.
    void longRunArrivesCompleteAndInOrder() {
        const int sends = qEnvironmentVariableIsSet("ZUNOVAR_STRESS_SENDS")
                              ? qEnvironmentVariableIntValue("ZUNOVAR_STRESS_SENDS")
                              : 1000;
        LongRun run = SendLongRun(sends);
        if (!run.complete && run.lateCycles > 0) {
            qWarning("%s; sending the run again", qPrintable(run.report));
            run = SendLongRun(sends);
        }
        QVERIFY2(run.complete, qPrintable(run.report));
    }

    // The device opens, then the server goes away before the bytes are
    // handed over: the send fails, nothing is echoed, one line says why.
    void serverGoneBetweenOpenAndSendIsNotEchoed() {
        const QByteArray saved = qgetenv("JACK_DEFAULT_SERVER");
        JackServer own;
        const QString started = own.Start();
        qputenv("JACK_DEFAULT_SERVER", saved);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        qputenv("JACK_DEFAULT_SERVER", own.Name());
        QString error;
        auto output = xg::JackOutput::Connect(UniqueClientName("zunovar"), &error);
        qputenv("JACK_DEFAULT_SERVER", saved);
        QVERIFY2(output, qPrintable(error));

        StopServerAfterOpen port(*output, own);
        xg::Transmitter transmitter(port);
        QString echo = QStringLiteral("earlier");
        QStringList diagnostics;
        transmitter.SetEchoSink([&](const QString& text) { echo = text; });
        transmitter.SetDiagnosticSink([&](const QString& line) { diagnostics << line; });
        transmitter.DeviceId = xg::kMidiMapper;

        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Failed);

        QVERIFY(port.opened);
        QCOMPARE(echo, QStringLiteral("earlier"));
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY2(diagnostics.first().contains(QStringLiteral("cannot send")) &&
                     diagnostics.first().contains(QStringLiteral("gone away")),
                 qPrintable(diagnostics.first()));
    }

    void midiSystemFallsBackToJackWithoutAlsa() {
        if (QFile::exists(QStringLiteral("/dev/snd/seq"))) {
            QSKIP("this machine has an ALSA sequencer, which comes first");
        }
        JackReceiver receiver(UniqueClientName("receiver"));
        QVERIFY(receiver.IsOpen());
        auto port = xg::OpenMidiSystem(QString::fromUtf8(UniqueClientName("zunovar")));
        QVERIFY(port->DeviceNames().contains(receiver.PortName()));
    }

    void noServerMeansNoClientAndNothingOnStandardError() {
        const QByteArray saved = qgetenv("JACK_DEFAULT_SERVER");
        qputenv("JACK_DEFAULT_SERVER", UniqueClientName("no-such-server"));
        QTemporaryFile capture;
        QVERIFY(capture.open());
        std::fflush(stderr);
        const int savedStderr = dup(STDERR_FILENO);
        dup2(capture.handle(), STDERR_FILENO);

        QString error;
        auto output = xg::JackOutput::Connect(QStringLiteral("zunovar"), &error);

        std::fflush(stderr);
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);
        qputenv("JACK_DEFAULT_SERVER", saved);

        QVERIFY(!output);
        QVERIFY(!error.isEmpty());
        capture.seek(0);
        QCOMPARE(capture.readAll(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(JackOutputTest)
#include "test_jack_output.moc"
