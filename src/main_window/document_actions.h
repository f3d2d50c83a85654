// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "midi/bytes.h"

#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QWidget;

namespace files {
struct FileError;
}

namespace ui {

class Form1;

// What a file dialog is asked for.
struct FileRequest {
    enum class Mode { Open, Save };

    Mode mode = Mode::Open;
    QString caption;
    // Where the dialog starts.
    QString folder;
    // Name filters, "SysEx ファイル (*.syx)", the first one chosen.
    QStringList filters;
    // For saving: added to a name typed without one.
    QString defaultSuffix;
};

// Asks the user for a file: its path, empty when the user cancelled.
using FileChooser = std::function<QString(QWidget* parent, const FileRequest& request)>;

// The chooser of the program: a modal QFileDialog; saving over an existing
// file asks first.
QString ChooseWithFileDialog(QWidget* parent, const FileRequest& request);

// The work of the File menu on the display tab: opening and saving the
// picture and letters as a .syx file, exporting them as a MIDI file,
// turning an image into the picture, and files dropped on the window.
// Every refused file is told in a message box naming it, and changes
// nothing.
class DocumentActions : public QObject {
    Q_OBJECT

public:
    // window: where the picture and the letters are, and the parent of
    // every dialog and message box.
    explicit DocumentActions(Form1& window);

    // Replaces the file dialog (tests answer without one).
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    // The folder the next file dialog starts in: that of the file last
    // chosen in one, for as long as the program runs.
    const QString& Folder() const { return folder_; }

    // The four menu items.
    void Open();
    void SaveAs();
    void ExportMidi();
    void ImportImage();

    // Saves the system exclusive messages among `messages` as a .syx file,
    // with `parent` owning the dialogs; tells how many other messages (a
    // .syx file holds none) were left out.
    void SaveMessages(QWidget* parent, const std::vector<xg::Bytes>& messages);

    // Takes the picture, the letters or both from a .syx file, sending each
    // once when its frame sends at once; tells how many other messages were
    // skipped.
    void OpenSyxFile(const QString& path);
    // Makes the picture from an image file, sending it once when the bitmap
    // frame sends at once.
    void ImportImageFile(const QString& path);
    // A file dropped on the window: opened when files::TakenAsSyxFile,
    // imported as an image otherwise.
    void OpenDroppedFile(const QString& path);

    // Watches the whole window: one local file may be dropped anywhere on
    // it, the text boxes included (which would otherwise take its name as
    // text), and the keys of the menu items work them wherever the focus
    // is (some text boxes take Ctrl+E for moving the cursor).
    void WatchWindow(QList<QAction*> menuItems);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen path, empty when cancelled; remembers its folder.
    QString Choose(FileRequest request, QWidget* parent = nullptr);
    void Refuse(const QString& what, const QString& path, const files::FileError& error,
                QWidget* parent = nullptr);
    bool IsMenuKey(const QKeyEvent& key) const;

    Form1& window_;
    FileChooser chooser_;
    QString folder_;
    QList<QAction*> menuItems_;
};

} // namespace ui
