// SPDX-License-Identifier: GPL-3.0-or-later
// Pacing: which messages are resets, GS Data Sets and display messages, and
// when each asked message leaves for its device, on a fake clock that jumps
// to each ask and to each time the queue names.

#include "midi/pacing.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using xg::PacingTime;

namespace {

// The messages, written out byte by byte.

xg::Bytes Sealed(xg::Bytes head, std::size_t dataLength, std::uint8_t seed) {
    // Each data byte is (seed + i) % 0x60 + 0x20, which keeps it between 0x20 and 0x7F. No data
    // byte can then read as a status byte or as F7, and different seeds give different contents.
    for (std::size_t i = 0; i < dataLength; ++i) {
        head.push_back(static_cast<std::uint8_t>((seed + i) % 0x60 + 0x20));
    }
    head.push_back(0xF7);
    return head;
}

// 7 head bytes, 48 data bytes and F7 make 56 bytes, the bitmap size the departures use. In the
// classify rows, device bytes 0x10 and 0x1F are accepted and 0x20 is not.
xg::Bytes XgBitmap(int seed, std::uint8_t device = 0x10) {
    return Sealed({0xF0, 0x43, device, 0x4C, 0x07, 0x00, 0x00}, 48,
                  static_cast<std::uint8_t>(seed));
}

// With the default 32 letters this is 40 bytes. The classify rows show that 0 to 32 letters count
// as XG letters and 33 do not.
xg::Bytes XgLetters(int seed = 0, std::size_t length = 32) {
    return Sealed({0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00}, length,
                  static_cast<std::uint8_t>(seed));
}

xg::Bytes XgSystemOn(std::uint8_t device = 0x10) {
    return {0xF0, 0x43, device, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
}

xg::Bytes GmSystemOn(std::uint8_t device = 0x7F) {
    return {0xF0, 0x7E, device, 0x09, 0x01, 0xF7};
}

xg::Bytes GsReset(std::uint8_t device = 0x10) {
    return {0xF0, 0x41, device, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
}

// F0 41 10 45 12 10 `address` 00, the data, the checksum, F7.
xg::Bytes GsDisplay(std::uint8_t address, std::size_t dataLength, int seed) {
    // Seven head bytes plus the address's companion 00 come before the data, so a message is 8 +
    // dataLength + 2 bytes.
    xg::Bytes bytes{0xF0, 0x41, 0x10, 0x45, 0x12, 0x10, address, 0x00};
    for (std::size_t i = 0; i < dataLength; ++i) {
        bytes.push_back(static_cast<std::uint8_t>((static_cast<std::size_t>(seed) + i) % 0x20));
    }
    // The checksum covers everything from index 5 (10, address, 00 and the data) and makes that
    // total a multiple of 128. For two letters with seed 0, the bytes sum to 0x10 + 0 + 0 + 0 + 1
    // = 17, so the checksum is 111. The outer % 128 gives 0 rather than 128 when the sum already
    // divides evenly.
    int sum = 0;
    for (std::size_t i = 5; i < bytes.size(); ++i) {
        sum += bytes[i];
    }
    bytes.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    bytes.push_back(0xF7);
    return bytes;
}

// Two letters by default make 12 bytes, which take 3,840 us at 320 us a byte.
xg::Bytes GsLetters(int seed = 0, std::size_t length = 2) {
    return GsDisplay(0x00, length, seed);
}
// 64 dots make 74 bytes, which take 23,680 us.
xg::Bytes GsDots(int seed = 0) {
    return GsDisplay(0x01, 64, seed);
}

xg::Bytes Volume() {
    return {0xB0, 0x07, 0x64};
}

// One message asked for at a time; a timed one with the time it is to
// leave at.
struct Ask {
    // The fake-clock time at which Simulate makes this ask.
    PacingTime at;
    xg::Bytes bytes;
    // Marks a live message that a newer replaceable one of the same display may replace while it
    // still waits.
    bool replaceable = false;
    QString device = QStringLiteral("A");
    // Set only for timed asks; it is handed to the queue as the time the message is to leave.
    std::optional<PacingTime> leaveAt = std::nullopt;
};
using Asks = std::vector<Ask>;

Ask At(PacingTime at, xg::Bytes bytes, bool replaceable = false,
       QString device = QStringLiteral("A")) {
    return {at, std::move(bytes), replaceable, std::move(device)};
}

// Asked at `at` to leave at `leaveAt`.
Ask Timed(PacingTime at, xg::Bytes bytes, PacingTime leaveAt,
          QString device = QStringLiteral("A")) {
    return {at, std::move(bytes), false, std::move(device), leaveAt};
}

// Asked all at 0 for device A, none replaceable.
Asks AtOnce(std::initializer_list<xg::Bytes> messages) {
    Asks asks;
    for (const xg::Bytes& bytes : messages) {
        asks.push_back(At(0us, bytes));
    }
    return asks;
}

// Which ask left, and when.
struct Departure {
    // Index of the ask in the Asks list, not the id the queue gave it.
    int ask;
    qint64 atMicroseconds;
    bool operator==(const Departure&) const = default;
};
using Departures = QList<Departure>;

// QTest calls this to print a Departure when a QCOMPARE on Departures fails, and it takes
// ownership of the returned string.
char* toString(const Departure& departure) {
    return QTest::toString(
        QStringLiteral("ask %1 at %2 us").arg(departure.ask).arg(departure.atMicroseconds));
}

struct Run {
    Departures left;
    // Indexes of asks that a later ask replaced before they left.
    std::vector<int> replaced;
    QStringList faults; // whatever the queue did that it must not do
};

// Asks for each message at its time and takes each message at the time
// Next() names, as a timer would. An ask at the same time as a departure
// comes first.
Run Simulate(const Asks& asks, xg::PacingSettings settings) {
    xg::PacingQueue queue(settings);
    // Maps each id the queue hands out back to its ask's index, so that departures and
    // replacements can be named by index.
    std::map<xg::PacingQueue::Id, int> askOf;
    Run run;
    PacingTime now{0};
    std::size_t next = 0;
    for (;;) {
        const std::optional<xg::PacingQueue::Due> due = queue.Next(now);
        // The next ask goes first when nothing is due or it is asked no later than the due time,
        // so at equal times the ask is made before the departure.
        if (next < asks.size() && (!due || asks[next].at <= due->at)) {
            const Ask& ask = asks[next];
            // max keeps the clock from running back if an ask's time is already past.
            now = std::max(now, ask.at);
            const xg::PacingQueue::Asked asked =
                queue.Ask(ask.device, ask.bytes, ask.replaceable, ask.leaveAt);
            if (askOf.contains(asked.id)) {
                run.faults << QStringLiteral("id %1 given twice").arg(asked.id);
            }
            askOf[asked.id] = static_cast<int>(next);
            // askOf.at throws if the queue names an id it never gave, which ends the run there.
            if (asked.replaced) {
                run.replaced.push_back(askOf.at(*asked.replaced));
            }
            ++next;
            continue;
        }
        // With no asks left and nothing due, the run is over.
        if (!due) {
            break;
        }
        if (due->at < now) {
            run.faults << QStringLiteral("due before now");
        }
        // Nothing may come out before the time Next named. The check is only made when that time
        // is still ahead, because at now itself TakeDue must succeed.
        if (due->at > now && queue.TakeDue(now)) {
            run.faults << QStringLiteral("taken before it was due");
        }
        // The clock jumps straight to the due time, as a timer firing would.
        now = due->at;
        const std::optional<xg::PacingQueue::Message> message = queue.TakeDue(now);
        // The run stops at a mismatch, since the later departures could no longer be matched to
        // their asks.
        if (!message || message->id != due->id || message->device != due->device) {
            run.faults << QStringLiteral("TakeDue did not give what Next named");
            break;
        }
        const int ask = askOf.at(message->id);
        if (message->bytes != asks[static_cast<std::size_t>(ask)].bytes ||
            message->device != asks[static_cast<std::size_t>(ask)].device) {
            run.faults << QStringLiteral("ask %1 left changed").arg(ask);
        }
        run.left.push_back({ask, now.count()});
    }
    // By the end, every message must have left or been replaced, so nothing may still be queued.
    if (!queue.Empty() || queue.Waiting() != 0) {
        run.faults << QStringLiteral("messages left waiting");
    }
    // Each ask either left or was replaced, once.
    std::vector<int> all = run.replaced;
    for (const Departure& departure : run.left) {
        all.push_back(departure.ask);
    }
    // Sorted, the indexes of all departures and replacements must read exactly 0, 1, 2 and so on
    // up to the last ask. For example, with three asks, left {0, 2} and replaced {1} give {0, 1,
    // 2}. A missing or repeated index breaks the match at the first place it occurs.
    std::sort(all.begin(), all.end());
    for (std::size_t i = 0; i < asks.size(); ++i) {
        if (i >= all.size() || all[i] != static_cast<int>(i)) {
            run.faults << QStringLiteral("ask %1 lost or counted twice").arg(i);
            break;
        }
    }
    // A repeat beyond the last index would not show in the loop above, so the sizes are compared
    // too.
    if (all.size() > asks.size()) {
        run.faults << QStringLiteral("more departures and replacements than asks");
    }
    return run;
}

// The rows show the interval is a wait, in milliseconds, between system exclusive messages; the
// two values fill PacingSettings in its field order.
xg::PacingSettings Settings(bool cablePacing, int intervalMs = 0) {
    return {cablePacing, std::chrono::milliseconds(intervalMs)};
}

} // namespace

// QTest::addColumn and QFETCH need these types registered with Qt's meta-type system.
Q_DECLARE_METATYPE(xg::Bytes)
Q_DECLARE_METATYPE(xg::DisplayKind)
Q_DECLARE_METATYPE(Asks)
Q_DECLARE_METATYPE(Departures)
Q_DECLARE_METATYPE(std::vector<xg::Bytes>)

class PacingTest : public QObject {
    Q_OBJECT

private slots:
    void classify_data() {
        QTest::addColumn<xg::Bytes>("message");
        QTest::addColumn<xg::DisplayKind>("kind");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("gsDataSet");

        using K = xg::DisplayKind;
        // Resizing to one byte less drops the closing F7, for the rows that test messages left
        // open.
        const auto cut = [](xg::Bytes bytes, std::size_t size) {
            bytes.resize(size);
            return bytes;
        };

        QTest::newRow("XG bitmap") << XgBitmap(1) << K::XgBitmap << false << false;
        QTest::newRow("XG bitmap, device 15") << XgBitmap(1, 0x1F) << K::XgBitmap << false << false;
        QTest::newRow("XG bitmap, device byte 20")
            << XgBitmap(1, 0x20) << K::None << false << false;
        // Only 47 data bytes: a bitmap must have exactly 48 to count as one.
        QTest::newRow("XG bitmap one byte short")
            << Sealed({0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00}, 47, 0) << K::None << false
            << false;
        QTest::newRow("XG bitmap without F7") << cut(XgBitmap(1), 55) << K::None << false << false;
        QTest::newRow("XG letters, none") << XgLetters(0, 0) << K::XgLetters << false << false;
        QTest::newRow("XG letters, 32") << XgLetters(0, 32) << K::XgLetters << false << false;
        QTest::newRow("XG letters, 33") << XgLetters(0, 33) << K::None << false << false;
        // Every GS display message is a GS Data Set by its head, even when its length makes it no
        // display kind.
        QTest::newRow("GS dots") << GsDots() << K::GsDots << false << true;
        QTest::newRow("GS dots one byte short")
            << GsDisplay(0x01, 63, 0) << K::None << false << true;
        QTest::newRow("GS letters, 1") << GsLetters(0, 1) << K::GsLetters << false << true;
        QTest::newRow("GS letters, 32") << GsLetters(0, 32) << K::GsLetters << false << true;
        QTest::newRow("GS letters, none") << GsLetters(0, 0) << K::None << false << true;
        QTest::newRow("GS letters, 33") << GsLetters(0, 33) << K::None << false << true;

        QTest::newRow("XG System On") << XgSystemOn() << K::None << true << false;
        QTest::newRow("XG System On, device 3") << XgSystemOn(0x13) << K::None << true << false;
        QTest::newRow("XG System On, device byte 20")
            << XgSystemOn(0x20) << K::None << false << false;
        // Same head as XG System On but with parameter 7D, so it is not a reset.
        QTest::newRow("XG parameter 00 00 7D")
            << xg::Bytes{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7D, 0x00, 0xF7} << K::None << false
            << false;
        QTest::newRow("GM System On") << GmSystemOn() << K::None << true << false;
        QTest::newRow("GM System On, device 10") << GmSystemOn(0x10) << K::None << true << false;
        QTest::newRow("GM System Off")
            << xg::Bytes{0xF0, 0x7E, 0x7F, 0x09, 0x02, 0xF7} << K::None << false << false;
        // A GS Reset counts both as a reset and as a GS Data Set. Without its F7 it counts as
        // neither.
        QTest::newRow("GS Reset") << GsReset() << K::None << true << true;
        QTest::newRow("GS Reset, device 11") << GsReset(0x11) << K::None << true << true;
        QTest::newRow("GS Reset without F7") << cut(GsReset(), 10) << K::None << false << false;
        // Command 0x11 is a request, not a Data Set, so none of the three flags are set.
        QTest::newRow("GS Data Request") << xg::Bytes{0xF0, 0x41, 0x10, 0x42, 0x11, 0x40, 0x00,
                                                      0x7F, 0x00, 0x00, 0x01, 0x40, 0xF7}
                                         << K::None << false << false;
        QTest::newRow("control change") << Volume() << K::None << false << false;
        QTest::newRow("nothing") << xg::Bytes{} << K::None << false << false;
    }
    void classify() {
        QFETCH(xg::Bytes, message);
        QFETCH(xg::DisplayKind, kind);
        QFETCH(bool, reset);
        QFETCH(bool, gsDataSet);

        QCOMPARE(xg::ClassifyDisplay(message), kind);
        // A display message is of the kind its head says.
        if (kind != xg::DisplayKind::None) {
            QCOMPARE(xg::DisplayHead(message), kind);
        }
        QCOMPARE(xg::IsReset(message), reset);
        QCOMPARE(xg::IsGsDataSet(message), gsDataSet);
    }

    // Bitmap 56 bytes = 17,920 us, XG letters 40 = 12,800, XG System On 9 =
    // 2,880, GM System On 6 = 1,920, GS Reset 11 = 3,520, GS letters (two)
    // 12 = 3,840, GS dots 74 = 23,680, a control change 3 = 960.
    void departures_data() {
        // At 320 us a byte, a reset holds its device's next message until 50 ms after the reset
        // has crossed the cable. For example, XG System On takes 2,880 us, so the letters after it
        // leave at 52,880.
        QTest::addColumn<bool>("cablePacing");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<Asks>("asks");
        QTest::addColumn<Departures>("expected");

        QTest::newRow("XG System On, then letters")
            << true << 0 << AtOnce({XgSystemOn(), XgLetters()}) << Departures{{0, 0}, {1, 52'880}};
        QTest::newRow("XG System On for device 3, then letters")
            << true << 0 << AtOnce({XgSystemOn(0x13), XgLetters()})
            << Departures{{0, 0}, {1, 52'880}};
        QTest::newRow("GM System On, then letters")
            << true << 0 << AtOnce({GmSystemOn(), XgLetters()}) << Departures{{0, 0}, {1, 51'920}};
        QTest::newRow("GS Reset, then GS letters")
            << true << 0 << AtOnce({GsReset(), GsLetters()}) << Departures{{0, 0}, {1, 53'520}};
        // Only the first message after the reset waits for the pause; the second follows it by the
        // first's cable time, 52,880 + 960 = 53,840.
        QTest::newRow("the pause holds the next message only")
            << true << 0 << AtOnce({XgSystemOn(), Volume(), Volume()})
            << Departures{{0, 0}, {1, 52'880}, {2, 53'840}};
        // GM System On ends at 1,920 us and its pause runs to 51,920, so an ask at 30 ms waits
        // until then.
        QTest::newRow("a message asked later in the pause waits for its end")
            << true << 0 << Asks{At(0us, GmSystemOn()), At(30ms, Volume())}
            << Departures{{0, 0}, {1, 51'920}};
        QTest::newRow("a message asked after the pause leaves at once")
            << true << 0 << Asks{At(0us, GmSystemOn()), At(60ms, Volume())}
            << Departures{{0, 0}, {1, 60'000}};
        QTest::newRow("another XG parameter: no pause")
            << true << 0
            << AtOnce({{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7D, 0x00, 0xF7}, XgLetters()})
            << Departures{{0, 0}, {1, 2'880}};

        // A GS Data Set starts 40 ms after the previous one on its device ends: 3,840 + 40,000 =
        // 43,840. After GS dots it is 23,680 + 40,000 = 63,680.
        QTest::newRow("two GS Data Sets, 40 ms apart")
            << true << 0 << AtOnce({GsLetters(1), GsLetters(2)}) << Departures{{0, 0}, {1, 43'840}};
        QTest::newRow("GS dots, then GS letters")
            << true << 0 << AtOnce({GsDots(), GsLetters()}) << Departures{{0, 0}, {1, 63'680}};
        // The XG letters leave as soon as the cable frees at 3,840. The second GS Data Set still
        // waits only for the first, at 43,840, not for the XG letters.
        QTest::newRow("other messages between GS Data Sets do not wait")
            << true << 0 << AtOnce({GsLetters(1), XgLetters(), GsLetters(2)})
            << Departures{{0, 0}, {1, 3'840}, {2, 43'840}};
        QTest::newRow("GS Data Sets further apart than 40 ms")
            << true << 0 << Asks{At(0us, GsLetters(1)), At(50ms, GsLetters(2))}
            << Departures{{0, 0}, {1, 50'000}};

        QTest::newRow("bitmaps back to back")
            << true << 0 << AtOnce({XgBitmap(1), XgBitmap(2), XgBitmap(3)})
            << Departures{{0, 0}, {1, 17'920}, {2, 35'840}};
        QTest::newRow("a message asked after the cable is free leaves at once")
            << true << 0 << Asks{At(0us, XgBitmap(1)), At(100ms, Volume())}
            << Departures{{0, 0}, {1, 100'000}};

        // Each device has its own cable time, so A's and B's first bitmaps both leave at 0.
        QTest::newRow("two devices apart")
            << true << 0
            << Asks{At(0us, XgBitmap(1)), At(0us, XgBitmap(2), false, QStringLiteral("B")),
                    At(0us, XgBitmap(3)), At(0us, XgBitmap(4), false, QStringLiteral("B"))}
            << Departures{{0, 0}, {1, 0}, {2, 17'920}, {3, 17'920}};
        // Departures are listed in time order, so B's letters at 0 come before A's letters, which
        // are held by the reset.
        QTest::newRow("a reset holds its own device only")
            << true << 0
            << Asks{At(0us, XgSystemOn()), At(0us, XgLetters()),
                    At(0us, XgLetters(), false, QStringLiteral("B"))}
            << Departures{{0, 0}, {2, 0}, {1, 52'880}};
        QTest::newRow("GS 40 ms per device")
            << true << 0
            << Asks{At(0us, GsLetters(1)), At(0us, GsLetters(2), false, QStringLiteral("B"))}
            << Departures{{0, 0}, {1, 0}};

        // Without cable pacing, messages take no cable time, but the reset pause and the GS 40 ms
        // wait are still kept.
        QTest::newRow("pacing off: no cable time")
            << false << 0 << AtOnce({XgBitmap(1), XgBitmap(2), XgBitmap(3)})
            << Departures{{0, 0}, {1, 0}, {2, 0}};
        QTest::newRow("pacing off: the reset pause stays")
            << false << 0 << AtOnce({XgSystemOn(), XgLetters(), Volume()})
            << Departures{{0, 0}, {1, 50'000}, {2, 50'000}};
        QTest::newRow("pacing off: GS 40 ms stays")
            << false << 0 << AtOnce({GsLetters(1), GsLetters(2)})
            << Departures{{0, 0}, {1, 40'000}};

        // The interval counts from the end of the previous system exclusive message: 12,800 +
        // 10,000 = 22,800.
        QTest::newRow("interval between system exclusive messages")
            << true << 10 << AtOnce({XgLetters(1), XgLetters(2)})
            << Departures{{0, 0}, {1, 22'800}};
        // The interval applies only between system exclusive messages. The letters leave at 1,920
        // and end at 14,720, and the volume after them leaves right then.
        QTest::newRow("no interval between short messages")
            << true << 10 << AtOnce({Volume(), Volume(), XgLetters(), Volume()})
            << Departures{{0, 0}, {1, 960}, {2, 1'920}, {3, 14'720}};
        // The volume leaves when the letters end, at 12,800. The second letters wait for the
        // interval after the first letters, to 22,800, which is already past the volume's end at
        // 13,760.
        QTest::newRow("a short message inside the interval")
            << true << 10 << AtOnce({XgLetters(1), Volume(), XgLetters(2)})
            << Departures{{0, 0}, {1, 12'800}, {2, 22'800}};
        // The longer of the two waits applies: 3,840 + 50,000 = 53,840.
        QTest::newRow("interval and GS 40 ms: the longer wait")
            << true << 50 << AtOnce({GsLetters(1), GsLetters(2)})
            << Departures{{0, 0}, {1, 53'840}};
        QTest::newRow("pacing off: the interval stays")
            << false << 10 << AtOnce({XgLetters(1), Volume(), XgLetters(2)})
            << Departures{{0, 0}, {1, 0}, {2, 10'000}};

        // Ask 0 leaves at once. Ask 1, still waiting, is replaced by ask 2, which leaves when the
        // cable frees at 17,920.
        QTest::newRow("a waiting live bitmap is replaced")
            << true << 0
            << Asks{At(0us, XgBitmap(1), true), At(1ms, XgBitmap(2), true),
                    At(2ms, XgBitmap(3), true)}
            << Departures{{0, 0}, {2, 17'920}};
        // Each replaceable kind is replaced only by its own kind. The second XG letters leave at
        // 960, the second dots at 960 + 12,800 = 13,760, and the second GS letters 40 ms after the
        // dots end: 13,760 + 23,680 + 40,000 = 77,440.
        QTest::newRow("replaced one by one, each kind")
            << true << 0 << Asks{At(0us, Volume()),           At(0us, XgLetters(1), true),
                                 At(0us, XgLetters(2), true), At(0us, GsDots(1), true),
                                 At(0us, GsDots(2), true),    At(0us, GsLetters(1), true),
                                 At(0us, GsLetters(2), true)}
            << Departures{{0, 0}, {2, 960}, {4, 13'760}, {6, 77'440}};
        QTest::newRow("a file's bitmaps are all sent")
            << true << 0 << Asks{At(0us, XgBitmap(1)), At(1ms, XgBitmap(2)), At(2ms, XgBitmap(3))}
            << Departures{{0, 0}, {1, 17'920}, {2, 35'840}};
        // Replacing needs both messages to be replaceable; a message without the flag neither
        // replaces nor is replaced.
        QTest::newRow("a live bitmap does not replace a file's")
            << true << 0
            << Asks{At(0us, XgBitmap(1)), At(1ms, XgBitmap(2)), At(2ms, XgBitmap(3), true)}
            << Departures{{0, 0}, {1, 17'920}, {2, 35'840}};
        QTest::newRow("a file's bitmap does not replace a live one")
            << true << 0
            << Asks{At(0us, XgBitmap(1)), At(1ms, XgBitmap(2), true), At(2ms, XgBitmap(3))}
            << Departures{{0, 0}, {1, 17'920}, {2, 35'840}};
        QTest::newRow("letters do not replace a bitmap")
            << true << 0
            << Asks{At(0us, XgBitmap(1)), At(1ms, XgBitmap(2), true), At(2ms, XgLetters(), true)}
            << Departures{{0, 0}, {1, 17'920}, {2, 35'840}};
        QTest::newRow("another XG device number is another display")
            << true << 0
            << Asks{At(0us, XgBitmap(1)), At(1ms, XgBitmap(2, 0x10), true),
                    At(2ms, XgBitmap(3, 0x11), true)}
            << Departures{{0, 0}, {1, 17'920}, {2, 35'840}};
        // B's bitmap leaves at its ask time, 2,000, because B's cable is free. It replaces nothing
        // on A.
        QTest::newRow("another device is another display")
            << true << 0
            << Asks{At(0us, XgBitmap(1)), At(1ms, XgBitmap(2), true),
                    At(2ms, XgBitmap(3), true, QStringLiteral("B"))}
            << Departures{{0, 0}, {2, 2'000}, {1, 17'920}};
        // Ask 3 replaces ask 1 but keeps its own place behind the letters: the letters leave at
        // 17,920 and the bitmap at 17,920 + 12,800 = 30,720.
        QTest::newRow("the newer picture follows letters asked before it")
            << true << 0
            << Asks{At(0us, XgBitmap(1)), At(1ms, XgBitmap(2), true), At(2ms, XgLetters()),
                    At(3ms, XgBitmap(3), true)}
            << Departures{{0, 0}, {2, 17'920}, {3, 30'720}};
        // Ask 0 left at 0 when it was asked, so ask 1 has nothing waiting to replace.
        QTest::newRow("a picture that left is not replaced")
            << true << 0 << Asks{At(0us, XgBitmap(1), true), At(1ms, XgBitmap(2), true)}
            << Departures{{0, 0}, {1, 17'920}};

        QTest::newRow("a timed message leaves at its time")
            << true << 0 << Asks{Timed(0us, XgBitmap(1), 100ms)} << Departures{{0, 100'000}};
        // The first bitmap leaves at 10 ms and ends at 27,920, so the letters leave then instead
        // of at 10 ms. They end at 40,720, which is later than the second bitmap's 30 ms.
        QTest::newRow("a timed message the cable holds up leaves when it is free")
            << true << 0
            << Asks{Timed(0us, XgBitmap(1), 10ms), Timed(0us, XgLetters(), 10ms),
                    Timed(0us, XgBitmap(2), 30ms)}
            << Departures{{0, 10'000}, {1, 27'920}, {2, 40'720}};
        // A leave time already past at the ask means the message leaves at once.
        QTest::newRow("a timed message asked too late leaves at once")
            << true << 0 << Asks{Timed(50ms, XgBitmap(1), 10ms)} << Departures{{0, 50'000}};
        // The untimed volume on the same device waits until the timed bitmap has crossed the
        // cable: 100,000 + 17,920.
        QTest::newRow("a message asked after a timed one waits behind it")
            << true << 0 << Asks{Timed(0us, XgBitmap(1), 100ms), At(1ms, Volume())}
            << Departures{{0, 100'000}, {1, 117'920}};
        QTest::newRow("another device's messages do not wait for it")
            << true << 0
            << Asks{Timed(0us, XgBitmap(1), 100ms), At(1ms, Volume(), false, QStringLiteral("B"))}
            << Departures{{1, 1'000}, {0, 100'000}};
        // Timed messages take no part in replacing, in either direction, so all three bitmaps are
        // sent.
        QTest::newRow("a timed message replaces no live one")
            << true << 0
            << Asks{At(0us, XgBitmap(1), true), At(1ms, XgBitmap(2), true),
                    Timed(2ms, XgBitmap(3), 5ms)}
            << Departures{{0, 0}, {1, 17'920}, {2, 35'840}};
        QTest::newRow("nor does a live one replace it")
            << true << 0 << Asks{Timed(0us, XgBitmap(1), 50ms), At(1ms, XgBitmap(2), true)}
            << Departures{{0, 50'000}, {1, 67'920}};

        // One picture a millisecond while the cable takes one in 17.92 ms:
        // each that leaves is the last one painted by then.
        Asks live;
        Asks file;
        Departures allOfThem;
        for (int i = 0; i < 100; ++i) {
            live.push_back(At(std::chrono::milliseconds(i), XgBitmap(i), true));
            file.push_back(At(std::chrono::milliseconds(i), XgBitmap(i), false));
            allOfThem.push_back({i, i * 17'920});
        }
        // The cable frees every 17,920 us, and each time the newest ask by then leaves: ask 17 at
        // 17,920, ask 35 at 35,840, and so on. Ask 99, asked at 99 ms, leaves at 107,520.
        QTest::newRow("100 pictures painted in 100 ms")
            << true << 0 << live
            << Departures{{0, 0},       {17, 17'920}, {35, 35'840}, {53, 53'760},
                          {71, 71'680}, {89, 89'600}, {99, 107'520}};
        // Without the flag nothing is replaced, so the bitmaps leave back to back at i × 17,920.
        QTest::newRow("100 pictures from a file") << true << 0 << file << allOfThem;
    }
    void departures() {
        QFETCH(bool, cablePacing);
        QFETCH(int, intervalMs);
        QFETCH(Asks, asks);
        QFETCH(Departures, expected);

        const Run run = Simulate(asks, Settings(cablePacing, intervalMs));
        QCOMPARE(run.faults, QStringList());
        QCOMPARE(run.left, expected);
    }

    // The total includes the last message's own cable time. For example, 2,880 + 50,000 + 12,800 =
    // 65,680; 3,840 + 40,000 + 3,840 = 47,680; and 12,800 + 10,000 + 12,800 = 35,600. A final
    // reset's pause is not added.
    void pacedDuration_data() {
        QTest::addColumn<bool>("cablePacing");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<std::vector<xg::Bytes>>("messages");
        QTest::addColumn<qint64>("microseconds");

        using Messages = std::vector<xg::Bytes>;
        QTest::newRow("nothing") << true << 0 << Messages{} << qint64{0};
        QTest::newRow("one bitmap") << true << 0 << Messages{XgBitmap(1)} << qint64{17'920};
        QTest::newRow("System On, then letters")
            << true << 0 << Messages{XgSystemOn(), XgLetters()} << qint64{65'680};
        QTest::newRow("a reset at the end adds no pause")
            << true << 0 << Messages{XgLetters(), GsReset()} << qint64{16'320};
        QTest::newRow("two GS Data Sets")
            << true << 0 << Messages{GsLetters(1), GsLetters(2)} << qint64{47'680};
        QTest::newRow("interval") << true << 10 << Messages{XgLetters(1), XgLetters(2)}
                                  << qint64{35'600};
        // With pacing off, only the GM System On pause, 50,000, remains.
        QTest::newRow("pacing off: the pauses alone")
            << false << 0 << Messages{XgBitmap(1), GmSystemOn(), XgBitmap(2), XgBitmap(3)}
            << qint64{50'000};
    }
    void pacedDuration() {
        QFETCH(bool, cablePacing);
        QFETCH(int, intervalMs);
        QFETCH(std::vector<xg::Bytes>, messages);
        QFETCH(qint64, microseconds);

        QCOMPARE(xg::PacedDuration(messages, Settings(cablePacing, intervalMs)).count(),
                 microseconds);
    }

    // A 900 KB file of 19,200 pictures and letters, back to back: exactly
    // its cable time, through the queue and as PacedDuration tells it.
    void wholeFile() {
        std::vector<xg::Bytes> messages;
        Asks asks;
        std::size_t byteCount = 0;
        // 9,600 bitmaps of 56 bytes and 9,600 letter messages of 40 bytes make 921,600 bytes,
        // which is 900 × 1024.
        for (int i = 0; i < 19'200; ++i) {
            messages.push_back(i % 2 == 0 ? XgBitmap(i) : XgLetters(i));
            byteCount += messages.back().size();
            asks.push_back(At(0us, messages.back()));
        }
        QCOMPARE(byteCount, std::size_t{900 * 1024});
        const qint64 cableTime = 900 * 1024 * 320;

        const Run run = Simulate(asks, Settings(true));
        QCOMPARE(run.faults, QStringList());
        QCOMPARE(run.left.size(), qsizetype{19'200});
        QCOMPARE(run.left.back().ask, 19'199);
        // The last ask is letters (19,199 is odd), so it leaves 40 × 320 us before the whole
        // file's cable time ends.
        QCOMPARE(run.left.back().atMicroseconds + 40 * 320, cableTime);
        QCOMPARE(xg::PacedDuration(messages, Settings(true)).count(), cableTime);
        // With pacing off, this file has no resets, GS Data Sets or interval, so it takes no time
        // at all.
        QCOMPARE(xg::PacedDuration(messages, Settings(false)).count(), qint64{0});
    }

    // A timed message is handed over the lead before it leaves, and is
    // given with its time; a message without a time is not handed over
    // ahead.
    void timedHandOver() {
        // With a 30 ms lead, a timed message is handed over at its leave time minus the lead:
        // 100,000 − 30,000 = 70,000.
        xg::PacingQueue queue(Settings(true));
        queue.Ask(QStringLiteral("A"), XgBitmap(1), false, PacingTime{100'000});
        queue.Ask(QStringLiteral("B"), Volume(), false);
        const PacingTime lead{30'000};

        // The untimed volume on B comes out at once with no leave time. Recording it reserves only
        // B's cable, so A's timed message is not delayed.
        const auto volume = queue.TakeDueUnrecorded(PacingTime{0}, lead);
        QVERIFY(volume);
        QVERIFY(!volume->leaves);
        queue.Record(volume->device, volume->bytes, PacingTime{0});

        const auto next = queue.Next(PacingTime{0}, lead);
        QVERIFY(next);
        QCOMPARE(next->at, PacingTime{100'000});
        QCOMPARE(next->handOver, PacingTime{70'000});
        // One microsecond before the hand-over time, nothing is given.
        QVERIFY(!queue.TakeDueUnrecorded(PacingTime{69'999}, lead));
        const auto picture = queue.TakeDueUnrecorded(PacingTime{70'000}, lead);
        QVERIFY(picture);
        QCOMPARE(picture->leaves, std::optional(PacingTime{100'000}));
        QVERIFY(queue.Empty());
    }

    // A message taken without being recorded holds its device up only once
    // it is recorded: one that never went out lets the next leave at once.
    void takenUnrecorded() {
        // Both messages go to one device, so the letters wait behind the reset once the reset is
        // recorded.
        xg::PacingQueue queue(Settings(true));
        const QString device = QStringLiteral("0");
        queue.Ask(device, XgSystemOn(), false);
        queue.Ask(device, XgLetters(1), false);
        const xg::PacingTime now{1'000};
        const auto reset = queue.TakeDueUnrecorded(now);
        QVERIFY(reset);
        QCOMPARE(reset->bytes, XgSystemOn());
        // Not recorded: the letters may leave now.
        QCOMPARE(queue.Next(now)->at, now);

        // Once recorded, the reset holds the letters for its 9 bytes of cable time plus the reset
        // pause.
        queue.Record(device, reset->bytes, now);
        QCOMPARE(queue.Next(now)->at, now + xg::CableTime(9) + xg::kResetPause);
        // Waiting still counts the letters, which the reset now holds.
        QVERIFY(!queue.TakeDueUnrecorded(now));
        QCOMPARE(queue.Waiting(), std::size_t{1});
    }
};

// Builds a main that runs the tests without creating any Qt application object.
QTEST_APPLESS_MAIN(PacingTest)
#include "test_pacing.moc"
