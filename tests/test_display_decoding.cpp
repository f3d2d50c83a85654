// SPDX-License-Identifier: GPL-3.0-or-later
// Reading display messages back: the bitmap message to its dots, the letter
// message to the letter box text and to the places the module shows.

#include "display/xg_display.h"
#include "support/letters_message.h"

#include <QTest>

#include <random>

namespace {

// Wraps data in the 7-byte bitmap header and a closing F7. With 48 data bytes the message is 7 +
// 48 + 1 = 56 bytes.
xg::Bytes BitmapFromData(const xg::Bytes& data) {
    xg::Bytes bytes{0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00};
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.push_back(0xF7);
    return bytes;
}

// The same frame as the bitmap message except the fifth header byte, 06 instead of 07.
xg::Bytes LettersFromData(const xg::Bytes& data) {
    xg::Bytes bytes{0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00};
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.push_back(0xF7);
    return bytes;
}

// Copies each char up to the terminating NUL as one byte, with no conversion. "AB\r\n" gives 41 42
// 0D 0A.
xg::Bytes Ascii(const char* text) {
    xg::Bytes bytes;
    for (const char* c = text; *c != '\0'; ++c) {
        bytes.push_back(static_cast<std::uint8_t>(*c));
    }
    return bytes;
}

// Two lines of 16 places, written out as text.
QByteArray Cells(const display::Cells& cells) {
    // Views the decoded places as raw bytes, so they compare directly with what Lines builds.
    return QByteArray(reinterpret_cast<const char*>(cells.data()),
                      static_cast<qsizetype>(cells.size()));
}

// Pads each line with spaces to 16, giving 32 bytes in all. Lines("AB", "CD") is "AB", 14 spaces,
// "CD", 14 spaces. Every caller passes lines of at most 16 letters.
QByteArray Lines(const char* first, const char* second) {
    return QByteArray(first).leftJustified(16, ' ') + QByteArray(second).leftJustified(16, ' ');
}

} // namespace

class DisplayDecodingTest : public QObject {
    Q_OBJECT

private slots:
    // Every single dot, all dots, and random pictures come back unchanged
    // from their message.
    void bitmapRoundTrip() {
        // Empty, all on, each of the 256 single dots and its inverse, then 200 random pictures:
        // 714 in all.
        std::vector<display::Picture> pictures;
        pictures.push_back(display::Picture{});
        display::Picture all;
        // Inverting the empty picture lights every dot.
        all.Invert();
        pictures.push_back(all);
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                display::Picture one;
                one.SetDot(column, row, true);
                pictures.push_back(one);
                // Starts from the all-on picture, with one dot turned off.
                display::Picture allButOne = all;
                allButOne.SetDot(column, row, false);
                pictures.push_back(allButOne);
            }
        }
        // A fixed seed, so that a failing picture comes back the same on every run.
        std::mt19937 random(12345);
        for (int i = 0; i < 200; ++i) {
            display::Picture picture;
            for (int row = 0; row < 16; ++row) {
                for (int column = 0; column < 16; ++column) {
                    // The lowest bit of each draw decides one dot.
                    picture.SetDot(column, row, (random() & 1U) != 0);
                }
            }
            pictures.push_back(picture);
        }
        for (const display::Picture& picture : pictures) {
            const xg::Bytes message = display::XgBitmapMessage(picture);
            const std::optional<display::Picture> decoded = display::DecodeXgBitmapMessage(message);
            QVERIFY(decoded.has_value());
            // The whole picture must match, not only the dots that were set.
            QVERIFY(*decoded == picture);
        }
    }

    // Written out independently of the packer: the top-left dot is bit 6 of
    // the first data byte, the bottom-right one bit 5 of the last.
    void bitmapCorners() {
        // From the rows below, the 48 data bytes form three strips of 16, with one byte per row.
        // Strip s takes columns 7s upward, starting at bit 6. So byte 47 is strip 2, row 15, and
        // its bit 5 is column 14 + 1 = 15.
        xg::Bytes data(48, 0x00);
        // 0x40 is bit 6, the first column of the strip.
        data[0] = 0x40;
        data[47] = 0x20;
        const std::optional<display::Picture> picture =
            display::DecodeXgBitmapMessage(BitmapFromData(data));
        QVERIFY(picture.has_value());
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                const bool on = (row == 0 && column == 0) || (row == 15 && column == 15);
                QCOMPARE(picture->Dot(column, row), on);
            }
        }
    }

    // One data bit, written out by hand, lights exactly one dot: the four
    // corners and the dots either side of each strip boundary.
    void bitmapEdgeCells_data() {
        // Row is dataIndex mod 16, and column is 7 × (dataIndex / 16) + 6 - bit. For "column 13",
        // byte 31 is strip 1, row 15, and bit 0 gives 7 + 6 = 13.
        QTest::addColumn<int>("dataIndex");
        QTest::addColumn<int>("bit");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("top left") << 0 << 6 << 0 << 0;
        QTest::newRow("top right") << 32 << 5 << 0 << 15;
        QTest::newRow("bottom left") << 15 << 6 << 15 << 0;
        QTest::newRow("bottom right") << 47 << 5 << 15 << 15;
        QTest::newRow("column 6, last of the first strip") << 0 << 0 << 0 << 6;
        QTest::newRow("column 7, first of the second strip") << 16 << 6 << 0 << 7;
        QTest::newRow("column 13, last of the second strip") << 31 << 0 << 15 << 13;
        QTest::newRow("column 14, first of the third strip") << 47 << 6 << 15 << 14;
    }
    void bitmapEdgeCells() {
        QFETCH(int, dataIndex);
        QFETCH(int, bit);
        QFETCH(int, row);
        QFETCH(int, column);
        xg::Bytes data(48, 0x00);
        // Bits 0 to 6 all stay below 0x80.
        data[static_cast<std::size_t>(dataIndex)] = static_cast<std::uint8_t>(1 << bit);
        const std::optional<display::Picture> picture =
            display::DecodeXgBitmapMessage(BitmapFromData(data));
        QVERIFY(picture.has_value());
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                // Every other dot stays off, so one bit lights no second dot.
                QCOMPARE(picture->Dot(c, r), r == row && c == column);
            }
        }
    }

    // The unused low bits of the third strip carry no dot.
    void bitmapUnusedBitsIgnored() {
        // 0x1F sets bits 4 to 0. In the third strip only bits 6 and 5, columns 14 and 15, carry
        // dots.
        xg::Bytes data(48, 0x00);
        for (std::size_t i = 32; i < 48; ++i) {
            data[i] = 0x1F;
        }
        const std::optional<display::Picture> picture =
            display::DecodeXgBitmapMessage(BitmapFromData(data));
        QVERIFY(picture.has_value());
        // Nothing lit at all.
        QVERIFY(*picture == display::Picture{});
    }

    void notBitmap_data() {
        QTest::addColumn<xg::Bytes>("message");
        // The good message is checked first, so each row below fails for its one change alone.
        const xg::Bytes good = BitmapFromData(xg::Bytes(48, 0x00));
        QVERIFY(display::DecodeXgBitmapMessage(good).has_value());

        QTest::newRow("empty") << xg::Bytes{};
        // 47 data bytes give 55 bytes in all, and 49 give 57, either side of the 56 accepted.
        QTest::newRow("55 bytes") << BitmapFromData(xg::Bytes(47, 0x00));
        QTest::newRow("57 bytes") << BitmapFromData(xg::Bytes(49, 0x00));
        xg::Bytes noEnd = good;
        // The same length, with the last byte no longer F7.
        noEnd.back() = 0x00;
        QTest::newRow("no F7 at the end") << noEnd;
        for (std::size_t i = 0; i < 7; ++i) {
            xg::Bytes other = good;
            // Flipping the low bit of each of the seven header bytes in turn.
            other[i] = static_cast<std::uint8_t>(other[i] ^ 0x01);
            QTest::newRow(qPrintable(QStringLiteral("header byte %1 differs").arg(i))) << other;
        }
        // Data runs from index 7 to 54. These are its first, a middle and its last byte, each
        // given the top bit.
        for (const std::size_t i : {std::size_t{7}, std::size_t{30}, std::size_t{54}}) {
            xg::Bytes high = good;
            high[i] = 0x80;
            QTest::newRow(qPrintable(QStringLiteral("data byte %1 is 80").arg(i))) << high;
        }
        // The letter message differs in its header and length.
        QTest::newRow("the letter message") << display::XgLettersMessage(display::Letters(u"ABC"));
    }
    void notBitmap() {
        QFETCH(xg::Bytes, message);
        QVERIFY(!display::DecodeXgBitmapMessage(message).has_value());
    }

    void letters_data() {
        // The columns are the data bytes, the text the letter box gets back, and the 32 places the
        // module shows.
        QTest::addColumn<xg::Bytes>("data");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cells");

        // No data still decodes, to empty text and blank places.
        QTest::newRow("no letters") << xg::Bytes{} << QString() << Lines("", "");
        xg::Bytes hello = Ascii("HELLO");
        // Padded to 32 with 00, like a full-length message.
        hello.resize(32, 0x00);
        QTest::newRow("padded with 00") << hello << QStringLiteral("HELLO") << Lines("HELLO", "");
        QTest::newRow("5C stays 5C, the backslash of the letter box")
            << xg::Bytes{0x31, 0x5C, 0x30} << QStringLiteral("1\\0") << Lines("1\\0", "");
        QTest::newRow("0D 0A starts the second line")
            << Ascii("AB\r\nCD") << QStringLiteral("AB\nCD") << Lines("AB", "CD");
        // The first line is already full, so the break costs no places.
        QTest::newRow("0D 0A after 16 letters")
            << Ascii("0123456789ABCDEF\r\nX") << QStringLiteral("0123456789ABCDEF\nX")
            << Lines("0123456789ABCDEF", "X");
        // A break on the second line cannot start another line and shows as two blank places: "B
        // C".
        QTest::newRow("0D 0A on the second line: two empty places")
            << Ascii("A\r\nB\r\nC") << QStringLiteral("A\nB\nC") << Lines("A", "B  C");
        QTest::newRow("two line breaks in a row: the second is two empty places")
            << Ascii("A\r\n\r\nB") << QStringLiteral("A\n\nB") << Lines("A", "  B");
        // G runs on into the second line, so the break after it lands there and becomes two
        // blanks.
        QTest::newRow("0D 0A after 17 letters: two empty places")
            << Ascii("0123456789ABCDEFG\r\nH") << QStringLiteral("0123456789ABCDEFG\nH")
            << Lines("0123456789ABCDEF", "G  H");
        QTest::newRow("17 letters run on into the second line")
            << Ascii("0123456789ABCDEFG") << QStringLiteral("0123456789ABCDEFG")
            << Lines("0123456789ABCDEF", "G");
        // Each lone 0D, 0A, 7F or 01 is one blank place and adds nothing to the text. That is why
        // 7F 01 shows as two spaces.
        QTest::newRow("lone 0D and 0A, 7F and 01 are empty places, not text")
            << xg::Bytes{0x41, 0x0D, 0x42, 0x0A, 0x43, 0x7F, 0x01, 0x44} << QStringLiteral("ABCD")
            << Lines("A B C  D", "");
        QTest::newRow("0A 0D is no line break")
            << xg::Bytes{0x41, 0x0A, 0x0D, 0x42} << QStringLiteral("AB") << Lines("A  B", "");
        // The 00 ends the text but still takes one blank place on the display, and B after it is
        // shown.
        QTest::newRow("text ends at the first 00, the display shows on")
            << xg::Bytes{0x41, 0x00, 0x42} << QStringLiteral("A") << Lines("A B", "");
        // An empty text, yet the A after the 00 still shows in place 2.
        QTest::newRow("00 first") << xg::Bytes{0x00, 0x41} << QString() << Lines(" A", "");
        QTest::newRow("32 letters") << Ascii("abcdefghijklmnopqrstuvwxyz012345")
                                    << QStringLiteral("abcdefghijklmnopqrstuvwxyz012345")
                                    << Lines("abcdefghijklmnop", "qrstuvwxyz012345");
        // The second line holds 16 places, so G and H are cut from the places but kept in the
        // text.
        QTest::newRow("line break then 16 letters, the rest is not shown")
            << Ascii("A\r\n0123456789ABCDEFGH") << QStringLiteral("A\n0123456789ABCDEFGH")
            << Lines("A", "0123456789ABCDEF");
        QTest::newRow("space and tilde") << Ascii(" ~") << QStringLiteral(" ~") << Lines(" ~", "");
    }
    void letters() {
        QFETCH(xg::Bytes, data);
        QFETCH(QString, text);
        QFETCH(QByteArray, cells);
        const std::optional<display::DecodedLetters> letters =
            display::DecodeXgLettersMessage(LettersFromData(data));
        QVERIFY(letters.has_value());
        QCOMPARE(letters->letters.Text(), text);
        QCOMPARE(Cells(letters->cells), cells);
    }

    // What the letter box sends comes back as the same text.
    void lettersRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one line") << QStringLiteral("Hello, world!");
        QTest::newRow("two lines") << QStringLiteral("Zunovar\n  XG display");
        QTest::newRow("only line breaks") << QStringLiteral("\n\n\n");
        QTest::newRow("full") << QStringLiteral("0123456789ABCDEF0123456789abcdef");
        QTest::newRow("every display character")
            << QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    }
    void lettersRoundTrip() {
        QFETCH(QString, text);
        const std::optional<display::DecodedLetters> letters =
            display::DecodeXgLettersMessage(display::XgLettersMessage(display::Letters(text)));
        QVERIFY(letters.has_value());
        QCOMPARE(letters->letters.Text(), text);
        // The empty message is checked in every row, and it must give the same empty text each
        // time.
        const std::optional<display::DecodedLetters> empty =
            display::DecodeXgLettersMessage(display::XgEmptyLettersMessage());
        QVERIFY(empty.has_value());
        QCOMPARE(empty->letters.Text(), QString());
    }

    void notLetters_data() {
        QTest::addColumn<xg::Bytes>("message");
        // Built by a test helper and checked next, so the rows below each differ from a message
        // that decodes. Data starts at index 7, after the header.
        const xg::Bytes good = testing::LettersMessage(Ascii("ABC"));
        QVERIFY(display::DecodeXgLettersMessage(good).has_value());

        QTest::newRow("empty") << xg::Bytes{};
        // The header alone, with no data and no F7.
        QTest::newRow("header only, no F7") << xg::Bytes{0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00};
        // 32 data bytes decode, as the "32 letters" row shows, so 33 is one too many.
        QTest::newRow("33 data bytes") << LettersFromData(xg::Bytes(33, 0x41));
        xg::Bytes noEnd = good;
        noEnd.back() = 0x00;
        QTest::newRow("no F7 at the end") << noEnd;
        for (std::size_t i = 0; i < 7; ++i) {
            xg::Bytes other = good;
            // Flipping bit 1 of each header byte in turn.
            other[i] = static_cast<std::uint8_t>(other[i] ^ 0x02);
            QTest::newRow(qPrintable(QStringLiteral("header byte %1 differs").arg(i))) << other;
        }
        xg::Bytes high = good;
        // The second data byte, given the top bit.
        high[8] = 0xA0;
        QTest::newRow("data byte A0") << high;
        xg::Bytes highPadding = good;
        // The row name places index 38 in the 00 padding, so a high byte is refused even past the
        // text's end.
        highPadding[38] = 0xFF;
        QTest::newRow("data byte FF in the 00 padding") << highPadding;
        xg::Bytes yenHigh = good;
        yenHigh[7] = 0xDC; // 5C with the top bit set
        QTest::newRow("data byte DC") << yenHigh;
        // The bitmap message has its own header byte and length.
        QTest::newRow("the bitmap message") << display::XgBitmapMessage(display::Picture{});
    }
    void notLetters() {
        QFETCH(xg::Bytes, message);
        QVERIFY(!display::DecodeXgLettersMessage(message).has_value());
    }
};

// No QApplication is made, since these tests touch no widgets.
QTEST_APPLESS_MAIN(DisplayDecodingTest)
#include "test_display_decoding.moc"
