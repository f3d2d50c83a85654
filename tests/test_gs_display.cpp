// SPDX-License-Identifier: GPL-3.0-or-later
// The GS display messages: the picture's dot bytes and the letters, each
// with its checksum, checked against a layout written out here on its own
// and against the reader of display messages.

#include "display/display_message.h"
#include "display/gs_display.h"
#include "display/letters.h"
#include "display/picture.h"

#include <QTest>

#include <array>
#include <vector>

// Builds the expected GS display messages byte by byte and compares them with what GsDotMessage
// and GsLettersMessage produce. Each produced message is then passed through ReadDisplayMessage,
// which must read it as a GS message with the same picture or letters. ExpectedData lays the 16 x
// 16 picture out as four blocks of sixteen row bytes, following BlockColumns. Header gives the
// eight leading bytes, and each test recomputes the checksum so that the address, the data and the
// checksum add up to a multiple of 128. The metatype declaration lets a Picture be a QTest data
// column.
Q_DECLARE_METATYPE(display::Picture)

namespace {

// The dot display as the module's tables give it: for each data byte, the
// columns its bits 4, 3, 2, 1 and 0 show (-1 where a bit shows nothing).
std::array<std::array<int, 5>, 4> BlockColumns() {
    // Three blocks of five columns and a fourth holding only column 15 on bit 4 cover all sixteen
    // columns, giving 4 x 16 = 64 data bytes.
    return {{{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}, {15, -1, -1, -1, -1}}};
}

// Bytes go block by block, and within a block from row 0 to row 15; bit 4 - k carries the block's
// k-th column. A dot at column 5, row 0 makes byte 16 equal 0x10, and a dot at column 15, row 15
// makes byte 63 equal 0x10.
std::vector<std::uint8_t> ExpectedData(const display::Picture& picture) {
    std::vector<std::uint8_t> data;
    for (const auto& columns : BlockColumns()) {
        for (int row = 0; row < 16; ++row) {
            std::uint8_t byte = 0;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const unsigned bit = 4 - static_cast<unsigned>(k);
                if (columns[k] >= 0 && picture.Dot(columns[k], row)) {
                    byte = static_cast<std::uint8_t>(byte | (1u << bit));
                }
            }
            data.push_back(byte);
        }
    }
    return data;
}

display::Picture WithDots(std::initializer_list<std::pair<int, int>> dots) {
    display::Picture picture;
    for (const auto& [column, row] : dots) {
        picture.SetDot(column, row, true);
    }
    return picture;
}

// The last three bytes are the address, 10 xx 00, whose middle byte is 01 for the dot picture and
// 00 for the letters.
xg::Bytes Header(std::uint8_t addressMiddle) {
    return {0xF0, 0x41, 0x10, 0x45, 0x12, 0x10, addressMiddle, 0x00};
}

} // namespace

class GsDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void dotMessages_data() {
        QTest::addColumn<display::Picture>("picture");
        // -1: checked only against the sum rule below.
        QTest::addColumn<int>("checksum");
        display::Picture dark;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                dark.SetDot(column, row, true);
            }
        }
        // Address 10 01 00 adds 11; 48 bytes of 1F and 16 of 10 add 1,744:
        // 1,761 in all, 97 over a multiple of 128.
        QTest::newRow("all dark") << dark << 0x1F;
        QTest::newRow("all light") << display::Picture() << 0x6F;
        // Dots in rows 0 and 15 at each block's first and last column set bits 4 and 0 of the
        // first and last byte of each block, and column 15 sets the lone bit of the fourth block.
        QTest::newRow("each block's corners") << WithDots({{0, 0},
                                                           {4, 0},
                                                           {0, 15},
                                                           {4, 15},
                                                           {5, 0},
                                                           {9, 0},
                                                           {5, 15},
                                                           {9, 15},
                                                           {10, 0},
                                                           {14, 0},
                                                           {10, 15},
                                                           {14, 15},
                                                           {15, 0},
                                                           {15, 15}})
                                              << -1;
        display::Picture lastColumn;
        display::Picture diagonal;
        for (int i = 0; i < 16; ++i) {
            // Column 15 alone leaves the first three blocks zero and sets 0x10 in each of the
            // fourth block's bytes.
            lastColumn.SetDot(15, i, true);
            diagonal.SetDot(i, i, true);
        }
        QTest::newRow("column 15 alone") << lastColumn << -1;
        QTest::newRow("a diagonal") << diagonal << -1;
    }
    void dotMessages() {
        QFETCH(display::Picture, picture);
        QFETCH(int, checksum);
        const xg::Bytes message = display::GsDotMessage(picture);
        // 8 header bytes, 64 data bytes, the checksum and the closing 0xF7 make 74.
        QCOMPARE(message.size(), std::size_t{74});
        QCOMPARE(xg::Bytes(message.begin(), message.begin() + 8), Header(0x01));
        const std::vector<std::uint8_t> data = ExpectedData(picture);
        QCOMPARE(std::vector<std::uint8_t>(message.begin() + 8, message.begin() + 72), data);
        // The address, the data and the checksum add up to a multiple of 128.
        unsigned sum = 0x10 + 0x01 + 0x00 + message[72];
        for (const std::uint8_t byte : data) {
            sum += byte;
        }
        // Only the sum is checked here, so the rows given -1 are still held to this rule.
        QCOMPARE(sum % 128, 0u);
        // The sum rule alone would also be met by adding 128 to the checksum, so the checksum must
        // stay below 0x80.
        QVERIFY(message[72] < 0x80);
        if (checksum >= 0) {
            QCOMPARE(int(message[72]), checksum);
        }
        QCOMPARE(message.back(), std::uint8_t{0xF7});

        // What the reader of display messages makes of it.
        const auto reading = display::ReadDisplayMessage(message);
        // The message must read back without a fault, as the GS format, with a picture equal to
        // the one sent.
        QVERIFY(reading && !reading->fault);
        QCOMPARE(reading->format, display::DisplayFormat::Gs);
        QVERIFY(reading->picture);
        QCOMPARE(*reading->picture, picture);
    }

    void letterMessages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("characters");
        QTest::addColumn<int>("checksum");
        // Address 10 00 00 adds 16; "A" 65: 81, 47 short of 128.
        QTest::newRow("one letter") << "A" << QByteArray("A") << 0x2F;
        // 16 + "p" (112) is 128 itself: the checksum is 00, never 80.
        QTest::newRow("a sum of exactly 128") << "p" << QByteArray("p") << 0x00;
        // The text given need not match the bytes sent: a line break goes out as a space, and
        // empty text as a single space, so the reader is expected to give back the characters
        // column, not the text.
        QTest::newRow("two lines become one")
            << "HELLO\nGS WORLD" << QByteArray("HELLO GS WORLD") << -1;
        QTest::newRow("nothing clears with one space") << "" << QByteArray(" ") << -1;
        QTest::newRow("32 letters") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"
                                    << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") << -1;
        QTest::newRow("spaces kept") << "  A  " << QByteArray("  A  ") << -1;
    }
    void letterMessages() {
        QFETCH(QString, text);
        QFETCH(QByteArray, characters);
        QFETCH(int, checksum);
        const xg::Bytes message = display::GsLettersMessage(display::Letters(text));
        xg::Bytes expected = Header(0x00);
        expected.insert(expected.end(), characters.begin(), characters.end());
        unsigned sum = 0x10;
        for (const char c : characters) {
            sum += static_cast<unsigned char>(c);
        }
        // The outer % 128 turns a sum that is already a multiple of 128 into 0: for "p", 16 + 112
        // = 128 leaves 0, then 128 - 0 = 128, and 128 % 128 = 0.
        const auto computed = static_cast<std::uint8_t>((128 - sum % 128) % 128);
        if (checksum >= 0) {
            QCOMPARE(int(computed), checksum);
        }
        expected.push_back(computed);
        expected.push_back(0xF7);
        // The whole message is compared at once: header, characters unchanged, checksum, then
        // 0xF7.
        QCOMPARE(message, expected);

        const auto reading = display::ReadDisplayMessage(message);
        QVERIFY(reading && !reading->fault && reading->letters);
        // The reader must return the characters sent, taken as Latin-1.
        QCOMPARE(reading->letters->letters.Text(), QString::fromLatin1(characters));
    }
};

QTEST_MAIN(GsDisplayTest)
#include "test_gs_display.moc"
