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

class MidiSystem final : public OutputPort {
public:
    explicit MidiSystem(QString clientName)
        : clientName_(std::move(clientName)), chosen_(Choose(clientName_)) {}

    QStringList DeviceNames() override { return chosen_ ? chosen_->DeviceNames() : QStringList(); }
    QString MapperName() const override {
        return chosen_ ? chosen_->MapperName() : MapperPortFullName(clientName_);
    }
    QString StableName(const QString& listed) const override {
        return chosen_ ? chosen_->StableName(listed) : listed;
    }
    bool Open(DeviceNumber device) override {
        if (!chosen_) {
            chosen_ = Choose(clientName_);
        }
        return chosen_ && chosen_->Open(device);
    }
    bool Send(ByteView bytes) override { return chosen_ && chosen_->Send(bytes); }
    void Close() override {
        if (chosen_) {
            chosen_->Close();
        }
    }
    bool Drain() override { return !chosen_ || chosen_->Drain(); }
    QString LastError() const override {
        return chosen_ ? chosen_->LastError()
                       : QStringLiteral("no MIDI system (neither the ALSA sequencer nor a JACK "
                                        "server is available)");
    }

private:
    QString clientName_;
    std::unique_ptr<OutputPort> chosen_;
};

} // namespace

std::unique_ptr<OutputPort> OpenMidiSystem(const QString& clientName) {
    return std::make_unique<MidiSystem>(clientName);
}

} // namespace xg
