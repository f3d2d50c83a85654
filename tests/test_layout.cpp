// SPDX-License-Identifier: GPL-3.0-or-later
// Where the controls of every window sit relative to each other: no two
// controls that share a parent overlap unless the layout puts them so on
// purpose, and every control lies wholly inside its parent. This catches a
// wrong figure in a layout table that a copy of the table would not. And
// the status bar's texts fit the window in both languages.

#include "dialogs/about_dialog.h"
#include "dialogs/sound_module_dialog.h"
#include "dialogs/tuning_unit_dialog.h"
#include "i18n/translations.h"
#include "main_window/main_window.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "support/named_child.h"
#include "support/recording_port.h"
#include "widgets/elided_label.h"
#include "widgets/tab_container.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// A widget's name in a failure message: its object name, else its class
// and text.
QString NameOf(const QWidget* widget) {
    if (!widget->objectName().isEmpty()) {
        return widget->objectName();
    }
    QString text = widget->property("text").toString();
    if (text.isEmpty()) {
        text = widget->property("title").toString();
    }
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text);
}

// Widgets whose children are controls placed by a layout table: the client
// area, the tabs' pages, frames and dialogs. A control's own parts (a text
// box's scroll bars, a list's button) are not looked into.
bool IsContainer(const QWidget* widget) {
    return qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QDialog*>(widget) ||
           widget->metaObject() == &QWidget::staticMetaObject;
}

QList<QWidget*> Controls(const QWidget* parent) {
    QList<QWidget*> controls;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !widget->isHidden()) {
            controls << widget;
        }
    }
    return controls;
}

using Pair = QPair<QString, QString>;

// The channel boxes stand 300 twips apart and are 315 wide, in two rows
// 240 apart and 255 high: each overlaps its neighbours, across and
// diagonally, by 15 twips, as the cells of the dot picture do.
QList<Pair> ChannelBoxNeighbours() {
    QList<Pair> pairs;
    const auto name = [](int i) { return QStringLiteral("Ch%1").arg(i); };
    for (int i = 0; i < 16; ++i) {
        for (int j = i + 1; j < 16; ++j) {
            const int rows = j / 8 - i / 8;
            const int columns = std::abs(j % 8 - i % 8);
            if (rows <= 1 && columns <= 1) {
                QString a = name(i);
                QString b = name(j);
                if (b < a) {
                    std::swap(a, b);
                }
                pairs << Pair(a, b);
            }
        }
    }
    return pairs;
}

// Checks every container under `root`, and collects the overlapping
// sibling pairs (names in order) and the controls sticking out.
void Walk(QWidget* root, QList<Pair>& overlaps, QStringList& outside) {
    QList<QWidget*> controls;
    if (auto* tabs = qobject_cast<ui::TabContainer*>(root)) {
        // The pages cover the container and each other; only their
        // contents are placed by the tables.
        for (int i = 0; i < tabs->Count(); ++i) {
            Walk(tabs->Page(i), overlaps, outside);
        }
        return;
    }
    controls = Controls(root);
    const QRect inside = root->rect();
    for (int i = 0; i < controls.size(); ++i) {
        const QRect place = controls[i]->geometry();
        if (!inside.contains(place)) {
            outside << NameOf(controls[i]);
        }
        for (int j = i + 1; j < controls.size(); ++j) {
            if (place.intersects(controls[j]->geometry())) {
                QString a = NameOf(controls[i]);
                QString b = NameOf(controls[j]);
                if (b < a) {
                    std::swap(a, b);
                }
                overlaps << Pair(a, b);
            }
        }
        if (IsContainer(controls[i]) || qobject_cast<ui::TabContainer*>(controls[i])) {
            Walk(controls[i], overlaps, outside);
        }
    }
}

struct Windows {
    Windows() {
        port.names = {QStringLiteral("Synth A"), QStringLiteral("Synth B")};
        settings = std::make_unique<settings::AppSettings>(folder.path() + QLatin1Char('/'));
        form = std::make_unique<ui::Form1>(transmitter, *settings);
    }

    QTemporaryDir folder;
    testing::RecordingPort port;
    xg::Transmitter transmitter{port};
    std::unique_ptr<settings::AppSettings> settings;
    std::unique_ptr<ui::Form1> form;
};

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void controlsNeitherOverlapNorStickOut_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QList<Pair>>("intended");
        QTest::addColumn<QStringList>("reachingOut");
        // The line that marks no detune is drawn across the tuning bar.
        QTest::newRow("main window")
            << QStringLiteral("main")
            << ChannelBoxNeighbours() +
                   QList<Pair>{{QStringLiteral("Line3"), QStringLiteral("MTun1")}}
            << QStringList();
        QTest::newRow("sound module dialog")
            << QStringLiteral("sound") << QList<Pair>{} << QStringList();
        // The hertz explanation's box reaches down beside the cancel button;
        // its wrapped text ends above it.
        QTest::newRow("tuning unit dialog")
            << QStringLiteral("tuning")
            << QList<Pair>{{QStringLiteral("Command2"), QStringLiteral("Label3")}} << QStringList();
        // The version label's transparent box runs 345 twips past the right
        // edge; its short text ends well inside.
        QTest::newRow("About box") << QStringLiteral("about") << QList<Pair>{}
                                   << QStringList{QStringLiteral("lblVersion")};
    }
    void controlsNeitherOverlapNorStickOut() {
        QFETCH(QString, window);
        QFETCH(QList<Pair>, intended);
        QFETCH(QStringList, reachingOut);
        Windows w;
        std::unique_ptr<QWidget> dialog;
        QWidget* root = nullptr;
        if (window == QLatin1String("main")) {
            root = w.form->centralWidget();
        } else if (window == QLatin1String("sound")) {
            dialog = std::make_unique<ui::Form2>(w.transmitter, *w.settings, w.form.get());
        } else if (window == QLatin1String("tuning")) {
            dialog = std::make_unique<ui::Form3>(*w.settings, nullptr, w.form.get());
        } else {
            dialog = std::make_unique<ui::Form4>(w.form.get());
        }
        if (dialog) {
            root = dialog.get();
        }
        QWidget* top = root->window();
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top));
        if (window == QLatin1String("main")) {
            testing::ShowEveryTab(*w.form); // every tab's controls, made when first shown
        }

        QList<Pair> overlaps;
        QStringList outside;
        Walk(root, overlaps, outside);

        QCOMPARE(outside, reachingOut);
        QStringList unexpected;
        for (const Pair& pair : overlaps) {
            if (!intended.contains(pair)) {
                unexpected << pair.first + QStringLiteral(" / ") + pair.second;
            }
        }
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QStringLiteral(", "))));
    }

    // The status bar at the window's own size shows every text it may
    // show whole, in both languages: where messages go, and what became of
    // a send, for each kind of result.
    void statusBarShowsItsTextsWhole_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QByteArray>("dataIni");
        QTest::addColumn<bool>("midiSystem");
        QTest::addColumn<std::optional<QStringList>>("connections");
        const std::optional<QStringList> unknown;
        for (const bool english : {false, true}) {
            const char* language = english ? "English" : "Japanese";
            QTest::addRow("%s: sent", language)
                << english << QByteArray("[MIDI]\nDevs=1\n") << true << unknown;
            QTest::addRow("%s: device gone", language)
                << english << QByteArray("[MIDI]\nDevs=1\n[Zunovar]\nDevice=Organ\n") << true
                << unknown;
            QTest::addRow("%s: no MIDI system", language)
                << english << QByteArray("[MIDI]\nDevs=-1\n") << false << unknown;
            QTest::addRow("%s: MIDI Mapper, nothing connected", language)
                << english << QByteArray("[MIDI]\nDevs=-1\n") << true
                << std::optional<QStringList>(QStringList{});
            QTest::addRow("%s: MIDI Mapper, connected", language)
                << english << QByteArray("[MIDI]\nDevs=-1\n") << true
                << std::optional<QStringList>(QStringList{QStringLiteral("Synth A")});
        }
    }
    void statusBarShowsItsTextsWhole() {
        QFETCH(bool, english);
        QFETCH(QByteArray, dataIni);
        QFETCH(bool, midiSystem);
        QFETCH(std::optional<QStringList>, connections);
        i18n::UseLanguage(english ? settings::Language::English : settings::Language::Japanese);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("Data.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(dataIni);
        file.close();
        testing::RecordingPort port;
        port.midiSystem = midiSystem;
        port.mapperConnections = connections;
        xg::Transmitter transmitter(port);
        settings::AppSettings settings(folder.path() + QLatin1Char('/'));
        ui::Form1 form(transmitter, settings);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* device = testing::Named<ui::ElidedLabel>(form, "StatusDevice");
        auto* result = testing::Named<ui::ElidedLabel>(form, "StatusResult");
        QTRY_VERIFY(!device->text().isEmpty());
        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        QVERIFY(!result->text().isEmpty());
        // The bar spans the window, whatever the texts.
        QCOMPARE(form.width(), form.centralWidget()->width());
        for (const ui::ElidedLabel* label : {device, result}) {
            QVERIFY2(label->ShowsWhole(), qPrintable(label->text()));
            QCOMPARE(label->toolTip(), label->text());
        }
        i18n::UseLanguage(settings::Language::Japanese);
    }
};

QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
