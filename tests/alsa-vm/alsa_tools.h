// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the ALSA end-to-end tests use inside the test machine: the kernel's
// modules, and receivers that are not code of ours (aseqdump for sequencer
// events, amidi for the raw bytes at a virtual MIDI card).

#include "midi/bytes.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <chrono>

namespace alsavm {

// Runs a program to its end. Empty when it exited with status 0, else what
// went wrong, with its output.
QString RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr);

// modprobe and modprobe -r. Empty on success, else why not.
QString LoadModule(const QString& module, const QStringList& parameters = {});
QString UnloadModule(const QString& module);

// The sequencer's own account of its clients, ports and connections.
QString SequencerClients();
// True once /proc/asound/seq/clients shows `from` ("client:port")
// connected to `to`, within the patience.
bool WaitForConnection(const QString& from, const QString& to, std::chrono::milliseconds patience);
// Whether it shows `from` connected to `to` now.
bool IsConnected(const QString& from, const QString& to);

// The address ("client:port") of a client's port, by their names; empty
// when there is none.
QString PortAddress(const QString& client, const QString& port);
// The sequencer address ("client:port") of the card's virtual MIDI port;
// empty when the card is not there.
QString VirmidiAddress(int card);
// The ALSA card number whose driver line names `id` ("VirMIDI"), else -1.
int CardNumber(const QString& id);

// How aseqdump shows the events the sequencer makes of these bytes:
// "System exclusive F0 .. F7", "Control change 0, controller 7, value 100",
// "Start", and so on, one string per event.
QStringList SeqDumpEvents(const xg::Bytes& bytes);

// aseqdump as a receiver. Without a source it is a destination of its
// own, with port name "aseqdump"; with one it subscribes to that port.
class SeqDump {
public:
    explicit SeqDump(const QString& source = {});
    ~SeqDump();
    SeqDump(const SeqDump&) = delete;
    SeqDump& operator=(const SeqDump&) = delete;

    // Waits until aseqdump's client is there and, with a source, its
    // subscription. Empty on success, else what went wrong.
    QString WaitUntilReady(std::chrono::milliseconds patience);
    // Its sequencer address, "client:0", once ready.
    QString Address() const { return address_; }

    // Waits until `count` events have arrived (or the time is up) and
    // returns every event so far, as SeqDumpEvents shows them.
    QStringList Collect(qsizetype count, std::chrono::milliseconds patience);
    // The same, then listens a little longer, so that extra events show.
    QStringList CollectAndLinger(qsizetype count, std::chrono::milliseconds patience);

    // How often the sequencer found aseqdump's input queue full: each time
    // the kernel then empties the queue, and what was in it is lost.
    int QueueOverflows() const;
    // A value of aseqdump's input pool as the sequencer reports it
    // ("Cells in use", "Alloc failures"); -1 when not found.
    int InputPool(const QString& field) const;

    // Ends the client, as a user would close it.
    void Stop();
    // Stops reading (SIGSTOP) and goes on (SIGCONT).
    void Pause();
    void Resume();

private:
    void Read();

    QProcess process_;
    QTemporaryFile output_;
    QFile reader_;
    QString source_;
    QString address_;
    QByteArray pending_;
    QStringList events_;
};

// amidi reading the raw bytes of a virtual MIDI card's first device
// (hw:CARD,0), which carries whatever the sequencer sends to the card's
// port while a sender is connected to it.
class RawMidiIn {
public:
    explicit RawMidiIn(int card);
    ~RawMidiIn();
    RawMidiIn(const RawMidiIn&) = delete;
    RawMidiIn& operator=(const RawMidiIn&) = delete;

    // Waits until bytes sent to the card's port arrive: sends a probe
    // message through a sequencer client of the test's own until amidi
    // shows it, then forgets everything read so far.
    QString WaitUntilReady(std::chrono::milliseconds patience);

    // Waits until `count` bytes have arrived in all (or the time is up)
    // and returns all so far, running status written out.
    QByteArray Collect(qsizetype count, std::chrono::milliseconds patience);
    QByteArray CollectAndLinger(qsizetype count, std::chrono::milliseconds patience);
    // Forgets what was read so far.
    void Clear() { received_.clear(); }
    // How often the card's raw MIDI inputs had no room for a byte that came
    // (amidi not reading fast enough): the kernel drops such bytes.
    int Overruns() const;

    void Stop();

private:
    void Read();

    QProcess process_;
    QTemporaryFile output_;
    QFile reader_;
    int card_;
    QByteArray received_;
    int half_ = -1; // the first hexadecimal digit of a byte not yet whole
};

// A sequencer client of the test's own (alsa-lib directly) that connects to
// one port and sends to it: for probes, not for what is under test.
bool SendConnected(const QString& address, const xg::Bytes& bytes);

// A raw MIDI stream with every running status written out: the kernel
// leaves out a channel message's status byte when it repeats the last one.
QByteArray WithRunningStatusWritten(const QByteArray& stream);

QByteArray ToByteArray(const xg::Bytes& bytes);
QByteArray Joined(const std::vector<xg::Bytes>& messages);
QString Hex(const QByteArray& bytes);
// Empty when equal, else where the two first differ, for a failure message.
QString FirstDifference(const QStringList& got, const QStringList& expected);
QString FirstDifference(const QByteArray& got, const QByteArray& expected);

} // namespace alsavm
