// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include "display/letters.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <map>
#include <optional>

namespace cli {

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
const QString kListDevices = QStringLiteral("list-devices");
const QString kSend = QStringLiteral("send");
const QString kText = QStringLiteral("text");
const QString kImage = QStringLiteral("image");
const QString kPlay = QStringLiteral("play");
const QString kRepeat = QStringLiteral("repeat");
const QString kXgOn = QStringLiteral("xg-on");
const QString kGmOn = QStringLiteral("gm-on");
const QString kGsReset = QStringLiteral("gs-reset");
const QString kFormat = QStringLiteral("format");
const QString kDevice = QStringLiteral("device");
const QString kLang = QStringLiteral("lang");
const QString kInterval = QStringLiteral("interval");
const QString kNoPacing = QStringLiteral("no-pacing");
const QString kAddToSong = QStringLiteral("add-to-song");
const QString kOutput = QStringLiteral("output");
const QString kAt = QStringLiteral("at");

// The options that act, by name.
const std::map<QString, Step::Kind>& StepOptions() {
    static const std::map<QString, Step::Kind> options{
        {kListDevices, Step::Kind::ListDevices},
        {kSend, Step::Kind::SendFile},
        {kText, Step::Kind::Text},
        {kImage, Step::Kind::Image},
        {kPlay, Step::Kind::Play},
        {kXgOn, Step::Kind::XgSystemOn},
        {kGmOn, Step::Kind::GmSystemOn},
        {kGsReset, Step::Kind::GsReset},
    };
    return options;
}

void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Sends hand-made MIDI messages to an XG sound module.\n"
                       "Without options it opens its window. With the options below it runs\n"
                       "without a window: it does what they say in the order given, prints the\n"
                       "echo of every message sent, and exits with 0 when everything went out,\n"
                       "1 on a failure (nothing is sent when a file or the device is wrong), and\n"
                       "2 on a usage error.\n"
                       "Messages are paced for a module on a MIDI cable: no faster than the\n"
                       "cable's 31,250 baud, 50 ms of quiet after a System On or reset, GS Data\n"
                       "Sets 40 ms apart. The run ends when the last message has left and\n"
                       "prints the time the messages needed (\"cable time: 1.234 s\") on\n"
                       "standard error."));
    parser.addOption({{QStringLiteral("h"), kHelp}, QStringLiteral("Shows this help.")});
    parser.addOption({kVersion, QStringLiteral("Shows the name and version.")});
    parser.addOption(
        {kListDevices,
         QStringLiteral("Lists the devices, one a line: -1 and the MIDI Mapper, then 0, 1, ... "
                        "and each device's name, as the sound module dialog lists them.")});
    parser.addOption(
        {kSend,
         QStringLiteral("Sends every message of a .syx file, in order. A file that is not a "
                        "clean .syx file sends nothing."),
         QStringLiteral("file")});
    parser.addOption({kText,
                      QStringLiteral("Sends the display letters: up to 32 places of printable "
                                     "ASCII, \\n for a line break (it takes two places), \\\\ "
                                     "for a backslash."),
                      QStringLiteral("text")});
    parser.addOption(
        {kImage,
         QStringLiteral("Sends an image (PNG, BMP, GIF, JPEG, ...) as the display's 16 x 16 "
                        "picture, converted as the window's image import does."),
         QStringLiteral("file")});
    parser.addOption(
        {kPlay,
         QStringLiteral("Plays a display animation: the display messages of a MIDI file (.mid) "
                        "at their times in the song, or the frames of an animated GIF "
                        "at their delays, as the Animation window plays them. The next "
                        "option acts once the last frame has gone out. A file without display "
                        "messages, or with a frame too short for its messages on a MIDI cable, "
                        "sends nothing."),
         QStringLiteral("file")});
    parser.addOption(
        {kRepeat,
         QStringLiteral("Plays each --play animation N times in a row (1 to 1000; 1 without it)."),
         QStringLiteral("N")});
    parser.addOption(
        {kAddToSong,
         QStringLiteral("Writes a copy of a MIDI song (.mid) with a display animation added as "
                        "one new track, instead of sending anything (no device is used). The "
                        "frames come from the --play, --image and --text options of the run, in "
                        "their order: the frames of a --play file, one frame of 500 ms for each "
                        "--image; a --text gives its letters to the frame before it, or, right "
                        "after another --text or before any frame, makes a frame of its own "
                        "(500 ms) showing the picture before it (blank at the start). The song "
                        "itself is never written; every track of it is copied unchanged. "
                        "Needs --output."),
         QStringLiteral("song")});
    parser.addOption({kOutput,
                      QStringLiteral("The file --add-to-song writes; not the song itself."),
                      QStringLiteral("file")});
    parser.addOption(
        {kAt,
         QStringLiteral("Where in the song --add-to-song starts the animation: seconds (12.5) "
                        "or bar:beat (5:1, through the song's time signatures). Without it, "
                        "the song's start."),
         QStringLiteral("time")});
    parser.addOption({kXgOn, QStringLiteral("Sends XG System On.")});
    parser.addOption({kGmOn, QStringLiteral("Sends GM System On.")});
    parser.addOption({kGsReset, QStringLiteral("Sends GS Reset.")});
    parser.addOption(
        {kFormat,
         QStringLiteral("The display messages --text, --image and --play send: xg for an XG "
                        "module, gs for a GS module. Without it, the format chosen in the "
                        "window."),
         QStringLiteral("xg|gs")});
    parser.addOption(
        {kDevice,
         QStringLiteral("The device for this run: a number as --list-devices shows (-1 the "
                        "MIDI Mapper), or a name without the system's numbers, matched exactly "
                        "ignoring case, else the one device whose name contains it. Without "
                        "it, the device chosen in the window."),
         QStringLiteral("N|NAME")});
    parser.addOption(
        {kInterval,
         QStringLiteral("Milliseconds of quiet between one system exclusive message and the "
                        "next (0 to 60000), for a module that needs more time than the cable "
                        "gives. Without it, the Interval in Data.ini (0 when there is none)."),
         QStringLiteral("ms")});
    parser.addOption(
        {kNoPacing,
         QStringLiteral("Sends as fast as the MIDI system takes the messages, for a software "
                        "receiver; the pause after a reset, the gap between GS Data Sets and "
                        "--interval still hold.")});
    // Options that only shape the window: given without anything to send
    // or list, they leave the mode at Window (see ParseArguments).
    parser.addOption({kLang,
                      QStringLiteral("The language of the window, and of a run's echo and "
                                     "file messages: ja (Japanese) or en (English). "
                                     "Without it, the user's preferred languages choose: "
                                     "Japanese when Japanese is preferred or none is set, "
                                     "English otherwise."),
                      QStringLiteral("ja|en")});
}

Arguments UsageError(QString error) {
    Arguments result;
    result.mode = Arguments::Mode::UsageError;
    result.error = std::move(error);
    return result;
}

// "é" (U+00E9) for a character that shows, U+0009 for one that does not.
QString CharacterName(char32_t c) {
    const QString code =
        QStringLiteral("U+") +
        QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    if (QChar::isPrint(c) && !QChar::isSpace(c)) {
        return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&c, 1), code);
    }
    return code;
}

// A usage error about one option given more than once, or nothing.
std::optional<QString> GivenTwice(const QCommandLineParser& parser, const QString& option) {
    if (parser.values(option).size() > 1) {
        return QStringLiteral("--%1 is given more than once").arg(option);
    }
    return std::nullopt;
}

// --add-to-song, --output and --at into `result`; a usage error when they
// do not fit together or with the other options.
std::optional<QString> ReadAddToSong(const QCommandLineParser& parser, Arguments& result) {
    for (const QString& option : {kAddToSong, kOutput, kAt}) {
        if (auto error = GivenTwice(parser, option)) {
            return error;
        }
    }
    if (!parser.isSet(kAddToSong)) {
        for (const QString& option : {kOutput, kAt}) {
            if (parser.isSet(option)) {
                return QStringLiteral("--%1 needs --add-to-song").arg(option);
            }
        }
        return std::nullopt;
    }
    AddToSong add;
    add.song = parser.value(kAddToSong);
    if (!parser.isSet(kOutput)) {
        return QStringLiteral("--add-to-song needs --output: the file to write");
    }
    add.output = parser.value(kOutput);
    if (add.song.isEmpty() || add.output.isEmpty()) {
        return QStringLiteral("--add-to-song and --output need a file name");
    }
    if (parser.isSet(kAt)) {
        const files::Result<files::SongTime> at = files::ParseSongTime(parser.value(kAt));
        if (!at.ok()) {
            // The usage errors are English, as the help text is, and end
            // without a full stop ("; see --help" follows).
            QString error = files::ErrorText(at.error(), settings::Language::English);
            if (error.endsWith(u'.')) {
                error.chop(1);
            }
            return QStringLiteral("--at: %1").arg(error);
        }
        add.at = at.value();
    }
    // Nothing is sent in such a run: the options that send, or that shape
    // the sending, have no place in it.
    for (const Step& step : result.request.steps) {
        if (step.kind != Step::Kind::Play && step.kind != Step::Kind::Image &&
            step.kind != Step::Kind::Text) {
            return QStringLiteral("--add-to-song takes its frames from --play, --image and "
                                  "--text, and sends nothing: it cannot go with --send, "
                                  "--list-devices, --xg-on, --gm-on or --gs-reset");
        }
    }
    const QString sending = result.request.device      ? QStringLiteral("--device")
                            : result.pacing.intervalMs ? QStringLiteral("--interval")
                            : result.pacing.noPacing   ? QStringLiteral("--no-pacing")
                            : parser.isSet(kRepeat)    ? QStringLiteral("--repeat")
                                                       : QString();
    if (!sending.isEmpty()) {
        return QStringLiteral("--add-to-song sends nothing: it cannot go with %1").arg(sending);
    }
    if (result.request.steps.empty()) {
        return QStringLiteral("--add-to-song needs the frames to add: --play, --image or --text");
    }
    result.request.addToSong = std::move(add);
    return std::nullopt;
}

} // namespace

DisplayText DisplayTextFromArgument(const QString& argument) {
    DisplayText result;
    const qsizetype size = argument.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = argument.at(i);
        const QChar next = i + 1 < size ? argument.at(i + 1) : QChar();
        if (c == u'\\' && (next == u'n' || next == u'\\')) {
            result.letters += next == u'n' ? u'\n' : u'\\';
            ++i;
        } else if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator) {
            // Every kind of line end is one line break, as in the window.
            if (c == u'\r' && next == u'\n') {
                ++i;
            }
            result.letters += u'\n';
        } else if (display::IsDisplayCharacter(c)) {
            result.letters += c;
        } else {
            char32_t code = c.unicode();
            if (c.isHighSurrogate() && next.isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, next);
            }
            result.letters.clear();
            result.error = QStringLiteral("--text: %1 cannot go to the display, which shows "
                                          "printable ASCII only (and \\n for a line break)")
                               .arg(CharacterName(code));
            return result;
        }
    }
    const int places = display::PlacesTaken(result.letters);
    if (places > display::kLetterPlaces) {
        result.letters.clear();
        result.error = QStringLiteral("--text: the text takes %1 places; the display has %2 "
                                      "(a line break takes two)")
                           .arg(places)
                           .arg(display::kLetterPlaces);
    }
    return result;
}

Arguments ParseArguments(const QStringList& arguments) {
    Arguments result;
    QCommandLineParser parser;
    AddOptions(parser);
    // "-style" is one unknown option, not -s -t -y -l -e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(arguments)) {
        QString error = parser.errorText(); // "Unknown option 'x'."
        if (error.endsWith(u'.')) {
            error.chop(1);
        }
        return UsageError(error);
    }
    if (parser.isSet(kHelp)) {
        result.mode = Arguments::Mode::Help;
        return result;
    }
    if (parser.isSet(kVersion)) {
        result.mode = Arguments::Mode::Version;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }

    // optionNames() has every option as often and in the order it was
    // given; values() has the values of one option in the same order.
    std::map<QString, qsizetype> valuesUsed;
    for (const QString& name : parser.optionNames()) {
        const auto kind = StepOptions().find(name);
        if (kind == StepOptions().end()) {
            continue; // --device, --format, --lang, --interval, --no-pacing
        }
        Step step{kind->second, {}};
        if (kind->second == Step::Kind::SendFile || kind->second == Step::Kind::Text ||
            kind->second == Step::Kind::Image || kind->second == Step::Kind::Play) {
            step.value = parser.values(name).at(valuesUsed[name]++);
        }
        if (step.kind == Step::Kind::Text) {
            DisplayText text = DisplayTextFromArgument(step.value);
            if (!text.error.isEmpty()) {
                return UsageError(text.error);
            }
            step.value = text.letters;
        }
        result.request.steps.push_back(std::move(step));
    }

    const QStringList languages = parser.values(kLang);
    if (languages.size() > 1) {
        return UsageError(QStringLiteral("--lang is given more than once"));
    }
    if (!languages.isEmpty()) {
        result.language = settings::LanguageFromCode(languages.first());
        if (!result.language) {
            return UsageError(
                QStringLiteral("--lang takes ja or en, not '%1'").arg(languages.first()));
        }
    }

    const QStringList devices = parser.values(kDevice);
    if (devices.size() > 1) {
        return UsageError(QStringLiteral("--device is given more than once"));
    }
    if (!devices.isEmpty()) {
        if (devices.first().trimmed().isEmpty()) {
            return UsageError(QStringLiteral("--device needs a number or a name"));
        }
        result.request.device = devices.first();
    }
    const QStringList formats = parser.values(kFormat);
    if (formats.size() > 1) {
        return UsageError(QStringLiteral("--format is given more than once"));
    }
    if (!formats.isEmpty()) {
        result.request.format = settings::DisplayFormatFromName(formats.first());
        if (!result.request.format) {
            return UsageError(
                QStringLiteral("--format takes xg or gs, not '%1'").arg(formats.first()));
        }
    }
    const QStringList intervals = parser.values(kInterval);
    if (intervals.size() > 1) {
        return UsageError(QStringLiteral("--interval is given more than once"));
    }
    if (!intervals.isEmpty()) {
        bool number = false;
        const int milliseconds = intervals.first().trimmed().toInt(&number);
        if (!number || milliseconds < 0 || milliseconds > kMaxIntervalMs) {
            return UsageError(QStringLiteral("--interval takes milliseconds from 0 to %1, not '%2'")
                                  .arg(kMaxIntervalMs)
                                  .arg(intervals.first()));
        }
        result.pacing.intervalMs = milliseconds;
    }
    const QStringList repeats = parser.values(kRepeat);
    if (repeats.size() > 1) {
        return UsageError(QStringLiteral("--repeat is given more than once"));
    }
    if (!repeats.isEmpty()) {
        bool number = false;
        const int passes = repeats.first().trimmed().toInt(&number);
        if (!number || passes < 1 || passes > kMaxRepeat) {
            return UsageError(QStringLiteral("--repeat takes a number of times from 1 to %1, "
                                             "not '%2'")
                                  .arg(kMaxRepeat)
                                  .arg(repeats.first()));
        }
        const bool plays =
            std::any_of(result.request.steps.begin(), result.request.steps.end(),
                        [](const Step& step) { return step.kind == Step::Kind::Play; });
        if (!plays) {
            return UsageError(QStringLiteral("--repeat needs --play: it says how many times "
                                             "an animation plays"));
        }
        result.request.repeat = passes;
    }
    result.pacing.noPacing = parser.isSet(kNoPacing);
    if (const std::optional<QString> error = ReadAddToSong(parser, result)) {
        return UsageError(*error);
    }
    if (result.request.steps.empty()) {
        if (!result.request.device && !result.request.format && !result.pacing.intervalMs &&
            !result.pacing.noPacing) {
            // Nothing to send or list: the window starts (with whatever
            // options that shape it).
            return result;
        }
        const QString option = result.request.device      ? QStringLiteral("--device")
                               : result.request.format    ? QStringLiteral("--format")
                               : result.pacing.intervalMs ? QStringLiteral("--interval")
                                                          : QStringLiteral("--no-pacing");
        return UsageError(QStringLiteral("%1 needs something to do: --list-devices, --send, "
                                         "--text, --image, --play, --xg-on, --gm-on or "
                                         "--gs-reset")
                              .arg(option));
    }
    result.mode = Arguments::Mode::Run;
    return result;
}

QString HelpText() {
    QCommandLineParser parser;
    AddOptions(parser);
    return parser.helpText();
}

} // namespace cli
