// qtcmd's plain output to a file, as "qtcmd /C ... > file 2>&1" has it:
// converted in runs and written in blocks, the same bytes as converting
// one byte at a time, wherever the blocks end, with errors in their place.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codec/cp437.h"

namespace {

namespace fs = std::filesystem;

class PlainOutput : public ::testing::Test {
protected:
    std::string root;

    PlainOutput() {
        char pattern[] = "/tmp/qt-plain-XXXXXX";
        root = ::mkdtemp(pattern);
        fs::create_directories(root + "/drives/C");
    }
    ~PlainOutput() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(root + "/drives/C/" + name, std::ios::binary) << bytes;
    }

    // Runs one line with standard output and errors appended to a file
    // that already holds before; what the file holds afterwards.
    std::string run(const std::string& line, const std::string& before = {}) {
        const std::string binary = std::string(QUINTREL_BIN_DIR) + "/qtcmd";
        const std::string out = root + "/out.txt";
        std::ofstream(out, std::ios::binary) << before;
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_APPEND);
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, 0);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::setenv("QUINTREL_ROOT", root.c_str(), 1);
            ::setenv("HOME", root.c_str(), 1);
            for (const char* v : {"QUINTREL_SESSION", "QUINTREL_SESSION_OWNER", "QUINTREL_TERMIOS"}) ::unsetenv(v);
            ::execl(binary.c_str(), binary.c_str(), "/C", line.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        std::ifstream file(out, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

// The plain form of CP437 text one byte at a time (no tabs in it).
std::string plain_bytewise(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x20 && c < 0x7f) || c == '\n')
            out.push_back(static_cast<char>(c));
        else if (c == '\r')
            out += i + 1 < text.size() && text[i + 1] == '\n' ? "" : "\r";
        else if (c != '\a' && c != '\b')
            qt::cp437::append_utf8(out, qt::cp437::to_unicode(c));
    }
    return out;
}

TEST_F(PlainOutput, EveryByteComesOutAsConvertedAloneWhereverTheBlocksEnd) {
    // Every byte value at every place within sixteen bytes, runs of
    // glyphs and of ASCII across the 64 KiB blocks TYPE reads, a CR LF
    // with the block's end between them and a CR alone at a block's end.
    const std::size_t block = 64 * 1024;
    std::string text;
    for (std::size_t shift = 0; text.size() < 3 * block; ++shift) {
        text += std::string(shift % 17, 'a');
        for (int c = 0; c < 256; ++c)
            if (c != '\t' && c != 0x1a) text.push_back(static_cast<char>(c));
        text += std::string(shift % 5, '\xb2');
    }
    text.replace(block - 1, 2, "\r\n");
    text.replace(2 * block - 1, 2, "\rz");
    write("BYTES.TXT", text + "\x1a" "after the end");
    EXPECT_EQ(run("TYPE C:\\BYTES.TXT"), plain_bytewise(text));
}

TEST_F(PlainOutput, AnErrorKeepsItsPlaceBetweenLongOutputsAppendedToAFile) {
    std::string text, lines;
    for (int i = 0; i < 2000; ++i) {
        text += "line " + std::to_string(i) + (i % 2 ? " found" : "") + "\r\n";
        if (i % 2) lines += "line " + std::to_string(i) + " found\n";
    }
    write("BIG.TXT", text);
    const std::string before = "earlier";  // an odd length: blocks start within a page
    EXPECT_EQ(run("FIND \"found\" C:\\BIG.TXT C:\\NONE.TXT C:\\BIG.TXT", before),
              before + "\n---------- C:\\BIG.TXT\n" + lines + "FIND: File not found C:\\NONE.TXT\n" +
                  "\n---------- C:\\BIG.TXT\n" + lines);
}

}  // namespace
