#include <cstdio>
#include <exception>

#include "app/ProgramFolder.h"
#include "data/DeliveredFiles.h"
#include "platform/report/ReportControl.h"

int main(int argc, char** argv) {
    const auto cl = app::ParseCommandLine(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "kestravon: %s\n", cl.error.c_str());
        return 2;
    }
    try {
        const auto made = data::EnsureDeliveredFiles(cl.folder);
        report::SetProgramFolder(cl.folder);
        std::printf("Kestravon: program folder %s (%zu delivered files created)\n", cl.folder.c_str(), made.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestravon: cannot prepare the program folder %s: %s\n", cl.folder.c_str(), e.what());
        return 1;
    }
    return 0;
}
