// palvane-sim.exe of the win32 build, the runner's name for users, in front
// of orbiter.exe beside it: the stand-in simulator itself. A module built for
// the simulator imports the host's API from a module named orbiter.exe, and
// Windows binds that import to the running host only when the process's
// executable has that name; so the host runs as orbiter.exe, and this
// launcher hands it the same command line and standard handles and returns
// its exit code. The host runs in a job that ends with the launcher, so a
// time limit that ends the launcher ends the run.
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

static void inherit(DWORD which, HANDLE *to)
{
    HANDLE h = GetStdHandle(which);
    if (h && h != INVALID_HANDLE_VALUE)
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    *to = h;
}

static const wchar_t kHost[] = L"orbiter.exe";

int main(void)
{
    wchar_t host[MAX_PATH];
    DWORD n = GetModuleFileNameW(NULL, host, MAX_PATH);
    wchar_t *name = n && n < MAX_PATH ? wcsrchr(host, L'\\') : NULL;
    if (!name || (size_t)(name + 1 - host) + sizeof kHost / sizeof kHost[0] > MAX_PATH) {
        fprintf(stderr, "palvane-sim: cannot tell the folder of this program\n");
        return 2;
    }
    wcscpy(name + 1, kHost);

    HANDLE job = CreateJobObjectW(NULL, NULL);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {0};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job)
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW start = {0};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    inherit(STD_INPUT_HANDLE, &start.hStdInput);
    inherit(STD_OUTPUT_HANDLE, &start.hStdOutput);
    inherit(STD_ERROR_HANDLE, &start.hStdError);
    PROCESS_INFORMATION run;
    if (!CreateProcessW(host, GetCommandLineW(), NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL,
                        &start, &run)) {
        fprintf(stderr, "palvane-sim: cannot start %ls (error %lu)\n", host, GetLastError());
        return 2;
    }
    if (job)
        AssignProcessToJobObject(job, run.hProcess);
    // Ctrl+C reaches the host too, which decides how a run ends.
    SetConsoleCtrlHandler(NULL, TRUE);
    ResumeThread(run.hThread);
    WaitForSingleObject(run.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(run.hProcess, &code);
    return (int)code;
}
