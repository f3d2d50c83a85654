// SPDX-License-Identifier: GPL-3.0-or-later
// The controller list, the value kinds, the note names and the bytes of a
// control change.

#include "midi/control_change.h"

#include <QTest>

#include <map>
#include <optional>

namespace {

// Both sentinels are -1; kKept marks a controller with no kind and kNone an absent reset position,
// so each fits an int test column.
constexpr int kKept = -1; // a bare number: the kind in force stays
constexpr int kNone = -1; // no reset position

// What follows the letter and its space in a note name.
const QString kNatural = QString(QChar(0x3000)); // ideographic space
// U+266F is the sharp sign; a note name puts it where a natural name has the ideographic space.
const QString kSharp = QString(QChar(0x266F));
const QString kFlat = QString(QChar(0x266D));

// Turns the optional kind of a controller into an int for the data columns, giving kKept when the
// controller has no kind.
int KindOrKept(int number) {
    const std::optional<xg::ValueKind> kind = xg::Controller(number).kind;
    return kind ? static_cast<int>(*kind) : kKept;
}

} // namespace

// Registering the type lets QTest hold std::optional<QString> in a data column and QFETCH read it
// back in values().
Q_DECLARE_METATYPE(std::optional<QString>)

class ControlChangeTest : public QObject {
    Q_OBJECT

private slots:
    void namedControllers_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        // Each row is named by the controller number in decimal, and its text is built from a
        // UTF-16 literal so the Japanese names survive intact.
        const auto row = [](int number, const char16_t* text, int kind) {
            QTest::addRow("%d", number) << number << QString::fromUtf16(text) << kind;
        };
        // The number is padded with spaces to four characters before the name, as in "0   ", "10
        // " and "100 "; the kinds are 0 plain, 1 centred, 2 note, 3 no value and 5 switch.
        row(0, u"0   バンク セレクト MSB", 0);
        row(1, u"1   モジュレーション", 0);
        row(2, u"2   ブレス コントロール", 0);
        row(4, u"4   フット コントローラー", 0);
        row(5, u"5   ポルタメント タイム", 0);
        row(6, u"6   データ エントリー MSB", 0);
        row(7, u"7   メイン ボリューム", 0);
        row(8, u"8   バランス コントロール", 1);
        row(10, u"10  パン ポット", 1);
        row(11, u"11  エクスプレッション", 0);
        row(32, u"32  バンク セレクト LSB", 0);
        row(38, u"38  データ エントリー LSB", 0);
        row(64, u"64  ホールド 1", 5);
        row(65, u"65  ポルタメント", 5);
        row(66, u"66  ソステヌート ペダル", 5);
        row(67, u"67  ソフト ペダル", 5);
        row(69, u"69  ホールド 2", 5);
        row(71, u"71  ハーモニック コンテント", 1);
        row(72, u"72  リリース タイム", 1);
        row(73, u"73  アタック タイム", 1);
        row(74, u"74  ブライトネス", 1);
        row(75, u"75  ディケイ タイム", 1);
        row(76, u"76  ビブラート レイト", 0);
        row(77, u"77  ビブラート デプス", 0);
        row(78, u"78  ビブラート ディレイ", 0);
        row(84, u"84  ポルタメント コントロール", 2);
        row(91, u"91  リバーブ デプス", 0);
        row(92, u"92  トレモロ デプス", 0);
        row(93, u"93  コーラス デプス", 0);
        row(94, u"94  バリエーション デプス", 0);
        row(95, u"95  フェイザー デプス", 0);
        row(96, u"96  RPN インクリメント", 0);
        row(97, u"97  RPN デクリメント", 0);
        row(98, u"98  NRPN LSB", 0);
        row(99, u"99  NRPN MSB", 0);
        row(100, u"100 RPN LSB", 0);
        row(101, u"101 RPN MSB", 0);
        row(120, u"120 オール サウンド オフ", 3);
        row(121, u"121 リセット オール コントローラー", 3);
        row(123, u"123 オール ノート オフ", 3);
        row(124, u"124 OMNI OFF", 3);
        row(125, u"125 OMNI ON", 3);
        row(126, u"126 モノ", 3);
        row(127, u"127 ポリ", 3);
    }
    // Each named controller must match both its exact text and its kind.
    void namedControllers() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QCOMPARE(xg::Controller(number).text, text);
        QCOMPARE(KindOrKept(number), kind);
    }

    // Every number not named above is its digits alone and keeps the kind;
    // the list holds 24 plain, 7 centred, 1 note, 7 no-value and 5 switch
    // controllers, and 84 bare numbers.
    void wholeList() {
        // Keyed by kind as an int, with kKept counting the bare numbers.
        std::map<int, int> counts;
        // The expected counts add up to 24+7+1+7+5+84 = 128, so the test passes only if
        // kControllerCount is 128.
        for (int number = 0; number < xg::kControllerCount; ++number) {
            const xg::ControllerEntry entry = xg::Controller(number);
            const QString digits = QString::number(number);
            if (entry.kind) {
                // A named entry starts with its digits padded to four characters, for example 7
                // gives "7   "; longer digits would not be cut.
                QVERIFY2(entry.text.startsWith(digits.leftJustified(4, QLatin1Char(' '))),
                         qPrintable(entry.text));
                // More than four characters means a name really follows the padded number.
                QVERIFY(entry.text.size() > 4);
            } else {
                // A controller without a kind is just its number, for example "3".
                QCOMPARE(entry.text, digits);
            }
            // Every space in the list is an ordinary one.
            QVERIFY(!entry.text.contains(QChar(0x3000)));
            ++counts[KindOrKept(number)];
        }
        // The 24, 7, 1, 7 and 5 here are exactly the named rows in namedControllers_data, so the
        // two tests together cover every entry.
        const std::map<int, int> expected{{0, 24}, {1, 7}, {2, 1}, {3, 7}, {5, 5}, {kKept, 84}};
        QCOMPARE(counts, expected);
    }

    // The octave is note / 12 - 2 and the name is chosen by note % 12: 60 gives 5 - 2 = C3, 0
    // gives C-2, and 127 gives 10 - 2 with remainder 7, which is G8.
    void noteText_data() {
        QTest::addColumn<int>("note");
        QTest::addColumn<QString>("text");
        // One octave for every name, then the ends of the range.
        QTest::newRow("60") << 60 << "C " + kNatural + "3";
        // Black keys use sharps for 61 and 66 but flats for 63, 68 and 70.
        QTest::newRow("61") << 61 << "C " + kSharp + "3";
        QTest::newRow("62") << 62 << "D " + kNatural + "3";
        QTest::newRow("63") << 63 << "E " + kFlat + "3";
        QTest::newRow("64") << 64 << "E " + kNatural + "3";
        QTest::newRow("65") << 65 << "F " + kNatural + "3";
        QTest::newRow("66") << 66 << "F " + kSharp + "3";
        QTest::newRow("67") << 67 << "G " + kNatural + "3";
        QTest::newRow("68") << 68 << "A " + kFlat + "3";
        QTest::newRow("69") << 69 << "A " + kNatural + "3";
        QTest::newRow("70") << 70 << "B " + kFlat + "3";
        QTest::newRow("71") << 71 << "B " + kNatural + "3";
        QTest::newRow("0") << 0 << "C " + kNatural + "-2";
        QTest::newRow("11") << 11 << "B " + kNatural + "-2";
        QTest::newRow("12") << 12 << "C " + kNatural + "-1";
        QTest::newRow("23") << 23 << "B " + kNatural + "-1";
        QTest::newRow("24") << 24 << "C " + kNatural + "0";
        QTest::newRow("120") << 120 << "C " + kNatural + "8";
        QTest::newRow("127") << 127 << "G " + kNatural + "8";
    }
    void noteText() {
        QFETCH(int, note);
        QFETCH(QString, text);
        QCOMPARE(xg::NoteText(note), text);
    }

    // Per kind: what the box shows at a bar position, the byte that goes
    // out with "オン" and with "オフ" chosen.
    void values_data() {
        // The bar position runs opposite to the value, so value = 127 - position; position 27
        // gives 100.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("position");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<int>("onByte");
        QTest::addColumn<int>("offByte");
        using Text = std::optional<QString>;
        QTest::newRow("plain, bottom") << 0 << 127 << Text(QStringLiteral("0")) << 0 << 0;
        QTest::newRow("plain, top") << 0 << 0 << Text(QStringLiteral("127")) << 127 << 127;
        QTest::newRow("plain, 100") << 0 << 27 << Text(QStringLiteral("100")) << 100 << 100;
        // Centred shows value - 64 but sends the value itself: position 63 gives 64, shown as "0",
        // and position 67 gives 60, shown as "-4".
        QTest::newRow("centred, middle") << 1 << 63 << Text(QStringLiteral("0")) << 64 << 64;
        QTest::newRow("centred, top") << 1 << 0 << Text(QStringLiteral("63")) << 127 << 127;
        QTest::newRow("centred, bottom") << 1 << 127 << Text(QStringLiteral("-64")) << 0 << 0;
        QTest::newRow("centred, -4") << 1 << 67 << Text(QStringLiteral("-4")) << 60 << 60;
        // Note kind names the value: position 67 gives 60, which is C3.
        QTest::newRow("note, start") << 2 << 67 << Text("C " + kNatural + "3") << 60 << 60;
        QTest::newRow("note, top") << 2 << 0 << Text("G " + kNatural + "8") << 127 << 127;
        QTest::newRow("note, bottom") << 2 << 127 << Text("C " + kNatural + "-2") << 0 << 0;
        // A no-value kind shows no text and sends 0 at position 127.
        QTest::newRow("no value") << 3 << 127 << Text() << 0 << 0;
        // A switch sends 0x7F for on and 0x00 for off, whatever the bar position.
        QTest::newRow("switch, bar at the top") << 5 << 0 << Text() << 0x7F << 0x00;
        QTest::newRow("switch, bar at the bottom") << 5 << 127 << Text() << 0x7F << 0x00;
    }
    void values() {
        QFETCH(int, kind);
        QFETCH(int, position);
        QFETCH(std::optional<QString>, text);
        QFETCH(int, onByte);
        QFETCH(int, offByte);
        const auto k = static_cast<xg::ValueKind>(kind);
        QCOMPARE(xg::ValueText(k, position), text);
        // Brace-initialising int makes both sides of QCOMPARE the same type.
        QCOMPARE(int{xg::ValueByte(k, position, true)}, onByte);
        QCOMPARE(int{xg::ValueByte(k, position, false)}, offByte);
    }

    // Per kind: the controls it works with and where choosing it puts the bar.
    void kinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("valueBar");
        QTest::addColumn<bool>("onOff");
        QTest::addColumn<int>("reset");
        // A reset position of 127 is value 0 on the bar, 63 is value 64 (the centre), and 67 is
        // value 60 (C3).
        QTest::newRow("plain") << 0 << true << false << 127;
        QTest::newRow("centred") << 1 << true << false << 63;
        QTest::newRow("note") << 2 << true << false << 67;
        QTest::newRow("no value") << 3 << false << false << 127;
        // Only the switch kind enables the on/off controls and leaves the bar where it is.
        QTest::newRow("switch") << 5 << false << true << kNone;
    }
    void kinds() {
        QFETCH(int, kind);
        QFETCH(bool, valueBar);
        QFETCH(bool, onOff);
        QFETCH(int, reset);
        const auto k = static_cast<xg::ValueKind>(kind);
        QCOMPARE(xg::EnabledValueControls(k).valueBar, valueBar);
        QCOMPARE(xg::EnabledValueControls(k).onOff, onOff);
        // value_or maps an absent reset position to kNone so it compares with the int column.
        QCOMPARE(xg::ResetPosition(k).value_or(kNone), reset);
    }

    void message_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("controller");
        QTest::addColumn<int>("value");
        QTest::addColumn<xg::Bytes>("bytes");
        // The status byte is 0xB0 OR the zero-based channel, so channel 9 ("channel 10") gives
        // 0xB9; controller 10 is 0x0A and value 64 is 0x40.
        QTest::newRow("lowest") << 0 << 0 << 0 << xg::Bytes{0xB0, 0x00, 0x00};
        QTest::newRow("pan pot, channel 10") << 9 << 10 << 64 << xg::Bytes{0xB9, 0x0A, 0x40};
        QTest::newRow("highest") << 15 << 127 << 127 << xg::Bytes{0xBF, 0x7F, 0x7F};
    }
    void message() {
        QFETCH(int, channel);
        QFETCH(int, controller);
        QFETCH(int, value);
        QFETCH(xg::Bytes, bytes);
        QCOMPARE(xg::ControlChange(channel, controller, value), bytes);
    }
};

// Runs every test without creating a QApplication; the included .moc file is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(ControlChangeTest)
#include "test_control_change.moc"
