// SPDX-License-Identifier: GPL-3.0-or-later
// The interface in the user's language. The program is started as a user's
// desktop starts it, under a given LANG (this test runs itself as a child
// process in that environment), chooses its language at start-up as the
// program does, builds every window and works a few controls whose texts
// change; it hands back every text a user can see. Under English no text
// holds a Japanese character; under Japanese and the C locale every text
// is, byte for byte, the text written in the code.

#include "dialogs/about_dialog.h"
#include "dialogs/display_preview.h"
#include "dialogs/help_window.h"
#include "dialogs/sound_module_dialog.h"
#include "dialogs/tuning_unit_dialog.h"
#include "display/xg_display.h"
#include "files/animation_file.h"
#include "files/file_error.h"
#include "i18n/translations.h"
#include "main_window/control_change_panel.h"
#include "main_window/document_actions.h"
#include "main_window/main_window.h"
#include "midi/send_event.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/gif_writer.h"
#include "support/modal.h"
#include "support/named_child.h"
#include "support/recording_port.h"
#include "widgets/tab_container.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

using testing::BoxesShownDuring;
using testing::RecordingPort;

namespace {

// Set in the child's environment: dump the texts instead of testing.
constexpr char kDumpVariable[] = "ZUNOVAR_DUMP_TEXTS";

// One text a user can see: the window (or menu) whose access keys it
// shares, where it is, and the text.
struct Text {
    QString group;
    QString where;
    QString text;
    bool operator==(const Text&) const = default;
};
using Texts = QList<Text>;

// What a run found: the texts and what its start-up chose.
struct Dump {
    QString language;
    bool programTranslation = false;
    bool qtTranslation = false;
    Texts texts;
};

QString Describe(const QObject* object) {
    return QString::fromLatin1(object->metaObject()->className()) + u'#' + object->objectName();
}

void Add(Texts& texts, const QString& group, const QString& where, const QString& text) {
    if (!text.isEmpty()) {
        texts.append({group, where, text});
    }
}

// Every text shown by the widget and everything in it, menus and actions
// included. Windows of their own among the children (the preview) are
// walked as they come, in the order Qt keeps them.
void WalkWidget(QWidget* root, const QString& group, Texts& texts) {
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    int menus = 0;
    // The menu of the menu bar's overflow button (Qt's own) repeats the
    // bar's menus, and what it holds while the button is hidden depends on
    // how wide the bar was when it was last laid out; it is left out.
    const QMenu* overflow = nullptr;
    if (auto* window = qobject_cast<QMainWindow*>(root)) {
        if (auto* button = window->menuBar()->findChild<QToolButton*>(
                QStringLiteral("qt_menubar_ext_button"))) {
            overflow = button->menu();
        }
    }
    for (QWidget* w : widgets) {
        const QString where = Describe(w);
        const QString own = w->isWindow() && w != root ? where : group;
        if (w->isWindow()) {
            Add(texts, own, where + QStringLiteral(" title"), w->windowTitle());
        }
        Add(texts, own, where + QStringLiteral(" tooltip"), w->toolTip());
        Add(texts, own, where + QStringLiteral(" status tip"), w->statusTip());
        Add(texts, own, where + QStringLiteral(" what's this"), w->whatsThis());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            Add(texts, own, where, button->text());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            Add(texts, own, where, label->text());
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            Add(texts, own, where, box->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                Add(texts, own, where + QStringLiteral(" tab %1").arg(i), tabs->tabText(i));
                Add(texts, own, where + QStringLiteral(" tab %1 tooltip").arg(i),
                    tabs->tabToolTip(i));
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            Add(texts, own, where + QStringLiteral(" field"), combo->currentText());
            for (int i = 0; i < combo->count(); ++i) {
                Add(texts, QStringLiteral("lists"), where + QStringLiteral(" item %1").arg(i),
                    combo->itemText(i));
            }
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            Add(texts, own, where, line->text());
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            Add(texts, own, where, plain->toPlainText());
        } else if (auto* browser = qobject_cast<QTextEdit*>(w)) {
            Add(texts, QStringLiteral("documents"), where, browser->toPlainText());
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            if (menu == overflow) {
                continue;
            }
            // Each menu's items share the menu's access keys.
            const QString items = QStringLiteral("menu %1").arg(menus++);
            for (QAction* action : menu->actions()) {
                Add(texts, items, where + QStringLiteral(" item"), action->text());
                Add(texts, QStringLiteral("tooltips"), where + QStringLiteral(" item tooltip"),
                    action->toolTip());
            }
        }
    }
    if (auto* window = qobject_cast<QMainWindow*>(root)) {
        for (QAction* action : window->menuBar()->actions()) {
            Add(texts, group, QStringLiteral("menu bar"), action->text());
        }
    }
}

// Builds every window as the program does, works the controls whose texts
// change, and gathers every text. `helpFolder` holds the help documents.
Dump DumpTexts(settings::Language language, const QString& helpFolder) {
    Dump dump;
    dump.language =
        language == settings::Language::English ? QStringLiteral("en") : QStringLiteral("ja");
    Texts& texts = dump.texts;

    QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("Data.ini")));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[MIDI]\nDevs=-1\nMtun=0\n");
        }
    }
    RecordingPort port;
    xg::Transmitter transmitter(port);
    settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
    ui::Form1 form(transmitter, settings);
    form.show();
    testing::ShowEveryTab(form);
    QApplication::processEvents();

    WalkWidget(&form, QStringLiteral("Form1"), texts);
    const auto* tabs = testing::Named<ui::TabContainer>(form, "SSTab1");
    for (int i = 0; i < tabs->Count(); ++i) {
        Add(texts, QStringLiteral("Form1"), QStringLiteral("tab caption %1").arg(i),
            tabs->TabBar()->tabText(i));
    }

    // Texts that only show once something is done: the echo of a message,
    // a note name, the file dialogs, the message boxes about files.
    testing::Named<QPushButton>(form, "Command1")->click();
    Add(texts, QStringLiteral("Form1"), QStringLiteral("echo"),
        testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText());
    auto* controls = testing::Named<ui::ControlChangePanel>(form, "Controls");
    controls->Cc->setCurrentIndex(84);
    emit controls->Cc->activated(84);
    Add(texts, QStringLiteral("Form1"), QStringLiteral("note value"), controls->Text->text());
    // The Edit menu's undo and redo name the step they would undo or redo.
    display::Picture corner;
    corner.SetDot(0, 0, true);
    form.SetPicture(corner);
    testing::Named<QAction>(form, "Hanten")->trigger();
    testing::Named<QAction>(form, "Sayu")->trigger();
    testing::Named<QAction>(form, "Modosu")->trigger();
    Add(texts, QStringLiteral("undo items"), QStringLiteral("undo item"),
        testing::Named<QAction>(form, "Modosu")->text());
    Add(texts, QStringLiteral("undo items"), QStringLiteral("redo item"),
        testing::Named<QAction>(form, "Yarinaosu")->text());

    ui::DocumentActions& documents = form.Documents();
    form.Dialogs().SetFileChooser([&texts](QWidget*, const ui::FileRequest& request) {
        Add(texts, QStringLiteral("file dialogs"), QStringLiteral("caption"), request.caption);
        for (const QString& filter : request.filters) {
            Add(texts, QStringLiteral("file dialogs"), QStringLiteral("filter"), filter);
        }
        return QString();
    });
    // Opening over the pictures made above throws them away without asking.
    form.Dialogs().SetUnsavedAsker(
        [](QWidget*, const QString&, int) { return ui::UnsavedAnswer::Discard; });
    documents.Open();
    documents.SaveAs();
    documents.ExportMidi();
    documents.ImportImage();

    const QString mixed = dir.filePath(QStringLiteral("mixed.syx"));
    {
        QFile file(mixed);
        if (file.open(QIODevice::WriteOnly)) {
            for (const xg::Bytes& message :
                 {xg::XgSystemOn(), display::XgLettersMessage(display::Letters(u"HELLO"))}) {
                file.write(reinterpret_cast<const char*>(message.data()),
                           static_cast<qint64>(message.size()));
            }
        }
    }
    // Refused files whose reasons are the program's own words (the system's
    // and the image reader's words come from Qt in its language).
    const QString noDisplay = dir.filePath(QStringLiteral("system-on.syx"));
    const QString notSysEx = dir.filePath(QStringLiteral("text.syx"));
    {
        QFile file(noDisplay);
        if (file.open(QIODevice::WriteOnly)) {
            const xg::Bytes message = xg::XgSystemOn();
            file.write(reinterpret_cast<const char*>(message.data()),
                       static_cast<qint64>(message.size()));
        }
        QFile text(notSysEx);
        if (text.open(QIODevice::WriteOnly)) {
            text.write("ABC");
        }
    }
    const auto boxes = BoxesShownDuring([&] {
        documents.OpenSyxFile(mixed);
        documents.OpenSyxFile(noDisplay);
        documents.OpenSyxFile(notSysEx);
        // Nothing on the clipboard to paste as the picture.
        QApplication::clipboard()->clear();
        testing::Named<QAction>(form, "Harituke")->trigger();
        // A recent file that is gone.
        documents.OpenRecentFile(dir.filePath(QStringLiteral("gone.syx")));
    });
    // The folder differs from run to run; the sentence around it does not.
    const QString folder = QDir::toNativeSeparators(dir.path());
    for (const testing::ShownBox& box : boxes) {
        Add(texts, QStringLiteral("boxes"), QStringLiteral("box title"), box.title);
        Add(texts, QStringLiteral("boxes"), QStringLiteral("box"),
            QString(box.text).replace(folder, QStringLiteral("<folder>")));
    }
    Add(texts, QStringLiteral("boxes"), QStringLiteral("file error"),
        files::ErrorText(files::FaultAt(files::Problem::NoMessageStart, 0, 0x41)));
    // The question about changes not saved, with its buttons.
    for (const QString& path : {QStringLiteral("face.syx"), QString()}) {
        const QString group = QStringLiteral("unsaved box ") + path;
        testing::WhenModalShown([&texts, group](QWidget* box) {
            WalkWidget(box, group, texts);
            box->close();
        });
        ui::AskWithMessageBox(&form, path);
    }
    testing::WhenModalShown([&texts](QWidget* box) {
        WalkWidget(box, QStringLiteral("unsaved box animation"), texts);
        box->close();
    });
    ui::AskWithMessageBox(&form, QString(), 5);

    // Adding to a song: the box that tells where the new file went and
    // offers to open it.
    {
        const QString song = dir.filePath(QStringLiteral("song.mid"));
        QFile file(song);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray::fromHex("4d546864000000060000000101e0"
                                           "4d54726b0000000400ff2f00"));
        }
        file.close();
        QStringList answers{song, dir.filePath(QStringLiteral("out.mid"))};
        form.Dialogs().SetFileChooser([&answers](QWidget*, const ui::FileRequest&) {
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        form.Dialogs().SetSongTimeAsker(
            [](QWidget*, const QString&, const QString&) { return QStringLiteral("0"); });
        testing::WhenModalShown([&texts, &folder](QWidget* box) {
            Texts shown;
            WalkWidget(box, QStringLiteral("song added box"), shown);
            for (Text& text : shown) {
                text.text.replace(folder, QStringLiteral("<folder>"));
                texts.append(text);
            }
            box->close();
        });
        documents.AddToSong();
    }
    // What opening an animated image found.
    {
        const QString gif = dir.filePath(QStringLiteral("blink.gif"));
        QFile file(gif);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(testing::Gif(
                16, 16,
                {{std::vector<bool>(256, true), 6500}, {std::vector<bool>(256, false), 0}}));
        }
        file.close();
        const files::Result<files::OpenedAnimation> opened = files::ReadAnimationFile(gif);
        Add(texts, QStringLiteral("notes"), QStringLiteral("image note"),
            opened.ok() ? opened.value().note : QStringLiteral("<not opened>"));
    }

    // The dialogs as their menu items open them, and the help window.
    ui::Form2 form2(transmitter, settings, &form);
    WalkWidget(&form2, QStringLiteral("Form2"), texts);
    ui::Form3 form3(settings, {}, &form);
    WalkWidget(&form3, QStringLiteral("Form3"), texts);
    ui::Form4 form4(&form);
    WalkWidget(&form4, QStringLiteral("Form4"), texts);
    ui::HelpWindow help(helpFolder + settings::HelpFileName(language), &form);
    WalkWidget(&help, QStringLiteral("HelpWindow"), texts);
    return dump;
}

QJsonObject ToJson(const Dump& dump) {
    QJsonArray texts;
    for (const Text& t : dump.texts) {
        texts.append(QJsonArray{t.group, t.where, t.text});
    }
    return {{QStringLiteral("language"), dump.language},
            {QStringLiteral("program"), dump.programTranslation},
            {QStringLiteral("qt"), dump.qtTranslation},
            {QStringLiteral("texts"), texts}};
}

Dump FromJson(const QJsonObject& object) {
    Dump dump;
    dump.language = object.value(QStringLiteral("language")).toString();
    dump.programTranslation = object.value(QStringLiteral("program")).toBool();
    dump.qtTranslation = object.value(QStringLiteral("qt")).toBool();
    for (const QJsonValue& value : object.value(QStringLiteral("texts")).toArray()) {
        const QJsonArray t = value.toArray();
        dump.texts.append({t.at(0).toString(), t.at(1).toString(), t.at(2).toString()});
    }
    return dump;
}

QString HelpFolder() {
    return qEnvironmentVariable("ZUNOVAR_SOURCE_DIR") + QStringLiteral("/resources/help/");
}

// The child: starts up as the program does under its environment.
int DumpForEnvironment(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const settings::Language language = i18n::SystemLanguage();
    const i18n::Installed installed = i18n::UseLanguage(language);
    Dump dump = DumpTexts(language, HelpFolder());
    dump.programTranslation = installed.program;
    dump.qtTranslation = installed.qt;
    const QByteArray json = QJsonDocument(ToJson(dump)).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    return 0;
}

// The texts a program started under LANG=`lang` shows; no other locale
// variable is set.
Dump DumpUnder(const QString& lang) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"}) {
        environment.remove(QLatin1String(name));
    }
    environment.insert(QStringLiteral("LANG"), lang);
    environment.insert(QLatin1String(kDumpVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        qWarning() << "the child under LANG=" << lang << "failed:" << child.readAllStandardError();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(child.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "the child's texts do not parse:" << error.errorString();
        return {};
    }
    return FromJson(document.object());
}

// Hiragana, katakana (full and half width), CJK ideographs, the ideographic
// space and punctuation, full-width forms.
bool IsJapanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) ||
           (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

bool HasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), IsJapanese);
}

// The access key of a caption: the character after a single '&'.
std::optional<QChar> AccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == u'&') {
            if (text.at(i + 1) != u'&') {
                return text.at(i + 1).toLower();
            }
            ++i;
        }
    }
    return std::nullopt;
}

// The access keys that more than one caption of a window or menu uses.
QStringList ClashingAccessKeys(const Texts& texts) {
    std::map<std::pair<QString, QChar>, QStringList> users;
    for (const Text& t : texts) {
        if (const std::optional<QChar> key = AccessKey(t.text)) {
            users[{t.group, *key}].append(t.text);
        }
    }
    QStringList clashes;
    for (const auto& [key, captions] : users) {
        if (captions.size() > 1) {
            clashes.append(key.first + QStringLiteral(": ") + captions.join(QStringLiteral(", ")));
        }
    }
    return clashes;
}

QStringList Wheres(const Texts& texts) {
    QStringList wheres;
    for (const Text& t : texts) {
        wheres.append(t.group + u' ' + t.where);
    }
    return wheres;
}

const Text* Find(const Texts& texts, const QString& where) {
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [&where](const Text& t) { return t.where == where; });
    return found == texts.end() ? nullptr : &*found;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private:
    // Every text as written in the code: no translation installed at all.
    Dump source_;

private slots:
    void initTestCase() {
        source_ = DumpTexts(settings::Language::Japanese, HelpFolder());
        // The walk finds what there is to find: without it the checks below
        // would pass on nothing.
        QVERIFY(source_.texts.size() > 250);
        QVERIFY(Find(source_.texts, QStringLiteral("echo")));
        QVERIFY(Find(source_.texts, QStringLiteral("note value")));
        QCOMPARE(Find(source_.texts, QStringLiteral("note value"))->text,
                 QStringLiteral("C \u30003"));
        QCOMPARE(Find(source_.texts, QStringLiteral("undo item"))->text,
                 QStringLiteral("元に戻す: 反転 (&U)"));
        QVERIFY(ClashingAccessKeys(source_.texts).isEmpty());
    }

    void englishUnderEnglishLocale() {
        const Dump english = DumpUnder(QStringLiteral("en_US.UTF-8"));
        QCOMPARE(english.language, QStringLiteral("en"));
        QVERIFY(english.programTranslation);
        // The same controls, menus, dialogs and boxes, each with a text.
        QCOMPARE(Wheres(english.texts), Wheres(source_.texts));

        QStringList japanese;
        for (const Text& t : english.texts) {
            if (HasJapanese(t.text)) {
                japanese.append(t.group + u' ' + t.where + QStringLiteral(": ") + t.text);
            }
        }
        QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join(u'\n')));

        const QStringList clashes = ClashingAccessKeys(english.texts);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));

        // A few texts whose English is fixed by more than taste.
        QCOMPARE(Find(english.texts, QStringLiteral("echo"))->text,
                 QStringLiteral("F0 43 10 4C 00 00 7E 00 F7   (9 bytes)"));
        QCOMPARE(Find(english.texts, QStringLiteral("note value"))->text, QStringLiteral("C3"));
        QCOMPARE(Find(english.texts, QStringLiteral("undo item"))->text,
                 QStringLiteral("&Undo Invert"));
        QCOMPARE(Find(english.texts, QStringLiteral("redo item"))->text,
                 QStringLiteral("&Redo Flip Horizontally"));
        QCOMPARE(Find(english.texts, QStringLiteral("tab caption 0"))->text,
                 QStringLiteral("Display"));
        QVERIFY(Find(english.texts, QStringLiteral("file error"))
                    ->text.startsWith(QStringLiteral("Not a SysEx file: byte 1 is 41")));
        const Text* document = Find(english.texts, QStringLiteral("QTextBrowser#helpBrowser"));
        QVERIFY(document);
        QVERIFY2(document->text.startsWith(QStringLiteral("Zunovar Help")),
                 qPrintable(document->text.left(80)));
    }

    void sourceTextsUnderJapaneseAndCLocale_data() {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Japanese") << QStringLiteral("ja_JP.UTF-8");
        QTest::newRow("C locale") << QStringLiteral("C");
    }

    void sourceTextsUnderJapaneseAndCLocale() {
        QFETCH(QString, lang);
        const Dump dump = DumpUnder(lang);
        QCOMPARE(dump.language, QStringLiteral("ja"));
        QVERIFY(!dump.programTranslation);
        // Qt's own Japanese texts for its dialogs, where the system has them.
        const bool qtJapanese = QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                              QStringLiteral("/qtbase_ja.qm"));
        QCOMPARE(dump.qtTranslation, qtJapanese);

        QCOMPARE(dump.texts.size(), source_.texts.size());
        for (qsizetype i = 0; i < dump.texts.size(); ++i) {
            const Text& got = dump.texts.at(i);
            const Text& want = source_.texts.at(i);
            QVERIFY2(got == want, qPrintable(got.where + QStringLiteral(": ") + got.text +
                                             QStringLiteral(" instead of ") + want.text));
        }
    }

    // --lang and the locale choose between the two help documents, and
    // both are there.
    void helpDocumentForEachLanguage() {
        for (const settings::Language language :
             {settings::Language::Japanese, settings::Language::English}) {
            const QString path = HelpFolder() + settings::HelpFileName(language);
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }
        QVERIFY(settings::HelpFileName(settings::Language::Japanese) !=
                settings::HelpFileName(settings::Language::English));
    }

    // Every text in the translation file is translated, and none is left
    // over from texts the code no longer has (lupdate keeps them as
    // vanished or obsolete).
    void translationFileIsComplete() {
        QFile file(qEnvironmentVariable("ZUNOVAR_SOURCE_DIR") +
                   QStringLiteral("/translations/zunovar_en.ts"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ts = file.readAll();
        QVERIFY(ts.count("<message") > 100);
        for (const char* state : {"unfinished", "vanished", "obsolete"}) {
            QVERIFY2(!ts.contains(QByteArray("type=\"") + state + '"'), state);
        }
        QVERIFY(!ts.contains("<translation></translation>"));
        QVERIFY(!ts.contains("<numerusform></numerusform>"));
    }

    // Every kind of failure the MIDI system reports has a text of its own
    // in both languages; the sentence the user reads carries it in place
    // of the system's words, which stay English and go only to the
    // diagnostic (and the send log's details).
    void midiSystemFailures_data() {
        QTest::addColumn<int>("kind"); // xg::PortError::Kind
        QTest::addColumn<QString>("japanese");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("words"); // as a backend gives them
        using Kind = xg::PortError::Kind;
        const auto row = [](Kind kind, const char* japanese, const char* english,
                            const char* words) {
            QTest::newRow(english) << int(kind) << QString::fromUtf8(japanese)
                                   << QString::fromUtf8(english) << QString::fromUtf8(words);
        };
        row(Kind::NoMidiSystem, "ALSA シーケンサーも JACK サーバーも見つかりません",
            "neither the ALSA sequencer nor a JACK server is there", "no JACK server is running");
        row(Kind::CannotSetUp, "このプログラムの MIDI クライアントかポートを作れません",
            "the program's MIDI client or ports cannot be made", "cannot activate the JACK client");
        row(Kind::NoSuchDevice, "その番号のデバイスはいまありません",
            "no device has that number now",
            "no such device (the JACK server lists 2 MIDI input ports)");
        row(Kind::CannotConnect, "デバイスにつなげません", "cannot connect to the device",
            "cannot connect to synth:midi_in");
        row(Kind::DeviceGone, "デバイスがなくなりました", "the device went away",
            "Synth:in 20:0 went away");
        row(Kind::ServerGone, "JACK サーバーが止まりました", "the JACK server has stopped",
            "the JACK server has gone away");
        row(Kind::NoAnswer, "MIDI システムが時間内に応答しません",
            "the MIDI system did not answer in time", "the JACK server does not answer");
        row(Kind::NotTaken, "受け手が時間内にメッセージを受け取りません",
            "the receiver did not take the message in time",
            "the receiver did not take the message within 3 s");
        row(Kind::NotAMessage, "MIDI メッセージとして送れないバイト列です",
            "the bytes cannot go out as MIDI messages", "not a MIDI message");
        row(Kind::Refused, "MIDI システムがメッセージを受け付けません",
            "the MIDI system refused the message",
            "the ALSA sequencer refused the message: Invalid argument");
        row(Kind::NotOpen, "デバイスが開いていません", "the device is not open",
            "the device is not open");
    }
    void midiSystemFailures() {
        QFETCH(int, kind);
        QFETCH(QString, japanese);
        QFETCH(QString, english);
        QFETCH(QString, words);
        const xg::SendFailure failure{xg::SendFailure::Kind::CannotSend,
                                      QStringLiteral("2"),
                                      {static_cast<xg::PortError::Kind>(kind), words}};

        i18n::UseLanguage(settings::Language::Japanese);
        QCOMPARE(xg::PortErrorText(failure.cause.kind), japanese);
        const QString sentence = xg::ReasonText(failure);
        QCOMPARE(sentence, QStringLiteral("MIDI 出力デバイス 2 に送れません (%1)").arg(japanese));
        // Latin letters in the Japanese sentence only where they are names.
        QString latin = sentence;
        for (const char* name : {"MIDI", "ALSA", "JACK"}) {
            latin.remove(QLatin1String(name));
        }
        QVERIFY2(!latin.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable(sentence));

        i18n::UseLanguage(settings::Language::English);
        QCOMPARE(xg::PortErrorText(failure.cause.kind), english);
        QVERIFY2(!HasJapanese(xg::ReasonText(failure)), qPrintable(xg::ReasonText(failure)));
        QVERIFY(xg::ReasonText(failure).endsWith(QStringLiteral(" (%1)").arg(english)));
        i18n::UseLanguage(settings::Language::Japanese);

        // The system's words, for a bug report, in the diagnostic only.
        QCOMPARE(xg::DiagnosticText(failure),
                 QStringLiteral("cannot send to MIDI output device 2: ") + words);
    }

    // The English translation can be had whatever language is installed;
    // the file error texts in a given language rely on it.
    void englishWithoutInstalling() {
        QCOMPARE(i18n::InEnglish("ui::Form1", "ディスプレー"), QStringLiteral("Display"));
        QCOMPARE(i18n::InEnglish("ui::Form1", "no such text"), QStringLiteral("no such text"));
        QCOMPARE(QCoreApplication::translate("ui::Form1", "ディスプレー"),
                 QStringLiteral("ディスプレー"));
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsSet(kDumpVariable)) {
        return DumpForEnvironment(argc, argv);
    }
    QApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translations.moc"
