// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every MIDI system backend must do with the program's messages, as
// one test body run against each: a Qt Test class whose test functions send
// through a real output port to receivers of that system, which are not
// code of ours. A backend's test derives from it, gives the bench (how to
// make its ports and receivers), and adds the cases only it has.

#include "midi/bytes.h"
#include "midi/output_port.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace testing {

// A receiver of the MIDI system under test.
class ContractReceiver {
public:
    virtual ~ContractReceiver() = default;

    // Whether this entry of an output port's device list names the receiver.
    virtual bool IsListedAs(const QString& entry) const = 0;
    // Routes the output's MIDI Mapper port to the receiver, as a user would,
    // and waits until what is sent there next arrives. Empty on success,
    // else why not.
    virtual QString RouteFrom(xg::OutputPort& output) = 0;
    // Waits until all of `expected` may have arrived (or the patience is
    // up), listens a little longer so that anything more shows too, and
    // returns everything received so far, in the form Shown() gives.
    virtual QStringList Arrivals(const std::vector<xg::Bytes>& expected,
                                 std::chrono::milliseconds patience) = 0;
    // These messages as the receiver shows what it gets: one entry a
    // message, or one for the whole byte stream, whatever it can tell.
    virtual QStringList Shown(const std::vector<xg::Bytes>& messages) const = 0;
    // How often the MIDI system itself reported losing something on the
    // way to this receiver since it was ready (late cycles, overruns, full
    // queues), and the same in words.
    virtual int CountedLosses() const = 0;
    virtual QString LossReport() const = 0;
};

// How a backend's test makes what the contract needs.
class ContractBench {
public:
    virtual ~ContractBench() = default;

    // A new output port of the backend under test as a client of this
    // name; null when there is none, with why in *error.
    virtual std::unique_ptr<xg::OutputPort> Connect(const QString& clientName, QString* error) = 0;
    // A receiver that output ports list as a device, ready to receive;
    // `which` (0 or 1) gives two different ones that can live at once.
    // Null when it cannot be had, with why in *error.
    virtual std::unique_ptr<ContractReceiver> Receiver(int which, QString* error) = 0;
    // Receivers that listen to the output's MIDI Mapper port by themselves
    // (subscribed to it), ready to receive; none where the system has no
    // such thing. Empty with why in *error on failure.
    virtual std::vector<std::unique_ptr<ContractReceiver>> MapperListeners(xg::OutputPort& output,
                                                                           QString* error) = 0;
};

// Keeps one core spinning for as long as it lives.
class BusyCore {
public:
    BusyCore();
    ~BusyCore();
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A buffer of every kind: system exclusive, a three-byte channel message,
// one and two real-time bytes, a note on.
std::vector<xg::Bytes> EveryKind();

// The numbered device that names the receiver, as the port lists it now;
// -1 when it is not listed.
int DeviceNumberOf(xg::OutputPort& port, const ContractReceiver& receiver);

// The cases: every kind of buffer arrives whole, to a numbered device and
// through the MIDI Mapper port; the program's own messages arrive whole; a
// device beyond the list cannot be opened; timed sends, among sends without
// a time, arrive whole and in order, also when the device changes right
// after them; a long run of mixed sends arrives complete and in order while
// the other core is busy.
class OutputPortContract : public QObject {
    Q_OBJECT

protected:
    virtual ContractBench& Bench() = 0;

private slots:
    void everyKindArrivesWholeToANumberedDevice();
    void everyKindArrivesWholeThroughTheMapperPort();
    void programMessagesArriveWhole();
    void deviceBeyondTheListCannotBeOpened();
    void timedSendsArriveWholeAndInOrder();
    void longRunArrivesCompleteAndInOrder();
};

} // namespace testing
