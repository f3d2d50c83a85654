// SPDX-License-Identifier: GPL-3.0-or-later
// A buffer split into its MIDI messages, one an event for JACK.

#include "midi/split_messages.h"
#include "support/byte_text.h"

#include <QTest>

namespace {

// Messages written as the echo writes bytes, one entry a message.
QStringList Shown(const std::vector<xg::Bytes>& messages) {
    QStringList shown;
    for (const xg::Bytes& bytes : messages) {
        shown << QString::fromLatin1(testing::Raw(bytes).toHex(' ').toUpper());
    }
    return shown;
}

xg::Bytes FromHex(const char* text) {
    const QByteArray raw = QByteArray::fromHex(text);
    return xg::Bytes(raw.begin(), raw.end());
}

} // namespace

class SplitMessagesTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a hex buffer with the messages expected from it. Real-time bytes (F8 to FF)
    // are pulled out of a message and placed before it. A status byte that is missing under
    // running status is written back in. Unfinished or headless runs of bytes are still passed on
    // as messages of their own.
    void split_data() {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<QStringList>("messages");

        // An empty buffer gives no messages at all, not one empty message.
        QTest::newRow("nothing") << QByteArray("") << QStringList{};
        QTest::newRow("one channel message") << QByteArray("B0 07 64") << QStringList{"B0 07 64"};
        QTest::newRow("to start: two real-time bytes")
            << QByteArray("FA FC") << QStringList{"FA", "FC"};
        QTest::newRow("to the top and play") << QByteArray("FC FA") << QStringList{"FC", "FA"};
        QTest::newRow("system exclusive, whole") << QByteArray("F0 43 10 4C 00 00 7E 00 F7")
                                                 << QStringList{"F0 43 10 4C 00 00 7E 00 F7"};
        QTest::newRow("two system exclusives back to back")
            << QByteArray("F0 7E 7F 09 01 F7 F0 43 10 4C 00 00 7E 00 F7")
            << QStringList{"F0 7E 7F 09 01 F7", "F0 43 10 4C 00 00 7E 00 F7"};
        QTest::newRow("channel messages of both lengths")
            << QByteArray("C0 05 90 3C 7F E0 00 40")
            << QStringList{"C0 05", "90 3C 7F", "E0 00 40"};
        // F8 sits between the note's data bytes, so it goes out first and the note is put back
        // together around it.
        QTest::newRow("real-time byte inside a message comes first")
            << QByteArray("90 3C F8 7F") << QStringList{"F8", "90 3C 7F"};
        QTest::newRow("real-time byte inside a system exclusive")
            << QByteArray("F0 43 FE 10 F7 B0 07 64")
            << QStringList{"FE", "F0 43 10 F7", "B0 07 64"};
        QTest::newRow("a real-time byte after a whole message comes after it")
            << QByteArray("B0 07 64 FA") << QStringList{"B0 07 64", "FA"};
        // C0 takes one data byte, so "C0 05 06" is two program changes, while 90 takes two, so "3E
        // 7F" becomes "90 3E 7F".
        QTest::newRow("running status is written out")
            << QByteArray("90 3C 7F 3E 7F C0 05 06")
            << QStringList{"90 3C 7F", "90 3E 7F", "C0 05", "C0 06"};
        // Because F6 clears the running status, "3E 7F" stays bare data instead of turning into
        // "90 3E 7F".
        QTest::newRow("a system message ends running status")
            << QByteArray("90 3C 7F F6 3E 7F") << QStringList{"90 3C 7F", "F6", "3E 7F"};
        // The cut-off exclusive is passed on without an F7, as "F0 43 10".
        QTest::newRow("a status byte ends an unfinished system exclusive")
            << QByteArray("F0 43 10 90 3C 7F") << QStringList{"F0 43 10", "90 3C 7F"};
        QTest::newRow("data bytes with no status byte")
            << QByteArray("3C 7F B0 07 64") << QStringList{"3C 7F", "B0 07 64"};
        QTest::newRow("a message cut off") << QByteArray("FC 90 3C") << QStringList{"FC", "90 3C"};
        QTest::newRow("end of exclusive alone") << QByteArray("F7 FA") << QStringList{"F7", "FA"};
        // F2 takes two data bytes, F3 and F1 one each, and F6 none, so each message ends at its
        // own length.
        QTest::newRow("system common") << QByteArray("F2 00 08 F6 F3 01 F1 20")
                                       << QStringList{"F2 00 08", "F6", "F3 01", "F1 20"};
    }
    void split() {
        QFETCH(QByteArray, buffer);
        QFETCH(QStringList, messages);
        // Shown turns each message into one list entry, so a failure prints the two lists side by
        // side.
        QCOMPARE(Shown(xg::SplitMessages(FromHex(buffer.constData()))), messages);
    }
};

QTEST_GUILESS_MAIN(SplitMessagesTest)
#include "test_split_messages.moc"
