// SPDX-License-Identifier: GPL-3.0-or-later
// The display text frame: its controls, the letter box that keeps out what
// the display cannot show, and what the buttons and the check box send.

#include "display/xg_display.h"
#include "document/display_document.h"
#include "main_window/display_text_sender.h"
#include "midi/echo_text.h"
#include "midi/transmitter.h"
#include "support/buffer_sender.h"
#include "support/letters_message.h"
#include "support/recording_port.h"
#include "support/transmitter_events.h"
#include "widgets/letter_box.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using testing::RecordingPort;

namespace {

// The frame over a recording port, shown, with the guide filled in and
// every echo kept.
struct Fixture {
    // Echoes are hooked before the frame exists, so an echo from any later send is kept. The guide
    // is filled in, and the frame is sized from a 2895 by 3375 twip box at the frame's own logical
    // DPI, the same measure the geometry checks use.
    Fixture() {
        testing::OnEcho(transmitter, [this](const QString& text) { echoes << text; });
        sender.SetGuide();
        sender.resize(ui::TwipsRect(0, 0, 2895, 3375, ui::LogicalDpi(&sender)).size());
        sender.show();
    }

    // The members are built in the order they are declared. Each of the transmitter, buffer and
    // sender takes a reference to a member above it, so moving a line up or down would hand it an
    // object that is not yet built.
    RecordingPort port;
    // What is sent, not when: no message waits for a cable.
    xg::Transmitter transmitter{port, xg::PacingSettings{.cablePacing = false}};
    testing::BufferSender buffer{transmitter};
    // This is a reference into the buffer sender's last message, so the checks read what the frame
    // left there without a copy.
    xg::Bytes& msgBuf = buffer.msgBuf;
    QStringList echoes;
    document::DisplayDocument document;
    ui::DisplayTextSender sender{buffer, document, nullptr};
};

// Builds `count` copies of one character; for example, Repeated(u'x', 3) is "xxx". The data rows
// use it to fill the box to exact lengths.
QString Repeated(QChar c, int count) {
    return QString(count, c);
}

// These are the four ways a row can put text into the box: keys, Ctrl+V from the clipboard, a drag
// and drop, or an input method commit.
enum class Input { Type, Paste, Drop, Commit };

// Types each character as a key: Enter for '\n', its own key for ASCII and
// a key that carries the character as text for anything else.
void Type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        if (c == u'\n') {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            // Key_unknown with the character as the event's text makes the box see a typed
            // character that has no key of its own, as katakana or kanji would arrive.
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// The drag enter is sent before the drop, in the order a real drag delivers them, and both go to
// the viewport, where a plain text edit takes its drag events.
void Drop(ui::LetterBox* box, const QString& text) {
    QMimeData data;
    data.setText(text);
    // Past the end of the text: the letters land at its end.
    const QPoint at = box->viewport()->rect().bottomRight() - QPoint(2, 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
}

} // namespace

// Lets addColumn<Input> and QFETCH carry the enum through the data rows.
Q_DECLARE_METATYPE(Input)

class DisplayTextSenderTest : public QObject {
    Q_OBJECT

private slots:
    void controlsAndGuide() {
        Fixture f;
        ui::DisplayTextSender& s = f.sender;
        // Each expected rectangle is converted at the same DPI as the frame, so these comparisons
        // hold on any screen scale.
        const qreal dpi = ui::LogicalDpi(&s);
        QCOMPARE(s.title(), QStringLiteral("メッセージウインドウ"));
        QCOMPARE(s.Check2->geometry(), ui::TwipsRect(240, 360, 1695, 255, dpi));
        QCOMPARE(s.Text2->geometry(), ui::TwipsRect(240, 720, 2415, 495, dpi));
        QCOMPARE(s.Text3->geometry(), ui::TwipsRect(240, 1320, 2415, 1335, dpi));
        QCOMPARE(s.Command5->geometry(), ui::TwipsRect(480, 2760, 1095, 375, dpi));
        QCOMPARE(s.Command4->geometry(), ui::TwipsRect(1680, 2760, 975, 375, dpi));

        QCOMPARE(s.Check2->text(), QStringLiteral("そくざに送信"));
        QVERIFY(!s.Check2->isChecked());
        QCOMPARE(s.Command5->text(), QStringLiteral("クリア (&K)"));
        QCOMPARE(s.Command4->text(), QStringLiteral("送信 (&T)"));
        QVERIFY(s.Text2->toPlainText().isEmpty());
        QVERIFY(!s.Text2->isReadOnly());
        QVERIFY(s.Text2->tabChangesFocus());

        // The guide's CR LF pairs are line breaks, with no CR left over.
        QVERIFY(s.Text3->isReadOnly());
        QCOMPARE(s.Text3->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Three blocks means exactly two line breaks in the shown guide.
        QCOMPARE(s.Text3->document()->blockCount(), 3);
        QCOMPARE(s.Text3->toPlainText(),
                 display::LettersGuide().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Building, filling and showing the frame sends nothing.
        QVERIFY(f.port.calls.empty());
    }

    void tickedBoxSendsEveryChange() {
        Fixture f;
        ui::DisplayTextSender& s = f.sender;
        // Ticking the box on its own sends nothing; only later changes to the text do.
        QTest::mouseClick(s.Check2, Qt::LeftButton);
        QVERIFY(s.Check2->isChecked());
        QVERIFY(f.port.calls.empty());

        QSignalSpy changes(s.Text2, &QPlainTextEdit::textChanged);
        QTest::keyClick(s.Text2, 'A');
        QCOMPARE(changes.count(), 1);
        QTest::keyClick(s.Text2, 'B');
        QTest::keyClick(s.Text2, Qt::Key_Backspace);
        QCOMPARE(s.Text2->toPlainText(), QStringLiteral("A"));
        // Each change sends the whole current text, not the key alone: 'A' gives [41], 'B' gives
        // [41 42], and Backspace sends [41] again.
        QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>({testing::LettersMessage({0x41}),
                                                        testing::LettersMessage({0x41, 0x42}),
                                                        testing::LettersMessage({0x41})}));
        QCOMPARE(f.msgBuf, testing::LettersMessage({0x41}));
    }

    void letterBoxKeepsToWhatTheDisplayTakes_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<Input>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");

        const QString x29 = Repeated(u'x', 29);
        const QString x30 = Repeated(u'x', 30);
        const QString x31 = Repeated(u'x', 31);
        const QString x32 = Repeated(u'x', 32);
        const QString abc40 = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");

        // In these rows a letter takes one place and 32 x fit. Since Enter fits after 30 letters
        // but not after 31, a line break takes at least two places.
        QTest::newRow("typed katakana and kanji") << QStringLiteral("A") << false << Input::Type
                                                  << QStringLiteral("ｱ字") << QStringLiteral("A");
        QTest::newRow("typed letter in a full box") << x32 << false << Input::Type << "y" << x32;
        QTest::newRow("typed over a selection in a full box") << x32 << true << Input::Type << "y"
                                                              << "y";
        QTest::newRow("Enter after 31 letters") << x31 << false << Input::Type << "\n" << x31;
        QTest::newRow("Enter after 30 letters") << x30 << false << Input::Type << "\n"
                                                << x30 + "\n";
        QTest::newRow("paste cut at 32 places")
            << QString() << false << Input::Paste << abc40 << abc40.left(32);
        QTest::newRow("paste keeps the ASCII rest")
            << QString() << false << Input::Paste << QStringLiteral("Aｱ字B\r\nC\tD \\]")
            << QStringLiteral("AB\nCD \\]");
        QTest::newRow("paste cut at a line break that does not fit")
            << x29 << false << Input::Paste << QStringLiteral("AB\nC") << x29 + "AB";
        QTest::newRow("paste of nothing usable") << QStringLiteral("A") << false << Input::Paste
                                                 << QStringLiteral("ｱ字") << QStringLiteral("A");
        QTest::newRow("paste over a selection")
            << x32 << true << Input::Paste << abc40 << abc40.left(32);
        QTest::newRow("drop keeps the ASCII rest") << QStringLiteral("A") << false << Input::Drop
                                                   << QStringLiteral("字Z") << QStringLiteral("AZ");
        // After the non-ASCII letters are dropped, "BCDE" remains, and only "BCD" fits beside the
        // 29 x in 32 places.
        QTest::newRow("input method commit")
            << x29 << false << Input::Commit << QStringLiteral("ｱB字CDE") << x29 + "BCD";
        QTest::newRow("input method commit of kanji only")
            << QString() << false << Input::Commit << QStringLiteral("漢字") << QString();
    }
    void letterBoxKeepsToWhatTheDisplayTakes() {
        QFETCH(QString, before);
        QFETCH(bool, selectAll);
        QFETCH(Input, how);
        QFETCH(QString, input);
        QFETCH(QString, after);

        Fixture f;
        ui::LetterBox* box = f.sender.Text2;
        box->setPlainText(before);
        // Input lands at the end of the text, or replaces all of it when the row selects all.
        box->moveCursor(QTextCursor::End);
        if (selectAll) {
            box->selectAll();
        }
        // The box is ticked only after `before` is set, so the setup sends nothing and every send
        // counted below comes from the row's input.
        f.sender.Check2->setChecked(true);
        QSignalSpy changes(box, &QPlainTextEdit::textChanged);

        switch (how) {
        case Input::Type:
            Type(box, input);
            break;
        case Input::Paste:
            QApplication::clipboard()->setText(input);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Input::Drop:
            Drop(box, input);
            break;
        case Input::Commit: {
            QInputMethodEvent commit;
            commit.setCommitString(input);
            QApplication::sendEvent(box, &commit);
            break;
        }
        }

        QCOMPARE(box->toPlainText(), after);
        // Whatever the way in, the box never holds more than the display's 32 places.
        QVERIFY(display::PlacesTaken(after) <= 32);
        // A refused key, paste or drop is no change at all, an admitted one
        // exactly one. The box reports every input method event as a change,
        // so there only the sends tell.
        const qsizetype expected = after == before ? 0 : 1;
        if (how != Input::Commit) {
            QCOMPARE(changes.count(), expected);
        }
        // A ticked box sends once for an admitted change and not at all for a refused one. This
        // holds for commits too, where textChanged cannot tell.
        QCOMPARE(f.port.Sent().size(), static_cast<std::size_t>(expected));
        if (expected == 1) {
            QCOMPARE(f.msgBuf, display::XgLettersMessage(display::Letters(after)));
        }
    }

    // Letters put in whole (from a file): kept to what the box holds, and
    // sent once when ticked, even when the box held them already.
    void setLetters_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("after");
        const QString x40 = Repeated(u'x', 40);
        QTest::newRow("new letters")
            << true << QStringLiteral("Old") << QStringLiteral("A\nB") << QStringLiteral("A\nB");
        QTest::newRow("the same letters")
            << true << QStringLiteral("Same") << QStringLiteral("Same") << QStringLiteral("Same");
        QTest::newRow("no letters") << true << QStringLiteral("Old") << QString() << QString();
        QTest::newRow("not ticked")
            << false << QStringLiteral("Old") << QStringLiteral("New") << QStringLiteral("New");
        // "A" and "B" take two places, leaving room for 30 of the 40 x.
        QTest::newRow("what the display cannot take stays out")
            << true << QString() << QStringLiteral("字A\tB\r") + x40
            << QStringLiteral("AB") + Repeated(u'x', 30);
        QTest::newRow("a line break that does not fit")
            << true << QString() << Repeated(u'y', 31) + QStringLiteral("\nz")
            << Repeated(u'y', 31);
    }
    void setLetters() {
        QFETCH(bool, ticked);
        QFETCH(QString, before);
        QFETCH(QString, letters);
        QFETCH(QString, after);
        Fixture f;
        f.sender.Text2->setPlainText(before);
        f.sender.Check2->setChecked(ticked);
        // The letters are put in whole. When ticked, they are sent even when they equal what the
        // box held, as the "the same letters" row checks.
        f.sender.SetLetters(display::Letters(letters));
        QCOMPARE(f.sender.Text2->toPlainText(), after);
        QCOMPARE(f.port.Sent(),
                 ticked ? std::vector<xg::Bytes>{display::XgLettersMessage(display::Letters(after))}
                        : std::vector<xg::Bytes>{});
        // Later changes send as before, once each.
        f.sender.Text2->setPlainText(QStringLiteral("Next"));
        // When ticked, there are two sends: one from SetLetters and one for "Next". Unticked,
        // there are none.
        QCOMPARE(f.port.Sent().size(), std::size_t{ticked ? 2u : 0u});
    }

    void sendButtonAlwaysSends() {
        Fixture f;
        ui::DisplayTextSender& s = f.sender;
        QTest::keyClicks(s.Text2, QStringLiteral("Hi"));
        QVERIFY(f.port.calls.empty());

        // The send button ignores the tick box and resends unchanged text. Two clicks give two
        // identical messages and two echoes, and the box keeps its text.
        QTest::mouseClick(s.Command4, Qt::LeftButton);
        QTest::mouseClick(s.Command4, Qt::LeftButton);
        const xg::Bytes hi = testing::LettersMessage({0x48, 0x69});
        QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>({hi, hi}));
        QCOMPARE(f.msgBuf, hi);
        QCOMPARE(f.echoes.size(), 2);
        QCOMPARE(s.Text2->toPlainText(), QStringLiteral("Hi"));
    }

    void clearButton_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<xg::Bytes>>("sent");

        // These are the exact bytes expected first from the clear button whenever the box is
        // ticked.
        const xg::Bytes empty{0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00, 0xF7};
        QTest::newRow("ticked, with text")
            << true << QStringLiteral("Hello")
            << std::vector<xg::Bytes>{empty, testing::LettersMessage({})};
        QTest::newRow("ticked, box empty") << true << QString() << std::vector<xg::Bytes>{empty};
        QTest::newRow("not ticked") << false << QStringLiteral("Hello") << std::vector<xg::Bytes>{};
    }
    void clearButton() {
        QFETCH(bool, ticked);
        QFETCH(QString, text);
        QFETCH(std::vector<xg::Bytes>, sent);

        Fixture f;
        ui::DisplayTextSender& s = f.sender;
        s.Text2->setPlainText(text);
        s.Check2->setChecked(ticked);
        QVERIFY(f.port.calls.empty());

        QTest::mouseClick(s.Command5, Qt::LeftButton);
        QVERIFY(s.Text2->toPlainText().isEmpty());
        QCOMPARE(f.port.Sent(), sent);
        // Every message sent has one echo, and the last echo is the text form of the last message,
        // which also stays in the buffer.
        QCOMPARE(f.echoes.size(), qsizetype(sent.size()));
        if (!sent.empty()) {
            QCOMPARE(f.msgBuf, sent.back());
            QCOMPARE(f.echoes.back(), xg::EchoText(sent.back()));
        }
    }
};

// QTEST_MAIN supplies main() and the application object the widgets need. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DisplayTextSenderTest)
#include "test_display_text_sender.moc"
