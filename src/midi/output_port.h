#pragma once

#include "midi/bytes.h"

#include <QString>
#include <QStringList>

namespace xg {

// Where messages leave the program. One implementation talks to the MIDI
// system of the machine; the tests use one that records every call.
//
// A send is open(device), send(bytes), close(). open() finds the device as
// the MIDI system lists it at that moment; send() returns once the bytes
// have been handed on whole, so nothing that follows can cut them, and
// says whether they were.
class OutputPort {
public:
    virtual ~OutputPort() = default;

    // The numbered devices 0 to n - 1, in order, as they are listed now.
    virtual QStringList DeviceNames() = 0;
    // The display name of the program's own MIDI Mapper port (device -1).
    virtual QString MapperName() const = 0;

    // Opens the device for one message. On failure returns false and
    // LastError() tells why.
    virtual bool Open(DeviceNumber device) = 0;
    // True when the bytes were handed on whole to the MIDI system; on
    // failure LastError() tells why.
    [[nodiscard]] virtual bool Send(ByteView bytes) = 0;
    virtual void Close() = 0;

    virtual QString LastError() const = 0;
};

} // namespace xg
