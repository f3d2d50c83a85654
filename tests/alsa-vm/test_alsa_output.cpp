// Sending through a real kernel ALSA sequencer (run inside the test
// machine: tests/alsa-vm/run): every kind of buffer arrives whole at
// receivers that are not ours, aseqdump for the events and amidi for the
// raw bytes of a virtual MIDI card, to a numbered device and through the
// MIDI Mapper port; a long run of mixed sends arrives complete and in order
// while the other CPU is busy.

#include "alsa_tools.h"

#include "display/xg_display.h"
#include "midi/backend/alsa_output.h"
#include "midi/device_choice.h"
#include "midi/device_names.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "midi/transport_messages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>
#include <thread>
#include <unistd.h>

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

// Everything written to standard error while it lives, for tests that
// check the one line a failed send leaves there.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
        file_.open();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { Restore(); }
    // Ends the capture; the lines written meanwhile.
    QStringList Lines() {
        Restore();
        file_.seek(0);
        return QString::fromLocal8Bit(file_.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

// A numbered message for the fault tests: F0 7D n_hi n_lo F7.
xg::Bytes Numbered(int n) {
    return {0xF0, 0x7D, static_cast<std::uint8_t>((n >> 7) & 0x7F),
            static_cast<std::uint8_t>(n & 0x7F), 0xF7};
}

// Keeps one CPU spinning for as long as it lives.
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

} // namespace

class AlsaOutputTest : public QObject {
    Q_OBJECT

    int card_ = -1;
    QString virmidi_;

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

    void everyKindArrivesWholeToANumberedDevice() {
        RawMidiIn raw(card_);
        QString error = raw.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        const int device = DeviceNumberOf(*output, virmidi_);
        QVERIFY2(device >= 0, qPrintable(output->DeviceNames().join(", ")));

        xg::Transmitter transmitter(*output);
        QStringList echoes;
        transmitter.SetEchoSink([&](const QString& text) { echoes << text; });
        transmitter.DeviceId = static_cast<xg::DeviceNumber>(device);
        for (const xg::Bytes& bytes : EveryKind()) {
            transmitter.SendBytes(bytes);
        }

        const QByteArray expected = Joined(EveryKind());
        QCOMPARE(Hex(raw.CollectAndLinger(expected.size(), 5s)), Hex(expected));
        QCOMPARE(echoes.size(), static_cast<qsizetype>(EveryKind().size()));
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
        transmitter.DeviceId = 0;
        for (const xg::Bytes& bytes : EveryKind()) {
            transmitter.SendBytes(bytes);
        }

        const QStringList expected = EventsOf(EveryKind());
        QCOMPARE(dump.CollectAndLinger(expected.size(), 5s), expected);
    }

    // The mapper port is routed the way a user does it, with aconnect, to
    // the virtual card and to aseqdump at once.
    void everyKindArrivesWholeThroughTheMapperPort() {
        const QString clientName = UniqueClientName("zunovar");
        auto output = Connect(clientName);
        QVERIFY(output);
        QCOMPARE(output->MapperName(), clientName + QStringLiteral(":MIDI Mapper"));
        QVERIFY(!output->DeviceNames().join(QLatin1Char('\n')).contains(output->MapperName()));
        const QString mapper = alsavm::PortAddress(clientName, QStringLiteral("MIDI Mapper"));
        QVERIFY2(!mapper.isEmpty(), qPrintable(alsavm::SequencerClients()));

        RawMidiIn raw(card_);
        QString error = raw.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = alsavm::RunTool(QStringLiteral("aconnect"), {output->MapperName(), virmidi_});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(alsavm::WaitForConnection(mapper, virmidi_, 10s));
        SeqDump dump(mapper);
        error = dump.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        xg::Transmitter transmitter(*output);
        transmitter.DeviceId = xg::kMidiMapper;
        for (const xg::Bytes& bytes : EveryKind()) {
            transmitter.SendBytes(bytes);
        }

        const QByteArray expected = Joined(EveryKind());
        QCOMPARE(Hex(raw.CollectAndLinger(expected.size(), 5s)), Hex(expected));
        QCOMPARE(dump.CollectAndLinger(EventsOf(EveryKind()).size(), 5s), EventsOf(EveryKind()));
    }

    // The program's own messages, from the picture to the test note, and
    // the device list naming the card's port as the sequencer names it.
    void programMessagesArriveWhole() {
        RawMidiIn raw(card_);
        const QString error = raw.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        const QStringList list = xg::DeviceList(*output);
        QCOMPARE(list.first(), output->MapperName());
        const qsizetype entry = list.indexOf(
            QStringLiteral("Virtual Raw MIDI %1-0:VirMIDI %1-0 %2").arg(card_).arg(virmidi_));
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
        const QByteArray expected = Joined(messages);
        QCOMPARE(Hex(raw.CollectAndLinger(expected.size(), 5s)), Hex(expected));
    }

    void deviceBeyondTheListCannotBeOpened() {
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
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
            xg::Transmitter transmitter(*output);
            transmitter.DeviceId = static_cast<xg::DeviceNumber>(device);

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
        xg::Transmitter transmitter(*output);
        transmitter.DeviceId = static_cast<xg::DeviceNumber>(device);
        int echoes = 0;
        transmitter.SetEchoSink([&](const QString&) { ++echoes; });

        dump.Pause();
        std::vector<xg::Bytes> taken;
        int failed = -1;
        qint64 failedAfter = 0;
        StandardErrorCapture capture;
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
        const QStringList lines = capture.Lines();
        QVERIFY2(failed > 0, "the paused receiver took every message");
        qInfo("the paused receiver took %d messages; the next send failed after %lld ms", failed,
              failedAfter);
        QVERIFY2(failedAfter >= 2500 && failedAfter < 6000,
                 qPrintable(QString::number(failedAfter)));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(
                     QStringLiteral("Zunovar: cannot send to MIDI output device %1: ").arg(device)),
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
                 qPrintable(output->LastError()));
        dump.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(DeviceNumberOf(*output, dump.Address()) < 0, 10000);
        QVERIFY(!output->Send(xg::XgSystemOn()));
        QVERIFY2(output->LastError().contains(QStringLiteral("went away")),
                 qPrintable(output->LastError()));
        output->Close();
    }

    // A receiving client ends while the program runs: the next send to its
    // number fails with one line on standard error; one that comes back
    // under that number is found again.
    void endedReceiverFailsAndOneThatComesBackIsFound() {
        auto output = Connect(UniqueClientName("zunovar"));
        QVERIFY(output);
        auto dump = std::make_unique<SeqDump>();
        QString error = dump->WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const int device = DeviceNumberOf(*output, dump->Address());
        QVERIFY(device >= 0);
        xg::Transmitter transmitter(*output);
        transmitter.DeviceId = static_cast<xg::DeviceNumber>(device);
        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Sent);
        QCOMPARE(dump->CollectAndLinger(1, 5s), alsavm::SeqDumpEvents(xg::XgSystemOn()));

        dump.reset();
        QTRY_COMPARE_WITH_TIMEOUT(output->DeviceNames().size(), static_cast<qsizetype>(device),
                                  10000);
        StandardErrorCapture capture;
        QCOMPARE(transmitter.SendBytes(xg::GmSystemOn()), xg::SendResult::Failed);
        const QStringList lines = capture.Lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(
                     QStringLiteral("Zunovar: cannot open MIDI output device %1").arg(device)),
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
        transmitter.DeviceId = static_cast<xg::DeviceNumber>(device);
        int echoes = 0;
        transmitter.SetEchoSink([&](const QString&) { ++echoes; });

        QString error = alsavm::UnloadModule(QStringLiteral("snd-virmidi"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        StandardErrorCapture capture;
        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Failed);
        const QStringList lines = capture.Lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(
                     QStringLiteral("Zunovar: cannot open MIDI output device %1").arg(device)),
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
        transmitter.DeviceId = xg::DeviceChoice::Named(name, static_cast<xg::DeviceNumber>(device));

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
        transmitter.SetDiagnosticSink([&](const QString& line) { diagnostics << line; });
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

    // Many mixed sends, in runs of fifty to one destination: the virtual
    // card as a numbered device and through the mapper port (routed to it
    // with aconnect), and aseqdump as another numbered device, with the
    // other CPU kept busy. Every send must go through, and every message
    // arrive once, whole, in order.
    //
    // The receivers can lose what they had no time to read: amidi's buffer
    // overruns, aseqdump's queue overflows (the kernel counts both). When a
    // run lost something that way it is repeated once and must then arrive
    // whole. A loss without such a count, or a second loss, fails.
    void longRunArrivesCompleteAndInOrder() {
        const int sends = qEnvironmentVariableIsSet("ZUNOVAR_STRESS_SENDS")
                              ? qEnvironmentVariableIntValue("ZUNOVAR_STRESS_SENDS")
                              : 1000;
        int failedSends = 0;
        QString eventDifference;
        QString byteDifference;
        for (int attempt = 1; attempt <= 2; ++attempt) {
            RawMidiIn raw(card_);
            QString error = raw.WaitUntilReady(20s);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            SeqDump dump;
            error = dump.WaitUntilReady(20s);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            auto output = Connect(UniqueClientName("zunovar"));
            QVERIFY(output);
            error = alsavm::RunTool(QStringLiteral("aconnect"), {output->MapperName(), virmidi_});
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const int cardDevice = DeviceNumberOf(*output, virmidi_);
            const int dumpDevice = DeviceNumberOf(*output, dump.Address());
            QVERIFY2(cardDevice >= 0 && dumpDevice >= 0,
                     qPrintable(output->DeviceNames().join(", ")));
            const int overrunsBefore = raw.Overruns();

            xg::Transmitter transmitter(*output);
            std::vector<xg::Bytes> toCard;
            std::vector<xg::Bytes> toDump;
            failedSends = 0;
            QElapsedTimer clock;
            clock.start();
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
                        bytes = {0x90, hi, static_cast<std::uint8_t>(lo | 1)};
                        break;
                    default:
                        bytes = {0xFA, 0xFC};
                        break;
                    }
                    switch ((i / 50) % 3) {
                    case 0:
                        transmitter.DeviceId = xg::kMidiMapper;
                        toCard.push_back(bytes);
                        break;
                    case 1:
                        transmitter.DeviceId = static_cast<xg::DeviceNumber>(cardDevice);
                        toCard.push_back(bytes);
                        break;
                    default:
                        transmitter.DeviceId = static_cast<xg::DeviceNumber>(dumpDevice);
                        toDump.push_back(bytes);
                        break;
                    }
                    if (transmitter.SendBytes(bytes) != xg::SendResult::Sent) {
                        ++failedSends;
                    }
                }
            }
            const qint64 sendingTime = clock.elapsed();
            const auto patience = std::chrono::milliseconds(20000 + sends * 5);
            const QByteArray expectedBytes = Joined(toCard);
            const QStringList expectedEvents = EventsOf(toDump);
            const QByteArray gotBytes = raw.CollectAndLinger(expectedBytes.size(), patience);
            const QStringList gotEvents = dump.CollectAndLinger(expectedEvents.size(), patience);
            const int overruns = raw.Overruns() - overrunsBefore;
            const int overflows = dump.QueueOverflows();
            qInfo("%d sends in %lld ms, %d failed; %lld of %lld bytes at the card, %lld of %lld "
                  "events at aseqdump; amidi overruns %d, aseqdump queue overflows %d",
                  sends, sendingTime, failedSends, gotBytes.size(), expectedBytes.size(),
                  gotEvents.size(), expectedEvents.size(), overruns, overflows);
            eventDifference = alsavm::FirstDifference(gotEvents, expectedEvents);
            byteDifference = alsavm::FirstDifference(gotBytes, expectedBytes);
            const bool whole =
                failedSends == 0 && eventDifference.isEmpty() && byteDifference.isEmpty();
            if (whole || overruns + overflows == 0) {
                break;
            }
            qWarning("a receiver lost messages it had no time to read; sending the run again");
        }
        QCOMPARE(failedSends, 0);
        QVERIFY2(eventDifference.isEmpty(), qPrintable(eventDifference));
        QVERIFY2(byteDifference.isEmpty(), qPrintable(byteDifference));
    }
};

QTEST_GUILESS_MAIN(AlsaOutputTest)
#include "test_alsa_output.moc"
