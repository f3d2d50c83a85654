// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/number_text.h"

#include <QTest>

#include <optional>

namespace {

using Expected = std::optional<qint64>;
const Expected kNone;

// Turns an optional into text so that QCOMPARE prints both sides readably when a row fails. An
// empty optional gets a phrase that no number can print as, so comparing two descriptions compares
// the values themselves.
template <typename T> QString Describe(std::optional<T> value) {
    return value ? QString::number(*value) : QStringLiteral("not a number in range");
}

} // namespace

// Qt runs each test slot once per row that its matching _data slot adds, fetching that row's
// columns by name.
class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void conversion_data();
    void conversion();
    void ownRange_data();
    void ownRange();
};

void TestNumberText::conversion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Expected>("int16");
    QTest::addColumn<Expected>("int32");

    // row gives separate expectations for the 16-bit and 32-bit conversions; same is for text that
    // both conversions accept with one value or both refuse.
    const auto row = [](const char* name, const QString& text, Expected int16, Expected int32) {
        QTest::newRow(name) << text << int16 << int32;
    };
    const auto same = [&row](const char* name, const QString& text, Expected value) {
        row(name, text, value, value);
    };
    // A thousand zeros is far more digits than a double carries, so the leading-zero and
    // trailing-zero rows only pass if the digits are read as text.
    const QString manyZeros(1000, u'0');

    same("zero", QStringLiteral("0"), 0);
    same("whole", QStringLiteral("2"), 2);
    same("minus", QStringLiteral("-1"), -1);
    same("plus", QStringLiteral("+7"), 7);
    same("leading zeros", manyZeros + QStringLiteral("42"), 42);
    same("blanks around", QStringLiteral(" \t12\t "), 12);

    // Exact halves go to the even neighbour (0.5 to 0, 1.5 to 2, 2.5 to 2, 3.5 to 4), anything
    // past a half goes away from zero, and negatives mirror this (-2.5 to -2, -0.51 to -1).
    same("below half", QStringLiteral("1.49"), 1);
    same("above half", QStringLiteral("1.51"), 2);
    same("half of 0", QStringLiteral("0.5"), 0);
    same("half of 1", QStringLiteral("1.5"), 2);
    same("half of 2", QStringLiteral("2.5"), 2);
    same("half of 3", QStringLiteral("3.5"), 4);
    same("minus half of 0", QStringLiteral("-0.5"), 0);
    same("minus half of 1", QStringLiteral("-1.5"), -2);
    same("minus half of 2", QStringLiteral("-2.5"), -2);
    same("minus above half", QStringLiteral("-0.51"), -1);
    same("half with trailing zeros", QStringLiteral("2.5") + manyZeros, 2);
    same("just above half", QStringLiteral("0.5000001"), 1);
    // As a double this text reads as exactly 2.5, which would round to 2. The expected 3 shows
    // that the digit at the far end still counts.
    same("above half beyond double", QStringLiteral("2.50000000000000000001"), 3);
    same("far above half", QStringLiteral("2.5") + manyZeros + QStringLiteral("1"), 3);
    same("below half beyond double", QStringLiteral("1.49999999999999999999"), 1);
    same("leading point", QStringLiteral(".5"), 0);
    same("minus leading point", QStringLiteral("-.7"), -1);
    same("trailing point", QStringLiteral("5."), 5);

    // The range is checked after rounding: 32767.5 rounds to the even 32768, which int16 cannot
    // hold, while -32768.5 rounds to the even -32768, which it can.
    same("int16 highest", QStringLiteral("32767.4"), 32767);
    row("int16 highest + half", QStringLiteral("32767.5"), kNone, 32768);
    row("int16 highest + 1", QStringLiteral("32768"), kNone, 32768);
    same("int16 lowest", QStringLiteral("-32768"), -32768);
    same("int16 lowest - half", QStringLiteral("-32768.5"), -32768);
    row("int16 lowest - above half", QStringLiteral("-32768.51"), kNone, -32769);
    row("int16 lowest - 1", QStringLiteral("-32769"), kNone, -32769);
    row("int32 highest", QStringLiteral("2147483647.49"), kNone, 2147483647);
    // 2147483647.5 rounds to the even 2147483648, one past the int32 top, so both conversions
    // refuse it.
    same("int32 highest + half", QStringLiteral("2147483647.5"), kNone);
    same("int32 highest + 1", QStringLiteral("2147483648"), kNone);
    // -2147483648.5 rounds to the even -2147483648, the int32 bottom, so only int16 refuses it.
    row("int32 lowest - half", QStringLiteral("-2147483648.5"), kNone, -2147483648LL);
    same("int32 lowest - 1", QStringLiteral("-2147483649"), kNone);
    same("2^32", QStringLiteral("4294967296"), kNone);
    same("2^64", QStringLiteral("18446744073709551616"), kNone);
    same("hundred digits", QStringLiteral("1") + QString(99, u'0'), kNone);

    // Only an optional sign, digits and at most one point are accepted, with blanks allowed at the
    // two ends alone; every row from here on must be refused by both conversions.
    same("empty", QString(), kNone);
    same("blanks only", QStringLiteral(" \t "), kNone);
    same("letters", QStringLiteral("abc"), kNone);
    same("trailing letter", QStringLiteral("1x"), kNone);
    same("inner blank", QStringLiteral("1 2"), kNone);
    same("blank after sign", QStringLiteral("- 1"), kNone);
    same("two signs", QStringLiteral("--1"), kNone);
    same("mixed signs", QStringLiteral("+-1"), kNone);
    same("sign only", QStringLiteral("-"), kNone);
    same("point only", QStringLiteral("."), kNone);
    same("sign and point", QStringLiteral("-."), kNone);
    same("two points", QStringLiteral("1.2.3"), kNone);
    same("comma", QStringLiteral("1,5"), kNone);
    same("hexadecimal", QStringLiteral("0x10"), kNone);
    same("exponent", QStringLiteral("1e3"), kNone);
    same("infinity", QStringLiteral("inf"), kNone);
    // A digit from another script is refused just like letters.
    same("other script digit", QString(QChar(0x0661)), kNone);
}

void TestNumberText::conversion() {
    QFETCH(QString, text);
    QFETCH(Expected, int16);
    QFETCH(Expected, int32);

    // Each row checks both conversions on the same text, so a difference between them shows up in
    // the same row.
    QCOMPARE(Describe(ToInt16(text)), Describe(int16));
    QCOMPARE(Describe(ToInt32(text)), Describe(int32));
}

void TestNumberText::ownRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<Expected>("expected");

    QTest::newRow("highest") << QStringLiteral("127.4") << 0 << 127 << Expected(127);
    QTest::newRow("above highest") << QStringLiteral("127.5") << 0 << 127 << kNone;
    QTest::newRow("lowest") << QStringLiteral("-0.5") << 0 << 127 << Expected(0);
    QTest::newRow("below lowest") << QStringLiteral("-0.51") << 0 << 127 << kNone;
    QTest::newRow("negative lowest") << QStringLiteral("-1") << -1 << 15 << Expected(-1);
    QTest::newRow("below negative lowest") << QStringLiteral("-1.5") << -1 << 15 << kNone;
    // When lowest is above highest, no value fits, so even a plain 3 is refused.
    QTest::newRow("empty range") << QStringLiteral("3") << 5 << 1 << kNone;
}

void TestNumberText::ownRange() {
    QFETCH(QString, text);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(Expected, expected);

    QCOMPARE(Describe(WholeNumberFromText(text, lowest, highest)), Describe(expected));
}

// Builds a main that runs the class's tests without a GUI application.
QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
