// Speaker outputs, printers and BIOS readings.
#include "platform/devices/devices.h"

#include <fcntl.h>
#include <signal.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fstream>
#include <vector>

#include "platform/devices/error.h"
#include "platform/devices/host_library.h"
#include "platform/devices/system_file.h"

#ifdef QUINTREL_HAVE_PULSE
#include <pulse/error.h>
#include <pulse/simple.h>
#endif

namespace qt {

namespace {

class BellSpeaker : public Speaker {
public:
    void tone(const Tone& t) override {
        if (t.frequency < 37 || t.ticks <= 0) return;
        // The bell goes to the terminal, which stdout may not be.
        int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return;
        ssize_t ignored = ::write(fd, "\a", 1);
        (void)ignored;
        ::close(fd);
    }
};

class SilentSpeaker : public Speaker {
public:
    void tone(const Tone&) override {}
};

#ifdef QUINTREL_HAVE_PULSE
// The sound server of this login, named without asking the library to find
// one: $PULSE_SERVER, else the socket in $XDG_RUNTIME_DIR. The library's own
// search makes a runtime directory (/tmp/pulse-XXXX when XDG_RUNTIME_DIR is
// not set, as over ssh, in cron or CI) and may start a server; a program
// that only wants to beep does neither. Empty: there is none to ask.
std::string sound_server() {
    const char* named = std::getenv("PULSE_SERVER");
    if (named && *named) return named;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime != '/') return {};
    const std::string socket = std::string(runtime) + "/pulse/native";
    struct stat st {};
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
    return "unix:" + socket;
}

// The functions of the sound server's simple client library, loaded at
// the first tone of the run.
struct PulseLibrary {
    PulseLibrary() : library(kPulseLibrary) {
        library.find(new_stream, "pa_simple_new");
        library.find(write_stream, "pa_simple_write");
        library.find(free_stream, "pa_simple_free");
    }
    bool ready() const { return library.loaded() && library.problem().empty(); }
    static const PulseLibrary& get() {
        static const PulseLibrary loaded;
        return loaded;
    }
    HostLibrary library;
    decltype(&pa_simple_new) new_stream = nullptr;
    decltype(&pa_simple_write) write_stream = nullptr;
    decltype(&pa_simple_free) free_stream = nullptr;
};

// The square-wave tones through the sound server, connected at the first
// tone (a run that sounds nothing never connects, nor loads the library);
// without a server or the library the tones go to the terminal bell.
class AudioSpeaker : public Speaker {
public:
    ~AudioSpeaker() override {
        if (m_stream) PulseLibrary::get().free_stream(m_stream);
    }
    void tone(const Tone& t) override {
        if (t.ticks <= 0) return;
        if (!m_tried) connect();
        if (!m_stream) {
            m_bell.tone(t);
            return;
        }
        std::size_t samples = static_cast<std::size_t>(t.ticks / 18.2 * kRate);
        std::vector<std::int16_t> wave(samples, 0);
        if (t.frequency >= 37) {
            double half_period = kRate / t.frequency / 2.0;
            for (std::size_t i = 0; i < samples; ++i)
                wave[i] = (static_cast<long>(i / half_period) % 2) ? -6000 : 6000;
        }
        int error = 0;
        PulseLibrary::get().write_stream(m_stream, wave.data(), wave.size() * sizeof(std::int16_t), &error);
    }

private:
    void connect() {
        m_tried = true;
        const std::string server = sound_server();
        if (server.empty()) return;
        const PulseLibrary& pulse = PulseLibrary::get();
        if (!pulse.ready()) return;
        pa_sample_spec sample{};
        sample.format = PA_SAMPLE_S16LE;
        sample.rate = kRate;
        sample.channels = 1;
        int error = 0;
        // A named server is connected to as it is: the library starts none.
        m_stream = pulse.new_stream(server.c_str(), "quintrel", PA_STREAM_PLAYBACK, nullptr, "speaker", &sample, nullptr,
                                     nullptr, &error);
    }

    static constexpr int kRate = 22050;
    bool m_tried = false;
    pa_simple* m_stream = nullptr;
    BellSpeaker m_bell;
};
#endif

// A write past the file size limit would end the whole program with
// SIGXFSZ; while the printer writes, it is ignored, so the write fails with
// EFBIG and is the printer's fault like any other failed write.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &m_saved);
    }
    ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &m_saved, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_saved {};
};

class FilePrinter : public Printer {
public:
    explicit FilePrinter(std::string path) : m_path(std::move(path)) {}
    int status() override { return kLptReady; }
    void print(const std::string& text, bool newline) override {
        FileSizeSignalIgnored no_signal;
        if (m_job_start < 0) m_job_start = file_size();
        create_system_file(m_path);  // PRN.TXT is for its owner only
        std::ofstream out(m_path, std::ios::binary | std::ios::app);
        if (!out) fail(err::kDeviceUnavailable);
        out << text;
        if (newline) out << "\r\n";
        // The stream holds the text until it is flushed: a full disk, a
        // file size limit or a device that refuses the bytes shows only
        // there, and a line that never reached the file is not printed.
        out.close();
        if (out.fail()) fail(err::kDeviceFault);
    }
    void end_job() override { m_job_start = -1; }

private:
    off_t file_size() const {
        struct stat st {};
        return ::stat(m_path.c_str(), &st) == 0 ? st.st_size : 0;
    }
    // A printout that fails half way is taken back whole: the file is cut
    // to its length before the job, so that a retry does not follow half a
    // copy. A regular file only: a device or a pipe named as the printer
    // keeps what it took.
    [[noreturn]] void fail(int error) {
        struct stat st {};
        if (m_job_start >= 0 && ::stat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size > m_job_start)
            static_cast<void>(::truncate(m_path.c_str(), m_job_start));
        m_job_start = -1;
        raise_error(error, m_path);
    }

    std::string m_path;
    off_t m_job_start = -1;  // the file's length when the job's first line came
};

int fault_error(PrinterFault fault) {
    switch (fault) {
    case PrinterFault::OutOfPaper: return err::kOutOfPaper;
    case PrinterFault::DeviceFault: return err::kDeviceFault;
    case PrinterFault::Timeout: return err::kDeviceTimeout;
    case PrinterFault::Unavailable: return err::kDeviceUnavailable;
    case PrinterFault::None: break;
    }
    return 0;
}

}  // namespace

std::string audio_library_problem() {
#ifdef QUINTREL_HAVE_PULSE
    const PulseLibrary& pulse = PulseLibrary::get();
    return pulse.ready() ? std::string{} : pulse.library.problem();
#else
    return "built without the sound server's client";
#endif
}

std::unique_ptr<Speaker> make_speaker(SoundOutput output) {
    switch (output) {
    case SoundOutput::Off: return std::make_unique<SilentSpeaker>();
    case SoundOutput::Bell: return std::make_unique<BellSpeaker>();
    case SoundOutput::Audio:
#ifdef QUINTREL_HAVE_PULSE
        return std::make_unique<AudioSpeaker>();
#else
        return std::make_unique<BellSpeaker>();
#endif
    }
    return std::make_unique<SilentSpeaker>();
}

std::unique_ptr<Printer> make_file_printer(const std::string& host_path) {
    return std::make_unique<FilePrinter>(host_path);
}

int ScriptedPrinter::status() {
    if (m_after != 0) return kLptReady;
    switch (m_fault) {
    case PrinterFault::None: return kLptReady;
    case PrinterFault::OutOfPaper: return 0x37;   // paper out, not busy... selected
    case PrinterFault::DeviceFault: return 0x57;  // error bit low
    case PrinterFault::Timeout: return 0x01;
    case PrinterFault::Unavailable: return 0x00;
    }
    return kLptReady;
}

void ScriptedPrinter::fail_after(int after_prints, PrinterFault fault) {
    m_fault = fault;
    m_after = after_prints;
}

void ScriptedPrinter::print(const std::string& text, bool newline) {
    if (m_fault != PrinterFault::None) {
        if (m_after == 0) raise_error(fault_error(m_fault), "printer");
        if (m_after > 0) --m_after;
    }
    raw += text;
    pending += text;
    if (newline) {
        raw += "\r\n";
        lines.push_back(pending);
        pending.clear();
    }
}

int Bios::keyboard_flags() const {
    if (forced_keyboard_flags >= 0) return forced_keyboard_flags;
    int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 0;
    char leds = 0;
    int flags = 0;
    if (::ioctl(fd, KDGKBLED, &leds) == 0) {
        if (leds & K_SCROLLLOCK) flags |= 0x10;
        if (leds & K_NUMLOCK) flags |= 0x20;
        if (leds & K_CAPSLOCK) flags |= 0x40;
    }
    ::close(fd);
    return flags;
}

bool Bios::keyboard_flags_change_unseen() const {
    if (forced_keyboard_flags >= 0) return false;
    if (m_console_leds < 0) {
        int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
        char leds = 0;
        m_console_leds = fd >= 0 && ::ioctl(fd, KDGKBLED, &leds) == 0 ? 1 : 0;
        if (fd >= 0) ::close(fd);
    }
    return m_console_leds == 1;
}

bool Bios::cmos_battery_ok() const {
    if (forced_battery_ok >= 0) return forced_battery_ok != 0;
    std::ifstream in("/proc/driver/rtc");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("batt_status", 0) == 0) return line.find("okay") != std::string::npos;
    }
    return true;
}

}  // namespace qt
