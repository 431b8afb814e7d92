#include "desktop/Program.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/ProgramFolder.h"
#include "app/StartProgram.h"
#include "desktop/render/QtPlatform.h"
#include "desktop/report/QtPrinting.h"
#include "desktop/report/ReportPreview.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace desktop {

namespace {

// Qt would abort without a display; say so plainly instead.
bool HasDisplay(int argc, char** argv) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* v = std::getenv(name); v && *v) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    return false;
}

// KV_BENCH_MARKS=1: each window's caption goes to stderr as it shows, top
// level or child, so that a benchmark can time the start.
class ShowMarks : public QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || e->spontaneous() || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        const bool window = w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
        if (window || qobject_cast<QMdiSubWindow*>(w))
            std::fprintf(stderr, "window shown: %s\n", qPrintable(w->windowTitle()));
        return false;
    }
};

}  // namespace

int RunProgram(int argc, char** argv) {
    const auto cl = app::ParseCommandLine(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "kestravon: %s\n", cl.error.c_str());
        return 2;
    }
    // A wrong or unreachable server ends the start before anything is made:
    // told on standard error, and in a box where there is a screen to show it.
    std::string details;
    const std::string why = app::ChooseStorage(cl.folder, &details);
    if (!why.empty())
        std::fprintf(stderr, "kestravon: %s%s%s\n", why.c_str(), details.empty() ? "" : "\n  ",
                     details.c_str());
    if (!HasDisplay(argc, argv)) {
        if (!why.empty()) return 1;
        std::fprintf(stderr,
                     "kestravon: no display (DISPLAY or WAYLAND_DISPLAY is not set; "
                     "QT_QPA_PLATFORM=offscreen runs without one)\n");
        return 1;
    }
    int rc = 0;
    {
        QApplication qtApp(argc, argv);
        ShowMarks marks;
        if (const char* v = std::getenv("KV_BENCH_MARKS"); v && std::strcmp(v, "1") == 0)
            qtApp.installEventFilter(&marks);
        desktop::QtPlatform platform;
        if (!why.empty()) {
            std::string shown = why;
            shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
            ui::MsgBox(shown + ".", ui::vbCritical, "Kestravon");
            return 1;
        }
        desktop::InstallQtPrinting();
        desktop::InstallReportPreview([&platform] { return platform.MdiArea(); });
        try {
            app::StartProgram(cl.folder);
            if (!ui::LoadedForms().empty() && !ui::Ended()) rc = qtApp.exec();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kestravon: cannot prepare the program folder %s: %s\n", cl.folder.c_str(),
                         e.what());
            rc = 1;
        }
        // While the platform and the application are still there.
        app::EndProgram();
    }
    return rc != 0 ? rc : app::ExitCode();
}

}  // namespace desktop
