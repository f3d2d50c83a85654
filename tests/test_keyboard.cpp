// SPDX-License-Identifier: GPL-3.0-or-later
// Enter on a focused command button presses it, in every window, and Enter
// elsewhere keeps the meaning its window gives it.

#include "dialogs/about_dialog.h"
#include "dialogs/sound_module_dialog.h"
#include "dialogs/tuning_unit_dialog.h"
#include "main_window/main_window.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "support/named_child.h"
#include "support/recording_port.h"
#include "widgets/enter_presses_button.h"
#include "widgets/tab_container.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Every window the user can open, made afresh for each case, over a
// recording port and a settings file of its own.
struct Windows {
    explicit Windows(const QString& which) {
        port.names = {QStringLiteral("Synth A"), QStringLiteral("Synth B")};
        settings = std::make_unique<settings::AppSettings>(folder.path() + QLatin1Char('/'));
        form = std::make_unique<ui::Form1>(transmitter, *settings);
        if (which == QLatin1String("sound")) {
            dialog = std::make_unique<ui::Form2>(transmitter, *settings, form.get());
        } else if (which == QLatin1String("tuning")) {
            dialog = std::make_unique<ui::Form3>(*settings, nullptr, form.get());
        } else if (which == QLatin1String("about")) {
            dialog = std::make_unique<ui::Form4>(form.get());
        }
        window = dialog ? dialog.get() : static_cast<QWidget*>(form.get());
        window->show();
        if (!dialog) {
            testing::ShowEveryTab(*form); // the controls of every tab
        }
        window->activateWindow();
    }

    // A control of the window, found by its name.
    template <typename T> T* Find(const QString& name) const { return window->findChild<T*>(name); }

    QTemporaryDir folder;
    testing::RecordingPort port;
    xg::Transmitter transmitter{port};
    std::unique_ptr<settings::AppSettings> settings;
    std::unique_ptr<ui::Form1> form;
    std::unique_ptr<QDialog> dialog;
    QWidget* window = nullptr;
};

// Names of every push button of a window, on every tab.
QStringList ButtonNames(const QWidget* window) {
    QStringList names;
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        names << button->objectName();
    }
    names.sort();
    return names;
}

// How a button answers Enter.
enum class Answer {
    Pressed, // clicked once; the window stays
    Closes,  // clicked once, and that closes its dialog
    Nothing, // not clicked; the window stays as it was
};

} // namespace

Q_DECLARE_METATYPE(Answer)

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::EnterPressesButton::InstallOn(QCoreApplication::instance()); }

    void enterOnAFocusedButton_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<Answer>("answer");
        const auto row = [](const char* window, const QString& button, Answer answer) {
            QTest::addRow("%s %s", window, qPrintable(button))
                << QString::fromLatin1(window) << button << answer;
        };
        for (const char* name :
             {"Command1", "Command3", "Command2", "Bitmap", "Command5", "Command4", "Command6",
              "Command7", "Command8", "Command10", "Command11", "Command12", "Command13"}) {
            row("main", QString::fromLatin1(name), Answer::Pressed);
        }
        // The channel boxes stay pressed while ticked: Enter does not tick them.
        for (int i = 0; i < 16; ++i) {
            row("main", QStringLiteral("Ch%1").arg(i), Answer::Nothing);
        }
        row("sound", QStringLiteral("Command1"), Answer::Closes);
        row("sound", QStringLiteral("Command2"), Answer::Closes);
        // The test note answers the mouse only.
        row("sound", QStringLiteral("Command3"), Answer::Nothing);
        row("tuning", QStringLiteral("Command1"), Answer::Closes);
        row("tuning", QStringLiteral("Command2"), Answer::Closes);
        row("about", QStringLiteral("cmdOK"), Answer::Closes);
        // Pressing it does nothing: Enter presses it, and the box stays open
        // (the default button cmdOK does not take the key).
        row("about", QStringLiteral("cmdSysInfo"), Answer::Pressed);
    }
    void enterOnAFocusedButton() {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(Answer, answer);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            Windows w(window);
            QVERIFY(QTest::qWaitForWindowActive(w.window));
            auto* target = w.Find<QPushButton>(button);
            QVERIFY(target);
            // Controls on a tab that is not shown cannot take the focus.
            if (window == QLatin1String("main")) {
                auto* tabs = testing::Named<ui::TabContainer>(*w.form, "SSTab1");
                for (int tab = 0; tab < tabs->Count() && !target->isVisible(); ++tab) {
                    tabs->SetCurrentIndex(tab);
                }
            }
            target->setFocus();
            QVERIFY(target->hasFocus());
            const bool ticked = target->isChecked();
            QSignalSpy clicks(target, &QPushButton::clicked);
            const auto sentBefore = w.port.Sent().size();

            QTest::keyClick(target, key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

            QCOMPARE(clicks.count(), answer == Answer::Nothing ? 0 : 1);
            QCOMPARE(w.window->isVisible(), answer != Answer::Closes);
            if (answer == Answer::Nothing) {
                QCOMPARE(target->isChecked(), ticked);
                QCOMPARE(w.port.Sent().size(), sentBefore);
            }
        }
    }

    // The table above names every button of every window.
    void everyButtonIsInTheTable_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("buttons");
        QTest::newRow("main") << QStringLiteral("main") << 29;
        QTest::newRow("sound") << QStringLiteral("sound") << 3;
        QTest::newRow("tuning") << QStringLiteral("tuning") << 2;
        QTest::newRow("about") << QStringLiteral("about") << 2;
    }
    void everyButtonIsInTheTable() {
        QFETCH(QString, window);
        QFETCH(int, buttons);
        Windows w(window);
        const QStringList names = ButtonNames(w.window);
        QCOMPARE(names.size(), buttons);
        QVERIFY2(!names.contains(QString()), qPrintable(names.join(u' ')));
    }

    // Enter with the focus elsewhere keeps its meaning: nothing in the sound
    // module and tuning unit dialogs, which have no default button.
    void enterElsewhereInTheDialogsDoesNothing_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::newRow("sound module list") << QStringLiteral("sound") << QStringLiteral("Combo1");
        QTest::newRow("cents") << QStringLiteral("tuning") << QStringLiteral("Option1");
        QTest::newRow("hertz") << QStringLiteral("tuning") << QStringLiteral("Option2");
    }
    void enterElsewhereInTheDialogsDoesNothing() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        Windows w(window);
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        auto* target = w.Find<QWidget>(control);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(w.window->isVisible());
        QVERIFY(w.port.Sent().empty());
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
