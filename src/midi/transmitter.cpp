// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/transmitter.h"

#include "diagnostic.h"
#include "midi/device_names.h"
#include "midi/echo_text.h"

namespace xg {

namespace {

QString DeviceLabel(DeviceNumber device, const QString& name) {
    if (device == kMidiMapper) {
        return QStringLiteral("-1 (%1)").arg(QLatin1String(kMapperPortName));
    }
    return name.isEmpty() ? QString::number(device)
                          : QStringLiteral("%1 (\"%2\")").arg(QString::number(device), name);
}

} // namespace

Transmitter::Transmitter(OutputPort& port) : port_(port), diagnostic_(program::WriteDiagnostic) {}

SendResult Transmitter::SendBytes(ByteView buffer) {
    if (buffer.empty()) {
        return SendResult::Failed;
    }
    // The caller's buffer may be re-dimensioned by a handler that runs while
    // the device is open, so every send works on its own copy.
    Bytes bytes(buffer.begin(), buffer.end());
    if (busy_) {
        pending_.push_back({std::move(bytes), DeviceId});
        return SendResult::Queued;
    }

    busy_ = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{busy_};

    const bool sent = RunDeviceSequence(bytes, DeviceId);
    while (!pending_.empty()) {
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        RunDeviceSequence(next.bytes, next.device);
    }
    return sent ? SendResult::Sent : SendResult::Failed;
}

bool Transmitter::RunDeviceSequence(const Bytes& bytes, const DeviceChoice& choice) {
    // A named device is found by its name in the list of this moment, or
    // not at all: never another device in its place.
    const std::optional<DeviceNumber> found =
        choice.IsNamed() ? ResolveDevice(choice, StableDeviceNames(port_)) : choice.Number();
    if (!found) {
        Report(QStringLiteral("the MIDI output device \"%1\" is not connected").arg(choice.Name()));
        return false;
    }
    const DeviceNumber device = *found;
    if (!port_.Open(device)) {
        Report(QStringLiteral("cannot open MIDI output device %1: %2")
                   .arg(DeviceLabel(device, choice.Name()), port_.LastError()));
        return false;
    }
    const bool sent = port_.Send(bytes);
    // Read now: the pause and the close may overwrite it.
    const QString error = sent ? QString() : port_.LastError();
    if (pump_) {
        // A copy: what runs during the pause may replace the pump itself.
        const EventPump pump = pump_;
        pump();
    }
    port_.Close();
    if (!sent) {
        // The echo keeps its text: it only ever shows what went out.
        Report(QStringLiteral("cannot send to MIDI output device %1: %2")
                   .arg(DeviceLabel(device, choice.Name()), error));
        return false;
    }
    if (echo_) {
        echo_(EchoText(bytes));
    }
    if (sent_) {
        sent_(bytes);
    }
    return true;
}

void Transmitter::Report(const QString& what) const {
    if (diagnostic_) {
        diagnostic_(what);
    }
}

} // namespace xg
