// The application object, made before main() runs. It installs the crash
// reporter before any other start-up work of the toolkit.
#include "Application.h"

#include "Backend.h"
#include "CrashReport.h"
#include "system/System.h"

#ifndef PELOMAR_VERSION
#error "PELOMAR_VERSION comes from the project's version in CMake"
#endif

namespace {
TApplication gApplication;
}  // namespace

TApplication* Application = &gApplication;

TApplication::TApplication()
{
    os::Start();
    crashreport::Install(Version());
}

TApplication::~TApplication()
{
    // Only reached with forms left when the process ends from inside the
    // event loop (the display went away, say): their platform is gone, so
    // they are kept, not destroyed.
    if (!forms_.empty()) {
        static auto* const kept = new std::vector<std::unique_ptr<TForm>>;
        for (auto& form : forms_)
            kept->push_back(std::move(form));
    }
}

void TApplication::Initialize() { backend::initialize(); }

void TApplication::SetTitle(const String& title)
{
    title_ = title;
    backend::setTitle(title);
    crashreport::SetProgramName(title);
}

String TApplication::Version() { return u"" PELOMAR_VERSION; }

void TApplication::SetDesktopEntry(const String& id) { backend::setDesktopEntry(id); }

int TApplication::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->Show();
    backend::runLoop();
    Finalize();
    return 0;
}

void TApplication::ProcessMessages() { backend::processMessages(); }

void TApplication::Finalize()
{
    mainForm_ = nullptr;
    while (!forms_.empty())
        forms_.pop_back();
    backend::finalize();
}
