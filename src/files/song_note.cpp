// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/song_note.h"

#include "i18n/translations.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

namespace files {

namespace {

// The context the note's texts are translated under; it has to match the literal in each
// QT_TRANSLATE_NOOP below, or lookups through it find nothing.
constexpr char kNoteContext[] = "files::SongDisplayNote";

using Words = QString (*)(const char* source);

// Milliseconds as seconds with one decimal place: 12340 ms gives 12.34, written "12.3".
QString Seconds(std::chrono::milliseconds time) {
    return QString::number(static_cast<double>(time.count()) / 1000.0, 'f', 1);
}

// The damage told as ErrorText tells it, in the note's language.
using ErrorWords = std::function<QString(const FileError&)>;

// Builds the note's sentences, one per line, each looked up through `words`. The texts are only
// marked with QT_TRANSLATE_NOOP, so the same code can give the Japanese source, the English
// translation or the installed one. When both XG and GS messages were found, the format is named
// as both; GS alone gives "GS"; otherwise it is "XG", also when neither count is above zero.
QString Note(const MidiSong& song, Words words, const ErrorWords& errorText) {
    const SongDisplay& display = song.display;
    QStringList sentences;
    const bool xg = display.xgMessages > 0;
    const bool gs = display.gsMessages > 0;
    const QString format = xg && gs ? words(QT_TRANSLATE_NOOP("files::SongDisplayNote", "XG と GS"))
                           : gs     ? QStringLiteral("GS")
                                    : QStringLiteral("XG");
    // The first arg fills %1 with the frame count; the second, with four strings, fills %2 to %5
    // in order.
    sentences << words(QT_TRANSLATE_NOOP("files::SongDisplayNote",
                                         "コマ %1 (%2)、長さ %3 秒 (曲の %4 秒目から、"
                                         "曲の長さ %5 秒)。"))
                     .arg(display.animation.frames.size())
                     .arg(format, Seconds(display.Length()), Seconds(display.start),
                          Seconds(song.layout.length));
    const SkippedDisplayMessages& skipped = display.skipped;
    // Told only when at least one display message was skipped.
    if (skipped.Total() > 0) {
        sentences << words(QT_TRANSLATE_NOOP("files::SongDisplayNote",
                                             "飛ばした表示メッセージ %1 (切れている %2、"
                                             "チェックサムの誤り %3、80 以上のバイト %4)。"))
                         .arg(skipped.Total())
                         .arg(skipped.cut)
                         .arg(skipped.badChecksum)
                         .arg(skipped.dataByteTooLarge);
    }
    if (display.cutAt) {
        sentences << words(QT_TRANSLATE_NOOP("files::SongDisplayNote",
                                             "アニメーションは %1 時間までとし、曲の %2 秒目で"
                                             "切りました。その後のコマ %3 は使っていません。"))
                         .arg(std::chrono::hours(kLongestSongAnimation).count())
                         .arg(Seconds(*display.cutAt))
                         .arg(display.framesCut);
    }
    if (song.layout.damage) {
        sentences << words(QT_TRANSLATE_NOOP("files::SongDisplayNote",
                                             "ファイルの読めない所から先は使っていません: %1"))
                         .arg(errorText(*song.layout.damage));
        // damageCount includes the place already told, so 3 places give "2 more".
        if (song.layout.damageCount > 1) {
            sentences << words(QT_TRANSLATE_NOOP("files::SongDisplayNote",
                                                 "読めない所はほかに %1 か所あります。"))
                             .arg(song.layout.damageCount - 1);
        }
    }
    return sentences.join(QLatin1Char('\n'));
}

QString AsWritten(const char* source) {
    return QString::fromUtf8(source);
}

QString InEnglish(const char* source) {
    return i18n::InEnglish(kNoteContext, source);
}

QString Translated(const char* source) {
    return QCoreApplication::translate(kNoteContext, source);
}

} // namespace

// Uses the language given, not the one installed: Japanese texts as written, English ones from the
// built-in translation.
QString SongDisplayNote(const MidiSong& song, settings::Language language) {
    return Note(song, language == settings::Language::Japanese ? AsWritten : InEnglish,
                [language](const FileError& error) { return ErrorText(error, language); });
}

QString SongDisplayNote(const MidiSong& song) {
    return Note(song, Translated, [](const FileError& error) { return ErrorText(error); });
}

} // namespace files
