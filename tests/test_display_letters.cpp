// SPDX-License-Identifier: GPL-3.0-or-later
// The display letters: the fitting rule, the letter message's bytes for a
// text, the empty message, the guide text and which characters the display
// takes.

#include "display/letters.h"
#include "display/xg_display.h"
#include "support/letters_message.h"

#include <QTest>

#include <algorithm>

namespace {

// Builds a text of count lower-case letters that cycle a to z, so Repeated(28) ends in "zab". Each
// letter takes one place, which gives the fitting cases texts of a known length.
QString Repeated(int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QLatin1Char(static_cast<char>('a' + i % 26));
    }
    return text;
}

} // namespace

class DisplayLettersTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a text, the letter bytes its message should carry, and the places the whole
    // text takes before any fitting.
    void message_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<xg::Bytes>("letters");
        QTest::addColumn<int>("places");

        // An empty text gives no letter bytes and takes no places.
        QTest::newRow("empty") << QString() << xg::Bytes{} << 0;
        QTest::newRow("ABC") << QStringLiteral("ABC") << xg::Bytes{0x41, 0x42, 0x43} << 3;
        QTest::newRow("space and tilde") << QStringLiteral(" ~") << xg::Bytes{0x20, 0x7E} << 2;
        QTest::newRow("backslash, right bracket")
            << QStringLiteral("\\]") << xg::Bytes{0x5C, 0x5D} << 2;
        // A line break goes out as 0D 0A, so "A\nB" is four bytes and four places.
        QTest::newRow("line break takes two places")
            << QStringLiteral("A\nB") << xg::Bytes{0x41, 0x0D, 0x0A, 0x42} << 4;

        // Here full is 32 letters (a to z, then a to f) with the bytes that match them, which
        // fills every place.
        QString full;
        xg::Bytes fullBytes;
        for (int i = 0; i < 32; ++i) {
            const char c = static_cast<char>('a' + i % 26);
            full += QLatin1Char(c);
            fullBytes.push_back(static_cast<std::uint8_t>(c));
        }
        QTest::newRow("32 letters") << full << fullBytes << 32;
        // PlacesTaken counts the whole text (35), while the message keeps only the first 32
        // letters.
        QTest::newRow("beyond 32 places is left out")
            << full + QStringLiteral("XYZ") << fullBytes << 35;
        // 31 letters and a line break need 33 places. The break is not split, so only the 31
        // letter bytes remain, while PlacesTaken still reports 33.
        QTest::newRow("a line break that does not fit whole")
            << full.left(31) + QStringLiteral("\n")
            << xg::Bytes(fullBytes.begin(), fullBytes.end() - 1) << 33;
        // Tab, carriage return, half-width katakana and kanji are dropped and count for nothing,
        // so only A and B remain, in two places.
        QTest::newRow("other characters take no place")
            << QStringLiteral("A\tｱ字\rB") << xg::Bytes{0x41, 0x42} << 2;
    }
    // The message is 40 bytes however long the text is. Its bytes must equal the support helper's
    // message built from the expected letters, and PlacesTaken is checked on the unfitted text.
    void message() {
        QFETCH(QString, text);
        QFETCH(xg::Bytes, letters);
        QFETCH(int, places);

        const xg::Bytes bytes = display::XgLettersMessage(display::Letters(text));
        QCOMPARE(bytes.size(), std::size_t{40});
        QCOMPARE(bytes, testing::LettersMessage(letters));
        QCOMPARE(display::PlacesTaken(text), places);
    }

    // The empty message is a fixed 8-byte message, compared byte for byte.
    void emptyMessage() {
        QCOMPARE(display::XgEmptyLettersMessage(),
                 xg::Bytes({0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00, 0xF7}));
    }

    // The one fitting rule, with the room the caller has left.
    void fitting_data() {
        // Here room is the number of places the caller still has, and kept is what FitLetters must
        // return.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("kept");

        const QString full = Repeated(32);
        QTest::newRow("empty") << QString() << 32 << QString();
        QTest::newRow("fits whole") << QStringLiteral("A\nB") << 32 << QStringLiteral("A\nB");
        QTest::newRow("32 letters") << full << 32 << full;
        // With 32 places of room, a 33rd letter has nowhere to go.
        QTest::newRow("the 33rd letter is left out") << full + u'X' << 32 << full;
        // 31 letters plus a break need 33 places, so the break is dropped whole rather than sent
        // as 0D alone.
        QTest::newRow("a line break is never split") << Repeated(31) + u'\n' << 32 << Repeated(31);
        // The X after the break would fit in place 32, yet it is not kept: fitting stops at the
        // first thing that does not fit.
        QTest::newRow("nothing after a line break that does not fit")
            << Repeated(31) + QStringLiteral("\nX") << 32 << Repeated(31);
        // 30 letters plus the break fill exactly 32 places, so the break stays and only the X, the
        // 33rd place, is dropped.
        QTest::newRow("a line break in the last two places")
            << Repeated(30) + QStringLiteral("\nX") << 32 << Repeated(30) + u'\n';
        // "AB" plus 30 letters is 32 places; the tab, carriage return, katakana and both kanji are
        // dropped wherever they stand.
        QTest::newRow("other characters take no place, even at the end")
            << QStringLiteral("A\tｱ字\rB") + Repeated(30) + QStringLiteral("字") << 32
            << QStringLiteral("AB") + Repeated(30);
        // With no room, even a single letter is dropped.
        QTest::newRow("no room") << QStringLiteral("A") << 0 << QString();
        // A break needs two places, so one place keeps nothing, not even the A after it.
        QTest::newRow("one place: no line break") << QStringLiteral("\nA") << 1 << QString();
        // A (1 place) plus the break (2 places) uses all three places, and B is dropped.
        QTest::newRow("three places") << QStringLiteral("A\nB") << 3 << QStringLiteral("A\n");
        // Two breaks need four places; with room for two, only the first is kept.
        QTest::newRow("two places for a line break")
            << QStringLiteral("\n\n") << 2 << QStringLiteral("\n");
    }
    // When room is the full kLetterPlaces, the Letters constructor must fit the same way
    // FitLetters does. In every row the kept text must fit the room it was given.
    void fitting() {
        QFETCH(QString, text);
        QFETCH(int, room);
        QFETCH(QString, kept);
        QCOMPARE(display::FitLetters(text, room), kept);
        if (room == display::kLetterPlaces) {
            QCOMPARE(display::Letters(text).Text(), kept);
        }
        QVERIFY(display::PlacesTaken(kept) <= room);
    }

    // The places as they go out: characters, 0D 0A for a line break, 00
    // after the text; and the letters come back from their message.
    void places_data() {
        // Here places holds the expected place bytes before the 00 padding that places() adds.
        QTest::addColumn<QString>("text");
        QTest::addColumn<xg::Bytes>("places");
        QTest::newRow("empty") << QString() << xg::Bytes{};
        QTest::newRow("line break first") << QStringLiteral("\nA") << xg::Bytes{0x0D, 0x0A, 0x41};
        QTest::newRow("line break last") << QStringLiteral("A\n") << xg::Bytes{0x41, 0x0D, 0x0A};
        xg::Bytes full;
        for (const QChar c : Repeated(30)) {
            full.push_back(static_cast<std::uint8_t>(c.unicode()));
        }
        full.push_back(0x0D);
        full.push_back(0x0A);
        QTest::newRow("line break in the last two places") << Repeated(30) + u'\n' << full;
    }
    // Checks the 32 place bytes, then packs the letters into a message and decodes it, which must
    // give back equal letters.
    void places() {
        QFETCH(QString, text);
        QFETCH(xg::Bytes, places);
        const display::Letters letters(text);
        xg::Bytes expected = places;
        // The places after the text are 00, up to 32.
        expected.resize(32, 0x00);
        const auto got = letters.Places();
        QCOMPARE(xg::Bytes(got.begin(), got.end()), expected);
        const auto decoded = display::DecodeXgLettersMessage(display::XgLettersMessage(letters));
        QVERIFY(decoded.has_value());
        QVERIFY(decoded->letters == letters);
    }

    // The guide must be these pieces in this order and nothing after them: each piece is compared
    // at its offset, and then the total length is checked.
    void guideText() {
        const QStringList pieces = {
            QStringLiteral("次の文字しか使えません。"),
            QStringLiteral("\r\n\r\n"),
            QStringLiteral("スペース  ! "),
            QStringLiteral("\""),
            QStringLiteral(" # $ % & ' ( ) * + , - . /  0 1 2 3 4 5 6 7 8 9 : ; < = > ? @ A B C "
                           "D E F G H I J K L M N O P Q R S T U V W X Y Z [ ^ _ ` a b c d e f g "
                           "h i j k l m n o p q r s t u v w x y z { | } ~ "),
        };
        const QString guide = display::LettersGuide();
        qsizetype at = 0;
        for (const QString& piece : pieces) {
            QCOMPARE(guide.mid(at, piece.size()), piece);
            at += piece.size();
        }
        QCOMPARE(guide.size(), at);
    }

    // Cases sit at the edges of the accepted range (1F just below space, 7F just above tilde) and
    // on characters the letters drop. A line feed counts as no display character even though
    // Letters keeps it as a line break.
    void displayCharacters_data() {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1F") << QChar(0x1F) << false;
        QTest::newRow("space") << QChar(u' ') << true;
        QTest::newRow("tilde") << QChar(u'~') << true;
        QTest::newRow("7F") << QChar(0x7F) << false;
        QTest::newRow("line feed") << QChar(u'\n') << false;
        QTest::newRow("half-width katakana") << QChar(u'ｱ') << false;
        QTest::newRow("kanji") << QChar(u'字') << false;
    }
    void displayCharacters() {
        QFETCH(QChar, c);
        QFETCH(bool, shown);
        QCOMPARE(display::IsDisplayCharacter(c), shown);
    }
};

QTEST_APPLESS_MAIN(DisplayLettersTest)
#include "test_display_letters.moc"
