// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/song_add.h"

#include "display/animation_plan.h"
#include "files/file_access.h"
#include "smf/smf.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace files {

// ---------------------------------------------------------------------------
// Song times

namespace {

// At most this many digits are read of a whole number: enough for every
// number in range, and no overflow for those beyond it.
constexpr qsizetype kMostDigits = 9;

Result<SongTime> BadTime(Problem problem, const QString& text) {
    return Failure(problem, text);
}

// A whole number of digits, or -1 when it has too many to be in range.
int WholeNumber(const QString& digits) {
    return digits.size() > kMostDigits ? -1 : digits.toInt();
}

} // namespace

Result<SongTime> ParseSongTime(const QString& text) {
    const QString written = text.trimmed();
    static const QRegularExpression seconds(QStringLiteral(R"(^(-?)([0-9]*)(?:\.([0-9]*))?$)"));
    static const QRegularExpression barBeat(QStringLiteral(R"(^(-?)([0-9]+):(-?)([0-9]+)$)"));

    SongTime time;
    time.text = written;
    if (const QRegularExpressionMatch match = barBeat.match(written); match.hasMatch()) {
        time.kind = SongTime::Kind::BarBeat;
        time.bar = WholeNumber(match.captured(2));
        time.beat = WholeNumber(match.captured(4));
        if (!match.captured(1).isEmpty() || !match.captured(3).isEmpty() || time.bar < 1 ||
            time.bar > kMostSongBars || time.beat < 1 || time.beat > kMostSongBeats) {
            return BadTime(Problem::SongTimeOutOfRange, written);
        }
        return time;
    }

    const QRegularExpressionMatch match = seconds.match(written);
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    // Digits on at least one side of the point.
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) {
        return BadTime(Problem::BadSongTime, written);
    }
    const int wholeSeconds = WholeNumber(whole);
    if (!match.captured(1).isEmpty() || wholeSeconds < 0) {
        return BadTime(Problem::SongTimeOutOfRange, written);
    }
    // The fraction to the microsecond, rounded by the digit after.
    std::int64_t microseconds = std::int64_t{wholeSeconds} * 1'000'000;
    const QString padded = fraction.left(7).leftJustified(7, QLatin1Char('0'));
    microseconds += padded.left(6).toLongLong() + (padded.at(6) >= QLatin1Char('5') ? 1 : 0);
    time.kind = SongTime::Kind::Seconds;
    time.time = std::chrono::microseconds(microseconds);
    if (time.time > kLatestSongTime) {
        return BadTime(Problem::SongTimeOutOfRange, written);
    }
    return time;
}

namespace {

// The tick at which a beat of a bar starts, and how many beats that bar has.
struct BarStart {
    std::int64_t tick = 0;
    int beats = 4;
};

BarStart BarBeatTick(const SongLayout& layout, int bar, int beat) {
    // The signatures as they take effect: one a tick (the last at a tick
    // wins), in tick order, none without beats; 4/4 from tick 0 on.
    std::vector<TimeSignature> signatures{TimeSignature{}};
    for (const TimeSignature& signature : layout.timeSignatures) {
        if (signature.numerator <= 0 || signature.tick < signatures.back().tick) {
            continue;
        }
        if (signature.tick == signatures.back().tick) {
            signatures.back() = signature;
        } else {
            signatures.push_back(signature);
        }
    }

    const double quarter = std::max(layout.division, 1);
    int firstBar = 1; // of the current signature
    for (std::size_t i = 0;; ++i) {
        const TimeSignature& signature = signatures[i];
        const double beatTicks = std::ldexp(quarter * 4, -signature.denominatorPower);
        const double barTicks = beatTicks * signature.numerator;
        bool inThisOne = i + 1 == signatures.size();
        double bars = 0;
        if (!inThisOne) {
            // Bars begun before the next signature: the last may be cut short.
            const double span = static_cast<double>(signatures[i + 1].tick - signature.tick);
            bars = std::ceil(span / barTicks);
            inThisOne = bar < firstBar + bars;
        }
        if (inThisOne) {
            const double beats =
                static_cast<double>(bar - firstBar) * signature.numerator + beat - 1;
            return BarStart{signature.tick + std::llround(beats * beatTicks), signature.numerator};
        }
        firstBar += static_cast<int>(bars);
    }
}

} // namespace

Result<std::int64_t> SongTimeTick(const SongLayout& layout, const SongTime& time) {
    std::int64_t tick = 0;
    if (time.kind == SongTime::Kind::Seconds) {
        tick = layout.tempo.TickAt(time.time);
    } else {
        const BarStart start = BarBeatTick(layout, time.bar, time.beat);
        if (time.beat > start.beats) {
            FileError error = Failure(Problem::BeatPastBar, time.text);
            error.byte = start.beats;
            return error;
        }
        tick = start.tick;
    }
    if (tick > layout.lastTick) {
        return Failure(Problem::SongTimePastEnd, time.text);
    }
    return tick;
}

// ---------------------------------------------------------------------------
// The new track

namespace {

void Append(xg::Bytes& to, xg::ByteView bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

struct TimedMessage {
    std::int64_t tick = 0;
    const xg::Bytes* bytes = nullptr;
};

// The track chunk, head included. A delta time too long for one number
// is spread over empty text events.
xg::Bytes DisplayTrack(const std::vector<TimedMessage>& messages) {
    smf::TrackWriter track;
    const std::string_view name(kSongDisplayTrackName);
    track.AtSpread(0);
    track.Meta(smf::kTrackName,
               xg::ByteView(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    for (const TimedMessage& message : messages) {
        track.AtSpread(message.tick);
        track.SysEx(*message.bytes);
    }
    track.AtSpread(track.Tick());
    track.EndOfTrack();

    xg::Bytes chunk;
    smf::AppendChunk(chunk, "MTrk", track.Data());
    return chunk;
}

// Why an animation cannot be added to the song, if it cannot.
std::optional<FileError> Refusal(const MidiSong& song, const display::Animation& animation) {
    if (song.layout.damage) {
        FileError error = Failure(Problem::DamagedSong);
        error.offset = song.layout.damage->offset;
        return error;
    }
    if (song.layout.declaredTracks >= 0xFFFF) {
        return Failure(Problem::TooManySongTracks);
    }
    if (animation.frames.empty()) {
        return Failure(Problem::NoFramesToAdd);
    }
    return std::nullopt;
}

Result<xg::Bytes> AddToReadSong(xg::ByteView bytes, const MidiSong& song,
                                const display::Animation& animation, std::int64_t startTick,
                                settings::DisplayFormat format) {
    if (std::optional<FileError> refusal = Refusal(song, animation)) {
        return *refusal;
    }
    const SongLayout& layout = song.layout;
    const display::AnimationPlan plan = display::PlanFirstPass(animation, format);
    const int lastFrame = static_cast<int>(animation.frames.size()) - 1;
    // Each message's time in the song: the start's, plus its own time from
    // the start, to the tick nearest.
    const double startTime = layout.tempo.MicrosecondsAt(startTick);
    std::vector<TimedMessage> messages;
    messages.reserve(plan.messages.size());
    for (const display::PlannedMessage& message : plan.messages) {
        const auto time = std::chrono::microseconds(
            std::llround(startTime + static_cast<double>(message.at.count()) * 1000.0));
        std::int64_t tick = message.at.count() == 0 ? startTick : layout.tempo.TickAt(time);
        tick = std::max(tick, messages.empty() ? startTick : messages.back().tick);
        if (message.refresh && message.frame == lastFrame && tick >= layout.lastTick) {
            continue; // the song is over: nothing to keep up any more
        }
        messages.push_back(TimedMessage{tick, &message.bytes});
    }
    const xg::Bytes track = DisplayTrack(messages);

    const auto headerEnd = smf::kChunkHeadLength + static_cast<std::size_t>(layout.headerLength);
    const auto chunksEnd = static_cast<std::size_t>(layout.endOfChunks);
    xg::Bytes result;
    result.reserve(bytes.size() + track.size());
    Append(result, bytes.first(headerEnd));
    // Format 1, one track more.
    result[8] = 0x00;
    result[9] = 0x01;
    const int tracks = layout.declaredTracks + 1;
    result[10] = static_cast<std::uint8_t>(tracks >> 8);
    result[11] = static_cast<std::uint8_t>(tracks);
    Append(result, bytes.subspan(headerEnd, chunksEnd - headerEnd));
    Append(result, track);
    Append(result, bytes.subspan(chunksEnd));
    return result;
}

// Whether two paths name one file: the same file once symbolic links, "."
// and ".." are resolved, when the output exists; the same path otherwise.
bool SameFile(const QString& song, const QString& output) {
    const QFileInfo songInfo(song);
    const QFileInfo outputInfo(output);
    if (outputInfo.exists()) {
        const QString canonical = outputInfo.canonicalFilePath();
        return !canonical.isEmpty() && canonical == songInfo.canonicalFilePath();
    }
    return QDir::cleanPath(outputInfo.absoluteFilePath()) ==
           QDir::cleanPath(songInfo.absoluteFilePath());
}

} // namespace

Result<xg::Bytes> AddAnimationToSong(xg::ByteView song, const display::Animation& animation,
                                     std::int64_t startTick, settings::DisplayFormat format) {
    const Result<MidiSong> read = ReadMidiSong(song);
    if (!read.ok()) {
        return read.error();
    }
    return AddToReadSong(song, read.value(), animation, startTick, format);
}

std::optional<SongAddError> AddAnimationToSongFile(const QString& songPath,
                                                   const QString& outputPath,
                                                   const display::Animation& animation,
                                                   const SongTime& at,
                                                   settings::DisplayFormat format) {
    const auto aboutSong = [](FileError error) {
        return SongAddError{SongAddError::File::Song, std::move(error)};
    };
    if (SameFile(songPath, outputPath)) {
        return SongAddError{SongAddError::File::Output, Failure(Problem::OutputIsSong)};
    }
    const Result<QByteArray> content = ReadWholeFile(songPath, kMaxMidiFileSize);
    if (!content.ok()) {
        if (content.error().problem == Problem::TooLarge) {
            return aboutSong(Failure(Problem::MidiFileTooLarge));
        }
        return aboutSong(content.error());
    }
    const xg::ByteView bytes(reinterpret_cast<const std::uint8_t*>(content.value().constData()),
                             static_cast<std::size_t>(content.value().size()));
    const Result<MidiSong> song = ReadMidiSong(bytes);
    if (!song.ok()) {
        return aboutSong(song.error());
    }
    // The song's own faults first: no time in a damaged song is of use.
    if (std::optional<FileError> refusal = Refusal(song.value(), animation)) {
        return aboutSong(*refusal);
    }
    const Result<std::int64_t> start = SongTimeTick(song.value().layout, at);
    if (!start.ok()) {
        return aboutSong(start.error());
    }
    const Result<xg::Bytes> result =
        AddToReadSong(bytes, song.value(), animation, start.value(), format);
    if (!result.ok()) {
        return aboutSong(result.error());
    }
    const xg::Bytes& out = result.value();
    if (std::optional<FileError> written =
            WriteFileAtomically(outputPath, QByteArray(reinterpret_cast<const char*>(out.data()),
                                                       static_cast<qsizetype>(out.size())))) {
        return SongAddError{SongAddError::File::Output, *written};
    }
    return std::nullopt;
}

QString SongWithDisplayName(const QString& songPath) {
    const QFileInfo info(songPath);
    const QString suffix = info.suffix();
    const QString base = !suffix.isEmpty() && !info.completeBaseName().isEmpty()
                             ? songPath.chopped(suffix.size() + 1)
                             : songPath;
    return base + QStringLiteral("-display.mid");
}

} // namespace files
