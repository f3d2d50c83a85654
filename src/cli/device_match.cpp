// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/device_match.h"

#include <QStringList>

#include <limits>
#include <vector>

namespace cli {

namespace {

// One row of the device list; the MIDI Mapper row uses the port's mapper name both as the listed
// and as the stable name.
struct Device {
    xg::DeviceNumber number;
    QString listed; // as --list-devices shows it
    QString stable; // what names are matched against
};

// Formats one line per device as two spaces, the number, a tab and the listed name, joined by line
// breaks, for the error messages.
QString Lines(const std::vector<Device>& devices) {
    QStringList lines;
    for (const Device& device : devices) {
        lines << QStringLiteral("  %1\t%2").arg(device.number).arg(device.listed);
    }
    return lines.join(u'\n');
}

// The mapper is chosen by its number alone; a listed device is chosen by its stable name together
// with its number.
xg::DeviceChoice ChoiceOf(const Device& device) {
    return device.number == xg::kMidiMapper ? xg::DeviceChoice(xg::kMidiMapper)
                                            : xg::DeviceChoice::Named(device.stable, device.number);
}

// Keeps the devices whose stable name `m` accepts, in the order of `all`.
template <typename Matches> std::vector<Device> Select(const std::vector<Device>& all, Matches m) {
    std::vector<Device> selected;
    for (const Device& device : all) {
        if (m(device.stable)) {
            selected.push_back(device);
        }
    }
    return selected;
}

} // namespace

DeviceMatch MatchDevice(const QString& wanted, xg::OutputPort& port) {
    // The mapper goes first, so listed device n sits at index n + 1.
    std::vector<Device> all{{xg::kMidiMapper, port.MapperName(), port.MapperName()}};
    const QStringList listed = port.DeviceNames();
    // Caps the count so that every index cast to xg::DeviceNumber fits.
    const qsizetype count =
        std::min<qsizetype>(listed.size(), std::numeric_limits<xg::DeviceNumber>::max() + 1);
    for (qsizetype i = 0; i < count; ++i) {
        all.push_back(
            {static_cast<xg::DeviceNumber>(i), listed.at(i), port.StableName(listed.at(i))});
    }

    DeviceMatch match;
    bool isNumber = false;
    // Surrounding spaces are ignored: " 2 " is the number 2.
    const int number = wanted.trimmed().toInt(&isNumber);
    if (isNumber) {
        if (number >= xg::kMidiMapper && number < count) {
            // Number 0 picks all[1], the first listed device; the mapper's number picks all[0].
            match.choice = ChoiceOf(all.at(static_cast<std::size_t>(number + 1)));
        } else {
            match.error = QStringLiteral("there is no device %1; the devices are:\n%2")
                              .arg(number)
                              .arg(Lines(all));
        }
        return match;
    }

    const QString name = port.StableName(wanted.trimmed()).trimmed();
    // An exact name wins even when it is also part of other devices' names; containment is tried
    // only when no exact match exists.
    std::vector<Device> found = Select(all, [&](const QString& stable) {
        return stable.trimmed().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found.empty()) {
        found = Select(
            all, [&](const QString& stable) { return stable.contains(name, Qt::CaseInsensitive); });
    }
    if (found.size() == 1) {
        match.choice = ChoiceOf(found.front());
    } else if (found.empty()) {
        match.error = QStringLiteral("no device is called \"%1\" or has it in its name; the "
                                     "devices are:\n%2")
                          .arg(wanted, Lines(all));
    } else {
        // Only the matching devices are listed here, not all of them.
        match.error = QStringLiteral("\"%1\" matches several devices; give more of the name, "
                                     "or the number:\n%2")
                          .arg(wanted, Lines(found));
    }
    return match;
}

} // namespace cli
