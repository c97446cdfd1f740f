// Shows the crash reporter's box for a made-up fault and waits, for the
// checks from another process (tst_win32_outside): started from a drive's
// root folder, the box names its report file there.
#include "toolkit/Application.h"
#include "toolkit/CrashReport.h"

int main()
{
    Application->Initialize();
    Application->SetTitle(u"Pelomar");
    crashreport::Handle(u"a fault made up for the test", u"crash_box_helper");
    return 0;
}
