// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/output_port.h"

#include <memory>

namespace xg {

// The MIDI output of this machine: the ALSA sequencer when it can be
// opened, else a running JACK server. While neither is there every open
// fails; each open looks again, so a server started later is found.
//
// Nothing is looked for until Connect() or the first use, so that a window
// can be on the screen before the MIDI client is made.
class MidiSystem final : public OutputPort {
public:
    explicit MidiSystem(QString clientName);
    ~MidiSystem() override;
    MidiSystem(const MidiSystem&) = delete;
    MidiSystem& operator=(const MidiSystem&) = delete;

    // Looks for a MIDI system once and makes the program's client there.
    void Connect() const;

    QStringList DeviceNames() override;
    QString MapperName() const override;
    QString StableName(const QString& listed) const override;
    bool Open(DeviceNumber device) override;
    bool Send(ByteView bytes) override;
    bool SendAt(ByteView bytes, PortTime at) override;
    std::chrono::microseconds ScheduleLead() override;
    void Close() override;
    bool Drain() override;
    PortError LastError() const override;
    // Looks again for a MIDI system while there was none.
    bool HasMidiSystem() override;
    std::optional<QStringList> MapperConnections() override;

private:
    QString clientName_;
    mutable bool looked_ = false;
    mutable std::unique_ptr<OutputPort> chosen_;
};

// A MIDI system that has looked for its output already.
std::unique_ptr<OutputPort> OpenMidiSystem(const QString& clientName);

} // namespace xg
