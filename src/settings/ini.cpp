// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace ini {
namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView Trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters fold: bytes of UTF-8 sequences must compare exactly.
bool SameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

struct Line {
    qsizetype begin; // first byte of the line
    qsizetype end;   // just past the text, before CR LF or LF
    qsizetype next;  // just past the line end (LF, CR LF or CR); equals `end` for a last
                     // line without one
};

struct Layout {
    std::vector<Line> lines;
    // Line indexes; `sectionEnd` is the next section's header or lines.size().
    std::optional<std::size_t> header;
    std::optional<std::size_t> keyLine;
    std::size_t sectionEnd = 0;
};

qsizetype BodyStart(QByteArrayView content) {
    return content.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// A line ends at LF, CR LF or a CR alone.
std::vector<Line> SplitLines(QByteArrayView content) {
    std::vector<Line> lines;
    qsizetype pos = BodyStart(content);
    while (pos < content.size()) {
        qsizetype end = pos;
        while (end < content.size() && content[end] != '\n' && content[end] != '\r')
            ++end;
        if (end == content.size()) {
            lines.push_back({pos, end, end});
            break;
        }
        qsizetype next = end + 1;
        if (content[end] == '\r' && next < content.size() && content[next] == '\n')
            ++next;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

QByteArrayView TextOf(QByteArrayView content, const Line& line) {
    return content.sliced(line.begin, line.end - line.begin);
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<QByteArrayView> SectionName(QByteArrayView text) {
    const QByteArrayView trimmed = Trimmed(text);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return std::nullopt;
    return Trimmed(trimmed.sliced(1, trimmed.size() - 2));
}

Layout Locate(QByteArrayView content, QByteArrayView section, QByteArrayView key) {
    Layout layout;
    layout.lines = SplitLines(content);
    const QByteArrayView wantedSection = Trimmed(section);
    const QByteArrayView wantedKey = Trimmed(key);
    const std::size_t count = layout.lines.size();

    std::size_t i = 0;
    for (; i < count; ++i) {
        const auto name = SectionName(TextOf(content, layout.lines[i]));
        if (name && SameName(*name, wantedSection)) {
            layout.header = i;
            break;
        }
    }
    if (!layout.header)
        return layout;

    for (++i; i < count; ++i) {
        const QByteArrayView text = TextOf(content, layout.lines[i]);
        if (SectionName(text))
            break;
        const qsizetype equals = text.indexOf('=');
        if (!layout.keyLine && equals >= 0 && SameName(Trimmed(text.first(equals)), wantedKey))
            layout.keyLine = i;
    }
    layout.sectionEnd = i;
    return layout;
}

// The line end of the file's first line that has one (LF, CR LF or CR),
// LF when none has.
QByteArray LineEndOf(QByteArrayView content) {
    for (const Line& line : SplitLines(content)) {
        if (line.next > line.end)
            return content.sliced(line.end, line.next - line.end).toByteArray();
    }
    return QByteArrayLiteral("\n");
}

// `lineEnd` for a line added just before `pos`; a CR alone there would
// join an LF that starts the next line into one CR LF, so it takes the LF
// along as its own.
QByteArray LineEndBefore(QByteArrayView content, qsizetype pos, const QByteArray& lineEnd) {
    if (lineEnd == "\r" && pos < content.size() && content[pos] == '\n')
        return QByteArrayLiteral("\r\n");
    return lineEnd;
}

} // namespace

QByteArray ReadProfileString(const QByteArray& content, QByteArrayView section,
                             QByteArrayView key) {
    const Layout layout = Locate(content, section, key);
    if (!layout.keyLine)
        return {};
    const QByteArrayView text = TextOf(content, layout.lines[*layout.keyLine]);
    const QByteArrayView value = Trimmed(text.sliced(text.indexOf('=') + 1));
    return value.first(std::min(value.size(), kMaxValueBytes)).toByteArray();
}

QByteArray WriteProfileString(const QByteArray& content, QByteArrayView section, QByteArrayView key,
                              QByteArrayView value) {
    const Layout layout = Locate(content, section, key);
    const QByteArray lineEnd = LineEndOf(content);
    const QByteArray keyLine = Trimmed(key).toByteArray() + '=' + value.toByteArray();

    if (layout.keyLine) {
        const Line& line = layout.lines[*layout.keyLine];
        // The old value goes; the key, the "=" and the blanks after it stay.
        const QByteArrayView text = TextOf(content, line);
        qsizetype start = text.indexOf('=') + 1;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        QByteArray result = content;
        result.replace(line.begin + start, line.end - (line.begin + start), value.toByteArray());
        return result;
    }

    if (layout.header) {
        std::size_t last = *layout.header;
        for (std::size_t i = last + 1; i < layout.sectionEnd; ++i) {
            if (!Trimmed(TextOf(content, layout.lines[i])).isEmpty())
                last = i;
        }
        const Line& line = layout.lines[last];
        QByteArray insertion;
        if (line.next == line.end)
            insertion += lineEnd;
        insertion += keyLine + LineEndBefore(content, line.next, lineEnd);
        QByteArray result = content;
        result.insert(line.next, insertion);
        return result;
    }

    QByteArray result = content;
    if (result.size() > BodyStart(content) && !result.endsWith('\n') && !result.endsWith('\r'))
        result += lineEnd;
    result += '[' + Trimmed(section).toByteArray() + ']' + lineEnd + keyLine + lineEnd;
    return result;
}

bool HoldsExactly(const QString& value) {
    const QByteArray bytes = value.toUtf8();
    return !bytes.contains('\n') && !bytes.contains('\r') && bytes.size() <= kMaxValueBytes &&
           Trimmed(bytes) == QByteArrayView(bytes) && QString::fromUtf8(bytes) == value;
}

QString AppFolderFrom(const QString& folder) {
    QString result = QDir::toNativeSeparators(folder);
    if (!result.endsWith(QDir::separator()))
        result += QDir::separator();
    return result;
}

Settings::Settings(QString appFolder)
    : appFolder_(std::move(appFolder)), readFile_(appFolder_ + QStringLiteral("Data.ini")),
      writeFile_(readFile_) {}

Settings::Settings(QString appFolder, QString readFile, QString writeFile)
    : appFolder_(std::move(appFolder)), readFile_(std::move(readFile)),
      writeFile_(std::move(writeFile)), makeFolder_(true) {}

QString Settings::AppFolder() const {
    return appFolder_;
}

QString Settings::FilePath() const {
    return writeFile_;
}

QString Settings::ReadFilePath() const {
    return QFile::exists(writeFile_) ? writeFile_ : readFile_;
}

QString Settings::ReadSetting(const QString& section, const QString& key) const {
    QFile file(ReadFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(ReadProfileString(file.readAll(), section.toUtf8(), key.toUtf8()));
}

int Settings::WriteSetting(const QString& section, const QString& key, const QString& value) {
    return WriteSettings(section, {{key, value}});
}

int Settings::WriteSettings(const QString& section,
                            const QList<std::pair<QString, QString>>& values) {
    for (const auto& [key, value] : values) {
        if (!HoldsExactly(value))
            return 0;
    }
    QByteArray content;
    // The first write to a file of the user's own starts from the values
    // read so far (an installed default), so none of them is lost.
    QFile current(ReadFilePath());
    if (current.exists()) {
        // Never replace a file whose content we could not read completely.
        if (!current.open(QIODevice::ReadOnly))
            return 0;
        content = current.readAll();
        if (current.error() != QFileDevice::NoError)
            return 0;
        current.close();
    }

    QByteArray updated = content;
    for (const auto& [key, value] : values)
        updated = WriteProfileString(updated, section.toUtf8(), key.toUtf8(), value.toUtf8());

    if (makeFolder_ && !QDir().mkpath(QFileInfo(FilePath()).absolutePath()))
        return 0;
    // QSaveFile writes to a temporary file beside Data.ini and renames it over
    // the old one only once everything has been written. Where no file can
    // be made beside it (a writable Data.ini in a folder that is not), it
    // writes the file in place instead of not at all.
    QSaveFile file(FilePath());
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    if (file.write(updated) != updated.size()) {
        file.cancelWriting();
        return 0;
    }
    return file.commit() ? 1 : 0;
}

} // namespace ini
