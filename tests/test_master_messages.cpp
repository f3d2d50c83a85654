// SPDX-License-Identifier: GPL-3.0-or-later
// Master volume and master tune: the messages for positions of the two bars,
// the steps of the hertz display and the texts of the tuning display.

#include "midi/master_messages.h"

#include <QTest>

#include <cstdlib>

class MasterMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void volume_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("volume");
        QTest::addColumn<xg::Bytes>("message");

        QTest::newRow("top") << 0 << 127
                             << xg::Bytes{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x11, 0x7F, 0xF7};
        QTest::newRow("middle") << 64 << 63
                                << xg::Bytes{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x11, 0x3F, 0xF7};
        QTest::newRow("bottom") << 127 << 0
                                << xg::Bytes{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x11, 0x00, 0xF7};
    }
    void volume() {
        QFETCH(int, position);
        QFETCH(int, volume);
        QFETCH(xg::Bytes, message);
        QCOMPARE(xg::VolumeFromPosition(position), volume);
        QCOMPARE(xg::MasterVolume(position), message);
    }

    // Positions of the tuning bar: the tune value, both displays and the
    // data bytes of the message.
    void tuning_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("tuneWord");
        QTest::addColumn<QString>("cents");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("hertz");
        QTest::addColumn<xg::Bytes>("data");

        QTest::newRow("top") << 0 << 2048 << "+102.4" << 102 << "466.059"
                             << xg::Bytes{0x00, 0x08, 0x00, 0x00};
        QTest::newRow("1010: 1.5 goes up to 2")
            << 1010 << 1038 << "+001.4" << 2 << "440.497" << xg::Bytes{0x00, 0x04, 0x00, 0x0E};
        QTest::newRow("1020: 0.5 goes down to 0")
            << 1020 << 1028 << "+000.4" << 0 << "440.000" << xg::Bytes{0x00, 0x04, 0x00, 0x04};
        QTest::newRow("start") << 1024 << 1024 << "+000.0" << 0 << "440.000"
                               << xg::Bytes{0x00, 0x04, 0x00, 0x00};
        QTest::newRow("1025") << 1025 << 1023 << "-000.1" << 0 << "440.000"
                              << xg::Bytes{0x00, 0x03, 0x0F, 0x0F};
        QTest::newRow("1034") << 1034 << 1014 << "-001.0" << -1 << "439.752"
                              << xg::Bytes{0x00, 0x03, 0x0F, 0x06};
        QTest::newRow("bottom") << 2047 << 1 << "-102.3" << -102 << "415.398"
                                << xg::Bytes{0x00, 0x00, 0x00, 0x01};
    }
    void tuning() {
        QFETCH(int, position);
        QFETCH(int, tuneWord);
        QFETCH(QString, cents);
        QFETCH(int, steps);
        QFETCH(QString, hertz);
        QFETCH(xg::Bytes, data);

        const std::int16_t word = xg::TuneWordFromPosition(position);
        QCOMPARE(word, tuneWord);
        QCOMPARE(xg::CentsText(word), cents);
        QCOMPARE(xg::TuningSteps(position), steps);
        QCOMPARE(xg::HertzText(xg::TuningSteps(position)), hertz);

        QCOMPARE(data.size(), std::size_t{4});
        const xg::Bytes message{0xF0, 0x43,       0x10,       0x4C,       0x00,       0x00,
                                0x00, data.at(0), data.at(1), data.at(2), data.at(3), 0xF7};
        QCOMPARE(xg::MasterTune(word), message);
    }

    // Exact halves go to the even neighbour, other values to the nearest.
    void steps_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("steps");

        QTest::newRow("990: 3.5") << 990 << 4;
        QTest::newRow("1000: 2.5") << 1000 << 2;
        QTest::newRow("1005: 2.0") << 1005 << 2;
        QTest::newRow("1016: 0.9") << 1016 << 1;
        QTest::newRow("1030: -0.5") << 1030 << 0;
        QTest::newRow("1040: -1.5") << 1040 << -2;
        QTest::newRow("1050: -2.5") << 1050 << -2;
        QTest::newRow("2040: -101.5") << 2040 << -102;
    }
    void steps() {
        QFETCH(int, position);
        QFETCH(int, steps);
        QCOMPARE(xg::TuningSteps(position), steps);
    }

    // The telling rows of the hertz display; the factor of a step is
    // 1.000564244, not the twelve-hundredth root of two.
    void hertz_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("hertz");

        QTest::newRow("102") << 102 << "466.059";
        QTest::newRow("101") << 101 << "465.796";
        QTest::newRow("2") << 2 << "440.497";
        QTest::newRow("1") << 1 << "440.248";
        QTest::newRow("0") << 0 << "440.000";
        QTest::newRow("-1") << -1 << "439.752";
        QTest::newRow("-102") << -102 << "415.398";
    }
    void hertz() {
        QFETCH(int, steps);
        QFETCH(QString, hertz);
        QCOMPARE(xg::HertzText(steps), hertz);
    }

    // Every tune value against its tenths of a cent counted in whole
    // numbers: the display shows the decimal value, whatever the binary
    // result of tuneWord / 10 - 102.4 is.
    void centsForEveryTuneWord() {
        for (int word = 1; word <= 2048; ++word) {
            const int tenths = word - 1024;
            const QString expected = QStringLiteral("%1%2.%3")
                                         .arg(QChar(tenths < 0 ? u'-' : u'+'))
                                         .arg(std::abs(tenths) / 10, 3, 10, QLatin1Char('0'))
                                         .arg(std::abs(tenths) % 10);
            QCOMPARE(xg::CentsText(static_cast<std::int16_t>(word)), expected);
        }
    }
};

QTEST_MAIN(MasterMessagesTest)
#include "test_master_messages.moc"
