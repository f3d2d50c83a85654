// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_error.h"

#include "files/image_import.h"
#include "files/midi_song.h"
#include "files/song_add.h"
#include "i18n/translations.h"

#include <QCoreApplication>

namespace files {

namespace {

// Gives two upper-case hex digits, padded with a zero: the field width is 2, the base 16 and the
// fill '0'. For example, 9 gives "09" and 240 gives "F0".
QString Hex(int byte) {
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// Translation context for every sentence below. It must match the first argument of each
// QT_TRANSLATE_NOOP, so that the strings the extraction tool lists are the ones Translated and
// InEnglish look up.
constexpr char kContext[] = "files::FileError";

// One of the sentences below, as the reader is to see it.
using Words = QString (*)(const char* source);

// Byte positions are told counting from 1, as people count.
QString Sentence(const FileError& e, Words words) {
    // Converts the 0-based offset for people: offset 0 is told as "1 バイト目" and offset 4 as "5". A
    // whole-file error has offset -1, which would read 0, so only cases about a place use it.
    const qint64 place = e.offset + 1;
    // QT_TRANSLATE_NOOP only marks a source sentence for extraction and yields it unchanged.
    // `words` then picks the language, and arg fills the placeholders afterwards, so a translation
    // may move %1 and %2 within its sentence.
    switch (e.problem) {
    case Problem::Unreadable:
        // The detail here is the system's reason, as given by the file's errorString when opening
        // or reading failed.
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルを読めません (%1)。"))
            .arg(e.detail);
    case Problem::IsDirectory:
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルではなくフォルダーです。"));
    case Problem::NotAFile:
        return words(QT_TRANSLATE_NOOP(
            "files::FileError",
            "普通のファイルではありません (名前付きパイプ、デバイス、ソケットなど)。"));
    case Problem::TooLarge:
        // The limit is written into the sentence, unlike MidiFileTooLarge, which derives it from
        // its constant.
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルが大きすぎます (1 MB まで)。"));
    case Problem::CannotWrite:
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルに書き込めません (%1)。"))
            .arg(e.detail);
    case Problem::Empty:
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルが空です。"));
    case Problem::NoMessageStart:
        // %1 is the place and %2 the byte found. For example, offset 0 holding 0x41 reads "1 バイト目の
        // 41".
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "SysEx ファイルではありません。%1 バイト目の %2 は、"
                                       "メッセージの始まり (F0) ではありません。"))
            .arg(place)
            .arg(Hex(e.byte));
    case Problem::UnterminatedMessage:
        return words(QT_TRANSLATE_NOOP(
                         "files::FileError",
                         "SysEx ファイルではありません。%1 バイト目から始まるメッセージが、"
                         "次の F0 またはファイルの終わりまでに F7 で終わっていません。"))
            .arg(place);
    // The byte is one of 80 or more inside a message; offset 10 holding 0x90 is told as "11 バイト目が
    // 90".
    case Problem::DataByteTooLarge:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "SysEx ファイルではありません。メッセージの中の %1 "
                                       "バイト目が %2 です (80 以上は使えません)。"))
            .arg(place)
            .arg(Hex(e.byte));
    case Problem::NoDisplayMessage:
        return words(
            QT_TRANSLATE_NOOP("files::FileError",
                              "ディスプレー表示のメッセージ (ビットマップ・文字) がありません。"));
    case Problem::MidiFileTooLarge:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "MIDI ファイルが大きすぎます (%1 MB まで)。"))
            .arg(kMaxMidiFileSize / (1024 * 1024));
    case Problem::NotAMidiFile:
        return words(QT_TRANSLATE_NOOP(
            "files::FileError",
            "MIDI ファイル (SMF) ではありません。ヘッダー (MThd) がないか、壊れています。"));
    case Problem::UnsupportedMidiFormat:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "フォーマット %1 の MIDI ファイルは読めません "
                                       "(読めるのはフォーマット 0 と 1 です)。"))
            .arg(e.byte);
    case Problem::SmpteTimeDivision:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "時間を SMPTE のフレームで数える MIDI ファイルは読めません "
                                       "(読めるのは四分音符あたりのティックで数えるものです)。"));
    case Problem::TooManyDisplayMessages:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "ディスプレー表示のメッセージが多すぎます (%1 個まで)。"))
            .arg(kMaxSongDisplayMessages);
    case Problem::ChunkPastEnd:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "%1 バイト目からのチャンクが、ファイルの終わりを越える"
                                       "長さになっています。"))
            .arg(place);
    case Problem::MissingTracks:
        return words(
                   QT_TRANSLATE_NOOP(
                       "files::FileError",
                       "%1 バイト目で、ヘッダーにある数のトラックがそろわないまま終わっています。"))
            .arg(place);
    case Problem::TooManyChunks:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "チャンクが多すぎます (%1 個まで)。%2 バイト目から先は"
                                       "読んでいません。"))
            .arg(kMaxSongChunks)
            .arg(place);
    case Problem::BadVariableLength:
        return words(QT_TRANSLATE_NOOP(
                         "files::FileError",
                         "%1 バイト目からのイベントに、4 バイトを超える可変長の数値があります。"))
            .arg(place);
    case Problem::NoRunningStatus:
        return words(
                   QT_TRANSLATE_NOOP("files::FileError",
                                     "%1 バイト目のデータバイト %2 の前に、ステータスがありません "
                                     "(ランニングステータスにできる前のステータスがありません)。"))
            .arg(place)
            .arg(Hex(e.byte));
    case Problem::EventPastTrackEnd:
        return words(QT_TRANSLATE_NOOP(
                         "files::FileError",
                         "%1 バイト目からのイベントが、トラックの終わりを越えています。"))
            .arg(place);
    case Problem::UnexpectedStatus:
        return words(QT_TRANSLATE_NOOP(
                         "files::FileError",
                         "%1 バイト目の %2 は、MIDI ファイルのトラックに置けないステータスです。"))
            .arg(place)
            .arg(Hex(e.byte));
    case Problem::TooManyTempoChanges:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "テンポか拍子の変更が多すぎます (それぞれ %1 個まで)。"
                                       "それより後の変更は使っていません。"))
            .arg(kMaxTempoChanges);
    case Problem::NotAnImage:
        return words(QT_TRANSLATE_NOOP("files::FileError", "画像として読めません (%1)。"))
            .arg(e.detail);
    case Problem::NoImageFrames:
        return words(QT_TRANSLATE_NOOP("files::FileError", "画像にコマが一つもありません。"));
    case Problem::TooManyImageFrames:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "アニメーションのコマが多すぎます (%1 コマまで)。"))
            .arg(kMaxImageFrames);
    case Problem::AnimatedImageTooLarge:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "アニメーション画像が大きすぎます (画面 %1)。開けるのは、"
                                       "画面が %2 ピクセルまで、コマのピクセルが合わせて %3 "
                                       "までのアニメーションです。"))
            .arg(e.detail)
            .arg(kMaxAnimatedImagePixels)
            .arg(kMaxImageAnimationPixels);
    case Problem::NotAnAnimation:
        return words(
            QT_TRANSLATE_NOOP("files::FileError", "アニメーションになる絵が二つ以上ありません。"));
    case Problem::NoPicture:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "表示する絵 (ビットマップのメッセージ) がありません。"));
    case Problem::BadSongTime:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "「%1」は曲の中の時刻として読めません。秒 (例: 12.5) か、"
                                       "小節:拍 (例: 5:1) で書いてください。"))
            .arg(e.detail);
    case Problem::SongTimeOutOfRange:
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "「%1」は範囲の外です。秒は 0 から %2 まで、小節は 1 から "
                                       "%3 まで、拍は 1 から %4 までです。"))
            .arg(e.detail)
            .arg(kLatestSongTime.count())
            .arg(kMostSongBars)
            .arg(kMostSongBeats);
    case Problem::BeatPastBar:
        return words(QT_TRANSLATE_NOOP("files::FileError", "「%1」: その小節の拍は %2 までです。"))
            .arg(e.detail)
            .arg(e.byte);
    case Problem::SongTimePastEnd:
        return words(QT_TRANSLATE_NOOP("files::FileError", "「%1」は曲の終わりより後です。"))
            .arg(e.detail);
    case Problem::OutputIsSong:
        return words(QT_TRANSLATE_NOOP(
            "files::FileError", "書き出し先が曲のファイルそのものです。曲は書き換えないので、"
                                "別のファイルを指定してください。"));
    case Problem::DamagedSong:
        // An offset of -1 means the damage has no known place, so the sentence without a byte
        // position is used; otherwise %1 would read 0.
        if (e.offset < 0) {
            return words(QT_TRANSLATE_NOOP(
                "files::FileError",
                "曲のファイルを終わりまで正しく読めないので、アニメーションを追加できません "
                "(壊れた曲は、元のとおりに演奏されるように写せません)。"));
        }
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "曲のファイルの %1 バイト目から先が壊れているので、"
                                       "アニメーションを追加できません (壊れた曲は、元のとおりに"
                                       "演奏されるように写せません)。"))
            .arg(place);
    case Problem::TooManySongTracks:
        // 65535 is the largest count of tracks that the 16-bit field in a MIDI file header can
        // declare, hence written directly.
        return words(QT_TRANSLATE_NOOP("files::FileError",
                                       "曲のトラックがすでに 65535 あり、もう一つ足せません。"));
    case Problem::NoFramesToAdd:
        return words(QT_TRANSLATE_NOOP("files::FileError", "追加するコマがありません。"));
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer, which
    // gets an empty sentence.
    return {};
}

// The Japanese source sentences are the text itself, turned from UTF-8 without any lookup.
QString AsWritten(const char* source) {
    return QString::fromUtf8(source);
}

// English wording for the same context and source, independent of which translator the application
// has installed.
QString InEnglish(const char* source) {
    return i18n::InEnglish(kContext, source);
}

// Uses whatever translator is installed in the application; with none for this context, the source
// sentence, in Japanese, comes back.
QString Translated(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

} // namespace

// Japanese uses the source sentences directly; every other language gets the English wording.
QString ErrorText(const FileError& error, settings::Language language) {
    return Sentence(error, language == settings::Language::Japanese ? AsWritten : InEnglish);
}

// Follows the program's installed translation rather than a chosen language.
QString ErrorText(const FileError& error) {
    return Sentence(error, Translated);
}

} // namespace files
