// SPDX-License-Identifier: GPL-3.0-or-later
// The receiver of scripts/bench-animation --alsa (not a test): a sequencer
// client with one port that anyone may send to, on which the sequencer
// stamps every event with the real time of a queue of this client's own as
// the event reaches the port. aseqdump prints no times, and a time taken
// when this program gets round to reading an event would add its own
// wake-up to every figure.
//
//   alsa_stamp_receiver NAME
//
// The client and its port are called NAME. Prints, for every system
// exclusive message, one line "MICROSECONDS: HEX BYTES", the queue's time,
// until it is interrupted (SIGINT or SIGTERM).

#include <alsa/asoundlib.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <poll.h>
#include <vector>

namespace {

volatile std::sig_atomic_t stopping = 0;

void Stop(int) {
    stopping = 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: alsa_stamp_receiver NAME\n");
        return 2;
    }
    const char* name = argv[1];
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
        std::fprintf(stderr, "alsa_stamp_receiver: no ALSA sequencer\n");
        return 1;
    }
    snd_seq_set_client_name(seq, name);
    const int queue = snd_seq_alloc_named_queue(seq, name);
    snd_seq_port_info_t* port = nullptr;
    snd_seq_port_info_alloca(&port);
    snd_seq_port_info_set_name(port, name);
    snd_seq_port_info_set_capability(port, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
    snd_seq_port_info_set_type(port,
                               SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    snd_seq_port_info_set_timestamping(port, 1);
    snd_seq_port_info_set_timestamp_real(port, 1);
    snd_seq_port_info_set_timestamp_queue(port, queue);
    if (queue < 0 || snd_seq_create_port(seq, port) < 0 ||
        snd_seq_start_queue(seq, queue, nullptr) < 0 || snd_seq_drain_output(seq) < 0) {
        std::fprintf(stderr, "alsa_stamp_receiver: cannot set up the port and its queue\n");
        return 1;
    }
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);

    std::vector<pollfd> fds(static_cast<std::size_t>(snd_seq_poll_descriptors_count(seq, POLLIN)));
    snd_seq_poll_descriptors(seq, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
    while (!stopping) {
        if (poll(fds.data(), fds.size(), 100) <= 0) {
            continue;
        }
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq, &event) >= 0 && event) {
            if (event->type != SND_SEQ_EVENT_SYSEX) {
                continue;
            }
            const snd_seq_real_time_t& at = event->time.time;
            const long long us = static_cast<long long>(at.tv_sec) * 1'000'000 + at.tv_nsec / 1000;
            std::printf("%lld:", us);
            const auto* bytes = static_cast<const std::uint8_t*>(event->data.ext.ptr);
            for (unsigned i = 0; i < event->data.ext.len; ++i) {
                std::printf(" %02x", bytes[i]);
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    snd_seq_close(seq);
    return 0;
}
