// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/output_port_contract.h"

#include "display/xg_display.h"
#include "midi/device_names.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "midi/transport_messages.h"
#include "support/transmitter_events.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace std::chrono_literals;

namespace testing {

namespace {

// A client name no other client of this test run has.
QString UniqueName(const char* stem) {
    static std::atomic<int> counter{0};
    return QStringLiteral("%1%2_%3")
        .arg(QLatin1String(stem))
        .arg(QCoreApplication::applicationPid())
        .arg(counter++);
}

// Empty when equal, else where the two first differ, for a failure message.
QString Difference(const QStringList& got, const QStringList& expected) {
    if (got == expected) {
        return {};
    }
    for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const QString a = got.value(i, QStringLiteral("(nothing)"));
        const QString b = expected.value(i, QStringLiteral("(nothing)"));
        if (a == b) {
            continue;
        }
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a.at(at) == b.at(at)) {
            ++at;
        }
        return QStringLiteral("%1 entries of %2; entry %3 differs at character %4: got \"%5\", "
                              "expected \"%6\"")
            .arg(got.size())
            .arg(expected.size())
            .arg(i)
            .arg(at)
            .arg(a.mid(std::max<qsizetype>(0, at - 20), 60),
                 b.mid(std::max<qsizetype>(0, at - 20), 60));
    }
    return {};
}

struct LongRun {
    bool whole = false;
    int losses = 0;
    QString report;
};

// Many mixed sends, in runs of fifty to one destination: the first
// receiver as a numbered device and through the mapper port (routed to
// it), the second as another numbered device, with the other core kept
// busy. Whole means every send went through and every message arrived
// once, whole, in order.
LongRun SendLongRun(ContractBench& bench, int sends) {
    LongRun run;
    QString error;
    auto first = bench.Receiver(0, &error);
    auto second = first ? bench.Receiver(1, &error) : nullptr;
    auto output = second ? bench.Connect(UniqueName("zunovar"), &error) : nullptr;
    if (!output) {
        run.report = QStringLiteral("cannot set up the clients: ") + error;
        return run;
    }
    if (error = first->RouteFrom(*output); !error.isEmpty()) {
        run.report = QStringLiteral("cannot route the mapper port: ") + error;
        return run;
    }
    const int firstDevice = DeviceNumberOf(*output, *first);
    const int secondDevice = DeviceNumberOf(*output, *second);
    if (firstDevice < 0 || secondDevice < 0) {
        run.report = QStringLiteral("the receivers are not listed: ") +
                     output->DeviceNames().join(QStringLiteral(", "));
        return run;
    }

    // The MIDI system under load, as fast as it takes the messages: no
    // pacing for a cable.
    xg::Transmitter transmitter(*output, xg::PacingSettings{.cablePacing = false});
    std::vector<xg::Bytes> toFirst;
    std::vector<xg::Bytes> toSecond;
    int failedSends = 0;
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
                // A velocity of 0 would make it a note off to some receivers.
                bytes = {0x90, hi, static_cast<std::uint8_t>(lo | 1)};
                break;
            default:
                bytes = {0xFA, 0xFC};
                break;
            }
            switch ((i / 50) % 3) {
            case 0:
                transmitter.SetDevice(xg::kMidiMapper);
                toFirst.push_back(bytes);
                break;
            case 1:
                transmitter.SetDevice(static_cast<xg::DeviceNumber>(firstDevice));
                toFirst.push_back(bytes);
                break;
            default:
                transmitter.SetDevice(static_cast<xg::DeviceNumber>(secondDevice));
                toSecond.push_back(bytes);
                break;
            }
            if (transmitter.SendBytes(bytes) != xg::SendResult::Sent) {
                ++failedSends;
            }
        }
    }
    const qint64 sendingTime = clock.elapsed();
    const auto patience = std::chrono::milliseconds(20000 + sends * 5);
    const QStringList gotFirst = first->Arrivals(toFirst, patience);
    const QStringList gotSecond = second->Arrivals(toSecond, patience);
    const QStringList expectedFirst = first->Shown(toFirst);
    const QStringList expectedSecond = second->Shown(toSecond);
    run.whole = failedSends == 0 && gotFirst == expectedFirst && gotSecond == expectedSecond;
    run.losses = first->CountedLosses() + second->CountedLosses();
    const QString firstDifference = Difference(gotFirst, expectedFirst);
    const QString secondDifference = Difference(gotSecond, expectedSecond);
    run.report =
        QStringLiteral("%1 sends in %2 ms, %3 failed; first receiver: %4, %5; "
                       "second receiver: %6, %7")
            .arg(sends)
            .arg(sendingTime)
            .arg(failedSends)
            .arg(firstDifference.isEmpty() ? QStringLiteral("all arrived") : firstDifference,
                 first->LossReport(),
                 secondDifference.isEmpty() ? QStringLiteral("all arrived") : secondDifference,
                 second->LossReport());
    return run;
}

} // namespace

BusyCore::BusyCore()
    : thread_([this] {
          volatile std::uint64_t n = 0;
          while (!stop_) {
              n = n + 1;
          }
      }) {}

BusyCore::~BusyCore() {
    stop_ = true;
    thread_.join();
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

int DeviceNumberOf(xg::OutputPort& port, const ContractReceiver& receiver) {
    const QStringList names = port.DeviceNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (receiver.IsListedAs(names.at(i))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void OutputPortContract::everyKindArrivesWholeToANumberedDevice() {
    QString error;
    auto receiver = Bench().Receiver(0, &error);
    QVERIFY2(receiver, qPrintable(error));
    auto output = Bench().Connect(UniqueName("zunovar"), &error);
    QVERIFY2(output, qPrintable(error));
    const int device = DeviceNumberOf(*output, *receiver);
    QVERIFY2(device >= 0, qPrintable(output->DeviceNames().join(", ")));

    xg::Transmitter transmitter(*output);
    QStringList echoes;
    testing::OnEcho(transmitter, [&](const QString& text) { echoes << text; });
    transmitter.SetDevice(static_cast<xg::DeviceNumber>(device));
    for (const xg::Bytes& bytes : EveryKind()) {
        transmitter.SendBytes(bytes);
    }
    // A message after a reset waits for the pause after it.
    QVERIFY(transmitter.WaitUntilEmpty());

    QCOMPARE(receiver->Arrivals(EveryKind(), 5s), receiver->Shown(EveryKind()));
    QCOMPARE(echoes.size(), static_cast<qsizetype>(EveryKind().size()));
}

// The mapper port routed the way a user does it, and whatever listens to
// the port itself, get every kind at once.
void OutputPortContract::everyKindArrivesWholeThroughTheMapperPort() {
    QString error;
    auto routed = Bench().Receiver(0, &error);
    QVERIFY2(routed, qPrintable(error));
    const QString clientName = UniqueName("zunovar");
    auto output = Bench().Connect(clientName, &error);
    QVERIFY2(output, qPrintable(error));
    QCOMPARE(output->MapperName(), clientName + QStringLiteral(":MIDI Mapper"));
    // The mapper is not one of the numbered devices.
    QVERIFY(!output->DeviceNames().join(QLatin1Char('\n')).contains(output->MapperName()));
    // New, it is connected to nothing; then to each receiver routed to it.
    QCOMPARE(output->MapperConnections(), std::optional<QStringList>(QStringList{}));
    error = routed->RouteFrom(*output);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    std::vector<std::unique_ptr<ContractReceiver>> receivers =
        Bench().MapperListeners(*output, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    receivers.insert(receivers.begin(), std::move(routed));
    const std::optional<QStringList> connections = output->MapperConnections();
    QVERIFY(connections);
    QCOMPARE(connections->size(), static_cast<qsizetype>(receivers.size()));

    xg::Transmitter transmitter(*output);
    transmitter.SetDevice(xg::kMidiMapper);
    for (const xg::Bytes& bytes : EveryKind()) {
        transmitter.SendBytes(bytes);
    }
    // A message after a reset waits for the pause after it.
    QVERIFY(transmitter.WaitUntilEmpty());

    for (const auto& receiver : receivers) {
        QCOMPARE(receiver->Arrivals(EveryKind(), 5s), receiver->Shown(EveryKind()));
    }
}

// The program's own messages, from the picture to the test note, and the
// device list naming the receiver as the MIDI system names it.
void OutputPortContract::programMessagesArriveWhole() {
    QString error;
    auto receiver = Bench().Receiver(0, &error);
    QVERIFY2(receiver, qPrintable(error));
    auto output = Bench().Connect(UniqueName("zunovar"), &error);
    QVERIFY2(output, qPrintable(error));
    const QStringList list = xg::DeviceList(*output);
    QCOMPARE(list.first(), output->MapperName());
    qsizetype entry = -1;
    for (qsizetype i = 0; i < list.size() && entry < 0; ++i) {
        if (receiver->IsListedAs(list.at(i))) {
            entry = i;
        }
    }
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
    transmitter.SetDevice(static_cast<xg::DeviceNumber>(entry - 1));
    for (const xg::Bytes& bytes : messages) {
        transmitter.SendBytes(bytes);
    }
    // The messages leave at the cable's pace.
    QVERIFY(transmitter.WaitUntilEmpty());
    QCOMPARE(receiver->Arrivals(messages, 5s), receiver->Shown(messages));
}

void OutputPortContract::deviceBeyondTheListCannotBeOpened() {
    QString error;
    auto output = Bench().Connect(UniqueName("zunovar"), &error);
    QVERIFY2(output, qPrintable(error));
    xg::Transmitter transmitter(*output);
    QStringList diagnostics;
    bool echoed = false;
    testing::OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
    testing::OnEcho(transmitter, [&](const QString&) { echoed = true; });
    transmitter.SetDevice(static_cast<xg::DeviceNumber>(output->DeviceNames().size()));

    transmitter.SendBytes(xg::XgSystemOn());

    QVERIFY(!echoed);
    QCOMPARE(diagnostics.size(), 1);
    // The kind the user is told in their language; the system's words for
    // the diagnostic.
    QCOMPARE(output->LastError().kind, xg::PortError::Kind::NoSuchDevice);
    QVERIFY(!output->LastError().words.isEmpty());
}

// Timed sends, as an animation makes them, to a numbered device: one whose
// time has passed, pictures and letters to leave together (the cable's
// pace puts the letters behind), a send without a time behind them, and
// one more timed send still waiting in the MIDI system when the device
// changes to the MIDI Mapper port (routed to the same receiver), which then
// takes timed sends and one without a time too. Everything arrives whole,
// in the order asked, none lost at the change.
void OutputPortContract::timedSendsArriveWholeAndInOrder() {
    QString error;
    auto receiver = Bench().Receiver(0, &error);
    QVERIFY2(receiver, qPrintable(error));
    auto output = Bench().Connect(UniqueName("zunovar"), &error);
    QVERIFY2(output, qPrintable(error));
    error = receiver->RouteFrom(*output);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const int device = DeviceNumberOf(*output, *receiver);
    QVERIFY2(device >= 0, qPrintable(output->DeviceNames().join(", ")));

    const auto picture = [](int n) {
        display::Picture dots;
        dots.SetDot(n, n, true);
        return display::XgBitmapMessage(dots);
    };
    const xg::Bytes letters = display::XgLettersMessage(display::Letters(u"TIMED"));
    const xg::Bytes volume{0xB0, 0x07, 0x64};
    const xg::Bytes noteOn{0x90, 0x3C, 0x7F};

    xg::Transmitter transmitter(*output);
    transmitter.SetDevice(static_cast<xg::DeviceNumber>(device));
    const xg::PacingTime now = transmitter.Clock().Now();
    QVERIFY(transmitter.SendBytesAt(picture(0), now - 1s) != xg::SendResult::Failed);
    QVERIFY(transmitter.SendBytesAt(picture(1), now + 80ms) != xg::SendResult::Failed);
    QVERIFY(transmitter.SendBytesAt(letters, now + 80ms) != xg::SendResult::Failed);
    QVERIFY(transmitter.SendBytes(volume) != xg::SendResult::Failed);
    QVERIFY(transmitter.SendBytesAt(picture(2), now + 150ms) != xg::SendResult::Failed);
    // Back when the last has been handed over, which may be ahead of its time.
    QVERIFY(transmitter.WaitUntilEmpty());

    transmitter.SetDevice(xg::kMidiMapper);
    const xg::PacingTime later = transmitter.Clock().Now();
    QVERIFY(transmitter.SendBytesAt(picture(3), later + 30ms) != xg::SendResult::Failed);
    QVERIFY(transmitter.SendBytes(noteOn) != xg::SendResult::Failed);
    QVERIFY(transmitter.SendBytesAt(picture(4), later + 60ms) != xg::SendResult::Failed);
    QVERIFY(transmitter.WaitUntilEmpty());
    QVERIFY(output->Drain());

    const std::vector<xg::Bytes> messages = {picture(0), picture(1), letters, volume,
                                             picture(2), picture(3), noteOn,  picture(4)};
    QCOMPARE(receiver->Arrivals(messages, 5s), receiver->Shown(messages));
}

// A receiver that has no time to read can lose messages, and the MIDI
// system counts that (a JACK client missing its cycle, a raw MIDI buffer
// overrun, a full sequencer queue); no sender can prevent it. So when a run
// lost something the system counted, it is sent once more and must then
// arrive whole. A loss the system did not count, or a second loss, fails.
void OutputPortContract::longRunArrivesCompleteAndInOrder() {
    const int sends = qEnvironmentVariableIsSet("ZUNOVAR_STRESS_SENDS")
                          ? qEnvironmentVariableIntValue("ZUNOVAR_STRESS_SENDS")
                          : 1000;
    LongRun run = SendLongRun(Bench(), sends);
    qInfo("%s", qPrintable(run.report));
    if (!run.whole && run.losses > 0) {
        qWarning("a receiver lost messages the MIDI system counted; sending the run again");
        run = SendLongRun(Bench(), sends);
        qInfo("%s", qPrintable(run.report));
    }
    QVERIFY2(run.whole, qPrintable(run.report));
}

} // namespace testing
