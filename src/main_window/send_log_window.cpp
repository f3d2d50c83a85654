// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/send_log_window.h"

#include "midi/echo_text.h"
#include "widgets/fonts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

void SendLogModel::Record(const xg::SendEvent& event, const QString& device) {
    using Kind = xg::SendLog::Place::Kind;
    // Not const: after the oldest entry is dropped, the log is asked again where the event lands.
    xg::SendLog::Place place = log_.PlaceOf(event);
    // One time stamp serves both the changed row and the new row.
    const QDateTime now = QDateTime::currentDateTime();
    switch (place.kind) {
    case Kind::Nothing:
        return;
    case Kind::Change: {
        // The event belongs to an entry already in the table, at place.row; that row is updated in
        // place, and all five of its columns are reported changed so the view repaints the whole
        // line.
        log_.Apply(event, now, device);
        const int row = static_cast<int>(place.row);
        emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
        return;
    }
    case Kind::NewEntry:
        // The log makes room by dropping its first entry. That removal is announced as its own
        // removal of row 0 before the insert, and the place is asked again because every row below
        // has moved up one.
        if (place.dropsOldest) {
            beginRemoveRows({}, 0, 0);
            log_.DropOldest();
            endRemoveRows();
            place = log_.PlaceOf(event);
        }
        break;
    }
    // The log changes between beginInsertRows and endInsertRows, so views see the new row count at
    // the right time; rowsAboutToBeInserted, which SendLogWindow uses to note whether it stood at
    // the end, fires here.
    const int row = static_cast<int>(place.row);
    beginInsertRows({}, row, row);
    log_.Apply(event, now, device);
    endInsertRows();
}

void SendLogModel::Clear() {
    // The whole log goes at once, so a reset is announced rather than a removal of every row.
    beginResetModel();
    log_.Clear();
    endResetModel();
}

int SendLogModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(log_.Size());
}

int SendLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant SendLogModel::data(const QModelIndex& index, int role) const {
    // A row past the log's size, as a stale index could ask for, gives an empty value rather than
    // reading past the log.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const xg::SendLog::Entry& entry = log_.At(static_cast<std::size_t>(index.row()));
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case kTime:
            // Time to the millisecond, for example "13:05:09.042".
            return entry.time.toString(QStringLiteral("HH:mm:ss.zzz"));
        case kDevice:
            return entry.device;
        case kByteCount:
            return static_cast<qulonglong>(entry.bytes.size());
        case kBytes:
            return xg::HexText(entry.bytes);
        case kResult:
            return entry.result;
        default:
            return {};
        }
    }
    // Only the byte count is right-aligned, so the counts line up as numbers.
    if (role == Qt::TextAlignmentRole && index.column() == kByteCount) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The bytes cell is cut off on the right in the view; the tool tip carries the whole message.
    if (role == Qt::ToolTipRole && index.column() == kBytes) {
        return xg::HexText(entry.bytes);
    }
    if (role == Qt::ToolTipRole && index.column() == kResult) {
        // The MIDI system's own words, for a bug report, below the reason.
        return entry.systemWords.isEmpty() ? entry.result
                                           : entry.result + u'\n' + entry.systemWords;
    }
    return {};
}

QVariant SendLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The vertical header is hidden, and roles other than display text are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case kTime:
        return tr("時刻");
    case kDevice:
        return tr("デバイス");
    case kByteCount:
        return tr("バイト数");
    case kBytes:
        return tr("内容");
    case kResult:
        return tr("結果");
    default:
        return {};
    }
}

SendLogWindow::SendLogWindow(SendLogModel& model, Saver saver, QWidget* owner)
    : QWidget(owner, Qt::Window), model_(model), saver_(std::move(saver)) {
    setWindowTitle(tr("送信ログ"));
    setFont(JapaneseProportionalGothicFont(9));

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("LogView"));
    view_->setModel(&model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setWordWrap(false);
    view_->setTextElideMode(Qt::ElideRight);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows, four pixels taller than a line of the font, because word wrap is off.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    QHeaderView* header = view_->horizontalHeader();
    header->setStretchLastSection(true);
    const QFontMetrics metrics(view_->font());
    // Room for a full time stamp plus 16 pixels of margin.
    header->resizeSection(SendLogModel::kTime,
                          metrics.horizontalAdvance(QStringLiteral("00:00:00.000")) + 16);
    // Fourteen 'M' widths for the device name; longer names are elided on the right.
    header->resizeSection(SendLogModel::kDevice, metrics.horizontalAdvance(u'M') * 14);
    header->resizeSection(SendLogModel::kByteCount, metrics.horizontalAdvance(tr("バイト数")) + 16);
    // About ten bytes show; the whole message is in the tool tip.
    header->resizeSection(SendLogModel::kBytes, metrics.horizontalAdvance(u'0') * 3 * 10);

    // The copy key acts only while the table has the focus, because of Qt::WidgetShortcut.
    auto* copyKey = new QAction(view_);
    copyKey->setShortcut(QKeySequence::Copy);
    copyKey->setShortcutContext(Qt::WidgetShortcut);
    view_->addAction(copyKey);
    connect(copyKey, &QAction::triggered, this, &SendLogWindow::CopySelected);

    copy_ = new QPushButton(tr("コピー (&C)"), this);
    copy_->setObjectName(QStringLiteral("CopyLines"));
    connect(copy_, &QPushButton::clicked, this, &SendLogWindow::CopySelected);
    clear_ = new QPushButton(tr("クリア (&R)"), this);
    clear_->setObjectName(QStringLiteral("ClearLog"));
    // Clearing empties the shared model, so any other view of the same log empties too.
    connect(clear_, &QPushButton::clicked, &model_, &SendLogModel::Clear);
    save_ = new QPushButton(tr("SysEx ファイルに保存 (&S)..."), this);
    save_->setObjectName(QStringLiteral("SaveLog"));
    connect(save_, &QPushButton::clicked, this, &SendLogWindow::Save);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy_);
    buttons->addWidget(clear_);
    buttons->addStretch();
    buttons->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    // About 120 digits wide and 24 lines high.
    resize(metrics.horizontalAdvance(u'0') * 120, metrics.height() * 24);

    // Whether the view stood at its end just before rows came, so that it
    // follows the newest only when the user has not scrolled away.
    connect(&model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        // Read before the insert: once the row is in, the maximum grows, and a view that stood at
        // the end would no longer equal it.
        const QScrollBar* bar = view_->verticalScrollBar();
        atEnd_ = bar->value() >= bar->maximum();
    });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &SendLogWindow::FollowNewest);
}

void SendLogWindow::ShowLog() {
    show();
    raise();
    activateWindow();
    // Showing always brings the newest entry into view, even if the user had scrolled away before.
    view_->scrollToBottom();
}

void SendLogWindow::FollowNewest() {
    // A hidden window does not scroll; ShowLog scrolls it when it is shown again.
    if (atEnd_ && isVisible()) {
        view_->scrollToBottom();
    }
}

QString SendLogWindow::SelectedText() const {
    QList<int> rows;
    // selectedRows gives rows in the order they were chosen; sorting makes the text oldest first.
    // For example, choosing row 5 and then row 2 copies row 2 first.
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const int row : rows) {
        // The line comes from the log itself, not from the cells, so bytes cut off in the view are
        // copied whole.
        lines << model_.Log().LineText(static_cast<std::size_t>(row));
    }
    return lines.join(u'\n');
}

void SendLogWindow::CopySelected() {
    const QString text = SelectedText();
    if (!text.isEmpty()) {
        // Nothing goes to the clipboard when no row is chosen; otherwise the text ends with a
        // newline, like every line before it.
        QApplication::clipboard()->setText(text + u'\n');
    }
}

void SendLogWindow::Save() {
    // Without a saver the button does nothing.
    if (saver_) {
        saver_(this, model_.Log().SentMessages());
    }
}

} // namespace ui
