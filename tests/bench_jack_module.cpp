// SPDX-License-Identifier: GPL-3.0-or-later
// The module of scripts/bench-animation (not a test; CTest does not run
// it): a JACK client with a MIDI input, "input", that passes every event on
// to its output, "thru", at the same frame of the same cycle, and notes
// what came in and when, until it is told to stop (SIGINT or SIGTERM). It
// then prints, one line each, every cycle of the server and every event:
//
//   cycle FRAME_TIME MICROSECONDS
//   FRAME_TIME: HEX BYTES
//
// A cycle's FRAME_TIME is the server's frame time of its first frame
// (jack_last_frame_time), MICROSECONDS when its process callback ran on the
// server's clock; an event's FRAME_TIME is the server's frame time of its
// place in the cycle. A receiver that counts the frames of the cycles it
// ran instead (jack_midi_dump -a, connected to "thru") falls behind the
// server's frame time by every cycle it missed; and the server's frame
// time itself may fall behind its clock when its cycles run late. The
// benchmark reads this log to tell the three apart. "ready" goes to
// standard error once the first cycle is noted.
//
//   bench_jack_module CLIENT_NAME

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

struct Cycle {
    jack_nframes_t frame;
    jack_time_t microseconds;
};

struct Event {
    jack_nframes_t frame;
    std::uint32_t length; // of the bytes kept, at most kEventBytes
    std::uint8_t bytes[64];
};
constexpr std::size_t kEventBytes = sizeof(Event::bytes);

// About ten minutes of cycles of 64 frames at 48 kHz, and many more events
// than an animation of 256 frames sends; noted without allocating in the
// callback, and what comes beyond is not noted.
constexpr std::size_t kCycles = std::size_t{1} << 19;
constexpr std::size_t kEvents = std::size_t{1} << 12;

jack_client_t* client = nullptr;
jack_port_t* input = nullptr;
jack_port_t* thru = nullptr;
std::vector<Cycle> cycles(kCycles);
std::vector<Event> events(kEvents);
std::atomic<std::size_t> cyclesNoted{0};
std::atomic<std::size_t> eventsNoted{0};
std::atomic<bool> overflow{false};
volatile std::sig_atomic_t stopping = 0;

int Process(jack_nframes_t frames, void*) {
    const jack_nframes_t start = jack_last_frame_time(client);
    const std::size_t cycle = cyclesNoted.load(std::memory_order_relaxed);
    if (cycle < kCycles) {
        cycles[cycle] = {start, jack_get_time()};
        cyclesNoted.store(cycle + 1, std::memory_order_release);
    } else {
        overflow = true;
    }
    void* in = jack_port_get_buffer(input, frames);
    void* out = jack_port_get_buffer(thru, frames);
    jack_midi_clear_buffer(out);
    const jack_nframes_t count = jack_midi_get_event_count(in);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, in, i) != 0) {
            continue;
        }
        jack_midi_event_write(out, event.time, event.buffer, event.size);
        const std::size_t noted = eventsNoted.load(std::memory_order_relaxed);
        if (noted < kEvents) {
            Event& kept = events[noted];
            kept.frame = start + event.time;
            kept.length = static_cast<std::uint32_t>(std::min(event.size, kEventBytes));
            std::copy_n(event.buffer, kept.length, kept.bytes);
            eventsNoted.store(noted + 1, std::memory_order_release);
        } else {
            overflow = true;
        }
    }
    return 0;
}

void Stop(int) {
    stopping = 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: bench_jack_module CLIENT_NAME\n", stderr);
        return 2;
    }
    client = jack_client_open(argv[1], JackNoStartServer, nullptr);
    if (!client) {
        std::fputs("bench_jack_module: no JACK server\n", stderr);
        return 1;
    }
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    input = jack_port_register(client, "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    thru = jack_port_register(client, "thru", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!input || !thru || jack_set_process_callback(client, Process, nullptr) != 0 ||
        jack_activate(client) != 0) {
        std::fputs("bench_jack_module: cannot set up the client\n", stderr);
        jack_client_close(client);
        return 1;
    }
    // Ready once the first cycle is noted: whatever is played from then on
    // is covered.
    while (!stopping && cyclesNoted.load(std::memory_order_acquire) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fputs("ready\n", stderr);
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    jack_deactivate(client);
    const std::size_t cycleCount = cyclesNoted.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < cycleCount; ++i) {
        std::printf("cycle %u %llu\n", cycles[i].frame,
                    static_cast<unsigned long long>(cycles[i].microseconds));
    }
    const std::size_t eventCount = eventsNoted.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < eventCount; ++i) {
        std::printf("%u:", events[i].frame);
        for (std::uint32_t b = 0; b < events[i].length; ++b) {
            std::printf(" %02x", events[i].bytes[b]);
        }
        std::printf("\n");
    }
    jack_client_close(client);
    if (overflow) {
        std::fputs("bench_jack_module: more than it could note\n", stderr);
        return 1;
    }
    return 0;
}
