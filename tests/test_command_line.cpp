// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line end to end: the built program runs as a child
// process with no display, against a JACK server of the test's own, and the
// test's receivers check what arrived, byte for byte.

#include "display/gs_display.h"
#include "display/xg_display.h"
#include "midi/backend/jack_output.h"
#include "midi/echo_text.h"
#include "midi/system_on.h"
#include "support/byte_text.h"
#include "support/gif_writer.h"
#include "support/jack_server.h"
#include "support/non_regular_files.h"
#include "support/smf_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace std::chrono_literals;
using testing::JackReceiver;
using testing::JackServer;
using testing::UniqueClientName;

Q_DECLARE_METATYPE(std::vector<xg::Bytes>)
Q_DECLARE_METATYPE(std::vector<int>)

using testing::Raw;

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Echoes(const std::vector<xg::Bytes>& messages) {
    QStringList echoes;
    for (const xg::Bytes& message : messages) {
        echoes << xg::EchoText(message);
    }
    return echoes;
}

struct Finished {
    int status = -1;
    QStringList out; // lines
    // Standard error without the line that tells the cable time, which a
    // run that sent something prints last.
    QString err;
    // That line's seconds; negative when there was none.
    double cableTime = -1;
};

// Takes the cable time line ("Zunovar: cable time: 1.234 s") out of `err`.
void TakeCableTime(Finished& finished) {
    static const QRegularExpression line(
        QStringLiteral("(^|\n)Zunovar: cable time: ([0-9]+\\.[0-9]{3}) s\n$"));
    const QRegularExpressionMatch match = line.match(finished.err);
    if (match.hasMatch()) {
        finished.cableTime = match.captured(2).toDouble();
        finished.err.remove(match.capturedStart(0), match.capturedLength(0));
        if (!match.captured(1).isEmpty()) {
            finished.err += u'\n';
        }
    }
}

// A 16 x 16 picture: a black frame round a white inside, and a black 4 x 4
// block in the top left of the inside.
QImage FramedPicture() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int i = 0; i < 16; ++i) {
        for (const auto& [row, column] : {std::pair{0, i}, {15, i}, {i, 0}, {i, 15}}) {
            image.setPixel(column, row, qRgb(0, 0, 0));
        }
    }
    for (int row = 2; row < 6; ++row) {
        for (int column = 2; column < 6; ++column) {
            image.setPixel(column, row, qRgb(0, 0, 0));
        }
    }
    return image;
}

// Its bitmap message, dot by dot from the picture's description.
display::Picture FramedDots() {
    display::Picture dots;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const bool frame = row == 0 || row == 15 || column == 0 || column == 15;
            const bool block = row >= 2 && row < 6 && column >= 2 && column < 6;
            dots.SetDot(column, row, frame || block);
        }
    }
    return dots;
}

xg::Bytes FramedPictureMessage() {
    return display::XgBitmapMessage(FramedDots());
}

// The pictures of the animations --play plays: a short bar in row n.
display::Picture Bar(int n) {
    display::Picture dots;
    for (int column = 0; column <= n; ++column) {
        dots.SetDot(column, n, true);
    }
    return dots;
}

// A song of format 1 whose first track shows five pictures, the first with
// the letters "HELLO", 120, 200, 80 and 300 ms apart (1,000 ticks a
// quarter note at 120 a minute: half a millisecond a tick); its second
// track plays notes, which --play does not send.
QByteArray FivePictureSong() {
    namespace smf = testing::smf;
    return smf::Raw(
        smf::Song(1, 1000,
                  {smf::Track({smf::SysEx(0, display::XgLettersMessage(display::Letters(u"HELLO"))),
                               smf::SysEx(0, display::XgBitmapMessage(Bar(0))),
                               smf::SysEx(240, display::XgBitmapMessage(Bar(1))),
                               smf::SysEx(400, display::XgBitmapMessage(Bar(2))),
                               smf::SysEx(160, display::XgBitmapMessage(Bar(3))),
                               smf::SysEx(600, display::XgBitmapMessage(Bar(4)))}),
                   smf::Track({smf::NoteOn(0, 60), smf::NoteOn(500, 62)})}));
}

// A song of format 0 with notes and no display messages: 120 beats a
// minute, 240 from tick 1,200 (0.6 s) on, 1,000 ticks a quarter note; it
// ends at 1.8 s.
QByteArray NotesWithTempoChange() {
    namespace smf = testing::smf;
    return smf::Raw(smf::Song(0, 1000,
                              {smf::Track({smf::Tempo(0, 500'000), smf::NoteOn(0, 60),
                                           smf::Tempo(1200, 250'000), smf::NoteOn(4800, 62)})}));
}

// An animated GIF of four pictures shown 100, 250, 150 and 300 ms.
QByteArray FourPictureGif() {
    std::vector<testing::GifFrame> frames;
    const int delays[] = {10, 25, 15, 30};
    for (int n = 0; n < 4; ++n) {
        std::vector<bool> pixels(256, false);
        for (int column = 0; column <= n; ++column) {
            pixels[std::size_t(n * 16 + column)] = true;
        }
        frames.push_back({pixels, delays[n]});
    }
    return testing::Gif(16, 16, frames);
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

    JackServer server_;
    // The server's cycles are of 256 frames (for the animations, which come
    // last) rather than 128.
    bool longCycles_ = false;
    QTemporaryDir folder_; // the program's copy, its Data.ini, the test's files
    QString program_;
    std::unique_ptr<JackReceiver> first_;
    std::unique_ptr<JackReceiver> second_;
    std::unique_ptr<JackReceiver> piano_;

    // Runs the program with these arguments, with no display and no Qt
    // platform, on the test's JACK server, and waits until it has ended.
    // The locale is `locale` whatever this machine's is: by default the C
    // locale, in which the program speaks Japanese, as the echoes this test
    // expects are written (no translation is installed here).
    Finished Run(const QStringList& arguments, const QString& locale = QStringLiteral("C")) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_MESSAGES"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("JACK_DEFAULT_SERVER"),
                           QString::fromUtf8(server_.Name()));
        // An ALSA configuration that defines no sequencer, so that the program
        // goes to JACK on a machine that has one too.
        environment.insert(QStringLiteral("ALSA_CONFIG_PATH"), folder_.filePath("no-alsa.conf"));
        process.setProcessEnvironment(environment);
        process.start(program_, arguments);
        Finished finished;
        // The program gives up on a server that does not answer within
        // seconds; a run still going after 30 s is stuck.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            finished.err = QStringLiteral("did not end normally: ") + process.errorString() +
                           QStringLiteral("; the JACK server's output: ") + server_.Output();
            return finished;
        }
        finished.status = process.exitCode();
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        finished.out = out.split(u'\n', Qt::SkipEmptyParts);
        finished.err = QString::fromUtf8(process.readAllStandardError());
        TakeCableTime(finished);
        return finished;
    }

    // Every receiver's messages, after waiting for `count` at `expected`.
    std::vector<std::vector<xg::Bytes>> Received(JackReceiver* expected, std::size_t count) {
        std::vector<std::vector<xg::Bytes>> all;
        for (JackReceiver* receiver : {first_.get(), second_.get(), piano_.get()}) {
            all.push_back(receiver == expected ? receiver->CollectAndLinger(count, 10s)
                                               : receiver->CollectAndLinger(0, 100ms));
        }
        return all;
    }

    // Fresh receivers: what arrives next is all they have.
    void NewReceivers() {
        first_.reset();
        second_.reset();
        piano_.reset();
        first_ = std::make_unique<JackReceiver>(UniqueClientName("cliSynthA"));
        second_ = std::make_unique<JackReceiver>(UniqueClientName("cliSynthB"));
        piano_ = std::make_unique<JackReceiver>(UniqueClientName("cliPiano"));
        QVERIFY2(first_->IsOpen() && second_->IsOpen() && piano_->IsOpen(),
                 qPrintable(first_->Failure() + u' ' + second_->Failure() + u' ' +
                            piano_->Failure() + QStringLiteral("; the JACK server's output: ") +
                            server_.Output()));
    }

    // The devices as the JACK server numbers them now.
    QStringList Devices() {
        QString error;
        auto output = xg::JackOutput::Connect(UniqueClientName("lister"), &error);
        return output ? output->DeviceNames() : QStringList{error};
    }

    void WriteDataIni(const QByteArray& content) {
        QVERIFY(WriteFile(folder_.filePath("Data.ini"), content));
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // Cycles of 128 frames (2.7 ms), so that the receivers' times show
        // the pause after a reset to within less than 2.88 ms.
        if (!qEnvironmentVariableIsSet("ZUNOVAR_JACK_PERIOD")) {
            qputenv("ZUNOVAR_JACK_PERIOD", "128");
        }
        // A copy of the program, so that its Data.ini is the test's own.
        program_ = folder_.filePath("Zunovar");
        QVERIFY(QFile::copy(QStringLiteral(ZUNOVAR_PROGRAM), program_));
        QVERIFY(WriteFile(folder_.filePath("no-alsa.conf"), {}));
        const QString error = server_.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() {
        first_.reset();
        second_.reset();
        piano_.reset();
        server_.Stop();
    }
    void init() {
        NewReceivers();
        WriteDataIni("[MIDI]\nDevs=-1\nMtun=0\n");
    }

    void versionAndHelpNeedNoDisplay() {
        const Finished version = Run({"--version"});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QStringList{"Zunovar " ZUNOVAR_VERSION});
        QVERIFY2(version.err.isEmpty(), qPrintable(version.err));

        // --help in the run's language, all of it: --lang, else the locale
        // (the C locale meaning Japanese).
        const struct {
            QStringList lang;
            const char* locale;
            bool japanese;
        } languages[] = {{{}, "C", true},
                         {{"--lang", "en"}, "C", false},
                         {{}, "en_US.UTF-8", false},
                         {{"--lang", "ja"}, "en_US.UTF-8", true}};
        for (const auto& [lang, locale, japanese] : languages) {
            const QString run = lang.join(u' ') + QStringLiteral(" under ") + locale;
            const Finished help = Run(lang + QStringList{"--help"}, QString::fromLatin1(locale));
            QCOMPARE(help.status, 0);
            QVERIFY2(help.err.isEmpty(), qPrintable(help.err));
            QVERIFY2(help.out.value(0).startsWith(japanese ? "使い方: Zunovar" : "Usage: Zunovar"),
                     qPrintable(run));
            const QString text = help.out.join(u'\n');
            for (const char* option : {"--list-devices", "--send", "--text", "--image", "--play",
                                       "--repeat", "--xg-on", "--gm-on", "--gs-reset", "--format",
                                       "--device", "--version", "--interval", "--no-pacing"}) {
                QVERIFY2(text.contains(QLatin1String(option)), option);
            }
            // Japanese on every line, or on none.
            for (const QString& line : help.out) {
                const bool kana = std::any_of(line.begin(), line.end(), [](QChar c) {
                    return c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF;
                });
                QVERIFY2(kana == japanese, qPrintable(run + QStringLiteral(": ") + line));
            }
        }
    }

    // One line a device, numbered as the sound module dialog lists them.
    void listDevices() {
        const Finished listed = Run({"--list-devices"});
        QCOMPARE(listed.status, 0);
        QVERIFY2(listed.err.isEmpty(), qPrintable(listed.err));
        QVERIFY(!listed.out.isEmpty());
        QVERIFY2(listed.out.first().startsWith("-1\tZunovar") &&
                     listed.out.first().endsWith(":MIDI Mapper"),
                 qPrintable(listed.out.first()));
        QStringList expected;
        const QStringList devices = Devices();
        for (qsizetype i = 0; i < devices.size(); ++i) {
            expected << QStringLiteral("%1\t%2").arg(i).arg(devices.at(i));
        }
        QCOMPARE(listed.out.mid(1), expected);
        for (JackReceiver* receiver : {first_.get(), second_.get(), piano_.get()}) {
            QVERIFY(devices.contains(receiver->PortName()));
        }
    }

    void eachOptionArrivesExactly_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<std::vector<xg::Bytes>>("messages");
        const xg::Bytes other{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}; // not a display message
        QTest::newRow("--xg-on") << QStringList{"--xg-on"}
                                 << std::vector<xg::Bytes>{xg::XgSystemOn()};
        QTest::newRow("--gm-on") << QStringList{"--gm-on"}
                                 << std::vector<xg::Bytes>{xg::GmSystemOn()};
        QTest::newRow("--gs-reset") << QStringList{"--gs-reset"}
                                    << std::vector<xg::Bytes>{{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                                               0x00, 0x7F, 0x00, 0x41, 0xF7}};
        QTest::newRow("--text") << QStringList{"--text", "HELLO\\nXG WORLD"}
                                << std::vector<xg::Bytes>{display::XgLettersMessage(
                                       display::Letters(u"HELLO\nXG WORLD"))};
        QTest::newRow("--send") << QStringList{"--send", "three.syx"}
                                << std::vector<xg::Bytes>{
                                       xg::XgSystemOn(), other,
                                       display::XgLettersMessage(display::Letters(u"SYX"))};
        QTest::newRow("--image PNG") << QStringList{"--image", "picture.png"}
                                     << std::vector<xg::Bytes>{FramedPictureMessage()};
        QTest::newRow("--format gs --image")
            << QStringList{"--format", "gs", "--image", "picture.png"}
            << std::vector<xg::Bytes>{display::GsDotMessage(FramedDots())};
        QTest::newRow("--text --format gs")
            << QStringList{"--text", "GS", "--format", "GS"}
            << std::vector<xg::Bytes>{display::GsLettersMessage(display::Letters(u"GS"))};
        // A format Qt reads through a plug-in, found without a GUI too.
        QTest::newRow("--image JPEG") << QStringList{"--image", "picture.jpg"}
                                      << std::vector<xg::Bytes>{FramedPictureMessage()};
        QTest::newRow("in the order given")
            << QStringList{"--gm-on", "--text", "A", "--xg-on", "--send", "three.syx"}
            << std::vector<xg::Bytes>{xg::GmSystemOn(),
                                      display::XgLettersMessage(display::Letters(u"A")),
                                      xg::XgSystemOn(),
                                      xg::XgSystemOn(),
                                      other,
                                      display::XgLettersMessage(display::Letters(u"SYX"))};
    }
    void eachOptionArrivesExactly() {
        QFETCH(QStringList, options);
        QFETCH(std::vector<xg::Bytes>, messages);
        const xg::Bytes other{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
        QVERIFY(WriteFile(folder_.filePath("three.syx"),
                          Raw(xg::XgSystemOn()) + Raw(other) +
                              Raw(display::XgLettersMessage(display::Letters(u"SYX")))));
        QVERIFY(FramedPicture().save(folder_.filePath("picture.png")));
        QVERIFY(FramedPicture().save(folder_.filePath("picture.jpg"), "JPEG", 100));
        for (QString& option : options) {
            if (option.contains(u'.')) {
                option = folder_.filePath(option);
            }
        }

        const Finished run = Run(QStringList{"--device", second_->PortName()} + options);

        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, Echoes(messages));
        QVERIFY(run.cableTime >= 0);
        // Every message arrived before the program ended: nothing more comes.
        const auto received = Received(second_.get(), 0);
        QCOMPARE(received[1], messages);
        QVERIFY(received[0].empty() && received[2].empty());
    }

    void deviceChoice_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("receiver"); // 0 first, 1 second, 2 piano; -1 none
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("listed"); // receivers named in the error
        QTest::newRow("by number") << "#second" << 1 << 0 << QStringList{};
        QTest::newRow("by exact name, other case") << "FIRST" << 0 << 0 << QStringList{};
        QTest::newRow("by part of a name") << "cliPiano" << 2 << 0 << QStringList{};
        QTest::newRow("part of several names")
            << "clisynth" << -1 << 1 << QStringList{"first", "second"};
        QTest::newRow("unknown") << "organ" << -1 << 1 << QStringList{"first", "second", "piano"};
        QTest::newRow("a number beyond the list")
            << "999" << -1 << 1 << QStringList{"first", "second", "piano"};
        // The command's own mapper port, which nobody has connected: the
        // run says so once and names the option that chooses a device.
        QTest::newRow("the mapper") << "-1" << -1 << 0 << QStringList{};
    }
    void deviceChoice() {
        QFETCH(QString, device);
        QFETCH(int, receiver);
        QFETCH(int, status);
        QFETCH(QStringList, listed);
        const std::vector<JackReceiver*> receivers{first_.get(), second_.get(), piano_.get()};
        const QStringList names{"first", "second", "piano"};
        if (device == "#second") {
            device = QString::number(Devices().indexOf(second_->PortName()));
        } else if (device == "FIRST") {
            device = first_->PortName().toUpper();
        }

        const QStringList sends =
            device == "-1" ? QStringList{"--xg-on", "--gm-on"} : QStringList{"--xg-on"};
        const Finished run = Run(sends + QStringList{"--device", device});

        QCOMPARE(run.status, status);
        if (device == "-1") {
            QCOMPARE(run.out, Echoes({xg::XgSystemOn(), xg::GmSystemOn()}));
            QVERIFY2(run.err.startsWith("Zunovar: nothing is connected to the MIDI Mapper port"),
                     qPrintable(run.err));
            QVERIFY2(run.err.contains("--device") && run.err.count(u'\n') == 1,
                     qPrintable(run.err));
        } else if (status == 0) {
            QCOMPARE(run.out, Echoes({xg::XgSystemOn()}));
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        } else {
            QVERIFY(run.out.isEmpty());
            for (qsizetype i = 0; i < names.size(); ++i) {
                QCOMPARE(run.err.contains(receivers[std::size_t(i)]->PortName()),
                         listed.contains(names[i]));
            }
        }
        const auto received =
            Received(receiver < 0 ? nullptr : receivers[std::size_t(receiver)], 1);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(received[std::size_t(i)], i == receiver
                                                   ? std::vector<xg::Bytes>{xg::XgSystemOn()}
                                                   : std::vector<xg::Bytes>{});
        }
    }

    void usageErrorsSendNothing_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("unknown option") << QStringList{"--xg-on", "--sned", "a.syx"};
        QTest::newRow("a letter the display lacks")
            << QStringList{"--xg-on", "--text", QString::fromUtf8("caf\xC3\xA9")};
        QTest::newRow("too long") << QStringList{"--xg-on", "--text", QString(33, u'x')};
        QTest::newRow("missing file") << QStringList{"--xg-on", "--send"};
        QTest::newRow("--device alone") << QStringList{"--device", "0"};
    }
    void usageErrorsSendNothing() {
        QFETCH(QStringList, options);
        const Finished run = Run(QStringList{"--device", first_->PortName()} + options);
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.startsWith("Zunovar: ") && run.err.count(u'\n') == 1, qPrintable(run.err));
        QVERIFY(first_->CollectAndLinger(0, 100ms).empty());
    }

    // A file that is not a clean .syx file: nothing at all is sent, not
    // even what stood before it.
    void badSyxSendsNothing() {
        const QString bad = folder_.filePath("bad.syx");
        QVERIFY(WriteFile(bad, Raw(xg::GmSystemOn()) + QByteArray("\xF0\x43\x10", 3)));
        const Finished run = Run({"--device", first_->PortName(), "--xg-on", "--send", bad});
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.startsWith("Zunovar: " + bad + ": "), qPrintable(run.err));
        QVERIFY(first_->CollectAndLinger(0, 200ms).empty());
    }

    // The echo and what the run says about a file speak as the window
    // would: --lang, else the locale (the C locale meaning Japanese). A
    // named pipe, refused at once, is the file.
    void languageOfTheRun_data() {
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("english");
        QTest::newRow("--lang en") << QStringList{"--lang", "en"} << "C" << true;
        QTest::newRow("--lang ja") << QStringList{"--lang", "ja"} << "en_US.UTF-8" << false;
        QTest::newRow("an English locale") << QStringList{} << "en_US.UTF-8" << true;
        QTest::newRow("the C locale") << QStringList{} << "C" << false;
    }
    void languageOfTheRun() {
        QFETCH(QStringList, lang);
        QFETCH(QString, locale);
        QFETCH(bool, english);

        const Finished sent = Run(lang + QStringList{"--xg-on"}, locale);
        QCOMPARE(sent.status, 0);
        QCOMPARE(sent.out, QStringList{english ? "F0 43 10 4C 00 00 7E 00 F7   (9 bytes)"
                                               : "F0 43 10 4C 00 00 7E 00 F7   (9バイト)"});

        const QString pipePath = folder_.filePath("pipe.syx");
        const testing::NamedPipe pipe(pipePath);
        QVERIFY(pipe.IsMade());
        const Finished refused = Run(lang + QStringList{"--send", pipePath}, locale);
        QCOMPARE(refused.status, 1);
        QVERIFY(refused.out.isEmpty());
        QCOMPARE(refused.err,
                 QStringLiteral("Zunovar: %1: %2\n")
                     .arg(pipePath,
                          english ? "It is not an ordinary file (but a named pipe, a device, a "
                                    "socket or the like)."
                                  : "普通のファイルではありません (名前付きパイプ、デバイス、"
                                    "ソケットなど)。"));
        QVERIFY(!pipe.ReaderWasStuck());
    }

    // The letters after XG System On reach the module at least 50 ms after
    // the end of System On, as the receiver's clock tells, and the run
    // tells the time the cable needed.
    void pauseAfterSystemOn_data() {
        QTest::addColumn<QStringList>("pacing");
        QTest::addColumn<double>("gapMs"); // from the start of one to the start of the next
        QTest::addColumn<QString>("cableTime");
        // System On: 9 bytes, 2.88 ms on the cable; the letters 40 bytes, 12.8 ms.
        QTest::newRow("paced") << QStringList{} << 52.88 << "0.066";
        QTest::newRow("an interval") << QStringList{"--interval", "80"} << 82.88 << "0.096";
        QTest::newRow("--no-pacing keeps the pause")
            << QStringList{"--no-pacing"} << 50.0 << "0.050";
    }
    void pauseAfterSystemOn() {
        QFETCH(QStringList, pacing);
        QFETCH(double, gapMs);
        QFETCH(QString, cableTime);
        // Each message lands a period after it was sent, at the frame of
        // that time, so the gap seen here is the one sent. But the test
        // server runs without real-time scheduling on a busy machine, where
        // a cycle that ran late leaves its time out of the frame clock: that
        // time is given back to the gap, and a gap that still looks short by
        // more than a cycle is tried again, up to three times in all.
        QStringList gaps;
        for (int attempt = 0; attempt < 3; ++attempt) {
            NewReceivers();
            const Finished run = Run(
                QStringList{"--device", second_->PortName(), "--xg-on", "--text", "X"} + pacing);
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
            QCOMPARE(run.status, 0);
            QCOMPARE(QString::number(run.cableTime, 'f', 3), cableTime);
            const std::vector<xg::Bytes> messages{
                xg::XgSystemOn(), display::XgLettersMessage(display::Letters(u"X"))};
            QCOMPARE(second_->CollectAndLinger(2, 10s), messages);
            const std::vector<std::uint32_t>& frames = second_->FrameTimes();
            QCOMPARE(frames.size(), std::size_t{2});
            const double rate = second_->SampleRate();
            const double gap = (frames[1] - frames[0]) * 1000.0 / rate;
            const double lost = second_->FrameClockLossMs(frames[0], frames[1]);
            gaps << QStringLiteral("%1 ms (%2 ms lost by the frame clock)").arg(gap).arg(lost);
            // Nor far later: the run does not sleep beyond what is due.
            QVERIFY2(gap <= gapMs + 500.0, qPrintable(gaps.join(", ")));
            // With the test's cycles of 2.7 ms, the paced gaps are over
            // 50 ms here.
            const double cycle = second_->CycleFrames() * 1000.0 / rate;
            if (gap + lost >= gapMs - cycle) {
                qInfo("%s", qPrintable(gaps.join(", ")));
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("gaps too short: ") + gaps.join(", ")));
    }

    // A file of some 10 KB of pictures reaches the module no faster than a
    // cable carries it, every message in order.
    void sendTakesTheCableTime() {
        // 180 pictures of one dot each, all different: 180 x 56 = 10,080
        // bytes, 3.2256 s on the cable.
        std::vector<xg::Bytes> messages;
        QByteArray file;
        for (int i = 0; i < 180; ++i) {
            display::Picture dots;
            dots.SetDot(i % 16, i / 16, true);
            messages.push_back(display::XgBitmapMessage(dots));
            file += Raw(messages.back());
        }
        const QString path = folder_.filePath("pictures.syx");
        QVERIFY(WriteFile(path, file));
        // The receiver sees when each message started: from the first to the
        // last, the cable time of all but the last.
        const double allButLast = 179 * 56 * 320e-6;
        // As in pauseAfterSystemOn, a cycle that ran late on a busy machine
        // leaves its time out of the frame clock (given back to the span
        // here), and it can make the server drop or repeat an event, which
        // the receiver counts as a late cycle: such a run is tried again, up
        // to three times in all, to the same receiver (every new client is
        // one more thing a busy server can hang on).
        QStringList spans;
        std::size_t seen = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::uint32_t lateCycles = second_->Xruns();
            const Finished run = Run({"--device", second_->PortName(), "--send", path});
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
            QCOMPARE(run.status, 0);
            QCOMPARE(QString::number(run.cableTime, 'f', 3), QStringLiteral("3.226"));
            const std::vector<xg::Bytes> all =
                second_->CollectAndLinger(seen + messages.size(), 10s);
            const auto from = static_cast<std::ptrdiff_t>(std::min(seen, all.size()));
            const std::vector<xg::Bytes> arrived(all.begin() + from, all.end());
            const std::vector<std::uint32_t> frames(second_->FrameTimes().begin() + from,
                                                    second_->FrameTimes().end());
            seen = all.size();
            if (arrived != messages && second_->Xruns() > lateCycles) {
                spans << QStringLiteral("%1 late cycles").arg(second_->Xruns() - lateCycles);
                continue;
            }
            QCOMPARE(Echoes(arrived), Echoes(messages));
            QCOMPARE(second_->LostEvents(), std::uint32_t{0});
            const double rate = second_->SampleRate();
            const double span = (frames.back() - frames.front()) / rate;
            const double lost = second_->FrameClockLossMs(frames.front(), frames.back()) / 1000.0;
            spans << QStringLiteral("%1 s (%2 s lost by the frame clock)").arg(span).arg(lost);
            // Nor twice as long: each message waits for the one before, not more.
            QVERIFY2(span <= 2 * allButLast, qPrintable(spans.join(", ")));
            if (span + lost >= allButLast - second_->CycleFrames() / rate) {
                qInfo("%s", qPrintable(spans.join(", ")));
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no run both whole and as slow as the cable: ") +
                         spans.join(", ")));
    }

    // Without --format, the format chosen in the window.
    void storedDisplayFormat() {
        WriteDataIni("[MIDI]\nDevs=-1\nMtun=0\n[Zunovar]\nDisplayFormat=GS\n");
        Finished run = Run({"--device", second_->PortName(), "--text", "A"});
        QCOMPARE(run.status, 0);
        run = Run({"--device", second_->PortName(), "--text", "A", "--format", "xg"});
        QCOMPARE(run.status, 0);
        QCOMPARE(second_->CollectAndLinger(2, 10s),
                 std::vector<xg::Bytes>({display::GsLettersMessage(display::Letters(u"A")),
                                         display::XgLettersMessage(display::Letters(u"A"))}));
    }

    // Without --device, the device chosen in the window, by its name, even
    // when "Devs" now numbers another device; gone, it gets nothing, and
    // neither does any other.
    void storedDeviceByName() {
        const QStringList devices = Devices();
        const auto secondNumber = devices.indexOf(second_->PortName());
        QVERIFY(secondNumber >= 0);
        WriteDataIni(QStringLiteral("[MIDI]\nDevs=%1\nMtun=0\n[Zunovar]\nDevice=%2\n")
                         .arg(secondNumber)
                         .arg(piano_->PortName())
                         .toUtf8());

        Finished run = Run({"--gm-on"});
        QCOMPARE(run.status, 0);
        auto received = Received(piano_.get(), 1);
        QCOMPARE(received[2], std::vector<xg::Bytes>{xg::GmSystemOn()});
        QVERIFY(received[0].empty() && received[1].empty());

        const QString pianoName = piano_->PortName();
        piano_.reset();
        run = Run({"--gm-on"});
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err,
                 QStringLiteral("Zunovar: the MIDI output device \"%1\" is not connected\n")
                     .arg(pianoName));
        QVERIFY(first_->CollectAndLinger(0, 200ms).empty());
        QVERIFY(second_->CollectAndLinger(0, 200ms).empty());
    }

    // --play sends every display message of a song, or every frame of an
    // animated image, at its time, through the device chosen, in the order
    // of the options and as often as --repeat says. The times are those
    // the receiver saw, from the first message whose time is checked.
    void playArrivesAtItsTimes_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<std::vector<xg::Bytes>>("messages");
        QTest::addColumn<std::vector<int>>("times"); // ms; -1: not checked
        // The options of a run before, which makes the file played.
        QTest::addColumn<QStringList>("made");
        const auto xgPictures = [](std::initializer_list<int> bars) {
            std::vector<xg::Bytes> messages;
            for (const int n : bars) {
                messages.push_back(display::XgBitmapMessage(Bar(n)));
            }
            return messages;
        };
        const xg::Bytes hello = display::XgLettersMessage(display::Letters(u"HELLO"));
        // The picture of a frame goes out first, its letters right behind
        // it. They go again with the last picture, which lasts 3 s (the
        // last frame of a song): they would be gone before its end.
        QTest::newRow("a song's display messages")
            << QStringList{"--play", "five.mid"}
            << std::vector<xg::Bytes>{display::XgBitmapMessage(Bar(0)),
                                      hello,
                                      display::XgBitmapMessage(Bar(1)),
                                      display::XgBitmapMessage(Bar(2)),
                                      display::XgBitmapMessage(Bar(3)),
                                      display::XgBitmapMessage(Bar(4)),
                                      hello}
            << std::vector<int>{0, -1, 120, 320, 400, 700, -1} << QStringList{};
        QTest::newRow("an animated GIF among other options")
            << QStringList{"--xg-on", "--play", "four.gif", "--text", "BYE"} <<
            [&] {
                std::vector<xg::Bytes> messages{xg::XgSystemOn()};
                for (const xg::Bytes& picture : xgPictures({0, 1, 2, 3})) {
                    messages.push_back(picture);
                }
                messages.push_back(display::XgLettersMessage(display::Letters(u"BYE")));
                return messages;
            }()
            << std::vector<int>{-1, 0, 100, 350, 500, -1} << QStringList{};
        QTest::newRow("--repeat 2")
            << QStringList{"--play", "four.gif", "--repeat", "2"}
            << xgPictures({0, 1, 2, 3, 0, 1, 2, 3})
            << std::vector<int>{0, 100, 350, 500, 800, 900, 1150, 1300} << QStringList{};
        // The song's XG messages, played to a GS module: its letters wait
        // for the 40 ms that GS Data Sets keep apart.
        QTest::newRow("--format gs")
            << QStringList{"--format", "gs", "--play", "five.mid"}
            << std::vector<xg::Bytes>{display::GsDotMessage(Bar(0)),
                                      display::GsLettersMessage(display::Letters(u"HELLO")),
                                      display::GsDotMessage(Bar(1)),
                                      display::GsDotMessage(Bar(2)),
                                      display::GsDotMessage(Bar(3)),
                                      display::GsDotMessage(Bar(4)),
                                      display::GsLettersMessage(display::Letters(u"HELLO"))}
            << std::vector<int>{0, -1, 120, 320, 400, 700, -1} << QStringList{};
        // A .syx file of several pictures, as the window opens it: a frame
        // of 500 ms each.
        QTest::newRow("a .syx file of three pictures")
            << QStringList{"--play", "three-pictures.syx"} << xgPictures({0, 1, 2})
            << std::vector<int>{0, 500, 1000} << QStringList{};
        // The frames of the GIF added to a song of notes (no display
        // messages of its own) at its second beat (0.5 s at 120 beats a
        // minute); it goes to 240 at 0.6 s, in the middle of the animation.
        // Played, they land where they were placed in milliseconds.
        QTest::newRow("a song made by --add-to-song")
            << QStringList{"--play", "added.mid"} << xgPictures({0, 1, 2, 3})
            << std::vector<int>{0, 100, 350, 500}
            << QStringList{"--add-to-song", "notes.mid", "--output", "added.mid",
                           "--at",          "1:2",       "--play",   "four.gif"};
    }

    void playArrivesAtItsTimes() {
        QFETCH(QStringList, options);
        QFETCH(std::vector<xg::Bytes>, messages);
        QFETCH(std::vector<int>, times);
        QFETCH(QStringList, made);
        // The server of cycles of 128 frames, busy with twice the cycles,
        // falls behind the clock on a loaded machine, which makes what it
        // carries look early by as much as a tenth: from here on the server
        // runs cycles of 256 frames, as the other tests of animations do.
        // (One process reaches one JACK server at a time: the old one goes
        // first, with its clients.)
        if (!longCycles_) {
            first_.reset();
            second_.reset();
            piano_.reset();
            server_.Stop();
            qputenv("ZUNOVAR_JACK_PERIOD", "256");
            const QString error = server_.Start();
            QVERIFY2(error.isEmpty(), qPrintable(error));
            longCycles_ = true;
            NewReceivers();
        }
        JackReceiver& receiver = *second_;
        QVERIFY(WriteFile(folder_.filePath("five.mid"), FivePictureSong()));
        QVERIFY(WriteFile(folder_.filePath("four.gif"), FourPictureGif()));
        QVERIFY(WriteFile(folder_.filePath("notes.mid"), NotesWithTempoChange()));
        QVERIFY(WriteFile(folder_.filePath("three-pictures.syx"),
                          Raw(display::XgBitmapMessage(Bar(0))) +
                              Raw(display::XgBitmapMessage(Bar(1))) +
                              Raw(display::XgBitmapMessage(Bar(2)))));
        for (QStringList* list : {&options, &made}) {
            for (QString& option : *list) {
                if (option.contains(u'.')) {
                    option = folder_.filePath(option);
                }
            }
        }
        const auto reference = static_cast<std::size_t>(
            std::find_if(times.begin(), times.end(), [](int time) { return time >= 0; }) -
            times.begin());
        // A timed message lands on the frame of its time; the margin allows
        // for a cycle of the test server (5.3 ms), which runs without
        // real-time scheduling, and for that server's frames falling behind
        // the clock on a busy machine, which makes later times look early
        // by up to some hundredths of them. Frames sent at once, or at
        // times misread, are still far outside it. A late cycle, or a
        // program that woke up late, can put one further off: such a run is
        // tried again, up to three times in all, to the same receiver.
        constexpr double kMarginMs = 6.0;
        constexpr double kServerLag = 0.08;
        QStringList attempts;
        std::size_t seen = receiver.Collect(0, 0ms).size();
        if (!made.isEmpty()) {
            // It sends nothing: whatever arrived from it would stand before
            // the messages played below.
            const Finished making = Run(made);
            QVERIFY2(making.err.isEmpty(), qPrintable(making.err));
            QCOMPARE(making.status, 0);
            QCOMPARE(making.out.size(), 1);
        }
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Finished run = Run(QStringList{"--device", receiver.PortName()} + options);
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
            QCOMPARE(run.status, 0);
            QCOMPARE(run.out, Echoes(messages));
            const std::vector<xg::Bytes> all =
                receiver.CollectAndLinger(seen + messages.size(), 10s);
            const auto from = static_cast<std::ptrdiff_t>(std::min(seen, all.size()));
            const std::vector<xg::Bytes> arrived(all.begin() + from, all.end());
            const std::vector<std::uint32_t> frames(receiver.FrameTimes().begin() + from,
                                                    receiver.FrameTimes().end());
            seen = all.size();
            QCOMPARE(arrived, messages);

            const double rate = receiver.SampleRate();
            QStringList offsets;
            bool outside = false;
            for (std::size_t i = 0; i < times.size(); ++i) {
                if (times[i] < 0) {
                    continue;
                }
                const double ms =
                    (static_cast<double>(frames[i]) - static_cast<double>(frames[reference])) *
                    1000.0 / rate;
                offsets << QString::number(ms - times[i], 'f', 2);
                const double margin = kMarginMs + kServerLag * (times[i] - times[reference]);
                outside = outside || std::abs(ms - times[i]) > margin;
            }
            attempts << QStringLiteral("off by %1 ms").arg(offsets.join(u' '));
            if (!outside) {
                qInfo("%s", qPrintable(attempts.join(QStringLiteral("; "))));
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("not at their times: ") +
                         attempts.join(QStringLiteral("; "))));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
