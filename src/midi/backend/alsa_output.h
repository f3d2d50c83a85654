#pragma once

#include "midi/output_port.h"

#include <memory>

class RtMidiOut;

namespace xg {

// Output through the ALSA sequencer (by RtMidi). One client with port
// "MIDI Mapper" (device -1) that lives for the whole run, and a second
// client (the name with " Output" after it) whose port is connected to the
// numbered device for a single message: connect, send, drain, disconnect. The kernel has the event
// once it is written, so disconnecting right after the drain loses nothing.
class AlsaOutput final : public OutputPort {
public:
    // Null when the ALSA sequencer cannot be opened.
    static std::unique_ptr<AlsaOutput> Connect(const QString& clientName, QString* error);

    ~AlsaOutput() override;
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    QStringList DeviceNames() override;
    QString MapperName() const override;
    // Less the client:port numbers after the name (WithoutAlsaNumbers).
    QString StableName(const QString& listed) const override;
    bool Open(DeviceNumber device) override;
    bool Send(ByteView bytes) override;
    void Close() override;
    QString LastError() const override { return error_; }

private:
    AlsaOutput() = default;
    static void OnError(int type, const std::string& text, void* self);

    std::unique_ptr<RtMidiOut> mapper_;
    std::unique_ptr<RtMidiOut> device_;
    RtMidiOut* current_ = nullptr;
    QString clientName_;
    QString error_;
    bool failed_ = false;
    bool sending_ = false;
};

} // namespace xg
