// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu of the main window and files dropped on it: the items and
// their keys, a picture and letters through a .syx file and back, hostile
// files that change nothing, sending at once after opening, image import,
// MIDI export, drops, and the folder the dialogs start in.

#include "document/display_document.h"
#include "files/animation_file.h"
#include "files/file_error.h"
#include "files/midi_file.h"
#include "files/midi_song.h"
#include "files/song_add.h"
#include "files/syx_file.h"
#include "main_window/animation_window.h"
#include "main_window/bitmap_editor.h"
#include "main_window/display_text_sender.h"
#include "main_window/document_actions.h"
#include "main_window/main_window.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/byte_text.h"
#include "support/letters_message.h"
#include "support/modal.h"
#include "support/named_child.h"
#include "support/non_regular_files.h"
#include "support/recording_port.h"
#include "support/smf_writer.h"
#include "widgets/dot_grid.h"
#include "widgets/letter_box.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <memory>
#include <unistd.h>

using namespace std::chrono_literals;
using Colour = ui::DotGrid::CellColour;
using testing::BoxesShownDuring;
using testing::RecordingPort;
using testing::ShownBox;

using testing::Join;
using testing::Raw;

namespace {

// A bitmap message written out byte by byte, with one data byte set: the
// strip's rows are bytes 1-16, 17-32, 33-48, its left column bit 6.
xg::Bytes BitmapWithByte(int index, std::uint8_t value) {
    xg::Bytes message{0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00};
    xg::Bytes data(48, 0x00);
    data[static_cast<std::size_t>(index)] = value;
    message.insert(message.end(), data.begin(), data.end());
    message.push_back(0xF7);
    return message;
}
// Only the top-left dot.
xg::Bytes TopLeftBitmap() {
    return BitmapWithByte(0, 0x40);
}
// Only the bottom-right dot: row 15 of the third strip, its right column.
xg::Bytes BottomRightBitmap() {
    return BitmapWithByte(47, 0x20);
}

xg::Bytes Letters(const char* text) {
    xg::Bytes bytes;
    for (const char* c = text; *c != '\0'; ++c) {
        bytes.push_back(static_cast<std::uint8_t>(*c));
    }
    return testing::LettersMessage(bytes);
}

const xg::Bytes kXgOn{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
const xg::Bytes kGmOn{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// The dots that are on, by number.
using On = std::vector<int>;

On OnAt(std::initializer_list<std::pair<int, int>> places) {
    On on;
    for (const auto& [row, column] : places) {
        on.push_back(ui::DotGrid::CellNumber(row, column));
    }
    std::sort(on.begin(), on.end());
    return on;
}

bool WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadRaw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Everything of the window a file could change.
struct State {
    display::Picture dots;
    std::vector<Colour> colours;
    QString letters;
    QString echo;
    std::vector<xg::Bytes> sent; // every message the port took
    std::size_t calls = 0;

    bool operator==(const State&) const = default;
};

// The main window over a recording port, shown, with a file chooser that
// gives the paths queued in `answers` (cancelling once none is left) and
// keeps every request, and a question about unsaved changes answered from
// `unsaved` (discarding once none is left) that keeps the file it asked
// about.
struct Fixture {
    Fixture() {
        QFile file(IniPath());
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[MIDI]\nDevs=0\nMtun=0\n");
        }
        file.close();
        Start();
    }

    // The program run again over the same Data.ini.
    void Restart() {
        form.reset();
        appSettings.reset();
        Start();
    }

    void Start() {
        appSettings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        form = std::make_unique<ui::Form1>(transmitter, *appSettings);
        testing::ShowEveryTab(*form); // the controls of every tab, the display tab in front
        // What is sent, not when: no message waits for a cable (the window
        // has applied Data.ini's pacing).
        transmitter.SetPacing({.cablePacing = false});
        form->Dialogs().SetFileChooser([this](QWidget* parent, const ui::FileRequest& request) {
            parents << parent;
            requests.push_back(request);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        form->Dialogs().SetUnsavedAsker([this](QWidget* parent, const QString& path, int) {
            parents << parent;
            asked << path;
            return unsaved.isEmpty() ? ui::UnsavedAnswer::Discard : unsaved.takeFirst();
        });
        form->Dialogs().SetSongTimeAsker(
            [this](QWidget*, const QString&, const QString& problem) -> std::optional<QString> {
                timeProblems << problem;
                if (times.isEmpty()) {
                    return std::nullopt;
                }
                return times.takeFirst();
            });
        form->show();
    }

    QString IniPath() const { return dir.filePath(QStringLiteral("Data.ini")); }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = Path(name);
        return WriteRaw(path, bytes) ? path : QString();
    }

    // Works an item of the File menu with the chooser giving `path`, and
    // returns the message boxes it showed.
    std::vector<ShownBox> Use(QAction* item, const QString& path) {
        answers << path;
        return BoxesShownDuring([item] { item->trigger(); });
    }

    void Paint(int cell, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at =
            testing::Named<ui::BitmapEditor>(*form, "Frame1")->Picture1->CellRect(cell).center();
        QTest::mousePress(testing::Named<ui::BitmapEditor>(*form, "Frame1")->Picture1, button, {},
                          at);
        QTest::mouseRelease(testing::Named<ui::BitmapEditor>(*form, "Frame1")->Picture1, button, {},
                            at);
    }

    On DotsOn() const {
        On on;
        for (int cell = 1; cell <= 256; ++cell) {
            if (form->Picture().Dot(ui::DotGrid::Column(cell), ui::DotGrid::Row(cell))) {
                on.push_back(cell);
            }
        }
        return on;
    }

    // Every cell shows its dot as painting would: black on, white off.
    bool CellsShowTheDots() const {
        for (int cell = 1; cell <= 256; ++cell) {
            const bool dot = form->Picture().Dot(ui::DotGrid::Column(cell), ui::DotGrid::Row(cell));
            if (testing::Named<ui::BitmapEditor>(*form, "Frame1")->Picture1->Colour(cell) !=
                (dot ? Colour::Black : Colour::White)) {
                return false;
            }
        }
        return true;
    }

    QString LetterText() const {
        return testing::Named<ui::DisplayTextSender>(*form, "Frame2")->Text2->toPlainText();
    }

    State Snapshot() const {
        State state;
        state.dots = form->Picture();
        for (int cell = 1; cell <= 256; ++cell) {
            state.colours.push_back(
                testing::Named<ui::BitmapEditor>(*form, "Frame1")->Picture1->Colour(cell));
        }
        state.letters = LetterText();
        state.echo = testing::Named<QPlainTextEdit>(*form, "Text1")->toPlainText();
        state.sent = port.Sent();
        state.calls = port.calls.size();
        return state;
    }

    // A picture, letters and an echo that a refused file must leave alone,
    // with both frames sending at once.
    void MakeSomething() {
        Paint(ui::DotGrid::CellNumber(3, 4));
        Paint(ui::DotGrid::CellNumber(9, 14));
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(*form, "Frame2")->Text2,
                         QStringLiteral("Keep"));
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(*form, "Frame2")->Command4,
                          Qt::LeftButton);
        testing::Named<ui::BitmapEditor>(*form, "Frame1")->Check1->setChecked(true);
        testing::Named<ui::DisplayTextSender>(*form, "Frame2")->Check2->setChecked(true);
    }

    QTemporaryDir dir;
    RecordingPort port;
    xg::Transmitter transmitter{port};
    std::unique_ptr<settings::AppSettings> appSettings;
    std::unique_ptr<ui::Form1> form;
    QStringList answers;
    std::vector<ui::FileRequest> requests;
    QList<ui::UnsavedAnswer> unsaved;
    QStringList asked;
    // The answers to the question of a time in a song (none: cancelled),
    // and the problem each question told.
    QStringList times;
    QStringList timeProblems;
    QList<QWidget*> parents;
};

// Drags the data onto a widget as the window system hands it over: to the
// widget itself when it takes drops, else to its nearest parent that does.
// Whether the drop was taken.
bool DropOn(QWidget* widget, const QMimeData& data) {
    QWidget* target = widget;
    while (target && !target->acceptDrops()) {
        target = target->parentWidget();
    }
    if (!target) {
        return false;
    }
    const QPoint at = widget->mapTo(target, widget->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    move.ignore();
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

std::unique_ptr<QMimeData> FilesData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    data->setUrls(urls);
    // File managers give the names as text too.
    data->setText(paths.join(u'\n'));
    return data;
}

// A 16 x 16 checkerboard, the top-left pixel black.
QImage Checkerboard() {
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            image.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return image;
}

On CheckerboardDots() {
    On on;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            if ((row + column) % 2 == 0) {
                on.push_back(ui::DotGrid::CellNumber(row, column));
            }
        }
    }
    std::sort(on.begin(), on.end());
    return on;
}

// Closes a dialog that a failed check left open, so that the test ends.
struct RejectAtEnd {
    QWidget* widget;
    ~RejectAtEnd() {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
            dialog->reject();
        }
    }
};

enum class Special { None, Folder, Missing, NoPermission, FailsWhenRead };

// The title the window system shows.
QString ShownTitle(const QWidget& window) {
    return window.windowHandle() ? window.windowHandle()->title() : QStringLiteral("<no window>");
}

// The files the recent files submenu lists, in order.
QStringList Listed(const ui::Form1& form) {
    QStringList paths;
    for (const QAction* item : testing::Named<QMenu>(form, "Saikin")->actions()) {
        paths << item->data().toString();
    }
    return paths;
}

// What saving the window's picture and letters writes.
QByteArray SavedBytes(const ui::Form1& form) {
    return Raw(files::DisplayFileBytes(form.Picture(), form.Letters()));
}

} // namespace

Q_DECLARE_METATYPE(Special)
Q_DECLARE_METATYPE(ui::UnsavedAnswer)
Q_DECLARE_METATYPE(On)
Q_DECLARE_METATYPE(std::vector<xg::Bytes>)

class DocumentActionsTest : public QObject {
    Q_OBJECT

private slots:
    void fileMenuHoldsItsItemsAboveEnd() {
        Fixture f;
        const ui::Form1& form = *f.form;
        auto* recent = testing::Named<QMenu>(form, "Saikin");
        QCOMPARE(
            testing::Named<QMenu>(form, "Fairu")->actions(),
            QList<QAction*>(
                {testing::Named<QAction>(form, "Hiraku"), recent->menuAction(),
                 testing::Named<QAction>(form, "Uwagaki"), testing::Named<QAction>(form, "Hozon"),
                 testing::Named<QAction>(form, "Kakidasu"), testing::Named<QAction>(form, "Tuika"),
                 testing::Named<QAction>(form, "Gazou"), testing::Named<QAction>(form, "FF"),
                 testing::Named<QAction>(form, "End")}));
        QCOMPARE(testing::Named<QAction>(form, "Hiraku")->text(), QStringLiteral("開く (&O)..."));
        QCOMPARE(recent->title(), QStringLiteral("最近使ったファイル (&R)"));
        QVERIFY(!recent->menuAction()->isEnabled()); // nothing opened or saved yet
        QCOMPARE(testing::Named<QAction>(form, "Uwagaki")->text(),
                 QStringLiteral("上書き保存 (&S)"));
        QCOMPARE(testing::Named<QAction>(form, "Uwagaki")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(testing::Named<QAction>(form, "Hozon")->text(),
                 QStringLiteral("名前を付けて保存 (&A)..."));
        QCOMPARE(testing::Named<QAction>(form, "Hozon")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QCOMPARE(testing::Named<QAction>(form, "Kakidasu")->text(),
                 QStringLiteral("MIDIファイルに書き出す (&E)..."));
        QCOMPARE(testing::Named<QAction>(form, "Tuika")->text(),
                 QStringLiteral("曲に追加 (&M)..."));
        QCOMPARE(testing::Named<QAction>(form, "Gazou")->text(),
                 QStringLiteral("画像を読み込む (&I)..."));
        QVERIFY(testing::Named<QAction>(form, "FF")->isSeparator());
        QCOMPARE(testing::Named<QAction>(form, "End")->text(), QStringLiteral("終了 (&Q)"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Zunovar"));
        QCOMPARE(form.minimumSize(), form.maximumSize());
    }

    // Each key asks for its kind of file, in front of the window.
    void keysAskForTheirFiles_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstFilter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("Ctrl+O") << int{Qt::Key_O} << false << false << QStringLiteral("開く")
                                << QStringLiteral("SysEx ファイル (*.syx)") << QString();
        // Saving a document without a file is saving it as.
        QTest::newRow("Ctrl+S") << int{Qt::Key_S} << false << true
                                << QStringLiteral("名前を付けて保存")
                                << QStringLiteral(
                                       "SysEx ファイル - コマの長さは保存されません (*.syx)")
                                << QStringLiteral("syx");
        QTest::newRow("Ctrl+Shift+S")
            << int{Qt::Key_S} << true << true << QStringLiteral("名前を付けて保存")
            << QStringLiteral("SysEx ファイル - コマの長さは保存されません (*.syx)")
            << QStringLiteral("syx");
        QTest::newRow("Ctrl+E") << int{Qt::Key_E} << false << true
                                << QStringLiteral("MIDIファイルに書き出す")
                                << QStringLiteral("MIDI ファイル (*.mid *.midi)")
                                << QStringLiteral("mid");
        QTest::newRow("Ctrl+I") << int{Qt::Key_I} << false << false
                                << QStringLiteral("画像を読み込む")
                                << QStringLiteral("画像ファイル (") << QString();
    }
    void keysAskForTheirFiles() {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(bool, save);
        QFETCH(QString, caption);
        QFETCH(QString, firstFilter);
        QFETCH(QString, suffix);
        const Qt::KeyboardModifiers modifiers =
            shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;

        Fixture f;
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        QTest::keyClick(f.form.get(), static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(f.requests.size(), std::size_t{1});
        // Also while a text box has the focus. Under X11 the text boxes take
        // Ctrl+E for moving to the end of the line; the offscreen platform
        // binds no menu key, so there this only shows the keys still work.
        ui::Form1& form = *f.form;
        const QList<QWidget*> boxes{testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2,
                                    testing::Named<QPlainTextEdit>(form, "Text1"),
                                    form.findChild<QComboBox*>()->lineEdit()};
        for (QWidget* box : boxes) {
            box->setFocus();
            QTest::keyClick(box, static_cast<Qt::Key>(key), modifiers);
        }
        QCOMPARE(f.requests.size(), std::size_t{4});
        QVERIFY(f.LetterText().isEmpty());
        QVERIFY(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText().isEmpty());
        const ui::FileRequest& request = f.requests.front();
        QCOMPARE(request.mode == ui::FileRequest::Mode::Save, save);
        QCOMPARE(request.caption, caption);
        QVERIFY2(request.filters.value(0).startsWith(firstFilter),
                 qPrintable(request.filters.join(u'|')));
        QCOMPARE(request.filters.last(), QStringLiteral("すべてのファイル (*)"));
        QCOMPARE(request.defaultSuffix, suffix);
        QCOMPARE(f.parents, QList<QWidget*>(4, f.form.get()));
        // Cancelled: nothing written, nothing sent.
        QVERIFY(f.port.calls.empty());
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList({"Data.ini"}));
    }

    void imageFilterNamesTheCommonFormats() {
        Fixture f;
        testing::Named<QAction>(*f.form, "Gazou")->trigger();
        QCOMPARE(f.requests.size(), std::size_t{1});
        const QString filter = f.requests.front().filters.front();
        for (const char* pattern :
             {"*.png", "*.bmp", "*.gif", "*.jpg", "*.xpm", "*.xbm", "*.pbm"}) {
            QVERIFY2(filter.contains(QLatin1String(pattern)), qPrintable(filter));
        }
    }

    // Paint, save, clear, open, send: the same bytes as before saving.
    void roundTripThroughAFile() {
        Fixture f;
        ui::Form1& form = *f.form;
        f.Paint(ui::DotGrid::CellNumber(0, 0));
        f.Paint(ui::DotGrid::CellNumber(5, 7));
        f.Paint(ui::DotGrid::CellNumber(15, 15));
        f.Paint(ui::DotGrid::CellNumber(8, 13));
        f.Paint(ui::DotGrid::CellNumber(8, 13), Qt::RightButton);
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2,
                         QStringLiteral("Hi"));
        QTest::keyClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2,
                        Qt::Key_Return);
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2,
                         QStringLiteral("there"));
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Bitmap, Qt::LeftButton);
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command4,
                          Qt::LeftButton);
        const std::vector<xg::Bytes> before = f.port.Sent();
        QCOMPARE(before.size(), std::size_t{2});
        QCOMPARE(before[0].size(), std::size_t{56});
        QCOMPARE(before[1], Letters("Hi\r\nthere"));

        const QString path = f.Path(QStringLiteral("picture.syx"));
        QVERIFY(f.Use(testing::Named<QAction>(form, "Hozon"), path).empty());
        QCOMPARE(ReadRaw(path), Raw(Join({before[0], before[1]})));

        QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Command2,
                          Qt::LeftButton);
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command5,
                          Qt::LeftButton);
        QVERIFY(f.DotsOn().empty());
        QVERIFY(f.LetterText().isEmpty());

        QVERIFY(f.Use(testing::Named<QAction>(form, "Hiraku"), path).empty());
        QCOMPARE(f.DotsOn(), OnAt({{0, 0}, {5, 7}, {15, 15}}));
        QVERIFY(f.CellsShowTheDots());
        QCOMPARE(f.LetterText(), QStringLiteral("Hi\nthere"));
        QCOMPARE(f.port.Sent().size(), std::size_t{2}); // nothing ticked: nothing sent

        QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Bitmap, Qt::LeftButton);
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command4,
                          Qt::LeftButton);
        const std::vector<xg::Bytes> after = f.port.Sent();
        QCOMPARE(after.size(), std::size_t{4});
        QCOMPARE(after[2], before[0]);
        QCOMPARE(after[3], before[1]);
    }

    // An empty letter box is saved as its 40-byte message with no letters.
    void savingAnEmptyPicture() {
        Fixture f;
        const QString path = f.Path(QStringLiteral("empty.syx"));
        QVERIFY(f.Use(testing::Named<QAction>(*f.form, "Hozon"), path).empty());
        QCOMPARE(ReadRaw(path), Raw(Join({BitmapWithByte(0, 0x00), Letters("")})));
    }

    // The MIDI file holds what the window shows: the same file the export
    // makes of the same picture and letters.
    void exportTakesThePictureAndLetters() {
        Fixture f;
        f.Paint(ui::DotGrid::CellNumber(2, 2));
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2,
                         QStringLiteral("Song"));
        const QString path = f.Path(QStringLiteral("song.mid"));
        QVERIFY(f.Use(testing::Named<QAction>(*f.form, "Kakidasu"), path).empty());
        const QString reference = f.Path(QStringLiteral("reference.mid"));
        display::Picture dots;
        dots.SetDot(2, 2, true);
        QVERIFY(!files::ExportMidiFile(reference, dots, display::Letters(u"Song")));
        QVERIFY(ReadRaw(path).startsWith("MThd"));
        QCOMPARE(ReadRaw(path), ReadRaw(reference));
        QVERIFY(f.port.calls.empty());
    }

    // File > Add to song: the song, then the time (a time past the song's
    // end asked again, with why), then the new file, proposed beside the
    // song; the window's picture and letters go in at that time and the
    // song's track is kept byte for byte.
    void addToSong() {
        namespace smf = testing::smf;
        Fixture f;
        f.Paint(ui::DotGrid::CellNumber(2, 2));
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2,
                         QStringLiteral("Song"));
        // 120 beats a minute, 4/4, four bars: bar 2 starts at 2 s.
        const QByteArray song = smf::Raw(smf::Song(
            0, 480,
            {smf::Track({smf::Tempo(0, 500'000), smf::NoteOn(0, 60), smf::NoteOn(7680, 62)})}));
        const QString songPath = f.Write(QStringLiteral("song.mid"), song);
        const QString output = f.Path(QStringLiteral("out.mid"));
        f.answers << songPath << output;
        f.times << QStringLiteral("9:1") << QStringLiteral("2:1");
        testing::Named<QAction>(*f.form, "Anime")->trigger();
        const std::vector<ShownBox> boxes =
            BoxesShownDuring([&f] { testing::Named<QAction>(*f.form, "Tuika")->trigger(); });
        // Where it went, in a box that offers to open it (declined by its
        // default button), in the status bar and in the Animation window.
        const QString told = QStringLiteral("曲に追加して「") + Native(output) +
                             QStringLiteral("」に書き出しました。");
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].icon, QMessageBox::Information);
        QCOMPARE(boxes[0].text, told);
        QCOMPARE(testing::Named<QLabel>(*f.form, "StatusResult")->text(), told);
        QCOMPARE(f.form->AnimationViewer()->NoteText(), told);
        QCOMPARE(f.form->Documents().State().FilePath(), QString());

        QCOMPARE(f.requests.size(), std::size_t(2));
        QCOMPARE(f.requests[0].mode, ui::FileRequest::Mode::Open);
        QVERIFY(f.requests[0].filters.first().contains(QStringLiteral("*.mid")));
        QCOMPARE(f.requests[1].mode, ui::FileRequest::Mode::Save);
        QCOMPARE(f.requests[1].proposed, f.Path(QStringLiteral("song-display.mid")));
        QCOMPARE(f.requests[1].filters.first(), QStringLiteral("MIDI ファイル (*.mid *.midi)"));
        QCOMPARE(f.timeProblems.size(), 2);
        QVERIFY(f.timeProblems[0].isEmpty());
        QVERIFY2(f.timeProblems[1].contains(QStringLiteral("9:1")), qPrintable(f.timeProblems[1]));

        QCOMPARE(ReadRaw(songPath), song);
        const QByteArray written = ReadRaw(output);
        QCOMPARE(written.mid(14, song.size() - 14), song.mid(14));
        const xg::Bytes bytes(written.begin(), written.end());
        const files::Result<files::MidiSong> read = files::ReadMidiSong(bytes);
        QVERIFY(read.ok());
        QCOMPARE(read.value().layout.format, 1);
        QCOMPARE(read.value().display.start, std::chrono::milliseconds(2000));
        QCOMPARE(read.value().display.animation.frames.size(), std::size_t(1));
        display::Picture dots;
        dots.SetDot(2, 2, true);
        QCOMPARE(read.value().display.animation.frames[0].picture, dots);
        QCOMPARE(read.value().display.animation.frames[0].letters, display::Letters(u"Song"));
        QVERIFY(f.port.calls.empty());
    }

    // The box that tells where adding to a song wrote opens that file on
    // its Open button, after the question about unsaved changes, as any
    // file opened: the song's display in the Animation window, with the
    // song's note.
    void addToSongOpensWhatItWrote() {
        namespace smf = testing::smf;
        Fixture f;
        f.Paint(ui::DotGrid::CellNumber(2, 2));
        const QByteArray song =
            smf::Raw(smf::Song(0, 480, {smf::Track({smf::NoteOn(0, 60), smf::NoteOn(1920, 62)})}));
        const QString output = f.Path(QStringLiteral("out.mid"));
        f.answers << f.Write(QStringLiteral("song.mid"), song) << output;
        f.times << QStringLiteral("0");
        bool seen = false;
        testing::WhenModalShown([&](QWidget* widget) {
            const RejectAtEnd guard{widget};
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            seen = true;
            QCOMPARE(box->informativeText(), QStringLiteral("このファイルを開きますか?"));
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Close));
            QCOMPARE(box->button(QMessageBox::Close)->text(), QStringLiteral("閉じる"));
            QCOMPARE(box->button(QMessageBox::Open)->text(), QStringLiteral("開く (&O)"));
            QTest::mouseClick(box->button(QMessageBox::Open), Qt::LeftButton);
        });
        testing::Named<QAction>(*f.form, "Tuika")->trigger();
        QVERIFY(seen);
        QCOMPARE(f.asked, QStringList{QString()}); // the dot painted, discarded
        QVERIFY(f.form->AnimationViewer() && f.form->AnimationViewer()->isVisible());
        QVERIFY2(f.form->AnimationViewer()->NoteText().startsWith(QStringLiteral("コマ 1 (XG)")),
                 qPrintable(f.form->AnimationViewer()->NoteText()));
        QCOMPARE(f.DotsOn(), OnAt({{2, 2}}));
        // A song with notes is not the document's file: saving asks where.
        QCOMPARE(f.form->Documents().State().FilePath(), QString());
        QCOMPARE(Listed(*f.form).value(0), output);
    }

    // What stops adding to a song: a message box naming the file for a
    // file that is no song or an output that is the song, nothing for a
    // question cancelled; nothing written either way.
    void addToSongRefused_data() {
        QTest::addColumn<QByteArray>("song");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<bool>("outputIsSong");
        QTest::addColumn<QString>("says"); // part of the box; empty: no box
        const QByteArray song = testing::smf::Raw(testing::smf::Song(
            0, 480,
            {testing::smf::Track({testing::smf::NoteOn(0, 60), testing::smf::NoteOn(1920, 62)})}));
        QTest::newRow("not a song")
            << QByteArray("F0 43") << QStringList{"0"} << false << QStringLiteral("song.mid");
        QTest::newRow("the output is the song")
            << song << QStringList{"0"} << true << QStringLiteral("song.mid");
        QTest::newRow("the time cancelled") << song << QStringList{} << false << QString();
    }
    void addToSongRefused() {
        QFETCH(QByteArray, song);
        QFETCH(QStringList, times);
        QFETCH(bool, outputIsSong);
        QFETCH(QString, says);
        Fixture f;
        const QString songPath = f.Write(QStringLiteral("song.mid"), song);
        f.answers << songPath << (outputIsSong ? songPath : f.Path(QStringLiteral("out.mid")));
        f.times = times;
        const std::vector<ShownBox> boxes =
            BoxesShownDuring([&f] { testing::Named<QAction>(*f.form, "Tuika")->trigger(); });
        if (says.isEmpty()) {
            QVERIFY(boxes.empty());
            QCOMPARE(f.requests.size(), std::size_t(1)); // no save dialog
        } else {
            QCOMPARE(boxes.size(), std::size_t(1));
            QVERIFY2(boxes[0].text.contains(says), qPrintable(boxes[0].text));
        }
        QCOMPARE(ReadRaw(songPath), song);
        QVERIFY(!QFile::exists(f.Path(QStringLiteral("out.mid"))));
    }

    // A file that cannot be written: a message box naming it, the old file
    // (if any) and the window as they were.
    void writingFailures_data() {
        QTest::addColumn<bool>("midi");
        QTest::newRow("save") << false;
        QTest::newRow("export") << true;
    }
    void writingFailures() {
        QFETCH(bool, midi);
        Fixture f;
        f.MakeSomething();
        const State before = f.Snapshot();
        const QString path = f.Path(QStringLiteral("no such folder/out.syx"));
        const std::vector<ShownBox> boxes =
            f.Use(midi ? testing::Named<QAction>(*f.form, "Kakidasu")
                       : testing::Named<QAction>(*f.form, "Hozon"),
                  path);
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes[0].title, QStringLiteral("Zunovar"));
        const QString what = midi ? QStringLiteral("」に書き出せません。\n")
                                  : QStringLiteral("」に保存できません。\n");
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("「") + Native(path) + what),
                 qPrintable(boxes[0].text));
        QVERIFY2(boxes[0].text.contains(QStringLiteral("書き込めません")),
                 qPrintable(boxes[0].text));
        QVERIFY(!QFile::exists(path));
        QVERIFY(f.Snapshot() == before);
    }

    // Hostile files: each refused with its reason in a box that names the
    // file; the window keeps its picture, letters and echo and sends
    // nothing, though both frames send at once.
    void hostileFilesChangeNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Special>("special");
        QTest::addColumn<files::Problem>("problem");

        using P = files::Problem;
        const Special none = Special::None;
        QTest::newRow("empty") << QByteArray() << none << P::Empty;
        QTest::newRow("only F7") << Raw({0xF7}) << none << P::NoMessageStart;
        QTest::newRow("F0 without F7") << Raw({0xF0, 0x43, 0x10}) << none << P::UnterminatedMessage;
        QTest::newRow("two F0 in a row")
            << Raw({0xF0, 0xF0, 0x43, 0xF7}) << none << P::UnterminatedMessage;
        QTest::newRow("data byte 80 in a bitmap")
            << Raw(BitmapWithByte(5, 0x80)) << none << P::DataByteTooLarge;
        QTest::newRow("1 MB and 1 byte")
            << Raw(Join({{0xF0}, xg::Bytes(1024 * 1024 - 1, 0x00), {0xF7}})) << none << P::TooLarge;
        xg::Bytes shortBitmap = TopLeftBitmap();
        shortBitmap.erase(shortBitmap.begin() + 10);
        QTest::newRow("a bitmap message of 55 bytes")
            << Raw(Join({shortBitmap, kXgOn})) << none << P::NoDisplayMessage;
        QTest::newRow("a valid bitmap, then garbage")
            << Raw(Join({TopLeftBitmap(), {0x00}})) << none << P::NoMessageStart;
        QTest::newRow("a folder") << QByteArray() << Special::Folder << P::IsDirectory;
        QTest::newRow("a file gone") << QByteArray() << Special::Missing << P::Unreadable;
        QTest::newRow("no read permission")
            << Raw(TopLeftBitmap()) << Special::NoPermission << P::Unreadable;
        QTest::newRow("a file that fails when read")
            << QByteArray() << Special::FailsWhenRead << P::Unreadable;
    }
    void hostileFilesChangeNothing() {
        QFETCH(QByteArray, content);
        QFETCH(Special, special);
        QFETCH(files::Problem, problem);
        if (special == Special::NoPermission && geteuid() == 0) {
            QSKIP("permissions do not stop root");
        }

        Fixture f;
        QString path = f.Path(QStringLiteral("hostile.syx"));
        switch (special) {
        case Special::None:
            QVERIFY(WriteRaw(path, content));
            break;
        case Special::Folder:
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("hostile.syx")));
            break;
        case Special::Missing:
            break;
        case Special::NoPermission:
            QVERIFY(WriteRaw(path, content));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            break;
        case Special::FailsWhenRead:
            path = QStringLiteral("/proc/self/mem");
            if (!QFile::exists(path)) {
                QSKIP("no /proc/self/mem here");
            }
            break;
        }
        f.MakeSomething();
        const State before = f.Snapshot();

        const files::Result<files::DisplayContent> expected = files::ReadDisplayFile(path);
        QVERIFY(!expected.ok());
        QCOMPARE(expected.error().problem, problem);

        const std::vector<ShownBox> boxes = f.Use(testing::Named<QAction>(*f.form, "Hiraku"), path);
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes[0].title, QStringLiteral("Zunovar"));
        QCOMPARE(boxes[0].text,
                 QStringLiteral("「") + Native(path) + QStringLiteral("」を開けません。\n") +
                     files::ErrorText(expected.error(), settings::Language::Japanese));
        QVERIFY(f.Snapshot() == before);
    }

    // Only the kinds the file holds are replaced, the last of each wins,
    // and the other messages are counted in one line.
    void openingReplacesWhatTheFileHolds_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<On>("dots");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("skipped");

        const On kept = OnAt({{3, 4}, {9, 14}});
        QTest::newRow("picture only")
            << Raw(TopLeftBitmap()) << OnAt({{0, 0}}) << QStringLiteral("Keep") << 0;
        QTest::newRow("letters only")
            << Raw(Letters("New\r\nline")) << kept << QStringLiteral("New\nline") << 0;
        QTest::newRow("empty letters") << Raw(Letters("")) << kept << QString() << 0;
        // (Two pictures or more make an animation.)
        QTest::newRow("last of each among others")
            << Raw(Join({kXgOn, Letters("First"), BottomRightBitmap(), kGmOn, Letters("Last")}))
            << OnAt({{15, 15}}) << QStringLiteral("Last") << 2;
        QTest::newRow("one other")
            << Raw(Join({Letters("A"), kXgOn})) << kept << QStringLiteral("A") << 1;
    }
    void openingReplacesWhatTheFileHolds() {
        QFETCH(QByteArray, content);
        QFETCH(On, dots);
        QFETCH(QString, letters);
        QFETCH(int, skipped);

        Fixture f;
        f.Paint(ui::DotGrid::CellNumber(3, 4));
        f.Paint(ui::DotGrid::CellNumber(9, 14));
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2,
                         QStringLiteral("Keep"));
        const QString path = f.Write(QStringLiteral("display.syx"), content);
        const std::vector<ShownBox> boxes = f.Use(testing::Named<QAction>(*f.form, "Hiraku"), path);

        QCOMPARE(f.DotsOn(), dots);
        QCOMPARE(f.LetterText(), letters);
        QVERIFY(f.port.calls.empty());
        if (skipped == 0) {
            QCOMPARE(boxes.size(), std::size_t{0});
        } else {
            QCOMPARE(boxes.size(), std::size_t{1});
            QCOMPARE(boxes[0].icon, QMessageBox::Information);
            QCOMPARE(boxes[0].text, QStringLiteral("「%1」のディスプレー表示以外のメッセージ %2 "
                                                   "個は読み飛ばしました。")
                                        .arg(Native(path))
                                        .arg(skipped));
        }
    }

    // With "そくざに送信" ticked, what was opened goes out once, the
    // picture first, whether or not it differs from what was there.
    void openedPictureAndLettersSentOnceWhenAtOnce_data() {
        QTest::addColumn<bool>("pictureAtOnce");
        QTest::addColumn<bool>("lettersAtOnce");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::vector<xg::Bytes>>("sent");

        const QByteArray both = Raw(Join({TopLeftBitmap(), Letters("Hello"), kXgOn}));
        QTest::newRow("neither") << false << false << both << std::vector<xg::Bytes>{};
        QTest::newRow("picture") << true << false << both
                                 << std::vector<xg::Bytes>{TopLeftBitmap()};
        QTest::newRow("letters") << false << true << both
                                 << std::vector<xg::Bytes>{Letters("Hello")};
        QTest::newRow("both") << true << true << both
                              << std::vector<xg::Bytes>{TopLeftBitmap(), Letters("Hello")};
        QTest::newRow("both ticked, letters in the file")
            << true << true << Raw(Letters("Hello")) << std::vector<xg::Bytes>{Letters("Hello")};
        QTest::newRow("both ticked, a picture in the file")
            << true << true << Raw(TopLeftBitmap()) << std::vector<xg::Bytes>{TopLeftBitmap()};
        QTest::newRow("the letters already there")
            << false << true << Raw(Letters("Same")) << std::vector<xg::Bytes>{Letters("Same")};
        QTest::newRow("a line break") << false << true << Raw(Letters("Two\r\nlines"))
                                      << std::vector<xg::Bytes>{Letters("Two\r\nlines")};
    }
    void openedPictureAndLettersSentOnceWhenAtOnce() {
        QFETCH(bool, pictureAtOnce);
        QFETCH(bool, lettersAtOnce);
        QFETCH(QByteArray, content);
        QFETCH(std::vector<xg::Bytes>, sent);

        Fixture f;
        testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")
            ->Text2->setPlainText(QStringLiteral("Same"));
        testing::Named<ui::BitmapEditor>(*f.form, "Frame1")->Check1->setChecked(pictureAtOnce);
        testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Check2->setChecked(lettersAtOnce);
        const QString path = f.Write(QStringLiteral("display.syx"), content);
        f.Use(testing::Named<QAction>(*f.form, "Hiraku"), path);
        QCOMPARE(f.port.Sent(), sent);
        if (!sent.empty()) {
            QCOMPARE(testing::Named<QPlainTextEdit>(*f.form, "Text1")->toPlainText().right(9),
                     QStringLiteral("  (%1バイト)").arg(sent.back().size()));
        }
        // Typing afterwards sends as before, once a change.
        const std::size_t count = f.port.Sent().size();
        QTest::keyClick(testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2, Qt::Key_Z);
        QCOMPARE(f.port.Sent().size(), count + (lettersAtOnce ? 1 : 0));
    }

    // Images made here, each with the exact picture it gives; what is not
    // an image is refused and changes nothing.
    void importImage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<On>("dots");

        QTest::newRow("checkerboard")
            << QStringLiteral("board.png") << Checkerboard() << CheckerboardDots();
        QImage white(16, 16, QImage::Format_RGB32);
        white.fill(Qt::white);
        QTest::newRow("all white") << QStringLiteral("white.bmp") << white << On{};
        QImage bar(32, 8, QImage::Format_RGB32);
        bar.fill(Qt::black);
        On barDots;
        for (int row = 6; row < 10; ++row) {
            for (int column = 0; column < 16; ++column) {
                barDots.push_back(ui::DotGrid::CellNumber(row, column));
            }
        }
        std::sort(barDots.begin(), barDots.end());
        QTest::newRow("32 x 8 bar") << QStringLiteral("bar.png") << bar << barDots;
        QImage clear(16, 16, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        QTest::newRow("transparent") << QStringLiteral("clear.png") << clear << On{};
    }
    void importImage() {
        QFETCH(QString, name);
        QFETCH(QImage, image);
        QFETCH(On, dots);

        Fixture f;
        f.Paint(ui::DotGrid::CellNumber(0, 1));
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2,
                         QStringLiteral("Keep"));
        const QString path = f.Path(name);
        QVERIFY(image.save(path));
        QVERIFY(f.Use(testing::Named<QAction>(*f.form, "Gazou"), path).empty());
        QCOMPARE(f.DotsOn(), dots);
        QVERIFY(f.CellsShowTheDots());
        QCOMPARE(f.LetterText(), QStringLiteral("Keep"));
        QVERIFY(f.port.calls.empty());

        // Sending at once: the new picture goes out once, the letters not.
        testing::Named<ui::BitmapEditor>(*f.form, "Frame1")->Check1->setChecked(true);
        testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Check2->setChecked(true);
        QVERIFY(f.Use(testing::Named<QAction>(*f.form, "Gazou"), path).empty());
        QCOMPARE(f.port.Sent().size(), std::size_t{1});
        QCOMPARE(f.port.Sent().front().size(), std::size_t{56});
        // The picture that went out is the one now shown.
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(*f.form, "Frame1")->Bitmap,
                          Qt::LeftButton);
        QCOMPARE(f.port.Sent().size(), std::size_t{2});
        QCOMPARE(f.port.Sent()[0], f.port.Sent()[1]);
    }

    void importRefusesWhatIsNoImage_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Special>("special");
        QTest::addColumn<files::Problem>("problem");
        QTest::newRow("text named .png")
            << QByteArray("not a picture") << Special::None << files::Problem::NotAnImage;
        QTest::newRow("a cut PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << Special::None
                                   << files::Problem::NotAnImage;
        QTest::newRow("a folder") << QByteArray() << Special::Folder << files::Problem::IsDirectory;
        QTest::newRow("a file gone")
            << QByteArray() << Special::Missing << files::Problem::Unreadable;
    }
    void importRefusesWhatIsNoImage() {
        QFETCH(QByteArray, content);
        QFETCH(Special, special);
        QFETCH(files::Problem, problem);

        Fixture f;
        const QString path = f.Path(QStringLiteral("picture.png"));
        if (special == Special::None) {
            QVERIFY(WriteRaw(path, content));
        } else if (special == Special::Folder) {
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("picture.png")));
        }
        f.MakeSomething();
        const State before = f.Snapshot();
        const std::vector<ShownBox> boxes = f.Use(testing::Named<QAction>(*f.form, "Gazou"), path);
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        const QString start =
            QStringLiteral("「") + Native(path) + QStringLiteral("」を読み込めません。\n");
        QVERIFY2(boxes[0].text.startsWith(start), qPrintable(boxes[0].text));
        files::FileError error;
        error.problem = problem;
        // The reader's own words differ from file to file; the sentence
        // around them is ours.
        const QString sentence = files::ErrorText(error, settings::Language::Japanese);
        QVERIFY2(boxes[0].text.contains(sentence.left(sentence.indexOf(u'('))),
                 qPrintable(boxes[0].text));
        QVERIFY(f.Snapshot() == before);
    }

    // A file dropped anywhere on the window, text boxes included: a .syx
    // (by its name or its first byte) is opened, anything else imported.
    void droppedFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("where");
        QTest::addColumn<On>("dots");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("refusal"); // the start of the box's text after the name

        QByteArray board;
        {
            QBuffer buffer(&board);
            buffer.open(QIODevice::WriteOnly);
            Checkerboard().save(&buffer, "PNG");
        }
        const QByteArray both = Raw(Join({TopLeftBitmap(), Letters("Dropped")}));
        const On kept = OnAt({{3, 4}, {9, 14}});
        QTest::newRow(".syx on the grid")
            << QStringLiteral("a.syx") << both << QStringLiteral("grid") << OnAt({{0, 0}})
            << QStringLiteral("Dropped") << QString();
        QTest::newRow(".SYX on the letter box")
            << QStringLiteral("A.SYX") << both << QStringLiteral("letters") << OnAt({{0, 0}})
            << QStringLiteral("Dropped") << QString();
        QTest::newRow("F0 first, any name, on the echo box")
            << QStringLiteral("display.bin") << both << QStringLiteral("echo") << OnAt({{0, 0}})
            << QStringLiteral("Dropped") << QString();
        QTest::newRow("image on the letter box")
            << QStringLiteral("board.png") << board << QStringLiteral("letters")
            << CheckerboardDots() << QStringLiteral("Keep") << QString();
        QTest::newRow("image without its suffix on the controller list")
            << QStringLiteral("board") << board << QStringLiteral("controllers")
            << CheckerboardDots() << QStringLiteral("Keep") << QString();
        QTest::newRow("a damaged .syx is told as one")
            << QStringLiteral("bad.syx") << Raw({0xF7}) << QStringLiteral("window") << kept
            << QStringLiteral("Keep") << QStringLiteral("」を開けません。\nSysEx ファイルでは");
        QTest::newRow("neither") << QStringLiteral("notes.txt") << QByteArray("hello")
                                 << QStringLiteral("window") << kept << QStringLiteral("Keep")
                                 << QStringLiteral("」を読み込めません。\n");
    }
    void droppedFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, where);
        QFETCH(On, dots);
        QFETCH(QString, letters);
        QFETCH(QString, refusal);

        Fixture f;
        ui::Form1& form = *f.form;
        f.Paint(ui::DotGrid::CellNumber(3, 4));
        f.Paint(ui::DotGrid::CellNumber(9, 14));
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2,
                         QStringLiteral("Keep"));
        const State before = f.Snapshot();
        const QString path = f.Write(name, content);
        QVERIFY(!path.isEmpty());

        QWidget* target =
            where == u"grid" ? testing::Named<ui::BitmapEditor>(form, "Frame1")->Picture1
            : where == u"letters"
                ? testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2->viewport()
            : where == u"echo" ? testing::Named<QPlainTextEdit>(form, "Text1")->viewport()
            : where == u"controllers"
                ? static_cast<QWidget*>(form.findChild<QComboBox*>()->lineEdit())
                : form.centralWidget();
        QVERIFY(target);
        const auto data = FilesData({path});
        std::vector<ShownBox> boxes = BoxesShownDuring([&] {
            QVERIFY(DropOn(target, *data));
            // The file is taken once the drag is over.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        });
        QCOMPARE(f.DotsOn(), dots);
        QCOMPARE(f.LetterText(), letters);
        QCOMPARE(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText(), before.echo);
        QVERIFY(f.port.calls.empty());
        if (refusal.isEmpty()) {
            QVERIFY(f.CellsShowTheDots());
            QCOMPARE(boxes.size(), std::size_t{0});
        } else {
            QVERIFY(f.Snapshot() == before);
            QCOMPARE(boxes.size(), std::size_t{1});
            QCOMPARE(boxes[0].icon, QMessageBox::Warning);
            QVERIFY2(boxes[0].text.startsWith(QStringLiteral("「") + Native(path) + refusal),
                     qPrintable(boxes[0].text));
        }
        // A drop is no use of a file dialog.
        QVERIFY(f.requests.empty());
    }

    // A named pipe dropped on the window is refused at once, without
    // waiting for a writer: a box says why, and nothing changes.
    void droppedNamedPipeIsRefusedAtOnce() {
        Fixture f;
        f.MakeSomething();
        const State before = f.Snapshot();
        const QString path = f.Path(QStringLiteral("pipe"));
        const testing::NamedPipe pipe(path);
        QVERIFY(pipe.IsMade());
        const auto data = FilesData({path});
        const std::vector<ShownBox> boxes = BoxesShownDuring([&] {
            QVERIFY(DropOn(f.form->centralWidget(), *data));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        });
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes[0].text,
                 QStringLiteral("「") + Native(path) + QStringLiteral("」を読み込めません。\n") +
                     QStringLiteral("普通のファイルではありません (名前付きパイプ、デバイス、"
                                    "ソケットなど)。"));
        QVERIFY(f.Snapshot() == before);
        QVERIFY(!pipe.ReaderWasStuck());
    }

    // Only one local file is taken; text still goes into the text boxes.
    void otherDragsAreNotTaken() {
        Fixture f;
        ui::Form1& form = *f.form;
        const QString a = f.Write(QStringLiteral("a.syx"), Raw(TopLeftBitmap()));
        const QString b = f.Write(QStringLiteral("b.syx"), Raw(BottomRightBitmap()));
        QVERIFY(!DropOn(form.centralWidget(), *FilesData({a, b})));
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("https://example.com/a.syx"))});
        QVERIFY(!DropOn(form.centralWidget(), web));
        QMimeData text;
        text.setText(QStringLiteral("abc"));
        QVERIFY(!DropOn(form.centralWidget(), text));
        QVERIFY(
            DropOn(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2->viewport(), text));
        QCoreApplication::processEvents();
        QVERIFY(f.DotsOn().empty());
        QCOMPARE(f.LetterText(), QStringLiteral("abc"));
    }

    // The dialogs start in the folder of the file last chosen in any of
    // them; a cancel or a drop leaves it.
    void dialogsRememberTheFolder() {
        Fixture f;
        ui::Form1& form = *f.form;
        QCOMPARE(f.form->Documents().Folder(), QDir::homePath());
        testing::Named<QAction>(form, "Hiraku")->trigger(); // cancelled
        QCOMPARE(f.requests.back().folder, QDir::homePath());

        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("songs")));
        const QString songs = f.Path(QStringLiteral("songs"));
        f.Use(testing::Named<QAction>(form, "Hozon"), songs + QStringLiteral("/one.syx"));
        testing::Named<QAction>(form, "Kakidasu")->trigger();
        QCOMPARE(f.requests.back().folder, songs);
        testing::Named<QAction>(form, "Gazou")->trigger();
        QCOMPARE(f.requests.back().folder, songs);

        const QString other = f.Write(QStringLiteral("two.syx"), Raw(TopLeftBitmap()));
        QVERIFY(DropOn(form.centralWidget(), *FilesData({other})));
        QCoreApplication::processEvents();
        QCOMPARE(f.DotsOn(), OnAt({{0, 0}}));
        f.Use(testing::Named<QAction>(form, "Hiraku"), other);
        testing::Named<QAction>(form, "Hozon")->trigger();
        QCOMPARE(f.requests.back().folder, f.dir.path());

        // The next run starts where this one left off; a folder gone since
        // is passed over.
        f.Restart();
        QCOMPARE(f.form->Documents().Folder(), f.dir.path());
        testing::Named<QAction>(*f.form, "Hiraku")->trigger();
        QCOMPARE(f.requests.back().folder, f.dir.path());
        QCOMPARE(f.appSettings->FileFolder(), f.dir.path());
        f.Use(testing::Named<QAction>(*f.form, "Hozon"), songs + QStringLiteral("/three.syx"));
        QCOMPARE(f.appSettings->FileFolder(), songs);
        QVERIFY(QDir(songs).removeRecursively());
        f.Restart();
        QCOMPARE(f.form->Documents().Folder(), QDir::homePath());
    }

    // The title names the document's file, with "*" while the document has
    // changes since it was opened or saved; without a file it is the
    // program's name alone. Exporting, reading an image and a refused file
    // name no document.
    void titleFollowsTheDocument() {
        Fixture f;
        ui::Form1& form = *f.form;
        QCOMPARE(ShownTitle(form), QStringLiteral("Zunovar"));
        f.Paint(ui::DotGrid::CellNumber(0, 0));
        QVERIFY(form.Documents().State().IsChanged());
        QCOMPARE(ShownTitle(form), QStringLiteral("Zunovar"));

        QVERIFY(f.Use(testing::Named<QAction>(form, "Hozon"), f.Path(QStringLiteral("face.syx")))
                    .empty());
        QCOMPARE(ShownTitle(form), QStringLiteral("face.syx - Zunovar"));
        f.Paint(ui::DotGrid::CellNumber(1, 1));
        QCOMPARE(ShownTitle(form), QStringLiteral("face.syx* - Zunovar"));
        // Undone back to the picture saved: nothing to save.
        testing::Named<QAction>(form, "Modosu")->trigger();
        QCOMPARE(ShownTitle(form), QStringLiteral("face.syx - Zunovar"));
        QVERIFY(!form.Documents().State().IsChanged());
        testing::Named<QAction>(form, "Yarinaosu")->trigger();
        QCOMPARE(ShownTitle(form), QStringLiteral("face.syx* - Zunovar"));
        testing::Named<QAction>(form, "Uwagaki")->trigger();
        QCOMPARE(ShownTitle(form), QStringLiteral("face.syx - Zunovar"));
        // A letter typed is a change as a dot is.
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2,
                         QStringLiteral("A"));
        QCOMPARE(ShownTitle(form), QStringLiteral("face.syx* - Zunovar"));
        testing::Named<QAction>(form, "Uwagaki")->trigger();
        QCOMPARE(ShownTitle(form), QStringLiteral("face.syx - Zunovar"));

        const QString song = f.Path(QStringLiteral("song.mid"));
        QVERIFY(f.Use(testing::Named<QAction>(form, "Kakidasu"), song).empty());
        const QString board = f.Path(QStringLiteral("board.png"));
        QVERIFY(Checkerboard().save(board));
        QVERIFY(f.Use(testing::Named<QAction>(form, "Gazou"), board).empty());
        QCOMPARE(ShownTitle(form), QStringLiteral("face.syx* - Zunovar"));
        const QString bad = f.Write(QStringLiteral("bad.syx"), Raw({0xF7}));
        QCOMPARE(f.Use(testing::Named<QAction>(form, "Hiraku"), bad).size(), std::size_t{1});
        QCOMPARE(ShownTitle(form), QStringLiteral("face.syx* - Zunovar"));

        // Opened: the file's name, nothing changed, even in a name that
        // holds Qt's mark for "*".
        const QString other = f.Write(QStringLiteral("other [*].syx"), Raw(TopLeftBitmap()));
        QVERIFY(f.Use(testing::Named<QAction>(form, "Hiraku"), other).empty());
        QCOMPARE(ShownTitle(form), QStringLiteral("other [*].syx - Zunovar"));
        testing::Named<QAction>(form, "Modosu")->trigger();
        QCOMPARE(ShownTitle(form), QStringLiteral("other [*].syx* - Zunovar"));
    }

    // "上書き保存" writes the document to its file without asking where;
    // without a file it asks as "名前を付けて保存" does, and a cancel or a
    // failure leaves the document changed.
    void saveWritesTheDocumentsFile() {
        Fixture f;
        ui::Form1& form = *f.form;
        QAction* save = testing::Named<QAction>(form, "Uwagaki");
        f.Paint(ui::DotGrid::CellNumber(0, 0));
        save->trigger(); // the dialog cancelled
        QCOMPARE(f.requests.size(), std::size_t{1});
        QCOMPARE(f.requests[0].mode, ui::FileRequest::Mode::Save);
        QCOMPARE(f.requests[0].caption, QStringLiteral("名前を付けて保存"));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList({"Data.ini"}));
        QVERIFY(form.Documents().State().IsChanged());

        const QString first = f.Path(QStringLiteral("first.syx"));
        QVERIFY(f.Use(save, first).empty());
        QCOMPARE(f.requests.size(), std::size_t{2});
        QCOMPARE(ReadRaw(first), Raw(Join({TopLeftBitmap(), Letters("")})));
        QVERIFY(!form.Documents().State().IsChanged());

        f.Paint(ui::DotGrid::CellNumber(15, 15));
        QVERIFY(BoxesShownDuring([save] { save->trigger(); }).empty());
        QCOMPARE(f.requests.size(), std::size_t{2}); // no dialog
        QCOMPARE(ReadRaw(first), SavedBytes(form));
        QCOMPARE(f.DotsOn(), OnAt({{0, 0}, {15, 15}}));

        // Saved as another file, the document is that file.
        const QString second = f.Path(QStringLiteral("second.syx"));
        QVERIFY(f.Use(testing::Named<QAction>(form, "Hozon"), second).empty());
        const QByteArray firstBytes = ReadRaw(first);
        f.Paint(ui::DotGrid::CellNumber(7, 7));
        QVERIFY(BoxesShownDuring([save] { save->trigger(); }).empty());
        QCOMPARE(ReadRaw(second), SavedBytes(form));
        QCOMPARE(ReadRaw(first), firstBytes);

        // A file that cannot be written any more: told, and still changed.
        f.Paint(ui::DotGrid::CellNumber(8, 8));
        QVERIFY(QFile::remove(second));
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("second.syx")));
        const std::vector<ShownBox> boxes = BoxesShownDuring([save] { save->trigger(); });
        QCOMPARE(boxes.size(), std::size_t{1});
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("「") + Native(second) +
                                          QStringLiteral("」に保存できません。\n")),
                 qPrintable(boxes[0].text));
        QCOMPARE(ShownTitle(form), QStringLiteral("second.syx* - Zunovar"));
        QCOMPARE(f.requests.size(), std::size_t{3});
    }

    // Opening another document (from the menu, by a drop, from the recent
    // files) and quitting (the menu, the close box) ask about changes not
    // saved: saving writes them first, discarding drops them, and a cancel,
    // or a save that did not happen, keeps the window and the work. A
    // document without changes is not asked about.
    void unsavedChanges_data() {
        QTest::addColumn<QString>("document"); // "named", "unnamed", "unwritable" (named)
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("action"); // open, drop, recent, quit, close
        QTest::addColumn<ui::UnsavedAnswer>("answer");
        QTest::addColumn<QString>("saveAs"); // the name given when saved as, "" a cancel
        QTest::addColumn<bool>("written");   // the work is in the document's file
        QTest::addColumn<bool>("goesOn");    // the other file opened, the window closed

        using A = ui::UnsavedAnswer;
        const QString named = QStringLiteral("named");
        for (const char* action : {"open", "drop", "recent", "quit", "close"}) {
            const QString what = QLatin1String(action);
            QTest::addRow("%s, no changes", action)
                << named << false << what << A::Cancel << QString() << false << true;
            QTest::addRow("%s, save", action)
                << named << true << what << A::Save << QString() << true << true;
            QTest::addRow("%s, discard", action)
                << named << true << what << A::Discard << QString() << false << true;
            QTest::addRow("%s, cancel", action)
                << named << true << what << A::Cancel << QString() << false << false;
        }
        const QString unnamed = QStringLiteral("unnamed");
        QTest::newRow("no file, no changes, quit") << unnamed << false << QStringLiteral("quit")
                                                   << A::Cancel << QString() << false << true;
        QTest::newRow("no file, quit, saved as")
            << unnamed << true << QStringLiteral("quit") << A::Save << QStringLiteral("new.syx")
            << true << true;
        QTest::newRow("no file, open, saved as")
            << unnamed << true << QStringLiteral("open") << A::Save << QStringLiteral("new.syx")
            << true << true;
        QTest::newRow("no file, close, saving as cancelled")
            << unnamed << true << QStringLiteral("close") << A::Save << QString() << false << false;
        QTest::newRow("no file, drop, discard") << unnamed << true << QStringLiteral("drop")
                                                << A::Discard << QString() << false << true;
        const QString unwritable = QStringLiteral("unwritable");
        QTest::newRow("saving fails, open") << unwritable << true << QStringLiteral("open")
                                            << A::Save << QString() << false << false;
        QTest::newRow("saving fails, close") << unwritable << true << QStringLiteral("close")
                                             << A::Save << QString() << false << false;
    }
    void unsavedChanges() {
        QFETCH(QString, document);
        QFETCH(bool, changed);
        QFETCH(QString, action);
        QFETCH(ui::UnsavedAnswer, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, written);
        QFETCH(bool, goesOn);

        Fixture f;
        // Another document, on the recent files as from an earlier run.
        const QString other = f.Write(QStringLiteral("other.syx"), Raw(BottomRightBitmap()));
        display::Picture otherPicture;
        otherPicture.SetDot(15, 15, true);
        QVERIFY(WriteRaw(f.IniPath(),
                         "[MIDI]\nDevs=0\nMtun=0\n[Zunovar]\nRecent1=" + other.toUtf8() + '\n'));
        f.Restart();
        ui::Form1& form = *f.form;

        const QString path = document == u"unnamed" ? QString() : f.Path(QStringLiteral("doc.syx"));
        f.Paint(ui::DotGrid::CellNumber(0, 0));
        if (document == u"unnamed") {
            if (!changed) {
                testing::Named<QAction>(form, "Modosu")->trigger();
            }
        } else {
            QVERIFY(f.Use(testing::Named<QAction>(form, "Hozon"), path).empty());
            if (changed) {
                f.Paint(ui::DotGrid::CellNumber(5, 5));
            }
        }
        QCOMPARE(form.Documents().State().IsChanged(), changed);
        const QByteArray before = path.isEmpty() ? QByteArray() : ReadRaw(path);
        const display::Picture work = form.Picture();
        const QByteArray workBytes = SavedBytes(form);
        if (document == u"unwritable") {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("doc.syx")));
        }
        const QString newPath = f.Path(QStringLiteral("new.syx"));
        f.requests.clear();
        f.unsaved << answer;
        if (document == u"unnamed" && answer == ui::UnsavedAnswer::Save) {
            f.answers << (saveAs.isEmpty() ? QString() : newPath);
        }
        if (action == u"open") {
            f.answers << other;
        }

        const std::vector<ShownBox> boxes = BoxesShownDuring([&] {
            if (action == u"open") {
                testing::Named<QAction>(form, "Hiraku")->trigger();
            } else if (action == u"drop") {
                QVERIFY(DropOn(form.centralWidget(), *FilesData({other})));
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
            } else if (action == u"recent") {
                const QStringList listed = Listed(form);
                QVERIFY(listed.contains(other));
                testing::Named<QMenu>(form, "Saikin")->actions()[listed.indexOf(other)]->trigger();
            } else if (action == u"quit") {
                testing::Named<QAction>(form, "End")->trigger();
            } else {
                form.close();
            }
        });

        // Asked once, about the document's file, when it had changes.
        QCOMPARE(f.asked, changed ? QStringList{path} : QStringList{});
        // Written only when saved; the refusal of a file that cannot be
        // written is told.
        QCOMPARE(boxes.size(), std::size_t{document == u"unwritable" ? 1U : 0U});
        if (document == u"named") {
            QCOMPARE(ReadRaw(path), written ? workBytes : before);
        } else if (document == u"unnamed") {
            QCOMPARE(QFile::exists(newPath), written);
            QCOMPARE(ReadRaw(newPath), written ? workBytes : QByteArray());
            const qsizetype dialogs = answer == ui::UnsavedAnswer::Save && changed ? 1 : 0;
            QCOMPARE(std::count_if(f.requests.begin(), f.requests.end(),
                                   [](const ui::FileRequest& request) {
                                       return request.mode == ui::FileRequest::Mode::Save;
                                   }),
                     dialogs);
        } else {
            QVERIFY(QFileInfo(path).isDir());
        }
        // The window goes, or the other file comes, only when the work was
        // saved or given up; otherwise both stay, changes and all.
        const bool closing = action == u"quit" || action == u"close";
        QCOMPARE(form.isVisible(), !(closing && goesOn));
        QCOMPARE(form.Picture(), !closing && goesOn ? otherPicture : work);
        if (!goesOn) {
            QVERIFY(form.Documents().State().IsChanged());
        } else if (!closing) {
            QCOMPARE(ShownTitle(form), QStringLiteral("other.syx - Zunovar"));
            QVERIFY(!form.Documents().State().IsChanged());
        }
    }

    // The program's question: the document's name, Save as the default
    // button (Enter), Cancel also on Esc.
    void unsavedQuestionBox_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("press"); // a button's text, or a key
        QTest::addColumn<QString>("text");
        QTest::addColumn<ui::UnsavedAnswer>("answer");
        QTest::addColumn<int>("frames");

        const QString face = QStringLiteral("/home/u/face.syx");
        const QString question = QStringLiteral("「face.syx」の変更を保存しますか?");
        QTest::newRow("save") << face << QStringLiteral("保存 (&S)") << question
                              << ui::UnsavedAnswer::Save << 1;
        QTest::newRow("discard") << face << QStringLiteral("保存しない (&N)") << question
                                 << ui::UnsavedAnswer::Discard << 1;
        QTest::newRow("cancel") << face << QStringLiteral("キャンセル") << question
                                << ui::UnsavedAnswer::Cancel << 1;
        QTest::newRow("Enter") << face << QStringLiteral("Enter") << question
                               << ui::UnsavedAnswer::Save << 1;
        QTest::newRow("Esc") << face << QStringLiteral("Esc") << question
                             << ui::UnsavedAnswer::Cancel << 1;
        QTest::newRow("no file") << QString() << QStringLiteral("保存しない (&N)")
                                 << QStringLiteral("絵と文字の変更を保存しますか?")
                                 << ui::UnsavedAnswer::Discard << 1;
        QTest::newRow("no file, an animation")
            << QString() << QStringLiteral("保存しない (&N)")
            << QStringLiteral("アニメーション (5 コマ) の変更を保存しますか?")
            << ui::UnsavedAnswer::Discard << 5;
        QTest::newRow("a file, an animation")
            << face << QStringLiteral("Esc") << question << ui::UnsavedAnswer::Cancel << 5;
    }
    void unsavedQuestionBox() {
        QFETCH(QString, path);
        QFETCH(QString, press);
        QFETCH(QString, text);
        QFETCH(ui::UnsavedAnswer, answer);
        QFETCH(int, frames);

        QWidget owner;
        owner.show();
        bool seen = false;
        testing::WhenModalShown([&](QWidget* widget) {
            const RejectAtEnd guard{widget};
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Zunovar"));
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->text(), text);
            QCOMPARE(box->informativeText(), QStringLiteral("保存しないと、変更は失われます。"));
            QStringList buttons;
            for (const QMessageBox::StandardButton which :
                 {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel}) {
                QVERIFY(box->button(which));
                buttons << box->button(which)->text();
            }
            QCOMPARE(buttons,
                     QStringList({QStringLiteral("保存 (&S)"), QStringLiteral("保存しない (&N)"),
                                  QStringLiteral("キャンセル")}));
            QCOMPARE(box->buttons().size(), 3);
            seen = true;
            if (press == u"Enter") {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (press == u"Esc") {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                QAbstractButton* button =
                    box->button(press == u"保存 (&S)"    ? QMessageBox::Save
                                : press == u"キャンセル" ? QMessageBox::Cancel
                                                         : QMessageBox::Discard);
                QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        QCOMPARE(ui::AskWithMessageBox(&owner, path, frames), answer);
        QVERIFY(seen);
    }

    // The recent files: the files last opened or saved, newest first, each
    // once, at most eight; choosing one opens it, one that is gone leaves
    // the list with a box naming it. The next run lists the same, and its
    // start-up writes nothing.
    void recentFiles() {
        Fixture f;
        {
            ui::Form1& form = *f.form;
            const QString a = f.Write(QStringLiteral("a.syx"), Raw(TopLeftBitmap()));
            const QString b = f.Path(QStringLiteral("b.syx"));
            const QString c = f.Write(QStringLiteral("c.syx"), Raw(BottomRightBitmap()));
            f.Use(testing::Named<QAction>(form, "Hiraku"), a);
            f.Use(testing::Named<QAction>(form, "Hozon"), b);
            f.Use(testing::Named<QAction>(form, "Hiraku"), c);
            f.Use(testing::Named<QAction>(form, "Hiraku"), a);
            // Neither an export nor an image read in, nor a file refused, is
            // a document.
            f.Use(testing::Named<QAction>(form, "Kakidasu"), f.Path(QStringLiteral("song.mid")));
            const QString board = f.Path(QStringLiteral("board.png"));
            QVERIFY(Checkerboard().save(board));
            f.Use(testing::Named<QAction>(form, "Gazou"), board);
            f.Use(testing::Named<QAction>(form, "Hiraku"),
                  f.Write(QStringLiteral("bad.syx"), Raw({0xF7})));
            QCOMPARE(Listed(form), QStringList({a, c, b}));
            auto* menu = testing::Named<QMenu>(form, "Saikin");
            QVERIFY(menu->menuAction()->isEnabled());
            QCOMPARE(menu->actions()[0]->text(), QStringLiteral("&1 ") + Native(a));
            QCOMPARE(menu->actions()[2]->text(), QStringLiteral("&3 ") + Native(b));

            f.asked.clear();
            f.unsaved << ui::UnsavedAnswer::Discard; // the picture read in
            menu->actions()[1]->trigger();
            QCOMPARE(f.asked.size(), 1);
            QCOMPARE(f.DotsOn(), OnAt({{15, 15}}));
            QCOMPARE(ShownTitle(form), QStringLiteral("c.syx - Zunovar"));
            QCOMPARE(Listed(form), QStringList({c, a, b}));

            QVERIFY(QFile::remove(b));
            const std::vector<ShownBox> boxes =
                BoxesShownDuring([menu] { menu->actions()[2]->trigger(); });
            QCOMPARE(boxes.size(), std::size_t{1});
            QCOMPARE(boxes[0].icon, QMessageBox::Information);
            QCOMPARE(boxes[0].text, QStringLiteral("「") + Native(b) +
                                        QStringLiteral("」が見つかりません。最近使ったファイル"
                                                       "から外しました。"));
            QCOMPARE(Listed(form), QStringList({c, a}));
            QCOMPARE(f.DotsOn(), OnAt({{15, 15}}));
            QCOMPARE(f.asked.size(), 1);
        }

        const QByteArray stored = ReadRaw(f.IniPath());
        f.Restart();
        QCOMPARE(Listed(*f.form),
                 QStringList({f.Path(QStringLiteral("c.syx")), f.Path(QStringLiteral("a.syx"))}));
        f.form.reset();
        QCOMPARE(ReadRaw(f.IniPath()), stored);

        f.Start();
        QStringList saved;
        for (int i = 1; i <= 9; ++i) {
            saved.prepend(f.Path(QStringLiteral("%1.syx").arg(i)));
            f.Use(testing::Named<QAction>(*f.form, "Hozon"), saved.front());
        }
        saved.removeLast();
        QCOMPARE(Listed(*f.form), saved);
        QCOMPARE(testing::Named<QMenu>(*f.form, "Saikin")->actions().last()->text(),
                 QStringLiteral("&8 ") + Native(saved.last()));
        QCOMPARE(f.appSettings->RecentFiles(), saved);
    }

    // The file a save dialog's answer stands for: a name typed without a
    // suffix gets that of the file type chosen (the default suffix when the
    // type names none); a name with one, or with any dot, is kept.
    void savedPath_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("defaultSuffix");
        QTest::addColumn<QString>("path");
        const QString syx = QStringLiteral("SysEx ファイル - コマの長さは保存されません (*.syx)");
        const QString midi = QStringLiteral("MIDI ファイル (*.mid *.midi)");
        const QString all = QStringLiteral("すべてのファイル (*)");
        const QString syxDefault = QStringLiteral("syx");
        QTest::newRow("MIDI chosen") << midi << "/d/anim2" << syxDefault << "/d/anim2.mid";
        QTest::newRow("SysEx chosen") << syx << "/d/anim2" << syxDefault << "/d/anim2.syx";
        QTest::newRow("all files, saving") << all << "/d/anim2" << syxDefault << "/d/anim2.syx";
        QTest::newRow("all files, exporting") << all << "/d/song"
                                              << "mid"
                                              << "/d/song.mid";
        QTest::newRow("all files, no default") << all << "/d/song"
                                               << ""
                                               << "/d/song";
        QTest::newRow("a suffix of another type")
            << midi << "/d/anim2.syx" << syxDefault << "/d/anim2.syx";
        QTest::newRow("a suffix in capitals")
            << syx << "/d/anim2.MID" << syxDefault << "/d/anim2.MID";
        QTest::newRow("any dot in the name") << midi << "/d/anim.v2" << syxDefault << "/d/anim.v2";
        QTest::newRow("a dot in the folder only")
            << midi << "/d.old/anim2" << syxDefault << "/d.old/anim2.mid";
        QTest::newRow("a filter without brackets")
            << QStringLiteral("MIDI") << "/d/anim2" << syxDefault << "/d/anim2.syx";
        QTest::newRow("a pattern that is no suffix")
            << QStringLiteral("Backups (*.bak*)") << "/d/anim2" << syxDefault << "/d/anim2.syx";
    }
    void savedPath() {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, defaultSuffix);
        QFETCH(QString, path);
        QCOMPARE(ui::SavedPath(typed, filter, defaultSuffix), path);
        // What the dialog gives back already suffixed is kept.
        QCOMPARE(ui::SavedPath(path, filter, defaultSuffix), path);
    }

    // Through the program's own file dialog: the file type chosen, then a
    // name typed, writes the file named by SavedPath in the format its name
    // says ("名前を付けて保存"), or always MIDI (the export). A MIDI file
    // keeps the frames' durations; the title names the file saved.
    void saveDialogsWriteByFileType_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("type"); // the file type's place in the list
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("midi");
        const QString saveAs = QStringLiteral("Hozon");
        const QString exportMidi = QStringLiteral("Kakidasu");
        QTest::newRow("save as, SysEx") << saveAs << 0 << "anim2"
                                        << "anim2.syx" << false;
        QTest::newRow("save as, MIDI") << saveAs << 1 << "anim2"
                                       << "anim2.mid" << true;
        QTest::newRow("save as, all files") << saveAs << 2 << "anim2"
                                            << "anim2.syx" << false;
        QTest::newRow("save as, MIDI, .syx typed") << saveAs << 1 << "anim2.syx"
                                                   << "anim2.syx" << false;
        QTest::newRow("save as, SysEx, .midi typed") << saveAs << 0 << "anim2.midi"
                                                     << "anim2.midi" << true;
        QTest::newRow("export, MIDI") << exportMidi << 0 << "song"
                                      << "song.mid" << true;
        QTest::newRow("export, all files") << exportMidi << 1 << "song"
                                           << "song.mid" << true;
    }
    void saveDialogsWriteByFileType() {
        QFETCH(QString, item);
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, midi);

        Fixture f;
        display::Picture dot;
        dot.SetDot(3, 3, true);
        const display::Animation frames{
            {{display::Picture(), std::nullopt, 100ms}, {dot, std::nullopt, 250ms}}};
        f.form->AnimationFrames().Replace(frames, QStringLiteral("start"));
        f.form->Dialogs().SetFileChooser(ui::ChooseWithFileDialog);
        bool seen = false;
        testing::WhenModalShown([&](QWidget* widget) {
            const RejectAtEnd guard{widget};
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            seen = true;
            dialog->setDirectory(f.dir.path());
            // The file type chosen with the keyboard, as a user does.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            types->setFocus();
            for (int i = 0; i < type; ++i) {
                QTest::keyClick(types, Qt::Key_Down);
            }
            QCOMPARE(dialog->selectedNameFilter(), dialog->nameFilters().value(type));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setFocus();
            QTest::keyClicks(name, typed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QVERIFY(BoxesShownDuring([&] {
                    testing::Named<QAction>(*f.form, qPrintable(item))->trigger();
                }).empty());
        QVERIFY(seen);

        QStringList files = QDir(f.dir.path()).entryList(QDir::Files);
        files.removeOne(QStringLiteral("Data.ini"));
        QCOMPARE(files, QStringList{written});
        const QString path = f.Path(written);
        QCOMPARE(ReadRaw(path).startsWith("MThd"), midi);
        const files::Result<files::OpenedAnimation> read = files::ReadAnimationFile(path);
        QVERIFY(read.ok());
        QCOMPARE(read.value().animation.frames.size(), std::size_t{2});
        QCOMPARE(read.value().animation.frames[1].duration, midi ? 250ms : 500ms);
        if (item == u"Hozon") {
            QCOMPARE(ShownTitle(*f.form), written + QStringLiteral(" - Zunovar"));
        }
    }

    // The dialog asks before replacing the file that would be written, the
    // one with the suffix of the file type chosen; declined, nothing is
    // written.
    void saveDialogAsksBeforeReplacingTheFileOfTheTypeChosen() {
        Fixture f;
        const QString existing = f.Write(QStringLiteral("anim2.mid"), "kept");
        f.Paint(ui::DotGrid::CellNumber(1, 1));
        f.form->Dialogs().SetFileChooser(ui::ChooseWithFileDialog);
        QString question;
        testing::WhenModalShown([&](QWidget* widget) {
            const RejectAtEnd guard{widget};
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            dialog->setDirectory(f.dir.path());
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down); // MIDI
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("anim2"));
            testing::WhenModalShown([&](QWidget* asking) {
                auto* box = qobject_cast<QMessageBox*>(asking);
                QVERIFY(box);
                question = box->text();
                box->done(QMessageBox::No);
            });
            QMetaObject::invokeMethod(dialog, "accept");
            // Declined: the dialog stays, and is then cancelled.
            QVERIFY(dialog->isVisible());
        });
        testing::Named<QAction>(*f.form, "Hozon")->trigger();
        QVERIFY2(question.contains(QStringLiteral("anim2.mid")), qPrintable(question));
        QCOMPARE(ReadRaw(existing), QByteArray("kept"));
        QVERIFY(f.form->Documents().State().FilePath().isEmpty());
    }

    // Every file type that names MIDI files reads the same in every dialog.
    void everyMidiFilterReadsTheSame() {
        Fixture f;
        for (const char* item : {"Hiraku", "Hozon", "Kakidasu", "Tuika"}) {
            testing::Named<QAction>(*f.form, item)->trigger(); // cancelled
        }
        QCOMPARE(f.requests.size(), std::size_t{4});
        for (const ui::FileRequest& request : f.requests) {
            const QStringList midi = request.filters.filter(QStringLiteral("MIDI"));
            QCOMPARE(midi, QStringList{QStringLiteral("MIDI ファイル (*.mid *.midi)")});
        }
    }

    // The program's own chooser is a modal file dialog set as asked, and a
    // name typed without a suffix gets the default one.
    void fileDialogAsAsked() {
        QTemporaryDir dir;
        QWidget owner;
        owner.show();
        ui::FileRequest request{
            ui::FileRequest::Mode::Save,
            QStringLiteral("名前を付けて保存"),
            dir.path(),
            {QStringLiteral("SysEx ファイル (*.syx)"), QStringLiteral("すべてのファイル (*)")},
            QStringLiteral("syx")};
        bool seen = false;
        testing::WhenModalShown([&](QWidget* widget) {
            const RejectAtEnd guard{widget};
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            seen = true;
            QCOMPARE(dialog->windowTitle(), request.caption);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog->nameFilters(), request.filters);
            QCOMPARE(dialog->selectedNameFilter(), request.filters.front());
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            // The name typed where the dialog puts the keyboard focus, as a
            // user types it. (selectFile() would leave a name field that has
            // the focus alone, so as not to overwrite what a user types.)
            auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(name);
            QTest::keyClicks(name, QStringLiteral("picture"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const QString chosen = ui::ChooseWithFileDialog(&owner, request);
        QVERIFY(seen);
        QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("picture.syx"));
        QCOMPARE(QFileInfo(chosen).dir().canonicalPath(), QDir(dir.path()).canonicalPath());

        request.mode = ui::FileRequest::Mode::Open;
        testing::WhenModalShown([&](QWidget* widget) {
            const RejectAtEnd guard{widget};
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            dialog->reject();
        });
        QVERIFY(ui::ChooseWithFileDialog(&owner, request).isEmpty());
    }
};

QTEST_MAIN(DocumentActionsTest)
#include "test_document_actions.moc"
