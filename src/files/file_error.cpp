#include "files/file_error.h"

namespace files {

namespace {

QString Hex(int byte) {
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// Byte positions are told counting from 1, as people count.
QString Japanese(const FileError& e) {
    const qint64 place = e.offset + 1;
    switch (e.problem) {
    case Problem::Unreadable:
        return QStringLiteral("ファイルを読めません (%1)。").arg(e.detail);
    case Problem::IsDirectory:
        return QStringLiteral("ファイルではなくフォルダーです。");
    case Problem::TooLarge:
        return QStringLiteral("ファイルが大きすぎます (1 MB まで)。");
    case Problem::CannotWrite:
        return QStringLiteral("ファイルに書き込めません (%1)。").arg(e.detail);
    case Problem::Empty:
        return QStringLiteral("ファイルが空です。");
    case Problem::NoMessageStart:
        return QStringLiteral("SysEx ファイルではありません。%1 バイト目の %2 は、メッセージの"
                              "始まり (F0) ではありません。")
            .arg(place)
            .arg(Hex(e.byte));
    case Problem::UnterminatedMessage:
        return QStringLiteral("SysEx ファイルではありません。%1 バイト目から始まるメッセージが、"
                              "次の F0 またはファイルの終わりまでに F7 で終わっていません。")
            .arg(place);
    case Problem::DataByteTooLarge:
        return QStringLiteral("SysEx ファイルではありません。メッセージの中の %1 バイト目が %2 "
                              "です (80 以上は使えません)。")
            .arg(place)
            .arg(Hex(e.byte));
    case Problem::NoDisplayMessage:
        return QStringLiteral("ディスプレー表示のメッセージ (ビットマップ・文字) がありません。");
    case Problem::NotAnImage:
        return QStringLiteral("画像として読めません (%1)。").arg(e.detail);
    }
    return {};
}

QString English(const FileError& e) {
    const qint64 place = e.offset + 1;
    switch (e.problem) {
    case Problem::Unreadable:
        return QStringLiteral("The file cannot be read (%1).").arg(e.detail);
    case Problem::IsDirectory:
        return QStringLiteral("It is a folder, not a file.");
    case Problem::TooLarge:
        return QStringLiteral("The file is too large (1 MB at most).");
    case Problem::CannotWrite:
        return QStringLiteral("The file cannot be written (%1).").arg(e.detail);
    case Problem::Empty:
        return QStringLiteral("The file is empty.");
    case Problem::NoMessageStart:
        return QStringLiteral("Not a SysEx file: byte %1 is %2, not the start of a message (F0).")
            .arg(place)
            .arg(Hex(e.byte));
    case Problem::UnterminatedMessage:
        return QStringLiteral("Not a SysEx file: the message starting at byte %1 does not end "
                              "with F7 before the next F0 or the end of the file.")
            .arg(place);
    case Problem::DataByteTooLarge:
        return QStringLiteral("Not a SysEx file: byte %1 inside a message is %2 (80 or more is "
                              "not allowed).")
            .arg(place)
            .arg(Hex(e.byte));
    case Problem::NoDisplayMessage:
        return QStringLiteral("The file holds no display message (bitmap or letters).");
    case Problem::NotAnImage:
        return QStringLiteral("The file cannot be read as an image (%1).").arg(e.detail);
    }
    return {};
}

} // namespace

QString ErrorText(const FileError& error, Language language) {
    return language == Language::Japanese ? Japanese(error) : English(error);
}

} // namespace files
