// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {

// The About box: the program's icon, name, version, a short description
// and a disclaimer.
class Form4 : public QDialog {
    Q_OBJECT

public:
    explicit Form4(QWidget* parent);

    // "ﾊﾞｰｼﾞｮﾝ " and the program's version, major.minor.revision.
    static QString VersionText(int major, int minor, int revision);

    QLabel* Image1;          // the program's icon, stretched
    QLabel* lblTitle;        // "Zunovar"
    QLabel* lblVersion;      // the version line, set on opening
    QLabel* lblDescription;  // what the program is for, set on opening
    QWidget* Line1[2];       // the engraved rule: [1] grey, [0] white just below
    QLabel* lblDisclaimer;   // the disclaimer, set on opening
    QPushButton* cmdOK;      // closes; Enter and Esc press it
    QPushButton* cmdSysInfo; // "ｼｽﾃﾑ情報(&S)...": does nothing

private:
    void Form_Load();
};

} // namespace ui
