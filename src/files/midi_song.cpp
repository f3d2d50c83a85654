// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/midi_song.h"

#include "display/display_message.h"
#include "files/file_access.h"
#include "midi/display_protocol.h"
#include "midi/sysex.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace files {

// Adds up every frame's duration in order; an animation with no frames gives 0 ms.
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

// No display message is longer than 74 bytes: of a longer system exclusive
// message only this much is kept, enough to tell that it is too long.
constexpr std::size_t kKeptSysExBytes = 80;

// A display message found in a track, at its tick.
struct DisplayEvent {
    // The tick of the message in its own track; BuildAnimation turns it into a time through the
    // first track's tempo map.
    std::int64_t tick = 0;
    // Chooses which of `picture` and `letters` holds the message; the other stays default.
    bool isPicture = false;
    display::Picture picture;
    display::Letters letters;
};

// A system exclusive message being put together from its packets. Only the
// first kKeptSysExBytes bytes are kept: enough for any display message.
class SysExMessage {
public:
    bool Open() const { return open_; }

    // Only kept_ and total_ are reset; the old bytes stay in bytes_, but Close reads no further
    // than kept_.
    void Start() {
        open_ = true;
        kept_ = 0;
        total_ = 0;
    }
    // Once the kept bytes are full, total_ still grows, so Close can tell a longer message apart:
    // 80 kept of 90 sent makes total_ > kept_ and the reading is marked Cut.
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
        // Cleared first so that every return below leaves the message closed.
        open_ = false;
        // bytes_[0] is F0, so with under two bytes there is no maker byte to look at; any other
        // maker is counted by CloseSysEx as an other event.
        if (kept_ < 2 || (bytes_[1] != xg::kXgMaker && bytes_[1] != xg::kGsMaker)) {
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

// Reads one file into song_ in a single pass: Read walks the chunks, ReadTrack the events, the
// system exclusive packets go through sysEx_, and BuildAnimation makes the frames at the end.
class SongReader {
public:
    explicit SongReader(xg::ByteView file) : file_(file) {}

    Result<MidiSong> Read();

private:
    // Reading stops at the first fault of a track; what came before stays.
    void Damage(Problem problem, const std::uint8_t* at, int byte = -1) {
        // The offset is where `at` lies within the file, counted from its first byte.
        Damage(FaultAt(problem, static_cast<qint64>(at - file_.data()), byte));
    }
    void Damage(FileError error) {
        // Only the first fault is kept as the error; every later one just adds to the count.
        if (!song_.layout.damage) {
            song_.layout.damage = std::move(error);
        }
        ++song_.layout.damageCount;
    }

    void ReadTrack(const std::uint8_t* p, const std::uint8_t* end, bool first);
    void MetaEvent(const smf::Event& event, bool first);
    // `whole`: the packet is all there, not cut off by the track's end.
    void SysExPacket(std::uint8_t status, xg::ByteView packet, std::int64_t tick, bool whole);
    void CloseSysEx(bool complete, std::int64_t tick);
    // The frames of the display messages (display::FramesOfSong), in the
    // format most of them are in.
    void BuildAnimation();

    xg::ByteView file_;
    MidiSong song_;
    std::vector<TempoChange> tempoChanges_;
    std::vector<DisplayEvent> events_;
    int displayMessages_ = 0;
    bool tempoOverflow_ = false;
    SysExMessage sysEx_;
};

void SongReader::ReadTrack(const std::uint8_t* p, const std::uint8_t* const end, bool first) {
    smf::TrackReader track(p, end);
    smf::Event event;
    // Next stops at the end of track event, at the chunk's end, or at the first fault, which is
    // reported below.
    while (track.Next(event)) {
        switch (event.type) {
        case smf::EventType::Channel:
            ++song_.layout.otherEvents;
            // A channel message between packets ends the message being put together; as it has no
            // F7, a display message ends as Cut.
            if (sysEx_.Open()) {
                CloseSysEx(false, event.tick); // it cuts off the message being sent
            }
            break;
        case smf::EventType::Meta:
            MetaEvent(event, first);
            break;
        case smf::EventType::SysEx:
        case smf::EventType::Escape:
            // What there is of a cut one goes out, and ends cut.
            SysExPacket(event.status, event.data, event.tick, event.whole);
            break;
        }
    }
    switch (track.Fault()) {
    case smf::TrackFault::None:
        break;
    case smf::TrackFault::BadVariableLength:
        Damage(Problem::BadVariableLength, track.FaultAt());
        break;
    case smf::TrackFault::EventPastTrackEnd:
        Damage(Problem::EventPastTrackEnd, track.FaultAt());
        break;
    case smf::TrackFault::NoRunningStatus:
        Damage(Problem::NoRunningStatus, track.FaultAt(), track.FaultByte());
        break;
    case smf::TrackFault::UnexpectedStatus:
        Damage(Problem::UnexpectedStatus, track.FaultAt(), track.FaultByte());
        break;
    }
    // A message still open when the track ends never got its F7; it is closed cut, at the track's
    // last tick.
    if (sysEx_.Open()) {
        CloseSysEx(false, track.Tick());
    }
    // The song's length is that of its longest track, whichever it is.
    song_.layout.lastTick = std::max(song_.layout.lastTick, track.Tick());
}

void SongReader::MetaEvent(const smf::Event& event, bool first) {
    const std::uint8_t type = event.metaType;
    const std::uint8_t* const p = event.data.data();
    const std::size_t length = event.data.size();
    if (type != smf::kSetTempo && type != smf::kTimeSignature && type != smf::kTrackName) {
        ++song_.layout.otherEvents;
    }
    // Tempo only from the first track: three bytes of microseconds a quarter note, such as 07 A1
    // 20, which is 500,000, tempo 120. A tempo of 0 is dropped.
    if (first && type == smf::kSetTempo && length >= 3) {
        const std::uint32_t tempo =
            (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
        if (tempo > 0) {
            // Past the limit, changes are dropped and the flag makes Read report
            // TooManyTempoChanges; time signatures share that flag.
            if (tempoChanges_.size() < static_cast<std::size_t>(kMaxTempoChanges)) {
                tempoChanges_.push_back(TempoChange{event.tick, tempo});
            } else {
                tempoOverflow_ = true;
            }
        }
    } else if (first && type == smf::kTimeSignature && length >= 4) {
        auto& signatures = song_.layout.timeSignatures;
        if (signatures.size() < static_cast<std::size_t>(kMaxTempoChanges)) {
            signatures.push_back(TimeSignature{event.tick, p[0], p[1], p[2], p[3]});
        } else {
            tempoOverflow_ = true;
        }
    }
}

void SongReader::SysExPacket(std::uint8_t status, xg::ByteView packet, std::int64_t tick,
                             bool whole) {
    // A packet cut off by the track's end cannot finish a message, even when its last byte is F7.
    const bool endsMessage = whole && !packet.empty() && packet.back() == xg::kEndOfSysEx;
    // F0 is the event's status, not part of its data, so it is put in front again: Close then
    // finds the maker at bytes_[1].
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
        // An escape packet carries its own F0, so nothing goes in front.
        sysEx_.Start();
    }
    // With a message open, an F7 packet goes on with it, and the one ending in F7 gives the
    // message its tick.
    sysEx_.Append(packet);
    if (endsMessage) {
        CloseSysEx(true, tick);
    }
}

void SongReader::CloseSysEx(bool complete, std::int64_t tick) {
    const std::optional<display::DisplayMessageReading> reading = sysEx_.Close(complete);
    // Other system exclusive messages count with the song's other events.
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
    // Both counts include messages past the limit, so they tell how many the song really holds.
    ++(reading->format == display::DisplayFormat::Xg ? display.xgMessages : display.gsMessages);
    // Counting goes on after the limit, but no more events are kept; BuildAnimation then drops
    // those kept.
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

// Runs once, after all tracks: it needs the tempo map and length that Read builds from them.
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
    std::vector<display::SongDisplayMessage> messages;
    messages.reserve(events_.size());
    for (DisplayEvent& event : events_) {
        display::SongDisplayMessage message;
        message.time = tempo.TimeAt(event.tick);
        if (event.isPicture) {
            message.picture = std::move(event.picture);
        } else {
            message.letters = std::move(event.letters);
        }
        messages.push_back(std::move(message));
    }
    events_.clear();
    // The format is the one most messages are in; a tie, such as 3 GS and 3 XG, goes to XG.
    display::SongFrames frames =
        display::FramesOfSong(std::move(messages), song_.layout.length,
                              display.gsMessages > display.xgMessages ? display::DisplayFormat::Gs
                                                                      : display::DisplayFormat::Xg);
    display.animation = std::move(frames.animation);
    display.start = frames.start;
    display.cutAt = frames.cutAt;
    display.framesCut = frames.framesCut;
}

Result<MidiSong> SongReader::Read() {
    const std::uint8_t* const data = file_.data();
    const std::size_t size = file_.size();
    smf::HeaderFault fault = smf::HeaderFault::None;
    const smf::Header header = smf::ReadHeader(file_, fault);
    // A fault in the header ends reading with no song at all.
    switch (fault) {
    case smf::HeaderFault::None:
        break;
    case smf::HeaderFault::Empty:
        return Failure(Problem::Empty);
    case smf::HeaderFault::NoHeader:
        return FaultAt(Problem::NotAMidiFile, 0);
    case smf::HeaderFault::BadLength:
        return FaultAt(Problem::NotAMidiFile, 4);
    }
    SongLayout& layout = song_.layout;
    layout.headerLength = header.length;
    layout.format = header.format;
    layout.declaredTracks = header.tracks;
    layout.division = header.division;
    // The format is the two bytes at offset 8 of the file, the division those at 12; a set top bit
    // of the division means SMPTE time.
    if (layout.format > 1) {
        return FaultAt(Problem::UnsupportedMidiFormat, 8, layout.format);
    }
    if ((layout.division & 0x8000) != 0) {
        return FaultAt(Problem::SmpteTimeDivision, 12);
    }
    if (layout.division == 0) {
        return FaultAt(Problem::NotAMidiFile, 12);
    }

    // The first chunk starts after the 8-byte head of the header chunk and its data, 14 bytes into
    // a file whose header holds 6.
    std::size_t at = smf::kChunkHeadLength + static_cast<std::size_t>(header.length);
    int tracks = 0;
    // Only track chunks count toward the header's number; other chunks are kept in `chunks` and
    // count only toward kMaxSongChunks.
    while (tracks < layout.declaredTracks) {
        if (size - at < smf::kChunkHeadLength) {
            // Fewer tracks than the header says: the file ends, or what is
            // left cannot be a chunk.
            Damage(Problem::MissingTracks, data + at);
            break;
        }
        if (layout.chunks.size() >= static_cast<std::size_t>(kMaxSongChunks)) {
            Damage(Problem::TooManyChunks, data + at);
            break;
        }
        const SmfChunk chunk = smf::ChunkAt(file_, at);
        const auto start = static_cast<std::size_t>(chunk.Start());
        // A chunk longer than the file is read up to the end of the file, then reading stops.
        const std::size_t end =
            chunk.complete ? start + static_cast<std::size_t>(chunk.length) : size;
        layout.chunks.push_back(chunk);
        if (chunk.IsTrack()) {
            // The first track chunk, whatever chunks come before it, is the one whose tempo and
            // time signatures are kept.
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

    // Built only now that every track has been read, so every tick is timed by the first track's
    // tempo changes.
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
    // The size limit is checked while reading, and its error is given as MidiFileTooLarge.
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
    // Both checks come after a whole read, so a damaged song still opens when it gives frames.
    if (song.value().display.tooManyMessages) {
        return Failure(Problem::TooManyDisplayMessages);
    }
    if (song.value().display.animation.frames.empty()) {
        return Failure(Problem::NoDisplayMessage);
    }
    return song;
}

// The name alone decides for the listed suffixes without touching the file; otherwise only a file
// that CheckFileToRead finds no fault with is opened and its first four bytes compared.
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

} // namespace files
