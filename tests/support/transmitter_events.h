// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/echo_text.h"
#include "midi/send_event.h"
#include "midi/transmitter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

namespace testing {

// The parts of the transmitter's signal (Transmitter::Event) a test looks
// at. Each receives for as long as the transmitter lives.

// The echo text of every message that went out, as the echo box shows it.
inline void OnEcho(xg::Transmitter& transmitter, std::function<void(const QString&)> receive) {
    QObject::connect(&transmitter, &xg::Transmitter::Event,
                     [receive = std::move(receive)](const xg::SendEvent& event) {
                         if (event.state == xg::SendEvent::State::Sent) {
                             receive(xg::EchoText(event.bytes));
                         }
                     });
}

// The diagnostic line of every message that did not go out.
inline void OnDiagnostic(xg::Transmitter& transmitter,
                         std::function<void(const QString&)> receive) {
    QObject::connect(&transmitter, &xg::Transmitter::Event,
                     [receive = std::move(receive)](const xg::SendEvent& event) {
                         if (event.state == xg::SendEvent::State::Failed && event.failure) {
                             receive(xg::DiagnosticText(*event.failure));
                         }
                     });
}

// The bytes of every message that went out.
inline void OnSent(xg::Transmitter& transmitter, std::function<void(xg::ByteView)> receive) {
    QObject::connect(&transmitter, &xg::Transmitter::Event,
                     [receive = std::move(receive)](const xg::SendEvent& event) {
                         if (event.state == xg::SendEvent::State::Sent) {
                             receive(event.bytes);
                         }
                     });
}

} // namespace testing
