// The display letter message: its bytes for a text, the empty message,
// the guide text and which characters the display takes.

#include "midi/display_letters.h"
#include "support/letters_message.h"

#include <QTest>

#include <algorithm>

namespace {} // namespace

class DisplayLettersTest : public QObject {
    Q_OBJECT

private slots:
    void message_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<xg::Bytes>("letters");
        QTest::addColumn<int>("places");

        QTest::newRow("empty") << QString() << xg::Bytes{} << 0;
        QTest::newRow("ABC") << QStringLiteral("ABC") << xg::Bytes{0x41, 0x42, 0x43} << 3;
        QTest::newRow("space and tilde") << QStringLiteral(" ~") << xg::Bytes{0x20, 0x7E} << 2;
        QTest::newRow("backslash, right bracket")
            << QStringLiteral("\\]") << xg::Bytes{0x5C, 0x5D} << 2;
        QTest::newRow("line break takes two places")
            << QStringLiteral("A\nB") << xg::Bytes{0x41, 0x0D, 0x0A, 0x42} << 4;

        QString full;
        xg::Bytes fullBytes;
        for (int i = 0; i < 32; ++i) {
            const char c = static_cast<char>('a' + i % 26);
            full += QLatin1Char(c);
            fullBytes.push_back(static_cast<std::uint8_t>(c));
        }
        QTest::newRow("32 letters") << full << fullBytes << 32;
        QTest::newRow("beyond 32 places is left out")
            << full + QStringLiteral("XYZ") << fullBytes << 35;
        QTest::newRow("a line break that does not fit whole")
            << full.left(31) + QStringLiteral("\n")
            << xg::Bytes(fullBytes.begin(), fullBytes.end() - 1) << 33;
        QTest::newRow("other characters take no place")
            << QStringLiteral("A\tｱ字\rB") << xg::Bytes{0x41, 0x42} << 2;
    }
    void message() {
        QFETCH(QString, text);
        QFETCH(xg::Bytes, letters);
        QFETCH(int, places);

        const xg::Bytes bytes = xg::DisplayLetters(text);
        QCOMPARE(bytes.size(), std::size_t{40});
        QCOMPARE(bytes, testing::LettersMessage(letters));
        QCOMPARE(xg::DisplayLength(text), places);
    }

    void emptyMessage() {
        QCOMPARE(xg::EmptyDisplayLetters(),
                 xg::Bytes({0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00, 0xF7}));
    }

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
        const QString guide = xg::DisplayLettersGuide();
        qsizetype at = 0;
        for (const QString& piece : pieces) {
            QCOMPARE(guide.mid(at, piece.size()), piece);
            at += piece.size();
        }
        QCOMPARE(guide.size(), at);
    }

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
        QCOMPARE(xg::IsDisplayCharacter(c), shown);
    }
};

QTEST_APPLESS_MAIN(DisplayLettersTest)
#include "test_display_letters.moc"
