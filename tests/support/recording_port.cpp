// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_port.h"

#include <algorithm>

namespace testing {

// Every call is appended in the order it was made. When a clock is set, its time is stamped into
// `when`; otherwise `when` stays empty.
void RecordingPort::Record(Call call) {
    if (clock) {
        call.when = clock->Now();
    }
    calls.push_back(std::move(call));
}

bool RecordingPort::Open(xg::DeviceNumber device) {
    // The open is recorded before any check, so an open that fails still shows in Trace() as "open
    // n".
    Record({Call::Kind::Open, device, {}});
    if (!midiSystem) {
        error_ = {xg::PortError::Kind::NoMidiSystem, QStringLiteral("no MIDI system")};
        return false;
    }
    // The mapper number counts as listed only while mapperWorks. Any other number counts when it
    // indexes names: with the two default names, devices 0 and 1 are listed, and 2 or -1 are not.
    const bool listed =
        device == xg::kMidiMapper ? mapperWorks : device >= 0 && device < names.size();
    if (!listed || std::find(failing.begin(), failing.end(), device) != failing.end()) {
        error_ = {xg::PortError::Kind::NoSuchDevice, QStringLiteral("no such device")};
        return false;
    }
    return true;
}

bool RecordingPort::Send(xg::ByteView bytes) {
    Record({Call::Kind::Send, 0, xg::Bytes(bytes.begin(), bytes.end())});
    return SendRecorded();
}

bool RecordingPort::SendAt(xg::ByteView bytes, xg::PortTime at) {
    Record({Call::Kind::Send, 0, xg::Bytes(bytes.begin(), bytes.end()), at});
    return SendRecorded();
}

// onSend runs after Record and before the failure check. A hook therefore finds the message
// already in calls, even when this send then reports sendError.
bool RecordingPort::SendRecorded() {
    if (onSend) {
        onSend();
    }
    if (sendFails) {
        error_ = sendError;
        return false;
    }
    return true;
}

void RecordingPort::Close() {
    Record({Call::Kind::Close, 0, {}});
}

bool RecordingPort::Drain() {
    Record({Call::Kind::Drain, 0, {}});
    // The drain stays in calls even when it reports the time-out, so a test sees that it was
    // attempted.
    if (drainFails) {
        error_ = {xg::PortError::Kind::NoAnswer, QStringLiteral("time-out")};
        return false;
    }
    return true;
}

std::vector<xg::Bytes> RecordingPort::Sent() const {
    std::vector<xg::Bytes> sent;
    for (const Call& call : calls) {
        if (call.kind == Call::Kind::Send) {
            sent.push_back(call.bytes);
        }
    }
    return sent;
}

QStringList RecordingPort::Trace() const {
    QStringList trace;
    for (const Call& call : calls) {
        switch (call.kind) {
        case Call::Kind::Open:
            trace << QStringLiteral("open %1").arg(call.device);
            break;
        case Call::Kind::Send: {
            QStringList hex;
            for (const std::uint8_t b : call.bytes) {
                // Each byte becomes two upper-case hex digits padded with zero: 0xF0 gives "F0"
                // and 0x07 gives "07".
                hex << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            }
            trace << QStringLiteral("send ") + hex.join(QLatin1Char(' '));
            break;
        }
        case Call::Kind::Close:
            trace << QStringLiteral("close");
            break;
        case Call::Kind::Drain:
            trace << QStringLiteral("drain");
            break;
        }
    }
    return trace;
}

} // namespace testing
