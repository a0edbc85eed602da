/*
 * Hands work to the thread that owns a sheet and waits for it. A job rides on a timer of the
 * sheet's window; its callback runs the work and keeps an exception for the waiting thread to
 * rethrow. whenIdle waits for the job to end, whereas act waits until it has started and the
 * message loop is idle again, so an action may leave a modal dialog open.
 */
#include "tests/pages/harness/waiting.h"

#include "tests/eventually.h"

#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>

namespace ui {
namespace {

/// Rewriting a flash sector takes some 18,000 device requests, which a loaded machine needs over a minute for.
constexpr std::chrono::minutes timeOut(4);
constexpr std::chrono::milliseconds pollInterval(2);

struct Job {
    std::function<void()> work;
    std::exception_ptr failure;
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
};

void CALLBACK runJob(HWND sheet, UINT, UINT_PTR timer, DWORD)
{
    // Stopped before the work starts, because a dialog opened by the work dispatches timers too
    // and would run this job again.
    KillTimer(sheet, timer);
    // The timer's id is the address of the share that schedule allocated. Owning it here keeps the
    // job alive even after act has returned.
    const std::unique_ptr<std::shared_ptr<Job>> share(reinterpret_cast<std::shared_ptr<Job>*>(timer));
    Job& job = **share;
    job.started = true;
    try {
        job.work();
    } catch (...) {
        job.failure = std::current_exception();
    }
    job.finished = true;
}

/// Every message loop dispatches timers, and only when it has no other message.
std::shared_ptr<Job> schedule(HWND sheet, std::function<void()> work)
{
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    SetTimer(sheet, reinterpret_cast<UINT_PTR>(new std::shared_ptr(job)), USER_TIMER_MINIMUM, runJob);
    return job;
}

void await(HWND sheet, const std::atomic<bool>& flag)
{
    // A closed sheet ends the wait as well, since an action may be the very one that closes it.
    if (!eventually([&] { return flag || !IsWindow(sheet); }))
        fail(L"the sheet does not respond");
}

HWND sheetOf(HWND window)
{
    if (!IsWindow(window))
        fail(L"the window is closed");
    // Jobs hang on the sheet and not on the dialog in front of it, which the action may destroy.
    return GetAncestor(window, GA_ROOTOWNER);
}

} // namespace

bool eventually(const std::function<bool()>& condition)
{
    return ::eventually(condition, timeOut, pollInterval);
}

void whenIdle(HWND window, const std::function<void()>& job)
{
    HWND sheet = sheetOf(window);
    const auto scheduled = schedule(sheet, job);
    await(sheet, scheduled->finished);
    if (scheduled->failure)
        std::rethrow_exception(scheduled->failure);
}

void act(HWND window, std::function<void()> action)
{
    HWND sheet = sheetOf(window);
    const auto scheduled = schedule(sheet, std::move(action));
    await(sheet, scheduled->started);
    // This empty job can run only when the action has returned or waits in a message loop of its
    // own, with the messages it posted already handled.
    await(sheet, schedule(sheet, [] {})->finished);
    // An unfinished action may still write its failure, so finished is tested first.
    if (scheduled->finished && scheduled->failure)
        std::rethrow_exception(scheduled->failure);
}

void fail(const std::wstring& reason)
{
    throw std::runtime_error(std::string(reason.begin(), reason.end()));
}

} // namespace ui
