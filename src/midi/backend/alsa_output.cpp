#include "midi/backend/alsa_output.h"

#include "midi/device_names.h"

#include <alsa/asoundlib.h>
#include <rtmidi/RtMidi.h>

#include <cstdarg>

namespace xg {

namespace {

// alsa-lib prints its errors on standard error by itself; not here.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool SequencerAvailable() {
    snd_lib_error_set_handler(QuietAlsa);
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
        return false;
    }
    snd_seq_close(seq);
    return true;
}

} // namespace

std::unique_ptr<AlsaOutput> AlsaOutput::Connect(const QString& clientName, QString* error) {
    auto fail = [&](const QString& why) -> std::unique_ptr<AlsaOutput> {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    // RtMidi reports a failure of its constructor on standard error before
    // an error callback can be set, so look first.
    if (!SequencerAvailable()) {
        return fail(QStringLiteral("the ALSA sequencer cannot be opened"));
    }
    std::unique_ptr<AlsaOutput> output(new AlsaOutput);
    output->clientName_ = clientName;
    const std::string name = clientName.toStdString();
    try {
        // Errors go to the callback from here on, instead of being thrown.
        const RtMidiErrorCallback report = [](RtMidiError::Type type, const std::string& text,
                                              void* self) {
            OnError(static_cast<int>(type), text, self);
        };
        output->mapper_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, name);
        output->mapper_->setErrorCallback(report, output.get());
        // A client of its own name, so a patchbay shows the mapper apart.
        output->device_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, name + " Output");
        output->device_->setErrorCallback(report, output.get());
    } catch (const RtMidiError& e) {
        return fail(QString::fromStdString(e.getMessage()));
    }
    output->failed_ = false;
    output->mapper_->openVirtualPort(kMapperPortName);
    if (output->failed_) {
        return fail(output->error_);
    }
    return output;
}

AlsaOutput::~AlsaOutput() = default;

void AlsaOutput::OnError(int type, const std::string& text, void* arg) {
    auto* self = static_cast<AlsaOutput*>(arg);
    const bool warning = type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING;
    if (warning && !(self->sending_ && type == RtMidiError::WARNING)) {
        return;
    }
    self->failed_ = true;
    self->error_ = QString::fromStdString(text);
}

QStringList AlsaOutput::DeviceNames() {
    QStringList names;
    const unsigned int count = device_->getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
        names << QString::fromStdString(device_->getPortName(i));
    }
    return names;
}

QString AlsaOutput::MapperName() const {
    return MapperPortFullName(clientName_);
}

QString AlsaOutput::StableName(const QString& listed) const {
    return WithoutAlsaNumbers(listed);
}

bool AlsaOutput::Open(DeviceNumber device) {
    current_ = nullptr;
    if (device == kMidiMapper) {
        current_ = mapper_.get();
        return true;
    }
    if (device < 0 || static_cast<unsigned int>(device) >= device_->getPortCount()) {
        error_ = QStringLiteral("no such device (the ALSA sequencer lists %1 output ports)")
                     .arg(device_->getPortCount());
        return false;
    }
    failed_ = false;
    device_->openPort(static_cast<unsigned int>(device), "Output");
    if (failed_ || !device_->isPortOpen()) {
        device_->closePort();
        return false;
    }
    current_ = device_.get();
    return true;
}

bool AlsaOutput::Send(ByteView bytes) {
    if (!current_) {
        error_ = QStringLiteral("the device is not open");
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    // RtMidi reports a message the sequencer did not take as a warning.
    failed_ = false;
    sending_ = true;
    current_->sendMessage(bytes.data(), bytes.size());
    sending_ = false;
    return !failed_;
}

void AlsaOutput::Close() {
    if (current_ == device_.get()) {
        device_->closePort();
    }
    current_ = nullptr;
}

} // namespace xg
