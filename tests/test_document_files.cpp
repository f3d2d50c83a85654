// SPDX-License-Identifier: GPL-3.0-or-later
// The work of the File menu on the display document, without a window: a
// script of edits, saves and opens answered by scripted dialogs, and what
// it leaves: the document's file and whether it changed, its picture and
// frames, the files written, the recent files, what was asked and told.

#include "display/animation_edit.h"
#include "document/display_document.h"
#include "files/animation_file.h"
#include "files/syx_file.h"
#include "main_window/document_actions.h"
#include "settings/app_settings.h"
#include "settings/ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Answers from a script: the files chosen in turn (an empty one cancels,
// and so does running out), the answers about unsaved changes (discard
// once none is left); keeps what was asked and told.
struct ScriptedDialogs : ui::DocumentDialogs {
    // Each request is kept for the "dialogs" count. Files are handed out in the order they were
    // queued, and an empty queue gives an empty path, which the actions take as a cancel.
    QString ChooseFile(const ui::FileRequest& request, QWidget*) override {
        requests.push_back(request);
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    // A document with no file is logged as "(none)", otherwise only the bare file name is logged.
    // When no answer was queued, the reply is Discard, so a script needs an "answer" step only to
    // save or cancel.
    ui::UnsavedAnswer AskUnsaved(const QString& filePath, int) override {
        asked << (filePath.isEmpty() ? QStringLiteral("(none)") : QFileInfo(filePath).fileName());
        return unsaved.isEmpty() ? ui::UnsavedAnswer::Discard : unsaved.takeFirst();
    }
    std::optional<QString> AskSongTime(const QString&, const QString&) override {
        return std::nullopt;
    }
    // Only the number of messages is checked, through "told"; their wording is never compared.
    void Tell(const QString& text, bool, QWidget*) override { told << text; }
    // An offer is counted as a message like Tell and is always declined, so no further open
    // follows from it.
    bool OfferToOpen(const QString& text) override {
        told << text;
        return false;
    }

    QStringList files;
    QList<ui::UnsavedAnswer> unsaved;
    std::vector<ui::FileRequest> requests;
    QStringList asked;
    QStringList told;
};

// "row,column" of every dot that is on, apart by spaces.
QString DotsText(const display::Picture& picture) {
    // The scan goes row by row and then column by column, so the text is ordered by row and
    // comparisons do not depend on the order of edits. Dots at row 5 column 5 and row 0 column 0
    // give "0,0 5,5".
    QStringList on;
    for (int row = 0; row < display::kRows; ++row) {
        for (int column = 0; column < display::kColumns; ++column) {
            if (picture.Dot(column, row)) {
                on << QStringLiteral("%1,%2").arg(row).arg(column);
            }
        }
    }
    return on.join(u' ');
}

// This reverses DotsText. SetDot takes the column first, so "3,7" turns on row 3, column 7.
display::Picture PictureOf(const QString& dots) {
    display::Picture picture;
    for (const QString& dot : dots.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList place = dot.split(u',');
        picture.SetDot(place.at(1).toInt(), place.at(0).toInt(), true);
    }
    return picture;
}

// Each row of data gets a fresh fixture in its own temporary folder. The members are declared in
// the order they are needed: dir before settings, and document, settings and dialogs before
// actions, which holds them. Reverse destruction then removes actions first.
struct Fixture {
    Fixture() {
        // Data.ini is written before AppSettings is built from that folder, so the settings read
        // these MIDI values rather than whatever the machine holds.
        QFile ini(dir.filePath(QStringLiteral("Data.ini")));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write("[MIDI]\nDevs=0\nMtun=0\n");
        }
        ini.close();
        settings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        actions = std::make_unique<ui::DocumentActions>(document, *settings, dialogs);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    void Run(const QString& edit) {
        const QStringList words = edit.split(u' ', Qt::SkipEmptyParts);
        const QString& verb = words.at(0);
        // value(1) gives an empty string when the step has no second word, for example a bare
        // "save".
        const QString name = words.value(1);
        if (verb == u"dot") {
            // A stroke of the dot editor over one dot, "row,column".
            const display::Picture before = document.Picture();
            display::Picture after = before;
            // In "row,column", section 1 is the column and section 0 is the row, which matches
            // SetDot's column-first order.
            after.SetDot(name.section(u',', 1).toInt(), name.section(u',', 0, 0).toInt(), true);
            document.PaintPicture(after);
            // The stroke is painted first and then recorded against the picture from before it.
            // Recording it as a change is what makes IsChanged true until the next save or open.
            document.RecordPicture(before, {}, {}, QStringLiteral("描画"));
        } else if (verb == u"add") {
            (void)document.Edit(QStringLiteral("コマの追加"), [this](const display::Animation& a) {
                // The new frame is inserted after the current one, so "add" on a one-frame
                // animation gives two frames.
                return display::AddFrameAfter(a, document.Current());
            });
        } else if (verb == u"file") {
            // A .syx file of one picture: "file o.syx 15,15".
            QVERIFY(!files::WriteDisplayFile(Path(name), PictureOf(words.value(2)),
                                             display::Letters()));
        } else if (verb == u"junk") {
            QFile file(Path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no display message");
        } else if (verb == u"break") {
            // The file becomes a folder, which cannot be written as a file.
            QVERIFY(QFile::remove(Path(name)));
            QVERIFY(QDir(dir.path()).mkdir(name));
        } else if (verb == u"remove") {
            QVERIFY(QFile::remove(Path(name)));
        } else if (verb == u"answer") {
            // Any word other than "save" or "discard" queues Cancel.
            dialogs.unsaved << (name == u"save"      ? ui::UnsavedAnswer::Save
                                : name == u"discard" ? ui::UnsavedAnswer::Discard
                                                     : ui::UnsavedAnswer::Cancel);
        } else if (verb == u"saveas" || verb == u"save" || verb == u"open") {
            // The file the dialog gives, should one be asked for ("-": cancelled).
            if (!name.isEmpty()) {
                // The file is queued only when a name is given, so a "save" with no name relies on
                // the document already having a file. If a dialog does open, it finds the queue
                // empty and cancels.
                dialogs.files << (name == u"-" ? QString() : Path(name));
            }
            if (verb == u"saveas") {
                (void)actions->SaveAs();
            } else if (verb == u"save") {
                (void)actions->Save();
            } else {
                actions->Open();
            }
        } else if (verb == u"recent") {
            // The path goes straight to the action with no file dialog, so "dialogs" does not
            // count it.
            actions->OpenRecentFile(Path(name));
        } else {
            QFAIL(qPrintable(QStringLiteral("no such edit: ") + edit));
        }
    }

    // Every file in the folder but Data.ini: "a.syx=0,0 5,5" for one
    // picture, "a.mid=2 frames" for an animation.
    QString Files() const {
        QStringList listed;
        // Files are listed by name. Each one is read as an animation first and then as a single
        // picture. A file that neither reader accepts, or that holds no picture, is shown as "?",
        // as bad.syx is.
        for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files, QDir::Name)) {
            if (file.fileName() == u"Data.ini") {
                continue;
            }
            const files::Result<files::OpenedAnimation> animation =
                files::ReadAnimationFile(file.filePath());
            const files::Result<files::DisplayContent> one =
                files::ReadDisplayFile(file.filePath());
            QString what = QStringLiteral("?");
            if (animation.ok()) {
                what = QStringLiteral("%1 frames").arg(animation.value().animation.frames.size());
            } else if (one.ok() && one.value().picture) {
                what = DotsText(*one.value().picture);
            }
            listed << file.fileName() + u'=' + what;
        }
        return listed.join(QStringLiteral("; "));
    }

    QString Recent() const {
        QStringList names;
        // The order comes from the actions. The expected values put the newest file first: "b.syx
        // a.syx" after saving a and then b.
        for (const QString& path : actions->RecentFiles()) {
            names << QFileInfo(path).fileName();
        }
        return names.join(u' ');
    }

    QTemporaryDir dir;
    std::unique_ptr<settings::AppSettings> settings;
    document::DisplayDocument document;
    ScriptedDialogs dialogs;
    std::unique_ptr<ui::DocumentActions> actions;
};

} // namespace

class DocumentFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Each row runs one script and then checks the whole outcome. "asked" lists the unsaved-change
    // prompts, "told" counts messages, and "dialogs" counts file requests.
    void FileWork_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("file"); // the document's file, "" for none
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("dots");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("recent");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("told");
        QTest::addColumn<int>("dialogs");

        QTest::newRow("save as, cancelled") << "dot 0,0; saveas -"
                                            << "" << true << "0,0" << 1 << ""
                                            << ""
                                            << "" << 0 << 1;
        QTest::newRow("save without a file asks for one")
            << "dot 0,0; save a.syx"
            << "a.syx" << false << "0,0" << 1 << "a.syx=0,0"
            << "a.syx"
            << "" << 0 << 1;
        QTest::newRow("save writes the document's file without asking")
            << "dot 0,0; saveas a.syx; dot 5,5; save"
            << "a.syx" << false << "0,0 5,5" << 1 << "a.syx=0,0 5,5"
            << "a.syx"
            << "" << 0 << 1;
        // The two Save As steps each ask for a file, which gives 2 dialogs. The final save writes
        // b.syx only, so a.syx keeps only 0,0.
        QTest::newRow("saved as another file, the document is that file")
            << "dot 0,0; saveas a.syx; dot 5,5; saveas b.syx; dot 7,7; save"
            << "b.syx" << false << "0,0 5,5 7,7" << 1 << "a.syx=0,0; b.syx=0,0 5,5 7,7"
            << "b.syx a.syx"
            << "" << 0 << 2;
        QTest::newRow("a file that cannot be written: told, still changed")
            << "dot 0,0; saveas a.syx; dot 5,5; break a.syx; save"
            << "a.syx" << true << "0,0 5,5" << 1 << ""
            << "a.syx"
            << "" << 1 << 1;
        QTest::newRow("opening without changes asks nothing")
            << "file o.syx 15,15; dot 0,0; saveas a.syx; open o.syx"
            << "o.syx" << false << "15,15" << 1 << "a.syx=0,0; o.syx=15,15"
            << "o.syx a.syx"
            << "" << 0 << 2;
        // The document has no file, so the prompt is logged as "(none)". Cancel stops the open
        // before any file dialog, so the count is 0.
        QTest::newRow("changes kept on cancel")
            << "file o.syx 15,15; dot 0,0; answer cancel; open o.syx"
            << "" << true << "0,0" << 1 << "o.syx=15,15"
            << ""
            << "(none)" << 0 << 0;
        QTest::newRow("changes discarded")
            << "file o.syx 15,15; dot 0,0; answer discard; open o.syx"
            << "o.syx" << false << "15,15" << 1 << "o.syx=15,15"
            << "o.syx"
            << "(none)" << 0 << 1;
        // Answering Save writes dot 1,1 into a.syx before o.syx replaces the document. No file
        // dialog opens for that save, so the two dialogs are the Save As and the open.
        QTest::newRow("changes saved first")
            << "file o.syx 15,15; dot 0,0; saveas a.syx; dot 1,1; answer save; open o.syx"
            << "o.syx" << false << "15,15" << 1 << "a.syx=0,0 1,1; o.syx=15,15"
            << "o.syx a.syx"
            << "a.syx" << 0 << 2;
        // The failed save is reported once, and the open goes no further. The document stays a.syx
        // with its changes, and no second file dialog is shown.
        QTest::newRow("a save that fails keeps the work")
            << "file o.syx 15,15; dot 0,0; saveas a.syx; dot 1,1; break a.syx; answer save; "
               "open o.syx"
            << "a.syx" << true << "0,0 1,1" << 1 << "o.syx=15,15"
            << "a.syx"
            << "a.syx" << 1 << 1;
        // Opening the missing file reports it once and removes it from the recent list. The
        // document it was saved from keeps its file and its picture.
        QTest::newRow("a recent file that is gone leaves the list")
            << "dot 0,0; saveas a.syx; remove a.syx; recent a.syx"
            << "a.syx" << false << "0,0" << 1 << ""
            << ""
            << "" << 1 << 1;
        // No answer was queued, so the prompt discards. Reading the file then fails with one
        // message, and the document and its unsaved dot stay as they were.
        QTest::newRow("a file that holds no picture changes nothing")
            << "junk bad.syx; dot 0,0; open bad.syx"
            << "" << true << "0,0" << 1 << "bad.syx=?"
            << ""
            << "(none)" << 1 << 1;
        // Save As does not prompt, so the queued Discard is used only at the open, which drops dot
        // 3,3. The reopened animation has 2 frames and shows the first frame, with 0,0.
        QTest::newRow("an animation saved and opened again")
            << "dot 0,0; add; dot 2,2; saveas a.mid; answer discard; dot 3,3; open a.mid"
            << "a.mid" << false << "0,0" << 2 << "a.mid=2 frames"
            << "a.mid"
            << "a.mid" << 0 << 2;
    }

    void FileWork() {
        QFETCH(QString, script);
        Fixture f;
        // The spy is attached before the script runs, so an animation opened by any step is
        // counted.
        QSignalSpy opened(f.actions.get(), &ui::DocumentActions::AnimationOpened);
        for (const QString& edit : script.split(u';')) {
            // Steps are separated by ';'. Trimming removes the spaces around each step before Run
            // splits it into words.
            f.Run(edit.trimmed());
        }
        // An empty FilePath gives an empty file name, which is how the "" rows expect a document
        // with no file.
        QTEST(QFileInfo(f.document.FilePath()).fileName(), "file");
        QTEST(f.document.IsChanged(), "changed");
        QTEST(DotsText(f.document.Picture()), "dots");
        QTEST(static_cast<int>(f.document.Animation().frames.size()), "frames");
        QTEST(f.Files(), "files");
        QTEST(f.Recent(), "recent");
        QTEST(f.dialogs.asked.join(u' '), "asked");
        QTEST(static_cast<int>(f.dialogs.told.size()), "told");
        QTEST(static_cast<int>(f.dialogs.requests.size()), "dialogs");
        // An animation opened is shown in the Animation window.
        QCOMPARE(opened.count(), f.document.Animation().frames.size() > 1 ? 1 : 0);
    }
};

QTEST_MAIN(DocumentFilesTest)
#include "test_document_files.moc"
