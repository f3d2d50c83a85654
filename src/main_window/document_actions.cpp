// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/document_actions.h"

#include "program_info.h"

#include "document/display_document.h"
#include "files/animation_file.h"
#include "files/file_error.h"
#include "files/image_import.h"
#include "files/midi_song.h"
#include "files/song_add.h"
#include "files/syx_file.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "settings/recent_files.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUndoStack>
#include <QUrl>

#include <algorithm>
#include <set>

namespace ui {

namespace {

QString AllFiles() {
    return DocumentActions::tr("すべてのファイル (*)");
}

QString SyxFiles() {
    return DocumentActions::tr("SysEx ファイル (*.syx)");
}

QString MidiFiles() {
    return DocumentActions::tr("MIDI ファイル (*.mid *.midi)");
}

// Every message box of these dialogs carries the program's name as its title.
QString BoxTitle() {
    return QString::fromLatin1(program::kName);
}

// One filter for every format Qt's image readers take.
QString ImageFilter() {
    // A std::set drops duplicates and sorts the patterns, so a format reported under names in
    // different case gives one pattern: "JPG" and "jpg" both become "*.jpg".
    std::set<QString> patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns.insert(QStringLiteral("*.") + QString::fromLatin1(format).toLower());
    }
    QStringList list(patterns.begin(), patterns.end());
    return DocumentActions::tr("画像ファイル (%1)").arg(list.join(u' '));
}

// The one local file a drag carries; empty for anything else (text, a web
// address, several files).
QString DraggedFile(const QMimeData* data) {
    // A null mime data, or one without addresses, gives an empty path.
    if (!data || !data->hasUrls()) {
        return {};
    }
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return {};
    }
    return urls.front().toLocalFile();
}

// Whether a file that holds no animation goes the way of one picture, as
// files always went: one that holds one picture, and any other file except
// a MIDI file and an image of no frames, of too many or too large ones (the
// reader of the one picture tells what is wrong with it, as it always did).
bool OpensAsOnePicture(const files::FileError& error, const QString& path) {
    // Example: a .png with too many frames is refused here, while a .png failing in any other way
    // goes on to the one-picture reader. A MIDI file is refused unless it is also taken as a syx
    // file or holds no animation.
    if (error.problem == files::Problem::NotAnAnimation || files::TakenAsSyxFile(path)) {
        return true;
    }
    return !files::TakenAsMidiFile(path) && error.problem != files::Problem::NoImageFrames &&
           error.problem != files::Problem::TooManyImageFrames &&
           error.problem != files::Problem::AnimatedImageTooLarge;
}

} // namespace

QString ChooseWithFileDialog(QWidget* parent, const FileRequest& request) {
    const bool save = request.mode == FileRequest::Mode::Save;
    QFileDialog dialog(parent, request.caption, request.folder);
    // A proposed path overrides the request's folder with its own folder and puts its file name in
    // the dialog.
    if (!request.proposed.isEmpty()) {
        dialog.setDirectory(QFileInfo(request.proposed).absolutePath());
        dialog.selectFile(QFileInfo(request.proposed).fileName());
    }
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    if (save) {
        // The dialog adds the suffix of the file type chosen, so that it asks
        // before replacing the file that is then written.
        const auto follow = [&dialog, &request](const QString& filter) {
            const QString suffix = FilterSuffix(filter);
            dialog.setDefaultSuffix(suffix.isEmpty() ? request.defaultSuffix : suffix);
        };
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
        follow(dialog.selectedNameFilter());
    }
    // A cancelled dialog, or one that gives no file, returns an empty path, which every caller
    // takes as "do nothing".
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return {};
    }
    return save ? SavedPath(chosen.front(), dialog.selectedNameFilter(), request.defaultSuffix)
                : chosen.front();
}

// Only the first pattern counts: "MIDI ファイル (*.mid *.midi)" gives "mid". "(*)" gives empty because
// it lacks "*.", "(*.tar.gz)" gives empty for its dot, and "(*.jp?)" gives empty for its wildcard.
QString FilterSuffix(const QString& filter) {
    // The patterns are between the last brackets: "Text (*.txt *.text)".
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open) {
        return {};
    }
    const QStringList patterns =
        filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
    if (patterns.isEmpty() || !patterns.front().startsWith(QStringLiteral("*."))) {
        return {};
    }
    const QString suffix = patterns.front().mid(2);
    const bool plain = !suffix.isEmpty() && std::none_of(suffix.begin(), suffix.end(), [](QChar c) {
        return c == u'*' || c == u'?' || c == u'[' || c == u'.';
    });
    return plain ? suffix : QString();
}

QString SavedPath(const QString& typed, const QString& filter, const QString& defaultSuffix) {
    // Any dot in the file name counts as a suffix already typed: "song.v2" stays as it is, while
    // "song" with "(*.mid)" becomes "song.mid". Dots in folder names do not count, since only
    // fileName() is checked.
    if (QFileInfo(typed).fileName().contains(u'.')) {
        return typed;
    }
    const QString chosen = FilterSuffix(filter);
    const QString suffix = chosen.isEmpty() ? defaultSuffix : chosen;
    // With neither a suffix from the filter nor a default one, the typed path is returned
    // unchanged.
    return suffix.isEmpty() ? typed : typed + u'.' + suffix;
}

std::optional<QString> AskWithInputDialog(QWidget* parent, const QString& text,
                                          const QString& problem) {
    QString label = DocumentActions::tr("曲のどこから加えますか? 秒 (12.5 など) か、"
                                        "小節:拍 (5:1 など) で書いてください。");
    // The problem with the answer before goes on its own line above the question; Cancel gives
    // nullopt, and OK gives the text, even an empty one.
    if (!problem.isEmpty()) {
        label = problem + u'\n' + label;
    }
    bool accepted = false;
    const QString answer = QInputDialog::getText(parent, DocumentActions::tr("曲に追加"), label,
                                                 QLineEdit::Normal, text, &accepted);
    if (!accepted) {
        return std::nullopt;
    }
    return answer;
}

UnsavedAnswer AskWithMessageBox(QWidget* parent, const QString& filePath, int frames) {
    // What would be lost: the file, or without one what the document holds.
    const QString question =
        !filePath.isEmpty()
            ? DocumentActions::tr("「%1」の変更を保存しますか?").arg(QFileInfo(filePath).fileName())
        : frames > 1
            ? DocumentActions::tr("アニメーション (%n コマ) の変更を保存しますか?", nullptr, frames)
            : DocumentActions::tr("絵と文字の変更を保存しますか?");
    QMessageBox box(QMessageBox::Warning, BoxTitle(), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(DocumentActions::tr("保存しないと、変更は失われます。"));
    // The program's own words: Qt's come in its language only where its
    // translations are installed.
    box.button(QMessageBox::Save)->setText(DocumentActions::tr("保存 (&S)"));
    box.button(QMessageBox::Discard)->setText(DocumentActions::tr("保存しない (&N)"));
    box.button(QMessageBox::Cancel)->setText(DocumentActions::tr("キャンセル"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Any answer but Save or Discard, Escape and closing the box included, counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}

QString WindowDialogs::ChooseFile(const FileRequest& request, QWidget* parent) {
    // A null parent falls back to the main window, so every dialog has one.
    return chooser_(parent ? parent : &window_, request);
}

UnsavedAnswer WindowDialogs::AskUnsaved(const QString& filePath, int frames) {
    return asker_(&window_, filePath, frames);
}

std::optional<QString> WindowDialogs::AskSongTime(const QString& text, const QString& problem) {
    return songTimeAsker_(&window_, text, problem);
}

// `warns` chooses a warning box over an information box; both have the program's name as title.
void WindowDialogs::Tell(const QString& text, bool warns, QWidget* parent) {
    QWidget* over = parent ? parent : &window_;
    if (warns) {
        QMessageBox::warning(over, BoxTitle(), text);
    } else {
        QMessageBox::information(over, BoxTitle(), text);
    }
}

bool WindowDialogs::OfferToOpen(const QString& told) {
    QMessageBox box(QMessageBox::Information, BoxTitle(), told,
                    QMessageBox::Open | QMessageBox::Close, &window_);
    box.setInformativeText(DocumentActions::tr("このファイルを開きますか?"));
    box.button(QMessageBox::Open)->setText(DocumentActions::tr("開く (&O)"));
    box.button(QMessageBox::Close)->setText(DocumentActions::tr("閉じる"));
    // Close is the default and the escape button, so Enter and Escape both decline; only Open
    // returns true.
    box.setDefaultButton(QMessageBox::Close);
    box.setEscapeButton(QMessageBox::Close);
    return box.exec() == QMessageBox::Open;
}

DocumentActions::DocumentActions(document::DisplayDocument& document,
                                 settings::AppSettings& settings, DocumentDialogs& dialogs,
                                 QObject* parent)
    : QObject(parent), document_(document), settings_(settings), dialogs_(dialogs),
      recent_(settings.RecentFiles()) {
    // Start-up only reads: a folder that is gone is not forgotten in the
    // file, only passed over.
    const QString stored = settings.FileFolder();
    // The stored folder is used only when it is not empty and is still a folder; otherwise the
    // home folder.
    folder_ = !stored.isEmpty() && QFileInfo(stored).isDir() ? stored : QDir::homePath();
}

QString DocumentActions::Choose(FileRequest request, QWidget* parent) {
    // The request's folder is always replaced by folder_, the folder of the last file chosen in
    // any of these dialogs; a cancel leaves folder_ as it was.
    request.folder = folder_;
    const QString path = dialogs_.ChooseFile(request, parent);
    if (!path.isEmpty()) {
        folder_ = QFileInfo(path).absolutePath();
        // A folder Data.ini cannot hold as it is holds for this run only.
        if (ini::HoldsExactly(folder_)) {
            (void)settings_.SetFileFolder(folder_); // a failure shows in the status bar
        }
    }
    return path;
}

void DocumentActions::Refuse(const QString& what, const QString& path,
                             const files::FileError& error, QWidget* parent) {
    // `what` holds a %1 for the path, shown with native separators; the error's text follows on a
    // new line, in a warning.
    dialogs_.Tell(what.arg(QDir::toNativeSeparators(path)) + u'\n' + files::ErrorText(error), true,
                  parent);
}

void DocumentActions::Open() {
    // The question about unsaved changes comes before the file dialog; cancelling the file dialog
    // afterwards opens nothing.
    if (!MayDiscardChanges()) {
        return;
    }
    const QString path = Choose({FileRequest::Mode::Open,
                                 tr("開く"),
                                 {},
                                 {SyxFiles(), MidiFiles(), ImageFilter(), AllFiles()},
                                 {}});
    if (!path.isEmpty()) {
        OpenFile(path);
    }
}

bool DocumentActions::Save() {
    // A document with no file of its own (new, or opened from a song, an image or a file with
    // other messages) asks where to save.
    return document_.FilePath().isEmpty() ? SaveAs() : SaveTo(document_.FilePath());
}

bool DocumentActions::SaveAs() {
    // A .mid file keeps how long each frame lasts; a .syx file only the
    // messages.
    const QString path = Choose(
        {FileRequest::Mode::Save,
         tr("名前を付けて保存"),
         {},
         {tr("SysEx ファイル - コマの長さは保存されません (*.syx)"), MidiFiles(), AllFiles()},
         QStringLiteral("syx")});
    // A cancelled dialog returns false, which MayDiscardChanges passes on, so cancelling the save
    // also cancels what asked for it.
    return !path.isEmpty() && SaveTo(path);
}

bool DocumentActions::SaveTo(const QString& path) {
    // What is saved is a step of its own: what comes after is a change.
    document_.EndEdits();
    if (const auto error =
            files::WriteAnimationFile(path, document_.Animation(), document_.Format())) {
        // On a write error the document keeps its old file and false is returned; only a written
        // file becomes the document's file and goes on the recent list.
        Refuse(tr("「%1」に保存できません。"), path, *error);
        return false;
    }
    document_.SetFile(path);
    Remember(path);
    return true;
}

bool DocumentActions::MayDiscardChanges() {
    // true means the caller may go on: nothing changed, the changes were discarded, or the save
    // succeeded. A failed save and Cancel both give false.
    if (!document_.IsChanged()) {
        return true;
    }
    switch (dialogs_.AskUnsaved(document_.FilePath(),
                                static_cast<int>(document_.Animation().frames.size()))) {
    case UnsavedAnswer::Save:
        return Save();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void DocumentActions::OpenRecentFile(const QString& path) {
    // A file that is gone is taken off the recent list and told before any question about unsaved
    // changes.
    if (!QFileInfo::exists(path)) {
        SetRecentFiles(settings::WithoutRecentFile(recent_, path));
        dialogs_.Tell(tr("「%1」が見つかりません。最近使ったファイルから外しました。")
                          .arg(QDir::toNativeSeparators(path)),
                      false, nullptr);
        return;
    }
    if (MayDiscardChanges()) {
        OpenFile(path);
    }
}

void DocumentActions::Remember(const QString& path) {
    // The absolute path is stored, so one file reached by different relative paths is one entry.
    SetRecentFiles(settings::WithRecentFile(recent_, QFileInfo(path).absoluteFilePath()));
}

void DocumentActions::SetRecentFiles(const QStringList& files) {
    // An unchanged list is neither written to the settings nor signalled.
    if (files == recent_) {
        return;
    }
    recent_ = files;
    (void)settings_.SetRecentFiles(recent_); // a failure shows in the status bar
    emit RecentFilesChanged();
}

void DocumentActions::SaveMessages(QWidget* parent, const std::vector<xg::Bytes>& messages) {
    // A message counts as system exclusive when SyxFileBytes keeps something of it alone. With
    // none, nothing is asked.
    const auto systemExclusive = static_cast<int>(
        std::count_if(messages.begin(), messages.end(), [](const xg::Bytes& message) {
            return !files::SyxFileBytes({message}).empty();
        }));
    if (systemExclusive == 0) {
        dialogs_.Tell(tr("保存できる SysEx メッセージが送信ログにありません。"), false, parent);
        return;
    }
    const QString path = Choose({FileRequest::Mode::Save,
                                 tr("SysEx ファイルに保存"),
                                 {},
                                 {SyxFiles(), AllFiles()},
                                 QStringLiteral("syx")},
                                parent);
    if (path.isEmpty()) {
        return;
    }
    if (const auto error = files::WriteSyxFile(path, messages)) {
        Refuse(tr("「%1」に保存できません。"), path, *error, parent);
        return;
    }
    // Example: of 5 messages, 3 count; the file is written and a note tells of 3 saved and 2 left
    // out. With no others, nothing is told.
    const int others = static_cast<int>(messages.size()) - systemExclusive;
    if (others > 0) {
        dialogs_.Tell(
            tr("%n 件の SysEx メッセージを保存しました。SysEx ではない %1 件のメッセージは "
               ".syx ファイルに入らないので、保存していません。",
               nullptr, systemExclusive)
                .arg(others),
            false, parent);
    }
}

void DocumentActions::ExportMidi() {
    const QString path = Choose({FileRequest::Mode::Save,
                                 tr("MIDIファイルに書き出す"),
                                 {},
                                 {MidiFiles(), AllFiles()},
                                 QStringLiteral("mid")});
    if (path.isEmpty()) {
        return;
    }
    // The step going on ends before the animation is read. The document's file stays as it was, so
    // exporting is no save.
    document_.EndEdits();
    if (const auto error =
            files::ExportAnimationMidi(path, document_.Animation(), document_.Format())) {
        Refuse(tr("「%1」に書き出せません。"), path, *error);
    }
}

void DocumentActions::AddToSong() {
    const QString song =
        Choose({FileRequest::Mode::Open, tr("曲に追加"), {}, {MidiFiles(), AllFiles()}, {}});
    if (song.isEmpty()) {
        return;
    }
    // The song is read first, so that a file that is no song is told before
    // anything is asked, and a time past its end can be asked again.
    const files::Result<files::MidiSong> read = files::ReadMidiSongFile(song);
    if (!read.ok()) {
        Refuse(tr("「%1」に追加できません。"), song, read.error());
        return;
    }
    QString text = QStringLiteral("0");
    QString problem;
    files::SongTime at;
    // Asks until a time both reads and lies within the song, or until Cancel; each retry shows the
    // last answer with the reason it was turned down, from ParseSongTime or from SongTimeTick.
    for (;;) {
        const std::optional<QString> answer = dialogs_.AskSongTime(text, problem);
        if (!answer) {
            return;
        }
        text = *answer;
        files::Result<files::SongTime> time = files::ParseSongTime(text);
        if (time.ok()) {
            const files::Result<std::int64_t> tick =
                files::SongTimeTick(read.value().layout, time.value());
            if (tick.ok()) {
                at = time.value();
                break;
            }
            problem = files::ErrorText(tick.error());
        } else {
            problem = files::ErrorText(time.error());
        }
    }
    FileRequest request{FileRequest::Mode::Save,
                        tr("曲に追加して保存"),
                        {},
                        {MidiFiles(), AllFiles()},
                        QStringLiteral("mid")};
    // The save dialog starts at a name made from the song's path.
    request.proposed = files::SongWithDisplayName(song);
    const QString output = Choose(request);
    if (output.isEmpty()) {
        return;
    }
    document_.EndEdits();
    if (const auto failed = files::AddAnimationToSongFile(song, output, document_.Animation(), at,
                                                          document_.Format())) {
        // The error names the output when writing it failed, and the song for any other failure.
        const bool aboutOutput = failed->file == files::SongAddError::File::Output;
        Refuse(aboutOutput ? tr("「%1」に書き出せません。") : tr("「%1」に追加できません。"),
               aboutOutput ? output : song, failed->error);
        return;
    }
    OfferToOpen(output);
}

void DocumentActions::OfferToOpen(const QString& written) {
    // The result is emitted as Told before the question; the written file opens only when Open is
    // picked and unsaved changes are then settled.
    const QString told =
        tr("曲に追加して「%1」に書き出しました。").arg(QDir::toNativeSeparators(written));
    emit Told(told);
    if (dialogs_.OfferToOpen(told) && MayDiscardChanges()) {
        OpenFile(written);
    }
}

void DocumentActions::PutPicture(const display::Picture& picture) {
    // Each goes on the document as one step under its own name.
    document_.SetPicture(picture, tr("画像の読み込み"));
}

void DocumentActions::PutLetters(const display::Letters& letters) {
    document_.SetLetters(letters, tr("文字の読み込み"));
}

void DocumentActions::ImportImage() {
    const QString path = Choose(
        {FileRequest::Mode::Open, tr("画像を読み込む"), {}, {ImageFilter(), AllFiles()}, {}});
    if (!path.isEmpty()) {
        ImportImageFile(path);
    }
}

void DocumentActions::OpenFile(const QString& path) {
    // The animation reader comes first; a file that holds no animation may still go the
    // one-picture way, whose reader tells its own error.
    const files::Result<files::OpenedAnimation> read = files::ReadAnimationFile(path);
    if (read.ok()) {
        OpenAnimation(path, read.value());
    } else if (OpensAsOnePicture(read.error(), path)) {
        OpenSyxFile(path);
    } else {
        Refuse(tr("「%1」を開けません。"), path, read.error());
    }
}

void DocumentActions::OpenAnimation(const QString& path, const files::OpenedAnimation& opened) {
    // Replacing the animation is one step, named as opening a file.
    document_.Replace(opened.animation, tr("ファイルを開く"));
    // A song, an image, or a file with other messages is not the document's
    // file: saving over it would lose what else it holds. Save then asks
    // where.
    document_.SetFile(opened.keptBySaving ? path : QString());
    Remember(path);
    emit AnimationOpened(opened.note);
}

void DocumentActions::OpenSyxFile(const QString& path) {
    const files::Result<files::DisplayContent> result = files::ReadDisplayFile(path);
    if (!result.ok()) {
        Refuse(tr("「%1」を開けません。"), path, result.error());
        return;
    }
    const files::DisplayContent& content = result.value();
    // One picture is a document of one frame: the frame the editors show,
    // the others gone, in the same step as the file's picture and letters.
    document::DisplayDocument& frames = document_;
    // Example: a document of 5 frames showing frame 2 becomes one frame holding frame 2, in one
    // macro with the file's picture and letters, so one undo brings all 5 frames back.
    const bool toOneFrame = frames.Animation().frames.size() > 1;
    if (toOneFrame) {
        document_.Steps().beginMacro(tr("ファイルを開く"));
        document_.EndEdits();
        frames.Replace({{frames.Animation().frames.at(static_cast<std::size_t>(frames.Current()))}},
                       tr("ファイルを開く"));
    }
    // A file that changes both the picture and the letters is one step.
    const bool bothChange = !toOneFrame && content.picture && content.letters &&
                            *content.picture != document_.Picture() &&
                            content.letters->letters != document_.Letters();
    if (bothChange) {
        document_.Steps().beginMacro(tr("ファイルを開く"));
    }
    if (content.picture) {
        PutPicture(*content.picture);
    }
    if (content.letters) {
        PutLetters(content.letters->letters);
    }
    // At most one macro is begun, since bothChange needs !toOneFrame, so one endMacro closes
    // either.
    if (bothChange || toOneFrame) {
        document_.Steps().endMacro();
    }
    // Unlike an animation read from a song, a file read this way becomes the document's file,
    // which Save writes over.
    document_.SetFile(path);
    Remember(path);
    if (content.otherMessages > 0) {
        dialogs_.Tell(tr("「%1」のディスプレー表示以外のメッセージ %n 個は読み飛ばしました。",
                         nullptr, content.otherMessages)
                          .arg(QDir::toNativeSeparators(path)),
                      false, nullptr);
    }
}

void DocumentActions::ImportImageFile(const QString& path) {
    // An image changes the current frame's picture as one step; the document's file stays and
    // unsaved changes are not asked about.
    const files::Result<display::Picture> result = files::ReadImagePicture(path);
    if (!result.ok()) {
        Refuse(tr("「%1」を読み込めません。"), path, result.error());
        return;
    }
    PutPicture(result.value());
}

void DocumentActions::OpenDroppedFile(const QString& path) {
    // Unsaved changes are asked about only once the file is known to open as a document; a dropped
    // image that holds no animation is put into the current picture with no question.
    const files::Result<files::OpenedAnimation> read = files::ReadAnimationFile(path);
    if (read.ok()) {
        if (MayDiscardChanges()) {
            OpenAnimation(path, read.value());
        }
        return;
    }
    if (!OpensAsOnePicture(read.error(), path)) {
        Refuse(tr("「%1」を開けません。"), path, read.error());
        return;
    }
    if (files::TakenAsSyxFile(path)) {
        if (MayDiscardChanges()) {
            OpenSyxFile(path);
        }
    } else {
        ImportImageFile(path);
    }
}

void DocumentActions::WatchWindow(QWidget& window, QList<QAction*> menuItems) {
    // The filter goes on the window and on each child it has at this call, so drops and menu keys
    // are seen whichever of these widgets is under the pointer or has the focus.
    menuItems_ = std::move(menuItems);
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (QWidget* child : window.findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

bool DocumentActions::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        return IsMenuKey(*static_cast<QKeyEvent*>(event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    // DragEnter, DragMove and Drop events all derive from QDropEvent, so the cast holds for the
    // three.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DraggedFile(drop->mimeData());
    if (path.isEmpty()) {
        // Text for a text box goes its own way.
        return QObject::eventFilter(watched, event);
    }
    // Accepting the enter and move events lets the drop come; returning true keeps the widget
    // under the pointer from taking the file itself.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        // After the drag has ended, so that a message box does not hold
        // up the program the file came from.
        QMetaObject::invokeMethod(
            this, [this, path] { OpenDroppedFile(path); }, Qt::QueuedConnection);
    }
    return true;
}

// The key of a menu item: kept from the widget with the focus (left not
// accepted), so that the item's shortcut goes off.
bool DocumentActions::IsMenuKey(const QKeyEvent& key) const {
    // The whole key sequence must be equal: Ctrl+S matches an item whose shortcut is Ctrl+S, and
    // no item whose sequence only begins with it.
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* item : menuItems_) {
        if (item->shortcut() == pressed) {
            return true;
        }
    }
    return false;
}

} // namespace ui
