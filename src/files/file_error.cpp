// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_error.h"

#include "i18n/translations.h"

#include <QCoreApplication>

namespace files {

namespace {

QString Hex(int byte) {
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

constexpr char kContext[] = "files::FileError";

// One of the sentences below, as the reader is to see it.
using Words = QString (*)(const char* source);

// Byte positions are told counting from 1, as people count.
QString Sentence(const FileError& e, Words words) {
    const qint64 place = e.offset + 1;
    switch (e.problem) {
    case Problem::Unreadable:
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルを読めません (%1)。"))
            .arg(e.detail);
    case Problem::IsDirectory:
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルではなくフォルダーです。"));
    case Problem::NotAFile:
        return words(QT_TRANSLATE_NOOP(
            "files::FileError",
            "普通のファイルではありません (名前付きパイプ、デバイス、ソケットなど)。"));
    case Problem::TooLarge:
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルが大きすぎます (1 MB まで)。"));
    case Problem::CannotWrite:
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルに書き込めません (%1)。"))
            .arg(e.detail);
    case Problem::Empty:
        return words(QT_TRANSLATE_NOOP("files::FileError", "ファイルが空です。"));
    case Problem::NoMessageStart:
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
    case Problem::NotAnImage:
        return words(QT_TRANSLATE_NOOP("files::FileError", "画像として読めません (%1)。"))
            .arg(e.detail);
    }
    return {};
}

QString AsWritten(const char* source) {
    return QString::fromUtf8(source);
}

QString InEnglish(const char* source) {
    return i18n::InEnglish(kContext, source);
}

QString Translated(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

} // namespace

QString ErrorText(const FileError& error, settings::Language language) {
    return Sentence(error, language == settings::Language::Japanese ? AsWritten : InEnglish);
}

QString ErrorText(const FileError& error) {
    return Sentence(error, Translated);
}

} // namespace files
