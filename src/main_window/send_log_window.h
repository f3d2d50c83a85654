// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/send_event.h"
#include "midi/send_log.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

class QPushButton;
class QTableView;

namespace ui {

// The send log as a table: one row a message, newest last.
class SendLogModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kTime, kDevice, kByteCount, kBytes, kResult, kColumnCount };

    explicit SendLogModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Records a step of a message, sent to a device the user knows as
    // `device`, at this moment.
    void Record(const xg::SendEvent& event, const QString& device);
    void Clear();
    const xg::SendLog& Log() const { return log_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    xg::SendLog log_;
};

// "送信ログ": a window beside the main window that lists every send, and
// copies the chosen lines, clears the list and saves the sent system
// exclusive messages as a .syx file.
class SendLogWindow : public QWidget {
    Q_OBJECT

public:
    // Saves the messages, asking for a file with `parent` as the owner of
    // the dialogs.
    using Saver = std::function<void(QWidget* parent, const std::vector<xg::Bytes>& messages)>;

    SendLogWindow(SendLogModel& model, Saver saver, QWidget* owner);

    // Shows the window, the newest entry in view.
    void ShowLog();
    // The chosen lines as text, one a line, oldest first.
    QString SelectedText() const;

private:
    void CopySelected();
    void Save();
    // Keeps the newest entry in view while the view is at its end.
    void FollowNewest();

    SendLogModel& model_;
    Saver saver_;
    QTableView* view_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* save_ = nullptr;
    bool atEnd_ = true;
};

} // namespace ui
