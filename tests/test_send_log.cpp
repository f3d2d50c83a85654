// SPDX-License-Identifier: GPL-3.0-or-later
// The send log's entries, the texts of the status bar, and what the MIDI
// system tells of the device in force.

#include "midi/send_event.h"
#include "midi/send_log.h"
#include "support/recording_port.h"

#include <QTest>

using State = xg::SendEvent::State;
using Kind = xg::SendFailure::Kind;

namespace {

// Builds an event with only the id, state and bytes set; every other field keeps its default, so a
// test that needs a failure or the nobody flag sets it on the returned copy, as statusTexts does.
xg::SendEvent Event(std::uint64_t id, State state, const xg::Bytes& bytes) {
    xg::SendEvent event;
    event.id = id;
    event.state = state;
    event.bytes = bytes;
    return event;
}

// "id:state" for every entry, oldest first.
QStringList Entries(const xg::SendLog& log) {
    QStringList entries;
    for (std::size_t row = 0; row < log.Size(); ++row) {
        // Row 0 is the oldest entry; each row shows its id and its result text, so an entry reads
        // like "2:" followed by that text.
        entries << QStringLiteral("%1:%2").arg(log.At(row).id).arg(log.At(row).result);
    }
    return entries;
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry an optional connection list and a
// DeviceChoice through the rows of deviceStatus_data.
Q_DECLARE_METATYPE(std::optional<QStringList>)
Q_DECLARE_METATYPE(xg::DeviceChoice)

class SendLogTest : public QObject {
    Q_OBJECT

private slots:
    // A message keeps one entry from waiting to its end; entries stay in
    // the order the messages were handed over, even when a later one
    // reports first; the oldest go when the log is full, and what is
    // learnt later of a dropped message is not brought back.
    void entriesFollowTheirMessages() {
        const xg::Bytes on{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
        const xg::Bytes start{0xFA};
        // The capacity is three, so the fourth message, id 3, pushes one entry out.
        xg::SendLog log(3);
        const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(0);
        log.Apply(Event(0, State::Sent, on), t0, QStringLiteral("MIDI Mapper"));
        log.Apply(Event(2, State::Waiting, start), t0, QStringLiteral("MIDI Mapper"));
        // Id 2 is handed over before id 1, yet the entries come out as 0, 1, 2.
        log.Apply(Event(1, State::Waiting, start), t0, QStringLiteral("MIDI Mapper"));
        QCOMPARE(Entries(log), QStringList({"0:送信しました", "1:ケーブル待ち", "2:ケーブル待ち"}));

        // A later event for an id already in the log updates its entry in place, so the count
        // stays at three.
        log.Apply(Event(1, State::Replaced, start), t0.addMSecs(5), QStringLiteral("x"));
        log.Apply(Event(2, State::Sent, start), t0.addMSecs(1234), QStringLiteral("x"));
        QCOMPARE(Entries(log), QStringList({"0:送信しました", "1:新しい表示に置き換えられました",
                                            "2:送信しました"}));
        // The time follows the latest report, here 1234 ms, while the device stays as the first
        // report gave it, not the "x" passed later.
        QCOMPARE(log.At(2).time, t0.addMSecs(1234));
        QCOMPARE(log.At(2).device, QStringLiteral("MIDI Mapper")); // as first recorded

        // Full: the oldest goes.
        log.Apply(Event(3, State::Waiting, start), t0, QStringLiteral("MIDI Mapper"));
        // Once id 3 arrives in a full log of three, id 0, the oldest, is dropped and id 1 comes
        // first.
        QCOMPARE(Entries(log).first(), QStringLiteral("1:新しい表示に置き換えられました"));
        QCOMPARE(log.PlaceOf(Event(0, State::Sent, on)).kind, xg::SendLog::Place::Kind::Nothing);
        // A late failure for the dropped id 0 is ignored: the size stays three and row 0 still
        // holds id 1.
        log.Apply(Event(0, State::Failed, on), t0, QStringLiteral("MIDI Mapper"));
        QCOMPARE(log.Size(), std::size_t{3});
        QCOMPARE(log.At(0).id, std::uint64_t{1});

        // Only what went out is saved; a line is tab-separated text.
        QCOMPARE(log.SentMessages(), std::vector<xg::Bytes>{start});
        // Row 1 is id 2: time, device, id, bytes in hex and result, joined by tabs. The time is
        // formatted with the same call because its text depends on the local time zone.
        QCOMPARE(log.LineText(1), QStringLiteral("%1\tMIDI Mapper\t1\tFA\t送信しました")
                                      .arg(t0.addMSecs(1234).toString("HH:mm:ss.zzz")));
        log.Clear();
        QCOMPARE(log.Size(), std::size_t{0});
    }

    // A message that failed keeps the MIDI system's own words beside the
    // reason, for a bug report: the reason is in the user's language, the
    // words as the system gave them, last on the copied line.
    void failureKeepsTheSystemsWords() {
        xg::SendLog log;
        const QDateTime t0 = QDateTime::currentDateTime();
        const xg::Bytes on{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
        xg::SendEvent failed = Event(0, State::Failed, on);
        failed.failure =
            xg::SendFailure{Kind::CannotSend,
                            QStringLiteral("2"),
                            {xg::PortError::Kind::ServerGone, "the JACK server has gone away"}};
        // The device "2" in the result comes from the failure's own field, not from the "2: synth"
        // passed to Apply.
        log.Apply(failed, t0, QStringLiteral("2: synth"));
        log.Apply(Event(1, State::Sent, on), t0, QStringLiteral("2: synth"));

        // The sentence is built from the failure's kind, its device and a reason chosen by the
        // PortError kind; the system's English text is not part of it.
        QCOMPARE(log.At(0).result,
                 QStringLiteral("送信できません: MIDI 出力デバイス 2 に送れません "
                                "(JACK サーバーが止まりました)"));
        QCOMPARE(log.At(0).systemWords, QStringLiteral("the JACK server has gone away"));
        // The line carries the system's words as its last tab-separated field, after the result.
        QVERIFY(log.LineText(0).endsWith(
            QStringLiteral("(JACK サーバーが止まりました)\tthe JACK server has gone away")));
        QVERIFY(log.At(1).systemWords.isEmpty());
        // With no system words the line ends at the result, with no empty field after it.
        QVERIFY(log.LineText(1).endsWith(QStringLiteral("\t送信しました")));
    }

    // The log keeps at least the last 10,000 messages.
    void keepsTenThousand() {
        xg::SendLog log;
        const xg::Bytes start{0xFA};
        // This is 50 more than 10,000, so ids 0 to 49 are dropped and ids 50 to 10,049 stay.
        for (std::uint64_t id = 0; id < 10'050; ++id) {
            // A null time and an empty device name are accepted.
            log.Apply(Event(id, State::Sent, start), QDateTime(), QString());
        }
        QCOMPARE(log.Size(), std::size_t{10'000});
        QCOMPARE(log.At(0).id, std::uint64_t{50});
        QCOMPARE(log.At(9'999).id, std::uint64_t{10'049});
    }

    void statusTexts_data() {
        QTest::addColumn<int>("state");
        // State and failure kind travel as ints and are cast back in statusTexts.
        QTest::addColumn<int>("failure"); // -1: none
        QTest::addColumn<bool>("nobody");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("logResult");
        const int none = -1;
        // The status bar text adds the message's length, the nine bytes of `on`; the log text
        // leaves the length out.
        QTest::newRow("sent") << int(State::Sent) << none << false << "送信しました: 9 バイト"
                              << "送信しました";
        // With reachedNobody set, the status bar adds a note that names MIDI Mapper, and the log
        // adds a shorter one.
        QTest::newRow("sent to nobody")
            << int(State::Sent) << none << true
            << "送信しました: 9 バイト (MIDI Mapper に何もつながっていないので、どこにも届きません)"
            << "送信しました (受け手なし)";
        QTest::newRow("waiting") << int(State::Waiting) << none << false << "ケーブル待ち: 9 バイト"
                                 << "ケーブル待ち";
        // For NotConnected the PortError is empty, and both texts name the device from the
        // failure.
        QTest::newRow("device gone")
            << int(State::Failed) << int(Kind::NotConnected) << false
            << "送信できません: MIDI 出力デバイス「Synth」がつながっていません"
            << "送信できません: MIDI 出力デバイス「Synth」がつながっていません";
        QTest::newRow("no MIDI system")
            << int(State::Failed) << int(Kind::NoMidiSystem) << false
            << "送信できません: MIDI システムがありません (ALSA シーケンサーも JACK "
               "サーバーも見つかりません)"
            << "送信できません: MIDI システムがありません (ALSA シーケンサーも JACK "
               "サーバーも見つかりません)";
        // The system's words ("full") stay out of the sentence.
        QTest::newRow("not taken")
            << int(State::Failed) << int(Kind::CannotSend) << false
            << "送信できません: MIDI 出力デバイス Synth に送れません (受け手が時間内にメッセージを"
               "受け取りません)"
            << "送信できません: MIDI 出力デバイス Synth に送れません (受け手が時間内にメッセージを"
               "受け取りません)";
    }
    void statusTexts() {
        QFETCH(int, state);
        QFETCH(int, failure);
        QFETCH(bool, nobody);
        QFETCH(QString, result);
        QFETCH(QString, logResult);
        const xg::Bytes on{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
        xg::SendEvent event = Event(0, static_cast<State>(state), on);
        event.reachedNobody = nobody;
        if (failure >= 0) {
            // Only NotConnected rows get an empty PortError; every other failure carries NotTaken
            // with the words "full", and the "not taken" row checks that these words stay out of
            // the sentence.
            const bool gone = failure == int(Kind::NotConnected);
            event.failure = xg::SendFailure{
                static_cast<Kind>(failure), QStringLiteral("Synth"),
                gone ? xg::PortError{}
                     : xg::PortError{xg::PortError::Kind::NotTaken, QStringLiteral("full")}};
        }
        QCOMPARE(xg::ResultText(event), result);
        QCOMPARE(xg::LogResultText(event), logResult);
    }

    // What the status bar says of the device in force, asked of the port.
    void deviceStatus_data() {
        QTest::addColumn<xg::DeviceChoice>("device");
        QTest::addColumn<bool>("midiSystem");
        QTest::addColumn<std::optional<QStringList>>("connections");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warns");
        // An empty optional means the system cannot tell what MIDI Mapper is connected to. That
        // differs from an empty list, which means it is connected to nothing and warns.
        const std::optional<QStringList> unknown;
        const xg::DeviceChoice mapper(xg::kMidiMapper);
        // The connections are listed after an arrow, joined by ", ".
        QTest::newRow("mapper, connected")
            << mapper << true << std::optional<QStringList>({"synth:in", "rec:in"})
            << "出力先: MIDI Mapper → synth:in, rec:in" << false;
        QTest::newRow("mapper, connected to nothing")
            << mapper << true << std::optional<QStringList>(QStringList{})
            << "出力先: MIDI Mapper: つながっていません" << true;
        QTest::newRow("mapper, the system cannot tell")
            << mapper << true << unknown << "出力先: MIDI Mapper" << false;
        // The name shown is the one the port gives for number 1.
        QTest::newRow("a numbered device")
            << xg::DeviceChoice(1) << true << unknown << "出力先: Synth B" << false;
        QTest::newRow("a number with no device")
            << xg::DeviceChoice(5) << true << unknown << "出力先: デバイス 5: つながっていません"
            << true;
        // A device chosen by name is still found when its stored number 0 now belongs to another
        // device, and the text shows the name.
        QTest::newRow("by name, now under another number")
            << xg::DeviceChoice::Named(QStringLiteral("Synth B"), 0) << true << unknown
            << "出力先: Synth B" << false;
        QTest::newRow("by name, gone") << xg::DeviceChoice::Named(QStringLiteral("Gone"), 0) << true
                                       << unknown << "出力先: Gone: つながっていません" << true;
        // Without a MIDI system, the text names no device, whatever the choice.
        QTest::newRow("no MIDI system")
            << mapper << false << unknown << "MIDI システムがありません" << true;
    }
    void deviceStatus() {
        QFETCH(xg::DeviceChoice, device);
        QFETCH(bool, midiSystem);
        QFETCH(std::optional<QStringList>, connections);
        QFETCH(QString, text);
        QFETCH(bool, warns);
        testing::RecordingPort port;
        port.midiSystem = midiSystem;
        port.mapperConnections = connections;
        // The status is read from the port's fields set above; text and warning are each derived
        // from that one status.
        const xg::DeviceStatus status = xg::QueryDeviceStatus(port, device);
        QCOMPARE(xg::DeviceStatusText(status), text);
        QCOMPARE(xg::DeviceStatusWarns(status), warns);
    }
};

QTEST_GUILESS_MAIN(SendLogTest)
#include "test_send_log.moc"
