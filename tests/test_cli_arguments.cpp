// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's arguments: which mode they ask for, the steps in the
// order given, --device, the letters of --text, and every usage error.

#include "cli/arguments.h"
#include "cli/run.h"
#include "i18n/translations.h"

#include <QTest>

#include <algorithm>

namespace {

// Hiragana, katakana, the ideographs, the ideographic space and
// punctuation, the full-width forms.
bool IsJapanese(QChar c) {
    // Tests one UTF-16 unit at a time, so a character beyond the basic plane, sent as two
    // surrogates, never counts as Japanese here.
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// The columns of a terminal the line takes.
int Columns(const QString& line) {
    // Each unit takes one column and each Japanese one takes a second. "使い方: " is 5 units, 3 of
    // them Japanese, so 8 columns.
    return static_cast<int>(line.size() + std::count_if(line.begin(), line.end(), IsJapanese));
}

// "xg-on", "send:a.syx", "text:A|B" ('|' for a line break): a request as
// text, for compact tables.
QStringList Steps(const cli::Request& request) {
    // One entry per step in request order, so two tables compare equal only when both kinds and
    // order match.
    QStringList steps;
    for (const cli::Step& step : request.steps) {
        switch (step.kind) {
        case cli::Step::Kind::ListDevices:
            steps << QStringLiteral("list-devices");
            break;
        case cli::Step::Kind::SendFile:
            steps << QStringLiteral("send:") + step.value;
            break;
        case cli::Step::Kind::Text:
            // Replaces on a copy, so the parsed request keeps its real line breaks.
            steps << QStringLiteral("text:") + QString(step.value).replace(u'\n', u'|');
            break;
        case cli::Step::Kind::Image:
            steps << QStringLiteral("image:") + step.value;
            break;
        case cli::Step::Kind::Play:
            steps << QStringLiteral("play:") + step.value;
            break;
        case cli::Step::Kind::XgSystemOn:
            steps << QStringLiteral("xg-on");
            break;
        case cli::Step::Kind::GmSystemOn:
            steps << QStringLiteral("gm-on");
            break;
        case cli::Step::Kind::GsReset:
            steps << QStringLiteral("gs-reset");
            break;
        }
    }
    return steps;
}

cli::Arguments Parse(const QStringList& options) {
    // A program name goes in front because ParseArguments reads the list as argv lays it out. The
    // "nothing" row below shows that this first entry is not taken as an option.
    return cli::ParseArguments(QStringList{QStringLiteral("zunovar")} + options);
}

} // namespace

class CliArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    // The mode is held as int so the test column needs no metatype for the enum; it is compared
    // the same way in modes().
    void modes_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("mode");
        using Mode = cli::Arguments::Mode;
        QTest::newRow("nothing: the window") << QStringList{} << int(Mode::Window);
        QTest::newRow("--help") << QStringList{"--help"} << int(Mode::Help);
        QTest::newRow("-h") << QStringList{"-h"} << int(Mode::Help);
        QTest::newRow("--version") << QStringList{"--version"} << int(Mode::Version);
        // Help and version do nothing else, wherever they stand.
        QTest::newRow("help after a send") << QStringList{"--xg-on", "--help"} << int(Mode::Help);
        QTest::newRow("version after a send")
            << QStringList{"--gm-on", "--version"} << int(Mode::Version);
        QTest::newRow("a send") << QStringList{"--xg-on"} << int(Mode::Run);
        QTest::newRow("listing alone") << QStringList{"--list-devices"} << int(Mode::Run);
    }
    // These rows are all valid command lines, so besides the mode the error text must stay empty.
    void modes() {
        QFETCH(QStringList, options);
        QFETCH(int, mode);
        const cli::Arguments parsed = Parse(options);
        QCOMPARE(int(parsed.mode), mode);
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    }

    void stepsInTheOrderGiven_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("device"); // empty: none given
        // Steps follow the order on the command line, not a fixed order by kind, as the next row
        // shows by reversing this one.
        QTest::newRow("XG on, then letters") << QStringList{"--xg-on", "--text", "HELLO"}
                                             << QStringList{"xg-on", "text:HELLO"} << "";
        QTest::newRow("the other way round") << QStringList{"--text", "HELLO", "--xg-on"}
                                             << QStringList{"text:HELLO", "xg-on"} << "";
        // Both "--send x" and "--send=x" are accepted. Each occurrence keeps its own value and
        // place, and a repeated --gm-on is kept twice.
        QTest::newRow("repeated options keep their own values")
            << QStringList{"--send", "a.syx",    "--gm-on",      "--send",
                           "b.syx",  "--text=X", "--send=c.syx", "--gm-on"}
            << QStringList{"send:a.syx", "gm-on", "send:b.syx", "text:X", "send:c.syx", "gm-on"}
            << "";
        // In this C++ source "A\\nB" is the argument A, backslash, n, B. The parser turns that
        // into a line break, which Steps shows as '|'.
        QTest::newRow("every kind")
            << QStringList{"--list-devices", "--image", "p.png",  "--gm-on", "--xg-on",
                           "--send",         "f.syx",   "--text", "A\\nB"}
            << QStringList{"list-devices", "image:p.png", "gm-on",
                           "xg-on",        "send:f.syx",  "text:A|B"}
            << "";
        QTest::newRow("--device first")
            << QStringList{"--device", "2", "--xg-on"} << QStringList{"xg-on"} << "2";
        QTest::newRow("--device last, any name")
            << QStringList{"--xg-on", "--device=Synth B"} << QStringList{"xg-on"} << "Synth B";
        // "-1" is taken as the value of --device, not as an option.
        QTest::newRow("the mapper")
            << QStringList{"--device", "-1", "--gm-on"} << QStringList{"gm-on"} << "-1";
        // --text takes the next argument whatever it looks like, so "--xg-on" becomes the letters,
        // not a step.
        QTest::newRow("a value that looks like an option")
            << QStringList{"--text", "--xg-on"} << QStringList{"text:--xg-on"} << "";
        QTest::newRow("an empty text") << QStringList{"--text", ""} << QStringList{"text:"} << "";
        QTest::newRow("--play among the others")
            << QStringList{"--xg-on", "--play", "a.mid", "--text", "A", "--play=b.gif"}
            << QStringList{"xg-on", "play:a.mid", "text:A", "play:b.gif"} << "";
        // --format adds no step; its value lands in request.format, which stepsInTheOrderGiven
        // checks.
        QTest::newRow("GS Reset among the others")
            << QStringList{"--gs-reset", "--format", "gs", "--text", "A", "--gs-reset"}
            << QStringList{"gs-reset", "text:A", "gs-reset"} << "";
    }
    void stepsInTheOrderGiven() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, steps);
        QFETCH(QString, device);
        const cli::Arguments parsed = Parse(options);
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QCOMPARE(int(parsed.mode), int(cli::Arguments::Mode::Run));
        QCOMPARE(Steps(parsed.request), steps);
        // value_or turns an absent device into an empty string, which matches the empty device
        // column.
        QCOMPARE(parsed.request.device.value_or(QString()), device);
        // The format must be Gs exactly when "gs" is one of the arguments. Only the GS Reset row
        // has it, so every other row must parse to a format other than Gs.
        QCOMPARE(parsed.request.format == display::DisplayFormat::Gs,
                 options.contains(QStringLiteral("gs")));
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("says"); // part of the error
        QTest::newRow("unknown option") << QStringList{"--sned", "a.syx"} << "sned";
        // A Qt window option such as -style is refused rather than passed through.
        QTest::newRow("a window option of Qt") << QStringList{"-style", "fusion"} << "style";
        QTest::newRow("missing file") << QStringList{"--send"} << "send";
        QTest::newRow("missing text") << QStringList{"--xg-on", "--text"} << "text";
        QTest::newRow("missing device") << QStringList{"--xg-on", "--device"} << "device";
        QTest::newRow("a stray argument") << QStringList{"--xg-on", "picture.syx"} << "picture.syx";
        QTest::newRow("--device twice")
            << QStringList{"--device", "1", "--xg-on", "--device", "2"} << "more than once";
        QTest::newRow("--device and nothing to do")
            << QStringList{"--device", "1"} << "needs something to do";
        QTest::newRow("an empty device")
            << QStringList{"--device", " ", "--xg-on"} << "a number or a name";
        // é is not a display letter. The error quotes the character and gives its code point.
        QTest::newRow("a letter the display lacks")
            << QStringList{"--xg-on", "--text", QString::fromUtf8("caf\xC3\xA9")}
            << QString::fromUtf8("\"\xC3\xA9\" (U+00E9)");
        // The display holds 32 places, so 33 letters are refused and the error states the count.
        QTest::newRow("too long") << QStringList{"--text", QString(33, u'x')} << "33 places";
        // --interval takes whole milliseconds from 0 to 60000, and the error repeats the text it
        // got.
        QTest::newRow("--interval not a number")
            << QStringList{"--xg-on", "--interval", "ten"} << "from 0 to 60000, not 'ten'";
        QTest::newRow("--interval negative")
            << QStringList{"--xg-on", "--interval", "-1"} << "not '-1'";
        QTest::newRow("--interval too long")
            << QStringList{"--xg-on", "--interval", "60001"} << "not '60001'";
        // --format takes only xg or gs, and the error quotes the value it refused.
        QTest::newRow("--format of another module")
            << QStringList{"--text", "A", "--format", "sc"} << "takes xg or gs, not 'sc'";
        QTest::newRow("--format twice")
            << QStringList{"--format", "xg", "--text", "A", "--format", "gs"} << "more than once";
        QTest::newRow("--format and nothing to do")
            << QStringList{"--format", "gs"} << "--format needs something to do";
        QTest::newRow("--interval twice")
            << QStringList{"--interval", "1", "--xg-on", "--interval", "2"} << "more than once";
        QTest::newRow("--interval and nothing to do")
            << QStringList{"--interval", "5"} << "--interval needs something to do";
        QTest::newRow("--no-pacing and nothing to do")
            << QStringList{"--no-pacing"} << "--no-pacing needs something to do";
    }
    // --interval and --no-pacing, wherever they stand, change the pacing
    // that Data.ini gives.
    void pacing_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("storedCable");
        QTest::addColumn<int>("storedInterval");
        QTest::addColumn<bool>("cable");
        QTest::addColumn<int>("interval");
        QTest::newRow("neither: Data.ini's")
            << QStringList{"--xg-on"} << false << 30 << false << 30;
        // The stored interval of 30 is replaced by 0, while the stored cable pacing stays on.
        QTest::newRow("--interval replaces the stored one")
            << QStringList{"--interval", "0", "--xg-on"} << true << 30 << true << 0;
        // The leading blank in " 60000" is accepted. --no-pacing turns cable pacing off, yet the
        // interval still comes from --interval.
        QTest::newRow("--no-pacing last, an interval with blanks")
            << QStringList{"--xg-on", "--interval= 60000", "--no-pacing"} << true << 0 << false
            << 60000;
    }
    void pacing() {
        QFETCH(QStringList, options);
        QFETCH(bool, storedCable);
        QFETCH(int, storedInterval);
        QFETCH(bool, cable);
        QFETCH(int, interval);
        const cli::Arguments parsed = Parse(options);
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QCOMPARE(int(parsed.mode), int(cli::Arguments::Mode::Run));
        QCOMPARE(Steps(parsed.request), QStringList{"xg-on"});
        // parsed.pacing holds only what the command line said; WithOverrides lays it over the
        // stored settings to give the pacing actually used.
        const xg::PacingSettings pacing = settings::WithOverrides(
            {storedCable, std::chrono::milliseconds(storedInterval)}, parsed.pacing);
        QCOMPARE(pacing.cablePacing, cable);
        QVERIFY(pacing.sysExInterval == std::chrono::milliseconds(interval));
    }

    // --repeat, wherever it stands, gives the passes of every --play; it is
    // refused outside 1 to 1000 and without a --play to repeat.
    void repeat_data() {
        QTest::addColumn<QStringList>("options");
        // Rows with 0 must be usage errors whose text contains the says column; all other rows
        // must parse and give that count.
        QTest::addColumn<int>("repeat"); // 0: a usage error
        QTest::addColumn<QString>("says");
        QTest::newRow("without it: once") << QStringList{"--play", "a.mid"} << 1 << "";
        QTest::newRow("before --play")
            << QStringList{"--repeat", "3", "--play", "a.gif"} << 3 << "";
        QTest::newRow("the most, with blanks")
            << QStringList{"--play", "a.mid", "--repeat= 1000"} << 1000 << "";
        QTest::newRow("once, said") << QStringList{"--play", "a.mid", "--repeat", "1"} << 1 << "";
        QTest::newRow("zero") << QStringList{"--play", "a.mid", "--repeat", "0"} << 0
                              << "from 1 to 1000, not '0'";
        QTest::newRow("too many") << QStringList{"--play", "a.mid", "--repeat", "1001"} << 0
                                  << "not '1001'";
        QTest::newRow("negative") << QStringList{"--play", "a.mid", "--repeat", "-2"} << 0
                                  << "not '-2'";
        QTest::newRow("not a number")
            << QStringList{"--play", "a.mid", "--repeat", "twice"} << 0 << "not 'twice'";
        // Only whole numbers are taken, so "1.5" is refused with the same message as an
        // out-of-range value.
        QTest::newRow("a fraction")
            << QStringList{"--play", "a.mid", "--repeat", "1.5"} << 0 << "not '1.5'";
        QTest::newRow("no value") << QStringList{"--play", "a.mid", "--repeat"} << 0 << "repeat";
        QTest::newRow("twice") << QStringList{"--repeat", "2", "--play", "a.mid", "--repeat", "2"}
                               << 0 << "--repeat is given more than once";
        QTest::newRow("without --play")
            << QStringList{"--image", "a.gif", "--repeat", "2"} << 0 << "--repeat needs --play";
        QTest::newRow("alone") << QStringList{"--repeat", "2"} << 0 << "--repeat needs --play";
        QTest::newRow("--play without a file") << QStringList{"--play"} << 0 << "play";
    }
    void repeat() {
        QFETCH(QStringList, options);
        QFETCH(int, repeat);
        QFETCH(QString, says);
        const cli::Arguments parsed = Parse(options);
        if (repeat == 0) {
            QCOMPARE(int(parsed.mode), int(cli::Arguments::Mode::UsageError));
            QVERIFY2(parsed.error.contains(says), qPrintable(parsed.error));
            return;
        }
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QCOMPARE(int(parsed.mode), int(cli::Arguments::Mode::Run));
        QCOMPARE(parsed.request.repeat, repeat);
        // --repeat adds no step of its own; the single step is the --play, whose file begins "a."
        // in every valid row.
        QCOMPARE(Steps(parsed.request).size(), 1);
        QVERIFY(Steps(parsed.request).first().startsWith(QStringLiteral("play:a.")));
    }

    // --add-to-song: the frames come from --play, --image and --text in
    // their order; --output is needed; --at is read as a song time; nothing
    // that sends may go with it.
    void addToSong_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("at");   // the time read; empty: a usage error
        QTest::addColumn<QString>("says"); // part of the error
        // Reused in front of or behind the frame options, and twice in the last row, to show that
        // position does not matter.
        const QStringList add{"--add-to-song", "song.mid", "--output", "out.mid"};
        QTest::newRow("at the start") << add + QStringList{"--image", "a.png"} << "0"
                                      << "";
        // " 12.5 " is read once the blanks are gone. Rows with no --at expect the time "0".
        QTest::newRow("seconds, before the frames")
            << QStringList{"--at", " 12.5 ", "--play", "a.gif", "--text", "HI"} + add << "12.5"
            << "";
        QTest::newRow("bar and beat") << add + QStringList{"--text", "A", "--at", "5:1"} << "5:1"
                                      << "";
        QTest::newRow("with --format and --lang")
            << add + QStringList{"--play", "a.mid", "--format", "gs", "--lang", "en"} << "0"
            << "";
        QTest::newRow("no --output")
            << QStringList{"--add-to-song", "song.mid", "--play", "a.gif"} << ""
            << "--add-to-song needs --output";
        QTest::newRow("--at without --add-to-song")
            << QStringList{"--play", "a.gif", "--at", "5:1"} << ""
            << "--at needs --add-to-song";
        QTest::newRow("--output without --add-to-song")
            << QStringList{"--play", "a.gif", "--output", "o.mid"} << ""
            << "--output needs --add-to-song";
        QTest::newRow("a time that is neither")
            << add + QStringList{"--play", "a.gif", "--at", "5m"} << ""
            << "--at: ";
        // Bar 0 is refused, so bars count from 1 here.
        QTest::newRow("bar 0") << add + QStringList{"--play", "a.gif", "--at", "0:1"} << ""
                               << "--at: ";
        QTest::newRow("no frames") << add << ""
                                   << "needs the frames to add";
        QTest::newRow("with a step that sends")
            << add + QStringList{"--xg-on", "--play", "a.gif"} << ""
            << "sends nothing";
        // The error names --device, which cannot go with --add-to-song.
        QTest::newRow("with --device")
            << add + QStringList{"--device", "1", "--play", "a.gif"} << ""
            << "--device";
        QTest::newRow("with --repeat")
            << add + QStringList{"--repeat", "2", "--play", "a.gif"} << ""
            << "--repeat";
        QTest::newRow("twice") << add + add + QStringList{"--play", "a.gif"} << ""
                               << "more than once";
    }
    // An empty at column means the row must be a usage error whose text contains says; otherwise
    // the song, output, time and frame order are checked.
    void addToSong() {
        QFETCH(QStringList, options);
        QFETCH(QString, at);
        QFETCH(QString, says);
        const cli::Arguments parsed = Parse(options);
        if (at.isEmpty()) {
            QCOMPARE(int(parsed.mode), int(cli::Arguments::Mode::UsageError));
            QVERIFY2(parsed.error.contains(says), qPrintable(parsed.error));
            return;
        }
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        QCOMPARE(int(parsed.mode), int(cli::Arguments::Mode::Run));
        QVERIFY(parsed.request.addToSong);
        QCOMPARE(parsed.request.addToSong->song, QStringLiteral("song.mid"));
        QCOMPARE(parsed.request.addToSong->output, QStringLiteral("out.mid"));
        // The expected time comes from files::ParseSongTime on the same text, so the test does not
        // depend on how a song time is stored.
        const auto expected = files::ParseSongTime(at);
        QVERIFY(expected.ok());
        QCOMPARE(parsed.request.addToSong->at, expected.value());
        // The frame options stay steps, in their order.
        QStringList frames;
        // Collects frame kinds from the option names, with mid(2) dropping the "--". Only the
        // separated form is matched, which is the form every valid row uses.
        for (const QString& option : options) {
            if (option == QStringLiteral("--play") || option == QStringLiteral("--image") ||
                option == QStringLiteral("--text")) {
                frames << option.mid(2);
            }
        }
        QStringList kinds;
        for (const QString& step : Steps(parsed.request)) {
            // section keeps the kind before the first colon, e.g. "play" from "play:a.gif".
            kinds << step.section(u':', 0, 0);
        }
        QCOMPARE(kinds, frames);
    }

    // Besides the mode and message, a usage error must leave no steps behind.
    void usageErrors() {
        QFETCH(QStringList, options);
        QFETCH(QString, says);
        const cli::Arguments parsed = Parse(options);
        QCOMPARE(int(parsed.mode), int(cli::Arguments::Mode::UsageError));
        QVERIFY2(parsed.error.contains(says), qPrintable(parsed.error));
        QVERIFY(parsed.request.steps.empty());
    }

    // --lang shapes the window: alone it leaves the window to start, with
    // something to send it is taken and changes nothing else; a value
    // other than ja or en is a usage error.
    void language_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("language"); // -1 none, else settings::Language
        QTest::addColumn<QString>("says");
        using Mode = cli::Arguments::Mode;
        const int ja = int(settings::Language::Japanese);
        const int en = int(settings::Language::English);
        QTest::newRow("none") << QStringList{} << int(Mode::Window) << -1 << "";
        QTest::newRow("English") << QStringList{"--lang", "en"} << int(Mode::Window) << en << "";
        QTest::newRow("Japanese, with =")
            << QStringList{"--lang=ja"} << int(Mode::Window) << ja << "";
        QTest::newRow("with a send")
            << QStringList{"--xg-on", "--lang", "en"} << int(Mode::Run) << en << "";
        QTest::newRow("another language")
            << QStringList{"--lang", "de"} << int(Mode::UsageError) << -1 << "ja or en";
        QTest::newRow("upper case")
            << QStringList{"--lang", "EN"} << int(Mode::UsageError) << -1 << "ja or en";
        QTest::newRow("no value") << QStringList{"--lang"} << int(Mode::UsageError) << -1 << "lang";
        // Giving --lang twice is refused even when both values are valid.
        QTest::newRow("twice") << QStringList{"--lang", "ja", "--lang", "en"}
                               << int(Mode::UsageError) << -1 << "more than once";
        // --help wins over a bad --lang value: no error, and the language stays unset.
        QTest::newRow("help wins")
            << QStringList{"--lang", "de", "--help"} << int(Mode::Help) << -1 << "";
        // The help text speaks the language asked for, wherever --lang stands.
        QTest::newRow("help in English")
            << QStringList{"--lang", "en", "--help"} << int(Mode::Help) << en << "";
        QTest::newRow("help, then Japanese")
            << QStringList{"--help", "--lang=ja"} << int(Mode::Help) << ja << "";
    }
    void language() {
        QFETCH(QStringList, options);
        QFETCH(int, mode);
        QFETCH(int, language);
        QFETCH(QString, says);
        const cli::Arguments parsed = Parse(options);
        QCOMPARE(int(parsed.mode), mode);
        // parsed.language is optional, and -1 stands for unset, matching the table.
        QCOMPARE(parsed.language ? int(*parsed.language) : -1, language);
        QVERIFY2(parsed.error.contains(says), qPrintable(parsed.error));
        if (mode == int(cli::Arguments::Mode::Run)) {
            QCOMPARE(Steps(parsed.request), QStringList{QStringLiteral("xg-on")});
        }
    }

    // --help speaks one language, the one the run speaks: English with no
    // Japanese character at all; Japanese with Japanese on every line, so
    // that nothing is left in English but the options' names and values.
    // Either way every option is there and every line fits a terminal of
    // 80 columns.
    void helpInOneLanguage_data() {
        QTest::addColumn<int>("language"); // settings::Language
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("options");
        QTest::newRow("English") << int(settings::Language::English) << "Usage: "
                                 << "Options:";
        QTest::newRow("Japanese") << int(settings::Language::Japanese) << "使い方: "
                                  << "オプション:";
    }
    void helpInOneLanguage() {
        QFETCH(int, language);
        QFETCH(QString, usage);
        QFETCH(QString, options);
        const auto spoken = static_cast<settings::Language>(language);
        // UseLanguage changes the language for the whole process. It is set back to Japanese right
        // after HelpText, so the language chosen here does not carry into later tests.
        i18n::UseLanguage(spoken);
        const QString help = cli::HelpText();
        i18n::UseLanguage(settings::Language::Japanese);

        // Blank lines are dropped, so the count of more than 40 counts text lines only, and every
        // checked line has some text.
        const QStringList lines = help.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 40);
        QVERIFY2(lines.first().startsWith(usage), qPrintable(lines.first()));
        QVERIFY(lines.contains(options));
        for (const char* option :
             {"-h, --help", "--version", "--list-devices", "--send <", "--text <", "--image <",
              "--play <", "--repeat <N>", "--add-to-song <", "--output <", "--at <", "--xg-on",
              "--gm-on", "--gs-reset", "--format <xg|gs>", "--device <", "--interval <",
              "--no-pacing", "--lang <ja|en>"}) {
            // Each option must start a line indented by two spaces; a name that appears only
            // inside a description would not match.
            QVERIFY2(help.contains(QLatin1String("\n  ") + QLatin1String(option)), option);
        }
        for (const QString& line : lines) {
            // A line may take at most 79 columns, one fewer than the terminal's 80.
            QVERIFY2(Columns(line) <= 79, qPrintable(line));
            // An option's name is never cut at the end of a line.
            QVERIFY2(!line.endsWith(u'-'), qPrintable(line));
            // English help must have no Japanese character on any line, and Japanese help must
            // have one on every line.
            const bool japanese = std::any_of(line.begin(), line.end(), IsJapanese);
            QVERIFY2(japanese == (spoken == settings::Language::Japanese), qPrintable(line));
        }
    }

    void displayText_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("letters");
        // An empty error column means the argument is valid and the letters must match; otherwise
        // letters are empty and the error holds the text.
        QTest::addColumn<QString>("error"); // part of it; empty for none
        QTest::newRow("plain") << "HELLO"
                               << "HELLO"
                               << "";
        // Every display character, 32 places at a time.
        QTest::newRow("20 to 3F") << " !\"#$%&'()*+,-./0123456789:;<=>?"
                                  << " !\"#$%&'()*+,-./0123456789:;<=>?"
                                  << "";
        // "\\\\" in this source is two backslashes in the argument, which give one backslash
        // letter, just as "\\n" gives a break.
        QTest::newRow("40 to 5F") << "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\\\]^_"
                                  << "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
                                  << "";
        QTest::newRow("60 to 7E") << "`abcdefghijklmnopqrstuvwxyz{|}~"
                                  << "`abcdefghijklmnopqrstuvwxyz{|}~"
                                  << "";
        QTest::newRow("\\n breaks the line") << "HELLO\\nWORLD"
                                             << "HELLO\nWORLD"
                                             << "";
        // An escaped backslash comes first, so "a\\nb" is a, backslash, n, b, with no break.
        QTest::newRow("\\\\ is a backslash") << "a\\\\nb"
                                             << "a\\nb"
                                             << "";
        QTest::newRow("a lone backslash stays") << "a\\b\\"
                                                << "a\\b\\"
                                                << "";
        // Only lower-case \n is a break; \N stays as two letters.
        QTest::newRow("\\N is not a break") << "a\\Nb"
                                            << "a\\Nb"
                                            << "";
        QTest::newRow("a real line end") << "a\nb"
                                         << "a\nb"
                                         << "";
        // CR LF and a lone CR both give one '\n', like a real line end.
        QTest::newRow("CR LF is one break") << "a\r\nb"
                                            << "a\nb"
                                            << "";
        QTest::newRow("CR alone") << "a\rb"
                                  << "a\nb"
                                  << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("32 places") << QString(32, u'x') << QString(32, u'x') << "";
        // Sixteen breaks alone pass, while 31 letters and one break are reported as 33 places.
        QTest::newRow("16 line breaks") << QString("\\n").repeated(16) << QString(16, u'\n') << "";
        QTest::newRow("33 places") << QString(33, u'x') << ""
                                   << "33 places";
        QTest::newRow("31 places and a break") << QString(31, u'x') + "\\n"
                                               << ""
                                               << "33 places";
        QTest::newRow("a tab") << "a\tb"
                               << ""
                               << "U+0009";
        // Half-width katakana is refused. The message quotes the character and its code point.
        QTest::newRow("katakana") << QString::fromUtf8("\xEF\xBD\xB1") << ""
                                  << QString::fromUtf8("\"\xEF\xBD\xB1\" (U+FF71)");
        // A character beyond the basic plane is reported by its full code point, not by its two
        // UTF-16 halves.
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("\xF0\x9F\x8E\xB5") << ""
                                                << "(U+1F3B5)";
        // DEL, 0x7F, lies just past the printable range 20 to 7E listed above, so it is refused.
        QTest::newRow("DEL") << QString(QChar(0x7F)) << ""
                             << "U+007F";
    }
    void displayText() {
        QFETCH(QString, argument);
        QFETCH(QString, letters);
        QFETCH(QString, error);
        // On error, letters must come back empty, which the rows with an error expect.
        const cli::DisplayText text = cli::DisplayTextFromArgument(argument);
        QCOMPARE(text.letters, letters);
        if (error.isEmpty()) {
            QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
        } else {
            QVERIFY2(text.error.contains(error), qPrintable(text.error));
        }
    }
};

QTEST_GUILESS_MAIN(CliArgumentsTest)
#include "test_cli_arguments.moc"
