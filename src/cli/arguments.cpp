// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include "display/letters.h"
#include "settings/display_format.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace cli {

namespace {

// The options' long names without their dashes; the same constants register the options, key the
// step map and look values up, so each name is spelled in one place only.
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
    // Built once, on the first call; only these eight options become steps, and each of them has a
    // single name, so the names that optionNames() returns for them match these keys.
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

// The texts of --help, written in Japanese as every text of the program;
// the English comes from the translation (context "cli::Help").
constexpr char kHelpContext[] = "cli::Help";

// Looks the Japanese source text up in the "cli::Help" context; with no translation loaded, Qt
// gives the source text back, so the help comes out in Japanese.
QString HelpWords(const char* source) {
    return QCoreApplication::translate(kHelpContext, source);
}

// An option as the parser takes it and --help shows it.
struct OptionText {
    // A one-letter name is written with a single dash in the help ("h" gives "-h"), any longer one
    // with two.
    QStringList names;
    // What its value is called; none for an option without a value.
    const char* valueName;
    // Japanese UTF-8 source text. QT_TRANSLATE_NOOP only marks it for the translation tools; it is
    // translated when the help is written, by HelpWords.
    const char* description;
};

const std::vector<OptionText>& OptionTexts() {
    // The order here is the order of the options in --help. HelpText walks this vector and its own
    // list of spelled names side by side, by index.
    static const std::vector<OptionText> options{
        {{QStringLiteral("h"), kHelp},
         nullptr,
         QT_TRANSLATE_NOOP("cli::Help", "このヘルプを表示します。")},
        {{kVersion}, nullptr, QT_TRANSLATE_NOOP("cli::Help", "名前とバージョンを表示します。")},
        {{kListDevices},
         nullptr,
         QT_TRANSLATE_NOOP("cli::Help",
                           "デバイスを一行に一つずつ表示します: -1 と MIDI Mapper、続いて 0、"
                           "1、... とそれぞれのデバイス名を、音源設定のダイアログと同じように。")},
        {{kSend},
         QT_TRANSLATE_NOOP("cli::Help", "ファイル"),
         QT_TRANSLATE_NOOP("cli::Help",
                           ".syx ファイルのメッセージをすべて、順に送ります。正しい .syx "
                           "ファイルでなければ、何も送りません。")},
        {{kText},
         QT_TRANSLATE_NOOP("cli::Help", "文字"),
         QT_TRANSLATE_NOOP("cli::Help",
                           "ディスプレーの文字を送ります: 表示できる ASCII 文字で 32 字分まで。"
                           "改行は \\n (2 字分になります)、バックスラッシュは \\\\ と書きます。")},
        {{kImage},
         QT_TRANSLATE_NOOP("cli::Help", "ファイル"),
         QT_TRANSLATE_NOOP("cli::Help",
                           "画像 (PNG、BMP、GIF、JPEG など) を、ウィンドウの画像の読み込みと"
                           "同じように 16 x 16 のディスプレーの絵にして送ります。")},
        {{kPlay},
         QT_TRANSLATE_NOOP("cli::Help", "ファイル"),
         QT_TRANSLATE_NOOP("cli::Help",
                           "ディスプレーのアニメーションを、アニメーションのウィンドウと同じように"
                           "演奏します: MIDI ファイル (.mid) のディスプレー表示のメッセージは曲の"
                           "中の時刻に、アニメーション GIF のコマはそれぞれの長さで、"
                           ".syx ファイルの絵はそれぞれ 500 ms のコマにして。"
                           "次のオプションは、最後のコマのメッセージが出てから動きます。"
                           "ディスプレー表示のメッセージがないファイルや、MIDI ケーブルで"
                           "送りきれないほど短いコマのあるファイルは、何も送りません。")},
        {{kRepeat},
         "N",
         QT_TRANSLATE_NOOP("cli::Help",
                           "--play のアニメーションをそれぞれ N 回続けて演奏します (1 から "
                           "1000 まで。ないときは 1 回)。")},
        {{kAddToSong},
         QT_TRANSLATE_NOOP("cli::Help", "曲"),
         QT_TRANSLATE_NOOP(
             "cli::Help",
             "何も送らずに (デバイスは使いません)、MIDI の曲 (.mid) にディスプレーの"
             "アニメーションをトラック一つとして加えた写しを書き出します。コマは、この実行の "
             "--play、--image、--text から、その順に作ります: --play はそのファイルのコマ、"
             "--image は 500 ms のコマ一つ。--text は前のコマに文字を付けます。ただし別の "
             "--text のすぐ後や、まだコマがないときは、前の絵 (初めなら空白) を出す 500 ms "
             "のコマを新しく作ります。曲そのものは書き換えず、曲のトラックはどれもそのまま"
             "写します。--output が要ります。")},
        {{kOutput},
         QT_TRANSLATE_NOOP("cli::Help", "ファイル"),
         QT_TRANSLATE_NOOP("cli::Help",
                           "--add-to-song が書き出すファイル。曲そのものは指定できません。")},
        {{kAt},
         QT_TRANSLATE_NOOP("cli::Help", "時刻"),
         QT_TRANSLATE_NOOP("cli::Help",
                           "--add-to-song がアニメーションを始める曲の中の時刻: 秒 (12.5) か、"
                           "曲の拍子に沿った小節:拍 (5:1)。ないときは曲の初め。")},
        {{kXgOn}, nullptr, QT_TRANSLATE_NOOP("cli::Help", "XG System On を送ります。")},
        {{kGmOn}, nullptr, QT_TRANSLATE_NOOP("cli::Help", "GM System On を送ります。")},
        {{kGsReset}, nullptr, QT_TRANSLATE_NOOP("cli::Help", "GS リセットを送ります。")},
        {{kFormat},
         "xg|gs",
         QT_TRANSLATE_NOOP("cli::Help",
                           "--text、--image、--play が送るディスプレー表示のメッセージ: xg は XG "
                           "の音源に、gs は GS の音源に。ないときは、ウィンドウで選んだ形式。")},
        {{kDevice},
         QT_TRANSLATE_NOOP("cli::Help", "N|名前"),
         QT_TRANSLATE_NOOP("cli::Help",
                           "この実行のデバイス: --list-devices が表示する番号 (-1 は MIDI "
                           "Mapper) か、システムが付ける番号を除いた名前。名前は、大文字と"
                           "小文字を区別せずにそのまま一致するもの、なければそれを含むただ一つの"
                           "デバイスです。ないときは、ウィンドウで選んだデバイス。")},
        {{kInterval},
         QT_TRANSLATE_NOOP("cli::Help", "ミリ秒"),
         QT_TRANSLATE_NOOP("cli::Help",
                           "システムエクスクルーシブ・メッセージから次のメッセージまで空ける"
                           "ミリ秒 (0 から 60000 まで)。ケーブルの速さより時間のかかる音源の"
                           "ためのものです。ないときは Data.ini の Interval (なければ 0)。")},
        {{kNoPacing},
         nullptr,
         QT_TRANSLATE_NOOP("cli::Help",
                           "MIDI システムが受け取れるだけ速く送ります (ソフトウェアの音源に)。"
                           "リセットの後の間、GS の Data Set どうしの間、--interval は守り"
                           "ます。")},
        // Shapes the window too: given without anything to send or list,
        // it leaves the mode at Window (see ParseArguments).
        {{kLang},
         "ja|en",
         QT_TRANSLATE_NOOP("cli::Help",
                           "ウィンドウと、この実行のヘルプ、エコー、ファイルについてのメッセージ"
                           "の言語: ja (日本語) か en (英語)。ないときは、ユーザーの使う言語で"
                           "決まります: 日本語が英語より先にあるか、言語の設定がなければ日本語、"
                           "それ以外は英語。")},
    };
    return options;
}

// The program's description at the top of --help, one paragraph a line.
const char* const kHelpDescription = QT_TRANSLATE_NOOP(
    "cli::Help",
    "XG の音源に、手作りの MIDI メッセージを送ります。\n"
    "オプションなしではウィンドウを開きます。下のオプションを付けるとウィンドウなしで動き、"
    "オプションの順にそのとおりのことをして、送ったメッセージごとにエコーを表示し、すべて"
    "送れたら 0、失敗したら 1 (ファイルかデバイスが正しくないときは何も送りません)、"
    "使い方の誤りなら 2 で終わります。\n"
    "メッセージは MIDI ケーブルにつないだ音源に合わせて送ります: ケーブルの 31,250 ボーより"
    "速くせず、System On やリセットの後に 50 ms 空け、GS の Data Set どうしは 40 ms "
    "空けます。最後のメッセージが出たところで終わり、メッセージにかかった時間 "
    "(\"cable time: 1.234 s\") を標準エラーに表示します。");

// The parser gets the untranslated Japanese descriptions; they matter only to its own help, which
// is never printed.
void AddOptions(QCommandLineParser& parser) {
    // The help text is made by HelpText; the parser only reads.
    for (const OptionText& option : OptionTexts()) {
        // Giving a value name makes the parser expect a value after the option; without one, the
        // option is a plain switch.
        if (option.valueName) {
            parser.addOption({option.names, QString::fromUtf8(option.description),
                              QString::fromUtf8(option.valueName)});
        } else {
            parser.addOption({option.names, QString::fromUtf8(option.description)});
        }
    }
}

// How many columns of a terminal the text takes: two for a wide character
// (the kana, the ideographs, the full-width forms), one for any other.
int Columns(QStringView text) {
    // Counts UTF-16 code units, not characters. Example: "--output <ファイル>" is 8 + 2 + 4 × 2 + 1 =
    // 19 columns.
    int columns = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Hangul, the CJK and kana blocks, the compatibility ideographs and forms, and the
        // full-width letters and signs. The half-width forms that follow U+FF60 count as one
        // column.
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                          (u >= 0xFFE0 && u <= 0xFFE6);
        columns += wide ? 2 : 1;
    }
    return columns;
}

// The paragraph in lines of at most `width` columns, broken where the
// Unicode line breaking rules allow (between words, and between most
// Japanese characters) but never after a hyphen, which would cut an
// option's name ("--" "text"); a piece wider than that stands on a line of
// its own.
QStringList WrapParagraph(const QString& paragraph, int width) {
    // `line` collects pieces until one more would not fit; the pieces keep their trailing spaces,
    // and the spaces are trimmed only when a line is given out.
    QStringList lines;
    QString line;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    qsizetype from = 0;
    while (from < paragraph.size()) {
        // toNextBoundary() gives the next place a line may break, or -1 once the text is used up.
        qsizetype to = breaks.toNextBoundary();
        // Skips any boundary that falls right after a hyphen, except one at the paragraph's end,
        // so that "--text" stays whole.
        while (to > 0 && to < paragraph.size() && paragraph.at(to - 1) == u'-') {
            to = breaks.toNextBoundary();
        }
        // With no boundary left, the rest of the paragraph is the last piece.
        if (to < 0) {
            to = paragraph.size();
        }
        const QString piece = paragraph.mid(from, to - from);
        from = to;
        const QString joined = line + piece;
        // Measured trimmed, so a trailing space does not push a line over. Example, width 10: "abc
        // def " + "ghijk" is 13 columns, so "abc def" is given out and "ghijk" starts the next
        // line. A piece is never tested against an empty line, so one wider than `width` still
        // gets a line to itself.
        if (!line.isEmpty() && Columns(QStringView(joined).trimmed()) > width) {
            lines << line.trimmed();
            line = piece;
        } else {
            line = joined;
        }
    }
    // An empty or all-blank paragraph gives no lines at all.
    if (!line.trimmed().isEmpty()) {
        lines << line.trimmed();
    }
    return lines;
}

// Only `mode` and `error` are set; every other field keeps its default.
Arguments UsageError(QString error) {
    Arguments result;
    result.mode = Arguments::Mode::UsageError;
    result.error = std::move(error);
    return result;
}

// "é" (U+00E9) for a character that shows, U+0009 for one that does not.
QString CharacterName(char32_t c) {
    // Upper-case hex, zero-padded to at least four digits: 0xE9 gives "U+00E9"; a code above
    // 0xFFFF keeps all of its digits.
    const QString code =
        QStringLiteral("U+") +
        QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    // A space, a tab or a control character is named by its code alone, since its glyph in quotes
    // would show nothing.
    if (QChar::isPrint(c) && !QChar::isSpace(c)) {
        return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&c, 1), code);
    }
    return code;
}

// A usage error about one option given more than once, or nothing.
std::optional<QString> GivenTwice(const QCommandLineParser& parser, const QString& option) {
    // values() holds one entry for each time the option appears, so a size above one means it was
    // given twice or more.
    if (parser.values(option).size() > 1) {
        return QStringLiteral("--%1 is given more than once").arg(option);
    }
    return std::nullopt;
}

// --add-to-song, --output and --at into `result`; a usage error when they
// do not fit together or with the other options.
std::optional<QString> ReadAddToSong(const QCommandLineParser& parser, Arguments& result) {
    // Each of the three options is checked for repeats first, even when --add-to-song itself is
    // absent.
    for (const QString& option : {kAddToSong, kOutput, kAt}) {
        if (auto error = GivenTwice(parser, option)) {
            return error;
        }
    }
    // Without --add-to-song, both --output and --at are errors, and `result` stays untouched.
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
    // A missing --output is reported before an empty name, so each mistake gets its own message.
    if (!parser.isSet(kOutput)) {
        return QStringLiteral("--add-to-song needs --output: the file to write");
    }
    add.output = parser.value(kOutput);
    if (add.song.isEmpty() || add.output.isEmpty()) {
        return QStringLiteral("--add-to-song and --output need a file name");
    }
    if (parser.isSet(kAt)) {
        // Accepts seconds ("12.5") or bar:beat ("5:1"); the parse error is turned into English
        // text below.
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
    // Names the first of these options found, in this order; --format is not on the list, so it
    // passes.
    const QString sending = result.request.device      ? QStringLiteral("--device")
                            : result.pacing.intervalMs ? QStringLiteral("--interval")
                            : result.pacing.noPacing   ? QStringLiteral("--no-pacing")
                            : parser.isSet(kRepeat)    ? QStringLiteral("--repeat")
                                                       : QString();
    if (!sending.isEmpty()) {
        return QStringLiteral("--add-to-song sends nothing: it cannot go with %1").arg(sending);
    }
    // Checked only after the options that do not fit, so a run with no frames and with --device is
    // told about --device first.
    if (result.request.steps.empty()) {
        return QStringLiteral("--add-to-song needs the frames to add: --play, --image or --text");
    }
    // The request is set only once every check has passed.
    result.request.addToSong = std::move(add);
    return std::nullopt;
}

} // namespace

// Turns a --text argument into display letters. Example: the characters A, \, n, B give "A", a
// line break, "B". A backslash followed by anything other than n or a backslash goes on to the
// checks below as it is.
DisplayText DisplayTextFromArgument(const QString& argument) {
    DisplayText result;
    const qsizetype size = argument.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = argument.at(i);
        // A null QChar at the end, so a trailing backslash never reads past the argument.
        const QChar next = i + 1 < size ? argument.at(i + 1) : QChar();
        if (c == u'\\' && (next == u'n' || next == u'\\')) {
            result.letters += next == u'n' ? u'\n' : u'\\';
            ++i;
        } else if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator) {
            // Every kind of line end is one line break, as in the window.
            if (c == u'\r' && next == u'\n') {
                // CR LF is one line break, not two.
                ++i;
            }
            result.letters += u'\n';
        } else if (display::IsDisplayCharacter(c)) {
            result.letters += c;
        } else {
            // Joins a surrogate pair so that the error names the whole code point; a lone
            // surrogate is named by its own unit.
            char32_t code = c.unicode();
            if (c.isHighSurrogate() && next.isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, next);
            }
            // On error the letters are cleared, so a caller gets either letters or an error, never
            // both.
            result.letters.clear();
            result.error = QStringLiteral("--text: %1 cannot go to the display, which shows "
                                          "printable ASCII only (and \\n for a line break)")
                               .arg(CharacterName(code));
            return result;
        }
    }
    // Counted after decoding, on the final letters, where a line break takes two places.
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

// Returns at the first problem found, so each run reports a single usage error; the order of the
// checks below decides which error that is.
Arguments ParseArguments(const QStringList& arguments) {
    Arguments result;
    QCommandLineParser parser;
    AddOptions(parser);
    // "-style" is one unknown option, not -s -t -y -l -e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse(), not process(): the parser never exits or prints by itself, and its error text comes
    // back here.
    if (!parser.parse(arguments)) {
        QString error = parser.errorText(); // "Unknown option 'x'."
        if (error.endsWith(u'.')) {
            error.chop(1);
        }
        return UsageError(error);
    }
    // An unknown option has already failed above, but from here on --help wins: a bad --lang value
    // or a repeated one simply leaves the language unset.
    if (parser.isSet(kHelp)) {
        // In the language asked for, when it is one; --help wins over any
        // mistake in the other options, that one's included.
        const QStringList languages = parser.values(kLang);
        if (languages.size() == 1) {
            result.language = settings::LanguageFromCode(languages.first());
        }
        result.mode = Arguments::Mode::Help;
        return result;
    }
    if (parser.isSet(kVersion)) {
        result.mode = Arguments::Mode::Version;
        return result;
    }
    // Only options are accepted; the first stray word is named.
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    }

    // optionNames() has every option as often and in the order it was
    // given; values() has the values of one option in the same order.
    std::map<QString, qsizetype> valuesUsed;
    // Example: --send a.syx --text hi --send b.syx gives steps SendFile a.syx, Text hi, SendFile
    // b.syx, in that order.
    for (const QString& name : parser.optionNames()) {
        const auto kind = StepOptions().find(name);
        if (kind == StepOptions().end()) {
            continue; // --device, --format, --lang, --interval, --no-pacing
        }
        // Steps without a value (--list-devices, --xg-on and the like) keep an empty value.
        Step step{kind->second, {}};
        if (kind->second == Step::Kind::SendFile || kind->second == Step::Kind::Text ||
            kind->second == Step::Kind::Image || kind->second == Step::Kind::Play) {
            // The k-th time an option appears takes its k-th value; valuesUsed counts how many
            // values of each option have been used so far.
            step.value = parser.values(name).at(valuesUsed[name]++);
        }
        // Decoded here, so a bad text stops the run before anything is sent, and the step carries
        // the display letters, not the typed escapes.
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
        // A blank name is rejected, but a name that passes is kept as typed, spaces included.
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
        // Surrounding blanks are allowed (" 250 "); anything that toInt() rejects, such as "1e3"
        // or "2.5", is an error.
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
        // --play may come before or after --repeat: any Play step among all the steps is enough.
        const bool plays =
            std::any_of(result.request.steps.begin(), result.request.steps.end(),
                        [](const Step& step) { return step.kind == Step::Kind::Play; });
        if (!plays) {
            return UsageError(QStringLiteral("--repeat needs --play: it says how many times "
                                             "an animation plays"));
        }
        result.request.repeat = passes;
    }
    // Set before ReadAddToSong, which checks it.
    result.pacing.noPacing = parser.isSet(kNoPacing);
    // Runs last among the option checks, because it needs the steps, the device, the interval and
    // --repeat already read.
    if (const std::optional<QString> error = ReadAddToSong(parser, result)) {
        return UsageError(*error);
    }
    // No steps here also means no --add-to-song, since ReadAddToSong rejects that case.
    if (result.request.steps.empty()) {
        if (!result.request.device && !result.request.format && !result.pacing.intervalMs &&
            !result.pacing.noPacing) {
            // Nothing to send or list: the window starts (with whatever
            // options that shape it).
            return result;
        }
        // Names the first of the options given, in this order.
        const QString option = result.request.device      ? QStringLiteral("--device")
                               : result.request.format    ? QStringLiteral("--format")
                               : result.pacing.intervalMs ? QStringLiteral("--interval")
                                                          : QStringLiteral("--no-pacing");
        return UsageError(QStringLiteral("%1 needs something to do: --list-devices, --send, "
                                         "--text, --image, --play, --xg-on, --gm-on or "
                                         "--gs-reset")
                              .arg(option));
    }
    // Reached only with at least one step.
    result.mode = Arguments::Mode::Run;
    return result;
}

// The usage line, then the description with each paragraph wrapped at 79 columns, then the
// options, each name on the left and its description wrapped in one column to the right.
QString HelpText() {
    constexpr int kWidth = 79;
    constexpr int kIndent = 2;
    constexpr int kGap = 2;
    // A name wider than this does not widen the description column; it stands on a line of its own
    // instead.
    constexpr int kWidestNames = 24;
    QString text = HelpWords(QT_TRANSLATE_NOOP("cli::Help", "使い方: %1 [オプション]"))
                       .arg(QCoreApplication::applicationName()) +
                   u'\n';
    // Each paragraph of the description is one line of the source text; empty ones are dropped.
    for (const QString& paragraph : HelpWords(kHelpDescription).split(u'\n', Qt::SkipEmptyParts)) {
        text += WrapParagraph(paragraph, kWidth).join(u'\n') + u'\n';
    }
    text += u'\n' + HelpWords(QT_TRANSLATE_NOOP("cli::Help", "オプション:")) + u'\n';

    std::vector<QString> names;
    int namesWidth = 0;
    for (const OptionText& option : OptionTexts()) {
        QStringList spelled;
        for (const QString& name : option.names) {
            spelled << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        }
        QString written = spelled.join(QStringLiteral(", "));
        if (option.valueName) {
            written += QStringLiteral(" <%1>").arg(HelpWords(option.valueName));
        }
        // With the Japanese texts the widest name is "--output <ファイル>" or "--interval <ミリ秒>", both
        // 19 columns, so the description column starts at 2 + 19 + 2 = 23, which leaves 56 columns
        // for the descriptions.
        if (Columns(written) <= kWidestNames) {
            namesWidth = std::max(namesWidth, Columns(written));
        }
        names.push_back(std::move(written));
    }
    // Indent, the widest name that counts, and the gap: where every description starts.
    const int column = kIndent + namesWidth + kGap;
    const QString indent(column, u' ');
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QStringList lines =
            WrapParagraph(HelpWords(OptionTexts()[i].description), kWidth - column);
        QString first = QString(kIndent, u' ') + names[i];
        // True only for a name that was left out of namesWidth, the ones wider than kWidestNames.
        if (Columns(first) + kGap > column) {
            // Names too long for the column: the description starts below.
            text += first + u'\n';
            first = indent;
        } else {
            // Pads the name with spaces up to the description column, counting wide characters as
            // two columns.
            first += QString(column - Columns(first), u' ');
        }
        // The first line follows the name; every further line is indented to the same column.
        for (qsizetype line = 0; line < lines.size(); ++line) {
            text += (line == 0 ? first : indent) + lines.at(line) + u'\n';
        }
    }
    return text;
}

} // namespace cli
