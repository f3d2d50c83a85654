// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/backend/midi_system.h"

#include "midi/backend/alsa_output.h"
#include "midi/backend/jack_output.h"
#include "midi/backend/request_thread.h"

#include <chrono>
#include <thread>
#include <tuple>
#include <utility>

namespace xg {

namespace {

// The output found, or null and why there is none.
std::pair<std::unique_ptr<OutputPort>, QString> Choose(const QString& clientName) {
    if (auto alsa = AlsaOutput::Connect(clientName, nullptr)) {
        return {std::move(alsa), QString()};
    }
    QString error;
    if (auto jack = JackOutput::Connect(clientName, &error)) {
        return {std::move(jack), QString()};
    }
    return {nullptr, error};
}

} // namespace

MidiSystem::MidiSystem(QString clientName) : clientName_(std::move(clientName)) {}

MidiSystem::~MidiSystem() {
    if (looking_.joinable()) {
        // A JACK server that does not answer holds the end up no longer. The
        // look may be about to make a request when the end comes, and an
        // interruption only reaches requests already waiting, so it is
        // repeated until the look has ended: each request it makes gives up
        // within a few milliseconds.
        while (!lookEnded_) {
            RequestThread::Jack().Interrupt();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        looking_.join();
    }
}

void MidiSystem::Connect() const {
    if (looking_.joinable()) {
        looking_.join();
        chosen_ = std::move(found_.first);
        jackError_ = found_.second;
    }
    if (!looked_) {
        looked_ = true;
        std::tie(chosen_, jackError_) = Choose(clientName_);
    }
}

void MidiSystem::ConnectInBackground(std::function<void()> found) {
    if (looked_) {
        return;
    }
    looked_ = true;
    lookEnded_ = false;
    looking_ = std::thread([this, found = std::move(found)] {
        found_ = Choose(clientName_);
        lookEnded_ = true;
        if (found) {
            found();
        }
    });
}

bool MidiSystem::Settled() {
    if (looking_.joinable() && lookEnded_) {
        Connect(); // takes what the look found
    }
    return looked_ && !looking_.joinable();
}

QStringList MidiSystem::DeviceNames() {
    Connect();
    return chosen_ ? chosen_->DeviceNames() : QStringList();
}

QString MidiSystem::MapperName() const {
    Connect();
    return chosen_ ? chosen_->MapperName() : MapperPortFullName(clientName_);
}

QString MidiSystem::StableName(const QString& listed) const {
    Connect();
    return chosen_ ? chosen_->StableName(listed) : listed;
}

bool MidiSystem::Open(DeviceNumber device) {
    if (!looked_ || looking_.joinable()) {
        Connect();
    } else if (!chosen_) {
        std::tie(chosen_, jackError_) = Choose(clientName_);
    }
    return chosen_ && chosen_->Open(device);
}

bool MidiSystem::Send(ByteView bytes) {
    return chosen_ && chosen_->Send(bytes);
}

bool MidiSystem::SendAt(ByteView bytes, PortTime at) {
    return chosen_ && chosen_->SendAt(bytes, at);
}

std::chrono::microseconds MidiSystem::ScheduleLead() {
    return chosen_ ? chosen_->ScheduleLead() : std::chrono::microseconds{0};
}

void MidiSystem::Close() {
    if (chosen_) {
        chosen_->Close();
    }
}

bool MidiSystem::Drain() {
    return !chosen_ || chosen_->Drain();
}

bool MidiSystem::HasMidiSystem() {
    if (!looked_ || looking_.joinable()) {
        Connect();
    } else if (!chosen_) {
        std::tie(chosen_, jackError_) = Choose(clientName_);
    }
    // A JACK server that does not answer is there: opening it fails.
    return chosen_ != nullptr || jackError_ == JackOutput::NoAnswerText();
}

std::optional<QStringList> MidiSystem::MapperConnections() {
    Connect();
    return chosen_ ? chosen_->MapperConnections() : std::nullopt;
}

PortError MidiSystem::LastError() const {
    if (chosen_) {
        return chosen_->LastError();
    }
    if (jackError_ == JackOutput::NoAnswerText()) {
        return {PortError::Kind::NoAnswer, jackError_};
    }
    return {PortError::Kind::NoMidiSystem,
            QStringLiteral("no MIDI system (neither the ALSA sequencer nor a JACK server is "
                           "available)")};
}

std::unique_ptr<OutputPort> OpenMidiSystem(const QString& clientName) {
    auto system = std::make_unique<MidiSystem>(clientName);
    system->Connect();
    return system;
}

} // namespace xg
