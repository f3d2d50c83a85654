// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/backend/midi_system.h"

#include "midi/backend/alsa_output.h"
#include "midi/backend/jack_output.h"

namespace xg {

namespace {

std::unique_ptr<OutputPort> Choose(const QString& clientName) {
    if (auto alsa = AlsaOutput::Connect(clientName, nullptr)) {
        return alsa;
    }
    if (auto jack = JackOutput::Connect(clientName, nullptr)) {
        return jack;
    }
    return nullptr;
}

} // namespace

MidiSystem::MidiSystem(QString clientName) : clientName_(std::move(clientName)) {}

MidiSystem::~MidiSystem() = default;

void MidiSystem::Connect() const {
    if (!looked_) {
        looked_ = true;
        chosen_ = Choose(clientName_);
    }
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
    if (!looked_) {
        Connect();
    } else if (!chosen_) {
        chosen_ = Choose(clientName_);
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
    if (!looked_) {
        Connect();
    } else if (!chosen_) {
        chosen_ = Choose(clientName_);
    }
    return chosen_ != nullptr;
}

std::optional<QStringList> MidiSystem::MapperConnections() {
    Connect();
    return chosen_ ? chosen_->MapperConnections() : std::nullopt;
}

PortError MidiSystem::LastError() const {
    return chosen_ ? chosen_->LastError()
                   : PortError{PortError::Kind::NoMidiSystem,
                               QStringLiteral("no MIDI system (neither the ALSA sequencer nor a "
                                              "JACK server is available)")};
}

std::unique_ptr<OutputPort> OpenMidiSystem(const QString& clientName) {
    auto system = std::make_unique<MidiSystem>(clientName);
    system->Connect();
    return system;
}

} // namespace xg
