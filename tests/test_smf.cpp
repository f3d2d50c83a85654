// SPDX-License-Identifier: GPL-3.0-or-later
#include "smf/smf.h"

#include <QTest>

#include <limits>

using xg::Bytes;

// Tests the standard MIDI file helpers in `smf`: variable-length quantities written and read back,
// a track reader's events and faults, a track writer's delta times and limits, and chunk heads and
// the header chunk. `Read` turns one whole pass of a track reader into text, with one line per
// event and a closing `end` or `fault` line, so the data tables can give the expected result as a
// single string. `Hex` does the same for bytes. The two metatype declarations let `Vlq` and
// `HeaderFault` values go in data columns. Each test builds its own bytes, and no state is shared
// between them.
Q_DECLARE_METATYPE(smf::Vlq)
Q_DECLARE_METATYPE(smf::HeaderFault)

namespace {

// Gives the bytes as lower-case hex pairs with a space between them, so {0x4E, 0x6F} becomes "4e
// 6f". Byte output can then be compared as text, and a failure prints readably.
QString Hex(xg::ByteView bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toHex(' '));
}

// What a track reader gives, as text: an event a line ("tick kind status
// [meta type] data", "cut" after an event the track cut off), then how it
// stopped ("end TICK", or "fault KIND at OFFSET byte BYTE TICK").
QString Read(const Bytes& track) {
    // The reader takes a half-open range of bytes, from the first byte to one past the last.
    smf::TrackReader reader(track.data(), track.data() + track.size());
    QStringList lines;
    smf::Event event;
    // Next fills `event` and returns false once the track has ended or faulted. Fault() then tells
    // which of the two it was.
    while (reader.Next(event)) {
        // The table is indexed by the event type's value, so its order has to follow the order of
        // `smf::EventType`.
        static const char* const kKinds[] = {"channel", "meta", "sysex", "escape"};
        // The status is printed in hex without padding, so 0x90 gives "90".
        QString line = QStringLiteral("%1 %2 %3")
                           .arg(event.tick)
                           .arg(QLatin1String(kKinds[static_cast<int>(event.type)]),
                                QString::number(event.status, 16));
        if (event.type == smf::EventType::Meta) {
            // The meta type is printed as two hex digits with a leading zero, so 0x01 gives "01"
            // and 0x2F gives "2f".
            line += QStringLiteral(" %1").arg(int{event.metaType}, 2, 16, QLatin1Char('0'));
        }
        line += QStringLiteral(" [%1]").arg(Hex(event.data));
        // An event whose data the track cut off is still given, with `whole` false.
        if (!event.whole) {
            line += QStringLiteral(" cut");
        }
        lines << line;
    }
    // This table is indexed by the `TrackFault` value, with None at 0.
    static const char* const kFaults[] = {"none", "BadVariableLength", "EventPastTrackEnd",
                                          "NoRunningStatus", "UnexpectedStatus"};
    if (reader.Fault() == smf::TrackFault::None) {
        lines << QStringLiteral("end %1").arg(reader.Tick());
    } else {
        // The offset counts from the track's first byte and points at the start of the faulting
        // event's delta time. The byte is printed in decimal, so 0x3C shows as 60, and the rows
        // show -1 where there is no single byte to blame. The tick already includes that event's
        // delta.
        lines << QStringLiteral("fault %1 at %2 byte %3 %4")
                     .arg(QLatin1String(kFaults[static_cast<int>(reader.Fault())]))
                     .arg(reader.FaultAt() - track.data())
                     .arg(reader.FaultByte())
                     .arg(reader.Tick());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class SmfTest : public QObject {
    Q_OBJECT

private slots:
    // A value is written seven bits a byte, highest group first, with the top bit set on every
    // byte but the last. For 0x80 the groups are 0000001 and 0000000, which gives 81 00. 0x2000 is
    // 64 × 128, which gives C0 00. 0x0FFFFFFF fills four groups of 0x7F, the most that four bytes
    // hold.
    void vlq_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<Bytes>("bytes");
        QTest::newRow("0") << 0u << Bytes{0x00};
        QTest::newRow("7F") << 0x7Fu << Bytes{0x7F};
        QTest::newRow("80") << 0x80u << Bytes{0x81, 0x00};
        QTest::newRow("2000") << 0x2000u << Bytes{0xC0, 0x00};
        QTest::newRow("3FFF") << 0x3FFFu << Bytes{0xFF, 0x7F};
        QTest::newRow("4000") << 0x4000u << Bytes{0x81, 0x80, 0x00};
        QTest::newRow("1FFFFF") << 0x1F'FFFFu << Bytes{0xFF, 0xFF, 0x7F};
        QTest::newRow("200000") << 0x20'0000u << Bytes{0x81, 0x80, 0x80, 0x00};
        QTest::newRow("the longest, 0FFFFFFF") << 0x0FFF'FFFFu << Bytes{0xFF, 0xFF, 0xFF, 0x7F};
    }

    void vlq() {
        QFETCH(quint32, value);
        QFETCH(Bytes, bytes);
        // The leading 0xAA shows that AppendVlq adds to the end and keeps what is already there.
        Bytes written{0xAA};
        smf::AppendVlq(written, value);
        QCOMPARE(Hex(written), QStringLiteral("aa ") + Hex(bytes));

        // Read back, with a byte after it that is not read.
        Bytes input = bytes;
        input.push_back(0x55);
        const std::uint8_t* p = input.data();
        // Starting at 1 means the row for value 0 can pass only if ReadVlq really writes its
        // result.
        std::uint32_t read = 1;
        QCOMPARE(smf::ReadVlq(p, input.data() + input.size(), read), smf::Vlq::Ok);
        QCOMPARE(read, value);
        // The pointer has moved over exactly the quantity's bytes and stopped before the trailing
        // 0x55.
        QCOMPARE(p - input.data(), static_cast<std::ptrdiff_t>(bytes.size()));
    }

    // The `read` column is how far the pointer moves. Cut means the bytes ran out while a top bit
    // was still set, so the pointer ends at the end. TooLong stops after four bytes that all have
    // the top bit set, leaving the fifth unread.
    void vlqFaults_data() {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<smf::Vlq>("result");
        QTest::addColumn<int>("read");
        QTest::newRow("nothing") << Bytes{} << smf::Vlq::Cut << 0;
        QTest::newRow("cut after a byte with its top bit") << Bytes{0x81} << smf::Vlq::Cut << 1;
        QTest::newRow("cut after three") << Bytes{0x81, 0x80, 0x80} << smf::Vlq::Cut << 3;
        QTest::newRow("a fifth byte")
            << Bytes{0x81, 0x80, 0x80, 0x80, 0x00} << smf::Vlq::TooLong << 4;
    }

    void vlqFaults() {
        QFETCH(Bytes, bytes);
        QFETCH(smf::Vlq, result);
        QFETCH(int, read);
        const std::uint8_t* p = bytes.data();
        std::uint32_t value = 0;
        QCOMPARE(smf::ReadVlq(p, bytes.data() + bytes.size(), value), result);
        QCOMPARE(p - bytes.data(), static_cast<std::ptrdiff_t>(read));
    }

    void trackReader_data() {
        QTest::addColumn<Bytes>("track");
        QTest::addColumn<QString>("read");

        // Delta 0x81 0x00 is 128, so the program change lands at 5 + 128 = 133. The note's running
        // status 0x90 carries over the meta event in between. A track with no end-of-track event
        // still ends cleanly when its bytes run out.
        QTest::newRow("running status over a meta event; one byte for a program change")
            << Bytes{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x01,
                     0x41, 0x05, 0x3E, 0x40, 0x81, 0x00, 0xC2, 0x07}
            << "0 channel 90 [3c 40]\n0 meta ff 01 [41]\n5 channel 90 [3e 40]\n"
               "133 channel c2 [07]\nend 133";
        // The system exclusive length of 3 covers 43 10 F7, so the closing F7 is part of the data.
        // The escape event comes after a delta of 10.
        QTest::newRow("system exclusive and escape events")
            << Bytes{0x00, 0xF0, 0x03, 0x43, 0x10, 0xF7, 0x0A, 0xF7, 0x02, 0xF0, 0xF7}
            << "0 sysex f0 [43 10 f7]\n10 escape f7 [f0 f7]\nend 10";
        // The end-of-track event's delta of 0x60 is counted, which gives end 96. The note after it
        // is never read.
        QTest::newRow("the end of track ends it; its delta counts")
            << Bytes{0x00, 0x90, 0x3C, 0x40, 0x60, 0xFF, 0x2F, 0x00, 0x00, 0x90, 0x3C, 0x00}
            << "0 channel 90 [3c 40]\nend 96";
        QTest::newRow("empty") << Bytes{} << "end 0";
        QTest::newRow("a data byte first")
            << Bytes{0x00, 0x3C, 0x40} << "fault NoRunningStatus at 1 byte 60 0";
        // A system exclusive event leaves no running status, so the bare data byte at offset 5
        // faults.
        QTest::newRow("running status does not come from a system exclusive event")
            << Bytes{0x00, 0xF0, 0x01, 0xF7, 0x00, 0x3C, 0x40}
            << "0 sysex f0 [f7]\nfault NoRunningStatus at 5 byte 60 0";
        // F2 at offset 5 is refused as byte 242, after the delta of 7 has already been counted.
        QTest::newRow("system common in a track")
            << Bytes{0x00, 0x90, 0x3C, 0x40, 0x07, 0xF2, 0x00, 0x00}
            << "0 channel 90 [3c 40]\nfault UnexpectedStatus at 5 byte 242 7";
        QTest::newRow("a delta time of five bytes") << Bytes{0x81, 0x80, 0x80, 0x80, 0x00, 0x90}
                                                    << "fault BadVariableLength at 0 byte -1 0";
        // The delta of 5 is counted before the meta length turns out too long. The fault still
        // points at offset 0, where the event starts.
        QTest::newRow("a meta length of five bytes")
            << Bytes{0x05, 0xFF, 0x01, 0x81, 0x80, 0x80, 0x80, 0x00}
            << "fault BadVariableLength at 0 byte -1 5";
        QTest::newRow("a delta time and nothing after it")
            << Bytes{0x00, 0x90, 0x3C, 0x40, 0x10}
            << "0 channel 90 [3c 40]\n"
               "fault EventPastTrackEnd at 4 byte -1 16";
        QTest::newRow("a channel message cut short")
            << Bytes{0x00, 0x90, 0x3C} << "fault EventPastTrackEnd at 0 byte -1 0";
        QTest::newRow("a meta event longer than the track")
            << Bytes{0x00, 0xFF, 0x01, 0x05, 0x41} << "fault EventPastTrackEnd at 0 byte -1 0";
        QTest::newRow("an end of track longer than the track")
            << Bytes{0x00, 0xFF, 0x2F, 0x01} << "fault EventPastTrackEnd at 0 byte -1 0";
        // What there is of the system exclusive data is given, marked cut, before the fault at the
        // event's delta (offset 4).
        QTest::newRow("a system exclusive event longer than the track: what there is, cut")
            << Bytes{0x00, 0x90, 0x3C, 0x40, 0x10, 0xF0, 0x05, 0x43, 0x10}
            << "0 channel 90 [3c 40]\n16 sysex f0 [43 10] cut\n"
               "fault EventPastTrackEnd at 4 byte -1 16";
        // The length's bytes themselves are cut, so the event comes with no data at all, then the
        // fault.
        QTest::newRow("a system exclusive length cut: nothing of it")
            << Bytes{0x02, 0xF7, 0x81}
            << "2 escape f7 [] cut\nfault EventPastTrackEnd at 0 byte -1 2";
    }

    void trackReader() {
        QFETCH(Bytes, track);
        QFETCH(QString, read);
        QCOMPARE(Read(track), read);
    }

    // Delta 300 is 2 × 128 + 44, which gives 82 2C. Tempo 500000 is 0x07A120. kLongestDelta,
    // 268435455, takes four bytes (ff ff ff 7f). A refused At leaves Tick and the data as they
    // were, so the last At(Tick()) gives the end-of-track event a zero delta.
    void trackWriter() {
        smf::TrackWriter track;
        QVERIFY(track.At(0));
        const std::uint8_t name[] = {'N', 'o'};
        track.Meta(smf::kTrackName, name);
        QVERIFY(track.At(300));
        track.Tempo(500'000);
        QVERIFY(!track.At(299)); // back in time: nothing written
        QVERIFY(track.At(300 + smf::kLongestDelta));
        track.SysEx(Bytes{0xF0, 0x43, 0x10, 0xF7});
        QVERIFY(!track.At(301 + 2 * smf::kLongestDelta)); // one more than a delta time holds
        QVERIFY(track.At(track.Tick()));
        track.EndOfTrack();
        QCOMPARE(Hex(track.Data()), QStringLiteral("00 ff 03 02 4e 6f 82 2c ff 51 03 07 a1 20 "
                                                   "ff ff ff 7f f0 03 43 10 f7 00 ff 2f 00"));
        QCOMPARE(track.Tick(), 300 + smf::kLongestDelta);
        // Read back as written.
        QCOMPARE(Read(track.Data()),
                 QStringLiteral("0 meta ff 03 [4e 6f]\n300 meta ff 51 [07 a1 20]\n"
                                "268435755 sysex f0 [43 10 f7]\nend 268435755"));

        // The byte 0x01 in front shows that the chunk is appended. The head is "MTrk" with length
        // 0x1b, which is 27, the size of the track data. The chunk adds 8 head bytes to the one
        // byte that was there, hence 9.
        Bytes chunk{0x01};
        QVERIFY(track.AppendChunkTo(chunk));
        QCOMPARE(Hex(xg::ByteView(chunk).first(9)), QStringLiteral("01 4d 54 72 6b 00 00 00 1b"));
        QCOMPARE(chunk.size(), 9 + track.Data().size());
    }

    // Eight steps of kLongestDelta reach 2147483640. One tick past int's maximum (2147483648) is
    // refused, while the maximum itself is reached with a delta of 7.
    void trackWriterBounds() {
        smf::TrackWriter track;
        constexpr std::int64_t kLatest = std::numeric_limits<int>::max();
        QVERIFY(!track.At(-1));
        for (std::int64_t tick = smf::kLongestDelta; tick <= 8 * smf::kLongestDelta;
             tick += smf::kLongestDelta) {
            QVERIFY(track.At(tick));
        }
        QVERIFY(!track.At(kLatest + 1)); // 8 ticks on, but past 2^31 - 1
        QVERIFY(track.At(kLatest));
        QCOMPARE(track.Tick(), kLatest);
    }

    void trackWriterSpreads() {
        // A delta time beyond the longest goes on over empty text events.
        smf::TrackWriter track;
        // Each full kLongestDelta is spent on an empty text event (ff 01 00). The remaining 3
        // becomes the delta of the next event written, here the end of track.
        track.AtSpread(2 * smf::kLongestDelta + 3);
        track.EndOfTrack();
        QCOMPARE(Hex(track.Data()), QStringLiteral("ff ff ff 7f ff 01 00 ff ff ff 7f ff 01 00 03 "
                                                   "ff 2f 00"));
        QCOMPARE(Read(track.Data()),
                 QStringLiteral("268435455 meta ff 01 []\n536870910 meta ff 01 []\nend 536870913"));
        smf::TrackWriter exactly;
        // Exactly the longest delta needs no filler event, and its bytes are already in Data()
        // before any event follows.
        exactly.AtSpread(smf::kLongestDelta);
        QCOMPARE(Hex(exactly.Data()), QStringLiteral("ff ff ff 7f"));
    }

    void chunks() {
        // The header chunk is MThd, length 6, format 1, 3 tracks and division 0x01e0 (480), 14
        // bytes in all. The XYZW chunk therefore starts at 14 and ends at 14 + 8 + 2 = 24.
        Bytes file = smf::HeaderChunk(1, 3, 480);
        QCOMPARE(Hex(file), QStringLiteral("4d 54 68 64 00 00 00 06 00 01 00 03 01 e0"));
        smf::AppendChunk(file, "XYZW", Bytes{1, 2});
        smf::AppendChunk(file, "MTrk", Bytes{});
        const smf::Chunk other = smf::ChunkAt(file, 14);
        QCOMPARE(QByteArray(other.type.data(), 4), QByteArray("XYZW"));
        QVERIFY(!other.IsTrack());
        QCOMPARE(other.offset, qint64{14});
        QCOMPARE(other.length, qint64{2});
        QVERIFY(other.complete);
        QCOMPARE(other.End(), qint64{24});
        const smf::Chunk track = smf::ChunkAt(file, 24);
        QVERIFY(track.IsTrack());
        QCOMPARE(track.length, qint64{0});
        QVERIFY(track.complete);

        // A head whose length runs past the file: two bytes, one there.
        Bytes cut = file;
        // Byte 31 is the last byte of the MTrk chunk's length field (bytes 28 to 31). A length of
        // 2 with one byte after it is incomplete, while a length of 1 fits.
        cut[31] = 0x02;
        cut.push_back(0x00);
        const smf::Chunk longer = smf::ChunkAt(cut, 24);
        QCOMPARE(longer.length, qint64{2});
        QVERIFY(!longer.complete);
        cut[31] = 0x01;
        QVERIFY(smf::ChunkAt(cut, 24).complete);
    }

    // The length column defaults to 6 on faulting rows, where it is never checked. A header longer
    // than 6 is accepted, and its extra bytes AA BB are skipped. A length below 6 or one running
    // past the file is BadLength, and no bytes at all is Empty rather than NoHeader.
    void header_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<smf::HeaderFault>("fault");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("tracks");
        QTest::addColumn<int>("division");
        QTest::addColumn<qint64>("length");

        QTest::newRow("format 1") << smf::HeaderChunk(1, 2, 96) << smf::HeaderFault::None << 1 << 2
                                  << 96 << qint64{6};
        Bytes longer{'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, 0, 0, 1, 0x7F, 0xFF, 0xAA, 0xBB};
        QTest::newRow("a longer header")
            << longer << smf::HeaderFault::None << 0 << 1 << 0x7FFF << qint64{8};
        QTest::newRow("empty") << Bytes{} << smf::HeaderFault::Empty << 0 << 0 << 0 << qint64{6};
        QTest::newRow("short") << Bytes{'M', 'T', 'h', 'd', 0, 0, 0} << smf::HeaderFault::NoHeader
                               << 0 << 0 << 0 << qint64{6};
        QTest::newRow("another chunk") << Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}
                                       << smf::HeaderFault::NoHeader << 0 << 0 << 0 << qint64{6};
        QTest::newRow("a length of 5") << Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 0, 0, 1, 0, 96}
                                       << smf::HeaderFault::BadLength << 0 << 0 << 0 << qint64{6};
        QTest::newRow("a length past the file")
            << Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 7, 0, 0, 0, 1, 0, 96}
            << smf::HeaderFault::BadLength << 0 << 0 << 0 << qint64{6};
    }

    void header() {
        QFETCH(Bytes, file);
        QFETCH(smf::HeaderFault, fault);
        smf::HeaderFault found = smf::HeaderFault::None;
        const smf::Header header = smf::ReadHeader(file, found);
        QCOMPARE(found, fault);
        // The header's fields are compared only when no fault is expected. On a fault, what
        // ReadHeader returns is left unchecked.
        if (fault == smf::HeaderFault::None) {
            QTEST(header.format, "format");
            QTEST(header.tracks, "tracks");
            QTEST(header.division, "division");
            QTEST(header.length, "length");
        }
    }
};

// The test runs under a core application with no GUI.
QTEST_GUILESS_MAIN(SmfTest)
#include "test_smf.moc"
