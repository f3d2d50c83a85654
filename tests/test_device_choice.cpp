// SPDX-License-Identifier: GPL-3.0-or-later
// A device known by its name: the name kept without the system's numbers,
// the choice as the settings file holds it, and finding the device's number
// among the devices listed at the moment of a send.

#include "midi/device_choice.h"
#include "midi/device_names.h"

#include <QTest>

#include <optional>

// Registering these types lets the data tables below use a DeviceChoice and an optional device
// number as columns, filled with << and read back with QFETCH.
Q_DECLARE_METATYPE(xg::DeviceChoice)
Q_DECLARE_METATYPE(std::optional<xg::DeviceNumber>)

class DeviceChoiceTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a name as the system lists it with what WithoutAlsaNumbers must return. In
    // these rows only a final pair of digits joined by a colon is dropped, with the blanks before
    // it, and only if a blank separates it from the name. Names that do not end that way come back
    // as they were.
    void alsaNumbersGo_data() {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("stable");
        QTest::newRow("through port") << "Midi Through:Midi Through Port-0 14:0"
                                      << "Midi Through:Midi Through Port-0";
        QTest::newRow("client numbers of three digits") << "Synth:in 128:0"
                                                        << "Synth:in";
        QTest::newRow("port number of two digits") << "Synth:in 130:15"
                                                   << "Synth:in";
        // Numbers that are part of the name itself stay.
        QTest::newRow("numbers in the name") << "FLUID Synth (1234):Synth input port (1234:0) 129:0"
                                             << "FLUID Synth (1234):Synth input port (1234:0)";
        QTest::newRow("only the last pair goes") << "Box 1:2:in 3:4 20:0"
                                                 << "Box 1:2:in 3:4";
        QTest::newRow("a name ending in a digit") << "USB MIDI 2"
                                                  << "USB MIDI 2";
        QTest::newRow("no blank before the numbers") << "Synth:in128:0"
                                                     << "Synth:in128:0";
        QTest::newRow("not two numbers") << "Synth:in 128:"
                                         << "Synth:in 128:";
        QTest::newRow("something after the numbers") << "Synth:in 128:0x"
                                                     << "Synth:in 128:0x";
        QTest::newRow("a JACK port") << "fluidsynth:midi_00"
                                     << "fluidsynth:midi_00";
        QTest::newRow("several blanks") << "Synth:in \t 128:0"
                                        << "Synth:in";
        // Here the blanks at the start go as well as the numbers at the end.
        QTest::newRow("blanks before the name") << "  Synth:in 128:0"
                                                << "Synth:in";
        QTest::newRow("empty") << ""
                               << "";
    }
    void alsaNumbersGo() {
        QFETCH(QString, listed);
        QFETCH(QString, stable);
        // The whole result is compared, so a blank left at either end fails the row.
        QCOMPARE(xg::WithoutAlsaNumbers(listed), stable);
    }

    // Devs and name are what the settings file holds. Number and followed are what the stored
    // choice must report.
    void storedChoice_data() {
        QTest::addColumn<int>("devs");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("followed");
        QTest::newRow("an older file: the number alone") << 2 << "" << 2 << "";
        QTest::newRow("by name") << 2 << "Synth B" << 2 << "Synth B";
        QTest::newRow("the mapper") << -1 << "" << -1 << "";
        // Devs = -1 is the MIDI Mapper, whatever name a hand stood beside it.
        QTest::newRow("mapper with a name") << -1 << "Synth B" << -1 << "";
        // The stored number is kept even when it names no device; the name is what will find the
        // device later.
        QTest::newRow("a number that names no device, by name")
            << 40 << "Synth B" << 40 << "Synth B";
    }
    void storedChoice() {
        QFETCH(int, devs);
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, followed);
        const auto choice = xg::DeviceChoice::Stored(static_cast<xg::DeviceNumber>(devs), name);
        QCOMPARE(int{choice.Number()}, number);
        QCOMPARE(choice.Name(), followed);
        // IsNamed must agree with whether the followed name is non-empty.
        QCOMPARE(choice.IsNamed(), !followed.isEmpty());
    }

    // Opened is the number ResolveDevice returns for the devices listed at the moment of a send.
    // An empty optional means the named device is not among them.
    void resolve_data() {
        QTest::addColumn<xg::DeviceChoice>("choice");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<std::optional<xg::DeviceNumber>>("opened");
        const QStringList three{"Synth A", "Synth B", "Piano"};
        const auto at = [](int n) { return std::optional(static_cast<xg::DeviceNumber>(n)); };
        // A choice without a name gives back its own number, and the list plays no part.
        QTest::newRow("by number") << xg::DeviceChoice(1) << three << at(1);
        // A number is not checked against the list: opening it fails later.
        QTest::newRow("a number beyond the list") << xg::DeviceChoice(7) << three << at(7);
        QTest::newRow("the mapper") << xg::DeviceChoice(xg::kMidiMapper) << three << at(-1);
        QTest::newRow("the name at its number")
            << xg::DeviceChoice::Named("Synth B", 1) << three << at(1);
        // The name wins over the stored number: "Synth B" kept at 0 is found at 2 in the new list.
        QTest::newRow("the name at another number")
            << xg::DeviceChoice::Named("Synth B", 0) << QStringList{"New", "Synth A", "Synth B"}
            << at(2);
        // A stored number that is still on the list does not stand in for a name that is gone.
        QTest::newRow("gone, though its number is listed")
            << xg::DeviceChoice::Named("Synth B", 1) << QStringList{"Synth A", "Piano"}
            << std::optional<xg::DeviceNumber>();
        QTest::newRow("nothing listed") << xg::DeviceChoice::Named("Synth B", 0) << QStringList{}
                                        << std::optional<xg::DeviceNumber>();
        // Names must match exactly, letter case included; a shorter name is not a match.
        QTest::newRow("case counts")
            << xg::DeviceChoice::Named("synth b", 1) << three << std::optional<xg::DeviceNumber>();
        QTest::newRow("part of a name is not the name")
            << xg::DeviceChoice::Named("Synth", 0) << three << std::optional<xg::DeviceNumber>();
        // With two equal names the first one listed wins, here number 1, although the stored
        // number is 2.
        QTest::newRow("two of the name: the first")
            << xg::DeviceChoice::Named("Synth", 2) << QStringList{"Piano", "Synth", "Synth"}
            << at(1);
        // " Synth B " in the list matches "Synth B", so blanks at either end are ignored when
        // names are compared.
        QTest::newRow("blanks at the ends do not count")
            << xg::DeviceChoice::Named("Synth B", 0) << QStringList{"Synth A", " Synth B "}
            << at(1);
    }
    void resolve() {
        QFETCH(xg::DeviceChoice, choice);
        QFETCH(QStringList, listed);
        QFETCH(std::optional<xg::DeviceNumber>, opened);
        QCOMPARE(xg::ResolveDevice(choice, listed), opened);
    }
};

// Every test here calls plain functions, so the runner starts without a GUI.
QTEST_GUILESS_MAIN(DeviceChoiceTest)
#include "test_device_choice.moc"
