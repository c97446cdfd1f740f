// The crash reporter. It installs itself with the application object, before
// anything else of the toolkit, and catches what the program does not:
// - an exception that escapes a notification handler, caught where the layer
//   calls the handler: it shows the box and the program can go on;
// - an exception that ends any thread (std::terminate): the box is shown,
//   and "continue application" lets the rest of the program go on while that
//   thread stays parked;
// - a fault the platform reports as fatal (a signal, a structured exception):
//   the backend's own hook writes or shows what it safely can.
//
// The box reads "An error occurred in the application." with the buttons
// "send bug report" (hands the report to the mail program, no recipient),
// "show bug report", "continue application", "restart application" and
// "close application". A report that was not sent is appended to
// "bugreport.txt" in the program's folder, or in the user's data folder where
// the program's folder is not writable.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

#include "Types.h"

namespace crashreport {

enum class Choice { Continue, Restart, Close };

// The box, the same on every platform; a backend only draws it. From the top:
// the program's name as its title, kMessage, the note of where a report that
// is not sent goes (kNote and the file), the report itself, hidden until
// "show bug report", and the five buttons in the order of kBoxButtons, the
// one at kDefaultButton the default (Enter, and closing the box, choose it).
// It stays on top of every window, and goes where BoxPlace puts it: centred
// in the work area of the screen that holds the program's window.
inline constexpr char16_t kMessage[] = u"An error occurred in the application.";
inline constexpr char16_t kNote[] = u"A report that is not sent is added to ";
enum class Action { Send, Show, Continue, Restart, Close };
struct BoxButton {
    const char16_t* label;
    Action action;
};
inline constexpr BoxButton kBoxButtons[] = {{u"send bug report", Action::Send},
                                            {u"show bug report", Action::Show},
                                            {u"continue application", Action::Continue},
                                            {u"restart application", Action::Restart},
                                            {u"close application", Action::Close}};
inline constexpr std::size_t kDefaultButton = 2;  // continue application
// The box's top-left corner for a box of `size` (its frame included) in a
// screen's work area: centred, never above or left of the work area.
TPoint BoxPlace(const TRect& workArea, TSize size);
inline constexpr char16_t kReportName[] = u"bugreport.txt";
// What stays of a program closed from the box where its window cannot close
// (a browser page), after its name; in the window's language.
inline constexpr char16_t kClosedNote[] = u" is gesloten. Laad de pagina opnieuw om verder te werken.";

// Made by the application object, with the program's version; later calls
// do nothing. Reads nothing of the layer: it may run before main().
void Install(const String& version);
// The program's name, as the application is titled (the report file may
// move with it). Until then the executable's name stands for it.
void SetProgramName(const String& name);

// The report of one fault: what failed, where, when, and on what.
String MakeReport(const String& what, const String& where);
// The file reports go to: in programFolder if it is the user's own and a
// file can be written there, else in dataFolder (made if missing).
String ReportFile(const String& programFolder, const String& dataFolder);
// The file for this program, as ReportFile picks it.
String CurrentReportFile();
// The two files ReportFile picks between, for this program, without looking
// whether either can be written: a fatal-fault hook can only try the first
// and then the second.
String ProgramFolderReportFile();
String DataFolderReportFile();
// Appends, never truncates. False if the file could not be written.
bool AppendReport(const String& file, const String& report);
// The mailto: address that hands a report to the mail program: no
// recipient, the subject, the report as the body in UTF-8, percent-encoded.
// Mail programs take about 2,000 characters of an address (Outlook and the
// Windows shell stop near 2,048): a longer report is cut there, at a whole
// character, and ends with kCutNote; `cut` says so.
inline constexpr std::size_t kMaxMailUrl = 2000;
inline constexpr char16_t kCutNote[] = u"\n[...]\nThe report is cut here to fit in a mail; the whole report is in bugreport.txt.";
String MailUrl(const String& report, bool* cut = nullptr);

// Shows the box for a fault and does what the user chose; returns only for
// "continue application".
void Handle(const String& what, const String& where);
// Reports the exception being handled (call it inside a catch block).
void HandleCurrentException(const String& where);
// Runs a notification handler of the program; a fault that escapes it is
// reported before it can unwind through the platform's event delivery.
void Guard(const std::function<void()>& handler, const String& where);
// "exception <type>: <message>" for the exception being handled, if any.
String Describe(std::exception_ptr e);

// For tests: called with the platform's box (a QDialog*, an HWND, ...) once
// it is up and before it waits for the user.
void SetBoxHook(std::function<void(void* box)> hook);
const std::function<void(void*)>& BoxHook();

}  // namespace crashreport
