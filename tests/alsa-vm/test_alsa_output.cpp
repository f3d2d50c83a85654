// SPDX-License-Identifier: GPL-3.0-or-later
// Sending through a real kernel ALSA sequencer (run inside the test
// machine: tests/alsa-vm/run) to receivers that are not ours, aseqdump for
// the events and amidi for the raw bytes of a virtual MIDI card: the cases
// every backend must pass (support/output_port_contract.h: every kind of
// buffer arrives whole to a numbered device and through the MIDI Mapper
// port, a long run of mixed sends arrives complete and in order while the
// other CPU is busy), and those only ALSA has: the kernel's Midi Through, a
// flood of pictures, receivers that stop reading or go away, a card
// unplugged, devices renumbered.

#include "alsa_tools.h"

#include "display/xg_display.h"
#include "midi/backend/alsa_output.h"
#include "midi/device_choice.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "support/output_port_contract.h"
#include "support/transmitter_events.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using alsavm::Hex;
using alsavm::Joined;
using alsavm::RawMidiIn;
using alsavm::SeqDump;

namespace {

QString UniqueClientName(const char* stem) {
    static int counter = 0;
    return QStringLiteral("%1%2_%3")
        .arg(QLatin1String(stem))
        .arg(QCoreApplication::applicationPid())
        .arg(counter++);
}

QStringList EventsOf(const std::vector<xg::Bytes>& messages) {
    QStringList events;
    for (const xg::Bytes& bytes : messages) {
        events << alsavm::SeqDumpEvents(bytes);
    }
    return events;
}

// The numbered device whose name ends in the sequencer address
// ("client:port"), as the backend lists it; -1 when it is not listed.
int DeviceNumberOf(xg::OutputPort& port, const QString& address) {
    const QStringList names = port.DeviceNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).endsWith(QLatin1Char(' ') + address)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The client part of a port's display name, "client:port".
QString ClientOf(const QString& portName) {
    return portName.section(QLatin1Char(':'), 0, 0);
}

// Routes the output's MIDI Mapper port to a sequencer address with
// aconnect, as a user does, and waits until the sequencer shows it.
QString RouteMapper(xg::OutputPort& output, const QString& to) {
    const QString mapper = alsavm::PortAddress(ClientOf(output.MapperName()),
                                               QString::fromLatin1(xg::kMapperPortName));
    if (mapper.isEmpty()) {
        return QStringLiteral("no mapper port: ") + alsavm::SequencerClients();
    }
    if (QString error = alsavm::RunTool(QStringLiteral("aconnect"), {output.MapperName(), to});
        !error.isEmpty()) {
        return error;
    }
    return alsavm::WaitForConnection(mapper, to, 10s)
               ? QString()
               : QStringLiteral("the sequencer does not show %1 connected to %2").arg(mapper, to);
}

// The virtual card's port, read by amidi as one raw byte stream: shown in
// hexadecimal, the messages back to back.
class CardReceiver final : public testing::ContractReceiver {
public:
    CardReceiver(int card, QString address)
        : card_(card), address_(std::move(address)), raw_(card) {}
    QString WaitUntilReady() {
        QString error = raw_.WaitUntilReady(20s);
        overrunsBefore_ = raw_.Overruns();
        return error;
    }

    // Listed as the sequencer names the card's port.
    bool IsListedAs(const QString& entry) const override {
        return entry ==
               QStringLiteral("Virtual Raw MIDI %1-0:VirMIDI %1-0 %2").arg(card_).arg(address_);
    }
    QString RouteFrom(xg::OutputPort& output) override { return RouteMapper(output, address_); }
    QStringList Arrivals(const std::vector<xg::Bytes>& expected,
                         std::chrono::milliseconds patience) override {
        return {Hex(raw_.CollectAndLinger(Joined(expected).size(), patience))};
    }
    QStringList Shown(const std::vector<xg::Bytes>& messages) const override {
        return {Hex(Joined(messages))};
    }
    int CountedLosses() const override { return raw_.Overruns() - overrunsBefore_; }
    QString LossReport() const override {
        return QStringLiteral("amidi overruns %1").arg(CountedLosses());
    }

private:
    int card_;
    QString address_;
    RawMidiIn raw_;
    int overrunsBefore_ = 0;
};

// aseqdump, a destination of its own or subscribed to a port: each message
// shown as the events the sequencer makes of it.
class DumpReceiver final : public testing::ContractReceiver {
public:
    explicit DumpReceiver(const QString& source = {}) : dump_(source) {}
    QString WaitUntilReady() { return dump_.WaitUntilReady(20s); }

    bool IsListedAs(const QString& entry) const override {
        return !dump_.Address().isEmpty() && entry.endsWith(QLatin1Char(' ') + dump_.Address());
    }
    QString RouteFrom(xg::OutputPort& output) override {
        return RouteMapper(output, dump_.Address());
    }
    QStringList Arrivals(const std::vector<xg::Bytes>& expected,
                         std::chrono::milliseconds patience) override {
        return dump_.CollectAndLinger(EventsOf(expected).size(), patience);
    }
    QStringList Shown(const std::vector<xg::Bytes>& messages) const override {
        return EventsOf(messages);
    }
    int CountedLosses() const override { return dump_.QueueOverflows(); }
    QString LossReport() const override {
        return QStringLiteral("aseqdump queue overflows %1").arg(CountedLosses());
    }

private:
    SeqDump dump_;
};

// Ports and receivers in the machine: the virtual card first, aseqdump
// second; aseqdump also listens to the mapper port itself. The card's
// number and address are read when needed, as tests that unplug it change
// them.
class AlsaBench final : public testing::ContractBench {
public:
    AlsaBench(const int& card, const QString& virmidi) : card_(card), virmidi_(virmidi) {}

    std::unique_ptr<xg::OutputPort> Connect(const QString& clientName, QString* error) override {
        return xg::AlsaOutput::Connect(clientName, error);
    }
    std::unique_ptr<testing::ContractReceiver> Receiver(int which, QString* error) override {
        if (which == 0) {
            auto card = std::make_unique<CardReceiver>(card_, virmidi_);
            *error = card->WaitUntilReady();
            return error->isEmpty() ? std::move(card) : nullptr;
        }
        auto dump = std::make_unique<DumpReceiver>();
        *error = dump->WaitUntilReady();
        return error->isEmpty() ? std::move(dump) : nullptr;
    }
    std::vector<std::unique_ptr<testing::ContractReceiver>>
    MapperListeners(xg::OutputPort& output, QString* error) override {
        const QString mapper = alsavm::PortAddress(ClientOf(output.MapperName()),
                                                   QString::fromLatin1(xg::kMapperPortName));
        if (mapper.isEmpty()) {
            *error = QStringLiteral("no mapper port: ") + alsavm::SequencerClients();
            return {};
        }
        auto dump = std::make_unique<DumpReceiver>(mapper);
        *error = dump->WaitUntilReady();
        std::vector<std::unique_ptr<testing::ContractReceiver>> listeners;
        if (error->isEmpty()) {
            listeners.push_back(std::move(dump));
        }
        return listeners;
    }

private:
    const int& card_;
    const QString& virmidi_;
};

// A numbered message for the fault tests: F0 7D n_hi n_lo F7.
xg::Bytes Numbered(int n) {
    return {0xF0, 0x7D, static_cast<std::uint8_t>((n >> 7) & 0x7F),
            static_cast<std::uint8_t>(n & 0x7F), 0xF7};
}

} // namespace

class AlsaOutputTest : public testing::OutputPortContract {
    Q_OBJECT

    int card_ = -1;
    QString virmidi_;
    AlsaBench bench_{card_, virmidi_};

protected:
    testing::ContractBench& Bench() override { return bench_; }

    std::unique_ptr<xg::AlsaOutput> Connect(const QString& name) {
        QString error;
        auto output = xg::AlsaOutput::Connect(name, &error);
        if (!output) {
            qWarning("cannot open the ALSA sequencer: %s", qPrintable(error));
        }
        return output;
    }

private slots:
    void initTestCase() {
        // Client 14 "Midi Through", and a virtual MIDI card whose port
        // hands what it gets to a raw MIDI device.
        QString error = alsavm::LoadModule(QStringLiteral("snd-seq-dummy"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = alsavm::LoadModule(QStringLiteral("snd-virmidi"), {QStringLiteral("midi_devs=1")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(QFile::exists(QStringLiteral("/dev/snd/seq")),
                 "no ALSA sequencer: run this test through tests/alsa-vm/run");
        card_ = alsavm::CardNumber(QStringLiteral("VirMIDI"));
        QVERIFY(card_ >= 0);
        virmidi_ = alsavm::VirmidiAddress(card_);
        QVERIFY2(!virmidi_.isEmpty(), qPrintable(alsavm::SequencerClients()));
    }

    // What was tried by hand: device 0 is the kernel's "Midi Through" port,
    // and aseqdump listening to it sees every event as sent.
    void midiThroughIsDeviceZeroAndPassesEveryKind() {
        SeqDump dump(QStringLiteral("14:0"));
        const QString error = dump.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        QVERIFY2(output->DeviceNames().value(0).startsWith(QStringLiteral("Midi Through:")),
                 qPrintable(output->DeviceNames().join(", ")));

        xg::Transmitter transmitter(*output);
        transmitter.SetDevice(0);
        for (const xg::Bytes& bytes : testing::EveryKind()) {
            transmitter.SendBytes(bytes);
        }
        // Paced as for a module on a cable: the last leaves a little later.
        QVERIFY(transmitter.WaitUntilEmpty());

        const QStringList expected = EventsOf(testing::EveryKind());
        QCOMPARE(dump.CollectAndLinger(expected.size(), 5s), expected);
    }

    // A flood of pictures, as painting with "send at once" makes them: 256,
    // each one dot more than the one before, sent back to back to the
    // virtual card's raw MIDI port. All arrive whole and in order; the time
    // they take is reported.
    //
    // The card hands bytes on to amidi's buffer without waiting, and drops
    // those that find it full (the kernel counts them as overruns), so a
    // flood can outrun amidi on a busy machine; no sender can prevent that.
    // When bytes went missing with overruns the flood is sent once more and
    // must then arrive whole. A loss without overruns, or a second loss,
    // fails.
    void floodOfPicturesReachesARawPortWholeAndInOrder() {
        std::vector<xg::Bytes> pictures;
        display::Picture dots;
        for (int row = 0; row < display::kRows; ++row) {
            for (int column = 0; column < display::kColumns; ++column) {
                dots.SetDot(column, row, true);
                pictures.push_back(display::XgBitmapMessage(dots));
            }
        }
        const QByteArray expected = Joined(pictures);
        QString difference;
        for (int attempt = 1; attempt <= 2; ++attempt) {
            RawMidiIn raw(card_);
            const QString error = raw.WaitUntilReady(20s);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const int overrunsBefore = raw.Overruns();
            auto output = Connect(UniqueClientName("zunovar"));
            QVERIFY(output);
            const int device = DeviceNumberOf(*output, virmidi_);
            QVERIFY(device >= 0);
            // As fast as the sequencer takes them: the card's raw port is
            // what is tried here, not the pace of a cable.
            xg::Transmitter transmitter(*output, xg::PacingSettings{.cablePacing = false});
            transmitter.SetDevice(static_cast<xg::DeviceNumber>(device));

            QElapsedTimer clock;
            clock.start();
            for (const xg::Bytes& picture : pictures) {
                QCOMPARE(transmitter.SendBytes(picture), xg::SendResult::Sent);
            }
            const qint64 sent = clock.elapsed();
            raw.Collect(expected.size(), 20s);
            const qint64 arrived = clock.elapsed();
            difference =
                alsavm::FirstDifference(raw.CollectAndLinger(expected.size(), 1s), expected);
            const int overruns = raw.Overruns() - overrunsBefore;
            qInfo("256 pictures (%lld bytes): sent in %lld ms, at the card after %lld ms; "
                  "overruns %d",
                  expected.size(), sent, arrived, overruns);
            if (difference.isEmpty() || overruns == 0) {
                break;
            }
            qWarning("%s; amidi missed bytes, sending the flood again", qPrintable(difference));
        }
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A receiver that stops reading: once it has no room, a send waits for
    // it no longer than the patience, fails with one line on standard error
    // and no echo, and nothing of it arrives later. When the receiver reads
    // again, the next send goes through.
    void sendNotTakenFailsWithinThePatience() {
        SeqDump dump;
        QString error = dump.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        const int device = DeviceNumberOf(*output, dump.Address());
        QVERIFY(device >= 0);
        // Unpaced, so that the receiver's room runs out quickly.
        xg::Transmitter transmitter(*output, xg::PacingSettings{.cablePacing = false});
        transmitter.SetDevice(static_cast<xg::DeviceNumber>(device));
        // The failures, one line each, as the program writes them after its name.
        QStringList lines;
        testing::OnDiagnostic(transmitter, [&](const QString& line) { lines << line; });
        int echoes = 0;
        testing::OnEcho(transmitter, [&](const QString&) { ++echoes; });

        dump.Pause();
        std::vector<xg::Bytes> taken;
        int failed = -1;
        qint64 failedAfter = 0;
        for (int n = 0; n < 2000 && failed < 0; ++n) {
            QElapsedTimer clock;
            clock.start();
            if (transmitter.SendBytes(Numbered(n)) == xg::SendResult::Sent) {
                taken.push_back(Numbered(n));
            } else {
                failed = n;
                failedAfter = clock.elapsed();
            }
        }
        QVERIFY2(failed > 0, "the paused receiver took every message");
        qInfo("the paused receiver took %d messages; the next send failed after %lld ms", failed,
              failedAfter);
        QVERIFY2(failedAfter >= 2500 && failedAfter < 6000,
                 qPrintable(QString::number(failedAfter)));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(
                     QStringLiteral("cannot send to MIDI output device %1: ").arg(device)),
                 qPrintable(lines.first()));
        QCOMPARE(echoes, failed);
        // The sequencer counted the message it could not queue.
        QVERIFY(dump.QueueOverflows() > 0);

        // Reading again, the receiver learns that its queue overflowed, and
        // the kernel empties the queue: of what was taken, any may be gone,
        // but what arrives comes in order, and the failed message never.
        // A message queued before the receiver's first read would go in
        // that emptying too: wait until it has read.
        dump.Resume();
        QTRY_COMPARE_WITH_TIMEOUT(dump.InputPool(QStringLiteral("Cells in use")), 0, 10000);
        QCOMPARE(transmitter.SendBytes(Numbered(failed + 1)), xg::SendResult::Sent);
        const QStringList last = alsavm::SeqDumpEvents(Numbered(failed + 1));
        const QStringList got = dump.CollectAndLinger(1, 20s);
        QVERIFY2(!got.isEmpty() && got.last() == last.first(), qPrintable(got.join(" | ")));
        QVERIFY(!got.contains(alsavm::SeqDumpEvents(Numbered(failed)).first()));
        const QStringList takenEvents = EventsOf(taken);
        qsizetype next = 0;
        for (qsizetype i = 0; i + 1 < got.size(); ++i) {
            next = takenEvents.indexOf(got.at(i), next);
            QVERIFY2(next >= 0, qPrintable(got.join(" | ")));
            ++next;
        }
    }

    // The device is opened (listed and connected), then its client ends
    // before the bytes go: the send fails and says so.
    void portGoneBetweenOpenAndSendFails() {
        SeqDump dump;
        const QString error = dump.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        const int device = DeviceNumberOf(*output, dump.Address());
        QVERIFY(device >= 0);

        QVERIFY2(output->Open(static_cast<xg::DeviceNumber>(device)),
                 qPrintable(output->LastError().words));
        dump.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(DeviceNumberOf(*output, dump.Address()) < 0, 10000);
        QVERIFY(!output->Send(xg::XgSystemOn()));
        QCOMPARE(output->LastError().kind, xg::PortError::Kind::DeviceGone);
        QVERIFY2(output->LastError().words.contains(QStringLiteral("went away")),
                 qPrintable(output->LastError().words));
        output->Close();
    }

    // A receiving client ends while the program runs: the next send to its
    // number fails with one line on standard error; one that comes back
    // under that number is found again.
    // A timed send waits on the sequencer's queue until its time. The
    // numbered device it goes to stays connected after the close, as a
    // kernel port takes events only while it is connected, until the send
    // has been delivered: opening another device waits for that, then lets
    // the first one go.
    void timedSendKeepsItsDeviceConnectedUntilDelivered() {
        RawMidiIn raw(card_);
        QString error = raw.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        const int device = DeviceNumberOf(*output, virmidi_);
        QVERIFY(device >= 0);
        const QString own = alsavm::PortAddress(ClientOf(output->MapperName()),
                                                QLatin1String(xg::AlsaOutput::kDevicePortName));
        QVERIFY2(!own.isEmpty(), qPrintable(alsavm::SequencerClients()));
        QVERIFY(output->ScheduleLead() > 0us);

        QElapsedTimer clock;
        clock.start();
        const auto now = std::chrono::duration_cast<xg::PortTime>(
            std::chrono::steady_clock::now().time_since_epoch());
        QVERIFY(output->Open(static_cast<xg::DeviceNumber>(device)));
        QVERIFY(output->SendAt(xg::XgSystemOn(), now + 1500ms));
        output->Close();
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY2(alsavm::IsConnected(own, virmidi_), qPrintable(alsavm::SequencerClients()));
        // Not before its time.
        QVERIFY(raw.Collect(1, 500ms).isEmpty());

        QVERIFY(output->Open(xg::kMidiMapper));
        QVERIFY2(clock.elapsed() >= 1490, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(!alsavm::IsConnected(own, virmidi_), qPrintable(alsavm::SequencerClients()));
        const QByteArray expected = alsavm::ToByteArray(xg::XgSystemOn());
        QCOMPARE(raw.CollectAndLinger(expected.size(), 5s), expected);
    }

    void endedReceiverFailsAndOneThatComesBackIsFound() {
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        auto dump = std::make_unique<SeqDump>();
        QString error = dump->WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const int device = DeviceNumberOf(*output, dump->Address());
        QVERIFY(device >= 0);
        xg::Transmitter transmitter(*output);
        transmitter.SetDevice(static_cast<xg::DeviceNumber>(device));
        // The failures, one line each, as the program writes them after its name.
        QStringList lines;
        testing::OnDiagnostic(transmitter, [&](const QString& line) { lines << line; });
        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Sent);
        QCOMPARE(dump->CollectAndLinger(1, 5s), alsavm::SeqDumpEvents(xg::XgSystemOn()));

        dump.reset();
        QTRY_COMPARE_WITH_TIMEOUT(output->DeviceNames().size(), static_cast<qsizetype>(device),
                                  10000);
        QCOMPARE(transmitter.SendBytes(xg::GmSystemOn()), xg::SendResult::Failed);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(
                     QStringLiteral("cannot open MIDI output device %1").arg(device)),
                 qPrintable(lines.first()));

        SeqDump again;
        error = again.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(DeviceNumberOf(*output, again.Address()), device);
        QCOMPARE(transmitter.SendBytes(xg::GmSystemOn()), xg::SendResult::Sent);
        QCOMPARE(again.CollectAndLinger(1, 5s), alsavm::SeqDumpEvents(xg::GmSystemOn()));
    }

    // The virtual card is unplugged (its module unloaded) while the program
    // runs: a send to its number fails with one line on standard error and
    // nothing else; plugged in again, it is found under the same number.
    void unpluggedCardFailsAndIsFoundAgain() {
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        const int device = DeviceNumberOf(*output, virmidi_);
        QVERIFY(device >= 0);
        xg::Transmitter transmitter(*output);
        transmitter.SetDevice(static_cast<xg::DeviceNumber>(device));
        // The failures, one line each, as the program writes them after its name.
        QStringList lines;
        testing::OnDiagnostic(transmitter, [&](const QString& line) { lines << line; });
        int echoes = 0;
        testing::OnEcho(transmitter, [&](const QString&) { ++echoes; });

        QString error = alsavm::UnloadModule(QStringLiteral("snd-virmidi"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Failed);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(
                     QStringLiteral("cannot open MIDI output device %1").arg(device)),
                 qPrintable(lines.first()));
        QCOMPARE(echoes, 0);

        error = alsavm::LoadModule(QStringLiteral("snd-virmidi"), {QStringLiteral("midi_devs=1")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        card_ = alsavm::CardNumber(QStringLiteral("VirMIDI"));
        QVERIFY(card_ >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(!(virmidi_ = alsavm::VirmidiAddress(card_)).isEmpty(), 10000);
        QCOMPARE(DeviceNumberOf(*output, virmidi_), device);
        RawMidiIn raw(card_);
        error = raw.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Sent);
        const QByteArray expected = alsavm::ToByteArray(xg::XgSystemOn());
        QCOMPARE(Hex(raw.CollectAndLinger(expected.size(), 5s)), Hex(expected));
        QCOMPARE(echoes, 1);
    }

    // A device chosen by name is followed when the numbering changes: the
    // kernel's Midi Through goes away (its module unloaded), the virtual
    // card moves up one number, and the message still reaches the card.
    // With the card gone too, nothing is sent anywhere.
    void deviceChosenByNameIsFollowedAcrossRenumbering() {
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        const int device = DeviceNumberOf(*output, virmidi_);
        QVERIFY(device >= 1);
        const QString name = output->StableName(output->DeviceNames().at(device));
        QCOMPARE(name, QStringLiteral("Virtual Raw MIDI %1-0:VirMIDI %1-0").arg(card_));
        xg::Transmitter transmitter(*output);
        transmitter.SetDevice(xg::DeviceChoice::Named(name, static_cast<xg::DeviceNumber>(device)));

        QString error = alsavm::UnloadModule(QStringLiteral("snd-seq-dummy"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(DeviceNumberOf(*output, virmidi_), device - 1);
        {
            RawMidiIn raw(card_);
            error = raw.WaitUntilReady(20s);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Sent);
            const QByteArray expected = alsavm::ToByteArray(xg::XgSystemOn());
            QCOMPARE(Hex(raw.CollectAndLinger(expected.size(), 5s)), Hex(expected));
        }

        SeqDump other; // a device that is there, and must get nothing
        error = other.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = alsavm::UnloadModule(QStringLiteral("snd-virmidi"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList diagnostics;
        testing::OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
        QCOMPARE(transmitter.SendBytes(xg::GmSystemOn()), xg::SendResult::Failed);
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY2(diagnostics.first().contains(QStringLiteral("is not connected")),
                 qPrintable(diagnostics.first()));
        QCOMPARE(other.CollectAndLinger(0, 1s), QStringList());

        error = alsavm::LoadModule(QStringLiteral("snd-seq-dummy"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = alsavm::LoadModule(QStringLiteral("snd-virmidi"), {QStringLiteral("midi_devs=1")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        card_ = alsavm::CardNumber(QStringLiteral("VirMIDI"));
        QVERIFY(card_ >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(!(virmidi_ = alsavm::VirmidiAddress(card_)).isEmpty(), 10000);
    }
};

QTEST_GUILESS_MAIN(AlsaOutputTest)
#include "test_alsa_output.moc"
