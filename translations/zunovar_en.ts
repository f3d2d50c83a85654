<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>cli::Help</name>
    <message>
        <source>このヘルプを表示します。</source>
        <translation>Shows this help.</translation>
    </message>
    <message>
        <source>名前とバージョンを表示します。</source>
        <translation>Shows the name and version.</translation>
    </message>
    <message>
        <source>デバイスを一行に一つずつ表示します: -1 と MIDI Mapper、続いて 0、1、... とそれぞれのデバイス名を、音源設定のダイアログと同じように。</source>
        <translation>Lists the devices, one a line: -1 and the MIDI Mapper, then 0, 1, ... and each device&apos;s name, as the sound module dialog lists them.</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>file</translation>
    </message>
    <message>
        <source>.syx ファイルのメッセージをすべて、順に送ります。正しい .syx ファイルでなければ、何も送りません。</source>
        <translation>Sends every message of a .syx file, in order. A file that is not a clean .syx file sends nothing.</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>text</translation>
    </message>
    <message>
        <source>ディスプレーの文字を送ります: 表示できる ASCII 文字で 32 字分まで。改行は \n (2 字分になります)、バックスラッシュは \\ と書きます。</source>
        <translation>Sends the display letters: up to 32 places of printable ASCII, \n for a line break (it takes two places), \\ for a backslash.</translation>
    </message>
    <message>
        <source>画像 (PNG、BMP、GIF、JPEG など) を、ウィンドウの画像の読み込みと同じように 16 x 16 のディスプレーの絵にして送ります。</source>
        <translation>Sends an image (PNG, BMP, GIF, JPEG, ...) as the display&apos;s 16 x 16 picture, converted as the window&apos;s image import does.</translation>
    </message>
    <message>
        <source>ディスプレーのアニメーションを、アニメーションのウィンドウと同じように演奏します: MIDI ファイル (.mid) のディスプレー表示のメッセージは曲の中の時刻に、アニメーション GIF のコマはそれぞれの長さで、.syx ファイルの絵はそれぞれ 500 ms のコマにして。次のオプションは、最後のコマのメッセージが出てから動きます。ディスプレー表示のメッセージがないファイルや、MIDI ケーブルで送りきれないほど短いコマのあるファイルは、何も送りません。</source>
        <translation>Plays a display animation as the Animation window plays it: the display messages of a MIDI file (.mid) at their times in the song, the frames of an animated GIF at their delays, or the pictures of a .syx file as frames of 500 ms each. The next option acts once the last frame has gone out. A file without display messages, or with a frame too short for its messages on a MIDI cable, sends nothing.</translation>
    </message>
    <message>
        <source>--play のアニメーションをそれぞれ N 回続けて演奏します (1 から 1000 まで。ないときは 1 回)。</source>
        <translation>Plays each --play animation N times in a row (1 to 1000; 1 without it).</translation>
    </message>
    <message>
        <source>曲</source>
        <translation>song</translation>
    </message>
    <message>
        <source>何も送らずに (デバイスは使いません)、MIDI の曲 (.mid) にディスプレーのアニメーションをトラック一つとして加えた写しを書き出します。コマは、この実行の --play、--image、--text から、その順に作ります: --play はそのファイルのコマ、--image は 500 ms のコマ一つ。--text は前のコマに文字を付けます。ただし別の --text のすぐ後や、まだコマがないときは、前の絵 (初めなら空白) を出す 500 ms のコマを新しく作ります。曲そのものは書き換えず、曲のトラックはどれもそのまま写します。--output が要ります。</source>
        <translation>Writes a copy of a MIDI song (.mid) with a display animation added as one new track, instead of sending anything (no device is used). The frames come from the --play, --image and --text options of the run, in their order: the frames of a --play file, one frame of 500 ms for each --image; a --text gives its letters to the frame before it, or, right after another --text or before any frame, makes a frame of its own (500 ms) showing the picture before it (blank at the start). The song itself is never written; every track of it is copied unchanged. Needs --output.</translation>
    </message>
    <message>
        <source>--add-to-song が書き出すファイル。曲そのものは指定できません。</source>
        <translation>The file --add-to-song writes; not the song itself.</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>time</translation>
    </message>
    <message>
        <source>--add-to-song がアニメーションを始める曲の中の時刻: 秒 (12.5) か、曲の拍子に沿った小節:拍 (5:1)。ないときは曲の初め。</source>
        <translation>Where in the song --add-to-song starts the animation: seconds (12.5) or bar:beat (5:1, through the song&apos;s time signatures). Without it, the song&apos;s start.</translation>
    </message>
    <message>
        <source>XG System On を送ります。</source>
        <translation>Sends XG System On.</translation>
    </message>
    <message>
        <source>GM System On を送ります。</source>
        <translation>Sends GM System On.</translation>
    </message>
    <message>
        <source>GS リセットを送ります。</source>
        <translation>Sends GS Reset.</translation>
    </message>
    <message>
        <source>--text、--image、--play が送るディスプレー表示のメッセージ: xg は XG の音源に、gs は GS の音源に。ないときは、ウィンドウで選んだ形式。</source>
        <translation>The display messages --text, --image and --play send: xg for an XG module, gs for a GS module. Without it, the format chosen in the window.</translation>
    </message>
    <message>
        <source>N|名前</source>
        <translation>N|NAME</translation>
    </message>
    <message>
        <source>この実行のデバイス: --list-devices が表示する番号 (-1 は MIDI Mapper) か、システムが付ける番号を除いた名前。名前は、大文字と小文字を区別せずにそのまま一致するもの、なければそれを含むただ一つのデバイスです。ないときは、ウィンドウで選んだデバイス。</source>
        <translation>The device for this run: a number as --list-devices shows (-1 the MIDI Mapper), or a name without the system&apos;s numbers, matched exactly ignoring case, else the one device whose name contains it. Without it, the device chosen in the window.</translation>
    </message>
    <message>
        <source>ミリ秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>システムエクスクルーシブ・メッセージから次のメッセージまで空けるミリ秒 (0 から 60000 まで)。ケーブルの速さより時間のかかる音源のためのものです。ないときは Data.ini の Interval (なければ 0)。</source>
        <translation>Milliseconds of quiet between one system exclusive message and the next (0 to 60000), for a module that needs more time than the cable gives. Without it, the Interval in Data.ini (0 when there is none).</translation>
    </message>
    <message>
        <source>MIDI システムが受け取れるだけ速く送ります (ソフトウェアの音源に)。リセットの後の間、GS の Data Set どうしの間、--interval は守ります。</source>
        <translation>Sends as fast as the MIDI system takes the messages, for a software receiver; the pause after a reset, the gap between GS Data Sets and --interval still hold.</translation>
    </message>
    <message>
        <source>ウィンドウと、この実行のヘルプ、エコー、ファイルについてのメッセージの言語: ja (日本語) か en (英語)。ないときは、ユーザーの使う言語で決まります: 日本語が英語より先にあるか、言語の設定がなければ日本語、それ以外は英語。</source>
        <translation>The language of the window, and of a run&apos;s help, echo and file messages: ja (Japanese) or en (English). Without it, the user&apos;s preferred languages choose: Japanese when Japanese is preferred or none is set, English otherwise.</translation>
    </message>
    <message>
        <source>XG の音源に、手作りの MIDI メッセージを送ります。
オプションなしではウィンドウを開きます。下のオプションを付けるとウィンドウなしで動き、オプションの順にそのとおりのことをして、送ったメッセージごとにエコーを表示し、すべて送れたら 0、失敗したら 1 (ファイルかデバイスが正しくないときは何も送りません)、使い方の誤りなら 2 で終わります。
メッセージは MIDI ケーブルにつないだ音源に合わせて送ります: ケーブルの 31,250 ボーより速くせず、System On やリセットの後に 50 ms 空け、GS の Data Set どうしは 40 ms 空けます。最後のメッセージが出たところで終わり、メッセージにかかった時間 (&quot;cable time: 1.234 s&quot;) を標準エラーに表示します。</source>
        <translation>Sends hand-made MIDI messages to an XG sound module.
Without options it opens its window. With the options below it runs without a window: it does what they say in the order given, prints the echo of every message sent, and exits with 0 when everything went out, 1 on a failure (nothing is sent when a file or the device is wrong), and 2 on a usage error.
Messages are paced for a module on a MIDI cable: no faster than the cable&apos;s 31,250 baud, 50 ms of quiet after a System On or reset, GS Data Sets 40 ms apart. The run ends when the last message has left and prints the time the messages needed (&quot;cable time: 1.234 s&quot;) on standard error.</translation>
    </message>
    <message>
        <source>使い方: %1 [オプション]</source>
        <translation>Usage: %1 [options]</translation>
    </message>
    <message>
        <source>オプション:</source>
        <translation>Options:</translation>
    </message>
</context>
<context>
    <name>cli::Run</name>
    <message numerus="yes">
        <source>%1: %2 の位置に %n コマを加えました。</source>
        <translation>
            <numerusform>%1: %n frame added at %2.</numerusform>
            <numerusform>%1: %n frames added at %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>display::Animation</name>
    <message>
        <source>コマ %1 は短すぎます (%2 ms)。このコマのメッセージは MIDI ケーブルで %3 ms かかるので、音源には表示できません。%3 ms 以上にしてください。</source>
        <translation>Frame %1 is too short (%2 ms). Its messages take %3 ms on a MIDI cable, so the sound module could not show it. Make it %3 ms or longer.</translation>
    </message>
    <message>
        <source>コマが選ばれていません。</source>
        <translation>No frame is selected.</translation>
    </message>
    <message>
        <source>最初のコマはこれ以上前に移せません。</source>
        <translation>The first frame cannot move any earlier.</translation>
    </message>
    <message>
        <source>最後のコマはこれ以上後ろに移せません。</source>
        <translation>The last frame cannot move any later.</translation>
    </message>
    <message>
        <source>コマの長さは %1 ms から %2 ms までです。</source>
        <translation>A frame lasts from %1 ms to %2 ms.</translation>
    </message>
    <message>
        <source>コマがありません。</source>
        <translation>There are no frames.</translation>
    </message>
    <message>
        <source>コマ %1 の長さ (%2 ms) が範囲を外れています。コマの長さは %3 ms から %4 ms までです。</source>
        <translation>Frame %1 lasts %2 ms, which is out of range. A frame lasts from %3 ms to %4 ms.</translation>
    </message>
    <message>
        <source>コマをすべて削除することはできません。1 コマは残ります。</source>
        <translation>Not every frame can be deleted: one frame stays.</translation>
    </message>
    <message>
        <source>そこへはコマを移せません。</source>
        <translation>Frames cannot be moved there.</translation>
    </message>
    <message>
        <source>コマ %1 は短すぎます (%2 ms)。GS の音源には、このコマのメッセージを MIDI ケーブルで送り、次のメッセージまで 40 ms ずつ空けるのに %3 ms かかります。%3 ms 以上にしてください。</source>
        <translation>Frame %1 is too short (%2 ms). For a GS module, sending this frame&apos;s messages over a MIDI cable, 40 ms apart, takes %3 ms. Make it %3 ms or longer.</translation>
    </message>
</context>
<context>
    <name>display::LettersGuide</name>
    <message>
        <source>次の文字しか使えません。</source>
        <translation>Only these characters can be used:</translation>
    </message>
    <message>
        <source>スペース</source>
        <translation>Space</translation>
    </message>
</context>
<context>
    <name>files::FileError</name>
    <message>
        <source>ファイルを読めません (%1)。</source>
        <translation>The file cannot be read (%1).</translation>
    </message>
    <message>
        <source>ファイルではなくフォルダーです。</source>
        <translation>It is a folder, not a file.</translation>
    </message>
    <message>
        <source>普通のファイルではありません (名前付きパイプ、デバイス、ソケットなど)。</source>
        <translation>It is not an ordinary file (but a named pipe, a device, a socket or the like).</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます (1 MB まで)。</source>
        <translation>The file is too large (1 MB at most).</translation>
    </message>
    <message>
        <source>ファイルに書き込めません (%1)。</source>
        <translation>The file cannot be written (%1).</translation>
    </message>
    <message>
        <source>ファイルが空です。</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>SysEx ファイルではありません。%1 バイト目の %2 は、メッセージの始まり (F0) ではありません。</source>
        <translation>Not a SysEx file: byte %1 is %2, not the start of a message (F0).</translation>
    </message>
    <message>
        <source>SysEx ファイルではありません。%1 バイト目から始まるメッセージが、次の F0 またはファイルの終わりまでに F7 で終わっていません。</source>
        <translation>Not a SysEx file: the message starting at byte %1 does not end with F7 before the next F0 or the end of the file.</translation>
    </message>
    <message>
        <source>SysEx ファイルではありません。メッセージの中の %1 バイト目が %2 です (80 以上は使えません)。</source>
        <translation>Not a SysEx file: byte %1 inside a message is %2 (80 or more is not allowed).</translation>
    </message>
    <message>
        <source>ディスプレー表示のメッセージ (ビットマップ・文字) がありません。</source>
        <translation>The file holds no display message (bitmap or letters).</translation>
    </message>
    <message>
        <source>MIDI ファイルが大きすぎます (%1 MB まで)。</source>
        <translation>The MIDI file is too large (at most %1 MB).</translation>
    </message>
    <message>
        <source>MIDI ファイル (SMF) ではありません。ヘッダー (MThd) がないか、壊れています。</source>
        <translation>It is not a MIDI file (SMF): its header (MThd) is missing or damaged.</translation>
    </message>
    <message>
        <source>フォーマット %1 の MIDI ファイルは読めません (読めるのはフォーマット 0 と 1 です)。</source>
        <translation>MIDI files of format %1 cannot be read (those of formats 0 and 1 can).</translation>
    </message>
    <message>
        <source>時間を SMPTE のフレームで数える MIDI ファイルは読めません (読めるのは四分音符あたりのティックで数えるものです)。</source>
        <translation>MIDI files that count time in SMPTE frames cannot be read (those that count ticks a quarter note can).</translation>
    </message>
    <message>
        <source>ディスプレー表示のメッセージが多すぎます (%1 個まで)。</source>
        <translation>There are too many display messages (at most %1).</translation>
    </message>
    <message>
        <source>%1 バイト目からのチャンクが、ファイルの終わりを越える長さになっています。</source>
        <translation>The chunk at byte %1 is longer than the rest of the file.</translation>
    </message>
    <message>
        <source>%1 バイト目で、ヘッダーにある数のトラックがそろわないまま終わっています。</source>
        <translation>The file ends at byte %1 before all the tracks its header counts.</translation>
    </message>
    <message>
        <source>チャンクが多すぎます (%1 個まで)。%2 バイト目から先は読んでいません。</source>
        <translation>There are too many chunks (at most %1); nothing from byte %2 on was read.</translation>
    </message>
    <message>
        <source>%1 バイト目からのイベントに、4 バイトを超える可変長の数値があります。</source>
        <translation>The event at byte %1 has a variable-length number of more than 4 bytes.</translation>
    </message>
    <message>
        <source>%1 バイト目のデータバイト %2 の前に、ステータスがありません (ランニングステータスにできる前のステータスがありません)。</source>
        <translation>The data byte %2 at byte %1 has no status before it to run on from.</translation>
    </message>
    <message>
        <source>%1 バイト目からのイベントが、トラックの終わりを越えています。</source>
        <translation>The event at byte %1 runs past the end of its track.</translation>
    </message>
    <message>
        <source>%1 バイト目の %2 は、MIDI ファイルのトラックに置けないステータスです。</source>
        <translation>At byte %1, %2 is a status that has no place in a track of a MIDI file.</translation>
    </message>
    <message>
        <source>テンポか拍子の変更が多すぎます (それぞれ %1 個まで)。それより後の変更は使っていません。</source>
        <translation>There are too many tempo or time signature changes (at most %1 of each); later ones are not used.</translation>
    </message>
    <message>
        <source>画像として読めません (%1)。</source>
        <translation>The file cannot be read as an image (%1).</translation>
    </message>
    <message>
        <source>画像にコマが一つもありません。</source>
        <translation>The image has no frames.</translation>
    </message>
    <message>
        <source>アニメーションのコマが多すぎます (%1 コマまで)。</source>
        <translation>The animation has too many frames (at most %1).</translation>
    </message>
    <message>
        <source>アニメーションになる絵が二つ以上ありません。</source>
        <translation>It does not hold two or more pictures to make an animation.</translation>
    </message>
    <message>
        <source>「%1」は曲の中の時刻として読めません。秒 (例: 12.5) か、小節:拍 (例: 5:1) で書いてください。</source>
        <translation>“%1” is not a time in the song. Write seconds (as in 12.5) or bar:beat (as in 5:1).</translation>
    </message>
    <message>
        <source>「%1」は範囲の外です。秒は 0 から %2 まで、小節は 1 から %3 まで、拍は 1 から %4 までです。</source>
        <translation>“%1” is out of range. Seconds go from 0 to %2, bars from 1 to %3 and beats from 1 to %4.</translation>
    </message>
    <message>
        <source>「%1」: その小節の拍は %2 までです。</source>
        <translation>“%1”: that bar has only %2 beats.</translation>
    </message>
    <message>
        <source>「%1」は曲の終わりより後です。</source>
        <translation>“%1” is after the end of the song.</translation>
    </message>
    <message>
        <source>書き出し先が曲のファイルそのものです。曲は書き換えないので、別のファイルを指定してください。</source>
        <translation>The output is the song file itself. The song is never written over: choose another file.</translation>
    </message>
    <message>
        <source>曲のファイルを終わりまで正しく読めないので、アニメーションを追加できません (壊れた曲は、元のとおりに演奏されるように写せません)。</source>
        <translation>The song file cannot be read correctly to its end, so no animation can be added to it (a damaged song cannot be copied so that it plays as before).</translation>
    </message>
    <message>
        <source>曲のファイルの %1 バイト目から先が壊れているので、アニメーションを追加できません (壊れた曲は、元のとおりに演奏されるように写せません)。</source>
        <translation>The song file is damaged from byte %1 on, so no animation can be added to it (a damaged song cannot be copied so that it plays as before).</translation>
    </message>
    <message>
        <source>曲のトラックがすでに 65535 あり、もう一つ足せません。</source>
        <translation>The song already has 65535 tracks; no track can be added.</translation>
    </message>
    <message>
        <source>追加するコマがありません。</source>
        <translation>There are no frames to add.</translation>
    </message>
    <message>
        <source>アニメーション画像が大きすぎます (画面 %1)。開けるのは、画面が %2 ピクセルまで、コマのピクセルが合わせて %3 までのアニメーションです。</source>
        <translation>The animated image is too large (screen %1). An animation opens with a screen of up to %2 pixels and up to %3 pixels in all its frames together.</translation>
    </message>
    <message>
        <source>表示する絵 (ビットマップのメッセージ) がありません。</source>
        <translation>It holds no picture (bitmap message) to show.</translation>
    </message>
</context>
<context>
    <name>files::ReadAnimationFile</name>
    <message>
        <source>コマ %1。.syx ファイルにはコマの長さがないため、どのコマも %2 ミリ秒にしました。</source>
        <translation>Frames: %1. A .syx file keeps no frame durations, so each frame lasts %2 ms.</translation>
    </message>
    <message>
        <source>コマ %1、長さ %2 秒。</source>
        <translation>Frames: %1, %2 s long.</translation>
    </message>
    <message>
        <source>表示時間を変えたコマ %1 (%2 ミリ秒以下は %3 ミリ秒に、ほかは %4 ミリ秒から %5 秒に収めました)。</source>
        <translation>Frames whose delay was changed: %1 (a delay of %2 ms or less made %3 ms, others brought within %4 ms to %5 s).</translation>
    </message>
</context>
<context>
    <name>files::SongDisplayNote</name>
    <message>
        <source>XG と GS</source>
        <translation>XG and GS</translation>
    </message>
    <message>
        <source>コマ %1 (%2)、長さ %3 秒 (曲の %4 秒目から、曲の長さ %5 秒)。</source>
        <translation>Frames: %1 (%2), %3 s long (from %4 s into the song, which lasts %5 s).</translation>
    </message>
    <message>
        <source>飛ばした表示メッセージ %1 (切れている %2、チェックサムの誤り %3、80 以上のバイト %4)。</source>
        <translation>Display messages skipped: %1 (cut %2, wrong checksum %3, byte of 80 or more %4).</translation>
    </message>
    <message>
        <source>ファイルの読めない所から先は使っていません: %1</source>
        <translation>What follows a place that cannot be read is left out: %1</translation>
    </message>
    <message>
        <source>読めない所はほかに %1 か所あります。</source>
        <translation>Further places that cannot be read: %1.</translation>
    </message>
    <message>
        <source>アニメーションは %1 時間までとし、曲の %2 秒目で切りました。その後のコマ %3 は使っていません。</source>
        <translation>The animation is kept to %1 hours: it is cut at %2 s into the song, and the frames after that (%3) are left out.</translation>
    </message>
</context>
<context>
    <name>settings::AppSettings</name>
    <message>
        <source>設定を %1 に保存できません。選んだことはプログラムを終えるまで有効です</source>
        <translation>Cannot save the settings to %1; the choice holds until the program ends</translation>
    </message>
</context>
<context>
    <name>ui::AnimationWindow</name>
    <message>
        <source>%1
%2 ms</source>
        <translation>%1
%2 ms</translation>
    </message>
    <message>
        <source>アニメーション</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>コマを選ぶと、メインウインドウで絵と文字を編集できます。ドラッグでコマの順を変えられます。</source>
        <translation>Select a frame to edit its picture and letters in the main window. Drag frames to change their order.</translation>
    </message>
    <message>
        <source>追加 (&amp;N)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>今のコマの写しを、そのすぐ後ろに加えます。</source>
        <translation>Adds a copy of the current frame right after it.</translation>
    </message>
    <message>
        <source>複製 (&amp;U)</source>
        <translation>D&amp;uplicate</translation>
    </message>
    <message>
        <source>選んだコマの写しを、その後ろに加えます。</source>
        <translation>Adds copies of the selected frames after them.</translation>
    </message>
    <message>
        <source>削除 (&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>前へ (&amp;B)</source>
        <translation>&amp;Earlier</translation>
    </message>
    <message>
        <source>後へ (&amp;F)</source>
        <translation>La&amp;ter</translation>
    </message>
    <message>
        <source>文字を消す (&amp;C)</source>
        <translation>&amp;Clear Letters</translation>
    </message>
    <message>
        <source>今のコマを文字のないコマにします。</source>
        <translation>Takes the letters away from the current frame.</translation>
    </message>
    <message>
        <source>長さ (&amp;L):</source>
        <translation>Du&amp;ration:</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>コマを見せる時間 (20 から 60000 ミリ秒)</source>
        <translation>How long the frame is shown (20 to 60000 milliseconds)</translation>
    </message>
    <message>
        <source>長さを設定 (&amp;T)</source>
        <translation>Set Duratio&amp;n</translation>
    </message>
    <message>
        <source>選んだコマすべてをこの長さにします。</source>
        <translation>Gives every selected frame this duration.</translation>
    </message>
    <message>
        <source>再生 (&amp;P)</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>コマをそれぞれの時間に音源へ送ります。</source>
        <translation>Sends each frame to the sound module at its time.</translation>
    </message>
    <message>
        <source>停止 (&amp;S)</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>繰り返し (&amp;R)</source>
        <translation>&amp;Loop</translation>
    </message>
    <message>
        <source>コマの移動</source>
        <translation>Move Frames</translation>
    </message>
    <message>
        <source>コマの追加</source>
        <translation>Add Frame</translation>
    </message>
    <message>
        <source>コマの複製</source>
        <translation>Duplicate Frames</translation>
    </message>
    <message>
        <source>コマの削除</source>
        <translation>Delete Frames</translation>
    </message>
    <message>
        <source>コマを前へ</source>
        <translation>Move Frames Earlier</translation>
    </message>
    <message>
        <source>コマを後へ</source>
        <translation>Move Frames Later</translation>
    </message>
    <message>
        <source>コマの文字を消す</source>
        <translation>Clear Frame Letters</translation>
    </message>
    <message>
        <source>コマの長さ</source>
        <translation>Frame Duration</translation>
    </message>
    <message>
        <source>再生を止めました: %1</source>
        <translation>Playing stopped: %1</translation>
    </message>
</context>
<context>
    <name>ui::BitmapEditor</name>
    <message>
        <source>ビットマップウインドウ</source>
        <translation>Bitmap Window</translation>
    </message>
    <message>
        <source>そくざに送信</source>
        <translation>Auto-send</translation>
    </message>
    <message>
        <source>クリア (&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>送信 (&amp;B)</source>
        <translation>Sen&amp;d</translation>
    </message>
    <message>
        <source>描画</source>
        <translation>Painting</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>チェックすると、絵を変えるたびにすぐ音源へ送ります。</source>
        <translation>When ticked, every change to the picture is sent to the module at once.</translation>
    </message>
    <message>
        <source>左ボタンで点を描き、右ボタンで消します。押したまま動かすと続けて描けます。</source>
        <translation>The left button paints a dot, the right button erases one; hold a button and move to paint or erase along the way.</translation>
    </message>
</context>
<context>
    <name>ui::ControlChangePanel</name>
    <message>
        <source>コントロールチェンジ</source>
        <translation>Control Change</translation>
    </message>
    <message>
        <source>チャンネル ：</source>
        <translation>Channel:</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>位</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>オン</source>
        <translation>On</translation>
    </message>
    <message>
        <source>オフ</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>送信</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>コントローラーによって値の種類が変わります：0〜127、-64〜+63（0が中央）、音名、オン／オフ、値なし（0を送ります）。</source>
        <translation>The kind of value depends on the controller: 0 to 127, -64 to +63 (0 is the centre), a note name, on or off, or none (0 is sent).</translation>
    </message>
</context>
<context>
    <name>ui::DisplayPreview</name>
    <message>
        <source>ディスプレープレビュー</source>
        <translation>Display Preview</translation>
    </message>
    <message>
        <source>ディスプレープレビュー (GS)</source>
        <translation>Display Preview (GS)</translation>
    </message>
    <message>
        <source>ディスプレープレビュー (XG)</source>
        <translation>Display Preview (XG)</translation>
    </message>
</context>
<context>
    <name>ui::DisplayTextSender</name>
    <message>
        <source>メッセージウインドウ</source>
        <translation>Message Window</translation>
    </message>
    <message>
        <source>そくざに送信</source>
        <translation>Auto-send</translation>
    </message>
    <message>
        <source>クリア (&amp;K)</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>送信 (&amp;T)</source>
        <translation>Se&amp;nd</translation>
    </message>
    <message>
        <source>入力</source>
        <translation>Typing</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>切り取り</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>ドロップ</source>
        <translation>Drop</translation>
    </message>
    <message>
        <source>文字の変更</source>
        <translation>Edit Letters</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>チェックすると、文字を変えるたびにすぐ音源へ送ります。</source>
        <translation>When ticked, every change to the letters is sent to the module at once.</translation>
    </message>
</context>
<context>
    <name>ui::DocumentActions</name>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>SysEx ファイル (*.syx)</source>
        <translation>SysEx Files (*.syx)</translation>
    </message>
    <message>
        <source>画像ファイル (%1)</source>
        <translation>Image Files (%1)</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>「%1」に保存できません。</source>
        <translation>Cannot save “%1”.</translation>
    </message>
    <message>
        <source>MIDIファイルに書き出す</source>
        <translation>Export MIDI File</translation>
    </message>
    <message>
        <source>MIDI ファイル (*.mid *.midi)</source>
        <translation>MIDI Files (*.mid *.midi)</translation>
    </message>
    <message>
        <source>「%1」に書き出せません。</source>
        <translation>Cannot export to “%1”.</translation>
    </message>
    <message>
        <source>画像を読み込む</source>
        <translation>Import Image</translation>
    </message>
    <message>
        <source>「%1」を開けません。</source>
        <translation>Cannot open “%1”.</translation>
    </message>
    <message numerus="yes">
        <source>「%1」のディスプレー表示以外のメッセージ %n 個は読み飛ばしました。</source>
        <translation>
            <numerusform>Skipped %n message in “%1” that is not for the display.</numerusform>
            <numerusform>Skipped %n messages in “%1” that are not for the display.</numerusform>
        </translation>
    </message>
    <message>
        <source>「%1」を読み込めません。</source>
        <translation>Cannot import “%1”.</translation>
    </message>
    <message>
        <source>保存できる SysEx メッセージが送信ログにありません。</source>
        <translation>The send log holds no system exclusive message that went out, so there is nothing to save.</translation>
    </message>
    <message>
        <source>SysEx ファイルに保存</source>
        <translation>Save as SysEx File</translation>
    </message>
    <message numerus="yes">
        <source>%n 件の SysEx メッセージを保存しました。SysEx ではない %1 件のメッセージは .syx ファイルに入らないので、保存していません。</source>
        <translation>
            <numerusform>Saved %n system exclusive message. Messages of other kinds do not fit in a .syx file: %1 left out.</numerusform>
            <numerusform>Saved %n system exclusive messages. Messages of other kinds do not fit in a .syx file: %1 left out.</numerusform>
        </translation>
    </message>
    <message>
        <source>ファイルを開く</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>絵と文字の変更を保存しますか?</source>
        <translation>Save the changes to the picture and letters?</translation>
    </message>
    <message>
        <source>「%1」の変更を保存しますか?</source>
        <translation>Save the changes to “%1”?</translation>
    </message>
    <message>
        <source>保存しないと、変更は失われます。</source>
        <translation>If you don’t save, your changes will be lost.</translation>
    </message>
    <message>
        <source>保存 (&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>保存しない (&amp;N)</source>
        <translation>&amp;Don’t Save</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>「%1」が見つかりません。最近使ったファイルから外しました。</source>
        <translation>Cannot find “%1”. It has been taken off the recent files.</translation>
    </message>
    <message>
        <source>SysEx ファイル - コマの長さは保存されません (*.syx)</source>
        <translation>SysEx Files - frame durations are not kept (*.syx)</translation>
    </message>
    <message>
        <source>曲のどこから加えますか? 秒 (12.5 など) か、小節:拍 (5:1 など) で書いてください。</source>
        <translation>Where in the song should the animation start? Write seconds (such as 12.5) or bar:beat (such as 5:1).</translation>
    </message>
    <message>
        <source>曲に追加</source>
        <translation>Add to Song</translation>
    </message>
    <message>
        <source>「%1」に追加できません。</source>
        <translation>Cannot add to “%1”.</translation>
    </message>
    <message>
        <source>曲に追加して保存</source>
        <translation>Save the Song with the Animation</translation>
    </message>
    <message numerus="yes">
        <source>アニメーション (%n コマ) の変更を保存しますか?</source>
        <translation>
            <numerusform>Save the changes to the animation (%n frame)?</numerusform>
            <numerusform>Save the changes to the animation (%n frames)?</numerusform>
        </translation>
    </message>
    <message>
        <source>曲に追加して「%1」に書き出しました。</source>
        <translation>Added to the song and written to “%1”.</translation>
    </message>
    <message>
        <source>このファイルを開きますか?</source>
        <translation>Open this file?</translation>
    </message>
    <message>
        <source>開く (&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>画像の読み込み</source>
        <translation>Load Picture</translation>
    </message>
    <message>
        <source>文字の読み込み</source>
        <translation>Load Letters</translation>
    </message>
</context>
<context>
    <name>ui::Form1</name>
    <message>
        <source>ディスプレー</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>シーケンサー</source>
        <translation>Sequencer</translation>
    </message>
    <message>
        <source>XGシステムON (&amp;X)</source>
        <translation>&amp;XG System On</translation>
    </message>
    <message>
        <source>GMシステムON (&amp;G)</source>
        <translation>&amp;GM System On</translation>
    </message>
    <message>
        <source>そくざに送信</source>
        <translation>Auto-send</translation>
    </message>
    <message>
        <source>ファイル (&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>開く (&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>最近使ったファイル (&amp;R)</source>
        <translation>&amp;Recent Files</translation>
    </message>
    <message>
        <source>上書き保存 (&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存 (&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>MIDIファイルに書き出す (&amp;E)...</source>
        <translation>&amp;Export MIDI File...</translation>
    </message>
    <message>
        <source>画像を読み込む (&amp;I)...</source>
        <translation>&amp;Import Image...</translation>
    </message>
    <message>
        <source>終了 (&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>設定 (&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>音源設定 (&amp;O)</source>
        <translation>Sound &amp;Module</translation>
    </message>
    <message>
        <source>マスターチューニング設定 (&amp;M)</source>
        <translation>Master &amp;Tuning</translation>
    </message>
    <message>
        <source>表示 (&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ディスプレープレビュー (&amp;P)</source>
        <translation>Display &amp;Preview</translation>
    </message>
    <message>
        <source>表示を保つ (&amp;K)</source>
        <translation>&amp;Keep Display</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>ステータスバー (&amp;B)</source>
        <translation>Status &amp;Bar</translation>
    </message>
    <message>
        <source>送信ログ (&amp;L)</source>
        <translation>Send &amp;Log</translation>
    </message>
    <message>
        <source>編集 (&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>元に戻す (&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>元に戻す: %1 (&amp;U)</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>やり直し (&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>やり直し: %1 (&amp;R)</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>クリア (&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>反転 (&amp;I)</source>
        <translation>&amp;Invert</translation>
    </message>
    <message>
        <source>反転</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>左右反転 (&amp;H)</source>
        <translation>Flip &amp;Horizontally</translation>
    </message>
    <message>
        <source>左右反転</source>
        <translation>Flip Horizontally</translation>
    </message>
    <message>
        <source>上下反転 (&amp;V)</source>
        <translation>Flip &amp;Vertically</translation>
    </message>
    <message>
        <source>上下反転</source>
        <translation>Flip Vertically</translation>
    </message>
    <message>
        <source>上へずらす (&amp;P)</source>
        <translation>Shift U&amp;p</translation>
    </message>
    <message>
        <source>上へずらす</source>
        <translation>Shift Up</translation>
    </message>
    <message>
        <source>下へずらす (&amp;D)</source>
        <translation>Shift &amp;Down</translation>
    </message>
    <message>
        <source>下へずらす</source>
        <translation>Shift Down</translation>
    </message>
    <message>
        <source>左へずらす (&amp;L)</source>
        <translation>Shift &amp;Left</translation>
    </message>
    <message>
        <source>左へずらす</source>
        <translation>Shift Left</translation>
    </message>
    <message>
        <source>右へずらす (&amp;G)</source>
        <translation>Shift Ri&amp;ght</translation>
    </message>
    <message>
        <source>右へずらす</source>
        <translation>Shift Right</translation>
    </message>
    <message>
        <source>画像としてコピー (&amp;O)</source>
        <translation>C&amp;opy as Image</translation>
    </message>
    <message>
        <source>画像を貼り付け (&amp;A)</source>
        <translation>P&amp;aste Image</translation>
    </message>
    <message>
        <source>画像の読み込み</source>
        <translation>Load Picture</translation>
    </message>
    <message>
        <source>文字の読み込み</source>
        <translation>Load Letters</translation>
    </message>
    <message>
        <source>クリップボードに画像がありません。</source>
        <translation>There is no image on the clipboard.</translation>
    </message>
    <message>
        <source>画像の貼り付け</source>
        <translation>Paste Image</translation>
    </message>
    <message>
        <source>送ったメッセージを16進数で表示します。</source>
        <translation>Every message sent, in hexadecimal.</translation>
    </message>
    <message>
        <source>チェックすると、スクロールバーや値を動かすたびにすぐ送ります。</source>
        <translation>When ticked, moving a scroll bar or choosing a value sends it at once.</translation>
    </message>
    <message>
        <source>表示の形式 (&amp;F)</source>
        <translation>Display &amp;format</translation>
    </message>
    <message>
        <source>XG (&amp;X)</source>
        <translation>&amp;XG</translation>
    </message>
    <message>
        <source>GS (&amp;G)</source>
        <translation>&amp;GS</translation>
    </message>
    <message>
        <source>アニメーション (&amp;A)</source>
        <translation>&amp;Animation</translation>
    </message>
    <message>
        <source>曲に追加 (&amp;M)...</source>
        <translation>Add to So&amp;ng...</translation>
    </message>
</context>
<context>
    <name>ui::Form2</name>
    <message>
        <source>音源設定</source>
        <translation>Sound Module</translation>
    </message>
    <message>
        <source>音源 ：</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>ためしに&#x3000;音を鳴らす&#x3000;( ド )</source>
        <translation>Play a test note (C)</translation>
    </message>
    <message>
        <source>OK (&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui::Form3</name>
    <message>
        <source>マスターチューニング設定</source>
        <translation>Master Tuning</translation>
    </message>
    <message>
        <source>マスターチューニングの表示の切り替えをします</source>
        <translation>Choose how master tuning is shown</translation>
    </message>
    <message>
        <source>センド</source>
        <translation>Cent</translation>
    </message>
    <message>
        <source>Hz (ヘルツ)</source>
        <translation>Hz (hertz)</translation>
    </message>
    <message>
        <source>1センドとは半音の100分の1です</source>
        <translation>1/100 of a semitone</translation>
    </message>
    <message>
        <source>ヘルツとは1秒間に何回振動するかです。ラの音で決めるのが一般的です</source>
        <translation>Vibrations per second, usually of the note A</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui::Form4</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ %1.%2.%3</source>
        <translation>Version %1.%2.%3</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｼｽﾃﾑ情報(&amp;S)...</source>
        <translation>&amp;System Info...</translation>
    </message>
    <message>
        <source>アプリケーションの説明
<byte value="xd"/>このアプリケーションはビットマップウインドウやディスプレイレターなどの入力するのがめんどくさいメッセージを、簡単にDTM音源に送信するソフトです。</source>
        <translation>About this program
<byte value="xd"/>This program makes it easy to send a MIDI sound module the messages that are tedious to enter by hand, such as the picture and the letters of its display.</translation>
    </message>
    <message>
        <source>警告: ...
<byte value="xd"/>本ソフトウェアを使用しての損害・トラブル等に関しては、一切責任を負いません。</source>
        <translation>Disclaimer:
<byte value="xd"/>The author accepts no responsibility for any damage or trouble caused by using this software.</translation>
    </message>
</context>
<context>
    <name>ui::HelpWindow</name>
    <message>
        <source>Zunovar ヘルプ</source>
        <translation>Zunovar Help</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&lt;p&gt;ヘルプファイルが見つかりません: %1&lt;/p&gt;&lt;p&gt;%2 をプログラムと同じフォルダーに置いてください。&lt;/p&gt;</source>
        <translation>&lt;p&gt;Help file not found: %1&lt;/p&gt;&lt;p&gt;Put %2 in the same folder as the program.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>ui::SendLogModel</name>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>デバイス</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>バイト数</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>ui::SendLogWindow</name>
    <message>
        <source>送信ログ</source>
        <translation>Send Log</translation>
    </message>
    <message>
        <source>バイト数</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>コピー (&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>クリア (&amp;R)</source>
        <translation>Clea&amp;r</translation>
    </message>
    <message>
        <source>SysEx ファイルに保存 (&amp;S)...</source>
        <translation>&amp;Save as SysEx File...</translation>
    </message>
</context>
<context>
    <name>ui::SequencerTransport</name>
    <message>
        <source>曲の先頭へ</source>
        <translation>To Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>ui::VolumeTuningPanel</name>
    <message>
        <source>ｾﾝﾄﾞ</source>
        <translation>cent</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>送信</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>マスター
<byte value="xd"/>ボリューム</source>
        <translation>Master
<byte value="xd"/>Volume</translation>
    </message>
    <message>
        <source>マスター
<byte value="xd"/>チューニング</source>
        <translation>Master
<byte value="xd"/>Tune</translation>
    </message>
    <message>
        <source>マスターチューニング：セント（-102.4〜+102.4）、または A4 の高さ（ヘルツ）。単位は「設定」の「マスターチューニング設定」で選びます。</source>
        <translation>Master tuning, in cents (-102.4 to +102.4) or as the pitch of A4 in hertz. Choose the unit with Settings &gt; Master Tuning.</translation>
    </message>
</context>
<context>
    <name>xg::Controller</name>
    <message>
        <source>バンク セレクト MSB</source>
        <translation>Bank Select MSB</translation>
    </message>
    <message>
        <source>モジュレーション</source>
        <translation>Modulation</translation>
    </message>
    <message>
        <source>ブレス コントロール</source>
        <translation>Breath Controller</translation>
    </message>
    <message>
        <source>フット コントローラー</source>
        <translation>Foot Controller</translation>
    </message>
    <message>
        <source>ポルタメント タイム</source>
        <translation>Portamento Time</translation>
    </message>
    <message>
        <source>データ エントリー MSB</source>
        <translation>Data Entry MSB</translation>
    </message>
    <message>
        <source>メイン ボリューム</source>
        <translation>Channel Volume</translation>
    </message>
    <message>
        <source>バランス コントロール</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>パン ポット</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>エクスプレッション</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>バンク セレクト LSB</source>
        <translation>Bank Select LSB</translation>
    </message>
    <message>
        <source>データ エントリー LSB</source>
        <translation>Data Entry LSB</translation>
    </message>
    <message>
        <source>ホールド 1</source>
        <translation>Damper Pedal</translation>
    </message>
    <message>
        <source>ポルタメント</source>
        <translation>Portamento</translation>
    </message>
    <message>
        <source>ソステヌート ペダル</source>
        <translation>Sostenuto</translation>
    </message>
    <message>
        <source>ソフト ペダル</source>
        <translation>Soft Pedal</translation>
    </message>
    <message>
        <source>ホールド 2</source>
        <translation>Hold 2</translation>
    </message>
    <message>
        <source>ハーモニック コンテント</source>
        <translation>Harmonic Content</translation>
    </message>
    <message>
        <source>リリース タイム</source>
        <translation>Release Time</translation>
    </message>
    <message>
        <source>アタック タイム</source>
        <translation>Attack Time</translation>
    </message>
    <message>
        <source>ブライトネス</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>ディケイ タイム</source>
        <translation>Decay Time</translation>
    </message>
    <message>
        <source>ビブラート レイト</source>
        <translation>Vibrato Rate</translation>
    </message>
    <message>
        <source>ビブラート デプス</source>
        <translation>Vibrato Depth</translation>
    </message>
    <message>
        <source>ビブラート ディレイ</source>
        <translation>Vibrato Delay</translation>
    </message>
    <message>
        <source>ポルタメント コントロール</source>
        <translation>Portamento Control</translation>
    </message>
    <message>
        <source>リバーブ デプス</source>
        <translation>Reverb Send Level</translation>
    </message>
    <message>
        <source>トレモロ デプス</source>
        <translation>Tremolo Depth</translation>
    </message>
    <message>
        <source>コーラス デプス</source>
        <translation>Chorus Send Level</translation>
    </message>
    <message>
        <source>バリエーション デプス</source>
        <translation>Celeste Depth</translation>
    </message>
    <message>
        <source>フェイザー デプス</source>
        <translation>Phaser Depth</translation>
    </message>
    <message>
        <source>RPN インクリメント</source>
        <translation>Data Increment</translation>
    </message>
    <message>
        <source>RPN デクリメント</source>
        <translation>Data Decrement</translation>
    </message>
    <message>
        <source>NRPN LSB</source>
        <translation>NRPN LSB</translation>
    </message>
    <message>
        <source>NRPN MSB</source>
        <translation>NRPN MSB</translation>
    </message>
    <message>
        <source>RPN LSB</source>
        <translation>RPN LSB</translation>
    </message>
    <message>
        <source>RPN MSB</source>
        <translation>RPN MSB</translation>
    </message>
    <message>
        <source>オール サウンド オフ</source>
        <translation>All Sound Off</translation>
    </message>
    <message>
        <source>リセット オール コントローラー</source>
        <translation>Reset All Controllers</translation>
    </message>
    <message>
        <source>オール ノート オフ</source>
        <translation>All Notes Off</translation>
    </message>
    <message>
        <source>OMNI OFF</source>
        <translation>Omni Mode Off</translation>
    </message>
    <message>
        <source>OMNI ON</source>
        <translation>Omni Mode On</translation>
    </message>
    <message>
        <source>モノ</source>
        <translation>Mono Mode On</translation>
    </message>
    <message>
        <source>ポリ</source>
        <translation>Poly Mode On</translation>
    </message>
</context>
<context>
    <name>xg::EchoText</name>
    <message numerus="yes">
        <source>(%nバイト)</source>
        <translation>
            <numerusform>(%n byte)</numerusform>
            <numerusform>(%n bytes)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>xg::NoteText</name>
    <message>
        <source>C &#x3000;</source>
        <translation>C</translation>
    </message>
    <message>
        <source>C ♯</source>
        <translation>C♯</translation>
    </message>
    <message>
        <source>D &#x3000;</source>
        <translation>D</translation>
    </message>
    <message>
        <source>E ♭</source>
        <translation>E♭</translation>
    </message>
    <message>
        <source>E &#x3000;</source>
        <translation>E</translation>
    </message>
    <message>
        <source>F &#x3000;</source>
        <translation>F</translation>
    </message>
    <message>
        <source>F ♯</source>
        <translation>F♯</translation>
    </message>
    <message>
        <source>G &#x3000;</source>
        <translation>G</translation>
    </message>
    <message>
        <source>A ♭</source>
        <translation>A♭</translation>
    </message>
    <message>
        <source>A &#x3000;</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B ♭</source>
        <translation>B♭</translation>
    </message>
    <message>
        <source>B &#x3000;</source>
        <translation>B</translation>
    </message>
</context>
<context>
    <name>xg::PortError</name>
    <message>
        <source>ALSA シーケンサーも JACK サーバーも見つかりません</source>
        <translation>neither the ALSA sequencer nor a JACK server is there</translation>
    </message>
    <message>
        <source>このプログラムの MIDI クライアントかポートを作れません</source>
        <translation>the program&apos;s MIDI client or ports cannot be made</translation>
    </message>
    <message>
        <source>その番号のデバイスはいまありません</source>
        <translation>no device has that number now</translation>
    </message>
    <message>
        <source>デバイスにつなげません</source>
        <translation>cannot connect to the device</translation>
    </message>
    <message>
        <source>デバイスがなくなりました</source>
        <translation>the device went away</translation>
    </message>
    <message>
        <source>JACK サーバーが止まりました</source>
        <translation>the JACK server has stopped</translation>
    </message>
    <message>
        <source>MIDI システムが時間内に応答しません</source>
        <translation>the MIDI system did not answer in time</translation>
    </message>
    <message>
        <source>受け手が時間内にメッセージを受け取りません</source>
        <translation>the receiver did not take the message in time</translation>
    </message>
    <message>
        <source>MIDI メッセージとして送れないバイト列です</source>
        <translation>the bytes cannot go out as MIDI messages</translation>
    </message>
    <message>
        <source>MIDI システムがメッセージを受け付けません</source>
        <translation>the MIDI system refused the message</translation>
    </message>
    <message>
        <source>デバイスが開いていません</source>
        <translation>the device is not open</translation>
    </message>
</context>
<context>
    <name>xg::SendEvent</name>
    <message>
        <source>MIDI システムがありません (ALSA シーケンサーも JACK サーバーも見つかりません)</source>
        <translation>there is no MIDI system (neither an ALSA sequencer nor a JACK server)</translation>
    </message>
    <message>
        <source>MIDI 出力デバイス「%1」がつながっていません</source>
        <translation>the MIDI output device &quot;%1&quot; is not connected</translation>
    </message>
    <message>
        <source>MIDI 出力デバイス %1 を開けません</source>
        <translation>cannot open MIDI output device %1</translation>
    </message>
    <message>
        <source>MIDI 出力デバイス %1 に送れません</source>
        <translation>cannot send to MIDI output device %1</translation>
    </message>
    <message>
        <source>MIDI システムがありません</source>
        <translation>No MIDI system</translation>
    </message>
    <message>
        <source>出力先: %1</source>
        <translation>Output: %1</translation>
    </message>
    <message>
        <source>出力先: %1: つながっていません</source>
        <translation>Output: %1: not connected</translation>
    </message>
    <message>
        <source>出力先: %1 → %2</source>
        <translation>Output: %1 → %2</translation>
    </message>
    <message>
        <source>出力先: デバイス %1: つながっていません</source>
        <translation>Output: device %1: not connected</translation>
    </message>
    <message numerus="yes">
        <source>ケーブル待ち: %n バイト</source>
        <translation>
            <numerusform>Waiting for the cable: %n byte</numerusform>
            <numerusform>Waiting for the cable: %n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>送信しました: %n バイト (MIDI Mapper に何もつながっていないので、どこにも届きません)</source>
        <translation>
            <numerusform>Sent: %n byte (nothing is connected to the MIDI Mapper, so it reached no one)</numerusform>
            <numerusform>Sent: %n bytes (nothing is connected to the MIDI Mapper, so they reached no one)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>送信しました: %n バイト</source>
        <translation>
            <numerusform>Sent: %n byte</numerusform>
            <numerusform>Sent: %n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>送信できません: %1</source>
        <translation>Not sent: %1</translation>
    </message>
    <message numerus="yes">
        <source>新しい表示に置き換えられました: %n バイト</source>
        <translation>
            <numerusform>Replaced by a newer display message: %n byte</numerusform>
            <numerusform>Replaced by a newer display message: %n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>ケーブル待ち</source>
        <translation>Waiting for the cable</translation>
    </message>
    <message>
        <source>送信しました (受け手なし)</source>
        <translation>Sent (reached no one)</translation>
    </message>
    <message>
        <source>新しい表示に置き換えられました</source>
        <translation>Replaced by a newer display message</translation>
    </message>
    <message>
        <source>送信しました</source>
        <translation>Sent</translation>
    </message>
</context>
</TS>
