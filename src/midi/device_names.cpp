#include "midi/device_names.h"

namespace xg {

QString GetDeviceName(OutputPort& port, DeviceNumber device) {
    if (device == kMidiMapper) {
        return port.MapperName();
    }
    return port.DeviceNames().value(device);
}

QStringList DeviceList(OutputPort& port) {
    QStringList list{port.MapperName()};
    list += port.DeviceNames();
    return list;
}

} // namespace xg
