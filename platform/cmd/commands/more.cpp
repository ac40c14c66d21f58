// MORE: copies standard input to the screen a screenful (23 lines) at a
// time, counting the rows that wrapped lines and tabs take, and waits for
// a key at "-- More --" after each screenful.
#include <string>

#include "platform/cmd/commands/commands.h"
#include "platform/cmd/messages.h"

namespace cmd {

namespace {

constexpr int kScreenLines = 23;
constexpr int kWidth = 80;

class MorePager {
public:
    explicit MorePager(Context& ctx) : m_ctx(ctx), m_paging(ctx.out.is_console()) {}

    // Writes one input line; false when the user asked to stop (Ctrl-C).
    bool line(const std::string& text) {
        std::string chunk;
        for (char c : text) {
            chunk.push_back(c);
            m_column = c == '\t' ? (m_column / 8 + 1) * 8 : m_column + 1;
            if (m_column >= kWidth) {
                m_ctx.out.write(chunk);
                chunk.clear();
                m_column = 0;
                if (!row_done()) return false;
            }
        }
        chunk += "\r\n";
        m_ctx.out.write(chunk);
        m_column = 0;
        return row_done();
    }

private:
    bool row_done() {
        if (++m_rows < kScreenLines || !m_paging) return true;
        m_rows = 0;
        m_ctx.out.write("\r");
        m_ctx.out.write(msg::kMorePrompt);
        const std::string key = m_ctx.wait_key();
        m_ctx.out.line();
        if (key.empty()) m_paging = false;  // the input has ended: no one to wait for
        return key != "\x03";
    }

    Context& m_ctx;
    bool m_paging;
    int m_rows = 0;
    int m_column = 0;
};

}  // namespace

Status cmd_more(Context& ctx, const Invocation&) {
    ctx.out.line();
    MorePager pager(ctx);
    while (std::optional<std::string> line = ctx.in.read_line())
        if (!pager.line(*line)) break;
    return Status::Done;
}

}  // namespace cmd
