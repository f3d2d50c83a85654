// SPDX-License-Identifier: GPL-3.0-or-later
// Packing the 256 dots into the display bitmap message, and sending it.

#include "display/xg_display.h"
#include "midi/transmitter.h"
#include "support/recording_port.h"
#include "support/transmitter_events.h"

#include <QTest>

namespace {

// Takes row first and column second, but SetDot takes column first; swapping these would transpose
// every single-dot case below.
display::Picture OnlyDot(int row, int column) {
    display::Picture picture;
    picture.SetDot(column, row, true);
    return picture;
}

// Shorthand so the tables and loops read as picture in, packet out.
xg::Bytes Packet(const display::Picture& picture) {
    return display::XgBitmapMessage(picture);
}

} // namespace

class BitmapMessageTest : public QObject {
    Q_OBJECT

private slots:
    // A blank picture still gives the full 56-byte packet: 7 header bytes, 48 dot bytes at 7 to
    // 54, then F7 at 55, which ends a MIDI system exclusive message. With no dot lit, every dot
    // byte is zero.
    void frame() {
        const xg::Bytes packet = Packet(display::Picture{});
        QCOMPARE(packet.size(), std::size_t{56});
        QCOMPARE(xg::Bytes(packet.begin(), packet.begin() + 7),
                 xg::Bytes({0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00}));
        QCOMPARE(packet.back(), std::uint8_t{0xF7});
        for (std::size_t i = 7; i < 55; ++i) {
            QCOMPARE(packet[i], std::uint8_t{0x00});
        }
    }

    // Invert on a blank picture lights all 256 dots. Bytes 7 to 38 hold the first two strips of 16
    // rows, seven dots each, so 0x7F. The third strip, bytes 39 to 54, holds only columns 14 and
    // 15, in bits 6 and 5, so 0x60.
    void allDotsOn() {
        display::Picture all;
        all.Invert();
        const xg::Bytes packet = Packet(all);
        for (std::size_t i = 7; i <= 38; ++i) {
            QCOMPARE(packet[i], std::uint8_t{0x7F});
        }
        for (std::size_t i = 39; i <= 54; ++i) {
            QCOMPARE(packet[i], std::uint8_t{0x60});
        }
        QCOMPARE(packet[55], std::uint8_t{0xF7});
    }

    // The rows sit on the strip edges: columns 6 and 7, 13 and 14, and 15, in rows 0 and 15. For
    // row 15 column 14: byte 39 + 15 = 54, bit 20 - 14 = 6, value 0x40.
    void singleDot_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("value");
        QTest::newRow("top-left") << 0 << 0 << 7 << 0x40;
        QTest::newRow("row 0 column 6") << 0 << 6 << 7 << 0x01;
        QTest::newRow("row 0 column 7") << 0 << 7 << 23 << 0x40;
        QTest::newRow("row 0 column 13") << 0 << 13 << 23 << 0x01;
        QTest::newRow("row 0 column 14") << 0 << 14 << 39 << 0x40;
        QTest::newRow("row 0 column 15") << 0 << 15 << 39 << 0x20;
        QTest::newRow("row 15 column 0") << 15 << 0 << 22 << 0x40;
        QTest::newRow("row 15 column 6") << 15 << 6 << 22 << 0x01;
        QTest::newRow("row 15 column 7") << 15 << 7 << 38 << 0x40;
        QTest::newRow("row 15 column 13") << 15 << 13 << 38 << 0x01;
        QTest::newRow("row 15 column 14") << 15 << 14 << 54 << 0x40;
        QTest::newRow("row 15 column 15") << 15 << 15 << 54 << 0x20;
    }
    // Checks every dot byte, not just the expected one, so a dot written twice or into the wrong
    // strip also fails; int{} widens the byte to compare with the int column.
    void singleDot() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, byte);
        QFETCH(int, value);
        const xg::Bytes packet = Packet(OnlyDot(row, column));
        for (int i = 7; i <= 54; ++i) {
            QCOMPARE(int{packet[static_cast<std::size_t>(i)]}, i == byte ? value : 0);
        }
    }

    // Every dot of the display lands alone in the byte and bit of its row
    // and column: byte 7 + r, bit 6 - c in the first strip, byte 23 + r,
    // bit 13 - c in the second, byte 39 + r, bit 20 - c in the third.
    void everyDotLandsInItsBit() {
        // All 256 dots, one packet each. Row 3 column 10 falls in the second strip: byte 23 + 3 =
        // 26, bit 13 - 10 = 3, expected 0x08 with every other dot byte zero.
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                int byte = 0;
                int bit = 0;
                if (column <= 6) {
                    byte = 7 + row;
                    bit = 6 - column;
                } else if (column <= 13) {
                    byte = 23 + row;
                    bit = 13 - column;
                } else {
                    byte = 39 + row;
                    bit = 20 - column;
                }
                const xg::Bytes packet = Packet(OnlyDot(row, column));
                for (int i = 7; i <= 54; ++i) {
                    const int expected = i == byte ? 1 << bit : 0;
                    // QFAIL with a built message names the row and column of the failing dot,
                    // which a bare QCOMPARE inside this double loop would not show.
                    if (packet[static_cast<std::size_t>(i)] != expected) {
                        QFAIL(qPrintable(QStringLiteral("row %1 column %2: byte %3 is %4")
                                             .arg(row)
                                             .arg(column)
                                             .arg(i)
                                             .arg(packet[static_cast<std::size_t>(i)])));
                    }
                }
            }
        }
    }

    void sendGoesThroughTheTransmitter() {
        testing::RecordingPort port;
        xg::Transmitter transmitter(port);
        QString echo = QStringLiteral("before");
        testing::OnEcho(transmitter, [&](const QString& text) { echo = text; });
        // The device is chosen before the first send; the check below expects exactly this one
        // packet recorded by the port.
        transmitter.SetDevice(0);

        transmitter.SendBytes(Packet(OnlyDot(0, 0)));
        QCOMPARE(port.Sent(), std::vector<xg::Bytes>({Packet(OnlyDot(0, 0))}));
        // The echo writes the packet as space-separated hex, so the top-left dot shows as 40 right
        // after the seven header bytes. It closes with F7 and the byte count.
        QVERIFY(echo.startsWith(QStringLiteral("F0 43 10 4C 07 00 00 40 00 ")));
        QVERIFY(echo.endsWith(QStringLiteral("00 F7   (56バイト)")));

        // A device that cannot be opened: nothing sent, the echo stays.
        echo = QStringLiteral("before");
        transmitter.SetDevice(9);
        transmitter.SendBytes(Packet(OnlyDot(0, 6)));
        // Still only the first packet, so the send to device 9 reached neither the port nor the
        // echo callback.
        QCOMPARE(port.Sent().size(), std::size_t{1});
        QCOMPARE(echo, QStringLiteral("before"));
    }
};

QTEST_GUILESS_MAIN(BitmapMessageTest)
#include "test_bitmap_message.moc"
