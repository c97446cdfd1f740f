// The operating system's services the layer needs, apart from any window
// toolkit: files, the program's path and the user's data folder, starting
// the program anew, handing an address to the desktop, describing the system
// for a bug report, and the faults the system reports as fatal. One
// implementation per operating system (posix.cpp, windows.cpp, web.cpp), so
// that a toolkit backend holds only its toolkit.
#pragma once

#include <cstdio>
#include <thread>

#include "toolkit/Types.h"

namespace os {

// The process's first word to the system, before anything is loaded: on
// Windows, libraries come from the system folder only.
void Start();
String ProgramPath();                     // the running executable
// Files by the system's own path; OpenFile takes fopen's modes.
std::FILE* OpenFile(const String& path, const char* mode);
void RemoveFile(const String& path);
void MakeFolder(const String& path);      // and the folders above it
String DataFolder(const String& programName);  // the user's, for this program
// Whether a folder is the system's rather than the user's own, so that the
// program keeps no file of its own there even where it could write one (run
// as root or as an administrator): on POSIX a folder another user owns or
// one of the system's trees (/usr, /opt, ...), on Windows the Program Files
// folders and the Windows folder. Looks, writes nothing.
bool IsSystemFolder(const String& folder);
bool OpenUrl(const String& url);          // hands it to the desktop (the mail program)
void Restart();                           // starts the program anew
String Description();                     // "System: ...\n", for a report

// Faults the system reports outside of C++ exceptions (a signal, a
// structured exception). Called again whenever the report file may have
// moved: a fatal fault may only try the first file, then the second.
struct FatalReport {
    String programFolderFile;
    String dataFolderFile;
    String version;
};
void InstallFatalHooks(const FatalReport& report);

// Starts work on a thread that runs at once beside the calling one, not
// queued behind it on its processor.
std::thread* StartBeside(void (*work)());
// A descriptor that becomes readable when the session asks the program to
// end (a POSIX signal: SIGTERM, SIGHUP at log-out, SIGINT); -1 where the
// system says so another way (Windows sends the window a message).
int EndRequests();

}  // namespace os
