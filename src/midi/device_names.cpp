// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/device_names.h"

#include <QRegularExpression>

namespace xg {

QString GetDeviceName(OutputPort& port, DeviceNumber device) {
    if (device == kMidiMapper) {
        return port.MapperName();
    }
    // QStringList::value returns an empty string for an index outside the list, so an unlisted
    // number gives "".
    return port.DeviceNames().value(device);
}

QStringList DeviceList(OutputPort& port) {
    QStringList list{port.MapperName()};
    list += port.DeviceNames();
    return list;
}

QStringList StableDeviceNames(OutputPort& port) {
    QStringList names = port.DeviceNames();
    // Each name is replaced in place, so entry k stays device k.
    for (QString& name : names) {
        name = port.StableName(name);
    }
    return names;
}

QString WithoutAlsaNumbers(const QString& listed) {
    // At least one blank, then client:port, both decimal, at the very end.
    static const QRegularExpression numbers(QStringLiteral("\\s+[0-9]+:[0-9]+\\z"));
    QString name = listed;
    name.remove(numbers);
    return name.trimmed();
}

} // namespace xg
