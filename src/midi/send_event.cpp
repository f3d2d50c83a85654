// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/send_event.h"

#include "midi/device_names.h"

#include <QCoreApplication>

namespace xg {

namespace {

// Appends the cause's kind in parentheses, as "text (cause)"; when PortErrorText gives an empty
// string (PortError::Kind::None), the text stands alone.
QString WithCause(const QString& text, PortError::Kind cause) {
    const QString because = PortErrorText(cause);
    return because.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, because);
}

} // namespace

// NoMidiSystem shares the CannotOpen wording. Opening and sending failures carry the MIDI system's
// own words (cause.words), not its kind. NotConnected has no cause and quotes the device name.
QString DiagnosticText(const SendFailure& failure) {
    switch (failure.kind) {
    case SendFailure::Kind::NotConnected:
        return QStringLiteral("the MIDI output device \"%1\" is not connected").arg(failure.device);
    case SendFailure::Kind::NoMidiSystem:
    case SendFailure::Kind::CannotOpen:
        return QStringLiteral("cannot open MIDI output device %1: %2")
            .arg(failure.device, failure.cause.words);
    case SendFailure::Kind::CannotSend:
        return QStringLiteral("cannot send to MIDI output device %1: %2")
            .arg(failure.device, failure.cause.words);
    }
    // Reached only for a value outside the listed kinds; the switch itself returns for each of
    // them.
    return {};
}

// Unlike DiagnosticText, the cause is given only by its kind, through WithCause. The system's
// words never appear here.
QString ReasonText(const SendFailure& failure) {
    switch (failure.kind) {
    case SendFailure::Kind::NoMidiSystem:
        return QCoreApplication::translate(
            "xg::SendEvent",
            "MIDI システムがありません (ALSA シーケンサーも JACK サーバーも見つかりません)");
    case SendFailure::Kind::NotConnected:
        return QCoreApplication::translate("xg::SendEvent",
                                           "MIDI 出力デバイス「%1」がつながっていません")
            .arg(failure.device);
    case SendFailure::Kind::CannotOpen:
        return WithCause(
            QCoreApplication::translate("xg::SendEvent", "MIDI 出力デバイス %1 を開けません")
                .arg(failure.device),
            failure.cause.kind);
    case SendFailure::Kind::CannotSend:
        return WithCause(
            QCoreApplication::translate("xg::SendEvent", "MIDI 出力デバイス %1 に送れません")
                .arg(failure.device),
            failure.cause.kind);
    }
    return {};
}

QString PortErrorText(PortError::Kind kind) {
    // The literals are marked with QT_TRANSLATE_NOOP under the context "xg::PortError" and are
    // looked up here under that same context; the two must agree, or no translation is found.
    const auto text = [](const char* source) {
        return QCoreApplication::translate("xg::PortError", source);
    };
    switch (kind) {
    case PortError::Kind::None:
        return {};
    case PortError::Kind::NoMidiSystem:
        return text(QT_TRANSLATE_NOOP("xg::PortError",
                                      "ALSA シーケンサーも JACK サーバーも見つかりません"));
    case PortError::Kind::CannotSetUp:
        return text(QT_TRANSLATE_NOOP("xg::PortError",
                                      "このプログラムの MIDI クライアントかポートを作れません"));
    case PortError::Kind::NoSuchDevice:
        return text(QT_TRANSLATE_NOOP("xg::PortError", "その番号のデバイスはいまありません"));
    case PortError::Kind::CannotConnect:
        return text(QT_TRANSLATE_NOOP("xg::PortError", "デバイスにつなげません"));
    case PortError::Kind::DeviceGone:
        return text(QT_TRANSLATE_NOOP("xg::PortError", "デバイスがなくなりました"));
    case PortError::Kind::ServerGone:
        return text(QT_TRANSLATE_NOOP("xg::PortError", "JACK サーバーが止まりました"));
    case PortError::Kind::NoAnswer:
        return text(QT_TRANSLATE_NOOP("xg::PortError", "MIDI システムが時間内に応答しません"));
    case PortError::Kind::NotTaken:
        return text(
            QT_TRANSLATE_NOOP("xg::PortError", "受け手が時間内にメッセージを受け取りません"));
    case PortError::Kind::NotAMessage:
        return text(
            QT_TRANSLATE_NOOP("xg::PortError", "MIDI メッセージとして送れないバイト列です"));
    case PortError::Kind::Refused:
        return text(
            QT_TRANSLATE_NOOP("xg::PortError", "MIDI システムがメッセージを受け付けません"));
    case PortError::Kind::NotOpen:
        return text(QT_TRANSLATE_NOOP("xg::PortError", "デバイスが開いていません"));
    }
    return {};
}

// Checks in order: is there a MIDI system at all, is the device the mapper, which name does the
// device resolve to.
DeviceStatus QueryDeviceStatus(OutputPort& port, const DeviceChoice& device) {
    DeviceStatus status;
    status.device = device;
    status.midiSystem = port.HasMidiSystem();
    if (!status.midiSystem) {
        return status;
    }
    // For the mapper, only what it is connected to is asked; listedName stays empty.
    if (!device.IsNamed() && device.Number() == kMidiMapper) {
        status.mapperConnections = port.MapperConnections();
        return status;
    }
    const QStringList listed = port.DeviceNames();
    QStringList stable;
    stable.reserve(listed.size());
    for (const QString& name : listed) {
        stable << port.StableName(name);
    }
    // The device is resolved against the stable names, but its shown name is taken from the listed
    // names at the same index. The two lists therefore correspond by position.
    const std::optional<DeviceNumber> number = ResolveDevice(device, stable);
    // A number the resolver gives outside the current list, such as 5 while three devices are
    // listed, leaves listedName empty, so the status reads as not connected.
    if (number && *number >= 0 && *number < listed.size()) {
        status.listedName = listed.at(*number);
    }
    return status;
}

// The cases follow DeviceStatusWarns. For the mapper, unknown connections give the mapper's name
// alone, an empty list gives "not connected", and otherwise the connections are joined with ", ".
QString DeviceStatusText(const DeviceStatus& status) {
    if (!status.midiSystem) {
        return QCoreApplication::translate("xg::SendEvent", "MIDI システムがありません");
    }
    if (!status.device.IsNamed() && status.device.Number() == kMidiMapper) {
        const QString mapper = QLatin1String(kMapperPortName);
        if (!status.mapperConnections) {
            return QCoreApplication::translate("xg::SendEvent", "出力先: %1").arg(mapper);
        }
        if (status.mapperConnections->isEmpty()) {
            return QCoreApplication::translate("xg::SendEvent", "出力先: %1: つながっていません")
                .arg(mapper);
        }
        return QCoreApplication::translate("xg::SendEvent", "出力先: %1 → %2")
            .arg(mapper, status.mapperConnections->join(QStringLiteral(", ")));
    }
    if (status.listedName) {
        return QCoreApplication::translate("xg::SendEvent", "出力先: %1").arg(*status.listedName);
    }
    if (status.device.IsNamed()) {
        return QCoreApplication::translate("xg::SendEvent", "出力先: %1: つながっていません")
            .arg(status.device.Name());
    }
    return QCoreApplication::translate("xg::SendEvent", "出力先: デバイス %1: つながっていません")
        .arg(status.device.Number());
}

// For the mapper, only a known and empty list of connections warns; when the MIDI system cannot
// tell, nothing warns.
bool DeviceStatusWarns(const DeviceStatus& status) {
    if (!status.midiSystem) {
        return true;
    }
    if (!status.device.IsNamed() && status.device.Number() == kMidiMapper) {
        return status.mapperConnections && status.mapperConnections->isEmpty();
    }
    return !status.listedName;
}

QString ResultText(const SendEvent& event) {
    // translate takes its %n count as an int.
    const int count = static_cast<int>(event.bytes.size());
    switch (event.state) {
    case SendEvent::State::Waiting:
        return QCoreApplication::translate("xg::SendEvent", "ケーブル待ち: %n バイト", nullptr,
                                           count);
    case SendEvent::State::Sent:
        if (event.reachedNobody) {
            return QCoreApplication::translate(
                "xg::SendEvent",
                "送信しました: %n バイト (MIDI Mapper に何もつながっていないので、どこにも"
                "届きません)",
                nullptr, count);
        }
        return QCoreApplication::translate("xg::SendEvent", "送信しました: %n バイト", nullptr,
                                           count);
    case SendEvent::State::Failed:
        return QCoreApplication::translate("xg::SendEvent", "送信できません: %1")
            .arg(event.failure ? ReasonText(*event.failure) : QString());
    case SendEvent::State::Replaced:
        return QCoreApplication::translate(
            "xg::SendEvent", "新しい表示に置き換えられました: %n バイト", nullptr, count);
    }
    return {};
}

// Carries no byte count, since LineText gives the count a column of its own.
QString LogResultText(const SendEvent& event) {
    switch (event.state) {
    case SendEvent::State::Waiting:
        return QCoreApplication::translate("xg::SendEvent", "ケーブル待ち");
    case SendEvent::State::Sent:
        return event.reachedNobody
                   ? QCoreApplication::translate("xg::SendEvent", "送信しました (受け手なし)")
                   : QCoreApplication::translate("xg::SendEvent", "送信しました");
    case SendEvent::State::Failed:
        return QCoreApplication::translate("xg::SendEvent", "送信できません: %1")
            .arg(event.failure ? ReasonText(*event.failure) : QString());
    case SendEvent::State::Replaced:
        return QCoreApplication::translate("xg::SendEvent", "新しい表示に置き換えられました");
    }
    return {};
}

} // namespace xg
