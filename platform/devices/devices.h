// The speaker, the printer PRN and the BIOS readings.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qt {

struct Tone {
    double frequency = 0;  // hertz
    double ticks = 0;      // clock ticks of 1/18.2 second
};

class Speaker {
public:
    virtual ~Speaker() = default;
    // Plays a tone; the caller waits out its duration on the clock.
    virtual void tone(const Tone& tone) = 0;
};

enum class SoundOutput { Audio, Bell, Off };

// The audio output connects to the sound server of the login ($PULSE_SERVER
// or the one in $XDG_RUNTIME_DIR) at the first tone, never starts one and
// leaves nothing behind; without one it falls back to the bell.
std::unique_ptr<Speaker> make_speaker(SoundOutput output);
// The audio speaker loads the sound server's client library at the first
// tone. The same load: "" when the library and its functions are there,
// else what is missing (the tones then go to the terminal bell).
inline constexpr const char* kPulseLibrary = "libpulse-simple.so.0";
std::string audio_library_problem();

// Keeps every tone, for the tests.
class RecordingSpeaker : public Speaker {
public:
    void tone(const Tone& tone) override { tones.push_back(tone); }
    std::vector<Tone> tones;
};

// PRN: a line sink with the status byte of the first parallel port.
class Printer {
public:
    virtual ~Printer() = default;
    // DFh when ready; otherwise the bits of the fault.
    virtual int status() = 0;
    // Prints text (CP437 bytes); a line end follows when newline is set.
    // Raises 27 out of paper, 25 device fault, 24 time-out, 68 unavailable.
    virtual void print(const std::string& text, bool newline) = 0;
    // Ends a printout: whatever the backend still holds is written out or
    // handed on, and a failure raises its fault as print() does. A printout
    // counts as done only once this has returned.
    virtual void end_job() {}
};

constexpr int kLptReady = 0xDF;

// Appends to a host file (default PRN.TXT in the data root); always ready. A
// printout that fails half way (a full disk) is cut off the file again, so
// that the file is as it was before the job.
std::unique_ptr<Printer> make_file_printer(const std::string& host_path);

enum class PrinterFault { None, OutOfPaper, DeviceFault, Timeout, Unavailable };

// The printer of the tests: faults are scripted for the coming prints.
class ScriptedPrinter : public Printer {
public:
    int status() override;
    void print(const std::string& text, bool newline) override;
    void end_job() override { ++jobs_ended; }
    // The fault that the print after `after_prints` more prints raises.
    void fail_after(int after_prints, PrinterFault fault);
    void set_fault(PrinterFault fault) { m_fault = fault; m_after = 0; }
    // Whole lines printed so far; text printed without a line end is kept
    // in `pending` until one comes.
    std::vector<std::string> lines;
    std::string pending;
    std::string raw;  // everything sent, line ends as "\r\n"
    int jobs_ended = 0;

private:
    PrinterFault m_fault = PrinterFault::None;
    int m_after = -1;
};

enum class MachineClass { AT, PC };

class Bios {
public:
    explicit Bios(MachineClass machine_class) : m_class(machine_class) {}
    // The model byte at F000:FFFE: FCh for the AT class.
    int model_byte() const { return m_class == MachineClass::AT ? 0xFC : 0xFE; }
    // Keyboard flags at 0040:0017 (Caps 40h, Num 20h, Scroll 10h).
    int keyboard_flags() const;
    // Whether the lock states can change without a key reaching the
    // program: on the Linux console, where the lock keys send nothing.
    bool keyboard_flags_change_unseen() const;
    // CMOS register 0Eh bit 7 clear: the clock chip's battery is good.
    bool cmos_battery_ok() const;
    void set_machine_class(MachineClass c) { m_class = c; }
    // Tests set these; -1 means read the host.
    int forced_keyboard_flags = -1;
    int forced_battery_ok = -1;

private:
    MachineClass m_class;
    mutable int m_console_leds = -1;  // -1 not yet asked, 0 no, 1 yes
};

}  // namespace qt
