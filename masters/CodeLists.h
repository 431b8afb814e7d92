#pragma once
// The short code lists of the company master file (units, packing methods,
// terms): one family of windows (a list, a modal entry window for one row and
// a report window) driven by a table of what differs between them.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/report/Engine.h"

namespace masters {

// One text box of the entry window and the column it is saved to.
struct CodeBox {
    const char* name;
    int index;  // -1 outside a control array
    const char* caption;
    const char* column;
    const char* emptyText;    // at save, when the box is empty
    const char* takenText;    // on leaving the box, when another row has the text
    const char* takenOnSave;  // the same at save
    int maxLength = 0;        // 0: any length
};

// A drop-down list of the entry window whose item number is saved to a
// column, and the text the list window shows for that number.
struct CodeChoice {
    const char* name;
    const char* caption;
    const char* column;
    std::vector<const char*> entryTexts;  // the items, numbered from 0
    std::vector<const char*> listTexts;   // the same numbers as the list window shows them
};

struct CodeFamily {
    // The list window.
    const char* listName;
    const char* listCaption;
    int listLeft, listTop, listWidth, listHeight;
    const char* listViewName;
    const char* listIdLabel;                           // tells the entry window which row to edit
    bool numbered;                                     // a first column "Sr. No." numbering the rows
    std::vector<std::pair<const char*, int>> columns;  // captions and widths; the last, hidden, the key
    const char* table;
    const char* keyColumn;
    const char* listSql;
    const char* emptyListText;
    bool askPassword;                   // Edit and Delete ask the edit/delete password
    std::vector<const char*> inUseSql;  // rows of the open year that use the entry; its one parameter the key
    // The entry window.
    const char* entryName;
    const char* entryCaption;
    int entryLeft, entryTop, entryWidth, entryHeight;
    const char* entryIdLabel;
    std::vector<CodeBox> boxes;
    bool emptyTakenBox;  // a taken text is removed from its box
    const char* savedText;
    // The report window; none for a list without one.
    const char* reportName;
    const char* reportCaption;
    int reportLeft, reportTop;
    bool reportModal;       // the list's Print waits for it
    bool closeTakesReport;  // the list's Close unloads it as well
    // Rows of one company: the list shows the open company's and a saved row carries its id.
    const char* companyColumn = nullptr;
    bool inUseInMasterFile = false;  // inUseSql reads the master file, not the year's
    std::optional<CodeChoice> choice = std::nullopt;
    bool sortAfterFill = false;       // a refilled list is sorted by the column last chosen
    bool printWithoutReport = false;  // Print is shown though it has nothing to print
};

const CodeFamily& UnitFamily();
const CodeFamily& PackFamily();
const CodeFamily& TermFamily();
const CodeFamily& FieldFamily();

// Whether another row than the one with the key has the text in the box's
// column, ignoring letter case and outer blanks.
bool CodeTaken(const db::Connection& cnMst, const CodeFamily& family, const CodeBox& box,
               const std::string& text, long key);

// Whether the open year's documents (or the master file's rows, as the family
// says) use the row.
bool CodeInUse(const db::Connection& cn, const CodeFamily& family, long key);

// Writes the row with the boxes' texts as typed, the choice's number and the
// company where the family has them: a new row (key 0) takes its key here.
// Gives the key. Throws db::Error (RowGone for a row deleted meanwhile).
long SaveCode(db::Connection& cnMst, const CodeFamily& family, long key,
              const std::vector<std::string>& texts, long choice = 0, int companyId = 0);

void DeleteCode(db::Connection& cnMst, const CodeFamily& family, long key);

// What the list reports are given: the company heading as the formulas
// CompName, CompAdd1, CompAdd2, CompCity, CompPin, and the master file as data file 0.
report::ReportSettings CodeListReportSettings();

}  // namespace masters
