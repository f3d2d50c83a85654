// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/output_port.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace xg {

// The MIDI output of this machine: the ALSA sequencer when it can be
// opened, else a running JACK server. While neither is there every open
// fails; each open looks again, so a server started later is found. A JACK
// server that does not answer counts as there, and every open fails saying
// so.
//
// Nothing is looked for until Connect(), ConnectInBackground() or the first
// use, so that a window can be on the screen before the MIDI client is made.
// A JACK server that does not answer holds a look up for a few seconds
// (JackOutput::kServerPatience); a window looks in the background.
class MidiSystem final : public OutputPort {
public:
    explicit MidiSystem(QString clientName);
    // Waits for a look in the background to end; one that waits for a
    // JACK server gives up at once.
    ~MidiSystem() override;
    MidiSystem(const MidiSystem&) = delete;
    MidiSystem& operator=(const MidiSystem&) = delete;

    // Looks for a MIDI system once and makes the program's client there;
    // when a look in the background runs, waits for it instead.
    void Connect() const;
    // The same on a thread of its own: returns at once, and `found` runs on
    // that thread when the look has ended. Until then Settled() is false,
    // and whatever else needs the MIDI system waits for the look.
    void ConnectInBackground(std::function<void()> found);
    // True once the look has ended.
    bool Settled() override;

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
    // Why no JACK server was found, at the last look.
    mutable QString jackError_;
    // The look in the background, what it found (read once it has ended)
    // and whether it has.
    mutable std::thread looking_;
    mutable std::pair<std::unique_ptr<OutputPort>, QString> found_;
    std::atomic<bool> lookEnded_{false};
};

// A MIDI system that has looked for its output already.
std::unique_ptr<OutputPort> OpenMidiSystem(const QString& clientName);

} // namespace xg
