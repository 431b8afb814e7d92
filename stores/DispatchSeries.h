#pragma once
// The dispatch kinds that share one run of document numbers (the GDN series):
// one GDNSr row per company and ticked kind in the settings file. A dispatch
// window proposes a number over the whole series and refuses, for a new
// document, a number another ticked kind already carries.
#include <array>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace stores {

struct SeriesBox {
    const char* name;
    const char* caption;
    int docId;
};
// The settings window's boxes, in the order it loads and saves them.
inline constexpr std::array<SeriesBox, 9> kSeriesBoxes{{{"chkSales", "GDN - Sales", 128},
                                                        {"chkRet", "GDN - Returnable", 158},
                                                        {"chkProcess", "GDN - For process", 130},
                                                        {"chkProcRet", "GDN - Process Return", 173},
                                                        {"chkCharge", "GRN - Chargable", 157},
                                                        {"chkRej", "GDN - Rejection", 156},
                                                        {"chkLnRej", "GDN - Line Rejection", 152},
                                                        {"chkOnLoan", "GDN - On Loan", 159},
                                                        {"chkResale", "GDN - Resale", 131}}};

// Whether the kind is ticked for the company.
bool InSeries(const db::Connection& cnSet, int newId, int docId);
// The kinds numbered together with docId: every ticked kind, docId among
// them, when docId is ticked; none otherwise.
std::vector<int> SeriesOf(const db::Connection& cnSet, int newId, int docId);
// The ticked kinds other than docId, whether docId is ticked or not.
std::vector<int> OtherSeriesKinds(const db::Connection& cnSet, int newId, int docId);
// "DocId = 128 or DocId = 130"; empty for no kinds.
std::string KindsText(const std::vector<int>& kinds);

// Ticks (kind, ticked) written in one transaction: a ticked kind without a
// row gets one, a cleared kind with a row loses it, the rest is left alone.
struct SeriesTick {
    int docId = 0;
    bool ticked = false;
};
void SaveSeries(db::Connection& cnSet, int newId, const std::vector<SeriesTick>& ticks);

}  // namespace stores

// The series conditions of the open company (intNewId), read afresh at each call.
std::string GetGDNSrCond(int gdnDocId, const db::Connection& cn);
std::string GetGDNSrOthers(int gdnDocId, const db::Connection& cn);
