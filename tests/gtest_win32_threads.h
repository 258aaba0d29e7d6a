// Included first in every file of the Windows build of the reader's unit
// tests (check_windows.sh), with GTEST_HAS_NOTIFICATION_ set: GoogleTest's
// Notification is built on std::mutex, which mingw-w64's win32 thread
// flavour, the one the programs are built with, lacks. This is the same
// Notification on a Windows event. GoogleTest uses it only for threads of
// its own tests; the reader's tests start none.
#ifndef TESTS_GTEST_WIN32_THREADS_H
#define TESTS_GTEST_WIN32_THREADS_H

#include <windows.h>

namespace testing {
namespace internal {

class Notification {
public:
    Notification() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event_); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    void Notify() { SetEvent(event_); }
    void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

}  // namespace internal
}  // namespace testing

#endif
