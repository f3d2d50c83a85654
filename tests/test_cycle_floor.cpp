// SPDX-License-Identifier: GPL-3.0-or-later
// Where a JACK server's cycles lie on its clock: the least of the recent
// wake-ups against the frame clock, which no late wake-up moves.

#include "midi/backend/cycle_floor.h"

#include <QTest>

#include <vector>

Q_DECLARE_METATYPE(std::vector<double>)

class CycleFloorTest : public QObject {
    Q_OBJECT

private slots:
    // Each row: the values of cycles 0, 1, 2, … and the floor after each,
    // over a window of 4 cycles.
    void floorByTable_data() {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<std::vector<double>>("floors");
        QTest::newRow("late wake-ups move nothing") << std::vector<double>{0.2, 0.0, 5.0, 0.3, 9.0}
                                                    << std::vector<double>{0.2, 0.0, 0.0, 0.0, 0.0};
        QTest::newRow("an earlier one counts at once") << std::vector<double>{0.5, 0.4, -3.0, 0.5}
                                                       << std::vector<double>{0.5, 0.4, -3.0, -3.0};
        QTest::newRow("the least leaves the window: the least of the rest")
            << std::vector<double>{0.0, 0.9, 0.5, 0.7, 0.6, 0.9, 0.9, 0.9}
            << std::vector<double>{0.0, 0.0, 0.0, 0.0, 0.5, 0.5, 0.6, 0.6};
        QTest::newRow("the frame clock falls behind: followed a window later")
            << std::vector<double>{0.0, 0.1, 4.0, 4.2, 4.1, 4.3, 4.0}
            << std::vector<double>{0.0, 0.0, 0.0, 0.0, 0.1, 4.0, 4.0};
        QTest::newRow("equal values: the later one stays")
            << std::vector<double>{1.0, 1.0, 1.0, 1.0, 1.0, 2.0}
            << std::vector<double>{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    }
    void floorByTable() {
        QFETCH(std::vector<double>, values);
        QFETCH(std::vector<double>, floors);
        xg::CycleFloor floor;
        std::vector<double> got;
        for (std::size_t cycle = 0; cycle < values.size(); ++cycle) {
            got.push_back(floor.Add(cycle, values[cycle], 4));
        }
        QCOMPARE(got, floors);
    }

    // A window longer than it can hold is cut to what it holds; cycles are
    // counted from anywhere, and from the start again after Reset.
    void windowAndReset() {
        xg::CycleFloor floor;
        const std::uint64_t start = 1'000'000'000;
        QCOMPARE(floor.Add(start, -1.0, 1'000'000), -1.0);
        double last = 0;
        for (std::uint64_t k = 1; k <= xg::CycleFloor::kCapacity; ++k) {
            last = floor.Add(start + k, static_cast<double>(k), 1'000'000);
        }
        QCOMPARE(last, 1.0);
        floor.Reset();
        QCOMPARE(floor.Add(0, 7.0, 10), 7.0);
    }
};

QTEST_GUILESS_MAIN(CycleFloorTest)
#include "test_cycle_floor.moc"
