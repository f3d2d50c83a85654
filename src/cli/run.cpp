// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run.h"

#include "cli/device_match.h"
#include "display/display_message.h"
#include "display/letters.h"
#include "files/image_import.h"
#include "files/syx_file.h"
#include "midi/device_names.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"

#include <chrono>
#include <vector>

namespace cli {

namespace {

// A step made ready: its messages, or the device list.
struct Prepared {
    bool listDevices = false;
    std::vector<xg::Bytes> messages;
};

// In the language installed for the run, as the window tells it.
QString FileProblem(const QString& path, const files::FileError& error) {
    return QStringLiteral("%1: %2").arg(path, files::ErrorText(error));
}

// The messages of a step; false (after telling why) when its file cannot
// be used.
bool Prepare(const Step& step, settings::DisplayFormat format, const Console& console,
             Prepared& prepared) {
    switch (step.kind) {
    case Step::Kind::ListDevices:
        prepared.listDevices = true;
        return true;
    case Step::Kind::SendFile: {
        // Checked as File > Open checks it: any fault refuses the whole file.
        const auto messages = files::ReadSyxFile(step.value);
        if (!messages.ok()) {
            console.problem(FileProblem(step.value, messages.error()));
            return false;
        }
        prepared.messages = messages.value();
        return true;
    }
    case Step::Kind::Image: {
        const auto picture = files::ReadImagePicture(step.value);
        if (!picture.ok()) {
            console.problem(FileProblem(step.value, picture.error()));
            return false;
        }
        prepared.messages = {display::PictureMessage(format, picture.value())};
        return true;
    }
    case Step::Kind::Text:
        prepared.messages = {display::LettersMessage(format, display::Letters(step.value))};
        return true;
    case Step::Kind::XgSystemOn:
        prepared.messages = {xg::XgSystemOn()};
        return true;
    case Step::Kind::GmSystemOn:
        prepared.messages = {xg::GmSystemOn()};
        return true;
    case Step::Kind::GsReset:
        prepared.messages = {xg::GsReset()};
        return true;
    }
    return false;
}

void ListDevices(xg::OutputPort& port, const Console& console) {
    const QStringList devices = xg::DeviceList(port);
    for (qsizetype entry = 0; entry < devices.size(); ++entry) {
        console.out(QStringLiteral("%1\t%2").arg(entry - 1).arg(devices.at(entry)));
    }
}

} // namespace

xg::PacingSettings WithOptions(const xg::PacingSettings& stored, const PacingOptions& options) {
    xg::PacingSettings pacing = stored;
    if (options.intervalMs) {
        pacing.sysExInterval = std::chrono::milliseconds(*options.intervalMs);
    }
    if (options.noPacing) {
        pacing.cablePacing = false;
    }
    return pacing;
}

int Run(const Request& request, xg::OutputPort& port, const xg::DeviceChoice& stored,
        const Console& console, const RunOptions& options) {
    std::vector<Prepared> steps(request.steps.size());
    bool ready = true;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Every file is looked at, so that one run tells of all bad files.
        ready = Prepare(request.steps[i], options.displayFormat, console, steps[i]) && ready;
    }
    if (!ready) {
        return kExitFailure;
    }

    xg::SteadyPacingClock steadyClock;
    xg::Transmitter transmitter(port, options.clock ? *options.clock : steadyClock);
    const xg::PacingSettings& pacing = options.pacing;
    transmitter.SetPacing(pacing);
    transmitter.SetDevice(stored);
    if (request.device) {
        const DeviceMatch match = MatchDevice(*request.device, port);
        if (!match.choice) {
            console.problem(match.error);
            return kExitFailure;
        }
        transmitter.SetDevice(*match.choice);
    }
    transmitter.SetEchoSink(console.out);
    transmitter.SetDiagnosticSink(console.problem);
    // The run's mapper port is new, so nothing is connected to it unless a
    // patchbay connects it at once: said once, with the way out.
    bool warnedNobody = false;
    transmitter.SetEventSink([&](const xg::SendEvent& event) {
        if (event.reachedNobody && !warnedNobody) {
            warnedNobody = true;
            console.problem(QStringLiteral("nothing is connected to the MIDI Mapper port \"%1\", "
                                           "so the messages reach no one; choose a device with "
                                           "--device (--list-devices lists them)")
                                .arg(port.MapperName()));
        }
    });

    std::vector<xg::Bytes> sent;
    const auto runSteps = [&] {
        for (const Prepared& step : steps) {
            if (step.listDevices) {
                ListDevices(port, console);
            }
            for (const xg::Bytes& message : step.messages) {
                sent.push_back(message);
                // A message that has to wait is waited for, so that echoes
                // and listings keep the order of the options and a failure
                // stops what follows. The transmitter has told why; what
                // follows may build on this message, so it is not sent
                // either.
                const xg::SendResult result = transmitter.SendBytes(message);
                if (result == xg::SendResult::Failed ||
                    (result == xg::SendResult::Queued && !transmitter.WaitUntilEmpty())) {
                    return false;
                }
            }
        }
        return true;
    };
    int status = runSteps() ? kExitSuccess : kExitFailure;
    const bool sentAny = !sent.empty();
    if (status == kExitSuccess && sentAny && options.cableTime) {
        const auto time = std::chrono::duration<double>(xg::PacedDuration(sent, pacing));
        options.cableTime(QStringLiteral("cable time: %1 s").arg(time.count(), 0, 'f', 3));
    }
    if (sentAny && !port.Drain()) {
        console.problem(QStringLiteral("the MIDI system did not take every message in time"));
        status = kExitFailure;
    }
    return status;
}

} // namespace cli
