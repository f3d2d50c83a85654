// SPDX-License-Identifier: GPL-3.0-or-later
// Sending through a real JACK server: the cases every backend must pass
// (every kind of buffer arrives whole, to a numbered device and through the
// MIDI Mapper port, and a long run of mixed sends arrives complete and in
// order while the other core is busy), and those only JACK has.

#include "midi/backend/jack_output.h"
#include "midi/backend/midi_system.h"
#include "midi/split_messages.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "midi/transport_messages.h"
#include "support/byte_text.h"
#include "support/jack_server.h"
#include "support/output_port_contract.h"
#include "support/stderr_capture.h"
#include "support/transmitter_events.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <memory>

using namespace std::chrono_literals;
using testing::JackReceiver;
using testing::JackServer;
using testing::UniqueClientName;

namespace {

// A JACK client with one MIDI input port, as the contract sees it: each
// MIDI message arrives as an event of its own, shown in hexadecimal, so a
// buffer of two real-time bytes shows as two.
class JackContractReceiver final : public testing::ContractReceiver {
public:
    explicit JackContractReceiver(const char* stem)
        : name_(UniqueClientName(stem)), receiver_(name_) {}

    bool IsOpen() const { return receiver_.IsOpen(); }

    // Listed as the receiver named itself.
    bool IsListedAs(const QString& entry) const override {
        return entry == QString::fromUtf8(name_) + QStringLiteral(":in");
    }
    QString RouteFrom(xg::OutputPort& output) override {
        return receiver_.ConnectFrom(output.MapperName())
                   ? QString()
                   : QStringLiteral("cannot connect ") + output.MapperName();
    }
    QStringList Arrivals(const std::vector<xg::Bytes>& expected,
                         std::chrono::milliseconds patience) override {
        return Shown(
            receiver_.CollectAndLinger(static_cast<std::size_t>(Shown(expected).size()), patience));
    }
    QStringList Shown(const std::vector<xg::Bytes>& messages) const override {
        QStringList shown;
        for (const xg::Bytes& buffer : messages) {
            for (const xg::Bytes& bytes : xg::SplitMessages(buffer)) {
                shown << QString::fromLatin1(testing::Raw(bytes).toHex(' ').toUpper());
            }
        }
        return shown;
    }
    // Cycles the server ran late: the client then reads its input after
    // the sender has moved on, and JACK drops or repeats events.
    int CountedLosses() const override { return static_cast<int>(receiver_.Xruns()); }
    QString LossReport() const override {
        return QStringLiteral("late cycles %1, events dropped by the server %2")
            .arg(receiver_.Xruns())
            .arg(receiver_.LostEvents());
    }

private:
    QByteArray name_;
    JackReceiver receiver_;
};

// Ports and receivers on the test's server; JACK has no listener on a
// port other than a connection to it.
class JackBench final : public testing::ContractBench {
public:
    std::unique_ptr<xg::OutputPort> Connect(const QString& clientName, QString* error) override {
        return xg::JackOutput::Connect(clientName, error);
    }
    std::unique_ptr<testing::ContractReceiver> Receiver(int which, QString* error) override {
        auto receiver = std::make_unique<JackContractReceiver>(which == 0 ? "first" : "second");
        if (!receiver->IsOpen()) {
            *error = QStringLiteral("cannot open a JACK receiver");
            return nullptr;
        }
        return receiver;
    }
    std::vector<std::unique_ptr<testing::ContractReceiver>> MapperListeners(xg::OutputPort&,
                                                                            QString*) override {
        return {};
    }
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
    xg::PortError LastError() const override { return output_.LastError(); }

private:
    xg::JackOutput& output_;
    JackServer& server_;
};

} // namespace

// The backend contract (support/output_port_contract.h) against JACK, and
// what only JACK has: its server going away, the fallback to it without
// ALSA, and no server at all.
class JackOutputTest : public testing::OutputPortContract {
    Q_OBJECT

    JackServer server_;
    JackBench bench_;

protected:
    testing::ContractBench& Bench() override { return bench_; }

private slots:
    void initTestCase() {
        const QString error = server_.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() { server_.Stop(); }

    // "To start" while stopped is two real-time bytes in one buffer: they
    // arrive as two events at the same frame, in order, and the next send
    // at a later frame.
    void eachMessageOfABufferIsAnEventAtOneFrame() {
        JackReceiver receiver(UniqueClientName("receiver"));
        QVERIFY(receiver.IsOpen());
        QString error;
        auto output =
            xg::JackOutput::Connect(QString::fromUtf8(UniqueClientName("zunovar")), &error);
        QVERIFY2(output, qPrintable(error));
        QVERIFY(receiver.ConnectFrom(output->MapperName()));
        QVERIFY(output->Open(xg::kMidiMapper));

        QVERIFY(output->Send(xg::ToStartOfSong(false)));
        QVERIFY(output->Send(xg::Bytes{0xB0, 0x07, 0x64}));
        QVERIFY(output->Drain());

        const std::vector<xg::Bytes> events = receiver.CollectAndLinger(3, 5s);
        QCOMPARE(events, (std::vector<xg::Bytes>{{0xFA}, {0xFC}, {0xB0, 0x07, 0x64}}));
        const std::vector<std::uint32_t>& frames = receiver.FrameTimes();
        QCOMPARE(frames.at(0), frames.at(1));
        QVERIFY(frames.at(2) != frames.at(1));
    }

    // The device opens, then the server goes away before the bytes are
    // handed over: the send fails, nothing is echoed, one line says why.
    void serverGoneBetweenOpenAndSendIsNotEchoed() {
        JackServer own;
        const QString started = own.Start(JackServer::AsDefault::No);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QString error;
        std::unique_ptr<xg::JackOutput> output;
        {
            const testing::DefaultJackServer onOwn(own.Name());
            output = xg::JackOutput::Connect(UniqueClientName("zunovar"), &error);
        }
        QVERIFY2(output, qPrintable(error));

        StopServerAfterOpen port(*output, own);
        xg::Transmitter transmitter(port);
        QString echo = QStringLiteral("earlier");
        QStringList diagnostics;
        testing::OnEcho(transmitter, [&](const QString& text) { echo = text; });
        testing::OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
        transmitter.SetDevice(xg::kMidiMapper);

        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Failed);

        QVERIFY(port.opened);
        QCOMPARE(echo, QStringLiteral("earlier"));
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY2(diagnostics.first().contains(QStringLiteral("cannot send")) &&
                     diagnostics.first().contains(QStringLiteral("gone away")),
                 qPrintable(diagnostics.first()));
        QCOMPARE(output->LastError().kind, xg::PortError::Kind::ServerGone);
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
        const testing::DefaultJackServer none(UniqueClientName("no-such-server"));
        testing::StderrCapture capture;
        QVERIFY(capture.IsCapturing());

        QString error;
        auto output = xg::JackOutput::Connect(QStringLiteral("zunovar"), &error);

        const QByteArray written = capture.Bytes();

        QVERIFY(!output);
        QVERIFY(!error.isEmpty());
        QCOMPARE(written, QByteArray());
    }
};

QTEST_GUILESS_MAIN(JackOutputTest)
#include "test_jack_output.moc"
