// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "midi/bytes.h"

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QWidget;

namespace display {
class Letters;
class Picture;
} // namespace display
namespace files {
struct FileError;
struct OpenedAnimation;
} // namespace files

namespace document {
class DisplayDocument;
}
namespace settings {
class AppSettings;
}

namespace ui {

// What a file dialog is asked for.
struct FileRequest {
    enum class Mode { Open, Save };

    Mode mode = Mode::Open;
    QString caption;
    // Where the dialog starts.
    QString folder;
    // Name filters, "SysEx ファイル (*.syx)", the first one chosen.
    QStringList filters;
    // For saving: the suffix of a name typed without one while the file
    // type chosen names none ("すべてのファイル (*)"); see SavedPath.
    QString defaultSuffix;
    // For saving: the file proposed (a whole path), in place of the folder.
    QString proposed = {};
};

// Asks the user for a file: its path, empty when the user cancelled.
using FileChooser = std::function<QString(QWidget* parent, const FileRequest& request)>;

// The chooser of the program: a modal QFileDialog; saving over an existing
// file asks first. For saving, the path is SavedPath of the name typed and
// the file type chosen.
QString ChooseWithFileDialog(QWidget* parent, const FileRequest& request);

// The suffix a name filter gives a file, from its first pattern:
// "mid" for "MIDI ファイル (*.mid *.midi)"; empty for one that names no
// suffix ("すべてのファイル (*)").
QString FilterSuffix(const QString& filter);

// The file a save dialog's answer stands for: `typed` (a path, its name as
// the user typed it) when the name has a suffix (any dot in it, as Qt's
// file dialog takes it), which then decides the file's format; otherwise
// the name with the suffix of the file type chosen (`filter`), or with
// `defaultSuffix` when that type names none. "anim2" with "MIDI ファイル
// (*.mid *.midi)" chosen is "anim2.mid", "anim2.syx" stays "anim2.syx".
QString SavedPath(const QString& typed, const QString& filter, const QString& defaultSuffix);

// Asks where in a song to add the animation: the text typed (seconds or
// bar:beat), nothing when the user cancelled. `text` is what the box starts
// with; `problem`, when not empty, tells what was wrong with the text typed
// before.
using SongTimeAsker = std::function<std::optional<QString>(QWidget* parent, const QString& text,
                                                           const QString& problem)>;

// The asker of the program: a modal QInputDialog.
std::optional<QString> AskWithInputDialog(QWidget* parent, const QString& text,
                                          const QString& problem);

// What the user says to changes that opening another file or quitting
// would throw away.
enum class UnsavedAnswer { Save, Discard, Cancel };

// Asks about the changes of the document kept as `filePath` (empty for one
// without a file), an animation of `frames` frames (one: the picture and
// letters of old).
using UnsavedAsker =
    std::function<UnsavedAnswer(QWidget* parent, const QString& filePath, int frames)>;

// The asker of the program: a modal message box with the buttons Save
// (the default), Discard and Cancel (also Esc). It names what would be
// lost: the file, or without one the picture and letters, or the
// animation and its number of frames.
UnsavedAnswer AskWithMessageBox(QWidget* parent, const QString& filePath, int frames = 1);

// The questions and the messages of the File menu's work: the program asks
// in modal dialogs and message boxes over its window (WindowDialogs); tests
// answer from a script. `parent`, where given, is the window a dialog
// belongs to; none: the main window.
class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;

    // Asks for a file: its path, empty when the user cancelled.
    virtual QString ChooseFile(const FileRequest& request, QWidget* parent) = 0;
    // Asks about the changes of the document kept as `filePath` (empty for
    // one without a file), an animation of `frames` frames.
    virtual UnsavedAnswer AskUnsaved(const QString& filePath, int frames) = 0;
    // Asks where in a song to add the animation (see SongTimeAsker).
    virtual std::optional<QString> AskSongTime(const QString& text, const QString& problem) = 0;
    // Tells `text` in a message box: a warning (a file refused) or a note.
    virtual void Tell(const QString& text, bool warns, QWidget* parent) = 0;
    // Tells what adding to a song wrote (`told`) and offers to open that
    // file: yes when the user chose to.
    virtual bool OfferToOpen(const QString& told) = 0;
};

// The dialogs of the program, modal over `window`. The file dialog and the
// two questions can be replaced (tests answer without them).
class WindowDialogs : public DocumentDialogs {
public:
    explicit WindowDialogs(QWidget& window) : window_(window) {}

    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void SetUnsavedAsker(UnsavedAsker asker) { asker_ = std::move(asker); }
    void SetSongTimeAsker(SongTimeAsker asker) { songTimeAsker_ = std::move(asker); }

    QString ChooseFile(const FileRequest& request, QWidget* parent) override;
    UnsavedAnswer AskUnsaved(const QString& filePath, int frames) override;
    std::optional<QString> AskSongTime(const QString& text, const QString& problem) override;
    void Tell(const QString& text, bool warns, QWidget* parent) override;
    bool OfferToOpen(const QString& told) override;

private:
    QWidget& window_;
    FileChooser chooser_ = ChooseWithFileDialog;
    UnsavedAsker asker_ = AskWithMessageBox;
    SongTimeAsker songTimeAsker_ = AskWithInputDialog;
};

// The work of the File menu on the display tab: the animation (the picture
// and letters of each frame; one frame is the one picture of old) kept as
// one document, opened from .syx, MIDI and animated image files and saved
// to .syx or MIDI files, the recent files, exporting it as a MIDI file,
// turning an image into the picture, and files dropped on the window. Every refused file is told in
// a message box naming it, and changes nothing. Opening another document and quitting ask first
// when the document has changes that are not saved; nothing else asks (an image read in, or a
// picture pasted, is a step the Edit menu undoes).
class DocumentActions : public QObject {
    Q_OBJECT

public:
    // document: what is opened and saved; settings: the folder and the
    // recent files kept across runs; dialogs: what is asked and told.
    DocumentActions(document::DisplayDocument& document, settings::AppSettings& settings,
                    DocumentDialogs& dialogs, QObject* parent = nullptr);
    // The folder the next file dialog starts in: that of the file last
    // chosen in one, kept in Data.ini across runs (the home folder when
    // none is kept or it is gone).
    const QString& Folder() const { return folder_; }

    // The document's file and whether it changed since opened or saved.
    document::DisplayDocument& State() const { return document_; }

    // The menu items. Save writes the document to its file, or as SaveAs
    // when it has none; SaveAs asks for a file and makes it the
    // document's. Each says whether the document was saved.
    void Open();
    bool Save();
    bool SaveAs();
    void ExportMidi();
    // Adds the animation to a song: asks for the song, the time in it and
    // the new file (the song itself is never written). The file written is
    // told in the status bar and the Animation window's note, and a message
    // box offers to open it.
    void AddToSong();
    void ImportImage();

    // Whether what the document holds may go (before opening another one,
    // or quitting): yes when nothing changed since it was opened or saved;
    // otherwise the user is asked, and yes when the document was then saved
    // or the changes discarded. No, and nothing changed, on cancel or on a
    // save that was cancelled or failed.
    bool MayDiscardChanges();

    // The files last opened or saved, newest first (settings::
    // WithRecentFile), kept in Data.ini across runs.
    const QStringList& RecentFiles() const { return recent_; }
    // Opens a file of the recent files, asking first about unsaved changes.
    // A file that is gone leaves the list, with a message box naming it.
    void OpenRecentFile(const QString& path);

    // Saves the system exclusive messages among `messages` as a .syx file,
    // with `parent` owning the dialogs; tells how many other messages (a
    // .syx file holds none) were left out.
    void SaveMessages(QWidget* parent, const std::vector<xg::Bytes>& messages);

    // Opens a file as the document, asking nothing: a file of more than
    // one picture (files::ReadAnimationFile) becomes the animation, shown
    // in the Animation window with what opening it found; any other goes
    // the way of OpenSyxFile.
    void OpenFile(const QString& path);
    // Takes the picture, the letters or both from a .syx file, sending each
    // once when its frame sends at once; tells how many other messages were
    // skipped. An animation of several frames becomes one frame, the one
    // the editors show. The file becomes the document's, with nothing
    // changed, and goes first in the recent files. Asks nothing.
    void OpenSyxFile(const QString& path);
    // Makes the picture from an image file, sending it once when the bitmap
    // frame sends at once.
    void ImportImageFile(const QString& path);
    // A file dropped on the window: opened when it holds an animation or
    // files::TakenAsSyxFile (after asking about unsaved changes), imported
    // as an image otherwise.
    void OpenDroppedFile(const QString& path);

    // Watches the whole window: one local file may be dropped anywhere on
    // it, the text boxes included (which would otherwise take its name as
    // text), and the keys of the menu items work them wherever the focus
    // is (some text boxes take Ctrl+E for moving the cursor).
    void WatchWindow(QWidget& window, QList<QAction*> menuItems);

signals:
    // RecentFiles() is different.
    void RecentFilesChanged();
    // A file of several pictures was opened as the animation: the Animation
    // window shows it, with what opening it found (empty: nothing).
    void AnimationOpened(const QString& note);
    // What became of a file, for the status bar and the Animation window.
    void Told(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen path, empty when cancelled; remembers its folder.
    QString Choose(FileRequest request, QWidget* parent = nullptr);
    // Writes the document as `path`, which becomes its file.
    bool SaveTo(const QString& path);
    // Tells where adding to a song wrote, and offers to open that file.
    void OfferToOpen(const QString& written);
    // A picture or letters put in place from a file, one step of each.
    void PutPicture(const display::Picture& picture);
    void PutLetters(const display::Letters& letters);
    // The animation becomes the document, kept as `path`.
    void OpenAnimation(const QString& path, const files::OpenedAnimation& opened);
    // The file goes first in the recent files.
    void Remember(const QString& path);
    void SetRecentFiles(const QStringList& files);
    void Refuse(const QString& what, const QString& path, const files::FileError& error,
                QWidget* parent = nullptr);
    bool IsMenuKey(const QKeyEvent& key) const;

    document::DisplayDocument& document_;
    settings::AppSettings& settings_;
    DocumentDialogs& dialogs_;
    QString folder_;
    QStringList recent_;
    QList<QAction*> menuItems_;
};

} // namespace ui
