// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_format.h"
#include "files/song_add.h"
#include "settings/language.h"
#include "settings/transmitter_state.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The command line: what the arguments ask for, and running it without a
// window.
namespace cli {

// The longest --interval, in milliseconds.
inline constexpr int kMaxIntervalMs = 60'000;
// The most passes --repeat asks for.
inline constexpr int kMaxRepeat = 1000;

// Exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1; // something could not be sent, read or found
inline constexpr int kExitUsage = 2;   // the arguments themselves are wrong

// One thing to do, in the order the options stand.
struct Step {
    enum class Kind { ListDevices, SendFile, Text, Image, Play, XgSystemOn, GmSystemOn, GsReset };
    Kind kind;
    // The file of SendFile, Image and Play; the display letters of Text,
    // with '\n' for a line break.
    QString value;

    bool operator==(const Step&) const = default;
};

// --add-to-song: the animation that --play, --image and --text make is
// written into a copy of a song rather than sent.
struct AddToSong {
    QString song;
    // --output: the new file.
    QString output;
    // --at: where in the song the animation starts (the start without it).
    files::SongTime at;

    bool operator==(const AddToSong&) const = default;
};

// What a run without a window does.
struct Request {
    std::vector<Step> steps;
    // --device as given: a number as in Data.ini, or (part of) a name.
    std::optional<QString> device;
    // --format: the messages --text, --image and --play send, in place of
    // the format chosen in the window.
    std::optional<display::DisplayFormat> format = std::nullopt;
    // --repeat: how many times each --play plays its animation.
    int repeat = 1;
    // --add-to-song: the steps (only --play, --image and --text) make the
    // frames of an animation added to the song; nothing is sent.
    std::optional<AddToSong> addToSong = std::nullopt;

    bool operator==(const Request&) const = default;
};

// How a run paces its messages, beside what Data.ini says (--interval,
// --no-pacing).
using PacingOptions = settings::PacingOverrides;

struct Arguments {
    enum class Mode {
        Window,     // no command-line option: the window starts
        Help,       // print the help text
        Version,    // print the name and version
        Run,        // do `request`
        UsageError, // print `error`, exit with kExitUsage
    };
    Mode mode = Mode::Window;
    Request request;
    PacingOptions pacing;
    QString error;
    // --lang: the program's language whatever the user's locale says: the
    // window's, and in a run without one that of the help text, the echo
    // and the file errors (the other diagnostics are English).
    std::optional<settings::Language> language;
};

// Reads the program's arguments (the first is the program itself). The
// options that send or list act in the order given; --device holds for
// the whole run wherever it stands. --help and --version win over the
// others and do nothing else.
Arguments ParseArguments(const QStringList& arguments);

// The --help text, all of it in the language the program speaks (the
// translation installed) apart from the options' own names, each
// description wrapped to 79 columns of a terminal (a Japanese character
// takes two). The usage line names the program as the running
// QCoreApplication is named.
QString HelpText();

// The display letters that the argument of --text stands for: "\n" is a
// line break, "\\" one backslash, a backslash before anything else stays a
// backslash; a line end in the argument itself is a line break too.
// Letters the message window would not take, or more than the display's
// 32 places, make `error` say why, naming the character.
struct DisplayText {
    QString letters;
    QString error;
};
DisplayText DisplayTextFromArgument(const QString& argument);

} // namespace cli
