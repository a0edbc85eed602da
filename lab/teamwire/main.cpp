// teamwire: the teaming driver in a Linux process, on real frames.
#include "event_texts.h"
#include "lab/ndis/thread_scheduler.h"
#include "lab/teamwire/options.h"
#include "lab/teamwire/tap_protocol.h"
#include "lab/teamwire/wire_member.h"

#include <csignal>
#include <cstdio>
#include <list>

namespace teamwire {
namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr char16_t teamName[] = u"{teamwire}";

/// The message's first line.
std::string describe(const lab::LogEntry& entry)
{
    char text[32];
    std::snprintf(text, sizeof text, "MessageId=0x%04X", entry.id & UINT16_MAX);
    const std::string_view table = eventTexts;
    const size_t start = table.find("%r", table.find(text)) + 2;

    std::snprintf(text, sizeof text, "0x%08X ", entry.id);
    return text + std::string(table.substr(start, table.find('\n', start) - start));
}

/// Standard output: "ready" comes first, so what the driver logs before that is held back.
class Journal {
public:
    void add(const std::string& line)
    {
        const std::lock_guard guard(m_mutex);
        m_pending += line + '\n';
        if (m_open)
            flush();
    }

    void open(const std::string& heading)
    {
        const std::lock_guard guard(m_mutex);
        m_open = true;
        m_pending.insert(0, heading);
        flush();
    }

private:
    void flush()
    {
        std::fputs(m_pending.c_str(), stdout);
        std::fflush(stdout);
        m_pending.clear();
    }

    std::mutex m_mutex;
    std::string m_pending;
    bool m_open = false;
};

class Team {
public:
    Team(const Options& options, Journal& journal)
    {
        m_host.onLog = [&journal](const lab::LogEntry& entry) { journal.add(describe(entry)); };
        m_host.writeTeam(teamName, options.teamValues);
        for (const VirtualOption& option : options.virtuals) {
            const lab::Text name = widen("\\Device\\" + option.name);
            m_host.listVirtual(teamName, name);
            m_host.installVirtual(name, option.vlanId,
                                  m_taps.emplace_back(m_host.ndis().virtualAdapter(name), option.name));
        }
        for (const std::string& interface : options.members)
            m_members.emplace_back(m_scheduler, interface);
    }

    ~Team() { m_host.ndis().unload(); }

    /// False when the driver has not formed the team.
    bool start()
    {
        if (m_host.load() != lab::statusSuccess)
            return false;
        for (WireMember& member : m_members)
            m_host.bind(member.adapter(), teamName, true);
        return m_taps.front().isRunning();
    }

private:
    lab::ThreadScheduler m_scheduler;
    lab::NativeHost m_host{m_scheduler, lab::Checking::On};
    std::list<TapProtocol> m_taps;
    std::list<WireMember> m_members;
};

void run(const Options& options)
{
    // Before any thread exists, so that they all leave these signals to this one.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGTERM);
    sigaddset(&endings, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    Journal journal;
    Team team(options, journal);
    const bool formed = team.start();
    journal.open(formed ? "ready\n" : "");
    if (!formed)
        throw std::runtime_error("the driver did not form the team");

    int signal = 0;
    sigwait(&endings, &signal);
}

} // namespace
} // namespace teamwire

int main(int argc, char** argv)
{
    using namespace teamwire;
    try {
        run(parseOptions({argv + 1, argv + argc}));
        return 0;
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "teamwire: %s\n%s\n", error.what(), usage);
        return exitUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "teamwire: %s\n", error.what());
        return exitFailure;
    }
}
