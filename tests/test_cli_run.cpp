// SPDX-License-Identifier: GPL-3.0-or-later
// A run without a window against a recording port: --device matching, the
// messages in the order given with their echo, and that a bad file, an
// unknown device or a failed send ends the run as it should.

#include "cli/device_match.h"
#include "cli/run.h"
#include "display/xg_display.h"
#include "files/file_error.h"
#include "files/midi_song.h"
#include "files/song_add.h"
#include "midi/device_names.h"
#include "midi/echo_text.h"
#include "midi/system_on.h"
#include "support/byte_text.h"
#include "support/fake_pacing_clock.h"
#include "support/gif_writer.h"
#include "support/non_regular_files.h"
#include "support/recording_port.h"
#include "support/smf_writer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(xg::DeviceChoice)
Q_DECLARE_METATYPE(std::vector<qint64>)
Q_DECLARE_METATYPE(std::vector<xg::Bytes>)

using testing::RecordingPort;

using testing::Raw;

namespace {

struct Printed {
    QStringList out;
    QStringList problems;
    cli::Console Console() {
        return {[this](const QString& line) { out << line; },
                [this](const QString& line) { problems << line; }};
    }
};

cli::Step Send(const QString& path) {
    return {cli::Step::Kind::SendFile, path};
}
cli::Step Image(const QString& path) {
    return {cli::Step::Kind::Image, path};
}
cli::Step Play(const QString& path) {
    return {cli::Step::Kind::Play, path};
}
cli::Step Text(const QString& letters) {
    return {cli::Step::Kind::Text, letters};
}
const cli::Step kXgOn{cli::Step::Kind::XgSystemOn, {}};
const cli::Step kGmOn{cli::Step::Kind::GmSystemOn, {}};
const cli::Step kList{cli::Step::Kind::ListDevices, {}};

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A 16 x 16 GIF frame with one dark dot at (n, n).
testing::GifFrame DotFrame(int n, int delayHundredths) {
    std::vector<bool> pixels(256, false);
    pixels[static_cast<std::size_t>(n * 16 + n)] = true;
    return {pixels, delayHundredths};
}

display::Picture Dot(int n) {
    display::Picture dots;
    dots.SetDot(n, n, true);
    return dots;
}

} // namespace

class CliRunTest : public QObject {
    Q_OBJECT

private slots:
    void matchDevice_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("alsa"); // names carry ALSA's numbers
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<xg::DeviceChoice>("choice");
        QTest::addColumn<QStringList>("listed"); // in the error, when there is no choice
        const QStringList three{"Synth A", "Synth B", "Piano"};
        const QStringList all{"-1\tZunovar:MIDI Mapper", "0\tSynth A", "1\tSynth B", "2\tPiano"};
        const xg::DeviceChoice none;
        QTest::newRow("the mapper's number")
            << three << false << "-1" << xg::DeviceChoice(xg::kMidiMapper) << QStringList{};
        // A device chosen by number is followed by its name for the run.
        QTest::newRow("a number") << three << false << "1" << xg::DeviceChoice::Named("Synth B", 1)
                                  << QStringList{};
        QTest::newRow("a number with blanks")
            << three << false << " 2 " << xg::DeviceChoice::Named("Piano", 2) << QStringList{};
        QTest::newRow("a number beyond the list") << three << false << "3" << none << all;
        QTest::newRow("below the mapper") << three << false << "-2" << none << all;
        QTest::newRow("exact, other case")
            << three << false << "SYNTH a" << xg::DeviceChoice::Named("Synth A", 0)
            << QStringList{};
        QTest::newRow("part of one name")
            << three << false << "ian" << xg::DeviceChoice::Named("Piano", 2) << QStringList{};
        QTest::newRow("part of several names")
            << three << false << "synth" << none << QStringList{"0\tSynth A", "1\tSynth B"};
        QTest::newRow("part of no name") << three << false << "organ" << none << all;
        QTest::newRow("the mapper by name")
            << three << false << "mapper" << xg::DeviceChoice(xg::kMidiMapper) << QStringList{};
        // An exact name wins over names that contain it.
        QTest::newRow("exact beats part")
            << QStringList{"Synth 2", "Synth", "Synth 3"} << false << "synth"
            << xg::DeviceChoice::Named("Synth", 1) << QStringList{};
        QTest::newRow("two of exactly the name")
            << QStringList{"Synth", "Piano", "SYNTH"} << false << "Synth" << none
            << QStringList{"0\tSynth", "2\tSYNTH"};
        QTest::newRow("a name that looks like a number is a number")
            << QStringList{"7", "Synth"} << false << "7" << none
            << QStringList{"-1\tZunovar:MIDI Mapper", "0\t7", "1\tSynth"};
        QTest::newRow("ALSA: exact without the numbers")
            << QStringList{"Synth A 128:0", "Synth B 129:0"} << true << "synth b"
            << xg::DeviceChoice::Named("Synth B", 1) << QStringList{};
        QTest::newRow("ALSA: pasted with other numbers")
            << QStringList{"Synth A 128:0", "Synth B 129:0"} << true << "Synth A 133:0"
            << xg::DeviceChoice::Named("Synth A", 0) << QStringList{};
        QTest::newRow("ALSA: the numbers are not matched")
            << QStringList{"Synth A 128:0", "Synth B 129:0"} << true << "129:0" << none
            << QStringList{"-1\tZunovar:MIDI Mapper", "0\tSynth A 128:0", "1\tSynth B 129:0"};
    }
    void matchDevice() {
        QFETCH(QStringList, names);
        QFETCH(bool, alsa);
        QFETCH(QString, wanted);
        QFETCH(xg::DeviceChoice, choice);
        QFETCH(QStringList, listed);
        RecordingPort port;
        port.names = names;
        if (alsa) {
            port.stableName = xg::WithoutAlsaNumbers;
        }
        const cli::DeviceMatch match = cli::MatchDevice(wanted, port);
        if (listed.isEmpty()) {
            QVERIFY2(match.choice, qPrintable(match.error));
            QCOMPARE(*match.choice, choice);
            QVERIFY(match.error.isEmpty());
        } else {
            QVERIFY(!match.choice);
            QVERIFY(match.error.contains(wanted.trimmed()));
            const QStringList lines = match.error.split(u'\n').mid(1);
            QStringList shown;
            for (const QString& line : lines) {
                shown << line.trimmed();
            }
            // The candidates, or the whole list, and nothing else.
            QCOMPARE(shown, listed);
        }
        QVERIFY(port.calls.empty());
    }

    // Every step in the order given, each message echoed on its own line,
    // the device list where it stands, and a drain at the end.
    void stepsGoOutInOrder() {
        QTemporaryDir dir;
        const QString syx = dir.filePath("two.syx");
        const xg::Bytes first{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
        const xg::Bytes second{0xF0, 0x01, 0x02, 0xF7};
        QVERIFY(WriteFile(syx, Raw(first) + Raw(second)));
        const QString png = dir.filePath("dot.png");
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        QVERIFY(image.save(png));
        display::Picture dots;
        dots.SetDot(0, 0, true);

        RecordingPort port;
        Printed printed;
        const cli::Request request{{kGmOn, Text("HI\nYOU"), kList, Send(syx), Image(png), kXgOn},
                                   QStringLiteral("1")};
        QCOMPARE(cli::Run(request, port, xg::DeviceChoice(0), printed.Console()),
                 cli::kExitSuccess);

        const std::vector<xg::Bytes> sent{xg::GmSystemOn(),
                                          display::XgLettersMessage(display::Letters(u"HI\nYOU")),
                                          first,
                                          second,
                                          display::XgBitmapMessage(dots),
                                          xg::XgSystemOn()};
        QCOMPARE(port.Sent(), sent);
        for (const QString& call : port.Trace()) {
            QVERIFY2(call == "drain" || !call.startsWith("open") || call == "open 1",
                     qPrintable(call));
        }
        QCOMPARE(port.Trace().last(), QStringLiteral("drain"));
        QStringList expected{xg::EchoText(sent[0]), xg::EchoText(sent[1]),
                             "-1\tZunovar:MIDI Mapper", "0\tSynth A", "1\tSynth B"};
        for (std::size_t i = 2; i < sent.size(); ++i) {
            expected << xg::EchoText(sent[i]);
        }
        QCOMPARE(printed.out, expected);
        QVERIFY(printed.problems.isEmpty());
    }

    // Without --device, the device chosen in the window, by its name.
    void storedDeviceByName() {
        RecordingPort port;
        port.names = {"Piano", "Synth A", "Synth B"};
        Printed printed;
        QCOMPARE(
            cli::Run({{kXgOn}, {}}, port, xg::DeviceChoice::Named("Synth B", 1), printed.Console()),
            cli::kExitSuccess);
        QCOMPARE(port.Trace().first(), QStringLiteral("open 2"));

        port.names = {"Piano", "Synth A"};
        port.calls.clear();
        printed = {};
        QCOMPARE(
            cli::Run({{kXgOn}, {}}, port, xg::DeviceChoice::Named("Synth B", 1), printed.Console()),
            cli::kExitFailure);
        QCOMPARE(port.Trace(), QStringList{"drain"});
        QVERIFY(printed.out.isEmpty());
        QCOMPARE(printed.problems,
                 QStringList{"the MIDI output device \"Synth B\" is not connected"});
    }

    // Nothing at all is sent when a file cannot be used, wherever it stands,
    // and every bad file is named.
    void badFileSendsNothing_data() {
        QTest::addColumn<QByteArray>("syx");
        QTest::addColumn<QString>("says");
        // In the language installed, none here: as written, Japanese.
        QTest::newRow("empty") << QByteArray() << "空です";
        QTest::newRow("not a message start") << QByteArray("\x90\x3C\x7F", 3) << "1 バイト目";
        QTest::newRow("cut off") << QByteArray("\xF0\x43\x10\xF7\xF0\x43", 6) << "5 バイト目";
        QTest::newRow("a data byte of 80 or more")
            << QByteArray("\xF0\x43\x80\xF7", 4) << "3 バイト目";
    }
    void badFileSendsNothing() {
        QFETCH(QByteArray, syx);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString bad = dir.filePath("bad.syx");
        QVERIFY(WriteFile(bad, syx));
        const QString missing = dir.filePath("missing.png");
        RecordingPort port;
        Printed printed;
        const cli::Request request{{kXgOn, Send(bad), Text("X"), Image(missing)}, {}};
        QCOMPARE(cli::Run(request, port, xg::DeviceChoice(0), printed.Console()),
                 cli::kExitFailure);
        QVERIFY(port.calls.empty());
        QVERIFY(printed.out.isEmpty());
        QCOMPARE(printed.problems.size(), 2);
        QVERIFY2(printed.problems[0].startsWith(bad + ": ") &&
                     printed.problems[0].contains(says, Qt::CaseInsensitive),
                 qPrintable(printed.problems[0]));
        QVERIFY2(printed.problems[1].startsWith(missing + ": "), qPrintable(printed.problems[1]));
    }

    // What is not an ordinary file, given to --send or --image, is refused
    // at once (a named pipe would otherwise wait for a writer, /dev/zero
    // never end), and nothing is sent.
    void specialFilesSendNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("pipe");
        QTest::newRow("socket") << QStringLiteral("socket");
        QTest::newRow("/dev/null") << QStringLiteral("/dev/null");
        QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
    }
    void specialFilesSendNothing() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = kind;
        std::optional<testing::NamedPipe> pipe;
        std::optional<testing::SocketFile> socket;
        if (kind == u"pipe") {
            path = dir.filePath("pipe.syx");
            pipe.emplace(path);
            QVERIFY(pipe->IsMade());
        } else if (kind == u"socket") {
            path = dir.filePath("socket");
            socket.emplace(path);
            QVERIFY(socket->IsMade());
        } else if (!QFile::exists(path)) {
            QSKIP("no such device here");
        }
        RecordingPort port;
        Printed printed;
        const cli::Request request{{kXgOn, Send(path), Image(path)}, {}};
        QCOMPARE(cli::Run(request, port, xg::DeviceChoice(0), printed.Console()),
                 cli::kExitFailure);
        QVERIFY(port.calls.empty());
        QVERIFY(printed.out.isEmpty());
        const QString refusal =
            path + ": " + files::ErrorText(files::Failure(files::Problem::NotAFile));
        QCOMPARE(printed.problems, QStringList({refusal, refusal}));
        QVERIFY(!pipe || !pipe->ReaderWasStuck());
    }

    void unknownDeviceSendsNothing() {
        RecordingPort port;
        Printed printed;
        QCOMPARE(cli::Run({{kXgOn, kList}, QStringLiteral("organ")}, port, xg::DeviceChoice(0),
                          printed.Console()),
                 cli::kExitFailure);
        QVERIFY(port.calls.empty());
        QVERIFY(printed.out.isEmpty());
        QCOMPARE(printed.problems.size(), 1);
        QVERIFY(printed.problems[0].contains("organ"));
    }

    // A message that does not go out ends the run: what follows may build
    // on it. What went out before it was echoed and is drained.
    void failedSendStopsTheRun() {
        RecordingPort port;
        port.failing = {1};
        Printed printed;
        QCOMPARE(cli::Run({{kXgOn, kGmOn}, {}}, port, xg::DeviceChoice(1), printed.Console()),
                 cli::kExitFailure);
        QCOMPARE(port.Trace(), QStringList({"open 1", "drain"}));
        QVERIFY(printed.out.isEmpty());
        QCOMPARE(printed.problems.size(), 1);

        port.failing = {};
        port.sendFails = true;
        port.calls.clear();
        printed = {};
        QCOMPARE(cli::Run({{kXgOn, kGmOn}, {}}, port, xg::DeviceChoice(0), printed.Console()),
                 cli::kExitFailure);
        QCOMPARE(port.Trace(),
                 QStringList({"open 0", "send F0 43 10 4C 00 00 7E 00 F7", "close", "drain"}));
    }

    void drainThatTimesOutFails() {
        RecordingPort port;
        port.drainFails = true;
        Printed printed;
        QCOMPARE(cli::Run({{kXgOn}, {}}, port, xg::DeviceChoice(0), printed.Console()),
                 cli::kExitFailure);
        QCOMPARE(printed.out, QStringList{xg::EchoText(xg::XgSystemOn())});
        QCOMPARE(printed.problems.size(), 1);
    }

    // Each message leaves when the pacing lets it, its echo printed then;
    // the run ends when the last one has left, drains, and tells the cable
    // time. A listing after a waiting message comes after its echo.
    void pacedRun_data() {
        QTest::addColumn<bool>("cablePacing");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<std::vector<qint64>>("startsUs");
        QTest::addColumn<QString>("cableTime");
        // XG System On: 9 bytes, 2.88 ms; then 50 ms; the letters 40 bytes,
        // 12.8 ms; the interval between them and GM System On.
        QTest::newRow("cable pacing")
            << true << 0 << std::vector<qint64>{0, 52'880, 65'680} << "cable time: 0.068 s";
        QTest::newRow("an interval")
            << true << 100 << std::vector<qint64>{0, 102'880, 215'680} << "cable time: 0.218 s";
        QTest::newRow("no cable pacing")
            << false << 0 << std::vector<qint64>{0, 50'000, 50'000} << "cable time: 0.050 s";
    }
    void pacedRun() {
        QFETCH(bool, cablePacing);
        QFETCH(int, intervalMs);
        QFETCH(std::vector<qint64>, startsUs);
        QFETCH(QString, cableTime);
        RecordingPort port;
        testing::FakePacingClock clock;
        const xg::PacingTime start = clock.Now();
        std::vector<qint64> starts;
        port.onSend = [&] { starts.push_back((clock.Now() - start).count()); };
        Printed printed;
        QStringList told;
        cli::RunOptions options;
        options.pacing = {cablePacing, std::chrono::milliseconds(intervalMs)};
        options.cableTime = [&](const QString& line) { told << line; };
        options.clock = &clock;

        QCOMPARE(cli::Run({{kXgOn, Text("HELLO"), kList, kGmOn}, {}}, port, xg::DeviceChoice(0),
                          printed.Console(), options),
                 cli::kExitSuccess);

        QCOMPARE(starts, startsUs);
        QCOMPARE(port.Trace().last(), QStringLiteral("drain"));
        QCOMPARE(printed.out,
                 QStringList({xg::EchoText(xg::XgSystemOn()),
                              xg::EchoText(display::XgLettersMessage(display::Letters(u"HELLO"))),
                              "-1\tZunovar:MIDI Mapper", "0\tSynth A", "1\tSynth B",
                              xg::EchoText(xg::GmSystemOn())}));
        QVERIFY(printed.problems.isEmpty());
        QCOMPARE(told, QStringList{cableTime});
    }

    // A waiting message that fails when its time comes stops the run as a
    // message sent at once does; no cable time is told.
    void pacedFailureStopsTheRun() {
        RecordingPort port;
        testing::FakePacingClock clock;
        int sends = 0;
        port.onSend = [&] { port.sendFails = sends++ == 1; };
        Printed printed;
        QStringList told;
        cli::RunOptions options;
        options.cableTime = [&](const QString& line) { told << line; };
        options.clock = &clock;
        QCOMPARE(cli::Run({{kXgOn, Text("A"), kGmOn}, {}}, port, xg::DeviceChoice(0),
                          printed.Console(), options),
                 cli::kExitFailure);
        QCOMPARE(port.Sent(),
                 std::vector<xg::Bytes>(
                     {xg::XgSystemOn(), display::XgLettersMessage(display::Letters(u"A"))}));
        QCOMPARE(port.Trace().last(), QStringLiteral("drain"));
        QCOMPARE(printed.out, QStringList{xg::EchoText(xg::XgSystemOn())});
        QCOMPARE(printed.problems.size(), 1);
        QVERIFY(told.isEmpty());
    }

    // --play between two other options: every frame's picture at its time
    // from one start, pass after pass with --repeat, the 2.5 s refresh of a
    // long last frame only where another pass follows; the option after it
    // goes out as soon as the last frame's picture has, not after its 3 s.
    // The first frame starts when the pause after System On has passed, so
    // that it is not cut short.
    void playRun() {
        QTemporaryDir dir;
        const QString gif = dir.filePath("dots.gif");
        QVERIFY(WriteFile(
            gif, testing::Gif(16, 16, {DotFrame(0, 10), DotFrame(1, 25), DotFrame(2, 300)})));
        RecordingPort port;
        testing::FakePacingClock clock;
        port.clock = &clock;
        Printed printed;
        cli::RunOptions options;
        options.clock = &clock;
        cli::Request request{{Text("HI"), kXgOn, Play(gif), kGmOn}, {}};
        request.repeat = 2;
        QCOMPARE(cli::Run(request, port, xg::DeviceChoice(0), printed.Console(), options),
                 cli::kExitSuccess);

        const xg::Bytes letters = display::XgLettersMessage(display::Letters(u"HI"));
        std::vector<xg::Bytes> sent{letters, xg::XgSystemOn()};
        for (const int n : {0, 1, 2, 2, 0, 1, 2}) {
            sent.push_back(display::XgBitmapMessage(Dot(n)));
        }
        sent.push_back(xg::GmSystemOn());
        QCOMPARE(port.Sent(), sent);
        QStringList echoes;
        for (const xg::Bytes& message : sent) {
            echoes << xg::EchoText(message);
        }
        QCOMPARE(printed.out, echoes);
        QVERIFY(printed.problems.isEmpty());

        // Microseconds from the first picture, when each message is to leave.
        std::vector<xg::PacingTime> times;
        for (const RecordingPort::Call& call : port.calls) {
            if (call.kind == RecordingPort::Call::Kind::Send) {
                times.push_back(call.at.value_or(*call.when));
            }
        }
        QCOMPARE(times.size(), sent.size());
        std::vector<qint64> fromFirst;
        for (const xg::PacingTime time : times) {
            fromFirst.push_back((time - times[2]).count());
        }
        // System On (2.88 ms on the cable) and the 50 ms pause after it.
        QCOMPARE(fromFirst[1], -52'880);
        const std::vector<qint64> pictures(fromFirst.begin() + 2, fromFirst.end() - 1);
        QCOMPARE(pictures, std::vector<qint64>(
                               {0, 100'000, 350'000, 2'850'000, 3'350'000, 3'450'000, 3'700'000}));
        // GM System On waits only for the cable to carry the last picture.
        QCOMPARE(fromFirst.back(), 3'700'000 + 56 * 320);
        QCOMPARE(port.Trace().last(), QStringLiteral("drain"));
    }

    // A .syx file plays as the window opens it: each picture a frame of
    // 500 ms, with the letters that go with it; one picture is one frame.
    void playSyxFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::vector<xg::Bytes>>("sent");
        // Microseconds from the first message; -1: not checked.
        QTest::addColumn<std::vector<qint64>>("times");
        const xg::Bytes hi = display::XgLettersMessage(display::Letters(u"HI"));
        const auto picture = [](int n) { return display::XgBitmapMessage(Dot(n)); };
        QTest::newRow("three pictures")
            << Raw(picture(0)) + Raw(picture(1)) + Raw(picture(2))
            << std::vector<xg::Bytes>{picture(0), picture(1), picture(2)}
            << std::vector<qint64>{0, 500'000, 1'000'000};
        // The letters before the picture are the frame's, and follow it.
        QTest::newRow("one picture and its letters")
            << Raw(hi) + Raw(picture(3)) << std::vector<xg::Bytes>{picture(3), hi}
            << std::vector<qint64>{0, -1};
    }
    void playSyxFile() {
        QFETCH(QByteArray, content);
        QFETCH(std::vector<xg::Bytes>, sent);
        QFETCH(std::vector<qint64>, times);
        QTemporaryDir dir;
        const QString path = dir.filePath("frames.syx");
        QVERIFY(WriteFile(path, content));
        RecordingPort port;
        testing::FakePacingClock clock;
        port.clock = &clock;
        Printed printed;
        cli::RunOptions options;
        options.clock = &clock;
        QCOMPARE(
            cli::Run({{Play(path)}, {}}, port, xg::DeviceChoice(0), printed.Console(), options),
            cli::kExitSuccess);
        QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(u'\n')));
        QCOMPARE(port.Sent(), sent);
        std::vector<qint64> fromFirst;
        std::optional<xg::PacingTime> first;
        std::size_t message = 0;
        for (const RecordingPort::Call& call : port.calls) {
            if (call.kind != RecordingPort::Call::Kind::Send) {
                continue;
            }
            const xg::PacingTime time = call.at.value_or(*call.when);
            first = first.value_or(time);
            fromFirst.push_back(times.at(message++) < 0 ? -1 : (time - *first).count());
        }
        QCOMPARE(fromFirst, times);
    }

    // A --play file that cannot be played, wherever it stands, sends
    // nothing, and is named with the reason.
    void unplayableFileSendsNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("says"); // as written, Japanese
        namespace smf = testing::smf;
        const xg::Bytes picture = display::XgBitmapMessage(Dot(0));
        QTest::newRow("a song without display messages")
            << "notes.mid"
            << smf::Raw(smf::Song(0, 480, {smf::Track({smf::NoteOn(0, 60), smf::NoteOn(480, 62)})}))
            << "";
        // A song's states too short to show fold into the next, and an
        // image's frames last 20 ms at least, enough for an XG picture; in
        // GS (the run's format here) a frame needs 64 ms.
        QTest::newRow("a frame too short for GS")
            << "fast.gif" << testing::Gif(16, 16, {DotFrame(0, 2), DotFrame(1, 2)})
            << "コマ 1 は短すぎます (20 ms)。GS の音源には";
        QTest::newRow("not an image") << "text.gif" << QByteArray("GIF? no") << "";
        // A .syx file is read as one whatever its pictures.
        QTest::newRow("a .syx file without a picture")
            << "letters.syx" << Raw(display::XgLettersMessage(display::Letters(u"HI")))
            << "表示する絵 (ビットマップのメッセージ) がありません。";
        QTest::newRow("a .syx file that is not clean")
            << "cut.syx" << Raw(picture).left(20) << "SysEx ファイルではありません。";
        QTest::newRow("missing") << "missing.png" << QByteArray() << "";
    }
    void unplayableFileSendsNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (name != u"missing.png") {
            QVERIFY(WriteFile(path, content));
        }
        RecordingPort port;
        Printed printed;
        const cli::Request request{{kXgOn, Play(path), Text("X")}, {}};
        cli::RunOptions options;
        options.displayFormat = display::DisplayFormat::Gs;
        QCOMPARE(cli::Run(request, port, xg::DeviceChoice(0), printed.Console(), options),
                 cli::kExitFailure);
        QVERIFY(port.calls.empty());
        QVERIFY(printed.out.isEmpty());
        QCOMPARE(printed.problems.size(), 1);
        QVERIFY2(printed.problems[0].startsWith(path + ": ") && printed.problems[0].contains(says),
                 qPrintable(printed.problems[0]));
    }

    // --add-to-song: the frames of --play and the letters of --text after
    // it go into a copy of the song at the time asked, and nothing is sent.
    void addToSong() {
        namespace smf = testing::smf;
        QTemporaryDir dir;
        const QString gif = dir.filePath("dots.gif");
        QVERIFY(WriteFile(gif, testing::Gif(16, 16, {DotFrame(0, 50), DotFrame(1, 100)})));
        // 120 beats a minute, 4/4: bar 2 starts at 2 s; notes to 8 s.
        const xg::Bytes song = smf::Song(
            1, 480,
            {smf::Track({smf::Tempo(0, 500'000)}),
             smf::Track({smf::NoteOn(0, 60), smf::NoteOn(1920, 62), smf::NoteOn(5760, 64)})});
        const QString songPath = dir.filePath("song.mid");
        const QString output = dir.filePath("out.mid");
        QVERIFY(WriteFile(songPath, smf::Raw(song)));

        cli::Request request{{Play(gif), Text("HI")}, {}};
        request.addToSong = cli::AddToSong{songPath, output, files::ParseSongTime("2:1").value()};
        RecordingPort port;
        Printed printed;
        QCOMPARE(cli::Run(request, port, xg::DeviceChoice(0), printed.Console()),
                 cli::kExitSuccess);
        QVERIFY(port.calls.empty());
        QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(u'\n')));
        QCOMPARE(printed.out,
                 QStringList{output + QStringLiteral(": 2:1 の位置に 2 コマを加えました。")});

        QFile written(output);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        const xg::Bytes result(bytes.begin(), bytes.end());
        const files::Result<files::MidiSong> read = files::ReadMidiSong(result);
        QVERIFY(read.ok());
        QCOMPARE(read.value().layout.declaredTracks, 3);
        // The song's tracks, after its 14-byte header, byte for byte.
        QCOMPARE(xg::Bytes(result.begin() + 14, result.begin() + qsizetype(song.size())),
                 xg::Bytes(song.begin() + 14, song.end()));
        const files::SongDisplay& display = read.value().display;
        QCOMPARE(display.start, std::chrono::milliseconds(2000));
        QCOMPARE(display.animation.frames.size(), std::size_t(2));
        QCOMPARE(display.animation.frames[0].picture, Dot(0));
        QCOMPARE(display.animation.frames[0].duration, std::chrono::milliseconds(500));
        QCOMPARE(display.animation.frames[1].picture, Dot(1));
        QCOMPARE(display.animation.frames[1].letters, display::Letters(u"HI"));
    }

    // A run with --add-to-song that cannot write names the file and why,
    // and writes nothing.
    void addToSongRefused_data() {
        QTest::addColumn<QString>("play");   // the --play file's name in the folder
        QTest::addColumn<QString>("output"); // likewise
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("named"); // the file the message names
        QTest::newRow("the output is the song") << "dots.gif"
                                                << "song.mid"
                                                << "0"
                                                << "song.mid";
        QTest::newRow("a --play file that is missing") << "missing.gif"
                                                       << "out.mid"
                                                       << "0"
                                                       << "missing.gif";
        QTest::newRow("a time after the song's end") << "dots.gif"
                                                     << "out.mid"
                                                     << "99"
                                                     << "song.mid";
        // "It is a folder" of the song would send the user looking in the
        // wrong place.
        QTest::newRow("the output is a folder") << "dots.gif"
                                                << "folder"
                                                << "0"
                                                << "folder";
    }
    void addToSongRefused() {
        namespace smf = testing::smf;
        QFETCH(QString, play);
        QFETCH(QString, output);
        QFETCH(QString, at);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath("dots.gif"),
                          testing::Gif(16, 16, {DotFrame(0, 50), DotFrame(1, 100)})));
        const QByteArray song =
            smf::Raw(smf::Song(0, 480, {smf::Track({smf::NoteOn(0, 60), smf::NoteOn(1920, 62)})}));
        QVERIFY(WriteFile(dir.filePath("song.mid"), song));
        QVERIFY(QDir(dir.path()).mkdir("folder"));

        cli::Request request{{Play(dir.filePath(play))}, {}};
        request.addToSong = cli::AddToSong{dir.filePath("song.mid"), dir.filePath(output),
                                           files::ParseSongTime(at).value()};
        RecordingPort port;
        Printed printed;
        QCOMPARE(cli::Run(request, port, xg::DeviceChoice(0), printed.Console()),
                 cli::kExitFailure);
        QVERIFY(printed.out.isEmpty());
        QCOMPARE(printed.problems.size(), 1);
        QVERIFY2(printed.problems[0].startsWith(dir.filePath(named) + ": "),
                 qPrintable(printed.problems[0]));
        QVERIFY(!QFile::exists(dir.filePath("out.mid")));
        QFile kept(dir.filePath("song.mid"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), song);
    }

    // A frame's message that does not go out stops the play and the run.
    void failedFrameStopsTheRun() {
        QTemporaryDir dir;
        const QString gif = dir.filePath("dots.gif");
        QVERIFY(WriteFile(gif, testing::Gif(16, 16,
                                            {DotFrame(0, 10), DotFrame(1, 10), DotFrame(2, 10),
                                             DotFrame(3, 10)})));
        RecordingPort port;
        testing::FakePacingClock clock;
        int sends = 0;
        port.onSend = [&] { port.sendFails = sends++ == 1; };
        Printed printed;
        cli::RunOptions options;
        options.clock = &clock;
        QCOMPARE(cli::Run({{Play(gif), kGmOn}, {}}, port, xg::DeviceChoice(0), printed.Console(),
                          options),
                 cli::kExitFailure);
        QCOMPARE(port.Sent(), std::vector<xg::Bytes>({display::XgBitmapMessage(Dot(0)),
                                                      display::XgBitmapMessage(Dot(1))}));
        QCOMPARE(printed.out, QStringList{xg::EchoText(display::XgBitmapMessage(Dot(0)))});
        QCOMPARE(printed.problems.size(), 1);
    }

    // Listing sends nothing and needs no drain.
    void listingAlone() {
        RecordingPort port;
        port.names = {};
        Printed printed;
        QCOMPARE(
            cli::Run({{kList}, {}}, port, xg::DeviceChoice::Named("Gone", 3), printed.Console()),
            cli::kExitSuccess);
        QVERIFY(port.calls.empty());
        QCOMPARE(printed.out, QStringList{"-1\tZunovar:MIDI Mapper"});
    }
};

// No GUI application object, as in the program: images are read all the same.
QTEST_GUILESS_MAIN(CliRunTest)
#include "test_cli_run.moc"
