// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/midi_song.h"

#include "display/animation_edit.h"
#include "files/file_access.h"
#include "i18n/translations.h"
#include "midi/sysex.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace files {

// ---------------------------------------------------------------------------
// The tempo map

TempoMap::TempoMap(int division, const std::vector<TempoChange>& changes)
    : division_(std::max(division, 1)) {
    changes_.reserve(changes.size() + 1);
    changes_.push_back(TempoChange{});
    for (const TempoChange& change : changes) {
        if (change.tick == changes_.back().tick) {
            changes_.back() = change;
        } else if (change.tick > changes_.back().tick) {
            changes_.push_back(change);
        }
    }
    startTimes_.reserve(changes_.size());
    double time = 0;
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        if (i > 0) {
            time += static_cast<double>(changes_[i].tick - changes_[i - 1].tick) *
                    changes_[i - 1].microsecondsPerQuarter / division_;
        }
        startTimes_.push_back(std::min(time, kLongest));
    }
}

double TempoMap::MicrosecondsAt(std::int64_t tick) const {
    tick = std::max<std::int64_t>(tick, 0);
    // The last change at or before the tick (the first is at tick 0).
    const auto after =
        std::upper_bound(changes_.begin(), changes_.end(), tick,
                         [](std::int64_t t, const TempoChange& change) { return t < change.tick; });
    const auto i = static_cast<std::size_t>(after - changes_.begin() - 1);
    const double time = startTimes_[i] + static_cast<double>(tick - changes_[i].tick) *
                                             changes_[i].microsecondsPerQuarter / division_;
    return std::min(time, kLongest);
}

std::chrono::milliseconds TempoMap::TimeAt(std::int64_t tick) const {
    return std::chrono::milliseconds(std::llround(MicrosecondsAt(tick) / 1000.0));
}

std::int64_t TempoMap::TickAt(std::chrono::microseconds time) const {
    const double us = std::clamp(static_cast<double>(time.count()), 0.0, kLongest);
    // The last change that takes effect at or before the time.
    const auto after = std::upper_bound(startTimes_.begin(), startTimes_.end(), us);
    const auto i = static_cast<std::size_t>(after - startTimes_.begin() - 1);
    const double ticks = (us - startTimes_[i]) * division_ /
                         std::max<std::uint32_t>(changes_[i].microsecondsPerQuarter, 1);
    return changes_[i].tick + std::llround(ticks);
}

std::chrono::milliseconds SongDisplay::Length() const {
    std::chrono::milliseconds total{0};
    for (const display::Frame& frame : animation.frames) {
        total += frame.duration;
    }
    return total;
}

// ---------------------------------------------------------------------------
// The reader

namespace {

constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kEndOfTrack = 0x2F;
constexpr std::uint8_t kSetTempo = 0x51;
constexpr std::uint8_t kTimeSignatureEvent = 0x58;
constexpr std::uint8_t kTrackName = 0x03;
constexpr std::size_t kChunkHeadLength = 8;
constexpr std::size_t kFileHeaderLength = 6;
// No display message is longer than 74 bytes: of a longer system exclusive
// message only this much is kept, enough to tell that it is too long.
constexpr std::size_t kKeptSysExBytes = 80;

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

int BigEndian16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

// A display message found in a track, at its tick.
struct DisplayEvent {
    std::int64_t tick = 0;
    bool isPicture = false;
    display::Picture picture;
    display::Letters letters;
};

// A system exclusive message being put together from its packets. Only the
// first kKeptSysExBytes bytes are kept: enough for any display message.
class SysExMessage {
public:
    bool Open() const { return open_; }

    void Start() {
        open_ = true;
        kept_ = 0;
        total_ = 0;
    }
    void Append(xg::ByteView bytes) {
        const std::size_t room = kKeptSysExBytes - kept_;
        const std::size_t take = std::min(room, bytes.size());
        if (take == 0) {
            total_ += bytes.size();
            return;
        }
        std::memcpy(bytes_.data() + kept_, bytes.data(), take);
        kept_ += take;
        total_ += bytes.size();
    }
    // The message ends; `complete` when with its F7, as a whole message.
    // Nothing when it is no display message.
    std::optional<display::DisplayMessageReading> Close(bool complete) {
        open_ = false;
        if (kept_ < 2 || (bytes_[1] != 0x43 && bytes_[1] != 0x41)) {
            return std::nullopt; // no display message starts otherwise
        }
        std::optional<display::DisplayMessageReading> reading =
            display::ReadDisplayMessage(xg::ByteView(bytes_.data(), kept_));
        // What was not kept, or what was cut off, is no whole message,
        // whatever the bytes kept look like.
        if (reading && !reading->fault && (!complete || total_ > kept_)) {
            reading->picture.reset();
            reading->letters.reset();
            reading->fault = display::DisplayMessageFault::Cut;
        }
        return reading;
    }

private:
    std::array<std::uint8_t, kKeptSysExBytes> bytes_{};
    std::size_t kept_ = 0;
    std::size_t total_ = 0;
    bool open_ = false;
};

class SongReader {
public:
    explicit SongReader(xg::ByteView file) : file_(file) {}

    Result<MidiSong> Read();

private:
    // Reading stops at the first fault of a track; what came before stays.
    void Damage(Problem problem, const std::uint8_t* at, int byte = -1) {
        Damage(FaultAt(problem, static_cast<qint64>(at - file_.data()), byte));
    }
    void Damage(FileError error) {
        if (!song_.layout.damage) {
            song_.layout.damage = std::move(error);
        }
        ++song_.layout.damageCount;
    }

    void ReadTrack(const std::uint8_t* p, const std::uint8_t* end, bool first);
    // `whole`: the packet is all there, not cut off by the track's end.
    void SysExPacket(std::uint8_t status, xg::ByteView packet, std::int64_t tick, bool whole);
    void CloseSysEx(bool complete, std::int64_t tick);
    void BuildAnimation();
    // The frames as the player can show them, in the format most of the
    // song's display messages are in.
    static std::vector<display::Frame> Playable(std::vector<display::Frame> frames,
                                                display::DisplayFormat format);

    xg::ByteView file_;
    MidiSong song_;
    std::vector<TempoChange> tempoChanges_;
    std::vector<DisplayEvent> events_;
    int displayMessages_ = 0;
    bool tempoOverflow_ = false;
    SysExMessage sysEx_;
};

// A variable-length number of at most 4 bytes, 7 bits each, the last with
// its top bit clear.
enum class Vlq { Ok, Cut, TooLong };

inline Vlq ReadVlq(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p == end) {
            return Vlq::Cut;
        }
        const std::uint8_t byte = *p++;
        value = (value << 7) | (byte & 0x7Fu);
        if ((byte & 0x80) == 0) {
            return Vlq::Ok;
        }
    }
    return Vlq::TooLong;
}

void SongReader::ReadTrack(const std::uint8_t* p, const std::uint8_t* const end, bool first) {
    std::int64_t tick = 0;
    std::uint8_t running = 0;
    while (p < end) {
        const std::uint8_t* const eventStart = p;
        std::uint32_t delta = 0;
        if (const Vlq vlq = ReadVlq(p, end, delta); vlq != Vlq::Ok) {
            Damage(vlq == Vlq::Cut ? Problem::EventPastTrackEnd : Problem::BadVariableLength,
                   eventStart);
            break;
        }
        tick += delta;
        if (p == end) {
            Damage(Problem::EventPastTrackEnd, eventStart);
            break;
        }

        std::uint8_t status = *p;
        if (status < 0x80) {
            if (running == 0) {
                Damage(Problem::NoRunningStatus, p, status);
                break;
            }
            status = running; // the byte is the first data byte
        } else {
            ++p;
        }

        if (status < 0xF0) {
            // A channel message: program change and channel pressure carry
            // one data byte, the others two.
            running = status;
            const std::ptrdiff_t length = (status & 0xE0) == 0xC0 ? 1 : 2;
            if (end - p < length) {
                Damage(Problem::EventPastTrackEnd, eventStart);
                break;
            }
            p += length;
            ++song_.layout.otherEvents;
            if (sysEx_.Open()) {
                CloseSysEx(false, tick); // it cuts off the message being sent
            }
            continue;
        }

        if (status == kMeta) {
            if (p == end) {
                Damage(Problem::EventPastTrackEnd, eventStart);
                break;
            }
            const std::uint8_t type = *p++;
            std::uint32_t length = 0;
            const Vlq vlq = ReadVlq(p, end, length);
            if (vlq == Vlq::TooLong) {
                Damage(Problem::BadVariableLength, eventStart);
                break;
            }
            if (vlq == Vlq::Cut || length > static_cast<std::uint64_t>(end - p)) {
                Damage(Problem::EventPastTrackEnd, eventStart);
                break;
            }
            if (type == kEndOfTrack) {
                break;
            }
            if (type != kSetTempo && type != kTimeSignatureEvent && type != kTrackName) {
                ++song_.layout.otherEvents;
            }
            if (first && type == kSetTempo && length >= 3) {
                const std::uint32_t tempo =
                    (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
                if (tempo > 0) {
                    if (tempoChanges_.size() < static_cast<std::size_t>(kMaxTempoChanges)) {
                        tempoChanges_.push_back(TempoChange{tick, tempo});
                    } else {
                        tempoOverflow_ = true;
                    }
                }
            } else if (first && type == kTimeSignatureEvent && length >= 4) {
                auto& signatures = song_.layout.timeSignatures;
                if (signatures.size() < static_cast<std::size_t>(kMaxTempoChanges)) {
                    signatures.push_back(TimeSignature{tick, p[0], p[1], p[2], p[3]});
                } else {
                    tempoOverflow_ = true;
                }
            }
            p += length;
            continue;
        }

        if (status == xg::kSysEx || status == xg::kEndOfSysEx) {
            std::uint32_t length = 0;
            const Vlq vlq = ReadVlq(p, end, length);
            if (vlq == Vlq::TooLong) {
                Damage(Problem::BadVariableLength, eventStart);
                break;
            }
            if (vlq == Vlq::Cut || length > static_cast<std::uint64_t>(end - p)) {
                // What there is of it goes out, and ends cut.
                const auto rest =
                    vlq == Vlq::Cut ? std::size_t{0} : static_cast<std::size_t>(end - p);
                SysExPacket(status, xg::ByteView(p, rest), tick, false);
                Damage(Problem::EventPastTrackEnd, eventStart);
                break;
            }
            SysExPacket(status, xg::ByteView(p, length), tick, true);
            p += length;
            continue;
        }

        // System common and real-time messages have no place in a file.
        Damage(Problem::UnexpectedStatus, p - 1, status);
        break;
    }
    if (sysEx_.Open()) {
        CloseSysEx(false, tick);
    }
    song_.layout.lastTick = std::max(song_.layout.lastTick, tick);
}

void SongReader::SysExPacket(std::uint8_t status, xg::ByteView packet, std::int64_t tick,
                             bool whole) {
    const bool endsMessage = whole && !packet.empty() && packet.back() == xg::kEndOfSysEx;
    if (status == xg::kSysEx) {
        if (sysEx_.Open()) {
            CloseSysEx(false, tick);
        }
        sysEx_.Start();
        const std::uint8_t start = xg::kSysEx;
        sysEx_.Append(xg::ByteView(&start, 1));
    } else if (!sysEx_.Open()) {
        // An escape: the bytes go out as they are; only a message they
        // start is of interest here.
        if (packet.empty() || packet.front() != xg::kSysEx) {
            return;
        }
        sysEx_.Start();
    }
    sysEx_.Append(packet);
    if (endsMessage) {
        CloseSysEx(true, tick);
    }
}

void SongReader::CloseSysEx(bool complete, std::int64_t tick) {
    const std::optional<display::DisplayMessageReading> reading = sysEx_.Close(complete);
    if (!reading) {
        ++song_.layout.otherEvents;
        return;
    }
    SongDisplay& display = song_.display;
    if (reading->fault) {
        switch (*reading->fault) {
        case display::DisplayMessageFault::Cut:
            ++display.skipped.cut;
            break;
        case display::DisplayMessageFault::BadChecksum:
            ++display.skipped.badChecksum;
            break;
        case display::DisplayMessageFault::DataByteTooLarge:
            ++display.skipped.dataByteTooLarge;
            break;
        }
        return;
    }
    ++(reading->format == display::DisplayFormat::Xg ? display.xgMessages : display.gsMessages);
    if (++displayMessages_ > kMaxSongDisplayMessages) {
        display.tooManyMessages = true;
        return;
    }
    DisplayEvent event;
    event.tick = tick;
    if (reading->picture) {
        event.isPicture = true;
        event.picture = *reading->picture;
    } else {
        event.letters = reading->letters->letters;
    }
    events_.push_back(std::move(event));
}

void SongReader::BuildAnimation() {
    SongDisplay& display = song_.display;
    if (display.tooManyMessages) {
        events_.clear();
    }
    // Tracks play side by side: their messages in order of time, those at
    // one tick in track order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const DisplayEvent& a, const DisplayEvent& b) { return a.tick < b.tick; });

    const TempoMap& tempo = song_.layout.tempo;
    display::Picture picture;
    std::optional<display::Letters> letters;
    std::vector<std::chrono::milliseconds> starts;
    std::vector<display::Frame>& frames = display.animation.frames;
    for (std::size_t i = 0; i < events_.size();) {
        // The messages of one millisecond, then what they leave shown.
        const std::chrono::milliseconds time = tempo.TimeAt(events_[i].tick);
        for (; i < events_.size() && tempo.TimeAt(events_[i].tick) == time; ++i) {
            DisplayEvent& event = events_[i];
            if (event.isPicture) {
                picture = event.picture;
            } else {
                letters = std::move(event.letters);
            }
        }
        // Sent again, what is shown (a resend that keeps it up) is no new
        // frame: the frame goes on.
        if (!frames.empty() && frames.back().picture == picture &&
            frames.back().letters == letters) {
            continue;
        }
        starts.push_back(time);
        frames.push_back(display::Frame{picture, letters, {}});
    }
    if (frames.empty()) {
        return;
    }
    display.start = starts.front();
    // The animation ends a day after its start, whatever the song holds
    // later.
    const std::chrono::milliseconds limit = display.start + kLongestSongAnimation;
    const auto kept = static_cast<std::size_t>(
        std::lower_bound(starts.begin(), starts.end(), limit) - starts.begin());
    std::chrono::milliseconds end;
    if (kept < frames.size()) {
        end = starts[kept];
        display.framesCut = static_cast<int>(frames.size() - kept);
        frames.resize(kept);
        starts.resize(kept);
    } else {
        // The last frame stays up until the song ends, when that leaves it
        // time to be shown.
        end = starts.back() + std::clamp(song_.layout.length - starts.back(),
                                         std::chrono::milliseconds(0), display::kLongestFrame);
    }
    if (end > limit || display.framesCut > 0) {
        display.cutAt = limit;
        end = std::min(end, limit);
    }
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        frames[i].duration = starts[i + 1] - starts[i];
    }
    frames.back().duration = end - starts.back();
    frames = Playable(std::move(frames), display.gsMessages > display.xgMessages
                                             ? display::DisplayFormat::Gs
                                             : display::DisplayFormat::Xg);
}

std::vector<display::Frame> SongReader::Playable(std::vector<display::Frame> frames,
                                                 display::DisplayFormat format) {
    using std::chrono::milliseconds;
    // A state the module could not show before the next one comes (its
    // messages still on the cable) is no frame of its own: the frame starts
    // then but shows the state after the next change.
    display::Animation kept;
    for (display::Frame& frame : frames) {
        kept.frames.push_back(std::move(frame));
        while (kept.frames.size() >= 2) {
            const int before = static_cast<int>(kept.frames.size()) - 2;
            display::Frame& previous = kept.frames[static_cast<std::size_t>(before)];
            display::Frame& last = kept.frames.back();
            const bool same = previous.picture == last.picture && previous.letters == last.letters;
            if (!same && previous.duration >= display::LeastDuration(kept, before, format)) {
                break;
            }
            previous.picture = std::move(last.picture);
            previous.letters = std::move(last.letters);
            previous.duration += last.duration;
            kept.frames.pop_back();
        }
    }
    // The first frame also follows the last, in a loop.
    while (kept.frames.size() >= 2 &&
           kept.frames.front().duration < display::LeastDuration(kept, 0, format)) {
        display::Frame& first = kept.frames.front();
        first.picture = kept.frames[1].picture;
        first.letters = kept.frames[1].letters;
        first.duration += kept.frames[1].duration;
        kept.frames.erase(kept.frames.begin() + 1);
    }
    display::Frame& last = kept.frames.back();
    if (last.duration <
        display::LeastDuration(kept, static_cast<int>(kept.frames.size()) - 1, format)) {
        last.duration = kLastSongFrameDuration;
    }
    // A frame longer than a frame may last goes on in frames of equal
    // length that show the same (as the animation lasts at most a day, some
    // 1,440 of them at most).
    std::vector<display::Frame> playable;
    for (display::Frame& frame : kept.frames) {
        const auto pieces = static_cast<std::size_t>(
            (frame.duration + display::kLongestFrame - milliseconds(1)) / display::kLongestFrame);
        if (pieces <= 1) {
            playable.push_back(std::move(frame));
            continue;
        }
        const milliseconds total = frame.duration;
        milliseconds given{0};
        for (std::size_t k = 1; k <= pieces; ++k) {
            const milliseconds until =
                total * static_cast<milliseconds::rep>(k) / static_cast<milliseconds::rep>(pieces);
            frame.duration = until - given;
            given = until;
            playable.push_back(frame);
        }
    }
    return playable;
}

Result<MidiSong> SongReader::Read() {
    const std::uint8_t* const data = file_.data();
    const std::size_t size = file_.size();
    if (size == 0) {
        return Failure(Problem::Empty);
    }
    if (size < kChunkHeadLength || std::memcmp(data, "MThd", 4) != 0) {
        return FaultAt(Problem::NotAMidiFile, 0);
    }
    const std::uint32_t headerLength = BigEndian32(data + 4);
    if (headerLength < kFileHeaderLength || headerLength > size - kChunkHeadLength) {
        return FaultAt(Problem::NotAMidiFile, 4);
    }
    SongLayout& layout = song_.layout;
    layout.headerLength = headerLength;
    layout.format = BigEndian16(data + 8);
    layout.declaredTracks = BigEndian16(data + 10);
    layout.division = BigEndian16(data + 12);
    if (layout.format > 1) {
        return FaultAt(Problem::UnsupportedMidiFormat, 8, layout.format);
    }
    if ((layout.division & 0x8000) != 0) {
        return FaultAt(Problem::SmpteTimeDivision, 12);
    }
    if (layout.division == 0) {
        return FaultAt(Problem::NotAMidiFile, 12);
    }

    std::size_t at = kChunkHeadLength + headerLength;
    int tracks = 0;
    while (tracks < layout.declaredTracks) {
        if (size - at < kChunkHeadLength) {
            // Fewer tracks than the header says: the file ends, or what is
            // left cannot be a chunk.
            Damage(Problem::MissingTracks, data + at);
            break;
        }
        if (layout.chunks.size() >= static_cast<std::size_t>(kMaxSongChunks)) {
            Damage(Problem::TooManyChunks, data + at);
            break;
        }
        SmfChunk chunk;
        std::memcpy(chunk.type.data(), data + at, 4);
        chunk.offset = static_cast<qint64>(at);
        chunk.length = BigEndian32(data + at + 4);
        const std::size_t start = at + kChunkHeadLength;
        chunk.complete = static_cast<std::uint64_t>(chunk.length) <= size - start;
        const std::size_t end =
            chunk.complete ? start + static_cast<std::size_t>(chunk.length) : size;
        layout.chunks.push_back(chunk);
        if (chunk.IsTrack()) {
            ReadTrack(data + start, data + end, tracks == 0);
            ++tracks;
        }
        at = end;
        if (!chunk.complete) {
            Damage(Problem::ChunkPastEnd, data + chunk.offset);
            break;
        }
    }
    layout.endOfChunks = static_cast<qint64>(at);
    if (tempoOverflow_) {
        Damage(Failure(Problem::TooManyTempoChanges));
    }

    layout.tempo = TempoMap(layout.division, tempoChanges_);
    layout.length = layout.tempo.TimeAt(layout.lastTick);
    BuildAnimation();
    return std::move(song_);
}

} // namespace

Result<MidiSong> ReadMidiSong(xg::ByteView bytes) {
    return SongReader(bytes).Read();
}

Result<MidiSong> ReadMidiSongFile(const QString& path) {
    const Result<QByteArray> content = ReadWholeFile(path, kMaxMidiFileSize);
    if (!content.ok()) {
        if (content.error().problem == Problem::TooLarge) {
            return Failure(Problem::MidiFileTooLarge);
        }
        return content.error();
    }
    const QByteArray& bytes = content.value();
    return ReadMidiSong(xg::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())));
}

Result<MidiSong> ReadMidiAnimationFile(const QString& path) {
    Result<MidiSong> song = ReadMidiSongFile(path);
    if (!song.ok()) {
        return song;
    }
    if (song.value().display.tooManyMessages) {
        return Failure(Problem::TooManyDisplayMessages);
    }
    if (song.value().display.animation.frames.empty()) {
        return Failure(Problem::NoDisplayMessage);
    }
    return song;
}

bool TakenAsMidiFile(const QString& path) {
    for (const char* suffix : {".mid", ".midi", ".smf", ".kar"}) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
            return true;
        }
    }
    if (CheckFileToRead(path)) {
        return false;
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == "MThd";
}

// ---------------------------------------------------------------------------
// The note after opening a song

namespace {

constexpr char kNoteContext[] = "files::SongDisplayNote";

using Words = QString (*)(const char* source);

QString Seconds(std::chrono::milliseconds time) {
    return QString::number(static_cast<double>(time.count()) / 1000.0, 'f', 1);
}

// The damage told as ErrorText tells it, in the note's language.
using ErrorWords = std::function<QString(const FileError&)>;

QString Note(const MidiSong& song, Words words, const ErrorWords& errorText) {
    const SongDisplay& display = song.display;
    QStringList sentences;
    const bool xg = display.xgMessages > 0;
    const bool gs = display.gsMessages > 0;
    const QString format = xg && gs ? words(QT_TRANSLATE_NOOP("files::SongDisplayNote", "XG と GS"))
                           : gs     ? QStringLiteral("GS")
                                    : QStringLiteral("XG");
    sentences << words(QT_TRANSLATE_NOOP("files::SongDisplayNote",
                                         "コマ %1 (%2)、長さ %3 秒 (曲の %4 秒目から、"
                                         "曲の長さ %5 秒)。"))
                     .arg(display.animation.frames.size())
                     .arg(format, Seconds(display.Length()), Seconds(display.start),
                          Seconds(song.layout.length));
    const SkippedDisplayMessages& skipped = display.skipped;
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

QString SongDisplayNote(const MidiSong& song, settings::Language language) {
    return Note(song, language == settings::Language::Japanese ? AsWritten : InEnglish,
                [language](const FileError& error) { return ErrorText(error, language); });
}

QString SongDisplayNote(const MidiSong& song) {
    return Note(song, Translated, [](const FileError& error) { return ErrorText(error); });
}

} // namespace files
