#pragma once
// Prints what a list view shows, under the company heading and the headings
// its Tag holds (each line ended by "~"): as fixed-width text for the
// company's dot-matrix printer, or drawn on the page printer.
#include <filesystem>

namespace ui {
class ListView;
}

inline constexpr int kLvwTextMode = 0;
inline constexpr int kLvwWindowMode = 1;

// Mode 0 writes LvwPrint.txt in the program folder and sends it to the
// company's printer (fileOnly: only writes it); mode 1 draws on the default
// printer; any other mode does nothing. True when the print was made and
// handed on; a failure has shown its box.
bool PrintLvw(ui::ListView& lvw, int mode, bool fileOnly = false);

// The text file of the last text-mode print.
std::filesystem::path LvwPrintFile();
