// SPDX-License-Identifier: GPL-3.0-or-later
#include "alsa_tools.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>

#include <alsa/asoundlib.h>

#include <csignal>
#include <map>

namespace alsavm {

namespace {

// One client of /proc/asound/seq/clients.
struct Client {
    // The text between the quotes on the client's "Client N :" line.
    QString name;
    // Per port: its name and the addresses it sends to and gets from.
    struct Port {
        QString name;
        QStringList connectingTo;
        QStringList connectedFrom;
    };
    // Keyed by port number, so iteration goes from the lowest port up.
    std::map<int, Port> ports;
};

// Reads the lines in order. A Client line makes that client current, and an indented Port line
// makes that port current within it. A "Connecting To:" or "Connected From:" line adds every
// client:port address on it to the current port. A port line before any client line is skipped,
// and so are connection lines before any port line. A client number seen twice reuses its entry.
std::map<int, Client> ParseClients(const QString& text) {
    static const QRegularExpression clientLine(
        QStringLiteral(R"re(^Client\s+(\d+)\s*:\s*"(.*)")re"));
    static const QRegularExpression portLine(
        QStringLiteral(R"re(^\s+Port\s+(\d+)\s*:\s*"(.*)")re"));
    // Finds each address on a connection line: "Connecting To: 14:0, 20:0" yields 14:0 and 20:0.
    static const QRegularExpression address(QStringLiteral(R"re((\d+:\d+))re"));
    std::map<int, Client> clients;
    Client* client = nullptr;
    Client::Port* port = nullptr;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (const auto m = clientLine.match(line); m.hasMatch()) {
            client = &clients[m.captured(1).toInt()];
            client->name = m.captured(2);
            // A new client ends the previous port, so the connection lines that follow cannot land
            // on an earlier client's port.
            port = nullptr;
        } else if (const auto p = portLine.match(line); p.hasMatch() && client) {
            port = &client->ports[p.captured(1).toInt()];
            port->name = p.captured(2);
        } else if (port && (line.contains(QStringLiteral("Connecting To:")) ||
                            line.contains(QStringLiteral("Connected From:")))) {
            // The heading is checked again because the branch above accepts either one.
            QStringList& list = line.contains(QStringLiteral("Connecting To:"))
                                    ? port->connectingTo
                                    : port->connectedFrom;
            auto it = address.globalMatch(line);
            while (it.hasNext()) {
                list << it.next().captured(1);
            }
        }
    }
    return clients;
}

// The clients of that name; with `withPorts`, only those that have made
// their ports (a client shows up before its ports do).
QSet<int> ClientsNamed(const QString& name, bool withPorts = false) {
    QSet<int> ids;
    for (const auto& [id, client] : ParseClients(SequencerClients())) {
        if (client.name == name && (!withPorts || !client.ports.empty())) {
            ids.insert(id);
        }
    }
    return ids;
}

// Checks before the first sleep, so a condition already true returns at once. It sleeps 20 ms
// between checks and returns false once patience has run out.
template <typename Ready> bool PollUntil(std::chrono::milliseconds patience, Ready ready) {
    const QDeadlineTimer deadline(patience);
    while (!ready()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void EndProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
    // SIGCONT went first because a process stopped by Pause would not act on SIGTERM. It gets five
    // seconds to end, then is killed and given five more.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The receiver's standard output goes to a file that the test reads as it
// grows: a pipe that the test, busy sending, did not empty would stop the
// receiver from reading the sequencer.
void OpenCapture(QProcess& process, QTemporaryFile& file, QFile& reader) {
    // Opening creates the temporary file and gives it the name that the process and the reader
    // both use.
    file.open();
    process.setStandardOutputFile(file.fileName());
    reader.setFileName(file.fileName());
    // Unbuffered, so each readAll returns what the process has written since the last read.
    reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

QString HexByte(std::uint8_t b) {
    // Two upper-case hex digits, so 0x0a gives "0A".
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Returns an empty string on success and a message otherwise. Standard error is merged into the
// output, so both the message and *output include it. A tool still running after 30 seconds is
// killed.
QString RunTool(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
    }
    // Read only after the process has ended, so it holds everything the tool printed.
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output) {
        *output = text;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("%1 %2 failed (%3): %4")
            .arg(program, arguments.join(QLatin1Char(' ')))
            .arg(process.exitCode())
            .arg(text.trimmed());
    }
    return {};
}

QString LoadModule(const QString& module, const QStringList& parameters) {
    return RunTool(QStringLiteral("modprobe"), QStringList{module} + parameters);
}

QString UnloadModule(const QString& module) {
    return RunTool(QStringLiteral("modprobe"), {QStringLiteral("-r"), module});
}

// Returns empty when the file cannot be opened, and then every parser here finds no clients.
QString SequencerClients() {
    QFile file(QStringLiteral("/proc/asound/seq/clients"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A proc file: read to the end, its size says nothing.
    return QString::fromUtf8(file.readAll());
}

bool WaitForConnection(const QString& from, const QString& to, std::chrono::milliseconds patience) {
    return PollUntil(patience, [&] { return IsConnected(from, to); });
}

// Both arguments are client:port text. Only the sending port's "Connecting To" list is searched,
// for an exact textual match. A missing port part reads as 0, so "14" means 14:0.
bool IsConnected(const QString& from, const QString& to) {
    const QStringList parts = from.split(QLatin1Char(':'));
    const auto clients = ParseClients(SequencerClients());
    const auto client = clients.find(parts.value(0).toInt());
    if (client == clients.end()) {
        return false;
    }
    const auto port = client->second.ports.find(parts.value(1).toInt());
    return port != client->second.ports.end() && port->second.connectingTo.contains(to);
}

// Returns "client:port" for the lowest-numbered client with that name that has a port with that
// name. Returns empty if there is none.
QString PortAddress(const QString& client, const QString& port) {
    for (const auto& [id, info] : ParseClients(SequencerClients())) {
        if (info.name != client) {
            continue;
        }
        for (const auto& [number, portInfo] : info.ports) {
            if (portInfo.name == port) {
                return QStringLiteral("%1:%2").arg(id).arg(number);
            }
        }
    }
    return {};
}

// Takes the lowest-numbered port of the first client bearing the card's virtual MIDI name. A
// client without ports yet does not count.
QString VirmidiAddress(int card) {
    const QString name = QStringLiteral("Virtual Raw MIDI %1-0").arg(card);
    for (const auto& [id, client] : ParseClients(SequencerClients())) {
        if (client.name == name && !client.ports.empty()) {
            return QStringLiteral("%1:%2").arg(id).arg(client.ports.begin()->first);
        }
    }
    return {};
}

// Matches card lines by the id in square brackets, with trailing spaces excluded from the capture.
// Returns -1 when the id is absent or the file is unreadable.
int CardNumber(const QString& id) {
    QFile file(QStringLiteral("/proc/asound/cards"));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    static const QRegularExpression cardLine(QStringLiteral(R"re(^\s*(\d+)\s+\[(\S+)\s*\]:)re"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (const auto m = cardLine.match(line); m.hasMatch() && m.captured(2) == id) {
            return m.captured(1).toInt();
        }
    }
    return -1;
}

// Builds the lines aseqdump would print for a byte stream, for the kinds handled here. Data bytes
// past the end read as 0. A byte below 0x80 where a status is expected yields one "no aseqdump
// text" line, and the walk moves on one byte.
QStringList SeqDumpEvents(const xg::Bytes& bytes) {
    QStringList events;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t status = bytes[i];
        const int channel = status & 0x0F;
        auto data = [&](std::size_t k) { return k < bytes.size() ? bytes[k] : 0; };
        if (status == 0xF0) {
            QStringList hex;
            // A system exclusive message runs to its F7 inclusive, or to the end of the bytes.
            while (i < bytes.size()) {
                hex << HexByte(bytes[i]);
                if (bytes[i++] == 0xF7) {
                    break;
                }
            }
            events << QStringLiteral("System exclusive ") + hex.join(QLatin1Char(' '));
        } else if (status == 0xFA || status == 0xFB || status == 0xFC) {
            events << (status == 0xFA   ? QStringLiteral("Start")
                       : status == 0xFB ? QStringLiteral("Continue")
                                        : QStringLiteral("Stop"));
            i += 1;
        } else if ((status & 0xF0) == 0xB0) {
            events << QStringLiteral("Control change %1, controller %2, value %3")
                          .arg(channel)
                          .arg(data(i + 1))
                          .arg(data(i + 2));
            i += 3;
        } else if ((status & 0xF0) == 0x90 && data(i + 2) != 0) {
            events << QStringLiteral("Note on %1, note %2, velocity %3")
                          .arg(channel)
                          .arg(data(i + 1))
                          .arg(data(i + 2));
            i += 3;
        } else if ((status & 0xF0) == 0x90) {
            // aseqdump names a note on with velocity 0 what it means.
            events << QStringLiteral("Note off %1, note %2").arg(channel).arg(data(i + 1));
            i += 3;
        } else {
            events << QStringLiteral("(no aseqdump text known for %1)").arg(HexByte(status));
            i += 1;
        }
    }
    return events;
}

// Notes the aseqdump clients that exist beforehand, so a new one can be told apart from others of
// the same name. After up to 10 seconds, address_ stays empty unless exactly one new client with
// ports has appeared. It also stays empty if the process ended first.
SeqDump::SeqDump(const QString& source) : source_(source) {
    const QSet<int> before = ClientsNamed(QStringLiteral("aseqdump"));
    OpenCapture(process_, output_, reader_);
    QStringList arguments;
    if (!source.isEmpty()) {
        arguments << QStringLiteral("-p") << source;
    }
    process_.start(QStringLiteral("aseqdump"), arguments);
    process_.waitForStarted(10000);
    // Its client is the one that was not there before, once it has its port.
    PollUntil(std::chrono::milliseconds(10000), [&] {
        const QSet<int> now = ClientsNamed(QStringLiteral("aseqdump"), true) - before;
        if (now.size() == 1) {
            // aseqdump's receiving port is taken to be port 0 of its client.
            address_ = QStringLiteral("%1:0").arg(*now.begin());
            return true;
        }
        return process_.state() == QProcess::NotRunning;
    });
}

SeqDump::~SeqDump() {
    Stop();
}

// Returns an empty string when ready. With a source given, it also waits until the source port's
// "Connecting To" list names aseqdump's address.
QString SeqDump::WaitUntilReady(std::chrono::milliseconds patience) {
    if (address_.isEmpty()) {
        return QStringLiteral("aseqdump's client did not show up: ") +
               QString::fromLocal8Bit(process_.readAllStandardError());
    }
    if (!source_.isEmpty() && !WaitForConnection(source_, address_, patience)) {
        return QStringLiteral("aseqdump did not subscribe to %1:\n%2")
            .arg(source_, SequencerClients());
    }
    return {};
}

// Appends the new output and takes off each complete line. A partial last line waits in pending_
// for the next call. Only lines that begin with a client:port address count as events.
void SeqDump::Read() {
    static const QRegularExpression eventLine(QStringLiteral(R"re(^\s*\d+:\d+\s+(.*)$)re"));
    pending_ += reader_.readAll();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(pending_.left(end));
        pending_.remove(0, end + 1);
        const auto m = eventLine.match(line);
        // The sequencer tells a port of every connection made to it.
        if (m.hasMatch() && !m.captured(1).startsWith(QStringLiteral("Port subscribed")) &&
            !m.captured(1).startsWith(QStringLiteral("Port unsubscribed"))) {
            // simplified collapses aseqdump's column spacing into single spaces, so the lines can
            // be compared with the ones SeqDumpEvents builds.
            events_ << m.captured(1).simplified();
        }
    }
}

// Sleeps 10 ms before every read, so even a count of 0 waits once. Returns every event collected
// so far, not only new ones, and stops early once aseqdump has exited.
QStringList SeqDump::Collect(qsizetype count, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    for (;;) {
        QThread::msleep(10);
        Read();
        if (events_.size() >= count || deadline.hasExpired() ||
            process_.state() == QProcess::NotRunning) {
            return events_;
        }
    }
}

// After count events, keeps listening for 300 ms for one more, so an unexpected extra event shows
// up in the result.
QStringList SeqDump::CollectAndLinger(qsizetype count, std::chrono::milliseconds patience) {
    Collect(count, patience);
    return Collect(count + 1, std::chrono::milliseconds(300));
}

// The "Alloc failures" figure of aseqdump's client in the proc file, or -1 when it cannot be
// found.
int SeqDump::QueueOverflows() const {
    return InputPool(QStringLiteral("Alloc failures"));
}

// Looks only at the lines between aseqdump's own "Client N :" line and the next Client line, and
// returns the first "field : number" found there. Both sides are simplified, so spacing
// differences do not matter.
int SeqDump::InputPool(const QString& field) const {
    const QRegularExpression value(QRegularExpression::escape(field) +
                                   QStringLiteral(R"re(\s*:\s*(\d+))re"));
    // The client number is the part of address_ before the colon, so "128:0" looks for "Client 128
    // :".
    const QString client =
        QStringLiteral("Client %1 :").arg(address_.section(QLatin1Char(':'), 0, 0));
    bool inClient = false;
    for (const QString& line : SequencerClients().split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Client "))) {
            inClient = line.simplified().startsWith(client.simplified());
        } else if (inClient) {
            if (const auto m = value.match(line); m.hasMatch()) {
                return m.captured(1).toInt();
            }
        }
    }
    return -1;
}

void SeqDump::Stop() {
    EndProcess(process_);
}

// A stopped aseqdump reads nothing until Resume, or until EndProcess sends SIGCONT.
void SeqDump::Pause() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

void SeqDump::Resume() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

// card_ is used later to find the card's virtual port and its proc file.
RawMidiIn::RawMidiIn(int card) : card_(card) {
    OpenCapture(process_, output_, reader_);
    // -d: every byte as hexadecimal on standard output, as it comes.
    process_.start(
        QStringLiteral("amidi"),
        {QStringLiteral("-p"), QStringLiteral("hw:%1,0").arg(card), QStringLiteral("-d")});
    process_.waitForStarted(10000);
}

// Every character other than a hex digit is skipped, and digits are paired high first, so "F0 7D"
// gives 0xF0 and 0x7D. half_ keeps a lone digit across calls when a read ends in the middle of a
// byte.
void RawMidiIn::Read() {
    for (const char c : reader_.readAll()) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            continue;
        }
        if (half_ < 0) {
            half_ = digit;
        } else {
            received_ += static_cast<char>(half_ * 16 + digit);
            half_ = -1;
        }
    }
}

RawMidiIn::~RawMidiIn() {
    Stop();
}

// Sends probes until one has come through amidi, then reads until the input is quiet, and then
// accepts only whole probes. Clears received_ afterwards, so tests start from no bytes.
QString RawMidiIn::WaitUntilReady(std::chrono::milliseconds patience) {
    const QString port = VirmidiAddress(card_);
    if (port.isEmpty()) {
        return QStringLiteral("card %1 has no virtual MIDI port").arg(card_);
    }
    // A non-commercial system exclusive message nobody else sends.
    const xg::Bytes probe{0xF0, 0x7D, 0x5A, 0x7F, 0xF7};
    const QByteArray probeBytes = ToByteArray(probe);
    const QDeadlineTimer deadline(patience);
    while (!received_.contains(probeBytes)) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
            return QStringLiteral("amidi on hw:%1,0 did not receive: %2")
                .arg(card_)
                .arg(QString::fromLocal8Bit(process_.readAllStandardError()));
        }
        if (!SendConnected(port, probe)) {
            return QStringLiteral("cannot send a probe to ") + port;
        }
        // Waits up to 100 ms for at least one more byte before probing again.
        Collect(received_.size() + 1, std::chrono::milliseconds(100));
    }
    // A probe sent before amidi began to read is lost, the others are in
    // the card's buffer once their send returned: read until all is quiet.
    for (qsizetype before = -1; before != received_.size();) {
        // Repeats 300 ms reads until one adds no byte.
        before = received_.size();
        Collect(before + 1, std::chrono::milliseconds(300));
    }
    // Two probes, for example, must give 10 bytes in which the probe occurs twice. Anything else
    // means a probe came through cut or mixed with other bytes.
    if (received_.size() % probeBytes.size() != 0 ||
        received_.count(probeBytes) * probeBytes.size() != received_.size()) {
        return QStringLiteral("the probes arrived as %1").arg(Hex(received_));
    }
    received_.clear();
    return {};
}

// Returns everything received so far with running status written out. count is measured in those
// rewritten bytes, which is why the size can exceed received_.
QByteArray RawMidiIn::Collect(qsizetype count, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    for (;;) {
        QThread::msleep(10);
        Read();
        const QByteArray stream = WithRunningStatusWritten(received_);
        if (stream.size() >= count || deadline.hasExpired() ||
            process_.state() == QProcess::NotRunning) {
            return stream;
        }
    }
}

QByteArray RawMidiIn::CollectAndLinger(qsizetype count, std::chrono::milliseconds patience) {
    Collect(count, patience);
    return Collect(count + 1, std::chrono::milliseconds(300));
}

// Adds up every "Overruns" figure in the card's midi0 proc file. Returns 0 when the file cannot be
// opened.
int RawMidiIn::Overruns() const {
    QFile file(QStringLiteral("/proc/asound/card%1/midi0").arg(card_));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    static const QRegularExpression overruns(QStringLiteral(R"re(Overruns\s*:\s*(\d+))re"));
    int sum = 0;
    auto it = overruns.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) {
        sum += it.next().captured(1).toInt();
    }
    return sum;
}

void RawMidiIn::Stop() {
    EndProcess(process_);
}

// Opens a new sequencer client for each call, connects its own port to the address, and sends the
// bytes as direct events to its subscribers. Returns false if any step fails. Closing the client
// ends the connection.
bool SendConnected(const QString& address, const xg::Bytes& bytes) {
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
        return false;
    }
    snd_seq_set_client_name(seq, "zunovar-test-probe");
    snd_seq_addr_t dest{};
    snd_midi_event_t* encoder = nullptr;
    const int port = snd_seq_create_simple_port(seq, "probe", SND_SEQ_PORT_CAP_READ,
                                                SND_SEQ_PORT_TYPE_APPLICATION);
    // Kernel ports such as a virtual card's take events only while someone
    // is connected to them.
    bool ok = port >= 0 && snd_seq_parse_address(seq, &dest, address.toUtf8().constData()) == 0 &&
              snd_seq_connect_to(seq, port, dest.client, dest.port) == 0 &&
              snd_midi_event_new(bytes.size(), &encoder) == 0;
    // The encoder was made with room for the whole message, so a system exclusive message fits in
    // one event.
    std::size_t offset = 0;
    while (ok && offset < bytes.size()) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // The encoder consumes bytes until an event is complete. An incomplete event leaves type
        // NONE, and the loop feeds it the next bytes.
        const long used = snd_midi_event_encode(encoder, bytes.data() + offset,
                                                static_cast<long>(bytes.size() - offset), &event);
        if (used <= 0) {
            ok = false;
            break;
        }
        offset += static_cast<std::size_t>(used);
        if (event.type == SND_SEQ_EVENT_NONE) {
            continue;
        }
        snd_seq_ev_set_source(&event, static_cast<unsigned char>(port));
        snd_seq_ev_set_subs(&event);
        // Direct events are delivered at once, not through a queue.
        snd_seq_ev_set_direct(&event);
        ok = snd_seq_event_output_direct(seq, &event) >= 0;
    }
    if (encoder) {
        snd_midi_event_free(encoder);
    }
    snd_seq_close(seq);
    return ok;
}

// Restores the status bytes that running status leaves out: 90 3C 40 3E 40 becomes 90 3C 40 90 3E
// 40. Real-time bytes pass through anywhere without ending the status. F0 to F7 end it, so data
// after them passes unchanged.
QByteArray WithRunningStatusWritten(const QByteArray& stream) {
    QByteArray out;
    std::uint8_t running = 0;
    bool statusDue = true; // a data byte here continues the running status
    int dataLeft = 0;
    for (const char c : stream) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0xF8) { // real time: anywhere, changes nothing
            out += c;
            continue;
        }
        if (b >= 0xF0) { // system common and exclusive end a running status
            running = 0;
            statusDue = b != 0xF0;
            out += c;
            continue;
        }
        if (b >= 0x80) {
            running = b;
            // Program change (Cx) and channel pressure (Dx) have one data byte, and the other
            // channel messages have two.
            dataLeft = (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
            statusDue = false;
            out += c;
            continue;
        }
        if (statusDue && running != 0) {
            out += static_cast<char>(running);
            dataLeft = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 1 : 2;
            statusDue = false;
        }
        out += c;
        // After a message's last data byte, the next data byte begins a new message under the same
        // status.
        if (running != 0 && --dataLeft == 0) {
            statusDue = true;
        }
    }
    return out;
}

QByteArray ToByteArray(const xg::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

QByteArray Joined(const std::vector<xg::Bytes>& messages) {
    QByteArray all;
    for (const xg::Bytes& bytes : messages) {
        all += ToByteArray(bytes);
    }
    return all;
}

// Returns empty when the lists are equal. Otherwise gives the index of the first mismatch, or the
// shorter length, and up to three entries from there on each side.
QString FirstDifference(const QStringList& got, const QStringList& expected) {
    qsizetype i = 0;
    while (i < got.size() && i < expected.size() && got.at(i) == expected.at(i)) {
        ++i;
    }
    if (i == got.size() && i == expected.size()) {
        return {};
    }
    return QStringLiteral("%1 events, %2 expected; first difference at %3: got [%4], expected [%5]")
        .arg(got.size())
        .arg(expected.size())
        .arg(i)
        .arg(got.mid(i, 3).join(QStringLiteral(" | ")),
             expected.mid(i, 3).join(QStringLiteral(" | ")));
}

QString FirstDifference(const QByteArray& got, const QByteArray& expected) {
    qsizetype i = 0;
    while (i < got.size() && i < expected.size() && got.at(i) == expected.at(i)) {
        ++i;
    }
    if (i == got.size() && i == expected.size()) {
        return {};
    }
    // Shows from eight bytes before the difference, up to 24 bytes in all.
    const qsizetype from = std::max<qsizetype>(0, i - 8);
    return QStringLiteral(
               "%1 bytes, %2 expected; first difference at %3: got ...%4, expected ...%5")
        .arg(got.size())
        .arg(expected.size())
        .arg(i)
        .arg(Hex(got.mid(from, 24)), Hex(expected.mid(from, 24)));
}

// Space-separated upper-case pairs, such as "F0 7D F7", or empty for no bytes.
QString Hex(const QByteArray& bytes) {
    QStringList hex;
    for (const char c : bytes) {
        hex << HexByte(static_cast<std::uint8_t>(c));
    }
    return hex.join(QLatin1Char(' '));
}

} // namespace alsavm
