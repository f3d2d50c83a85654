// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window goes beside the main window, and whether a stored place
// can still be reached on the screens there are now.

#include "widgets/window_place.h"

#include <QTest>

class WindowPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void placeBeside_data() {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QList<QRect>>("taken");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QSize>("minimum"); // the window can be made no smaller
        const QRect screen(0, 0, 1280, 1024);
        const QRect middle(440, 300, 400, 420);
        const QSize small(300, 200);
        QTest::newRow("right, tops level") << middle << small << screen << QList<QRect>{}
                                           << QRect(848, 300, 300, 200) << QSize(350, 150);
        QTest::newRow("right taken by the preview: below")
            << middle << small << screen << QList<QRect>{{848, 300, 200, 150}}
            << QRect(440, 728, 300, 200) << QSize(350, 150);
        QTest::newRow("right and below taken: left")
            << middle << small << screen << QList<QRect>{{848, 300, 200, 150}, {440, 728, 300, 200}}
            << QRect(132, 300, 300, 200) << QSize(350, 150);
        QTest::newRow("at the right edge: below, pulled in")
            << QRect(1000, 100, 270, 300) << small << screen << QList<QRect>{}
            << QRect(980, 408, 300, 200) << QSize(350, 150);
        QTest::newRow("at the bottom right: left")
            << QRect(870, 600, 400, 420) << small << screen << QList<QRect>{}
            << QRect(562, 600, 300, 200) << QSize(350, 150);
        QTest::newRow("every side taken but above")
            << QRect(470, 500, 340, 300) << small << screen
            << QList<QRect>{{818, 500, 300, 200}, {470, 808, 300, 200}, {162, 500, 300, 200}}
            << QRect(470, 292, 300, 200) << QSize(350, 150);
        // A wide window on a small screen fits nowhere whole: made shorter,
        // below and above keep more of it than the narrower sides, and
        // below comes first.
        const QRect centred(440, 210, 400, 380);
        const QRect laptop(0, 0, 1280, 800);
        QTest::newRow("too large for every side: shorter, below")
            << centred << QSize(950, 320) << laptop << QList<QRect>{} << QRect(330, 598, 950, 202)
            << QSize(350, 150);
        QTest::newRow("below taken: shorter, above")
            << centred << QSize(610, 230) << laptop << QList<QRect>{{330, 598, 950, 202}}
            << QRect(440, 0, 610, 202) << QSize(350, 150);
        // Nowhere clear even at the smallest: whole again, where the least
        // of it lies off the screen without covering the owner, over the
        // windows beside it if need be (below, its foot off the screen).
        QTest::newRow("too tall to go clear anywhere: below, over the one there")
            << centred << QSize(610, 232) << laptop << QList<QRect>{{330, 598, 950, 202}}
            << QRect(440, 598, 610, 232) << QSize(520, 210);
        // Nowhere clear even at the smallest, nor with most of it on the
        // screen beside the owner: the side that covers the owner least at
        // the whole size; below and above cover as much, and below comes
        // first.
        QTest::newRow("too large for any side even at the smallest")
            << QRect(200, 90, 400, 420) << QSize(840, 360) << QRect(0, 0, 800, 600)
            << QList<QRect>{} << QRect(0, 240, 840, 360) << QSize(350, 150);
        QTest::newRow("larger than the screen: the room on the right")
            << middle << QSize(1500, 1200) << screen << QList<QRect>{} << QRect(848, 0, 432, 1024)
            << QSize(350, 150);
        QTest::newRow("larger than the screen, no room beside: its corner in it")
            << QRect(0, 0, 1280, 1024) << QSize(1500, 1200) << screen << QList<QRect>{}
            << QRect(0, 0, 1500, 1200) << QSize(350, 150);
        QTest::newRow("on a second screen")
            << QRect(1720, 300, 400, 420) << small << QRect(1280, 0, 1280, 1024) << QList<QRect>{}
            << QRect(2128, 300, 300, 200) << QSize(350, 150);
    }
    void placeBeside() {
        QFETCH(QRect, owner);
        QFETCH(QSize, size);
        QFETCH(QRect, room);
        QFETCH(QList<QRect>, taken);
        QFETCH(QRect, place);
        QFETCH(QSize, minimum);
        QCOMPARE(ui::PlaceBeside(owner, size, minimum, room, taken), place);
    }

    void reachable_data() {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("on the first screen") << QPoint(100, 100) << true;
        QTest::newRow("on the second screen") << QPoint(1500, 900) << true;
        QTest::newRow("across both") << QPoint(1200, 10) << true;
        QTest::newRow("partly off the left edge") << QPoint(-250, 10) << true;
        QTest::newRow("only a sliver on the left edge") << QPoint(-260, 10) << false;
        QTest::newRow("right of both") << QPoint(2600, 10) << false;
        QTest::newRow("top above the screen") << QPoint(100, -5) << false;
        QTest::newRow("below the second screen") << QPoint(1500, 1030) << false;
        QTest::newRow("in the gap below the smaller screen") << QPoint(100, 900) << false;
        QTest::newRow("top rows at the bottom edge") << QPoint(100, 784) << true;
    }
    void reachable() {
        QFETCH(QPoint, place);
        QFETCH(bool, reachable);
        // A screen of 1280 x 800 and, to its right, one of 1280 x 1024; the
        // window is 300 wide.
        const QList<QRect> rooms{{0, 0, 1280, 800}, {1280, 0, 1280, 1024}};
        QCOMPARE(ui::ReachableOnScreens(place, QSize(300, 200), rooms), reachable);
    }
};

QTEST_APPLESS_MAIN(WindowPlaceTest)
#include "test_window_place.moc"
